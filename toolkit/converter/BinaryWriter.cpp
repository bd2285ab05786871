#include "toolkit/converter/BinaryWriter.h"

#include "toolkit/streaming/FloatBits.h"

#include <bit>
#include <cassert>
#include <string_view>

namespace Converter {

namespace {

// Good for one stream only, since Write moves the buffer out; WriteStream makes a new writer for
// each call.
class StreamWriter {
public:
    explicit StreamWriter(Dialect dialect) : FDialect(dialect) {}

    std::vector<std::uint8_t> Write(const ObjectRecord& root) {
        // The string_view leaves out the literal's closing zero, so exactly four bytes are
        // written.
        for (char c : std::string_view("TPF0"))
            Byte(static_cast<std::uint8_t>(c));
        WriteRecord(root);
        return std::move(FBytes);
    }

private:
    void WriteRecord(const ObjectRecord& record) {
        // The prefix is written only when a flag is set; otherwise the record starts directly with
        // the length of its class name. The position follows only under its own flag.
        if (record.Flags != 0) {
            Byte(static_cast<std::uint8_t>(0xF0 | record.Flags));
            if ((record.Flags & ChildPosition) != 0) Integer(record.PositionKind, record.Position);
        }
        ShortString(record.ClassName);
        ShortString(record.Name);
        WriteProperties(record.Properties);
        for (const ObjectRecord& child : record.Children)
            WriteRecord(child);
        // Ends the list of children, where another child's prefix or class name would start. A
        // record without children still has it, right after the zero that ends its properties.
        Byte(0);
    }

    void WriteProperties(const std::vector<Property>& properties) {
        for (const Property& property : properties) {
            ShortString(property.Name);
            WriteValue(property.Data);
        }
        Byte(0);
    }

    void WriteValue(const Value& value) {
        // Integers are handled first because Integer writes the kind byte itself; going on to the
        // common kind byte below would write it twice.
        switch (value.Kind) {
        case ValueKind::Int8:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Currency:
            Integer(value.Kind, value.Integer);
            return;
        default:
            break;
        }
        Byte(static_cast<std::uint8_t>(value.Kind));
        switch (value.Kind) {
        case ValueKind::List:
            for (const Value& element : value.List)
                WriteValue(element);
            // Each element starts with its own kind byte, so a zero here marks the end.
            Byte(0);
            break;
        case ValueKind::Extended:
            // The stored bytes are copied as they are, so no precision is lost through a double.
            FBytes.insert(FBytes.end(), value.ExtendedBytes.begin(), value.ExtendedBytes.end());
            break;
        case ValueKind::String:
        case ValueKind::Ident:
            ShortString(value.Bytes);
            break;
        case ValueKind::Binary:
        case ValueKind::LString:
        case ValueKind::Utf8String:
            LongBytes(value.Bytes);
            break;
        case ValueKind::Set:
            for (const std::string& element : value.Elements)
                ShortString(element);
            Byte(0);
            break;
        case ValueKind::Collection:
            for (const Value::Item& item : value.Items) {
                // An item's order value is optional and comes before the List byte that opens the
                // item. WriteProperties closes the item with a zero, and the zero after the loop
                // closes the collection.
                if (item.HasOrder) Integer(item.OrderKind, item.Order);
                Byte(static_cast<std::uint8_t>(ValueKind::List));
                WriteProperties(item.Properties);
            }
            Byte(0);
            break;
        case ValueKind::Single:
            Unsigned(DoubleToSingleBits(value.Real), 4);
            break;
        case ValueKind::Date:
            Unsigned(std::bit_cast<std::uint64_t>(value.Real), 8);
            break;
        case ValueKind::WString:
            Wide(value.Wide);
            break;
        case ValueKind::Kind21:
            // The same kind byte has a different payload in each dialect: an 8-byte double in A, a
            // wide string otherwise.
            if (FDialect == Dialect::A)
                Unsigned(std::bit_cast<std::uint64_t>(value.Real), 8);
            else
                Wide(value.Wide);
            break;
        case ValueKind::QWord:
            Unsigned(value.QWordValue, 8);
            break;
        default: // the kinds without payload
            break;
        }
    }

    void Integer(ValueKind kind, std::int64_t value) {
        Byte(static_cast<std::uint8_t>(kind));
        // Int64 and Currency both fall to 8 bytes. A negative value keeps its two's complement low
        // bytes: -2 as Int16 is written as FE FF.
        std::size_t size = kind == ValueKind::Int8    ? 1
                           : kind == ValueKind::Int16 ? 2
                           : kind == ValueKind::Int32 ? 4
                                                      : 8;
        Unsigned(static_cast<std::uint64_t>(value), size);
    }

    void Unsigned(std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void ShortString(std::string_view text) {
        // The length has a single byte, so callers must keep to this limit: 256 would be stored as
        // 0, which reads as an end mark in a list of names.
        assert(text.size() <= 255);
        Byte(static_cast<std::uint8_t>(text.size()));
        FBytes.insert(FBytes.end(), text.begin(), text.end());
    }

    void LongBytes(std::string_view bytes) {
        Unsigned(bytes.size(), 4);
        FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    }

    void Wide(const std::u16string& text) {
        // The length counts UTF-16 units, not bytes: "ab" is 02 00 00 00 61 00 62 00.
        Unsigned(text.size(), 4);
        for (char16_t unit : text)
            Unsigned(unit, 2);
    }

    void Byte(std::uint8_t value) { FBytes.push_back(value); }

    Dialect FDialect;
    std::vector<std::uint8_t> FBytes;
};

} // namespace

std::vector<std::uint8_t> WriteStream(const ObjectRecord& root, Dialect dialect) {
    return StreamWriter(dialect).Write(root);
}

} // namespace Converter
