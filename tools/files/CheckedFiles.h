#pragma once
// The tools' file reads and writes, checking every step, the last write and the close included,
// so that a directory, a device, a short read or a full disk becomes one error saying what went
// wrong instead of a crash, an endless read or an empty output reported as success.

#include "toolkit/objects/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ToolFiles {

struct FileError {
    std::string Reason; // "No space left on device", "is a directory"
};

// A text form, a stream, a referenced picture or a board's PNG: nothing the tools handle comes
// near this.
inline constexpr std::size_t MaxFileSize = std::size_t{64} << 20;

// The file's bytes, or why they cannot be had ("is a directory", "larger than ...").
Result<std::string, FileError> ReadWholeFile(const std::string& path);

// Whether both paths name one existing file, however spelt (links, "./", other folders).
bool SameFile(const std::string& a, const std::string& b);

// A regular file, or a new one, gets all of `contents` or stays as it was: they go to a file of
// a new unique name beside it, created exclusively, which is renamed over it once complete. The
// file keeps its mode; a new one gets the umask's. Nothing else in the folder is touched, and
// through a link it is the file linked to that is replaced. Anything else (a pipe, a terminal,
// a device) is written in place, never replaced.
Result<void, FileError> WriteWholeFile(const std::string& path, std::string_view contents);

} // namespace ToolFiles
