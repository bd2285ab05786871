#pragma once
// Writes the tree as a raw "TPF0" stream, each value with the kind the tree records, so a
// stream read and written back is byte for byte the same.

#include "toolkit/streaming/StreamTree.h"

#include <cstdint>
#include <vector>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

// Names, identifiers and set elements must be at most 255 bytes (the tree's readers ensure it).
std::vector<std::uint8_t> WriteStream(const ObjectRecord& root, Dialect dialect);

} // namespace Converter
