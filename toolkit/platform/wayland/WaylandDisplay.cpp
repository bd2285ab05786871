#include "toolkit/platform/wayland/WaylandDisplay.h"

#include "toolkit/platform/linux/ErrorLine.h"
#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/WaylandWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <linux/input-event-codes.h>
#include <optional>
#include <poll.h>

namespace Platform::Wayland {

namespace {

// Binds the lower of two versions: offered 6 and wanted 4 gives 4. Asking for more than is offered
// is a protocol error, and going above `wanted` could bring events our listener tables have no
// entry for.
template <typename T>
T* BindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
              std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

std::optional<MouseButton> ButtonOf(std::uint32_t button) {
    switch (button) {
    case BTN_LEFT:
        return MouseButton::Left;
    case BTN_MIDDLE:
        return MouseButton::Middle;
    case BTN_RIGHT:
        return MouseButton::Right;
    default:
        return std::nullopt; // extra buttons are not ours to report
    }
}

// libwayland writes its own lines on stderr; what it has to say, our one line says.
void Quiet(const char*, va_list) {}

} // namespace

Result<std::unique_ptr<Display>, std::string> Display::Connect() {
    wl_log_set_handler_client(Quiet);
    std::unique_ptr<Display> display(new Display);
    display->FName = VariableForMessages("WAYLAND_DISPLAY");
    display->FDisplay = wl_display_connect(nullptr);
    if (!display->FDisplay) return "cannot connect to Wayland display " + display->FName;

    display->FRegistry = wl_display_get_registry(display->FDisplay);
    wl_registry_add_listener(display->FRegistry, &RegistryListener, display.get());
    // The first round trip brings the globals, the second what the bound ones tell at once
    // (output scales, the seat's capabilities).
    for (int trip = 0; trip < 2; ++trip)
        if (wl_display_roundtrip(display->FDisplay) < 0)
            return "lost the connection to Wayland display " + display->FName;
    const char* missing = !display->FCompositor ? "wl_compositor version 4"
                          : !display->FShm      ? "wl_shm"
                          : !display->FWmBase   ? "xdg_wm_base"
                                                : nullptr;
    if (missing) return "Wayland display " + display->FName + " offers no " + missing;
    display->FCursor = std::make_unique<PointerCursor>(display->FCompositor, display->FShm);
    return display;
}

Display::~Display() {
    FCursor.reset();
    FKeyboard.reset();
    if (FPointer) wl_pointer_release(FPointer);
    if (FSeat) wl_seat_release(FSeat);
    for (const auto& output : FOutputs)
        wl_output_release(output->Handle);
    if (FViewporter) wp_viewporter_destroy(FViewporter);
    if (FFractionalScale) wp_fractional_scale_manager_v1_destroy(FFractionalScale);
    if (FDecorationManager) zxdg_decoration_manager_v1_destroy(FDecorationManager);
    if (FWmBase) xdg_wm_base_destroy(FWmBase);
    if (FShm) wl_shm_destroy(FShm);
    if (FCompositor) wl_compositor_destroy(FCompositor);
    if (FRegistry) wl_registry_destroy(FRegistry);
    if (FDisplay) wl_display_disconnect(FDisplay);
}

// Called once for each announced global, at start-up and whenever one appears later. A global that
// matches no branch is ignored.
void Display::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                   std::uint32_t version) {
    // As a string_view, so that the comparisons below are of text and not of pointers.
    const std::string_view which = interface;
    // Version 4 for damage in buffer coordinates, which is what we keep.
    if (which == wl_compositor_interface.name && version >= 4) {
        FCompositor =
            BindGlobal<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (which == wl_shm_interface.name) {
        FShm = BindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (which == xdg_wm_base_interface.name) {
        FWmBase = BindGlobal<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        xdg_wm_base_add_listener(FWmBase, &WmBaseListener, this);
    } else if (which == zxdg_decoration_manager_v1_interface.name) {
        FDecorationManager = BindGlobal<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (which == wp_fractional_scale_manager_v1_interface.name) {
        FFractionalScale = BindGlobal<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (which == wp_viewporter_interface.name) {
        FViewporter =
            BindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (which == wl_seat_interface.name && !FSeat && version >= 5) {
        // Only the first seat is used. Version 5 is the least that has wl_seat_release, which the
        // destructor calls, and the pointer inherits it, so PointerListener ends with the events
        // of version 5.
        FSeat = BindGlobal<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(FSeat, &SeatListener, this);
    } else if (which == wl_output_interface.name && version >= 3) {
        // Version 3 is the least that has wl_output_release, used in Unbind and the destructor.
        auto output = std::make_unique<Output>();
        output->Owner = this;
        // The registry's number for the output, the only thing a later removal gives us to find it
        // by.
        output->Name = name;
        output->Handle = BindGlobal<wl_output>(registry, name, &wl_output_interface, version, 3);
        // The listener keeps the Output's address. Moving the unique_ptr into the vector, or the
        // vector growing, leaves the Output itself where it is.
        wl_output_add_listener(output->Handle, &OutputListener, output.get());
        FOutputs.push_back(std::move(output));
    }
}

// Acts on outputs only; the removal of another kind of global finds no match and changes nothing.
void Display::Unbind(std::uint32_t name) {
    const auto gone = std::find_if(FOutputs.begin(), FOutputs.end(),
                                   [name](const auto& output) { return output->Name == name; });
    if (gone == FOutputs.end()) return;
    // Taken off the list before the windows hear of it, so that LargestScale and ScaleOf no longer
    // count it, yet released only after they have, so that the handle they are given is still
    // valid.
    std::unique_ptr<Output> output = std::move(*gone);
    FOutputs.erase(gone);
    // A copy, so that a window added or removed by a handler does not upset the loop.
    for (WaylandWindow* window : std::vector(FWindows))
        window->OutputGone(output->Handle);
    wl_output_release(output->Handle);
}

// An output that is not on the list counts as scale 1.
int Display::ScaleOf(const wl_output* output) const {
    for (const auto& known : FOutputs)
        if (known->Handle == output) return known->Scale;
    return 1;
}

// Starts at 1, so that no outputs at all still give a usable scale; outputs of 1 and 2 give 2.
int Display::LargestScale() const {
    int largest = 1;
    for (const auto& output : FOutputs)
        largest = std::max(largest, output->Scale);
    return largest;
}

// Runs when the compositor has finished a group of output changes. An unchanged scale stops here,
// so a mode change alone does not disturb the windows.
void Display::OutputDone(Output& output) {
    if (output.PendingScale == output.Scale) return;
    output.Scale = output.PendingScale;
    for (WaylandWindow* window : std::vector(FWindows))
        window->OutputScalesChanged();
}

void Display::RemoveWindow(WaylandWindow* window) {
    std::erase(FWindows, window);
    if (FPointerWindow == window) FPointerWindow = nullptr;
    if (FKeyboard) FKeyboard->Forget(window);
}

WaylandWindow* Display::WindowOf(const wl_surface* surface) const {
    for (WaylandWindow* window : FWindows)
        if (window->Surface() == surface) return window;
    return nullptr; // a surface of someone else's, such as a decoration's
}

void Display::SeatCapabilities(std::uint32_t capabilities) {
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && !FPointer) {
        FPointer = wl_seat_get_pointer(FSeat);
        wl_pointer_add_listener(FPointer, &PointerListener, this);
    } else if (!hasPointer && FPointer) {
        wl_pointer_release(FPointer);
        FPointer = nullptr;
        FPointerWindow = nullptr;
    }
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && !FKeyboard) {
        FKeyboard = std::make_unique<Keyboard>(*this, FSeat);
    } else if (!hasKeyboard && FKeyboard) {
        FKeyboard.reset();
    }
}

void Display::Dispatch(AtSpiBridge& accessibility) {
    // As wl_display_dispatch does it, with the keyboard's repeat timer and the accessibility
    // buses polled beside the connection: events already queued first, then what we asked for
    // sent, then a wait.
    while (wl_display_prepare_read(FDisplay) != 0)
        if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
    if (wl_display_flush(FDisplay) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(FDisplay);
        Lost();
    }
    pollfd waits[] = {{wl_display_get_fd(FDisplay), POLLIN, 0},
                      {FKeyboard ? FKeyboard->RepeatTimer() : -1, POLLIN, 0}};
    if (!accessibility.Wait(waits)) {
        wl_display_cancel_read(FDisplay);
        Lost();
    }
    if (waits[0].revents) {
        if (wl_display_read_events(FDisplay) < 0) Lost();
    } else {
        wl_display_cancel_read(FDisplay);
    }
    if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
    if (FKeyboard && (waits[1].revents & POLLIN)) FKeyboard->Repeat();
}

void Display::Lost() const {
    const int error = wl_display_get_error(FDisplay);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(FDisplay, &interface, &id);
    // The object may be gone by the time the error comes (a pool destroyed once its buffer is
    // made): the error is the compositor's all the same, not a lost connection.
    if (error == EPROTO) {
        const std::string object =
            interface ? std::string(" on ") + interface->name + "@" + std::to_string(id) : "";
        EndWithErrorLine("Wayland protocol error " + std::to_string(code) + object +
                         " from display " + FName);
    }
    EndWithErrorLine("lost the connection to Wayland display " + FName);
}

const wl_registry_listener Display::RegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
            static_cast<Display*>(data)->Bind(registry, name, interface, version);
        },
    .global_remove = [](void* data, wl_registry*,
                        std::uint32_t name) { static_cast<Display*>(data)->Unbind(name); },
};

// The compositor pings to see whether we still respond. The answer goes out only while events are
// being handled, so a long stretch of work between dispatches delays it.
const xdg_wm_base_listener Display::WmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

// A scale event only stores the factor; the done event that closes the group applies it, so the
// windows see one change per group.
const wl_output_listener Display::OutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .done =
        [](void* data, wl_output*) {
            auto* output = static_cast<Output*>(data);
            output->Owner->OutputDone(*output);
        },
    .scale = [](void* data, wl_output*,
                std::int32_t factor) { static_cast<Output*>(data)->PendingScale = factor; },
};

const wl_seat_listener Display::SeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
            static_cast<Display*>(data)->SeatCapabilities(capabilities);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

// Surface coordinates are logical; each window turns them into its pixels. While a button is
// held the compositor keeps sending to the surface it was pressed on, inside it or not.
const wl_pointer_listener Display::PointerListener = {
    .enter =
        [](void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            auto* display = static_cast<Display*>(data);
            // Null for a surface that is not one of our windows, which also drops the previous
            // target; the cursor is then left alone.
            display->FPointerWindow = display->WindowOf(surface);
            if (!display->FPointerWindow) return;
            // The compositor accepts a cursor only with the serial of the enter event. The largest
            // scale is used since the pointer may move on to any output.
            display->FCursor->Show(pointer, serial, display->LargestScale());
            // An enter brings a position of its own, passed on as a move so that the window knows
            // where the pointer is before any button event.
            display->FPointerWindow->PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface*) { static_cast<Display*>(data)->FPointerWindow = nullptr; },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
            auto* display = static_cast<Display*>(data);
            if (display->FPointerWindow)
                display->FPointerWindow->PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
           std::uint32_t state) {
            auto* display = static_cast<Display*>(data);
            // Presses and releases of other buttons are both dropped, so a window does not get one
            // without the other.
            const std::optional<MouseButton> which = ButtonOf(button);
            if (display->FPointerWindow && which)
                display->FPointerWindow->PointerButton(*which,
                                                       state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

} // namespace Platform::Wayland
