#include "toolkit/objects/ByteOrder.h"
#include "toolkit/platform/Platform.h"

namespace Platform {

std::span<const std::uint8_t> WholeWindowIcons(std::span<const std::uint8_t> bytes) {
    const auto word = [&](std::size_t at) { return ReadLittleEndian<std::uint32_t>(&bytes[at]); };
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        const std::uint32_t width = word(at), height = word(at + 4);
        // Checked before `at` moves, so it cannot pass the end: a 2 by 2 icon needs 16 bytes after
        // its 8-byte header.
        if (width == 0 || height == 0 || width > 1024 || height > 1024 ||
            (bytes.size() - at - 8) / 4 < std::size_t{width} * height)
            break;
        at += 8 + std::size_t{width} * height * 4;
    }
    return bytes.first(at);
}

} // namespace Platform
