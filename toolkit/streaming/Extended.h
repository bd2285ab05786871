#pragma once
// The x87 80-bit float as stored in streams: kept as its 10 bytes, read as its parts and as the
// nearest double without the host's long double (which is 64 bits on some compilers and 128 on
// others). Writing one is the converter's (toolkit/converter/ExtendedEncoding.h).

#include <array>
#include <cstdint>

namespace Streaming {

using ExtendedBytes = std::array<std::uint8_t, 10>;

inline constexpr int ExponentBias = 16383;
inline constexpr std::uint16_t InfinityExponent = 0x7FFF;
// Exponent of the mantissa's lowest bit for the smallest normal and every subnormal value.
inline constexpr int LowestBitExponent = 1 - ExponentBias - 63;
inline constexpr std::uint64_t IntegerBit = 1ull << 63;

struct ExtendedParts {
    bool Negative = false;
    std::uint16_t Exponent = 0; // biased by 16383; 0x7FFF for infinities and NaNs
    std::uint64_t Mantissa = 0; // with the explicit integer bit 63
};

ExtendedParts SplitExtended(const ExtendedBytes& bytes);
// Exponent of the lowest mantissa bit, for any encoding below infinity.
int LowBitExponent(const ExtendedParts& parts);

// Nearest double, ties to even; overflow gives infinity.
double ExtendedToDouble(const ExtendedBytes& bytes);

} // namespace Streaming
