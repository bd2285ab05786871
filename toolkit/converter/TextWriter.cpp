#include "toolkit/converter/TextWriter.h"

#include "toolkit/converter/TextNumbers.h"
#include "toolkit/converter/TextStrings.h"
#include "toolkit/objects/ByteOrder.h"

#include <algorithm>
#include <vector>

namespace Converter {

namespace {

constexpr std::size_t StringPiece = 64;
constexpr std::size_t BinaryLine = 32;

class TextFormatter {
public:
    TextFormatter(Dialect dialect, std::span<const FileReference> references)
        : FDialect(dialect), FReferences(references) {}

    std::string Format(const ObjectRecord& root) {
        FEncoding = EncodingForTree(root, FDialect);
        WriteObject(root, 0);
        return std::move(FText);
    }

private:
    void WriteObject(const ObjectRecord& record, std::size_t level) {
        Indent(level);
        // Inherited is tested first and so wins when both flags are set.
        if ((record.Flags & Inherited) != 0)
            FText += "inherited ";
        else if ((record.Flags & Inline) != 0)
            FText += "inline ";
        else
            FText += "object ";
        // A record without a name is written as its class name alone, with no colon.
        if (!record.Name.empty()) FText += record.Name + ": ";
        FText += record.ClassName;
        if ((record.Flags & ChildPosition) != 0)
            FText += " [" + std::to_string(record.Position) + ']';
        FText += '\n';
        for (const Property& property : record.Properties)
            WriteProperty(property, level + 1);
        for (const ObjectRecord& child : record.Children)
            WriteObject(child, level + 1);
        Indent(level);
        FText += "end\n";
    }

    // Ends the line itself, since WriteValue leaves the text right after the value's last
    // character.
    void WriteProperty(const Property& property, std::size_t level) {
        Indent(level);
        FText += property.Name;
        FText += " = ";
        WriteValue(property.Data, level);
        FText += '\n';
    }

    // level is that of the line the value starts on.
    void WriteValue(const Value& value, std::size_t level) {
        // This test has to come before the switch: Kind21 is text in dialect B, so the numeric
        // case below sees it in dialect A only.
        if (IsStringKind(value.Kind, FDialect)) return WriteString(value, level);
        switch (value.Kind) {
        case ValueKind::List:
            return WriteList(value, level);
        case ValueKind::Int8:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64:
            FText += std::to_string(value.Integer);
            return;
        case ValueKind::QWord:
            FText += std::to_string(value.QWordValue);
            return;
        case ValueKind::Extended:
            FText += FormatExtended(value.ExtendedBytes, FDialect);
            return;
        case ValueKind::Single:
        case ValueKind::Currency:
        case ValueKind::Date:
        case ValueKind::Kind21:
            FText += FormatSuffixedNumber(value);
            return;
        case ValueKind::Ident:
            FText += value.Bytes;
            return;
        case ValueKind::False:
            FText += "False";
            return;
        case ValueKind::True:
            FText += "True";
            return;
        case ValueKind::Nil:
            FText += "nil";
            return;
        case ValueKind::Binary:
            return WriteBinary(value.Bytes, level);
        case ValueKind::Set:
            FText += '[';
            for (std::size_t i = 0; i < value.Elements.size(); ++i) {
                if (i > 0) FText += ", ";
                FText += value.Elements[i];
            }
            FText += ']';
            return;
        case ValueKind::Collection:
            return WriteCollection(value, level);
        default: // Null ends lists in a stream and is never a value in the tree
            return;
        }
    }

    void WriteList(const Value& value, std::size_t level) {
        FText += '(';
        // Dialect A breaks the line before each element, which leaves the bracket on the last
        // element's line and makes an empty list "()". Dialect B breaks after each one, so even an
        // empty list puts its closing bracket on a new line.
        if (FDialect == Dialect::A) {
            for (const Value& element : value.List) {
                NewLine(level + 1);
                WriteValue(element, level + 1);
            }
        } else {
            FText += '\n';
            for (const Value& element : value.List) {
                Indent(level + 1);
                WriteValue(element, level + 1);
                FText += '\n';
            }
            Indent(level);
        }
        FText += ')';
    }

    // A block that is a short string and then one of the referenced files with its length.
    bool WriteFileReference(const std::string& bytes) {
        if (bytes.empty()) return false;
        // Without the cast, a length byte of 128 or more could turn negative and then into a huge
        // size.
        const std::size_t nameLength = static_cast<std::uint8_t>(bytes[0]);
        // One length byte, the name and a four-byte length come before the file. With a name of 7
        // bytes the file starts at 12, and a block of 112 bytes matches only if the stored length
        // is 100.
        const std::size_t fileStart = 1 + nameLength + 4;
        // Has to come before the read below, which would otherwise run past the end of a short
        // block.
        if (bytes.size() < fileStart) return false;
        const std::size_t length = ReadLittleEndian<std::uint32_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()) + 1 + nameLength);
        if (length != bytes.size() - fileStart) return false;
        const std::string_view file = std::string_view(bytes).substr(fileStart);
        // The first reference with equal bytes wins, giving text such as {'Pic' @'a.png'}. Without
        // a match nothing has been written yet, so WriteBinary can go on with hex digits.
        for (const FileReference& reference : FReferences) {
            if (reference.Bytes != file) continue;
            FText += '{';
            FText += Quote(bytes.substr(1, nameLength));
            FText += " @";
            FText += Quote(reference.Path);
            FText += '}';
            return true;
        }
        return false;
    }

    // Doubles inner quotes in both dialects, unlike string values, where dialect A writes the
    // quote as a code.
    static std::string Quote(std::string_view text) {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    // A block of 40 bytes gives one line of 64 digits and one of 16. With no bytes the loop is
    // skipped, so dialect A writes "{}" and dialect B puts the closing brace on its own line.
    void WriteBinary(const std::string& bytes, std::size_t level) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        if (WriteFileReference(bytes)) return;
        FText += '{';
        if (FDialect == Dialect::B) FText += '\n';
        for (std::size_t start = 0; start < bytes.size(); start += BinaryLine) {
            if (FDialect == Dialect::A)
                NewLine(level + 1);
            else
                Indent(level + 1);
            std::size_t end = std::min(bytes.size(), start + BinaryLine);
            for (std::size_t i = start; i < end; ++i) {
                // The byte has to be unsigned here, or the shift could give a negative index into
                // Hex.
                auto byte = static_cast<std::uint8_t>(bytes[i]);
                FText += Hex[byte >> 4];
                FText += Hex[byte & 15];
            }
            if (FDialect == Dialect::B) FText += '\n';
        }
        if (FDialect == Dialect::B) Indent(level);
        FText += '}';
    }

    // An item's "item" and "end" lines sit one level below the property and its own properties two
    // levels below. No items gives "<>" in both dialects.
    void WriteCollection(const Value& value, std::size_t level) {
        FText += '<';
        for (const Value::Item& item : value.Items) {
            // Dialect B's library ends the "<" line and each item's "end" line with the
            // property's indentation.
            if (FDialect == Dialect::B) Indent(level);
            NewLine(level + 1);
            FText += "item";
            if (item.HasOrder) {
                FText += FDialect == Dialect::A ? " [" : "[";
                FText += std::to_string(item.Order) + ']';
            }
            FText += '\n';
            for (const Property& property : item.Properties)
                WriteProperty(property, level + 2);
            Indent(level + 1);
            FText += "end";
        }
        FText += '>';
    }

    void WriteString(const Value& value, std::size_t level) {
        Literal literal = StringLiteral(value, FDialect);
        std::vector<std::size_t> starts = PieceStarts(literal, FEncoding);
        if (literal.empty()) FText += "''";
        bool ownLines = FDialect == Dialect::A && starts.size() > 1;
        for (std::size_t piece = 0; piece < starts.size(); ++piece) {
            if (ownLines) {
                if (piece > 0) FText += " +";
                NewLine(level + 1);
            } else if (piece > 0) {
                NewLine(level + 1);
                FText += '+';
            }
            std::size_t end = piece + 1 < starts.size() ? starts[piece + 1] : literal.size();
            WritePiece(literal, starts[piece], end);
        }
        FText += StringSuffix(value, FDialect, FEncoding);
    }

    // Pieces of StringPiece characters. In a UTF-8 text a UTF-8 sequence counts once and is never
    // split; in a legacy one each byte is a character.
    static std::vector<std::size_t> PieceStarts(const Literal& literal, TextEncoding encoding) {
        std::vector<std::size_t> starts;
        std::size_t characters = 0;
        for (std::size_t i = 0; i < literal.size(); ++i) {
            const LiteralChar& c = literal[i];
            if (encoding == TextEncoding::Utf8 && c.Quoted && (c.Code & 0xC0) == 0x80 && i > 0)
                continue;
            if (characters++ % StringPiece == 0) starts.push_back(i);
        }
        return starts;
    }

    void WritePiece(const Literal& literal, std::size_t start, std::size_t end) {
        bool inQuotes = false;
        for (std::size_t i = start; i < end; ++i) {
            const LiteralChar& c = literal[i];
            // One quote mark serves for both opening and closing, written wherever quoted and
            // coded characters meet: a, code 13 and b become 'a'#13'b'. Each piece starts outside
            // quotes and closes its own.
            if (c.Quoted != inQuotes) {
                FText += '\'';
                inQuotes = c.Quoted;
            }
            if (!c.Quoted) {
                FText += '#' + std::to_string(c.Code);
                continue;
            }
            // Arises in dialect B only, as dialect A's literals hold the quote as a code.
            if (c.Code == '\'') FText += '\'';
            FText += static_cast<char>(c.Code);
        }
        if (inQuotes) FText += '\'';
    }

    void NewLine(std::size_t level) {
        FText += '\n';
        Indent(level);
    }

    void Indent(std::size_t level) { FText.append(2 * level, ' '); }

    Dialect FDialect;
    TextEncoding FEncoding = TextEncoding::Utf8;
    std::span<const FileReference> FReferences;
    std::string FText;
};

} // namespace

std::string FormatText(const ObjectRecord& root, Dialect dialect,
                       std::span<const FileReference> references) {
    return TextFormatter(dialect, references).Format(root);
}

} // namespace Converter
