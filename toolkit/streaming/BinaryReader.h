#pragma once
// Reads a raw "TPF0" component stream into the plain tree, checking every length and count.

#include "toolkit/objects/Result.h"
#include "toolkit/streaming/StreamError.h"
#include "toolkit/streaming/StreamTree.h"

#include <cstdint>
#include <span>

namespace Streaming {

// Offsets in the tree and in errors count from the first byte of the signature.
Result<ObjectRecord, StreamError> ReadStream(std::span<const std::uint8_t> bytes, Dialect dialect);

} // namespace Streaming
