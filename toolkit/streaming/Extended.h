#pragma once
// The x87 80-bit float as stored in streams: kept as its 10 bytes, converted without the
// host's long double (which is 64 bits on some compilers and 128 on others).

#include <array>
#include <cstdint>
#include <string>

namespace Streaming {

using ExtendedBytes = std::array<std::uint8_t, 10>;

struct ExtendedParts {
    bool Negative = false;
    std::uint16_t Exponent = 0; // biased by 16383; 0x7FFF for infinities and NaNs
    std::uint64_t Mantissa = 0; // with the explicit integer bit 63
};

ExtendedParts SplitExtended(const ExtendedBytes& bytes);
ExtendedBytes JoinExtended(const ExtendedParts& parts);

bool IsFinite(const ExtendedBytes& bytes);
// The standard encoding of the same value: unnormal and pseudo-denormal encodings (those whose
// integer bit disagrees with the exponent) are normalised exactly; other values are unchanged.
ExtendedBytes Canonical(const ExtendedBytes& bytes);

// Nearest double, ties to even; overflow gives infinity.
double ExtendedToDouble(const ExtendedBytes& bytes);
// Exact: every double is an 80-bit value.
ExtendedBytes DoubleToExtended(double value);

// A finite decimal: Digits x 10^Exponent, Digits without leading or trailing zeros ("0" for
// zero).
struct Decimal {
    bool Negative = false;
    std::string Digits = "0";
    int Exponent = 0;
};

// How many leading digits LeadingDecimal keeps.
inline constexpr std::size_t LeadingDigits = 40;
// A finite 80-bit float's first LeadingDigits significant digits (the exact value can have
// thousands); when nonzero digits follow, one more digit 1 stands for them, so rounding to
// fewer digits still rounds the exact value.
Decimal LeadingDecimal(const ExtendedBytes& bytes);
// Rounded to at most the given number of significant digits, ties to even.
Decimal RoundDecimal(const Decimal& value, std::size_t significantDigits);
// Nearest 80-bit value, ties to even; too large gives infinity.
ExtendedBytes DecimalToExtended(const Decimal& value);

} // namespace Streaming
