// Prints the colour a window shows at each point given, as RRGGBB, one per line; the
// end-to-end script uses it to see that what a program painted is what reached the screen.
//
//   x11-pixel-probe WINDOW-ID X Y [X Y]...

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace {

unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long maximum = mask >> std::countr_zero(mask);
    return static_cast<unsigned>(value * 255 / maximum);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: x11-pixel-probe WINDOW-ID X Y [X Y]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-pixel-probe: cannot open the display\n");
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        std::fprintf(stderr, "x11-pixel-probe: window %s is not viewable\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]);
        const int y = std::atoi(argv[i + 1]);
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        std::printf("%02X%02X%02X\n", Channel(pixel, attributes.visual->red_mask),
                    Channel(pixel, attributes.visual->green_mask),
                    Channel(pixel, attributes.visual->blue_mask));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return 0;
}
