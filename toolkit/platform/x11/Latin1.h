#pragma once
// ICCCM's STRING type is Latin-1: a caption goes into WM_NAME as STRING when it can, without
// Xlib's locale machinery, whose first conversion costs most of a millisecond at start-up.

#include <optional>
#include <string>
#include <string_view>

namespace Platform::X11 {

// `utf8` in Latin-1, or nothing when it is not valid UTF-8 or holds a character past U+00FF.
std::optional<std::string> Latin1FromUtf8(std::string_view utf8);

} // namespace Platform::X11
