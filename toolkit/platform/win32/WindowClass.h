#pragma once
// What the backend's two kinds of window share: a window class registered once with the
// program's icon and no background brush, and a window procedure that hands every message to
// the C++ object given at creation (CreateWindowExW's last argument).

#include "toolkit/platform/windows/Win32.h"

namespace Platform::Win32 {

// Registers the class the first time; `Owner` tells one class from another.
template <typename Owner>
void RegisterWindowClassOnce(const wchar_t* className, WNDPROC windowProc) {
    static const bool registered = [&] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No background brush: every pixel of the client area comes from the window's painting.
        windowClass.lpszClassName = className;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// `Owner` has `HWND FHandle` and `LRESULT Handle(UINT, WPARAM, LPARAM)`, reachable from here.
template <typename Owner>
LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->FHandle = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    return owner ? owner->Handle(message, wParam, lParam)
                 : DefWindowProcW(handle, message, wParam, lParam);
}

} // namespace Platform::Win32
