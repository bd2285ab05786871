#pragma once
// The JPEG files the graphics tests read: fixtures made by data/make_fixtures.py and the real
// file from the interop data (tests that read it skip without the data).

#include "tests/support/InteropData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JpegFiles {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Fixture(const std::string& name) {
    return TestData::ReadBytes(std::string(FB_GRAPHICS_TEST_DATA) + "/" + name);
}

// 32x32 baseline, 4:2:0, JFIF 1.01 at 96 dpi.
inline Bytes InteropPicture() {
    return TestData::ReadBytes(TestData::InteropDir() / "picture/jpeg-payload-inner.jpg");
}

// Offset of the first marker with this code (the 0xFF byte), or the size if there is none.
inline std::size_t FindMarker(const Bytes& bytes, std::uint8_t code) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
    return bytes.size();
}

} // namespace JpegFiles
