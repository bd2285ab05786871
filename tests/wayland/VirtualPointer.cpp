// A pointer for a compositor that has no pointer device (a headless one), through its virtual
// pointer protocol. Reads commands from stdin, one a line:
//   move X Y              to the point X,Y of the layout (logical units, within the extent)
//   extent WIDTH HEIGHT   the layout's size from now on (it changes with an output's scale)
//   down|up left|right|middle
//   sync                  returns once the compositor has handled everything before; prints "ok"
//
//   wayland-virtual-pointer EXTENT-WIDTH EXTENT-HEIGHT

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

// Filled in by RegistryListener during the first round trip in main. Seat may stay null, which the
// protocol accepts when a pointer is created; without Manager the program cannot go on.
struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

const wl_registry_listener RegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
            auto* globals = static_cast<Globals*>(data);
            // Globals are recognised by interface name. The first seat announced is kept and later
            // ones are passed over.
            if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->Seat)
                globals->Seat =
                    static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
                globals->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
                    registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

// Event times are 32-bit milliseconds, so the cast keeps the low 32 bits and the value wraps after
// about 49.7 days. The steady clock is not moved by changes to the wall clock.
std::uint32_t Now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// As this does not return, the code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "wayland-virtual-pointer: %s\n", message.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: wayland-virtual-pointer EXTENT-WIDTH EXTENT-HEIGHT");
    auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
    auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) Fail("cannot connect to the Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // The registry announces its globals as events. The round trip waits for them and runs the
    // listener, so Manager cannot be tested before it.
    wl_display_roundtrip(display);
    if (!globals.Manager) Fail("the compositor offers no zwlr_virtual_pointer_manager_v1");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    // Creating the pointer gives no reply of its own; a second round trip brings out a protocol
    // error here instead of at some later command.
    if (wl_display_roundtrip(display) < 0) Fail("the compositor refused a virtual pointer");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "move") {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            if (!(words >> x >> y)) Fail("bad line: " + line);
            // The position is sent as a fraction of the extent: x 640 with width 1280 is the
            // middle of the layout. The extent must therefore match the layout at the time of the
            // move.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
        } else if (command == "down" || command == "up") {
            std::string name;
            words >> name;
            // A missing or unknown name gives 0, which is none of the three button codes, and ends
            // in Fail below.
            const std::uint32_t button = name == "left"     ? BTN_LEFT
                                         : name == "right"  ? BTN_RIGHT
                                         : name == "middle" ? BTN_MIDDLE
                                                            : 0;
            if (!button) Fail("bad line: " + line);
            zwlr_virtual_pointer_v1_button(pointer, Now(), button,
                                           command == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                             : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (command == "extent") {
            // Only later moves use the new size. Nothing is sent, so the frame at the end of the
            // loop is skipped.
            if (!(words >> width >> height)) Fail("bad line: " + line);
            continue;
        } else if (command == "sync") {
            // The compositor answers requests in order, so its reply means that every earlier move
            // and button has been handled.
            if (wl_display_roundtrip(display) < 0) Fail("lost the Wayland display");
            std::puts("ok");
            // Stdout is buffered when it goes to a pipe; without the flush a driver waiting for
            // "ok" would hang.
            std::fflush(stdout);
            continue;
        } else {
            Fail("bad line: " + line);
        }
        // The frame closes the group of events that belong together, here one move or one button
        // change.
        zwlr_virtual_pointer_v1_frame(pointer);
        // Requests wait in a client-side buffer, and the next getline may block for long, so they
        // are pushed out now.
        if (wl_display_flush(display) < 0) Fail("lost the Wayland display");
    }
    // Reached at the end of stdin. The round trip lets the compositor handle the destruction
    // before the connection closes.
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
