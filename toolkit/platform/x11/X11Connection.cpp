#include "toolkit/platform/x11/X11Connection.h"

#include "toolkit/platform/linux/ErrorLine.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

// XESetWireToEvent and xEvent; last, as it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace Platform::X11 {

namespace {

constexpr unsigned long RedMask = 0x00FF0000;
constexpr unsigned long GreenMask = 0x0000FF00;
constexpr unsigned long BlueMask = 0x000000FF;

bool TrapActive = false;
bool TrapCaught = false;
// Kept for the program's life: errors for requests in flight may come any time later.
std::vector<XID> DestroyedElsewhere;

int OnProtocolError(Display* display, XErrorEvent* error) {
    if (TrapActive) {
        TrapCaught = true;
        return 0;
    }
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        std::ranges::find(DestroyedElsewhere, error->resourceid) != DestroyedElsewhere.end())
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    // Called inside Xlib as well: the event loop ends the program.
    RecordFatalError(std::string("X protocol error: ") + text + " (request " +
                     std::to_string(error->request_code) + "." + std::to_string(error->minor_code) +
                     ")");
    return 0;
}

// Xlib's own line would come first; ours is the one.
int OnLostConnectionQuietly(Display*) {
    return 0;
}

// Xlib cannot go on after its error handler; it ends the program here, with no destructor run.
void OnLostConnection(Display* display, void*) {
    EndWithErrorLine(std::string("lost the connection to X display ") + DisplayString(display));
}

bool HasWordPixels(const XVisualInfo& info) {
    return info.c_class == TrueColor && info.red_mask == RedMask && info.green_mask == GreenMask &&
           info.blue_mask == BlueMask;
}

// Whether images of `depth` store a pixel per 32-bit word, the layout of our Bitmap.
bool HasWordImages(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == 32) found = true;
    XFree(formats);
    return found;
}

// The default visual when it fits (no colormap of our own needed), else depth 24 (the alpha byte
// ignored) over depth 32 (a compositor would take the alpha byte as translucency).
std::optional<XVisualInfo> FindWordVisual(Display* display, int screen) {
    XVisualInfo pattern{};
    pattern.screen = screen;
    pattern.c_class = TrueColor;
    int count = 0;
    XVisualInfo* visuals =
        XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &pattern, &count);
    std::optional<XVisualInfo> best;
    auto rank = [&](const XVisualInfo& info) {
        if (info.visual == DefaultVisual(display, screen)) return 0;
        return info.depth == 24 ? 1 : 2;
    };
    for (int i = 0; i < count; ++i) {
        const XVisualInfo& info = visuals[i];
        if (!HasWordPixels(info) || (info.depth != 24 && info.depth != 32)) continue;
        if (!HasWordImages(display, info.depth)) continue;
        if (!best || rank(info) < rank(*best)) best = info;
    }
    XFree(visuals);
    return best;
}

} // namespace

std::string DescribeFailure(ConnectionFailure failure) {
    switch (failure) {
    case ConnectionFailure::NoDisplay:
        return "cannot open X display " + VariableForMessages("DISPLAY");
    case ConnectionFailure::NoMatchingVisual:
        return "X display " + VariableForMessages("DISPLAY") +
               " has no 24- or 32-bit TrueColor visual with 8-bit red, green and blue";
    }
    return "cannot use X display " + VariableForMessages("DISPLAY");
}

Result<std::unique_ptr<Connection>, ConnectionFailure> Connection::Open() {
    XSetIOErrorHandler(OnLostConnectionQuietly);
    XSetErrorHandler(OnProtocolError);

    Display* display = XOpenDisplay(nullptr);
    if (!display) return ConnectionFailure::NoDisplay;
    XSetIOErrorExitHandler(display, OnLostConnection, nullptr);
    const int screen = DefaultScreen(display);
    const std::optional<XVisualInfo> visual = FindWordVisual(display, screen);
    if (!visual) {
        XCloseDisplay(display);
        return ConnectionFailure::NoMatchingVisual;
    }

    std::unique_ptr<Connection> connection(new Connection);
    connection->FDisplay = display;
    connection->FRoot = RootWindow(display, screen);
    connection->FVisual = visual->visual;
    connection->FDepth = visual->depth;
    if (visual->visual == DefaultVisual(display, screen)) {
        connection->FColormap = DefaultColormap(display, screen);
    } else {
        connection->FColormap =
            XCreateColormap(display, connection->FRoot, visual->visual, AllocNone);
        connection->FOwnsColormap = true;
    }
    connection->FSharedMemory = XShmQueryExtension(display);

    // One round trip for all of them.
    const char* names[] = {"WM_PROTOCOLS",    "WM_DELETE_WINDOW",   "_NET_WM_PING",
                           "_NET_WM_NAME",    "_NET_WM_ICON_NAME",  "_NET_WM_ICON",
                           "_NET_WM_PID",     "_NET_FRAME_EXTENTS", "UTF8_STRING",
                           "RESOURCE_MANAGER"};
    Atom atoms[std::size(names)] = {};
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
                 atoms);
    connection->FAtoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
                          atoms[5], atoms[6], atoms[7], atoms[8], atoms[9]};
    return connection;
}

void Connection::MarkDestroyedElsewhere(::Window window) {
    DestroyedElsewhere.push_back(window);
}

Connection::~Connection() {
    for (xcb_generic_event_t* held : FHeld)
        std::free(held);
    if (FOwnsColormap) XFreeColormap(FDisplay, FColormap);
    XCloseDisplay(FDisplay);
}

std::string Connection::ReadResources() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is in 32-bit units; a resource database is a few kilobytes at most.
    if (XGetWindowProperty(FDisplay, FRoot, FAtoms.ResourceManager, 0, 1 << 20, False, XA_STRING,
                           &type, &format, &count, &remaining, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

void Connection::TakeEventQueue() {
    XSetEventQueueOwner(FDisplay, XCBOwnsEventQueue);
    FXcb = XGetXCBConnection(FDisplay);
}

void Connection::ReportRepeatsAsPresses() {
    if (std::exchange(FRepeatsAsked, true)) return;
    // A server without the keyboard extension repeats as it always did; nothing else to do.
    XkbSetDetectableAutoRepeat(FDisplay, True, nullptr);
}

bool Connection::NextEvent(XEvent& event, bool wait) {
    xcb_generic_event_t* generic = nullptr;
    if (!FHeld.empty()) {
        generic = FHeld.front();
        FHeld.pop_front();
    } else {
        generic = wait ? xcb_wait_for_event(FXcb) : xcb_poll_for_event(FXcb);
    }
    if (!generic) {
        if (xcb_connection_has_error(FXcb)) OnLostConnection(FDisplay, nullptr);
        return false;
    }
    const bool converted = Convert(generic, event);
    std::free(generic);
    return converted;
}

bool Connection::EventsQueued() {
    if (!FHeld.empty()) return true;
    xcb_generic_event_t* queued = xcb_poll_for_queued_event(FXcb);
    if (queued) FHeld.push_back(queued);
    return queued != nullptr;
}

bool Connection::Convert(xcb_generic_event_t* generic, XEvent& event) {
    if (generic->response_type == 0) {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(generic);
        XErrorEvent xerror{};
        xerror.type = 0;
        xerror.display = FDisplay;
        xerror.resourceid = error->resource_id;
        xerror.serial = error->full_sequence;
        xerror.error_code = error->error_code;
        xerror.request_code = error->major_code;
        xerror.minor_code = static_cast<unsigned char>(error->minor_code);
        OnProtocolError(FDisplay, &xerror);
        EndIfErrorRecorded();
        return false;
    }
    // Xlib's own converter for the kind: set to nothing and back to read it.
    const int kind = generic->response_type & 0x7F;
    const auto convert = XESetWireToEvent(FDisplay, kind, nullptr);
    XESetWireToEvent(FDisplay, kind, convert);
    // The converter widens the 16-bit sequence number against requests whose replies Xlib has
    // read; it never sees events now, so hand it that number itself and it has nothing to warn of.
    generic->sequence = static_cast<std::uint16_t>(LastKnownRequestProcessed(FDisplay));
    event = XEvent{};
    return convert && convert(FDisplay, &event, reinterpret_cast<xEvent*>(generic));
}

bool Connection::TakeQueuedErrors() {
    if (!FXcb) return false; // Xlib reads the events, and its handler saw every error
    bool any = false;
    while (xcb_generic_event_t* generic = xcb_poll_for_queued_event(FXcb)) {
        if (generic->response_type == 0) {
            any = true;
            std::free(generic);
        } else {
            FHeld.push_back(generic);
        }
    }
    return any;
}

ErrorTrap::ErrorTrap(Connection& connection) : FConnection(connection) {
    TrapActive = true;
    TrapCaught = false;
}

ErrorTrap::~ErrorTrap() {
    // Another round trip only for requests made since the last one: the server may be busy
    // with a window manager's work, and each one then costs milliseconds.
    Display* display = FConnection.Handle();
    if (NextRequest(display) - 1 > LastKnownRequestProcessed(display)) Failed();
    TrapActive = false;
}

bool ErrorTrap::Failed() {
    XSync(FConnection.Handle(), False);
    if (FConnection.TakeQueuedErrors()) TrapCaught = true;
    return TrapCaught;
}

} // namespace Platform::X11
