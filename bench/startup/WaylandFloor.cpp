// The floor of start-up on Wayland: the least a program can do to show a toplevel of a given
// size filled with one colour, in bare libwayland-client and xdg-shell. Nothing of ours can
// start faster or smaller there.
//
//   startup-wayland-floor [WIDTHxHEIGHT]     (default 518x553, the board's client area)

#include "xdg-shell-client-protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

struct State {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* WmBase = nullptr;
    wl_surface* Surface = nullptr;
    bool Configured = false;
    bool Presented = false;
    bool Closed = false;
};

// Answers at once with the same serial, since a compositor may treat a client that leaves pings
// unanswered as hung.
const xdg_wm_base_listener WmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_registry_listener RegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
            auto* state = static_cast<State*>(data);
            // Version 4 is the first whose surfaces accept wl_surface_damage_buffer, which main
            // uses.
            if (std::strcmp(interface, wl_compositor_interface.name) == 0)
                state->Compositor = static_cast<wl_compositor*>(
                    wl_registry_bind(registry, name, &wl_compositor_interface, 4));
            else if (std::strcmp(interface, wl_shm_interface.name) == 0)
                state->Shm =
                    static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
                state->WmBase = static_cast<xdg_wm_base*>(
                    wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
                xdg_wm_base_add_listener(state->WmBase, &WmBaseListener, nullptr);
            }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

const xdg_surface_listener SurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            xdg_surface_ack_configure(surface, serial);
            auto* state = static_cast<State*>(data);
            state->Configured = true;
            // The frame as it is answers every later configure: a compositor may wait for a
            // commit before it shows the window (sway does, for a floating one).
            if (state->Presented) wl_surface_commit(state->Surface);
        },
};

// The size the compositor suggests is ignored, so the window keeps the size from the command line.
const xdg_toplevel_listener ToplevelListener = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close = [](void* data, xdg_toplevel*) { static_cast<State*>(data)->Closed = true; },
};

} // namespace

int main(int argc, char** argv) {
    int width = 518;
    int height = 553;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: startup-wayland-floor [WIDTHxHEIGHT]\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup-wayland-floor: cannot connect to the Wayland display\n");
        return 1;
    }
    State state;
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &state);
    wl_display_roundtrip(display);
    if (!state.Compositor || !state.Shm || !state.WmBase) {
        std::fprintf(stderr, "startup-wayland-floor: the compositor lacks what it needs\n");
        return 1;
    }
    wl_surface* surface = wl_compositor_create_surface(state.Compositor);
    state.Surface = surface;
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(state.WmBase, surface);
    xdg_surface_add_listener(shellSurface, &SurfaceListener, &state);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &state);
    xdg_toplevel_set_app_id(toplevel, "startup-wayland-floor");
    wl_surface_commit(surface);
    while (!state.Configured)
        if (wl_display_dispatch(display) < 0) return 1;

    const int stride = width * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("startup-wayland-floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) return 1;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return 1;
    auto* pixels = static_cast<std::uint32_t*>(memory);
    for (std::size_t i = 0; i < bytes / 4; ++i)
        pixels[i] = 0xFFF0F0F0; // the button-face grey of a board
    wl_shm_pool* pool = wl_shm_create_pool(state.Shm, fd, static_cast<std::int32_t>(bytes));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    state.Presented = true;

    while (!state.Closed)
        if (wl_display_dispatch(display) < 0) return 1;
    wl_display_disconnect(display);
    return 0;
}
