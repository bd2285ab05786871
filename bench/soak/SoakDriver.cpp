// Drives a running board hard from outside, as a user and a window manager would, and reports
// what it cost the program: clicks through XTest, resizes through XResizeWindow (XTest cannot
// resize), the program's resident memory sampled as it goes, its CPU time, and whether a click
// still changes the label at the end.
//
//   soak-driver --pid PID --window ID --clicks N --resizes N [--batch N] --label X,Y,W,H X,Y...
//
// The points are where to click, relative to the window's client area, in turn; the label
// rectangle is where two different texts must differ at the end. After each batch of clicks
// (100 unless given) the driver waits until the program has used no CPU for a while, so that
// what it measures is the program's and not a queue of unread events; a large batch floods it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Point {
    int X, Y;
};

struct Options {
    int Pid = 0;
    Window Target = 0;
    long Clicks = 0;
    long Resizes = 0;
    long Batch = 100;
    int LabelX = 0, LabelY = 0, LabelWidth = 0, LabelHeight = 0;
    std::vector<Point> Points;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag.starts_with("--") && i + 1 >= argc) return false;
        if (flag == "--pid")
            options.Pid = std::atoi(argv[++i]);
        else if (flag == "--window")
            options.Target = std::strtoul(argv[++i], nullptr, 0);
        else if (flag == "--clicks")
            options.Clicks = std::atol(argv[++i]);
        else if (flag == "--resizes")
            options.Resizes = std::atol(argv[++i]);
        else if (flag == "--batch")
            options.Batch = std::max(1L, std::atol(argv[++i]));
        else if (flag == "--label")
            std::sscanf(argv[++i], "%d,%d,%d,%d", &options.LabelX, &options.LabelY,
                        &options.LabelWidth, &options.LabelHeight);
        else if (Point p{}; std::sscanf(argv[i], "%d,%d", &p.X, &p.Y) == 2)
            options.Points.push_back(p);
        else
            return false;
    }
    return options.Pid > 0 && options.Target != 0 && options.Points.size() >= 2 &&
           options.LabelWidth > 0;
}

// Field of /proc/PID/status in KiB, e.g. "VmRSS" or "VmHWM".
long StatusKib(int pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// User and system CPU time in clock ticks.
long CpuTicks(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
    return ticks;
}

// The program has read what it was sent once it stays without CPU for 50 ms.
void WaitIdle(Display* display, int pid) {
    XSync(display, False);
    long last = CpuTicks(pid);
    for (int quiet = 0; quiet < 5;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const long now = CpuTicks(pid);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

Point Origin(Display* display, Window window) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

void Click(Display* display, Window window, Point at) {
    const Point origin = Origin(display, window);
    XTestFakeMotionEvent(display, -1, origin.X + at.X, origin.Y + at.Y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
}

// A hash of the label's pixels as the screen shows them.
unsigned long LabelHash(Display* display, const Options& options) {
    XImage* image = XGetImage(display, options.Target, options.LabelX, options.LabelY,
                              static_cast<unsigned>(options.LabelWidth),
                              static_cast<unsigned>(options.LabelHeight), AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long hash = 1469598103934665603ul;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ul;
    XDestroyImage(image);
    return hash;
}

double Mib(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs("usage: soak-driver --pid PID --window ID --clicks N --resizes N "
                   "--label X,Y,W,H X,Y...\n",
                   stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("soak-driver: cannot open the display\n", stderr);
        return 1;
    }
    const int pid = options.Pid;
    const std::size_t points = options.Points.size();
    const auto cpuStart = CpuTicks(pid);
    const long start = StatusKib(pid, "VmRSS");

    // The first round shows each text once: from then on memory should stay where it is.
    for (std::size_t i = 0; i < points; ++i)
        Click(display, options.Target, options.Points[i]);
    WaitIdle(display, pid);
    const long firstRound = StatusKib(pid, "VmRSS");
    std::printf("rss start %.1f MiB, after the first round of texts %.1f MiB\n", Mib(start),
                Mib(firstRound));

    const long Batch = options.Batch;
    for (long i = 0; i < options.Clicks; ++i) {
        Click(display, options.Target, options.Points[static_cast<std::size_t>(i) % points]);
        if ((i + 1) % Batch == 0) WaitIdle(display, pid);
        if ((i + 1) % 20000 == 0)
            std::printf("  after %ld clicks: rss %.1f MiB\n", i + 1, Mib(StatusKib(pid, "VmRSS")));
    }
    WaitIdle(display, pid);
    const long afterClicks = StatusKib(pid, "VmRSS");
    std::printf("rss after %ld clicks %.1f MiB (%+.2f MiB since the first round)\n", options.Clicks,
                Mib(afterClicks), Mib(afterClicks - firstRound));

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, options.Target, &attributes);
    for (long i = 0; i < options.Resizes; ++i) {
        // Sizes sweep around the window's own, larger and smaller.
        const int step = static_cast<int>(i % 40) - 20;
        XResizeWindow(display, options.Target, static_cast<unsigned>(attributes.width + 10 * step),
                      static_cast<unsigned>(attributes.height + 7 * step));
        if ((i + 1) % 50 == 0) WaitIdle(display, pid);
    }
    XResizeWindow(display, options.Target, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height));
    WaitIdle(display, pid);
    const long afterResizes = StatusKib(pid, "VmRSS");
    std::printf("rss after %ld resizes %.1f MiB\n", options.Resizes, Mib(afterResizes));

    // The last clicks: two pictures with different texts must show different labels.
    Click(display, options.Target, options.Points[0]);
    WaitIdle(display, pid);
    const unsigned long first = LabelHash(display, options);
    Click(display, options.Target, options.Points[1]);
    WaitIdle(display, pid);
    const unsigned long second = LabelHash(display, options);
    const bool works = first != 0 && second != 0 && first != second;

    const double cpu =
        static_cast<double>(CpuTicks(pid) - cpuStart) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("rss end %.1f MiB, peak %.1f MiB; cpu %.1f s; last click %s\n",
                Mib(StatusKib(pid, "VmRSS")), Mib(StatusKib(pid, "VmHWM")), cpu,
                works ? "works" : "DOES NOT WORK");
    XCloseDisplay(display);
    return works ? 0 : 1;
}
