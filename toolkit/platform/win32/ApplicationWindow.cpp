#include "toolkit/platform/win32/ApplicationWindow.h"

namespace Win32 {

namespace {

constexpr wchar_t ClassName[] = L"FridgeboardApplication";

void RegisterOnce(HINSTANCE instance, WNDPROC windowProc) {
    static const bool registered = [&] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

ApplicationWindow::ApplicationWindow(const std::wstring& title) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance, &WindowProc);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    FHandle = CreateWindowExW(0, ClassName, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, instance, this);
}

ApplicationWindow::~ApplicationWindow() {
    if (!FHandle) return;
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

void ApplicationWindow::Show() {
    if (FHandle && !IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_SHOWNOACTIVATE);
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND handle, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* window = static_cast<ApplicationWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->FHandle = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    return window ? window->Handle(message, wParam, lParam)
                  : DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT ApplicationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (FMainWindow) PostMessageW(FMainWindow, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        // Clicking the task bar button activates this window; the user means the form.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(FHandle) && FMainWindow &&
            IsWindowVisible(FMainWindow))
            SetActiveWindow(FMainWindow);
        return 0;
    default:
        return DefWindowProcW(FHandle, message, wParam, lParam);
    }
}

} // namespace Win32
