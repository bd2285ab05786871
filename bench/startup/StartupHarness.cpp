// Start-up of any X11 program: the time from exec to its first frame on screen, and its peak
// memory, over several runs, taken in turns. The program runs under the X server and window manager
// of $DISPLAY (an EWMH manager: the program's window is found in its client list), or, with
// --no-wm, under the bare server: then its window is the first top-level one mapped, with the
// child's _NET_WM_PID or none.
//
//   startup-harness [--runs N] [--timeout SECONDS] [--no-wm] COMMAND...
//
// Each COMMAND is one argument, a program and its arguments split at spaces. The first frame is
// the first moment the program's window shows a pixel that is not black, the colour of a root
// window behind a window that has not drawn yet (start Xvfb with -br): the server reports every
// drawing into the window (DAMAGE) and the harness reads back the damaged pixels, so no polling
// interval blurs the time. Then the window is closed through the window manager, as a user would
// (without one, by sending it WM_DELETE_WINDOW as a manager would), and the program must end with
// status 0. Peak RSS is the program's VmHWM at its first frame; the
// rusage of wait4 would not do, as a spawned child takes the harness's own peak through exec.
// A first frame is partly drawn when the whole window read back at that moment differs from the
// window read again 50 ms later, when the program has long finished drawing it: the server
// showed part of it first (a frame sent as several requests is drawn one request at a time).

#include "bench/startup/ProgramUnderTest.h"
#include "toolkit/objects/Result.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    std::string Text; // for the table: the file name and the arguments
    std::vector<std::string> Words;
};

struct RunResult {
    double FrameMs = 0;
    long PeakRssKiB = 0; // VmHWM when the first frame showed
    bool PartlyDrawn = false;
};

// Windows vanish under us all the time here (a run ends, a window is replaced); their errors
// mean nothing for the measurement.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the child until `deadline`, then kills its group; its exit status if it ended.
std::optional<int> Reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return std::nullopt;
        usleep(1000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

class Harness {
public:
    static Result<Harness, std::string> Create(Display* display, bool withManager);
    Result<RunResult, std::string> Measure(const Command& command, std::chrono::seconds timeout);

private:
    Harness(Display* display, bool withManager)
        : FDisplay(display), FRoot(DefaultRootWindow(display)), FWithManager(withManager) {}

    std::vector<::Window> ClientList();
    bool HasProperty(::Window window, Atom property);
    std::optional<unsigned long> PidOf(::Window window);
    bool ShowsDrawing(::Window window, XserverRegion damaged);
    std::vector<std::uint32_t> Pixels(::Window window);
    void Close(::Window window);
    bool Lingers(::Window window);
    void WaitUntilGone(::Window window, Clock::time_point deadline);
    void WaitForEvent(int milliseconds);

    Display* FDisplay;
    ::Window FRoot;
    bool FWithManager;
    int FDamageEvent = 0;
    Atom FClientList = 0;
    Atom FWmPid = 0;
    Atom FCloseWindow = 0;
    Atom FProtocols = 0;
    Atom FDeleteWindow = 0;
};

Result<Harness, std::string> Harness::Create(Display* display, bool withManager) {
    Harness harness(display, withManager);
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &harness.FDamageEvent, &errorBase))
        return std::string("the X server has no DAMAGE extension");
    int major = 2;
    int minor = 0;
    XFixesQueryVersion(display, &major, &minor);
    harness.FClientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    harness.FWmPid = XInternAtom(display, "_NET_WM_PID", False);
    harness.FCloseWindow = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    harness.FProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    harness.FDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Without a manager, the root tells of every window mapped on it.
    XSelectInput(display, harness.FRoot, withManager ? PropertyChangeMask : SubstructureNotifyMask);
    if (withManager && !harness.HasProperty(harness.FRoot, harness.FClientList))
        return std::string("no EWMH window manager on this display (no _NET_CLIENT_LIST)");
    return harness;
}

std::vector<::Window> Harness::ClientList() {
    return Bench::ClientList(FDisplay, FRoot, FClientList);
}

bool Harness::HasProperty(::Window window, Atom property) {
    int count = 0;
    Atom* properties = XListProperties(FDisplay, window, &count);
    const bool found = std::find(properties, properties + count, property) != properties + count;
    if (properties) XFree(properties);
    return found;
}

std::optional<unsigned long> Harness::PidOf(::Window window) {
    return Bench::PidOf(FDisplay, window, FWmPid);
}

// Whether any pixel of `damaged` (None: the whole window) is not black.
bool Harness::ShowsDrawing(::Window window, XserverRegion damaged) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(FDisplay, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    std::vector<XRectangle> rects;
    if (damaged) {
        int count = 0;
        XRectangle* fetched = XFixesFetchRegion(FDisplay, damaged, &count);
        rects.assign(fetched, fetched + count);
        if (fetched) XFree(fetched);
    } else {
        rects.push_back({0, 0, static_cast<unsigned short>(attributes.width),
                         static_cast<unsigned short>(attributes.height)});
    }
    const unsigned long colourBits =
        attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;
    for (const XRectangle& rect : rects) {
        const int left = std::max<int>(rect.x, 0);
        const int top = std::max<int>(rect.y, 0);
        const int right = std::min(rect.x + rect.width, attributes.width);
        const int bottom = std::min(rect.y + rect.height, attributes.height);
        if (right <= left || bottom <= top) continue;
        XImage* image = XGetImage(FDisplay, window, left, top, static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
        if (!image) continue;
        bool drawn = false;
        for (int y = 0; y < image->height && !drawn; ++y)
            for (int x = 0; x < image->width && !drawn; ++x)
                drawn = (XGetPixel(image, x, y) & colourBits) != 0;
        XDestroyImage(image);
        if (drawn) return true;
    }
    return false;
}

// The whole window's pixels, as it shows them now.
std::vector<std::uint32_t> Harness::Pixels(::Window window) {
    XWindowAttributes attributes{};
    std::vector<std::uint32_t> pixels;
    if (!XGetWindowAttributes(FDisplay, window, &attributes)) return pixels;
    XImage* image = XGetImage(FDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// _NET_CLOSE_WINDOW: the manager then sends WM_DELETE_WINDOW, as for its close button. Without
// a manager, the harness sends that itself.
void Harness::Close(::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    if (FWithManager) {
        event.xclient.message_type = FCloseWindow;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // from a pager, that is, from the user
        XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        event.xclient.message_type = FProtocols;
        event.xclient.data.l[0] = static_cast<long>(FDeleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(FDisplay, window, False, NoEventMask, &event);
    }
    XFlush(FDisplay);
}

void Harness::WaitForEvent(int milliseconds) {
    pollfd connection{ConnectionNumber(FDisplay), POLLIN, 0};
    poll(&connection, 1, milliseconds);
}

// Whether the window manager still lists `window`, or, without one, the window still exists.
bool Harness::Lingers(::Window window) {
    if (!FWithManager) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(FDisplay, window, &attributes) != 0;
    }
    const std::vector<::Window> listed = ClientList();
    return std::find(listed.begin(), listed.end(), window) != listed.end();
}

// The server hands a new client the ids of one that has gone, so the next run's window can have
// this one's id: it must be gone, or it would pass for an old window.
void Harness::WaitUntilGone(::Window window, Clock::time_point deadline) {
    for (;;) {
        if (!Lingers(window)) return;
        if (Clock::now() >= deadline) return;
        while (XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
        }
        WaitForEvent(10);
    }
}

Result<RunResult, std::string> Harness::Measure(const Command& command,
                                                std::chrono::seconds timeout) {
    const std::vector<::Window> before = FWithManager ? ClientList() : std::vector<::Window>{};
    std::set<::Window> seen(before.begin(), before.end());
    std::vector<Damage> damages;
    const XserverRegion damaged = XFixesCreateRegion(FDisplay, nullptr, 0);
    XSync(FDisplay, False);

    const Clock::time_point start = Clock::now();
    std::string spawnError;
    const std::optional<pid_t> spawned = Bench::Spawn(command.Words, spawnError);
    if (!spawned) return spawnError;
    const pid_t pid = *spawned;
    const Clock::time_point deadline = start + timeout;

    std::optional<double> frameMs;
    long peakRss = 0;
    ::Window shown = 0;
    std::vector<std::uint32_t> firstFrame;
    std::string error;
    auto noteIfShown = [&](::Window window, XserverRegion region) {
        if (shown || !ShowsDrawing(window, region)) return;
        shown = window;
        frameMs = MillisecondsSince(start);
        peakRss = Bench::ReadStatusKiB(pid, "VmHWM");
        firstFrame = Pixels(window);
    };
    auto watch = [&](::Window window) {
        const std::optional<unsigned long> owner = PidOf(window);
        if (owner && *owner != static_cast<unsigned long>(pid)) return;
        damages.push_back(XDamageCreate(FDisplay, window, XDamageReportNonEmpty));
        noteIfShown(window, 0); // it may have drawn before the damage object existed
    };

    bool ended = false;
    while (!shown) {
        while (!shown && XPending(FDisplay)) {
            XEvent event;
            XNextEvent(FDisplay, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == FClientList) {
                for (::Window window : ClientList())
                    if (seen.insert(window).second) watch(window);
            } else if (event.type == MapNotify && !FWithManager && !event.xmap.override_redirect) {
                if (seen.insert(event.xmap.window).second) watch(event.xmap.window);
            } else if (event.type == FDamageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                XDamageSubtract(FDisplay, notify.damage, None, damaged);
                noteIfShown(notify.drawable, damaged);
            }
        }
        if (shown) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            error = "ended before its first frame (status " + std::to_string(status) + ")";
            ended = true;
            break;
        }
        if (Clock::now() >= deadline) {
            error = "no frame within the timeout";
            break;
        }
        WaitForEvent(1); // wakes at least every millisecond to look at the child
    }

    for (Damage damage : damages)
        XDamageDestroy(FDisplay, damage);
    XFixesDestroyRegion(FDisplay, damaged);
    std::optional<int> status;
    bool partlyDrawn = false;
    if (shown) {
        usleep(50'000);
        partlyDrawn = Pixels(shown) != firstFrame;
        Close(shown);
        status = Reap(pid, Clock::now() + timeout);
        WaitUntilGone(shown, Clock::now() + timeout);
    } else if (!ended) {
        Reap(pid, Clock::now()); // kills it
    }
    kill(-pid, SIGKILL); // anything it left behind
    if (!shown) return error;
    if (!status) return std::string("did not end within the timeout after its close request");
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return "ended with status " + std::to_string(*status) + " after closing";
    return RunResult{*frameMs, peakRss, partlyDrawn};
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value below which `fraction` of the values lie, by the nearest rank.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

Command ParseCommand(const std::string& text) {
    Command command;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        command.Text +=
            command.Words.empty() ? word.substr(word.find_last_of('/') + 1) : " " + word;
        command.Words.push_back(word);
    }
    return command;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: startup-harness [--runs N] [--timeout SECONDS] [--no-wm] COMMAND...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int timeoutSeconds = 10;
    bool withManager = true;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--timeout" && i + 1 < argc)
            timeoutSeconds = std::atoi(argv[++i]);
        else if (argument == "--no-wm")
            withManager = false;
        else if (argument.rfind("--", 0) == 0)
            Usage();
        else if (Command command = ParseCommand(argument); !command.Words.empty())
            commands.push_back(command);
    }
    if (commands.empty() || runs < 1 || timeoutSeconds < 1) Usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "startup-harness: cannot open X display %s\n",
                     name && *name ? name : "(unset)");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    Result<Harness, std::string> created = Harness::Create(display, withManager);
    if (!created) {
        std::fprintf(stderr, "startup-harness: %s\n", created.Error().c_str());
        return 1;
    }
    Harness& harness = created.Value();

    // Round by round, one run of each program: a machine whose load changes while the table is
    // made weighs on every program alike.
    struct Series {
        std::vector<double> Frames;
        std::vector<long> PeakRss;
        int PartlyDrawn = 0;
        bool Failed = false;
    };
    std::vector<Series> series(commands.size());
    bool allMeasured = true;
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (series[i].Failed) continue;
            Result<RunResult, std::string> measured =
                harness.Measure(commands[i], std::chrono::seconds(timeoutSeconds));
            if (!measured) {
                std::fprintf(stderr, "startup-harness: %s: run %d %s\n", commands[i].Text.c_str(),
                             run + 1, measured.Error().c_str());
                series[i].Failed = true;
                allMeasured = false;
                continue;
            }
            series[i].Frames.push_back(measured.Value().FrameMs);
            series[i].PeakRss.push_back(measured.Value().PeakRssKiB);
            series[i].PartlyDrawn += measured.Value().PartlyDrawn;
        }

    std::printf("%-40s %5s %13s %18s %13s %13s\n", "program", "runs", "frame median",
                "frame p10-p90", "peak RSS", "partly drawn");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Series& measured = series[i];
        if (measured.Frames.empty()) continue;
        std::printf("%-40.40s %5zu %10.2f ms %7.2f-%6.2f ms %9.1f MiB %13d\n",
                    commands[i].Text.c_str(), measured.Frames.size(), Median(measured.Frames),
                    Percentile(measured.Frames, 0.1), Percentile(measured.Frames, 0.9),
                    static_cast<double>(Median(measured.PeakRss)) / 1024, measured.PartlyDrawn);
    }
    XCloseDisplay(display);
    return allMeasured ? 0 : 1;
}
