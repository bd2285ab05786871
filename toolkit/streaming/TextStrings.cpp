/*
 * Converts string values to and from literals, sequences of quoted bytes and numeric codes. For
 * writing, StringLiteral splits a value into them and StringSuffix tells which marker must follow.
 * For reading, LiteralValue picks the kind from suffix, dialect and content, then fills Bytes or
 * Wide. Both directions share Characters and HasWideCharacter, so a change to how dialect A picks
 * a kind must keep them in step.
 */
#include "toolkit/streaming/TextStrings.h"

#include "toolkit/streaming/Utf.h"

namespace Streaming {

namespace {

constexpr char32_t Quote = '\'';

// Control characters, 127 and everything above it fall outside and are written as codes.
bool IsPlain(char32_t code) {
    return code >= 0x20 && code <= 0x7E;
}

// Dialect A's writer codes its quote as #39; dialect B's doubles it inside the quotes.
void AddCharacter(Literal& literal, char32_t code, Dialect dialect) {
    bool quoted = IsPlain(code) && (code != Quote || dialect == Dialect::B);
    literal.push_back({code, quoted});
}

void AddUtf8(Literal& literal, std::string_view bytes, Dialect dialect) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        std::size_t length = DecodeUtf8(bytes, i, code);
        if (length == 0) {
            // Not UTF-8: the byte goes into the quotes as it is and reads back the same.
            literal.push_back({static_cast<std::uint8_t>(bytes[i]), true});
            ++i;
            continue;
        }
        AddCharacter(literal, code, dialect);
        i += length;
    }
}

// Dialect A reads its text as characters: quoted UTF-8 sequences decode, any other quoted byte
// is the Latin-1 character of that code.
std::u32string Characters(const Literal& literal) {
    std::u32string characters;
    for (std::size_t i = 0; i < literal.size();) {
        if (!literal[i].Quoted) {
            characters += literal[i++].Code;
            continue;
        }
        std::string run;
        // Four bytes are the longest UTF-8 sequence, so no longer run is needed, and a code ends
        // the run because a sequence cannot continue across it. Quoted C3 A9 gives the one
        // character 233 and advances by two; a lone quoted E9 also gives 233 but advances by one.
        for (std::size_t j = i; j < literal.size() && literal[j].Quoted && run.size() < 4; ++j)
            run += static_cast<char>(literal[j].Code);
        char32_t code = 0;
        std::size_t length = DecodeUtf8(run, 0, code);
        if (length == 0) {
            code = literal[i].Code;
            length = 1;
        }
        characters += code;
        i += length;
    }
    return characters;
}

bool HasWideCharacter(const std::u32string& characters) {
    for (char32_t c : characters)
        if (c > 255) return true;
    return false;
}

bool AppendCode(std::string& bytes, char32_t code, std::string& error) {
    // UTF-8 has no encoding for surrogates, so code 55357 is refused here although BuildWide lets
    // it through.
    if (code > MaxCodePoint || IsSurrogate(code)) {
        error = "character code " + std::to_string(code) + " is not a Unicode character";
        return false;
    }
    AppendUtf8(bytes, code);
    return true;
}

// Quoted bytes stay as they are: UTF-8 already, or bytes that are not UTF-8 and were written so.
bool BuildUtf8(const Literal& literal, std::string& bytes, std::string& error) {
    for (const LiteralChar& c : literal) {
        if (c.Quoted)
            bytes += static_cast<char>(c.Code);
        else if (!AppendCode(bytes, c.Code, error))
            return false;
    }
    return true;
}

// Surrogates pass, since StringLiteral writes wide text unit by unit: U+1F600 comes back as the
// two codes 55357 and 56832.
bool BuildWide(const std::u32string& characters, std::u16string& units, std::string& error) {
    for (char32_t c : characters) {
        if (c > MaxCodePoint) {
            error = "character code " + std::to_string(c) + " is beyond Unicode";
            return false;
        }
        AppendUtf16(units, c);
    }
    return true;
}

// Dialect B's quoted bytes must be UTF-8 to become UTF-16.
bool Utf8Characters(const Literal& literal, std::u32string& characters, std::string& error) {
    std::string run;
    // Decodes the quoted bytes gathered since the last code, then empties the run. They are
    // gathered first because one character may span several quoted bytes.
    auto flush = [&]() {
        for (std::size_t i = 0; i < run.size();) {
            char32_t code = 0;
            std::size_t length = DecodeUtf8(run, i, code);
            if (length == 0) {
                error = "quoted text is not UTF-8";
                return false;
            }
            characters += code;
            i += length;
        }
        run.clear();
        return true;
    };
    for (const LiteralChar& c : literal) {
        if (c.Quoted) {
            run += static_cast<char>(c.Code);
            continue;
        }
        if (!flush()) return false;
        characters += c.Code;
    }
    return flush();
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
            // The cast keeps a byte above 127 from turning negative where char is signed: E9
            // becomes 233, not a huge code.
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
    switch (value.Kind) {
    case ValueKind::String:
    case ValueKind::LString:
        return "";
    case ValueKind::Utf8String:
        return "u8";
    case ValueKind::WString: {
        // Without a suffix the reader makes a wide string only in dialect A and only for a
        // character above 255. Wide "abc" therefore needs w, or it would come back 8-bit; with
        // U+20AC in it no suffix is needed.
        bool chosen =
            dialect == Dialect::A && HasWideCharacter(Characters(StringLiteral(value, dialect)));
        return chosen ? "" : "w";
    }
    default:
        return "u16";
    }
}

// Bytes and Wide are appended to, so value must arrive with both empty. After a failure it may
// already hold a kind and part of the text.
bool LiteralValue(const Literal& literal, std::string_view suffix, Dialect dialect, Value& value,
                  std::string& error) {
    if (suffix == "u8") {
        value.Kind = ValueKind::Utf8String;
        return BuildUtf8(literal, value.Bytes, error);
    }
    // In dialect A u16 does not count as wide and so ends as an unknown suffix.
    bool wide = suffix == "w" || (suffix == "u16" && dialect == Dialect::B);
    if (!wide && !suffix.empty()) {
        error = "unknown string suffix '" + std::string(suffix) + "'";
        return false;
    }
    if (dialect == Dialect::B) {
        if (!wide) {
            value.Kind = ValueKind::String;
            if (!BuildUtf8(literal, value.Bytes, error)) return false;
        } else {
            value.Kind = suffix == "w" ? ValueKind::WString : ValueKind::Kind21;
            std::u32string characters;
            if (!Utf8Characters(literal, characters, error)) return false;
            if (!BuildWide(characters, value.Wide, error)) return false;
        }
    } else {
        std::u32string characters = Characters(literal);
        // A code beyond Unicode is above 255 too, so it goes this way and BuildWide rejects it.
        if (wide || HasWideCharacter(characters)) {
            value.Kind = ValueKind::WString;
            return BuildWide(characters, value.Wide, error);
        }
        value.Kind = ValueKind::String;
        for (char32_t c : characters)
            value.Bytes += static_cast<char>(c);
    }
    // 255 bytes stay String and 256 become LString; wide kinds are left alone.
    if (value.Kind == ValueKind::String && value.Bytes.size() > 255)
        value.Kind = ValueKind::LString;
    return true;
}

} // namespace Streaming
