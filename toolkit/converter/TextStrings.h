#pragma once
// How string values look in the text form, per dialect. A literal is a sequence of characters,
// each either a byte written inside quotes or a #NNN code.
// - Dialect A: quoted UTF-8 text beyond ASCII makes a UTF-8 string (kind 20, as the newer
//   edition of its library writes Unicode text); otherwise a code above 255 makes a wide string
//   (kind 18, quoted bytes are Latin-1 there), and anything else an 8-bit string (kind 6, or 12
//   beyond 255 bytes) in which a code up to 255 is that byte.
// - Dialect B: quoted bytes are taken as they are (UTF-8) and a code is a Unicode code point
//   stored as UTF-8, in a kind 6 or 12 string.
// Text is written back the same way: valid UTF-8 inside the quotes, control characters and
// 8-bit bytes as codes. A string of another kind than the parser would choose carries a suffix
// right after its last quote or code: w (wide string, 18), u8 (UTF-8 string, 20), u16 (dialect
// B's UTF-16 string, 21). Only a long string (12) of 255 bytes or fewer has none: it reads back
// as kind 6.

#include "toolkit/streaming/StreamTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace Streaming {

struct LiteralChar {
    char32_t Code = 0;
    bool Quoted = false; // Code is a byte written as it is inside quotes
};
using Literal = std::vector<LiteralChar>;

bool IsStringKind(ValueKind kind, Dialect dialect);

Literal StringLiteral(const Value& value, Dialect dialect);
// Empty when the parser's own choice gives the value's kind back.
std::string_view StringSuffix(const Value& value, Dialect dialect);

// Builds the value a literal stands for; on failure returns false with a reason in error.
bool LiteralValue(const Literal& literal, std::string_view suffix, Dialect dialect, Value& value,
                  std::string& error);

} // namespace Streaming
