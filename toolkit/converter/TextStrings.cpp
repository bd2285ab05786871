#include "toolkit/converter/TextStrings.h"

#include "toolkit/objects/Unicode.h"

#include <algorithm>

namespace Converter {

namespace {

constexpr char32_t Quote = '\'';
constexpr char32_t FirstLowSurrogate = 0xDC00;

bool IsPlain(char32_t code) {
    return code >= 0x20 && code <= 0x7E;
}

bool IsHighSurrogate(char32_t code) {
    return code >= 0xD800 && code < FirstLowSurrogate;
}

bool IsLowSurrogate(char32_t code) {
    return code >= FirstLowSurrogate && code <= 0xDFFF;
}

// Dialect A's writer codes its quote as #39; dialect B's doubles it inside the quotes.
void AddCharacter(Literal& literal, char32_t code, Dialect dialect) {
    // Anything outside printable ASCII becomes a code: a line feed gives {10, false}, while the
    // letter a gives {97, true}.
    bool quoted = IsPlain(code) && (code != Quote || dialect == Dialect::B);
    literal.push_back({code, quoted});
}

void AddQuotedBytes(Literal& literal, std::string_view bytes) {
    for (char byte : bytes)
        literal.push_back({static_cast<std::uint8_t>(byte), true});
}

// Dialect B's designer keeps UTF-8 inside the quotes; bytes that are not UTF-8 stay there too
// and read back the same.
void AddRawUtf8(Literal& literal, std::string_view bytes, Dialect dialect) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        std::size_t length = Unicode::DecodeUtf8(bytes, i, code);
        if (length == 1)
            AddCharacter(literal, code, dialect);
        else
            AddQuotedBytes(literal, bytes.substr(i, std::max<std::size_t>(length, 1)));
        i += std::max<std::size_t>(length, 1);
    }
}

// Dialect A's designer codes every character beyond ASCII, one beyond U+FFFF as its two UTF-16
// units. Bytes that are not UTF-8 stay raw, so such a string cannot read back as UTF-8.
void AddCodedUtf8(Literal& literal, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        std::size_t length = Unicode::DecodeUtf8(bytes, i, code);
        if (length == 0) {
            AddQuotedBytes(literal, bytes.substr(i, 1));
            ++i;
            continue;
        }
        std::u16string units;
        Unicode::AppendUtf16(units, code);
        for (char16_t unit : units)
            AddCharacter(literal, unit, Dialect::A);
        i += length;
    }
}

// Legacy 8-bit text goes inside the quotes byte for byte, as the designer saved it.
void AddRawBytes(Literal& literal, std::string_view bytes) {
    for (char byte : bytes) {
        auto code = static_cast<std::uint8_t>(byte);
        if (code >= 0x80)
            literal.push_back({code, true});
        else
            AddCharacter(literal, code, Dialect::A);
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

bool HasQuotedNonUtf8(const Literal& literal) {
    for (std::size_t i = 0; i < literal.size();) {
        char32_t code = 0;
        std::size_t length = 1;
        if (literal[i].Quoted && literal[i].Code >= 0x80) {
            length = Unicode::DecodeUtf8(QuotedRun(literal, i), 0, code);
            if (length == 0) return true;
        }
        i += length;
    }
    return false;
}

bool HasNonAscii(const Literal& literal) {
    return std::any_of(literal.begin(), literal.end(),
                       [](const LiteralChar& c) { return c.Code >= 0x80; });
}

bool HasQuotedNonAscii(const Literal& literal) {
    return std::any_of(literal.begin(), literal.end(),
                       [](const LiteralChar& c) { return c.Quoted && c.Code >= 0x80; });
}

ValueKind NarrowKind(std::size_t size) {
    return size <= 255 ? ValueKind::String : ValueKind::LString;
}

// The kind a literal without a suffix gets; String stands for both 8-bit kinds.
ValueKind NaturalKind(const Literal& literal, Dialect dialect, TextEncoding encoding) {
    if (dialect == Dialect::A && encoding == TextEncoding::Utf8 && HasNonAscii(literal))
        return ValueKind::Utf8String;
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

bool Refuse(LiteralError& error, std::string reason, const LiteralChar* at = nullptr) {
    error.Reason = std::move(reason);
    error.At = at;
    return false;
}

// A UTF-8 string kind must hold UTF-8; dialect B's 8-bit strings take its quoted bytes as
// they are. Codes are code points, a surrogate pair in a row being one.
bool BuildUtf8(const Literal& literal, bool strict, std::string& bytes, LiteralError& error) {
    if (strict && HasQuotedNonUtf8(literal)) return Refuse(error, "quoted text is not UTF-8");
    for (std::size_t i = 0; i < literal.size(); ++i) {
        const LiteralChar& c = literal[i];
        if (c.Quoted) {
            bytes += static_cast<char>(c.Code);
            continue;
        }
        char32_t code = c.Code;
        if (IsHighSurrogate(code) && i + 1 < literal.size() && !literal[i + 1].Quoted &&
            IsLowSurrogate(literal[i + 1].Code)) {
            code = 0x10000 + ((code - 0xD800) << 10) + (literal[++i].Code - FirstLowSurrogate);
        } else if (Unicode::IsSurrogate(code)) {
            return Refuse(error,
                          "character code " + std::to_string(code) +
                              " is a lone surrogate: a high one (55296 to 56319) must be "
                              "followed by a low one (56320 to 57343)",
                          &c);
        } else if (code > Unicode::MaxCodePoint) {
            return Refuse(error,
                          "character code " + std::to_string(code) + " is not a Unicode character",
                          &c);
        }
        Unicode::AppendUtf8(bytes, code);
    }
    return true;
}

// 8-bit text byte for byte: quoted bytes as they are, codes as the bytes they number.
bool BuildBytes(const Literal& literal, std::string& bytes, LiteralError& error) {
    for (const LiteralChar& c : literal) {
        if (c.Code > 255)
            return Refuse(error,
                          "character code " + std::to_string(c.Code) +
                              " in 8-bit text (a legacy text spells a UTF-8 string with u8)",
                          &c);
        bytes += static_cast<char>(c.Code);
    }
    return true;
}

// Dialect B's quoted bytes must be UTF-8 to become UTF-16; dialect A's are characters anyway.
bool BuildWide(const Literal& literal, Dialect dialect, std::u16string& units,
               LiteralError& error) {
    if (dialect == Dialect::B && HasQuotedNonUtf8(literal))
        return Refuse(error, "quoted text is not UTF-8");
    for (char32_t c : Characters(literal))
        Unicode::AppendUtf16(units, c);
    return true;
}

bool IsNarrowKind(ValueKind kind) {
    return kind == ValueKind::String || kind == ValueKind::LString;
}

// Whether any string in the value, lists and collection items included, spells raw bytes that
// are not UTF-8.
bool SpellsNonUtf8(const std::vector<Property>& properties, Dialect dialect);

bool SpellsNonUtf8(const Value& value, Dialect dialect) {
    if (IsStringKind(value.Kind, dialect)) return HasQuotedNonUtf8(StringLiteral(value, dialect));
    for (const Value& element : value.List)
        if (SpellsNonUtf8(element, dialect)) return true;
    for (const Value::Item& item : value.Items)
        if (SpellsNonUtf8(item.Properties, dialect)) return true;
    return false;
}

bool SpellsNonUtf8(const std::vector<Property>& properties, Dialect dialect) {
    for (const Property& property : properties)
        if (SpellsNonUtf8(property.Data, dialect)) return true;
    return false;
}

bool SpellsNonUtf8(const ObjectRecord& record, Dialect dialect) {
    if (SpellsNonUtf8(record.Properties, dialect)) return true;
    for (const ObjectRecord& child : record.Children)
        if (SpellsNonUtf8(child, dialect)) return true;
    return false;
}

} // namespace

TextEncoding EncodingOfText(std::string_view text, Dialect dialect) {
    if (dialect == Dialect::B) return TextEncoding::Utf8;
    // Outside quotes a text holds no bytes beyond ASCII but in names, which are bytes either
    // way; a doubled quote inside them closes and reopens, which splits no UTF-8 sequence.
    bool inQuotes = false;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') inQuotes = false; // a string never spans lines
        if (text[i] != '\'' && text[i] != '\n') continue;
        if (inQuotes && !Unicode::IsUtf8(text.substr(runStart, i - runStart)))
            return TextEncoding::Legacy;
        inQuotes = text[i] == '\'' && !inQuotes;
        runStart = i + 1;
    }
    return TextEncoding::Utf8;
}

TextEncoding EncodingForTree(const ObjectRecord& root, Dialect dialect) {
    if (dialect == Dialect::B) return TextEncoding::Utf8;
    return SpellsNonUtf8(root, dialect) ? TextEncoding::Legacy : TextEncoding::Utf8;
}

bool IsStringKind(ValueKind kind, Dialect dialect) {
    return IsNarrowKind(kind) || kind == ValueKind::WString || kind == ValueKind::Utf8String ||
           (kind == ValueKind::Kind21 && dialect == Dialect::B);
}

Literal StringLiteral(const Value& value, Dialect dialect) {
    Literal literal;
    if (IsNarrowKind(value.Kind) || value.Kind == ValueKind::Utf8String) {
        if (dialect == Dialect::B)
            AddRawUtf8(literal, value.Bytes, dialect);
        else if (value.Kind == ValueKind::Utf8String)
            AddCodedUtf8(literal, value.Bytes);
        else
            AddRawBytes(literal, value.Bytes);
    } else { // the UTF-16 kinds, unit by unit so lone surrogates survive
        for (char16_t unit : value.Wide)
            AddCharacter(literal, unit, dialect);
    }
    return literal;
}

std::string_view StringSuffix(const Value& value, Dialect dialect, TextEncoding encoding) {
    ValueKind kind = IsNarrowKind(value.Kind) ? ValueKind::String : value.Kind;
    if (NaturalKind(StringLiteral(value, dialect), dialect, encoding) == kind) return "";
    switch (kind) {
    case ValueKind::WString:
        return "w";
    case ValueKind::Utf8String:
        return "u8";
    case ValueKind::String:
        return "b";
    default:
        return "u16";
    }
}

bool LiteralValue(const Literal& literal, std::string_view suffix, Dialect dialect,
                  TextEncoding encoding, Value& value, LiteralError& error) {
    if (suffix == "w")
        value.Kind = ValueKind::WString;
    else if (suffix == "u8")
        value.Kind = ValueKind::Utf8String;
    else if (suffix == "b" && dialect == Dialect::A)
        value.Kind = ValueKind::String;
    else if (suffix == "u16" && dialect == Dialect::B)
        value.Kind = ValueKind::Kind21;
    else if (suffix.empty())
        value.Kind = NaturalKind(literal, dialect, encoding);
    else
        return Refuse(error, "unknown string suffix '" + std::string(suffix) + "'");
    switch (value.Kind) {
    case ValueKind::WString:
    case ValueKind::Kind21:
        return BuildWide(literal, dialect, value.Wide, error);
    case ValueKind::Utf8String:
        if (!BuildUtf8(literal, true, value.Bytes, error)) return false;
        // Raw bytes in a legacy text are in its code page, which says nothing of UTF-8.
        if (encoding == TextEncoding::Legacy && HasQuotedNonAscii(literal))
            return Refuse(error, "a UTF-8 string in a legacy 8-bit text spells characters "
                                 "beyond ASCII as codes");
        return true;
    default:
        if (dialect == Dialect::B) {
            if (!BuildUtf8(literal, false, value.Bytes, error)) return false;
        } else if (!BuildBytes(literal, value.Bytes, error)) {
            return false;
        }
        value.Kind = NarrowKind(value.Bytes.size());
        return true;
    }
}

} // namespace Converter
