#include "toolkit/converter/ExtendedDecimal.h"

#include "toolkit/converter/BigUnsigned.h"
#include "toolkit/converter/ExtendedEncoding.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Converter {

namespace {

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

} // namespace Converter
