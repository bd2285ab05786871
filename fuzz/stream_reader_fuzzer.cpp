// Component streams from arbitrary bytes, in both dialects. What reads must write back byte for
// byte, print as text, and that text must read again and print the same.

#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/objects/Unicode.h"
#include "toolkit/streaming/BinaryReader.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

using namespace Converter;

// Setting bit 0x20 folds capital letters onto small ones, so one range test covers both: 'Q'
// (0x51) becomes 'q' (0x71). Bytes from 0x80 up count as name characters, which lets UTF-8 names
// through without decoding them; the cast matters where char is signed.
bool IsNameStart(char c) {
    return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_' ||
           static_cast<std::uint8_t>(c) >= 0x80;
}

// Compares without regard to ASCII case. The folding is exact only against words made of letters,
// which is how it is used here.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// The text form can only carry names that are identifiers (dotted where allowed) and that are
// not its keywords; a stream may hold any bytes.
bool IsIdentifier(std::string_view name, bool dotted) {
    if (name.empty()) return false;
    bool start = true;
    for (char c : name) {
        if (start) {
            if (!IsNameStart(c)) return false;
            start = false;
        } else if (c == '.' && dotted) {
            // A dot asks for a new name start, so Font.Color passes while Font..Color and a
            // trailing dot fail.
            start = true;
        } else if (!IsNameStart(c) && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return !start;
}

bool IsKeyword(std::string_view name) {
    for (std::string_view word : {"object", "inherited", "inline", "end", "item"})
        if (SameWord(name, word)) return true;
    return false;
}

bool IsSetElement(std::string_view element) {
    if (IsIdentifier(element, false)) return true;
    if (element.empty()) return false;
    for (char c : element)
        if (c < '0' || c > '9') return false;
    // Eighteen digits at most keep the number below 10^18, inside a signed 64-bit integer.
    return element.size() < 19;
}

// Declared ahead because the two overloads call each other: properties hold values, and a
// collection value holds properties again.
bool TextCanCarry(const Value& value);

bool TextCanCarry(const std::vector<Property>& properties) {
    for (const Property& property : properties)
        if (!IsIdentifier(property.Name, true) || IsKeyword(property.Name) ||
            !TextCanCarry(property.Data))
            return false;
    return true;
}

bool TextCanCarry(const Value& value) {
    switch (value.Kind) {
    case ValueKind::Ident:
        return IsIdentifier(value.Bytes, true) && !SameWord(value.Bytes, "true") &&
               !SameWord(value.Bytes, "false") && !SameWord(value.Bytes, "nil") &&
               value.Bytes != "INF" && value.Bytes != "NAN";
    case ValueKind::Utf8String: // a UTF-8 string kind holding other bytes has no text
        return Unicode::IsUtf8(value.Bytes);
    case ValueKind::Set:
        for (const std::string& element : value.Elements)
            if (!IsSetElement(element)) return false;
        return true;
    case ValueKind::List:
        for (const Value& element : value.List)
            if (!TextCanCarry(element)) return false;
        return true;
    case ValueKind::Collection:
        for (const Value::Item& item : value.Items)
            if (!TextCanCarry(item.Properties)) return false;
        return true;
    default:
        return true;
    }
}

bool TextCanCarry(const ObjectRecord& record) {
    if (!IsIdentifier(record.ClassName, true) || IsKeyword(record.ClassName)) return false;
    if (!record.Name.empty() && (!IsIdentifier(record.Name, true) || IsKeyword(record.Name)))
        return false;
    if (!TextCanCarry(record.Properties)) return false;
    for (const ObjectRecord& child : record.Children)
        if (!TextCanCarry(child)) return false;
    return true;
}

// Aborting makes a broken round trip count as a crash for the fuzzer, also in builds where assert
// is disabled.
void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    for (Dialect dialect : {Dialect::A, Dialect::B}) {
        auto tree = ReadStream(bytes, dialect);
        if (!tree) continue;
        std::vector<std::uint8_t> written = WriteStream(tree.Value(), dialect);
        // The size is compared first, so std::equal cannot read beyond the input.
        Check(written.size() == size && std::equal(written.begin(), written.end(), data));

        // Formatting comes before the filter so that the writer also runs on trees whose names the
        // text cannot carry.
        std::string text = FormatText(tree.Value(), dialect);
        if (!TextCanCarry(tree.Value())) continue;
        auto parsed = ParseText(text, "fuzz", dialect);
        Check(static_cast<bool>(parsed));
        Check(FormatText(parsed.Value(), dialect) == text);
        std::vector<std::uint8_t> compiled = WriteStream(parsed.Value(), dialect);
        // The recompiled bytes need only be readable; they are not compared with the input.
        Check(static_cast<bool>(ReadStream(compiled, dialect)));
    }
    return 0;
}
