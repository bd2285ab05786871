#include "toolkit/streaming/Extended.h"

#include "toolkit/streaming/BigUnsigned.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Streaming {

namespace {

constexpr int ExponentBias = 16383;
constexpr std::uint16_t InfinityExponent = 0x7FFF;
// Exponent of the mantissa's lowest bit for the smallest normal and every subnormal value.
constexpr int LowestBitExponent = 1 - ExponentBias - 63;
constexpr std::uint64_t IntegerBit = 1ull << 63;

// Exponent of the lowest mantissa bit, for any encoding below infinity.
int LowBitExponent(const ExtendedParts& parts) {
    return std::max<int>(parts.Exponent, 1) - ExponentBias - 63;
}

void StripTrailingZeros(Decimal& value) {
    std::size_t last = value.Digits.find_last_not_of('0');
    if (last == std::string::npos) {
        value.Digits.assign(1, '0');
        value.Exponent = 0;
        return;
    }
    value.Exponent += static_cast<int>(value.Digits.size() - 1 - last);
    value.Digits.resize(last + 1);
}

} // namespace

ExtendedParts SplitExtended(const ExtendedBytes& bytes) {
    ExtendedParts parts;
    for (int i = 7; i >= 0; --i)
        parts.Mantissa = (parts.Mantissa << 8) | bytes[i];
    std::uint16_t top = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    parts.Negative = (top & 0x8000) != 0;
    parts.Exponent = top & 0x7FFF;
    return parts;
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
    if (drop > 64) return sign * 0.0;
    std::uint64_t kept = drop == 64 ? 0 : mantissa >> drop;
    bool half = ((mantissa >> (drop - 1)) & 1) != 0;
    bool below = drop > 1 && (mantissa & ((1ull << (drop - 1)) - 1)) != 0;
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
        int shift = std::countl_zero(fraction);
        parts.Mantissa = fraction << shift;
        parts.Exponent = static_cast<std::uint16_t>(-1074 + 63 - shift + ExponentBias);
    } else {
        parts.Mantissa = IntegerBit | (fraction << 11);
        parts.Exponent = static_cast<std::uint16_t>(exponent - 1023 + ExponentBias);
    }
    return JoinExtended(parts);
}

Decimal LeadingDecimal(const ExtendedBytes& bytes) {
    ExtendedParts parts = SplitExtended(bytes);
    Decimal result;
    result.Negative = parts.Negative;
    if (parts.Mantissa == 0) return result;
    int lowBit = LowBitExponent(parts);
    long mantissaBits = 64 - std::countl_zero(parts.Mantissa);
    // floor(log10) of the value, give or take one.
    long magnitude = static_cast<long>(
        std::floor(static_cast<double>(mantissaBits - 1 + lowBit) * 0.30102999566));
    long scale = static_cast<long>(LeadingDigits) - 1 - magnitude; // value x 10^scale ~ 10^39
    BigUnsigned digits(parts.Mantissa);
    bool more = false;
    if (scale >= 0) {
        // m x 2^lowBit x 10^scale = m x 5^scale x 2^(lowBit + scale)
        digits.Multiply(BigUnsigned::PowerOfFive(static_cast<std::size_t>(scale)));
        long shift = lowBit + scale;
        if (shift >= 0)
            digits.ShiftLeft(static_cast<std::size_t>(shift));
        else
            more = digits.ShiftRight(static_cast<std::size_t>(-shift));
    } else {
        // m x 2^lowBit / 10^-scale = m x 2^(lowBit + scale) / 5^-scale; only values above
        // 10^40 get here, so lowBit + scale is positive.
        digits.ShiftLeft(static_cast<std::size_t>(lowBit + scale));
        BigUnsigned quotient =
            Divide(digits, BigUnsigned::PowerOfFive(static_cast<std::size_t>(-scale)));
        more = !digits.IsZero();
        digits = std::move(quotient);
    }
    result.Digits = digits.ToDecimal();
    result.Exponent = static_cast<int>(-scale);
    if (more) {
        result.Digits += '1';
        --result.Exponent;
    }
    StripTrailingZeros(result);
    return result;
}

Decimal RoundDecimal(const Decimal& value, std::size_t significantDigits) {
    if (value.Digits.size() <= significantDigits) return value;
    Decimal result = value;
    result.Exponent += static_cast<int>(value.Digits.size() - significantDigits);
    result.Digits.resize(significantDigits);
    char first = value.Digits[significantDigits];
    bool restNonZero =
        value.Digits.find_first_not_of('0', significantDigits + 1) != std::string::npos;
    bool lastOdd = !result.Digits.empty() && (result.Digits.back() - '0') % 2 == 1;
    bool up = first > '5' || (first == '5' && (restNonZero || lastOdd));
    if (up) {
        std::size_t i = result.Digits.size();
        while (i > 0 && result.Digits[i - 1] == '9')
            result.Digits[--i] = '0';
        if (i == 0)
            result.Digits.insert(result.Digits.begin(), '1');
        else
            ++result.Digits[i - 1];
    }
    if (result.Digits.empty()) result.Digits.assign(1, '0');
    StripTrailingZeros(result);
    return result;
}

ExtendedBytes DecimalToExtended(const Decimal& value) {
    ExtendedParts parts;
    parts.Negative = value.Negative;
    if (value.Digits == "0") return JoinExtended(parts);

    // Outside these the answer is infinity or zero without any arithmetic (the largest value
    // is about 1.19e4932, half the smallest subnormal about 1.82e-4951).
    long magnitude = static_cast<long>(value.Digits.size()) - 1 + value.Exponent;
    if (magnitude > 4932) {
        parts.Exponent = InfinityExponent;
        parts.Mantissa = IntegerBit;
        return JoinExtended(parts);
    }
    if (magnitude < -4952) return JoinExtended(parts);

    // value = numerator / denominator x 2^Exponent
    BigUnsigned numerator = BigUnsigned::FromDecimal(value.Digits);
    BigUnsigned denominator(1);
    std::size_t five = static_cast<std::size_t>(std::abs(value.Exponent));
    if (value.Exponent >= 0)
        numerator.Multiply(BigUnsigned::PowerOfFive(five));
    else
        denominator = BigUnsigned::PowerOfFive(five);

    // Pick the exponent of the result's lowest bit so the rounded quotient has 64 bits; the
    // estimate from bit lengths is off by at most one, so this settles in a step or two.
    long estimate = static_cast<long>(numerator.BitLength()) -
                    static_cast<long>(denominator.BitLength()) + value.Exponent;
    long lowBit = std::max<long>(estimate - 63, LowestBitExponent);
    BigUnsigned quotient;
    for (;;) {
        BigUnsigned scaledNumerator = numerator, scaledDenominator = denominator;
        long shift = value.Exponent - lowBit;
        if (shift >= 0)
            scaledNumerator.ShiftLeft(static_cast<std::size_t>(shift));
        else
            scaledDenominator.ShiftLeft(static_cast<std::size_t>(-shift));
        quotient = RoundedQuotient(std::move(scaledNumerator), scaledDenominator);
        std::size_t bits = quotient.BitLength();
        if (bits > 64) {
            lowBit += static_cast<long>(bits - 64);
        } else if (bits < 64 && lowBit > LowestBitExponent) {
            lowBit = std::max<long>(lowBit - static_cast<long>(64 - bits), LowestBitExponent);
        } else {
            break;
        }
    }
    parts.Mantissa = quotient.Low64();
    if (parts.Mantissa == 0) return JoinExtended(parts);
    long exponent = (parts.Mantissa & IntegerBit) != 0 ? lowBit + 63 + ExponentBias : 0;
    if (exponent >= InfinityExponent) {
        parts.Exponent = InfinityExponent;
        parts.Mantissa = IntegerBit;
    } else {
        parts.Exponent = static_cast<std::uint16_t>(exponent);
    }
    return JoinExtended(parts);
}

} // namespace Streaming
