#pragma once
// Binary data in a text form may name files instead of spelling out their bytes, so that a
// description keeps its pictures as the picture files themselves:
//
//   Picture.Data = {'TJPEGImage' @'../../assets/P0.jpg'}
//
// Inside the braces, besides hex digits, 'text' stands for a short string (one length byte,
// then the bytes) and @'path' for a 4-byte little-endian length followed by the file's bytes.
// Paths are the reader's business: relative to the text form's folder in the converter.

#include "toolkit/objects/Result.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Converter {

struct FileReadError {
    std::string Reason; // why the file cannot be read, e.g. "is a directory"
};

// The file's bytes, or why they cannot be had.
using FileReader = std::function<Result<std::string, FileReadError>(std::string_view path)>;

// A file the writer names instead of writing its bytes, when a binary block is exactly one
// short string followed by this file with its length.
struct FileReference {
    std::string Path;
    std::string Bytes;
};

} // namespace Converter
