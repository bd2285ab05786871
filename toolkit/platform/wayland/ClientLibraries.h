#pragma once
// The Wayland client libraries (libwayland-client, libwayland-cursor, libdecor) are loaded when
// the program connects to a compositor, not when it starts: a program on X11 never maps them.
// Until LoadClientLibraries has succeeded, no wl_* or libdecor_* function may be called.

#include <string>

namespace Platform::Wayland {

// Loads the libraries once. Empty when they are there; else one line naming what is missing.
const std::string& LoadClientLibraries();

} // namespace Platform::Wayland
