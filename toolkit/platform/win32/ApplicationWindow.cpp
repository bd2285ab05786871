/*
 * Creates a native window of zero size and answers its messages, handing close and activation to
 * the main form once one is set and leaving the rest to the system's default handling.
 */
#include "toolkit/platform/win32/ApplicationWindow.h"

#include "toolkit/platform/win32/WindowClass.h"

namespace Platform::Win32 {

namespace {

constexpr wchar_t ClassName[] = L"FridgeboardApplication";

} // namespace

ApplicationWindow::ApplicationWindow(const std::wstring& title) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClassOnce<ApplicationWindow>(ClassName, &WindowProcedure<ApplicationWindow>);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    // If creation fails the handle stays null, which Show and the destructor check for.
    FHandle = CreateWindowExW(0, ClassName, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, instance, this);
}

ApplicationWindow::~ApplicationWindow() {
    if (!FHandle) return;
    // Cleared first, so that messages sent during DestroyWindow do not find this object there.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

void ApplicationWindow::Show() {
    if (FHandle && !IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_SHOWNOACTIVATE);
}

LRESULT ApplicationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Posted, not sent, so this handler returns before the form acts on it. The default
        // handling would destroy this window instead.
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

} // namespace Platform::Win32
