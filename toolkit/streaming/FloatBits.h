#pragma once
// Singles travel in the tree as doubles. A NaN converted by the hardware loses its signalling
// bit, so NaNs are moved bit by bit: a stream read and written back stays byte for byte the same.

#include <bit>
#include <cmath>
#include <cstdint>

namespace Streaming {

inline double SingleBitsToDouble(std::uint32_t bits) {
    float value = std::bit_cast<float>(bits);
    if (!std::isnan(value)) return value;
    std::uint64_t sign = static_cast<std::uint64_t>(bits >> 31) << 63;
    std::uint64_t payload = static_cast<std::uint64_t>(bits & 0x7FFFFFu) << 29;
    return std::bit_cast<double>(sign | 0x7FF0000000000000ull | payload);
}

inline std::uint32_t DoubleToSingleBits(double value) {
    if (!std::isnan(value)) return std::bit_cast<std::uint32_t>(static_cast<float>(value));
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    std::uint32_t payload = static_cast<std::uint32_t>((bits >> 29) & 0x7FFFFFu);
    if (payload == 0) payload = 0x400000u; // a double NaN whose payload sits below a float's
    return static_cast<std::uint32_t>(bits >> 63) << 31 | 0x7F800000u | payload;
}

} // namespace Streaming
