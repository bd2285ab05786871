#pragma once
// Writing an x87 80-bit float as streams store it: its parts joined into the 10 bytes, the
// standard encoding of a value, and a double's exact encoding.

#include "toolkit/streaming/Extended.h"

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

ExtendedBytes JoinExtended(const ExtendedParts& parts);

bool IsFinite(const ExtendedBytes& bytes);
// The standard encoding of the same value: unnormal and pseudo-denormal encodings (those whose
// integer bit disagrees with the exponent) are normalised exactly; other values are unchanged.
ExtendedBytes Canonical(const ExtendedBytes& bytes);

// Exact: every double is an 80-bit value.
ExtendedBytes DoubleToExtended(double value);

} // namespace Converter
