#pragma once
// The Win32 backend: windows, the message loop, the desktop's DPI and visual styles, and the
// message box that reports a fatal error.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/win32/ApplicationWindow.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace Platform::Win32 {

class Win32Backend final : public Platform::Backend {
public:
    Win32Backend() = default;
    ~Win32Backend() override;

    std::unique_ptr<Platform::Window> CreateWindow(const Platform::WindowParams& params,
                                                   Platform::WindowEvents& events) override;
    int ScreenDpi() const override;
    bool VisualStylesEnabled() const override;
    void RunLoop() override;
    void Quit() override;
    void ReportFatalError(std::string_view title, std::string_view message) override;
    // Shown as ReportFatalError shows it, once the message loop is back between messages: a box
    // in the middle of a paint would hold the window unpainted behind it.
    void ReportError(std::string_view title, std::string_view message) override;

private:
    // Made with the first window that asks to be owned by it.
    std::unique_ptr<ApplicationWindow> FApplicationWindow;
    // Title and message of each error not shown yet.
    std::deque<std::pair<std::string, std::string>> FErrors;
};

} // namespace Platform::Win32
