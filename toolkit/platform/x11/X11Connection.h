#pragma once
// The one connection to the X server that every window of a program shares: the display, the
// visual our pixel words can be put to as they are, the atoms we use, and whether the server
// takes images through shared memory (MIT-SHM).

#include "toolkit/objects/Result.h"

#include <X11/Xlib.h>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

namespace Platform::X11 {

enum class ConnectionFailure {
    NoDisplay,
    // No TrueColor visual of depth 24 or 32 whose pixels are our 0x00RRGGBB words.
    NoMatchingVisual,
};

// One line naming the display ($DISPLAY, or "(unset)").
std::string DescribeFailure(ConnectionFailure failure);

struct Atoms {
    Atom WmProtocols;
    Atom WmDeleteWindow;
    Atom NetWmPing;
    Atom NetWmName;
    Atom NetWmIconName;
    Atom NetWmIcon;
    Atom NetWmPid;
    Atom NetFrameExtents;
    Atom Utf8String;
    Atom ResourceManager;
};

class Connection {
public:
    // Also installs the error handlers that end the program on a lost connection.
    static Result<std::unique_ptr<Connection>, ConnectionFailure> Open();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* Handle() const { return FDisplay; }
    ::Window Root() const { return FRoot; }
    Visual* PixelVisual() const { return FVisual; }
    int Depth() const { return FDepth; }
    Colormap PixelColormap() const { return FColormap; }
    const Atoms& Names() const { return FAtoms; }

    // True until the server refuses a segment (a remote display offers the extension but cannot
    // reach our memory), after which every surface puts plain images.
    bool SharedMemoryUsable() const { return FSharedMemory; }
    void GiveUpSharedMemory() { FSharedMemory = false; }

    // A held key repeats as presses alone, without the release X puts before each by default,
    // so that a release is the key's last. Asked once, when a window first has the keyboard:
    // a round trip that the start need not wait for.
    void ReportRepeatsAsPresses();

    // The RESOURCE_MANAGER text as the root window holds it now.
    std::string ReadResources() const;

    // From now on events are read through XCB, which holds at most one read of them at a
    // time: Xlib's own queue takes in everything the server has sent, however far behind the
    // program is, and keeps that much memory for good. Call before the first event is read.
    void TakeEventQueue();
    // The next event, converted to Xlib's form; with `wait`, blocks until there is one (a lost
    // connection ends the program). False when none is there, or when it was an error that a
    // trap took or a kind we cannot convert. Any other protocol error ends the program.
    bool NextEvent(XEvent& event, bool wait);
    // The connection's socket, for a loop that waits on other descriptors beside it, once
    // nothing is queued: events already read wait in XCB's queue, not in the socket.
    int Fd() const { return ConnectionNumber(FDisplay); }
    bool EventsQueued();
    // Errors among the events already read, for an ErrorTrap after its sync; the other events
    // wait for NextEvent in their order.
    bool TakeQueuedErrors();
    // A window of ours that another client destroyed. Requests already sent to it fail with
    // BadWindow or BadDrawable; those errors are expected then, not a reason to stop.
    static void MarkDestroyedElsewhere(::Window window);

private:
    Connection() = default;
    // An error ends the program unless a trap is set; false for anything else unconvertible.
    bool Convert(xcb_generic_event_t* generic, XEvent& event);

    Display* FDisplay = nullptr;
    ::Window FRoot = 0;
    Visual* FVisual = nullptr;
    int FDepth = 0;
    Colormap FColormap = 0;
    bool FOwnsColormap = false;
    bool FSharedMemory = false;
    bool FRepeatsAsked = false;
    Atoms FAtoms{};
    xcb_connection_t* FXcb = nullptr;       // once TakeEventQueue has run
    std::deque<xcb_generic_event_t*> FHeld; // read while a trap looked for errors
};

// Runs a few requests with protocol errors recorded instead of fatal; syncs on destruction so
// that every error of those requests has arrived.
class ErrorTrap {
public:
    explicit ErrorTrap(Connection& connection);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Syncs with the server, then tells whether any trapped request failed.
    bool Failed();

private:
    Connection& FConnection;
};

} // namespace Platform::X11
