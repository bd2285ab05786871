// Sends a window the _NET_WM_PING a desktop sends to tell a hung program from a busy one, and
// waits for the answer, for the end-to-end scripts.
//
//   e2e-ping-probe WINDOW-ID TIMEOUT-SECONDS
//       exits 0 once the window's program has sent the message back to the root window, with
//       the root as its window and the ping's timestamp and window id; 1 if none comes in time.

#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e-ping-probe WINDOW-ID TIMEOUT-SECONDS\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e-ping-probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // The answer is sent to the root with both substructure masks: only the window manager may
    // redirect, but any client may listen for the notify half.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const long timestamp = 0x5EED; // not one the window manager would use

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = protocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(ping);
    request.xclient.data.l[1] = timestamp;
    request.xclient.data.l[2] = static_cast<long>(window);
    // No event mask: delivered to the client that created the window, as a desktop does it.
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);

    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const XClientMessageEvent& reply = event.xclient;
            if (event.type == ClientMessage && reply.window == root &&
                reply.message_type == protocols && static_cast<Atom>(reply.data.l[0]) == ping &&
                reply.data.l[1] == timestamp && static_cast<Window>(reply.data.l[2]) == window) {
                XCloseDisplay(display);
                return 0;
            }
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    std::fprintf(stderr, "e2e-ping-probe: no answer from window 0x%lx\n", window);
    XCloseDisplay(display);
    return 1;
}
