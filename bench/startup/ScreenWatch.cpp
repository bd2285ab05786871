// The start-up harness's eye on a Wayland screen: copies a few pixels of the output at every
// frame the compositor presents with something changed (screen copies with damage, the next one
// asked for as soon as one is ready), and prints a line for each frame: the time the compositor
// presented it (its presentation clock, CLOCK_MONOTONIC, in nanoseconds) and whether the pixels
// differ from those of the first frame, taken as the empty desktop's.
//
//   startup-screen-watch X,Y WIDTHxHEIGHT
//
// prints "<nanoseconds> desktop" or "<nanoseconds> changed", a line per frame, until the
// compositor goes away or the reader of its output does.

#include "screencopy-unstable-v1-client-protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace {

struct Region {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct State {
    wl_display* Display = nullptr;
    wl_shm* Shm = nullptr;
    wl_output* Output = nullptr;
    zwlr_screencopy_manager_v1* Manager = nullptr;
    Region Probe;
    wl_buffer* Buffer = nullptr;
    const std::uint8_t* Pixels = nullptr;
    std::size_t Bytes = 0;
    std::vector<std::uint8_t> Desktop;
    bool Failed = false;
};

void Capture(State& state);

wl_buffer* MakeBuffer(State& state, std::uint32_t format, std::uint32_t width, std::uint32_t height,
                      std::uint32_t stride) {
    state.Bytes = static_cast<std::size_t>(stride) * height;
    const int fd = memfd_create("startup-screen-watch", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(state.Bytes)) != 0) return nullptr;
    void* memory = mmap(nullptr, state.Bytes, PROT_READ, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return nullptr;
    state.Pixels = static_cast<const std::uint8_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(state.Shm, fd, static_cast<std::int32_t>(state.Bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width),
                                                  static_cast<std::int32_t>(height),
                                                  static_cast<std::int32_t>(stride), format);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

const zwlr_screencopy_frame_v1_listener FrameListener = {
    .buffer =
        [](void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format, std::uint32_t width,
           std::uint32_t height, std::uint32_t stride) {
            auto* state = static_cast<State*>(data);
            // Every frame of the same region describes the same buffer: one serves them all.
            if (!state->Buffer) state->Buffer = MakeBuffer(*state, format, width, height, stride);
            if (!state->Buffer) {
                std::fprintf(stderr, "startup-screen-watch: cannot make the copy's buffer\n");
                state->Failed = true;
                return;
            }
            // The first copy, the desktop's, is taken at once; each later one waits for a frame
            // that changes something.
            if (state->Desktop.empty())
                zwlr_screencopy_frame_v1_copy(frame, state->Buffer);
            else
                zwlr_screencopy_frame_v1_copy_with_damage(frame, state->Buffer);
        },
    .flags = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t) {},
    .ready =
        [](void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t secondsHigh,
           std::uint32_t secondsLow, std::uint32_t nanoseconds) {
            auto* state = static_cast<State*>(data);
            zwlr_screencopy_frame_v1_destroy(frame);
            const std::uint64_t seconds = (std::uint64_t{secondsHigh} << 32) | secondsLow;
            const std::uint8_t* pixels = state->Pixels;
            if (state->Desktop.empty()) state->Desktop.assign(pixels, pixels + state->Bytes);
            const bool changed = std::memcmp(pixels, state->Desktop.data(), state->Bytes) != 0;
            // Asked for before the line is written, so that no frame is missed meanwhile.
            Capture(*state);
            wl_display_flush(state->Display);
            if (std::printf("%llu %s\n",
                            static_cast<unsigned long long>(seconds * 1000000000 + nanoseconds),
                            changed ? "changed" : "desktop") < 0 ||
                std::fflush(stdout) != 0)
                state->Failed = true;
        },
    .failed =
        [](void* data, zwlr_screencopy_frame_v1*) {
            std::fprintf(stderr, "startup-screen-watch: the compositor failed a copy\n");
            static_cast<State*>(data)->Failed = true;
        },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                       std::uint32_t) {},
    .buffer_done = [](void*, zwlr_screencopy_frame_v1*) {},
};

void Capture(State& state) {
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
        state.Manager, 0, state.Output, state.Probe.X, state.Probe.Y, state.Probe.Width,
        state.Probe.Height);
    zwlr_screencopy_frame_v1_add_listener(frame, &FrameListener, &state);
}

const wl_registry_listener RegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
            auto* state = static_cast<State*>(data);
            if (std::strcmp(interface, wl_shm_interface.name) == 0)
                state->Shm =
                    static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
            else if (std::strcmp(interface, wl_output_interface.name) == 0 && !state->Output)
                state->Output = static_cast<wl_output*>(
                    wl_registry_bind(registry, name, &wl_output_interface, 1));
            // Version 2 brings the copy with damage; version 3's buffer_done is not needed, as
            // the shared-memory description comes first.
            else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
                     version >= 2)
                state->Manager = static_cast<zwlr_screencopy_manager_v1*>(
                    wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 2));
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

} // namespace

int main(int argc, char** argv) {
    State state;
    Region& probe = state.Probe;
    if (argc != 3 || std::sscanf(argv[1], "%d,%d", &probe.X, &probe.Y) != 2 ||
        std::sscanf(argv[2], "%dx%d", &probe.Width, &probe.Height) != 2 || probe.Width <= 0 ||
        probe.Height <= 0) {
        std::fprintf(stderr, "usage: startup-screen-watch X,Y WIDTHxHEIGHT\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    state.Display = display;
    if (!display) {
        std::fprintf(stderr, "startup-screen-watch: cannot connect to the Wayland display\n");
        return 1;
    }
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &state);
    wl_display_roundtrip(display);
    if (!state.Shm || !state.Output || !state.Manager) {
        std::fprintf(stderr,
                     "startup-screen-watch: the compositor offers no screen copies with damage\n");
        return 1;
    }
    Capture(state);
    while (!state.Failed)
        if (wl_display_dispatch(display) < 0) return 1;
    return 1;
}
