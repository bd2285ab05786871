#pragma once
// Whole-file reads and writes that check every step, the last write and the close included, so
// that a directory, a device, a short read or a full disk becomes one error saying what went
// wrong instead of a crash, an endless read or an empty output reported as success.

#include "toolkit/objects/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace FormTool {

struct FileError {
    std::string Reason; // "No space left on device", "is a directory"
};

// A text form, a stream or a referenced picture: nothing the converter handles comes near this.
inline constexpr std::size_t MaxFileSize = std::size_t{64} << 20;

// The file's bytes, or why they cannot be had ("is a directory", "larger than ...").
Result<std::string, FileError> ReadWholeFile(const std::string& path);

// A regular file (or a new one) is written beside itself and renamed over, so a failed run
// leaves the old output; anything else (a terminal, a pipe, a device) is written in place and
// never replaced.
Result<void, FileError> WriteWholeFile(const std::string& path, std::string_view contents);

} // namespace FormTool
