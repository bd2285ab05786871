#include "toolkit/converter/ExtendedEncoding.h"

#include <algorithm>
#include <bit>

namespace Converter {

ExtendedBytes JoinExtended(const ExtendedParts& parts) {
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(parts.Mantissa >> (8 * i));
    std::uint16_t top = static_cast<std::uint16_t>(parts.Exponent | (parts.Negative ? 0x8000 : 0));
    bytes[8] = static_cast<std::uint8_t>(top);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return bytes;
}

bool IsFinite(const ExtendedBytes& bytes) {
    return SplitExtended(bytes).Exponent != InfinityExponent;
}

ExtendedBytes Canonical(const ExtendedBytes& bytes) {
    ExtendedParts parts = SplitExtended(bytes);
    if (parts.Exponent == InfinityExponent) return bytes;
    if (parts.Mantissa == 0) return JoinExtended({parts.Negative, 0, 0});
    int lowBit = LowBitExponent(parts);
    int shift = std::min(std::countl_zero(parts.Mantissa), lowBit - LowestBitExponent);
    parts.Mantissa <<= shift;
    lowBit -= shift;
    parts.Exponent = (parts.Mantissa & IntegerBit) != 0
                         ? static_cast<std::uint16_t>(lowBit + 63 + ExponentBias)
                         : 0;
    return JoinExtended(parts);
}

ExtendedBytes DoubleToExtended(double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    ExtendedParts parts;
    parts.Negative = (bits >> 63) != 0;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (exponent == 0x7FF) {
        parts.Exponent = InfinityExponent;
        parts.Mantissa = IntegerBit | (fraction << 11);
    } else if (exponent == 0 && fraction == 0) {
        // signed zero
    } else if (exponent == 0) {
        int shift = std::countl_zero(fraction);
        parts.Mantissa = fraction << shift;
        parts.Exponent = static_cast<std::uint16_t>(-1074 + 63 - shift + ExponentBias);
    } else {
        parts.Mantissa = IntegerBit | (fraction << 11);
        parts.Exponent = static_cast<std::uint16_t>(exponent - 1023 + ExponentBias);
    }
    return JoinExtended(parts);
}

} // namespace Converter
