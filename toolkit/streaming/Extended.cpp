#include "toolkit/streaming/Extended.h"

#include "toolkit/objects/ByteOrder.h"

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

} // namespace Streaming
