#include "toolkit/platform/wayland/WaylandKeyboard.h"

#include "toolkit/platform/wayland/ClientLibraries.h"
#include "toolkit/platform/wayland/WaylandDisplay.h"
#include "toolkit/platform/wayland/WaylandWindow.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace Platform::Wayland {

namespace {

// Wayland's key codes are the kernel's; XKB's are those plus 8.
constexpr std::uint32_t XkbCodeOffset = 8;

std::optional<Key> KeyOf(xkb_keysym_t symbol) {
    switch (symbol) {
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
        return Key::Tab;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
        return Key::Left;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
        return Key::Right;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
        return Key::Up;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
        return Key::Down;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return Key::Enter;
    case XKB_KEY_space:
        return Key::Space;
    default:
        return std::nullopt;
    }
}

itimerspec Every(int firstMs, int thenMs) {
    const auto interval = [](int ms) { return timespec{ms / 1000, (ms % 1000) * 1000000L}; };
    return {interval(thenMs), interval(firstMs)};
}

} // namespace

Keyboard::Keyboard(Display& display, wl_seat* seat)
    : FDisplay(display), FKeyboard(wl_seat_get_keyboard(seat)),
      FTimer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    wl_keyboard_add_listener(FKeyboard, &Listener, this);
}

Keyboard::~Keyboard() {
    // A keyboard that leaves the seat takes the focus with it.
    Leave();
    if (FState) xkb_state_unref(FState);
    if (FKeymap) xkb_keymap_unref(FKeymap);
    if (FContext) xkb_context_unref(FContext);
    if (FTimer >= 0) close(FTimer);
    wl_keyboard_release(FKeyboard);
}

void Keyboard::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    // The keymap is read only when the library is there; without it no key is reported.
    const bool usable = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 &&
                        LoadKeymapLibrary().empty() &&
                        (FContext || (FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS)));
    void* text = usable ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (text == MAP_FAILED) return;
    // The text ends with its NUL, or at the end of what was sent.
    const auto* chars = static_cast<const char*>(text);
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(FContext, chars, strnlen(chars, size), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    xkb_state* state = keymap ? xkb_state_new(keymap) : nullptr;
    if (!state) {
        if (keymap) xkb_keymap_unref(keymap);
        return;
    }
    StopRepeat();
    if (FState) xkb_state_unref(FState);
    if (FKeymap) xkb_keymap_unref(FKeymap);
    FKeymap = keymap;
    FState = state;
}

void Keyboard::Enter(wl_surface* surface) {
    FFocus = FDisplay.WindowOf(surface);
    if (FFocus) FFocus->Events().KeyboardFocus(true);
}

void Keyboard::Leave() {
    StopRepeat();
    if (WaylandWindow* window = std::exchange(FFocus, nullptr))
        window->Events().KeyboardFocus(false);
}

void Keyboard::Forget(const WaylandWindow* window) {
    if (window != FFocus) return;
    StopRepeat();
    FFocus = nullptr;
}

void Keyboard::KeyChanged(std::uint32_t code, bool pressed) {
    if (!FState || !FFocus) return;
    const std::uint32_t xkbCode = code + XkbCodeOffset;
    const std::optional<Key> key = KeyOf(xkb_state_key_get_one_sym(FState, xkbCode));
    if (!pressed) {
        if (code == FRepeatingCode) StopRepeat();
        if (key) FFocus->Events().KeyUp(*key);
        return;
    }
    // As with a keyboard of the system's, the key pressed last is the one that repeats.
    StopRepeat();
    if (!key) return;
    FFocus->Events().KeyDown(*key, xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_SHIFT,
                                                                XKB_STATE_MODS_EFFECTIVE) > 0);
    if (FRate <= 0 || !xkb_keymap_key_repeats(FKeymap, xkbCode) || FTimer < 0) return;
    FRepeating = key;
    FRepeatingCode = code;
    const itimerspec due = Every(std::max(FDelay, 1), std::max(1000 / FRate, 1));
    timerfd_settime(FTimer, 0, &due, nullptr);
}

void Keyboard::Repeat() {
    std::uint64_t times = 0;
    if (read(FTimer, &times, sizeof times) != sizeof times || !FRepeating || !FFocus) return;
    const bool shift =
        xkb_state_mod_name_is_active(FState, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    // Repeats the loop was too busy to take come at once, as the system's would.
    for (std::uint64_t i = 0; i < times && FRepeating && FFocus; ++i)
        FFocus->Events().KeyDown(*FRepeating, shift);
}

void Keyboard::StopRepeat() {
    FRepeating.reset();
    FRepeatingCode = 0;
    const itimerspec never{};
    if (FTimer >= 0) timerfd_settime(FTimer, 0, &never, nullptr);
}

const wl_keyboard_listener Keyboard::Listener = {
    .keymap = [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                 std::uint32_t size) { static_cast<Keyboard*>(data)->Keymap(format, fd, size); },
    .enter = [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                wl_array*) { static_cast<Keyboard*>(data)->Enter(surface); },
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { static_cast<Keyboard*>(data)->Leave(); },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
            static_cast<Keyboard*>(data)->KeyChanged(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
            auto* keyboard = static_cast<Keyboard*>(data);
            if (keyboard->FState)
                xkb_state_update_mask(keyboard->FState, depressed, latched, locked, 0, 0, group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
            auto* keyboard = static_cast<Keyboard*>(data);
            keyboard->FRate = rate;
            keyboard->FDelay = delay;
        },
};

} // namespace Platform::Wayland
