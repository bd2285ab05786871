#pragma once
// Writes the tree in the libraries' text form, without knowing any class: two spaces per level,
// binary data as 32 bytes (64 hex digits) a line, strings broken into pieces of 64 characters.
// Dialect A lays lists, binary data and collections out as its library does (the closing
// bracket ends the last line, long strings start on a line of their own and continue with a
// trailing +); dialect B as its library does (closing brackets on their own line, continued
// strings start with +). Value kinds are written by TextNumbers.h and TextStrings.h; the text
// reads back to the same stream, except for these, which the text form cannot tell apart:
// integers stored in a wider kind than they need, long strings of 255 bytes or fewer, NaN
// payloads and non-canonical 80-bit encodings, and records flagged both inherited and inline
// (written "inherited").

#include "toolkit/converter/FileReferences.h"
#include "toolkit/streaming/StreamTree.h"

#include <span>
#include <string>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

// Lines end in LF, the last one too. Binary blocks that carry one of `references` are written as
// a reference to it (FileReferences.h).
std::string FormatText(const ObjectRecord& root, Dialect dialect,
                       std::span<const FileReference> references = {});

} // namespace Converter
