#pragma once
// libdbus-1 is loaded when the program first asks the session bus whether assistive technology
// is on, after its first frame, and only where a session bus is named: a start never waits
// for it, and a run without a bus never maps it. Until LoadDBus has succeeded, no dbus_*
// function may be called.

#include <string>

namespace Platform {

// Loads libdbus-1 once. Empty when it is there; else one line naming what is missing.
const std::string& LoadDBus();

} // namespace Platform
