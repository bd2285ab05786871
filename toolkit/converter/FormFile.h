#pragma once
// The binary form file of dialect A's library: a one-entry resource header in front of the raw
// stream. FF, 0A 00 (RCDATA), the resource name in upper case and a zero byte, 30 10 (memory
// flags), a u32 size of what follows, then "TPF0...".

#include "toolkit/objects/Result.h"
#include "toolkit/streaming/StreamError.h"
#include "toolkit/streaming/StreamTree.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

struct FormFileContents {
    std::string ResourceName;
    std::span<const std::uint8_t> Stream; // within the file's bytes
};

Result<FormFileContents, StreamError> ReadFormFile(std::span<const std::uint8_t> file);

// The resource is named after the class, in upper case.
std::vector<std::uint8_t> WriteFormFile(std::string_view className,
                                        std::span<const std::uint8_t> stream);

bool IsFormFile(std::span<const std::uint8_t> bytes);

// A form file or a raw stream, told apart by the first byte.
Result<ObjectRecord, StreamError> ReadFormOrStream(std::span<const std::uint8_t> bytes,
                                                   Dialect dialect);

} // namespace Converter
