#pragma once
// Binary data in a text form may name files instead of spelling out their bytes, so that a
// description keeps its pictures as the picture files themselves:
//
//   Picture.Data = {'TJPEGImage' @'../../assets/P0.jpg'}
//
// Inside the braces, besides hex digits, 'text' stands for a short string (one length byte,
// then the bytes) and @'path' for a 4-byte little-endian length followed by the file's bytes.
// Paths are the reader's business: relative to the text form's folder in the converter.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Streaming {

// The file's bytes, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(std::string_view path)>;

// A file the writer names instead of writing its bytes, when a binary block is exactly one
// short string followed by this file with its length.
struct FileReference {
    std::string Path;
    std::string Bytes;
};

} // namespace Streaming
