#pragma once
// Window icons are stored as one blob: for each image a 32-bit little-endian width and height,
// then that many 32-bit little-endian pixels 0xAARRGGBB (straight alpha, rows top to bottom),
// which is X11's _NET_WM_ICON word for word. Portable; the platform takes such a blob with a new
// window (WindowParams::Icons).

#include <cstdint>
#include <span>

namespace Platform {

// The part of `bytes` that holds whole images, up to the first image it cannot hold.
std::span<const std::uint8_t> WholeWindowIcons(std::span<const std::uint8_t> bytes);

} // namespace Platform
