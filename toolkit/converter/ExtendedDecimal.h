#pragma once
// Exact conversions between 80-bit floats and decimal digits, for the text form: the big-number
// arithmetic they need stays out of the programs, which only read streams.

#include "toolkit/streaming/Extended.h"

#include <cstddef>
#include <string>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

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

} // namespace Converter
