#pragma once
// The window system behind one small interface. A backend reports input, damage, resizes, DPI
// changes and close requests through WindowEvents and nothing else; hit testing, capture,
// clicks and layout live once, in portable code.

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class MouseButton { Left, Right, Middle };

class WindowEvents {
public:
    virtual void MouseDown(MouseButton button, TPoint at) = 0;
    virtual void MouseUp(MouseButton button, TPoint at) = 0;
    virtual void MouseMove(TPoint at) = 0;
    // The client area has a new size in device pixels.
    virtual void Resized(TSize client) = 0;
    // Draw `damage` into `surface`, which has the client size; the backend presents it after.
    virtual void PaintClient(Graphics::Bitmap& surface, const TRect& damage) = 0;
    // The DPI the window is shown at changed. When the system already gave the window a new
    // size for it (Windows' suggested rectangle), `systemClient` holds that size.
    virtual void DpiChanged(int newDpi, std::optional<TSize> systemClient) = 0;
    virtual void CloseRequested() = 0;

protected:
    ~WindowEvents() = default;
};

// One size of a window's icon: Width x Height words 0xAARRGGBB, straight (not premultiplied)
// alpha, rows top to bottom.
struct WindowIcon {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

struct WindowParams {
    std::string Caption; // UTF-8
    TSize ClientSize;
    // The outer frame's top-left corner on the screen; empty: the window system chooses.
    std::optional<TPoint> Position;
    // The program's file name; X11 names the window's class (WM_CLASS) after it.
    std::string ClassName;
    // UTF-8; what a minimised window or a task bar shows. Empty: the caption.
    std::string ApplicationTitle;
    // Every size the program has; the window system picks one per use.
    std::vector<WindowIcon> Icons;
    // Windows: the window belongs to the class library's hidden application window, which holds
    // the task bar button and shows the application title; the window gets no button of its own.
    bool OwnedByApplicationWindow = false;
    // The window follows the scale of the monitors it is on (its events report DpiChanged and
    // its pixels are the monitor's). Otherwise the window system enlarges it as it sees fit.
    bool FollowsMonitorScale = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual void Show() = 0;
    virtual void SetCaption(std::string_view utf8) = 0;
    virtual void SetClientSize(TSize client) = 0;
    // Asks for a Paint of `rect` soon; requests are merged until then.
    virtual void Invalidate(const TRect& rect) = 0;
    // While captured, every mouse event reaches this window, inside its client area or not.
    virtual void SetMouseCapture(bool captured) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<Window> CreateWindow(const WindowParams& params,
                                                 WindowEvents& events) = 0;
    // The DPI a new window starts at.
    virtual int ScreenDpi() const = 0;
    // Whether the desktop's visual styles are in effect.
    virtual bool VisualStylesEnabled() const = 0;
    // Processes window messages until Quit.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;
    // The one place an unhandled error reaches the user.
    // `title` is the application's, for a system that shows the message in a box of its own.
    virtual void ReportFatalError(std::string_view title, std::string_view message) = 0;
};

// The running program's executable, as a UTF-8 path.
std::string ProgramPath();

// The window icons stored as one blob: for each image a 32-bit little-endian width and height,
// then that many 32-bit little-endian pixels. Stops at the first image the bytes cannot hold.
std::vector<WindowIcon> ParseWindowIcons(std::span<const std::uint8_t> bytes);

// Which window system a program wants first where a machine offers two (Linux: X11 and Wayland).
enum class WindowSystemPreference {
    // Its windows stand where it puts them, which only X11 allows: X11, else Wayland.
    Placement,
    // Its windows follow each monitor's scale, which only Wayland tells: Wayland, else X11.
    MonitorScale,
};

// The backend this program was linked with, the preferred one of them where it has two. Never
// null: when no window system can be reached it prints one line on stderr and ends the process
// with status 1, since no program of ours can go on without it and a check at every caller
// would be one more thing to forget.
std::unique_ptr<Backend> CreateDefaultBackend(WindowSystemPreference preference);

} // namespace Platform
