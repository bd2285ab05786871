/*
 * Translates a TColor to 0xRRGGBB, looking system colours up in a fixed table and returning
 * nothing for the two values that stand for no particular colour.
 */
#include "toolkit/graphics/Colors.h"

#include <iterator>

namespace {

// The desktop's system colours as a freshly installed Windows 10 has them.
constexpr std::uint32_t SystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

} // namespace

std::optional<std::uint32_t> ColorToRgb(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (color == clNone || color == clDefault) return std::nullopt;
    if ((value & 0xFF000000u) == 0xFF000000u) {
        // Only the low byte selects the entry: 0xFF00000F gives entry 15, 0xF0F0F0. An index past
        // the table gives black.
        const std::uint32_t index = value & 0xFF;
        return index < std::size(SystemColors) ? SystemColors[index] : 0;
    }
    // 0x00BBGGRR -> 0xRRGGBB
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}
