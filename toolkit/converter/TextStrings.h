#pragma once
// How string values look in the text form, per dialect, spelled as each dialect's designer
// spells them. A literal is a sequence of characters, each either a byte written inside quotes
// or a #NNN code.
// - Dialect A: a text is UTF-8 or in a legacy 8-bit code page as a whole; any quoted bytes that
//   are not UTF-8 make it legacy. In a legacy text every string is 8-bit text (kind 6, or 12
//   beyond 255 bytes) taken byte for byte, a code up to 255 being that byte. In a UTF-8 text a
//   string with any character beyond ASCII, quoted or a code (a code point), is a UTF-8 string
//   (kind 20), and plain ASCII is 8-bit text. The designer writes characters beyond ASCII as
//   codes, one beyond U+FFFF as its two UTF-16 surrogate codes, and legacy 8-bit bytes raw.
// - Dialect B: quoted bytes are taken as they are (UTF-8) and a code is a Unicode code point
//   stored as UTF-8, in a kind 6 or 12 string. The designer writes raw UTF-8 inside the quotes.
// In both, control characters are codes, and a string that becomes UTF-8 reads a high and a low
// surrogate code in a row as one character.
// A string of another kind than the parser would choose carries a suffix right after its last
// quote or code, the converter's own spelling: w (wide string, 18), u8 (UTF-8 string, 20), b
// (dialect A's 8-bit string in a UTF-8 text), u16 (dialect B's UTF-16 string, 21). In wide and
// UTF-16 strings a lone surrogate code stays one unit. Only a long string (12) of 255 bytes or
// fewer has none: it reads back as kind 6.

#include "toolkit/streaming/StreamTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

struct LiteralChar {
    char32_t Code = 0;
    bool Quoted = false;      // Code is a byte written as it is inside quotes
    int Line = 0, Column = 0; // where a code stands in the text, for errors
};
using Literal = std::vector<LiteralChar>;

// What the raw bytes inside a text's quotes are; one answer for the whole text.
enum class TextEncoding { Utf8, Legacy };

// The encoding of a text about to be parsed.
TextEncoding EncodingOfText(std::string_view text, Dialect dialect);
// The encoding that the text written for a tree will have.
TextEncoding EncodingForTree(const ObjectRecord& root, Dialect dialect);

bool IsStringKind(ValueKind kind, Dialect dialect);

Literal StringLiteral(const Value& value, Dialect dialect);
// Empty when the parser's own choice, in a text of that encoding, gives the value's kind back.
std::string_view StringSuffix(const Value& value, Dialect dialect, TextEncoding encoding);

struct LiteralError {
    std::string Reason;
    const LiteralChar* At = nullptr; // the code at fault, when there is one
};

// Builds the value a literal stands for; on failure returns false and says why in error.
bool LiteralValue(const Literal& literal, std::string_view suffix, Dialect dialect,
                  TextEncoding encoding, Value& value, LiteralError& error);

} // namespace Converter
