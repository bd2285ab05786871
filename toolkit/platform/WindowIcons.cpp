#include "toolkit/objects/LittleEndian.h"
#include "toolkit/platform/Platform.h"

namespace Platform {

std::vector<WindowIcon> ParseWindowIcons(std::span<const std::uint8_t> bytes) {
    const auto word = [&](std::size_t at) { return ReadLittleEndian<std::uint32_t>(&bytes[at]); };
    std::vector<WindowIcon> icons;
    std::size_t at = 0;
    while (bytes.size() - at >= 8) {
        const std::uint32_t width = word(at), height = word(at + 4);
        at += 8;
        if (width == 0 || height == 0 || width > 1024 || height > 1024 ||
            (bytes.size() - at) / 4 < std::size_t{width} * height)
            break;
        WindowIcon icon{static_cast<int>(width), static_cast<int>(height), {}};
        icon.Pixels.resize(std::size_t{width} * height);
        for (std::uint32_t& pixel : icon.Pixels) {
            pixel = word(at);
            at += 4;
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

} // namespace Platform
