// What a program's window shows, for the end-to-end scripts.
//
//   e2e-screen-probe ink WINDOW-ID X Y WIDTH HEIGHT RRGGBB
//       prints "COUNT LEFT TOP RIGHT BOTTOM MASK": how many pixels of the rectangle are near the
//       colour (each channel within InkTolerance, so the solid part of anti-aliased text counts
//       and its blended edges do not), the inclusive bounds of those pixels (-1 when none) and a
//       hash of where they are, which differs between two texts of the same extent.
//   e2e-screen-probe pixels WINDOW-ID X Y WIDTH HEIGHT
//       prints a hash of every pixel of the rectangle, which changes with any one of them (a
//       focus cue drawn over a picture).
//   e2e-screen-probe settle WINDOW-ID TIMEOUT-SECONDS
//       returns once the program has handled every event sent to it before: a window of ours
//       covers a corner of it and goes, and the program must repaint what it exposed. Twice,
//       so that what it drew for those earlier events has reached the screen as well. A window
//       not yet wholly inside its frame is waited for.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int InkTolerance = 40;
constexpr int CoverSize = 8;

using Clock = std::chrono::steady_clock;

struct Rgb {
    int Red, Green, Blue;
};

struct Area {
    int X, Y, Width, Height;
};

unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long maximum = mask >> std::countr_zero(mask);
    return static_cast<unsigned>(value * 255 / maximum);
}

Rgb ColourOf(unsigned long pixel, const Visual* visual) {
    return {static_cast<int>(Channel(pixel, visual->red_mask)),
            static_cast<int>(Channel(pixel, visual->green_mask)),
            static_cast<int>(Channel(pixel, visual->blue_mask))};
}

// The part of `wanted` (window coordinates) inside the window and on the screen: the server
// refuses to read any other.
std::optional<Area> Readable(Display* display, Window window, const XWindowAttributes& attributes,
                             Area wanted) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    const int left = std::max({wanted.X, 0, -rootX});
    const int top = std::max({wanted.Y, 0, -rootY});
    const int right = std::min(
        {wanted.X + wanted.Width, attributes.width, WidthOfScreen(attributes.screen) - rootX});
    const int bottom = std::min(
        {wanted.Y + wanted.Height, attributes.height, HeightOfScreen(attributes.screen) - rootY});
    if (right <= left || bottom <= top) return std::nullopt;
    return Area{left, top, right - left, bottom - top};
}

std::optional<XWindowAttributes> Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    return attributes;
}

int Ink(Display* display, Window window, Area wanted, Rgb colour) {
    const std::optional<XWindowAttributes> attributes = Viewable(display, window);
    if (!attributes) {
        std::fprintf(stderr, "e2e-screen-probe: window 0x%lx is not viewable\n", window);
        return 1;
    }
    const std::optional<Area> area = Readable(display, window, *attributes, wanted);
    long count = 0;
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    std::uint64_t mask = 1469598103934665603u; // FNV-1a over the positions found
    XImage* image =
        area ? XGetImage(display, window, area->X, area->Y, static_cast<unsigned>(area->Width),
                         static_cast<unsigned>(area->Height), AllPlanes, ZPixmap)
             : nullptr;
    if (area && !image) {
        std::fprintf(stderr, "e2e-screen-probe: cannot read window 0x%lx\n", window);
        return 1;
    }
    for (int y = 0; image && y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const Rgb seen = ColourOf(XGetPixel(image, x, y), attributes->visual);
            if (std::abs(seen.Red - colour.Red) > InkTolerance ||
                std::abs(seen.Green - colour.Green) > InkTolerance ||
                std::abs(seen.Blue - colour.Blue) > InkTolerance)
                continue;
            const int windowX = area->X + x;
            const int windowY = area->Y + y;
            left = count ? std::min(left, windowX) : windowX;
            right = count ? std::max(right, windowX) : windowX;
            top = count ? top : windowY;
            bottom = windowY;
            ++count;
            for (int word : {windowX, windowY}) {
                mask ^= static_cast<std::uint64_t>(word);
                mask *= 1099511628211u;
            }
        }
    if (image) XDestroyImage(image);
    std::printf("%ld %d %d %d %d %016llx\n", count, left, top, right, bottom,
                count ? static_cast<unsigned long long>(mask) : 0ull);
    return 0;
}

std::vector<unsigned long> Pixels(Display* display, Drawable drawable, Area area) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, drawable, area.X, area.Y, static_cast<unsigned>(area.Width),
                              static_cast<unsigned>(area.Height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

int PixelHash(Display* display, Window window, Area wanted) {
    const std::optional<XWindowAttributes> attributes = Viewable(display, window);
    const std::optional<Area> area =
        attributes ? Readable(display, window, *attributes, wanted) : std::nullopt;
    if (!area) {
        std::fprintf(stderr, "e2e-screen-probe: window 0x%lx does not show that area\n", window);
        return 1;
    }
    std::uint64_t hash = 1469598103934665603u; // FNV-1a
    for (const unsigned long pixel : Pixels(display, window, *area)) {
        hash ^= static_cast<std::uint64_t>(pixel);
        hash *= 1099511628211u;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}

// Whether `area` of the window lies inside each window around it: a frame that is still growing
// (a window manager's animation) cuts off what it does not yet reach.
bool InsideAncestors(Display* display, Window window, Area area) {
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return true;
        XWindowAttributes attributes{};
        int x = 0;
        int y = 0;
        Window child = 0;
        if (!XGetWindowAttributes(display, parent, &attributes) ||
            !XTranslateCoordinates(display, window, parent, area.X, area.Y, &x, &y, &child))
            return false;
        if (x < 0 || y < 0 || x + area.Width > attributes.width ||
            y + area.Height > attributes.height)
            return false;
        window = parent;
        area.X = x;
        area.Y = y;
    }
}

// Waits for `event` on `window`; false when the deadline passes first.
bool WaitForEvent(Display* display, Window window, int type, Clock::time_point deadline) {
    XEvent event;
    while (!XCheckTypedWindowEvent(display, window, type, &event)) {
        if (Clock::now() >= deadline) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    return true;
}

struct Corner {
    XWindowAttributes Attributes;
    Area OnRoot;
};

// The window's bottom-left corner, where a board draws its background and never text, once it
// is in view: the window mapped, wholly inside its frame and that corner on the screen.
std::optional<Corner> CornerInView(Display* display, Window window) {
    const std::optional<XWindowAttributes> attributes = Viewable(display, window);
    if (!attributes) return std::nullopt;
    const std::optional<Area> area =
        Readable(display, window, *attributes,
                 {2, attributes->height - CoverSize - 2, CoverSize, CoverSize});
    if (!area || !InsideAncestors(display, window, {0, 0, attributes->width, attributes->height}))
        return std::nullopt;
    Corner corner{*attributes, {0, 0, area->Width, area->Height}};
    Window child = 0;
    XTranslateCoordinates(display, window, attributes->root, area->X, area->Y, &corner.OnRoot.X,
                          &corner.OnRoot.Y, &child);
    return corner;
}

// One round: cover the corner, uncover it, wait until no pixel of the cover is left. The window
// has no background, so nobody but the program paints over what the cover left there. The screen
// is read through the root: asked for a window's own pixels, the server gives nothing of what
// covers it.
std::optional<std::string> ExposeOnce(Display* display, Window window, Clock::time_point deadline) {
    std::optional<Corner> corner;
    while (!(corner = CornerInView(display, window))) {
        if (Clock::now() >= deadline) return "its bottom-left corner never came into view";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const XWindowAttributes& attributes = corner->Attributes;
    const Area& onRoot = corner->OnRoot;
    XColor colour{};
    colour.red = 0xFFFF;
    colour.blue = 0xFFFF; // magenta, which neither board paints
    XAllocColor(display, DefaultColormapOfScreen(attributes.screen), &colour);
    XSetWindowAttributes coverAttributes{};
    coverAttributes.override_redirect = True; // no frame, no placement: exactly there
    coverAttributes.background_pixel = colour.pixel;
    coverAttributes.event_mask = ExposureMask;
    const Window cover = XCreateWindow(
        display, attributes.root, onRoot.X, onRoot.Y, static_cast<unsigned>(onRoot.Width),
        static_cast<unsigned>(onRoot.Height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel | CWEventMask, &coverAttributes);
    XMapRaised(display, cover);
    XFlush(display);
    const bool shown = WaitForEvent(display, cover, Expose, deadline);
    XSync(display, False);
    const std::vector<unsigned long> covered(static_cast<std::size_t>(onRoot.Width) *
                                                 static_cast<std::size_t>(onRoot.Height),
                                             colour.pixel);
    const bool seen = shown && Pixels(display, attributes.root, onRoot) == covered;
    XDestroyWindow(display, cover);
    XSync(display, False);
    if (!seen) return "our cover over its corner never showed";
    for (;;) {
        const std::vector<unsigned long> now = Pixels(display, attributes.root, onRoot);
        if (std::find(now.begin(), now.end(), colour.pixel) == now.end()) break;
        if (Clock::now() >= deadline) return "the program never repainted its exposed corner";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

int Settle(Display* display, Window window, int timeoutSeconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    for (int round = 0; round < 2; ++round)
        if (const std::optional<std::string> failure = ExposeOnce(display, window, deadline)) {
            std::fprintf(stderr, "e2e-screen-probe: window 0x%lx: %s within %d s\n", window,
                         failure->c_str(), timeoutSeconds);
            return 1;
        }
    return 0;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: e2e-screen-probe ink WINDOW-ID X Y WIDTH HEIGHT RRGGBB\n"
                         "       e2e-screen-probe pixels WINDOW-ID X Y WIDTH HEIGHT\n"
                         "       e2e-screen-probe settle WINDOW-ID TIMEOUT-SECONDS\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) Usage();
    const std::string command = argv[1];
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    if (!(command == "ink" && argc == 8) && !(command == "pixels" && argc == 7) &&
        !(command == "settle" && argc == 4))
        Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e-screen-probe: cannot open the display\n");
        return 1;
    }
    int status = 0;
    if (command == "ink") {
        const unsigned long rgb = std::strtoul(argv[7], nullptr, 16);
        status =
            Ink(display, window,
                {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])},
                {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                 static_cast<int>(rgb & 0xFF)});
    } else if (command == "pixels") {
        status = PixelHash(
            display, window,
            {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])});
    } else {
        status = Settle(display, window, std::atoi(argv[3]));
    }
    XCloseDisplay(display);
    return status;
}
