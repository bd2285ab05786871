/*
 * Converts string values to literals and back. On the way out, StringLiteral splits a value into
 * quoted bytes and numeric codes, and StringSuffix asks NaturalKind what that literal would become
 * on its own, naming the kind only when the answer differs. On the way in, LiteralValue settles
 * the kind from the suffix or from the same NaturalKind, then fills the narrow or wide text. As
 * both directions share NaturalKind, changing its choice alters both which suffixes are written
 * and how text without one is read.
 */
#include "toolkit/converter/TextStrings.h"

#include "toolkit/objects/Unicode.h"

namespace Streaming {

namespace {

constexpr char32_t Quote = '\'';

bool IsPlain(char32_t code) {
    return code >= 0x20 && code <= 0x7E;
}

// Dialect A's writer codes its quote as #39; dialect B's doubles it inside the quotes.
void AddCharacter(Literal& literal, char32_t code, Dialect dialect) {
    // Anything outside printable ASCII becomes a code: a line feed gives {10, false}, while the
    // letter a gives {97, true}.
    bool quoted = IsPlain(code) && (code != Quote || dialect == Dialect::B);
    literal.push_back({code, quoted});
}

// Valid UTF-8 goes inside the quotes as it is; so do bytes that are not UTF-8, which read back
// the same.
void AddUtf8(Literal& literal, std::string_view bytes, Dialect dialect) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        std::size_t length = Unicode::DecodeUtf8(bytes, i, code);
        if (length == 1) {
            AddCharacter(literal, code, dialect);
        } else {
            // A length of 0 means that no valid sequence starts here; that byte is taken alone, so
            // the loop still advances and the next byte gets a fresh try. The cast keeps bytes
            // from 0x80 up from becoming huge codes where char is signed.
            for (std::size_t j = 0; j < std::max<std::size_t>(length, 1); ++j)
                literal.push_back({static_cast<std::uint8_t>(bytes[i + j]), true});
        }
        i += std::max<std::size_t>(length, 1);
    }
}

// The quoted bytes from index on, up to four, for decoding one UTF-8 sequence.
std::string QuotedRun(const Literal& literal, std::size_t index) {
    std::string run;
    // Stopping at the first code keeps a sequence from being joined across one: the quoted byte C3
    // followed by #169 stays two characters and does not become U+00E9.
    for (std::size_t j = index; j < literal.size() && literal[j].Quoted && run.size() < 4; ++j)
        run += static_cast<char>(literal[j].Code);
    return run;
}

bool HasQuotedUtf8(const Literal& literal) {
    for (std::size_t i = 0; i < literal.size(); ++i) {
        char32_t code = 0;
        if (literal[i].Quoted && literal[i].Code >= 0x80 &&
            Unicode::DecodeUtf8(QuotedRun(literal, i), 0, code) > 1)
            return true;
    }
    return false;
}

bool HasWideCode(const Literal& literal) {
    for (const LiteralChar& c : literal)
        if (!c.Quoted && c.Code > 255) return true;
    return false;
}

ValueKind NarrowKind(std::size_t size) {
    return size <= 255 ? ValueKind::String : ValueKind::LString;
}

// The kind a literal without a suffix gets; String stands for both 8-bit kinds.
ValueKind NaturalKind(const Literal& literal, Dialect dialect) {
    if (dialect == Dialect::B) return ValueKind::String;
    // Quoted UTF-8 is tested before wide codes, so the quoted bytes C3 A9 followed by #8364 make a
    // UTF-8 string, with the code encoded as E2 82 AC, and not a wide string.
    if (HasQuotedUtf8(literal)) return ValueKind::Utf8String;
    if (HasWideCode(literal)) return ValueKind::WString;
    return ValueKind::String;
}

// Quoted UTF-8 decodes; any other quoted byte is the Latin-1 character of that code.
std::u32string Characters(const Literal& literal) {
    std::u32string characters;
    for (std::size_t i = 0; i < literal.size();) {
        if (!literal[i].Quoted) {
            characters += literal[i++].Code;
            continue;
        }
        char32_t code = 0;
        std::size_t length = Unicode::DecodeUtf8(QuotedRun(literal, i), 0, code);
        if (length == 0) {
            code = literal[i].Code;
            length = 1;
        }
        characters += code;
        i += length;
    }
    return characters;
}

// Quoted bytes are copied without a check and codes are encoded. On failure, bytes keeps what was
// appended before the bad code.
bool BuildUtf8(const Literal& literal, std::string& bytes, std::string& error) {
    for (const LiteralChar& c : literal) {
        if (c.Quoted) {
            bytes += static_cast<char>(c.Code);
        } else if (c.Code > Unicode::MaxCodePoint || Unicode::IsSurrogate(c.Code)) {
            error = "character code " + std::to_string(c.Code) + " is not a Unicode character";
            return false;
        } else {
            Unicode::AppendUtf8(bytes, c.Code);
        }
    }
    return true;
}

// Dialect B's quoted bytes must be UTF-8 to become UTF-16; dialect A's are characters anyway.
bool BuildWide(const Literal& literal, Dialect dialect, std::u16string& units, std::string& error) {
    // This pass only checks, so units is untouched on failure. Surrogate codes are let through,
    // unlike in BuildUtf8: a wide value written as #55357#56832 gets its two units back.
    if (dialect == Dialect::B) {
        for (std::size_t i = 0; i < literal.size();) {
            char32_t code = 0;
            std::size_t length =
                literal[i].Quoted ? Unicode::DecodeUtf8(QuotedRun(literal, i), 0, code) : 1;
            if (length == 0) {
                error = "quoted text is not UTF-8";
                return false;
            }
            i += length;
        }
    }
    for (char32_t c : Characters(literal))
        Unicode::AppendUtf16(units, c);
    return true;
}

} // namespace

bool IsStringKind(ValueKind kind, Dialect dialect) {
    return kind == ValueKind::String || kind == ValueKind::LString || kind == ValueKind::WString ||
           kind == ValueKind::Utf8String || (kind == ValueKind::Kind21 && dialect == Dialect::B);
}

Literal StringLiteral(const Value& value, Dialect dialect) {
    Literal literal;
    switch (value.Kind) {
    case ValueKind::String:
    case ValueKind::LString:
        if (dialect == Dialect::B) {
            AddUtf8(literal, value.Bytes, dialect);
        } else {
            for (char byte : value.Bytes)
                AddCharacter(literal, static_cast<std::uint8_t>(byte), dialect);
        }
        break;
    case ValueKind::Utf8String:
        AddUtf8(literal, value.Bytes, dialect);
        break;
    default: // the UTF-16 kinds, unit by unit so lone surrogates survive
        for (char16_t unit : value.Wide)
            AddCharacter(literal, unit, dialect);
        break;
    }
    return literal;
}

std::string_view StringSuffix(const Value& value, Dialect dialect) {
    // NaturalKind answers String for both 8-bit kinds, so LString has to be folded into it before
    // the comparison.
    ValueKind kind = value.Kind == ValueKind::LString ? ValueKind::String : value.Kind;
    if (NaturalKind(StringLiteral(value, dialect), dialect) == kind) return "";
    switch (kind) {
    case ValueKind::WString:
        return "w";
    case ValueKind::Utf8String:
        return "u8";
    // Only Kind21 gets here. An 8-bit value has already returned: in dialect A its literal holds
    // just quoted ASCII and codes up to 255, and in dialect B the natural kind is String for every
    // literal.
    default:
        return "u16";
    }
}

// Text is appended to value.Bytes or value.Wide, so both must be empty on entry. On failure
// value.Kind may already have changed.
bool LiteralValue(const Literal& literal, std::string_view suffix, Dialect dialect, Value& value,
                  std::string& error) {
    if (suffix == "w")
        value.Kind = ValueKind::WString;
    else if (suffix == "u8")
        value.Kind = ValueKind::Utf8String;
    else if (suffix == "u16" && dialect == Dialect::B)
        value.Kind = ValueKind::Kind21;
    else if (suffix.empty())
        value.Kind = NaturalKind(literal, dialect);
    else {
        error = "unknown string suffix '" + std::string(suffix) + "'";
        return false;
    }
    switch (value.Kind) {
    case ValueKind::WString:
    case ValueKind::Kind21:
        return BuildWide(literal, dialect, value.Wide, error);
    case ValueKind::Utf8String:
        return BuildUtf8(literal, value.Bytes, error);
    default:
        if (dialect == Dialect::B) {
            if (!BuildUtf8(literal, value.Bytes, error)) return false;
        } else {
            // NaturalKind has ruled out codes above 255 on this path, so the cast loses nothing.
            for (const LiteralChar& c : literal)
                value.Bytes += static_cast<char>(c.Code);
        }
        // The size is that of the encoded bytes, not of the characters: in dialect B, 128 times
        // #233 takes 256 bytes and becomes an LString.
        value.Kind = NarrowKind(value.Bytes.size());
        return true;
    }
}

} // namespace Streaming
