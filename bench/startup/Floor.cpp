// The floor of start-up on X11: the least a program can do to show a window of a given size
// filled with one colour, in bare Xlib. Nothing of ours can start faster or smaller.
//
//   startup-floor [WIDTHxHEIGHT]     (default 518x553, the board's client area)

#include <X11/Xlib.h>
#include <cstdio>

int main(int argc, char** argv) {
    unsigned width = 518;
    unsigned height = 553;
    if (argc > 1 && std::sscanf(argv[1], "%ux%u", &width, &height) != 2) {
        std::fprintf(stderr, "usage: startup-floor [WIDTHxHEIGHT]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup-floor: cannot open the X display\n");
        return 1;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // the fill below is the only drawing, as in ours
    attributes.event_mask = ExposureMask;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XGCValues values{};
    values.foreground = 0xF0F0F0; // the button-face grey of a board
    const GC gc = XCreateGC(display, window, GCForeground, &values);
    XMapWindow(display, window);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0)
            XFillRectangle(display, window, gc, 0, 0, width, height);
        else if (event.type == ClientMessage &&
                 static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            break;
    }
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
