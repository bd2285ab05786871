#pragma once
// One top-level window of the Win32 backend: a sizeable frame whose client area has exactly the
// size asked for at the DPI it is shown at, painted from a DIB section back buffer.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/win32/AccessibleClient.h"
#include "toolkit/platform/windows/DibSurface.h"
#include "toolkit/platform/windows/Win32.h"

namespace Platform::Win32 {

class Win32Window final : public Platform::Window {
public:
    // `owner`: the application window that holds the task bar button for this one, or null
    // when this window has a button of its own.
    Win32Window(const Platform::WindowParams& params, Platform::WindowEvents& events, HWND owner);
    ~Win32Window() override;

    void Show() override;
    void SetCaption(std::string_view utf8) override;
    void SetClientSize(TSize client) override;
    void Invalidate(const TRect& rect) override;
    void SetMouseCapture(bool captured) override;
    // As WinEvents for the client area's child index + 1 (the client itself for no child).
    void AccessibleNameChanged(int index) override;
    void AccessibleFocusChanged(int index) override;

    HWND Handle() const { return FHandle; }

private:
    template <typename Owner>
    friend LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    TSize ClientSize() const;
    void FitClientSize(TSize client);
    void Sized(TSize client);
    void Paint();
    void DpiChanged(int dpi, const RECT& suggested);
    // The answer to WM_GETOBJECT for the client area, its object made when first asked for.
    LRESULT AccessibleObject(WPARAM flags);

    Platform::WindowEvents& FEvents;
    HWND FHandle = nullptr;
    HWND FOwner;
    DibSurface FSurface;
    // The DPI the portable code last heard of.
    int FDpi = 0;
    // Size changes reach the portable code only once it has shown the window, and not while a
    // DPI change moves it: that change reports the new size itself.
    bool FReportSizes = false;
    // The client area's object for screen readers, made when first asked for.
    AccessibleClient* FAccessible = nullptr;
};

} // namespace Platform::Win32
