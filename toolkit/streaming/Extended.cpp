/*
 * Converts 80-bit floats between their ten stored bytes, their three parts and doubles. The
 * conversions treat a value as an integer mantissa times a power of two, the exponent of its
 * lowest bit, so shifting the mantissa left by n and lowering that exponent by n keeps the value.
 * The byte layout is known only to SplitExtended and JoinExtended.
 */
#include "toolkit/streaming/Extended.h"

#include "toolkit/objects/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Streaming {

ExtendedParts SplitExtended(const ExtendedBytes& bytes) {
    ExtendedParts parts;
    parts.Mantissa = ReadLittleEndian<std::uint64_t>(bytes.data());
    const auto top = ReadLittleEndian<std::uint16_t>(bytes.data() + 8);
    parts.Negative = (top & 0x8000) != 0;
    parts.Exponent = top & 0x7FFF;
    return parts;
}

int LowBitExponent(const ExtendedParts& parts) {
    // A stored exponent of 0 has the same scale as 1, so both give -16445. For 1.0 the stored
    // 16383 gives -63, and the mantissa 2^63 times 2^-63 is 1.
    return std::max<int>(parts.Exponent, 1) - ExponentBias - 63;
}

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
    // The shift stops at the lowest exponent the format has. With exponent 3 and five leading
    // zeros it is 2, bit 63 stays clear and the exponent is written as 0, a subnormal.
    int shift = std::min(std::countl_zero(parts.Mantissa), lowBit - LowestBitExponent);
    parts.Mantissa <<= shift;
    lowBit -= shift;
    parts.Exponent = (parts.Mantissa & IntegerBit) != 0
                         ? static_cast<std::uint16_t>(lowBit + 63 + ExponentBias)
                         : 0;
    return JoinExtended(parts);
}

double ExtendedToDouble(const ExtendedBytes& bytes) {
    ExtendedParts parts = SplitExtended(bytes);
    double sign = parts.Negative ? -1.0 : 1.0;
    if (parts.Exponent == InfinityExponent) {
        if ((parts.Mantissa & ~IntegerBit) == 0) return sign * HUGE_VAL;
        return std::copysign(std::nan(""), sign);
    }
    if (parts.Mantissa == 0) return sign * 0.0;

    // Normalise first, so unnormal and pseudo-denormal encodings round like any other value.
    int shift = std::countl_zero(parts.Mantissa);
    std::uint64_t mantissa = parts.Mantissa << shift;
    int lowBit = LowBitExponent(parts) - shift;
    int leadingBit = lowBit + 63;
    if (leadingBit > 1023) return sign * HUGE_VAL;

    // A double keeps 53 bits, fewer once it is subnormal.
    int targetLowBit = std::max(leadingBit - 52, -1074);
    int drop = targetLowBit - lowBit; // at least 11
    // For 1.0 the drop is 11. At 64 the value lies between half the smallest subnormal double and
    // the whole of it, so rounding still decides; beyond 64 it is under half and becomes zero.
    if (drop > 64) return sign * 0.0;
    std::uint64_t kept = drop == 64 ? 0 : mantissa >> drop;
    bool half = ((mantissa >> (drop - 1)) & 1) != 0;
    bool below = drop > 1 && (mantissa & ((1ull << (drop - 1)) - 1)) != 0;
    // A carry out of 53 one bits gives 2^53, which a double holds exactly, and ldexp turns a
    // result past the largest double into infinity.
    if (half && (below || (kept & 1) != 0)) ++kept;
    return sign * std::ldexp(static_cast<double>(kept), targetLowBit);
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
        // A subnormal double is its fraction times 2^-1074, and becomes normal here: for fraction
        // 1 the shift is 63 and the stored exponent 15309.
        int shift = std::countl_zero(fraction);
        parts.Mantissa = fraction << shift;
        parts.Exponent = static_cast<std::uint16_t>(-1074 + 63 - shift + ExponentBias);
    } else {
        parts.Mantissa = IntegerBit | (fraction << 11);
        parts.Exponent = static_cast<std::uint16_t>(exponent - 1023 + ExponentBias);
    }
    return JoinExtended(parts);
}

} // namespace Streaming
