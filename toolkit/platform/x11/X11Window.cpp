#include "toolkit/platform/x11/X11Window.h"

#include "toolkit/objects/Ascii.h"
#include "toolkit/platform/x11/Latin1.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Platform::X11 {

namespace {

constexpr long MouseEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr long KeyboardEvents = KeyPressMask | KeyReleaseMask | FocusChangeMask;

std::optional<MouseButton> ButtonOf(unsigned int button) {
    switch (button) {
    case Button1:
        return MouseButton::Left;
    case Button2:
        return MouseButton::Middle;
    case Button3:
        return MouseButton::Right;
    default:
        return std::nullopt; // the wheel and extra buttons are not ours to report
    }
}

// The key a key event is about, by its unshifted symbol: Shift+Tab is Tab with Shift down.
std::optional<Key> KeyOf(const XKeyEvent& event) {
    switch (XLookupKeysym(const_cast<XKeyEvent*>(&event), 0)) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return Key::Tab;
    case XK_Left:
    case XK_KP_Left:
        return Key::Left;
    case XK_Right:
    case XK_KP_Right:
        return Key::Right;
    case XK_Up:
    case XK_KP_Up:
        return Key::Up;
    case XK_Down:
    case XK_KP_Down:
        return Key::Down;
    case XK_Return:
    case XK_KP_Enter:
        return Key::Enter;
    case XK_space:
        return Key::Space;
    default:
        return std::nullopt;
    }
}

// A change of the keyboard focus that leaves it where it was for us: the pointer's own focus,
// a move inside our window, or a grab that someone else's shortcut holds for a moment.
bool KeepsFocus(const XFocusChangeEvent& event) {
    return event.detail == NotifyPointer || event.detail == NotifyInferior ||
           event.mode == NotifyGrab || event.mode == NotifyUngrab;
}

// X's convention for the class part of WM_CLASS: the instance name with a capital first letter.
std::string ClassOf(std::string instance) {
    if (!instance.empty()) instance[0] = AsciiUpper(instance[0]);
    return instance;
}

void SetCardinals(Display* display, ::Window window, Atom property,
                  const std::vector<unsigned long>& values) {
    // Format-32 data travels as longs in Xlib, whatever the size of a long.
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

} // namespace

X11Window::X11Window(Connection& connection, const WindowParams& params, WindowEvents& events,
                     AtSpiBridge& accessibility, std::function<void(X11Window*)> onDestroy)
    : FConnection(connection), FEvents(events), FAccessibility(accessibility),
      FOnDestroy(std::move(onDestroy)),
      FSurface(connection), FClientSize{std::max(params.ClientSize.Width, 1),
                                        std::max(params.ClientSize.Height, 1)},
      FRequestedPosition(params.Position) {
    Display* display = connection.Handle();
    XSetWindowAttributes attributes{};
    // No background: the server never clears the window between our frames, so a resize or a
    // new label shows no flash of a background colour.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = connection.PixelColormap();
    // Keeps the old frame in place while a resize waits for the new one.
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | StructureNotifyMask | MouseEvents | KeyboardEvents;
    const TPoint origin = params.Position.value_or(TPoint{});
    FHandle = XCreateWindow(
        display, connection.Root(), origin.X, origin.Y, static_cast<unsigned>(FClientSize.Width),
        static_cast<unsigned>(FClientSize.Height), 0, connection.Depth(), InputOutput,
        connection.PixelVisual(),
        CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &attributes);
    XGCValues values{};
    values.graphics_exposures = False;
    FGc = XCreateGC(display, FHandle, GCGraphicsExposures, &values);

    SetIdentity(params);
    SetCaption(params.Caption);
    if (!params.ApplicationTitle.empty())
        SetText(XA_WM_ICON_NAME, connection.Names().NetWmIconName, params.ApplicationTitle);
    SetIcons(params.Icons);
    FUnpainted.Add({0, 0, FClientSize.Width, FClientSize.Height});
    accessibility.Add(*this, params.ApplicationTitle);
}

X11Window::~X11Window() {
    FAccessibility.Remove(*this);
    FOnDestroy(this);
    if (FCaptured) XUngrabPointer(FConnection.Handle(), CurrentTime);
    XFreeGC(FConnection.Handle(), FGc);
    if (!FDestroyedElsewhere) XDestroyWindow(FConnection.Handle(), FHandle);
    XFlush(FConnection.Handle());
}

void X11Window::SetIdentity(const WindowParams& params) {
    Display* display = FConnection.Handle();
    const Atoms& atoms = FConnection.Names();

    XSizeHints* sizeHints = XAllocSizeHints();
    sizeHints->flags = PWinGravity;
    // North-west gravity: the position is the outer frame's corner, as on Windows.
    sizeHints->win_gravity = NorthWestGravity;
    if (params.Position) {
        sizeHints->flags |= USPosition | PPosition;
        sizeHints->x = params.Position->X;
        sizeHints->y = params.Position->Y;
    }
    XSetWMNormalHints(display, FHandle, sizeHints);
    XFree(sizeHints);

    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(display, FHandle, hints);
    XFree(hints);

    std::string instance = params.ClassName;
    std::string className = ClassOf(instance);
    XClassHint classHint{instance.data(), className.data()};
    XSetClassHint(display, FHandle, &classHint);

    Atom protocols[] = {atoms.WmDeleteWindow, atoms.NetWmPing};
    XSetWMProtocols(display, FHandle, protocols, static_cast<int>(std::size(protocols)));

    // _NET_WM_PID means something only together with the machine it is on.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{};
        char* list[] = {host};
        if (XStringListToTextProperty(list, 1, &machine)) {
            XSetWMClientMachine(display, FHandle, &machine);
            XFree(machine.value);
        }
    }
    SetCardinals(display, FHandle, atoms.NetWmPid, {static_cast<unsigned long>(getpid())});
}

void X11Window::SetIcons(std::span<const std::uint8_t> icons) {
    if (icons.empty()) return;
    // The stored blob is the property's 32-bit words already, in this processor's order; sent
    // from where it lies, as a few hundred kilobytes of icons are worth no copy (Xlib would want
    // a long for every word).
    static_assert(std::endian::native == std::endian::little, "the icons are stored little-endian");
    // XCB keeps the order of requests that Xlib still holds: it has Xlib send them first.
    xcb_change_property(XGetXCBConnection(FConnection.Handle()), XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(FHandle),
                        static_cast<xcb_atom_t>(FConnection.Names().NetWmIcon), XCB_ATOM_CARDINAL,
                        32, static_cast<std::uint32_t>(icons.size() / 4), icons.data());
}

void X11Window::SetText(Atom legacy, Atom utf8, std::string_view text) {
    Display* display = FConnection.Handle();
    auto set = [&](Atom property, Atom type, std::string_view value) {
        XChangeProperty(display, FHandle, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value.data()),
                        static_cast<int>(value.size()));
    };
    set(utf8, FConnection.Names().Utf8String, text);
    // Readers of the legacy property take STRING; where Latin-1 cannot hold the text, UTF-8 is
    // what they understand today (COMPOUND_TEXT would need Xlib's locale database).
    if (const std::optional<std::string> latin1 = Latin1FromUtf8(text))
        set(legacy, XA_STRING, *latin1);
    else
        set(legacy, FConnection.Names().Utf8String, text);
}

void X11Window::Show() {
    XMapWindow(FConnection.Handle(), FHandle);
    // Out now, not with the first frame: a window manager takes milliseconds to answer a map,
    // time in which the frame is drawn.
    XFlush(FConnection.Handle());
}

void X11Window::SetCaption(std::string_view utf8) {
    FCaption = utf8;
    SetText(XA_WM_NAME, FConnection.Names().NetWmName, utf8);
}

void X11Window::SetClientSize(TSize client) {
    client = {std::max(client.Width, 1), std::max(client.Height, 1)};
    XResizeWindow(FConnection.Handle(), FHandle, static_cast<unsigned>(client.Width),
                  static_cast<unsigned>(client.Height));
}

void X11Window::Invalidate(const TRect& rect) {
    FUnpainted.Add(rect.Intersect({0, 0, FClientSize.Width, FClientSize.Height}));
}

void X11Window::SetMouseCapture(bool captured) {
    if (captured == FCaptured) return;
    Display* display = FConnection.Handle();
    if (captured) {
        // Owner events off: everything is reported to this window, in its coordinates, also
        // outside it. Taking over the implicit grab of a press is allowed to its owner.
        FCaptured = XGrabPointer(display, FHandle, False, MouseEvents, GrabModeAsync, GrabModeAsync,
                                 None, None, CurrentTime) == GrabSuccess;
    } else {
        // Also ends the implicit grab of a button still held, so nothing from outside follows.
        XUngrabPointer(display, CurrentTime);
        FCaptured = false;
    }
    // At once, not with the next request: input that follows must meet the new grab state.
    XFlush(display);
}

// X keeps reporting to the pressed window until every button is up (its implicit grab); a window
// that has not captured the mouse hears only of the mouse over it, as on Windows.
bool X11Window::Reaches(TPoint at) const {
    return FCaptured || TRect{0, 0, FClientSize.Width, FClientSize.Height}.Contains(at);
}

void X11Window::HandleButton(const XButtonEvent& event, bool pressed) {
    const std::optional<MouseButton> button = ButtonOf(event.button);
    const TPoint at{event.x, event.y};
    if (!button || !Reaches(at)) return;
    if (pressed)
        FEvents.MouseDown(*button, at);
    else
        FEvents.MouseUp(*button, at);
}

void X11Window::HandleEvent(const XEvent& event) {
    switch (event.type) {
    case Expose:
        FUnpresented.Add(TRect::FromBounds(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                           event.xexpose.height));
        break;
    case ConfigureNotify: {
        // One sent by a client (the window manager's, after a move) tells a position at most, as
        // the ICCCM says, and anyone may send one: only the server's own tells the size.
        if (event.xconfigure.send_event) break;
        const TSize size{event.xconfigure.width, event.xconfigure.height};
        if (size == FClientSize) break;
        FClientSize = size;
        FUnpainted.Add({0, 0, size.Width, size.Height});
        FEvents.Resized(size);
        break;
    }
    case MapNotify:
        FMapped = true;
        MoveToRequestedPosition();
        break;
    case UnmapNotify:
        // Minimised or hidden; the program goes on and repaints when it comes back.
        FMapped = false;
        break;
    case ButtonPress:
        HandleButton(event.xbutton, true);
        break;
    case ButtonRelease:
        HandleButton(event.xbutton, false);
        break;
    case KeyPress:
        if (const std::optional<Key> key = KeyOf(event.xkey))
            FEvents.KeyDown(*key, (event.xkey.state & ShiftMask) != 0);
        break;
    case KeyRelease:
        if (const std::optional<Key> key = KeyOf(event.xkey)) FEvents.KeyUp(*key);
        break;
    case FocusIn:
        if (KeepsFocus(event.xfocus)) break;
        FConnection.ReportRepeatsAsPresses();
        FEvents.KeyboardFocus(true);
        break;
    case FocusOut:
        if (!KeepsFocus(event.xfocus)) FEvents.KeyboardFocus(false);
        break;
    case MotionNotify:
        if (Reaches({event.xmotion.x, event.xmotion.y}))
            FEvents.MouseMove({event.xmotion.x, event.xmotion.y});
        break;
    case ClientMessage:
        // The ICCCM's protocol messages are in 32-bit words; anything else only looks like one.
        if (event.xclient.message_type == FConnection.Names().WmProtocols &&
            event.xclient.format == 32) {
            const auto protocol = static_cast<Atom>(event.xclient.data.l[0]);
            if (protocol == FConnection.Names().WmDeleteWindow) FEvents.CloseRequested();
            if (protocol == FConnection.Names().NetWmPing) AnswerPing(event.xclient);
        }
        break;
    case DestroyNotify:
        // Another client destroyed the window (ours is destroyed only with this object, which
        // the backend has stopped dispatching to by then): the same end as a close.
        FDestroyedElsewhere = true;
        Connection::MarkDestroyedElsewhere(FHandle);
        FEvents.CloseRequested();
        break;
    default:
        break;
    }
}

// The desktop asks whether we still handle events, to tell a hung program from a busy one: the
// same message goes back to the root window, naming it as the window.
void X11Window::AnswerPing(const XClientMessageEvent& ping) {
    XEvent reply{};
    reply.xclient = ping;
    reply.xclient.window = FConnection.Root();
    XSendEvent(FConnection.Handle(), FConnection.Root(), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    XFlush(FConnection.Handle());
}

// Some window managers place a window where they like even when asked for a position; moving it
// after the first map is what the user sees a program do then.
void X11Window::MoveToRequestedPosition() {
    if (!FRequestedPosition) return;
    const TPoint wanted = *std::exchange(FRequestedPosition, std::nullopt);
    Display* display = FConnection.Handle();
    int clientX = 0;
    int clientY = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, FHandle, FConnection.Root(), 0, 0, &clientX, &clientY, &child);

    long left = 0;
    long top = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, FHandle, FConnection.Names().NetFrameExtents, 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* extents = reinterpret_cast<const long*>(data);
        left = extents[0];
        top = extents[2];
    }
    if (data) XFree(data);
    if (clientX - left != wanted.X || clientY - top != wanted.Y)
        XMoveWindow(display, FHandle, wanted.X, wanted.Y);
}

void X11Window::Refresh() {
    if (FDestroyedElsewhere || (FUnpainted.IsEmpty() && FUnpresented.IsEmpty())) return;
    if (!FUnpainted.IsEmpty()) {
        if (FSurface.Size() != FClientSize) {
            FSurface.Resize(FClientSize);
            FUnpainted.Add({0, 0, FClientSize.Width, FClientSize.Height});
        }
        Raster::Bitmap& pixels = FSurface.BeginPaint();
        // Taken first: a Paint may invalidate again, for the next round.
        for (const TRect& damage : FUnpainted.Take()) {
            // Damage from before a shrink can reach past the new size.
            const TRect rect = damage.Intersect(pixels.Bounds());
            if (rect.IsEmpty()) continue;
            FEvents.PaintClient(pixels, rect);
            FUnpresented.Add(rect);
        }
    }
    if (!FMapped) {
        // An unmapped window shows nothing; its next Expose presents the buffer.
        FUnpresented.Take();
        return;
    }
    const std::vector<TRect> unpresented = FUnpresented.Take();
    if (unpresented.empty()) return;
    for (const TRect& rect : unpresented)
        FSurface.Present(FHandle, FGc, rect);
    XFlush(FConnection.Handle());
    FPresented = true;
    FEvents.Presented();
}

std::optional<TPoint> X11Window::ClientOriginOnScreen() const {
    if (FDestroyedElsewhere) return std::nullopt;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(FConnection.Handle(), FHandle, FConnection.Root(), 0, 0, &x, &y,
                               &child))
        return std::nullopt;
    return TPoint{x, y};
}

} // namespace Platform::X11
