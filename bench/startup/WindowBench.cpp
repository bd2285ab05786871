// A running program's window under load, measured from outside through the X server: how long a
// resize takes to reach the screen, what the program holds at each size, how far a flood of
// resizes leaves it behind, and how soon a click shows new pixels.
//
//   window-bench [--no-flood] [--click X,Y --click X,Y] COMMAND...
//   window-bench --floor-window
//
// COMMAND runs under the X server of $DISPLAY, whose screen must hold a 3840x2160 window, and
// its EWMH window manager, if any (without one, requests reach the program undelayed). A frame is
// on screen when the server has reported drawing (DAMAGE) over the whole client area; a click's new
// pixels when any drawing follows the release. Clicks go to the two points given in turn, so that
// each one changes the label; they are sent as events, not through the pointer. --no-flood leaves
// out the flood, which keeps a window manager busy for tens of seconds.
//
// --floor-window is the floor to set a program's resizes against: a window that presents a whole
// frame of its size at each configure notice from a shared-memory image whose pages it took at
// start, painting nothing.
// bench/startup/window.sh measures several programs in one session.

#include "bench/startup/ProgramUnderTest.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Point {
    int X = 0;
    int Y = 0;
};

class WindowUnderTest {
public:
    WindowUnderTest(Display* display, pid_t pid, ::Window window, int damageEvent)
        : FDisplay(display), FPid(pid), FWindow(window), FDamageEvent(damageEvent),
          FDamage(XDamageCreate(display, window, XDamageReportNonEmpty)),
          FRegion(XFixesCreateRegion(display, nullptr, 0)) {
        XSelectInput(display, window, StructureNotifyMask);
    }
    ~WindowUnderTest() {
        XDamageDestroy(FDisplay, FDamage);
        XFixesDestroyRegion(FDisplay, FRegion);
    }

    double RssMiB() const {
        return static_cast<double>(Bench::ReadStatusKiB(FPid, "VmRSS")) / 1024;
    }

    // From the request to a frame of `width` x `height` on screen; negative if none came.
    double Resize(int width, int height) {
        Drain();
        const Clock::time_point start = Clock::now();
        XResizeWindow(FDisplay, FWindow, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        XFlush(FDisplay);
        return WaitForFrame(width, height, start, start + std::chrono::seconds(10));
    }

    // From the release to the first drawing after it.
    double Click(Point at) {
        SendButton(ButtonPress, at);
        XSync(FDisplay, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Drain();
        const Clock::time_point start = Clock::now();
        SendButton(ButtonRelease, at);
        XFlush(FDisplay);
        const Clock::time_point deadline = start + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            XEvent event;
            if (!NextEvent(event, deadline)) break;
            if (event.type == FDamageEvent + XDamageNotify) {
                const Clock::time_point drawn = Clock::now();
                XDamageSubtract(FDisplay, FDamage, None, None);
                return MillisecondsBetween(start, drawn);
            }
        }
        return -1;
    }

    // `count` resizes to random sizes up to `largest`, the last to `final`, sent as fast as the
    // server takes them; then the time from the last request to the last drawing, once the
    // window has been quiet for a second.
    double Flood(int count, Point largest, Point final, double& lastConfigureMs) {
        Drain();
        std::mt19937 random(10);
        std::uniform_int_distribution<int> width(100, largest.X);
        std::uniform_int_distribution<int> height(100, largest.Y);
        for (int i = 0; i < count - 1; ++i)
            XResizeWindow(FDisplay, FWindow, static_cast<unsigned>(width(random)),
                          static_cast<unsigned>(height(random)));
        XResizeWindow(FDisplay, FWindow, static_cast<unsigned>(final.X),
                      static_cast<unsigned>(final.Y));
        XSync(FDisplay, False);
        const Clock::time_point sent = Clock::now();
        Clock::time_point lastDrawn = sent;
        Clock::time_point lastConfigured = sent;
        const Clock::time_point giveUp = sent + std::chrono::seconds(120);
        for (;;) {
            XEvent event;
            const Clock::time_point quiet = std::min(lastDrawn + std::chrono::seconds(1), giveUp);
            if (Clock::now() >= quiet || !NextEvent(event, quiet)) break;
            if (event.type == FDamageEvent + XDamageNotify) {
                lastDrawn = Clock::now();
                XDamageSubtract(FDisplay, FDamage, None, None);
            } else if (event.type == ConfigureNotify && event.xconfigure.window == FWindow) {
                lastConfigured = Clock::now();
            }
        }
        lastConfigureMs = MillisecondsBetween(sent, lastConfigured);
        return MillisecondsBetween(sent, lastDrawn);
    }

private:
    void SendButton(int type, Point at) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = FDisplay;
        event.xbutton.window = FWindow;
        event.xbutton.root = DefaultRootWindow(FDisplay);
        event.xbutton.x = at.X;
        event.xbutton.y = at.Y;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(FDisplay, FWindow, False,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    bool NextEvent(XEvent& event, Clock::time_point deadline) {
        while (!XPending(FDisplay)) {
            const double left = MillisecondsBetween(Clock::now(), deadline);
            if (left <= 0) return false;
            pollfd connection{ConnectionNumber(FDisplay), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left) + 1);
        }
        XNextEvent(FDisplay, &event);
        return true;
    }

    void Drain() {
        XSync(FDisplay, False);
        while (XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
        }
        XDamageSubtract(FDisplay, FDamage, None, None);
    }

    double WaitForFrame(int width, int height, Clock::time_point start,
                        Clock::time_point deadline) {
        XFixesSetRegion(FDisplay, FRegion, nullptr, 0);
        bool sized = false;
        while (Clock::now() < deadline) {
            XEvent event;
            if (!NextEvent(event, deadline)) break;
            if (event.type == ConfigureNotify && event.xconfigure.window == FWindow)
                sized = event.xconfigure.width == width && event.xconfigure.height == height;
            if (event.type != FDamageEvent + XDamageNotify) continue;
            const Clock::time_point drawn = Clock::now();
            XDamageSubtract(FDisplay, FDamage, None, FRegion);
            XRectangle bounds{};
            int count = 0;
            XRectangle* rects = XFixesFetchRegionAndBounds(FDisplay, FRegion, &count, &bounds);
            if (rects) XFree(rects);
            if (sized && count == 1 && bounds.x == 0 && bounds.y == 0 && bounds.width == width &&
                bounds.height == height)
                return MillisecondsBetween(start, drawn);
        }
        return -1;
    }

    Display* FDisplay;
    pid_t FPid;
    ::Window FWindow;
    int FDamageEvent;
    Damage FDamage;
    XserverRegion FRegion;
};

struct Figures {
    double RssStart = 0, Grow1080 = 0, Resize1080 = 0, Grow2160 = 0, Resize2160 = 0;
    double Rss2160 = 0, RssShrunk = 0;
    double Flood = -1, FloodConfigured = 0, RssFlood = 0, Click = -1;
};

// The root's mapped children: the top-level windows when no window manager runs.
std::vector<::Window> TopLevelWindows(Display* display, ::Window root) {
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> windows;
    if (XQueryTree(display, root, &root, &parent, &children, &count) && children)
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                windows.push_back(children[i]);
        }
    if (children) XFree(children);
    return windows;
}

// Waits for a new window of `pid` in the client list, or without a window manager among the
// root's children, and for its first drawing.
::Window FindWindow(Display* display, pid_t pid, bool managed) {
    const ::Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        for (::Window window : managed ? Bench::ClientList(display, root, clientList)
                                       : TopLevelWindows(display, root))
            if (Bench::PidOf(display, window, wmPid) == static_cast<unsigned long>(pid)) {
                // Time to draw, and for the manager to settle its frame around it.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return window;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

std::optional<Figures> Measure(Display* display, int damageEvent,
                               const std::vector<std::string>& words,
                               const std::vector<Point>& clicks, bool flood) {
    std::string error;
    const std::optional<pid_t> pid = Bench::Spawn(words, error);
    if (!pid) {
        std::fprintf(stderr, "window-bench: %s: %s\n", words[0].c_str(), error.c_str());
        return std::nullopt;
    }
    const Atom supportingWm = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    int propertyCount = 0;
    Atom* properties = XListProperties(display, DefaultRootWindow(display), &propertyCount);
    const bool managed = std::find(properties, properties + propertyCount, supportingWm) !=
                         properties + propertyCount;
    if (properties) XFree(properties);
    const ::Window window = FindWindow(display, *pid, managed);
    std::optional<Figures> figures;
    if (window) {
        // Placed further right or down, the window would reach past the screen at 3840x2160, and
        // the server reports drawing only where it shows.
        XMoveWindow(display, window, 0, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        const int width = attributes.width;
        const int height = attributes.height;
        WindowUnderTest test(display, *pid, window, damageEvent);
        Figures f;
        f.RssStart = test.RssMiB();
        // Each size reached from the start-up size, which takes its memory afresh, and then
        // resized between it and a size 2% smaller, as a drag or a repeated maximise does.
        constexpr int Rounds = 9;
        auto measureAt = [&](int w, int h, double& grown, double& steady, double* rss) {
            std::vector<double> fromStart, nearby;
            for (int i = 0; i < Rounds; ++i) {
                fromStart.push_back(test.Resize(w, h));
                test.Resize(width, height);
            }
            test.Resize(w, h);
            for (int i = 0; i < Rounds; ++i) {
                test.Resize(w * 49 / 50, h * 49 / 50);
                nearby.push_back(test.Resize(w, h));
            }
            if (rss) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                *rss = test.RssMiB();
            }
            test.Resize(width, height);
            grown = Median(fromStart);
            steady = Median(nearby);
        };
        measureAt(1920, 1080, f.Grow1080, f.Resize1080, nullptr);
        measureAt(3840, 2160, f.Grow2160, f.Resize2160, &f.Rss2160);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        f.RssShrunk = test.RssMiB();
        if (clicks.size() == 2) {
            std::vector<double> times;
            for (int i = 0; i < 20; ++i)
                times.push_back(test.Click(clicks[i % 2]));
            f.Click = Median(times);
        }
        if (flood) {
            f.Flood = test.Flood(10000, {3000, 3000}, {width, height}, f.FloodConfigured);
            f.RssFlood = test.RssMiB();
        }
        figures = f;
    } else {
        std::fprintf(stderr, "window-bench: %s: no window\n", words[0].c_str());
    }
    kill(-*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
    return figures;
}

std::optional<Point> ParsePoint(const char* text) {
    Point point;
    if (std::sscanf(text, "%d,%d", &point.X, &point.Y) != 2) return std::nullopt;
    return point;
}

int FloorWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "window-bench: no X display with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const auto screenWidth = static_cast<unsigned>(DisplayWidth(display, screen));
    const auto screenHeight = static_cast<unsigned>(DisplayHeight(display, screen));
    XShmSegmentInfo segment{};
    const std::size_t bytes = std::size_t{screenWidth} * screenHeight * 4;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    if (segment.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &segment)) {
        std::fprintf(stderr, "window-bench: no shared-memory segment\n");
        return 1;
    }
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    std::fill_n(reinterpret_cast<std::uint32_t*>(segment.shmaddr), bytes / 4, 0xFFF0F0F0);

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.event_mask = StructureNotifyMask;
    unsigned width = 518;
    unsigned height = 553;
    const ::Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    const auto pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ConfigureNotify && event.type != MapNotify) continue;
        if (event.type == ConfigureNotify) {
            width = std::min(static_cast<unsigned>(event.xconfigure.width), screenWidth);
            height = std::min(static_cast<unsigned>(event.xconfigure.height), screenHeight);
        }
        XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                        static_cast<unsigned>(DefaultDepth(display, screen)),
                                        ZPixmap, segment.shmaddr, &segment, width, height);
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
        image->data = nullptr;
        XDestroyImage(image);
        XFlush(display);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--floor-window") return FloorWindow();
    std::vector<Point> clicks;
    std::vector<std::string> words;
    bool flood = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--no-flood" && words.empty()) {
            flood = false;
        } else if (argument == "--click" && i + 1 < argc) {
            const std::optional<Point> point = ParsePoint(argv[++i]);
            if (!point) break;
            clicks.push_back(*point);
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty() || (clicks.size() != 0 && clicks.size() != 2)) {
        std::fprintf(stderr,
                     "usage: window-bench [--no-flood] [--click X,Y --click X,Y] COMMAND...\n"
                     "       window-bench --floor-window\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-bench: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    int damageEvent = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &errorBase)) {
        std::fprintf(stderr, "window-bench: the X server has no DAMAGE extension\n");
        return 1;
    }
    int major = 2;
    int minor = 0;
    XFixesQueryVersion(display, &major, &minor);
    const std::optional<Figures> f = Measure(display, damageEvent, words, clicks, flood);
    if (!f) return 1;
    std::string title = words[0].substr(words[0].find_last_of('/') + 1);
    for (std::size_t i = 1; i < words.size(); ++i)
        title += " " + words[i];
    std::printf("%s\n", title.c_str());
    std::printf("  RSS at start           %8.1f MiB\n", f->RssStart);
    std::printf("  resize to 1920x1080    %8.2f ms (median; from the start-up size %.2f ms)\n",
                f->Resize1080, f->Grow1080);
    std::printf("  resize to 3840x2160    %8.2f ms (median; from the start-up size %.2f ms)\n",
                f->Resize2160, f->Grow2160);
    std::printf("  RSS at 3840x2160       %8.1f MiB\n", f->Rss2160);
    std::printf("  RSS shrunk back        %8.1f MiB\n", f->RssShrunk);
    if (f->Click >= 0) std::printf("  click to new pixels    %8.2f ms (median)\n", f->Click);
    if (f->Flood >= 0) {
        std::printf("  flood: last frame      %8.0f ms after the last of 10000 resizes\n",
                    f->Flood);
        std::printf("  flood: last resize     %8.0f ms after the last request\n",
                    f->FloodConfigured);
        std::printf("  RSS after the flood    %8.1f MiB\n", f->RssFlood);
    }
    XCloseDisplay(display);
    return 0;
}
