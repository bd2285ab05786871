#pragma once
// The Wayland client libraries (libwayland-client, libwayland-cursor, libdecor) are loaded when
// the program connects to a compositor, not when it starts, and libxkbcommon when a keyboard's
// keymap comes: a program on X11 never maps them. Until LoadClientLibraries has succeeded, no
// wl_* or libdecor_* function may be called; until LoadKeymapLibrary has, no xkb_* function.

#include <string>

namespace Platform::Wayland {

// Loads the libraries once. Empty when they are there; else one line naming what is missing.
const std::string& LoadClientLibraries();

// libxkbcommon, which reads the keyboard's keymap: loaded once, when the compositor first sends
// one. Empty when it is there; without it the window takes no keys, and works on with the mouse.
const std::string& LoadKeymapLibrary();

} // namespace Platform::Wayland
