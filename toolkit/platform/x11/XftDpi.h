#pragma once
// The DPI the desktop asks programs to draw at, as X11 desktops publish it: the Xft.dpi entry of
// the resource database on the root window (RESOURCE_MANAGER).

#include <optional>
#include <string_view>

namespace Platform::X11 {

// The Xft.dpi value in `resources` (the text of an X resource database), rounded to a whole
// number; nothing when it is missing or not a usable DPI.
std::optional<int> ParseXftDpi(std::string_view resources);

} // namespace Platform::X11
