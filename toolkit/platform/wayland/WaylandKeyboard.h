#pragma once
// The seat's keyboard: its keymap read with libxkbcommon, the keys of Platform::Key and the
// keyboard focus reported to the window that has it, and a held key repeated here, since on
// Wayland the client repeats, at the rate and after the delay the compositor tells.

#include "toolkit/platform/Platform.h"

#include <cstdint>
#include <optional>

struct wl_keyboard;
struct wl_seat;
struct wl_surface;
struct wl_keyboard_listener;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace Platform::Wayland {

class Display;
class WaylandWindow;

class Keyboard {
public:
    Keyboard(Display& display, wl_seat* seat);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Readable when a held key is due to repeat; the event loop then calls Repeat.
    int RepeatTimer() const { return FTimer; }
    void Repeat();
    // A window that goes forgets the focus it had.
    void Forget(const WaylandWindow* window);

private:
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Enter(wl_surface* surface);
    void Leave();
    void KeyChanged(std::uint32_t code, bool pressed);
    void StopRepeat();

    static const wl_keyboard_listener Listener;

    Display& FDisplay;
    wl_keyboard* FKeyboard = nullptr;
    xkb_context* FContext = nullptr;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FState = nullptr;
    WaylandWindow* FFocus = nullptr;
    int FTimer = -1;
    int FRate = 25;   // repeats a second; 0: none
    int FDelay = 600; // milliseconds before the first
    std::optional<Key> FRepeating;
    std::uint32_t FRepeatingCode = 0;
};

} // namespace Platform::Wayland
