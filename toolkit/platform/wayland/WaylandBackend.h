#pragma once
// The Wayland backend, for the program's choice of window system.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/Platform.h"

#include <memory>
#include <string>

namespace Platform::Wayland {

// Whether $WAYLAND_DISPLAY or $WAYLAND_SOCKET names a compositor. Only then is there one for
// us: the library's own fallback to "wayland-0" would take a leftover socket for a desktop.
bool DisplayNamed();

// Whether the compositor the environment names takes a connection; a socket handed down in
// $WAYLAND_SOCKET counts as one that does.
bool DisplayAnswers();

// A backend on the compositor the environment names, or one line saying why there is none.
Result<std::unique_ptr<Backend>, std::string> ConnectBackend();

} // namespace Platform::Wayland
