#pragma once
// The X11 backend, for the program's choice of window system.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/Platform.h"

#include <memory>
#include <string>

namespace Platform::X11 {

// A backend on the display $DISPLAY names, or one line saying why there is none.
Result<std::unique_ptr<Backend>, std::string> ConnectBackend();

// Whether the display $DISPLAY names may take a connection: its local socket answers, or it is
// on another host, which only a connection tells.
bool DisplayAnswers();

} // namespace Platform::X11
