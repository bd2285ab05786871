// Sends a window what any other client may send it, for the end-to-end scripts:
//
//   x11-send-event WINDOW-ID configure WxH    a synthetic ConfigureNotify claiming that size
//   x11-send-event WINDOW-ID delete FORMAT    WM_PROTOCOLS / WM_DELETE_WINDOW in format 8, 16 or 32
//
// A message in format 8 or 16 carries the atom so that a receiver reading it as format 32 (as a
// long, on this machine) finds WM_DELETE_WINDOW there.

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 0, height = 0, format = 0;
    const bool configure = argc == 4 && !std::strcmp(argv[2], "configure") &&
                           std::sscanf(argv[3], "%dx%d", &width, &height) == 2;
    const bool remove = argc == 4 && !std::strcmp(argv[2], "delete") &&
                        std::sscanf(argv[3], "%d", &format) == 1 &&
                        (format == 8 || format == 16 || format == 32);
    if (!configure && !remove) {
        std::fprintf(stderr, "usage: x11-send-event WINDOW-ID configure WxH | delete 8|16|32\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-send-event: cannot open the display\n");
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XEvent event{};
    long mask = 0;
    if (configure) {
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = window;
        event.xconfigure.window = window;
        event.xconfigure.width = width;
        event.xconfigure.height = height;
        mask = StructureNotifyMask;
    } else {
        const Atom atom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = format;
        if (format == 8) {
            for (int i = 0; i < 4; ++i)
                event.xclient.data.b[i] = static_cast<char>(atom >> (8 * i));
        } else if (format == 16) {
            event.xclient.data.s[0] = static_cast<short>(atom & 0xFFFF);
            event.xclient.data.s[1] = static_cast<short>(atom >> 16);
        } else {
            event.xclient.data.l[0] = static_cast<long>(atom);
        }
    }
    const Status sent = XSendEvent(display, window, False, mask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
