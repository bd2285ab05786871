// The Win32 backend. It supports:
//  - top-level windows (Win32Window), owned by edition A's hidden application window when the
//    window asks for it, so that window holds the task bar button and the application title;
//  - the message loop: RunLoop returns once Quit has posted WM_QUIT;
//  - the DPI new windows start at (the system DPI, as the manifest's awareness lets the process
//    see it) and whether visual styles are in effect (IsAppThemed);
//  - fatal errors as a message box with the application title, and the same line on stderr
//    where the process has one (a console, or Wine's terminal); the caller decides the exit;
//  - other errors the same way, once the message loop is back between messages.
// The application title defaults to the executable's file name in edition A's style.

#include "toolkit/platform/win32/Win32Backend.h"

#include "toolkit/platform/win32/DpiSupport.h"
#include "toolkit/platform/win32/Win32Window.h"
#include "toolkit/platform/win32/WindowClass.h"
#include "toolkit/platform/windows/Wide.h"

#include <cstdio>
#include <uxtheme.h>

namespace Platform::Win32 {

Win32Backend::~Win32Backend() = default;

std::unique_ptr<Platform::Window> Win32Backend::CreateWindow(const Platform::WindowParams& params,
                                                             Platform::WindowEvents& events) {
    HWND owner = nullptr;
    if (params.OwnedByApplicationWindow) {
        if (!FApplicationWindow)
            FApplicationWindow =
                std::make_unique<ApplicationWindow>(ToWide(params.ApplicationTitle));
        owner = FApplicationWindow->Handle();
    }
    auto window = std::make_unique<Win32Window>(params, events, owner);
    if (FApplicationWindow && owner) {
        FApplicationWindow->SetMainWindow(window->Handle());
        FApplicationWindow->Show();
    }
    return window;
}

int Win32Backend::ScreenDpi() const {
    return SystemDpi();
}

bool Win32Backend::VisualStylesEnabled() const {
    return IsAppThemed() != FALSE;
}

void Win32Backend::RunLoop() {
    MSG message;
    for (;;) {
        RethrowPendingError();
        // Before waiting: a window's first paint comes before the loop's first message.
        while (!FErrors.empty()) {
            const auto [title, text] = std::move(FErrors.front());
            FErrors.pop_front();
            ReportFatalError(title, text);
        }
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Quit() {
    PostQuitMessage(0);
}

void Win32Backend::ReportFatalError(std::string_view title, std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    MessageBoxW(nullptr, ToWide(message).c_str(), ToWide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void Win32Backend::ReportError(std::string_view title, std::string_view message) {
    FErrors.emplace_back(title, message);
}

} // namespace Platform::Win32
