#pragma once
// How string values look in the text form, per dialect. A literal is a sequence of characters,
// each either a byte written inside quotes or a #NNN code:
// - dialect A's text is characters: quoted UTF-8 decodes (other quoted bytes are Latin-1), a
//   code is a character; if every character is below 256 the string is 8-bit (kind 6 or 12, one
//   byte each), else a wide string (kind 18);
// - dialect B's text is UTF-8: quoted bytes are taken as they are, a code is a Unicode code
//   point, stored as UTF-8 in a kind 6 or 12 string.
// A string of another kind than the parser would choose carries a suffix right after its last
// quote or code: w (wide string, 18), u8 (UTF-8 string, 20), u16 (dialect B's UTF-16 string, 21).
// Only a long string (12) of 255 bytes or fewer has no suffix: it reads back as kind 6.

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
