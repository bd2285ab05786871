#pragma once
// Everything a platform provides, in one list. A port to another system implements what this
// header declares and nothing else:
//
//   1. windows and events      Backend, Window, WindowEvents     (one per window system:
//                              CreateDefaultBackend               x11/, wayland/, win32/,
//      and what assistive      AccessibleTree, AccessibleNode     offscreen/)
//      technology reads of them
//   2. screen DPI and visual styles, asked of the Backend
//   3. the text rasteriser     OpenFontFace, FontFace, LockFonts  (one per operating system:
//   4. the JPEG decoder        DecodeJpeg                         linux/, windows/, shared by
//   5. linked resources        FindResourceBytes                  every window system there)
//   6. the program path        ProgramPath, CommandLineArguments
//   7. worker threads          StartWorker                        (linux/, windows/)
//
// A backend reports input (the mouse, the keys of Key, the keyboard focus), damage, resizes, DPI
// changes and close requests through WindowEvents and nothing else; hit testing, capture, clicks,
// keyboard focus among controls, its cue and layout live once, in portable code. What the
// platform draws with and decodes into comes from the rooms below it (raster, objects).

#include "toolkit/objects/Result.h"
#include "toolkit/platform/FontError.h"
#include "toolkit/platform/FontRequest.h"
#include "toolkit/platform/Resources.h"
#include "toolkit/raster/Bitmap.h"
#include "toolkit/raster/Geometry.h"
#include "toolkit/raster/JpegHeader.h"
#include "toolkit/raster/YCbCrPicture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace Platform {

// --- Windows and events --------------------------------------------------------------------

enum class MouseButton { Left, Right, Middle };

// The keys a window acts on; a backend reports no other.
enum class Key { Tab, Left, Right, Up, Down, Enter, Space };

// What a control is to assistive technology (a screen reader): each bridge maps it to its own
// system's role (a push button, a label or static text).
enum class AccessibleRole { PushButton, Label };

// One child of a window as assistive technology reads it, made when asked.
struct AccessibleNode {
    AccessibleRole Role = AccessibleRole::Label;
    // UTF-8; empty: it has none. A label's name is its text, which its text interface offers.
    std::string Name;
    std::string Description;
    // In client pixels; a bridge turns them into what its clients expect.
    TRect Bounds;
    bool Visible = true;
    bool Enabled = true;
    bool Focusable = false;
    bool Focused = false;
    // Whether it has the one action "click" (DoAccessibleAction), which runs its click handler.
    bool Clickable = false;
};

// The click action's name as a screen reader says it, the same through every bridge.
inline constexpr char AccessibleClickName[] = "Натиснути";

// The window's content below its frame, as the form answers a bridge: children in creation
// order, indexed from 0. Every call comes on the user-interface thread, from the backend's loop.
class AccessibleTree {
public:
    virtual int AccessibleChildCount() const = 0;
    // Empty where no child has that index.
    virtual std::optional<AccessibleNode> AccessibleChild(int index) const = 0;
    // Runs the child's action; false where no child has that index or it has no action.
    virtual bool DoAccessibleAction(int index) = 0;

protected:
    ~AccessibleTree() = default;
};

class WindowEvents {
public:
    virtual void MouseDown(MouseButton button, TPoint at) = 0;
    virtual void MouseUp(MouseButton button, TPoint at) = 0;
    virtual void MouseMove(TPoint at) = 0;
    // A key went down, or repeats while held (`shift`: a Shift key was down with it). Each
    // press or repeat is its own call; the one release that ends them comes as KeyUp.
    virtual void KeyDown(Key key, bool shift) = 0;
    virtual void KeyUp(Key key) = 0;
    // The window gained or lost the keyboard focus. Keys come only while it has it.
    virtual void KeyboardFocus(bool focused) = 0;
    // The client area has a new size in device pixels.
    virtual void Resized(TSize client) = 0;
    // Draw `damage` into `surface`, which has the client size; the backend presents it after.
    virtual void PaintClient(Raster::Bitmap& surface, const TRect& damage) = 0;
    // The DPI the window is shown at changed. When the system already gave the window a new
    // size for it (Windows' suggested rectangle), `systemClient` holds that size.
    virtual void DpiChanged(int newDpi, std::optional<TSize> systemClient) = 0;
    virtual void CloseRequested() = 0;
    // A frame is on its way to the screen, the first one included: work that was to wait until
    // the window showed may start now.
    virtual void Presented() {}
    // What assistive technology may read of the window's content and do with it.
    virtual AccessibleTree& Accessible() = 0;

protected:
    ~WindowEvents() = default;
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
    // Every size of icon the program has, as it stores them (WindowIcons.h); the window
    // system picks one per use. Read while the window is created.
    std::span<const std::uint8_t> Icons;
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
    // The form tells assistive technology, through the window's bridge, that the child at
    // `index` of its AccessibleTree has a new name (a label: a new text), or that the keyboard
    // focus moved to it (-1: to no child). A window system without a bridge ignores them.
    virtual void AccessibleNameChanged(int /*index*/) {}
    virtual void AccessibleFocusChanged(int /*index*/) {}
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
    // The one place an unhandled error reaches the user; the program ends after it.
    // `title` is the application's, for a system that shows the message in a box of its own.
    virtual void ReportFatalError(std::string_view title, std::string_view message) = 0;
    // An error the program goes on after, as the event loop reports one: at once, or where the
    // report is a box of its own, once the loop is back between messages.
    virtual void ReportError(std::string_view title, std::string_view message) = 0;
};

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

// Whether a window system that CreateDefaultBackend could use takes a connection, asked as
// cheaply as a socket's connect: work that only a connected program needs may start beside the
// connection then, and never starts for a program that ends for want of one.
bool WindowSystemAnswers();

// --- The text rasteriser --------------------------------------------------------------------

// A face the system matched for a FontRequest, opened at its pixel size. It measures and draws
// one line; every call is made with LockFonts() held.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Windows-style line metrics, in pixels: the line is Ascent() + Descent() high.
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    // The width of one line, as drawing places its glyphs.
    virtual int Measure(std::u32string_view text) const = 0;
    // Draws one line with its line box's top-left at `origin`, blending `rgb` (0xRRGGBB) at each
    // pixel's coverage; nothing outside `clip` or the bitmap changes.
    virtual void Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin,
                      std::u32string_view text, std::uint32_t rgb) const = 0;
    // What the system chose; the file may be unknown (empty).
    virtual std::string_view Family() const = 0;
    virtual std::string_view File() const = 0;
};

// The best installed match for the request: it fails only where no font at all can be opened.
Result<std::unique_ptr<FontFace>, FontError> OpenFontFace(const FontRequest& request);

// Every use of the faces, and of the system's font machinery once it has started, holds this
// lock. The start itself (WarmUpFonts) needs none: whoever comes meanwhile waits for its end.
std::unique_lock<std::mutex> LockFonts();

// Starts what the first face will need, on the calling thread; once per process, and an
// OpenFontFace meanwhile waits for it. On a worker it overlaps the program's other start-up work.
void WarmUpFonts();

// What the fonts could not draw, told once per process: the first character that no installed
// font has, with the face that was wanted for it; empty otherwise, and always on Windows, whose
// fonts draw a box for it.
std::string TakeUndrawableTextReport();

// --- The JPEG decoder -----------------------------------------------------------------------

// Decodes a whole JPEG file, refusing a picture that claims more pixels than allowed before any
// memory is spent on it. The pixels come out opaque, grey pictures as grey colour. Data that is
// damaged or ends early is an error, never a partly grey picture.
Result<Raster::Bitmap, Raster::JpegError>
DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels = Raster::MaxJpegPixels);

// A picture to keep: the decoder's own planes where the file has 4:2:0 colour and the decoder
// gives them out, else opaque pixels as DecodeJpeg makes them. Errors as DecodeJpeg's.
using RetainedPicture = std::variant<Raster::Bitmap, Raster::YCbCrPicture>;
Result<RetainedPicture, Raster::JpegError>
DecodeJpegToKeep(std::span<const std::uint8_t> bytes,
                 std::uint64_t maxPixels = Raster::MaxJpegPixels);

// Told on the decoding thread how many rows of the picture, from the top, are final: 0 once the
// picture's kind and storage are set, then more as bands are done, and all of them only once the
// whole file has proved sound. It answers whether the rest is still wanted; the decode stops
// with JpegError::Stopped when it is not.
using RowsDecoded = std::function<bool(int rows)>;

// As DecodeJpegToKeep, into `picture`, telling its progress, so that another thread may draw the
// rows it has been told of while the rest decodes. On an error the rows told stay as they are.
Result<void, Raster::JpegError> DecodeJpegInto(std::span<const std::uint8_t> bytes,
                                               RetainedPicture& picture,
                                               const RowsDecoded& rowsDecoded,
                                               std::uint64_t maxPixels = Raster::MaxJpegPixels);

// --- Linked resources, the program path and its arguments -----------------------------------

// A resource of the module by name (Resources.h): on Linux from the table the build links in,
// on Windows from the executable's own resource section.
std::optional<std::span<const std::uint8_t>> FindResourceBytes(const TResourceModule& module,
                                                               std::string_view name);

// The running program's executable, as a UTF-8 path.
std::string ProgramPath();

// The arguments the program was started with, after its own name. Empty on Windows, where the
// programs ignore their command line.
std::vector<std::string> CommandLineArguments();

// Opens on the null device each of descriptors 0 to 2 that the program was started without, so
// that the first file, socket or connection cannot become one, nor a library's diagnostic meant
// for stderr reach it. Each is opened for the other direction than its own, so that using it
// fails as using a closed one did. Called before anything else opens a descriptor.
void OpenClosedStandardDescriptors();

// --- Worker threads -------------------------------------------------------------------------

// Runs `work` on a new thread that leaves its creator's processor first, where the system puts
// new threads beside their creator: the user-interface thread is not to wait there for its
// start-up workers.
std::jthread StartWorker(std::function<void()> work);

// Puts the calling thread behind the user interface and the window system's server, for work
// that nobody waits for yet: on a machine with few processors it then takes only what they
// leave. For the rest of the thread's life.
void LowerThreadPriority();

} // namespace Platform
