#pragma once
// The one connection to the Wayland compositor that every window of a program shares: the
// globals we bind (compositor, shared memory, shell, decorations, scale), the outputs and their
// scales, the seat's pointer, which it hands to the window under it, and the seat's keyboard.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/linux/AtSpiBridge.h"
#include "toolkit/platform/wayland/PointerCursor.h"
#include "toolkit/platform/wayland/WaylandKeyboard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_output;
struct wl_surface;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct wl_registry_listener;
struct wl_output_listener;
struct wl_seat_listener;
struct wl_pointer_listener;
struct xdg_wm_base_listener;

namespace Platform::Wayland {

class WaylandWindow;

class Display {
public:
    // The compositor the environment names, or one line saying why not.
    static Result<std::unique_ptr<Display>, std::string> Connect();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    wl_display* Handle() const { return FDisplay; }
    wl_compositor* Compositor() const { return FCompositor; }
    wl_shm* Shm() const { return FShm; }
    xdg_wm_base* WmBase() const { return FWmBase; }
    // Null where the compositor does not offer them.
    zxdg_decoration_manager_v1* DecorationManager() const { return FDecorationManager; }
    wp_fractional_scale_manager_v1* FractionalScaleManager() const { return FFractionalScale; }
    wp_viewporter* Viewporter() const { return FViewporter; }

    // The scale of one output; 1 for one we do not know.
    int ScaleOf(const wl_output* output) const;
    // Where a window starts before it has entered an output: the largest scale there is.
    int LargestScale() const;

    void AddWindow(WaylandWindow* window) { FWindows.push_back(window); }
    void RemoveWindow(WaylandWindow* window);
    const std::vector<WaylandWindow*>& Windows() const { return FWindows; }
    // The window of ours that a surface is, if any.
    WaylandWindow* WindowOf(const wl_surface* surface) const;

    // Sends what was asked, waits for events (or a held key's repeat) and handles them; while
    // assistive technology may call, the wait also answers its calls. A connection that is gone
    // or that the compositor closed for an error ends the program with one line and status 1.
    void Dispatch(AtSpiBridge& accessibility);

private:
    struct Output {
        Display* Owner = nullptr;
        wl_output* Handle = nullptr;
        std::uint32_t Name = 0;
        int Scale = 1;
        int PendingScale = 1; // applies at the output's "done"
    };

    Display() = default;
    void Bind(wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version);
    void Unbind(std::uint32_t name);
    void OutputDone(Output& output);
    void SeatCapabilities(std::uint32_t capabilities);
    [[noreturn]] void Lost() const;

    static const wl_registry_listener RegistryListener;
    static const wl_output_listener OutputListener;
    static const wl_seat_listener SeatListener;
    static const wl_pointer_listener PointerListener;
    static const xdg_wm_base_listener WmBaseListener;

    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    xdg_wm_base* FWmBase = nullptr;
    zxdg_decoration_manager_v1* FDecorationManager = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScale = nullptr;
    wp_viewporter* FViewporter = nullptr;
    wl_seat* FSeat = nullptr;
    wl_pointer* FPointer = nullptr;
    std::unique_ptr<PointerCursor> FCursor;
    std::unique_ptr<Keyboard> FKeyboard;
    WaylandWindow* FPointerWindow = nullptr; // the window the pointer is over, or held by
    std::vector<std::unique_ptr<Output>> FOutputs;
    std::vector<WaylandWindow*> FWindows;
    std::string FName; // for messages
};

} // namespace Platform::Wayland
