#pragma once
// How numbers look in the text form.
// - Integers: decimal or $hex; the smallest of int8/16/32 that holds the value, else int64
//   (dialect B: qword beyond int64).
// - Extended floats have a point or an exponent. Dialect A writes them as its library does,
//   16 significant digits with 18 decimals ("1.000000000000000000"), when that reads back to the
//   same 10 bytes, else the shortest digits that do. Dialect B writes the shortest digits that
//   read back ("0.9", "100.0"). Dialect B's library prints at most 15 significant digits, from
//   doubles; so in dialect B a number of at most 15 significant digits is read as a double and
//   widened, longer ones to the nearest 80-bit value, like all of dialect A's.
// - A letter right after a number gives another kind: s single, c currency (written as the
//   stored integer, value x 10000, as the libraries do), d date, r dialect A's double (21).
// - INF, -INF and NAN are the extended non-finite values; other NaN payloads and non-canonical
//   80-bit encodings are written as the value they stand for.

#include "toolkit/converter/ExtendedDecimal.h"
#include "toolkit/streaming/StreamTree.h"

#include <string>
#include <string_view>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

std::string FormatExtended(const ExtendedBytes& bytes, Dialect dialect);
// Single, currency, date and dialect A's double, with their suffixes.
std::string FormatSuffixedNumber(const Value& value);

// text: an optional '-', then "$hex", decimal digits with optional fraction, exponent and
// suffix, or "INF"; or "NAN". On failure returns false with a reason in error.
bool NumberValue(std::string_view text, Dialect dialect, Value& value, std::string& error);

// The kind the text form gives an integer (also used for child positions and item orders).
ValueKind SmallestIntegerKind(std::int64_t value);

} // namespace Converter
