#pragma once
// Reads the text form (object Form1: TForm1 ... end) into the plain tree, choosing value kinds
// as the libraries' own writers do (TextNumbers.h, TextStrings.h), so a text form compiles to
// the bytes the designer wrote. Holds text to the same limits as binary streams.

#include "toolkit/converter/FileReferences.h"
#include "toolkit/objects/Result.h"
#include "toolkit/streaming/StreamError.h"
#include "toolkit/streaming/StreamTree.h"

#include <string_view>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

// fileName only labels errors; records and properties get their line and column. Binary data
// that names files (FileReferences.h) needs a reader.
Result<ObjectRecord, StreamError> ParseText(std::string_view text, std::string_view fileName,
                                            Dialect dialect, const FileReader* reader = nullptr);

} // namespace Converter
