#include "toolkit/streaming/BinaryReader.h"

#include "toolkit/streaming/ByteReader.h"
#include "toolkit/streaming/FloatBits.h"
#include "toolkit/streaming/StreamLimits.h"

#include <bit>
#include <cstring>

namespace Streaming {

namespace {

constexpr std::string_view Signature = "TPF0";

class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, Dialect dialect)
        : FReader(bytes), FDialect(dialect) {}

    Result<ObjectRecord, StreamError> Read() {
        std::string_view signature;
        // A stream shorter than the signature also ends here, so it is reported as a bad signature
        // and not as a truncation.
        if (!FReader.Text(Signature.size(), signature) || signature != Signature)
            return Fail(ErrorKind::BadSignature, 0, "expected \"TPF0\"");
        ObjectRecord root;
        TRY(ReadRecord(root, 1));
        if (!FReader.AtEnd())
            return Fail(ErrorKind::TrailingBytes, FReader.Offset(),
                        std::to_string(FReader.Left()) + " bytes after the root object");
        return root;
    }

private:
    using Status = Result<void, StreamError>;

    // Takes the parts in stream order: optional prefix, class name, object name, properties up to
    // their 00, then children up to theirs. The depth is shared with the values inside the record,
    // so nested records, lists and collections together are bounded by MaxNesting, which also
    // bounds the recursion.
    Status ReadRecord(ObjectRecord& record, std::size_t depth) {
        if (depth > MaxNesting)
            return Fail(ErrorKind::NestingTooDeep, FReader.Offset(),
                        "more than " + std::to_string(MaxNesting) + " levels");
        // Counted over the whole stream, while MaxEntries limits a single list of children,
        // properties or elements.
        if (++FObjects > MaxObjects)
            return Fail(ErrorKind::TooMany, FReader.Offset(),
                        "more than " + std::to_string(MaxObjects) + " objects");
        record.Offset = FReader.Offset();
        TRY(ReadPrefix(record));
        record.ClassName = TRY(ShortString("class name"));
        record.Name = TRY(ShortString("object name"));

        // The pointer stays good while the record is open: the parent's Children may move its
        // records when it grows, but it grows again only after this call has returned. A failure
        // before this push is reported under the parent's path.
        FPath.push_back(&record);
        TRY(ReadProperties(record.Properties, depth));
        for (;;) {
            if (TRY(EndOfList("children"))) break;
            if (record.Children.size() == MaxEntries)
                return Fail(ErrorKind::TooMany, FReader.Offset(),
                            "more than " + std::to_string(MaxEntries) + " children");
            TRY(ReadRecord(record.Children.emplace_back(), depth + 1));
        }
        FPath.pop_back();
        return {};
    }

    Status ReadPrefix(ObjectRecord& record) {
        std::uint8_t first = 0;
        if (!FReader.Peek(first)) return Truncation("object record");
        // A byte below 0xF0 is the length of the class name, so it is only peeked at and left for
        // ShortString. It follows that a class name of 240 bytes or more cannot be read.
        if (first < 0xF0) return {};
        std::size_t offset = FReader.Offset();
        FReader.Byte(first);
        // The low four bits are the flags: 0xF1 to 0xF7 pass the test below, while 0xF0 and 0xF8
        // to 0xFF are refused.
        record.Flags = first & 0x0F;
        // Writers emit the prefix only for known flags; anything else could not be written back
        // the same way.
        if (record.Flags == 0 || (record.Flags & 0x08) != 0)
            return Fail(ErrorKind::BadValue, offset, "record prefix with unknown flags");
        if ((record.Flags & ChildPosition) == 0) return {};
        std::size_t positionOffset = FReader.Offset();
        std::uint8_t tag = 0;
        if (!FReader.Byte(tag)) return Truncation("child position");
        if (tag != 2 && tag != 3 && tag != 4)
            return Fail(ErrorKind::BadValue, positionOffset, "child position is not an integer");
        // The tag is kept with the number, because it tells ReadInteger the width and records
        // which one the stream used.
        record.PositionKind = static_cast<ValueKind>(tag);
        record.Position = TRY(ReadInteger(record.PositionKind));
        return {};
    }

    Status ReadProperties(std::vector<Property>& properties, std::size_t depth) {
        for (;;) {
            // The length byte is peeked so that ShortString can read it again as part of the name.
            // A zero length ends the list, so a property cannot have an empty name.
            std::size_t offset = FReader.Offset();
            std::uint8_t length = 0;
            if (!FReader.Peek(length)) return Truncation("property list");
            if (length == 0) {
                FReader.Byte(length);
                return {};
            }
            if (properties.size() == MaxEntries)
                return Fail(ErrorKind::TooMany, offset,
                            "more than " + std::to_string(MaxEntries) + " properties");
            Property& property = properties.emplace_back();
            property.Offset = offset;
            property.Name = TRY(ShortString("property name"));
            // Nested names are built in place and cut back to the old length afterwards. For
            // Caption in the second item of Items the text grows from "Items" to "Items[1]" to
            // "Items[1].Caption", then shrinks the same way. On a failure it is not cut back, but
            // the error already holds its copy.
            std::size_t outerLength = FProperty.size();
            if (!FProperty.empty()) FProperty += '.';
            FProperty += property.Name;
            TRY(ReadValue(property.Data, depth));
            FProperty.resize(outerLength);
        }
    }

    Status ReadValue(Value& value, std::size_t depth) {
        value.Offset = FReader.Offset();
        std::uint8_t tag = 0;
        if (!FReader.Byte(tag)) return Truncation("value");
        // QWord is the highest tag accepted and exists only outside dialect A, so the cast below
        // sees no tag above it.
        if (tag > static_cast<std::uint8_t>(ValueKind::QWord) ||
            (tag == static_cast<std::uint8_t>(ValueKind::QWord) && FDialect == Dialect::A))
            return Fail(ErrorKind::UnknownValueKind, value.Offset, "tag " + std::to_string(tag));
        value.Kind = static_cast<ValueKind>(tag);
        switch (value.Kind) {
        case ValueKind::Null:
            return Fail(ErrorKind::BadValue, value.Offset, "null where a value is required");
        case ValueKind::List:
            // Lists and collections go one level deeper and check the limit themselves; the other
            // kinds do not recurse.
            return ReadList(value, depth + 1);
        case ValueKind::Int8:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64:
        // A currency keeps its raw 64-bit integer here; scaling it is left to whoever uses the
        // value.
        case ValueKind::Currency:
            value.Integer = TRY(ReadInteger(value.Kind));
            return {};
        // The ten bytes are stored unconverted, so reading rounds nothing.
        case ValueKind::Extended: {
            std::span<const std::uint8_t> bytes;
            if (!FReader.Take(value.ExtendedBytes.size(), bytes)) return Truncation("extended");
            std::memcpy(value.ExtendedBytes.data(), bytes.data(), bytes.size());
            return {};
        }
        case ValueKind::String:
        case ValueKind::Ident:
            value.Bytes = TRY(ShortString("string"));
            return {};
        // These kinds have no bytes after the tag; the kind is the value.
        case ValueKind::False:
        case ValueKind::True:
        case ValueKind::Nil:
            return {};
        case ValueKind::Binary:
        case ValueKind::LString:
        case ValueKind::Utf8String:
            value.Bytes = TRY(LongBytes(1));
            return {};
        case ValueKind::Set:
            return ReadSet(value);
        case ValueKind::Collection:
            return ReadCollection(value, depth + 1);
        case ValueKind::Single: {
            std::uint32_t bits = 0;
            if (!FReader.Unsigned(bits)) return Truncation("single");
            value.Real = SingleBitsToDouble(bits);
            return {};
        }
        case ValueKind::Date:
            return ReadDouble(value);
        case ValueKind::WString:
            return ReadWide(value);
        // The same tag stands for an eight-byte double in dialect A and for a counted string of
        // 16-bit units otherwise. With the wrong dialect the cursor would stop at the wrong byte
        // and all that follows would be misread.
        case ValueKind::Kind21:
            return FDialect == Dialect::A ? ReadDouble(value) : ReadWide(value);
        case ValueKind::QWord:
            if (!FReader.Unsigned(value.QWordValue)) return Truncation("qword");
            return {};
        }
        return {};
    }

    // Each width is read unsigned, cast to the signed type of the same size and then widened, so
    // the sign survives: the Int8 byte 0xFF gives -1, not 255. Int64 and Currency share the
    // default branch.
    Result<std::int64_t, StreamError> ReadInteger(ValueKind kind) {
        switch (kind) {
        case ValueKind::Int8: {
            std::uint8_t raw = 0;
            if (!FReader.Unsigned(raw)) return Truncation("integer");
            return static_cast<std::int8_t>(raw);
        }
        case ValueKind::Int16: {
            std::uint16_t raw = 0;
            if (!FReader.Unsigned(raw)) return Truncation("integer");
            return static_cast<std::int16_t>(raw);
        }
        case ValueKind::Int32: {
            std::uint32_t raw = 0;
            if (!FReader.Unsigned(raw)) return Truncation("integer");
            return static_cast<std::int32_t>(raw);
        }
        default: {
            std::uint64_t raw = 0;
            if (!FReader.Unsigned(raw)) return Truncation("integer");
            return static_cast<std::int64_t>(raw);
        }
        }
    }

    Status ReadDouble(Value& value) {
        std::uint64_t bits = 0;
        if (!FReader.Unsigned(bits)) return Truncation("double");
        value.Real = std::bit_cast<double>(bits);
        return {};
    }

    Status ReadWide(Value& value) {
        // The count is in 16-bit units, so the size in bytes is even and the halving below is
        // exact. Each unit is put together from its two bytes, low byte first: 41 00 gives u'A'.
        std::string_view bytes = TRY(LongBytes(2));
        value.Wide.resize(bytes.size() / 2);
        const auto* units = reinterpret_cast<const std::uint8_t*>(bytes.data());
        for (std::size_t i = 0; i < value.Wide.size(); ++i)
            value.Wide[i] = static_cast<char16_t>(ReadLittleEndian<std::uint16_t>(units + 2 * i));
        return {};
    }

    Status ReadList(Value& value, std::size_t depth) {
        // The caller has already added this list's own level, so the test comes before any element
        // is read.
        if (depth > MaxNesting)
            return Fail(ErrorKind::NestingTooDeep, value.Offset,
                        "more than " + std::to_string(MaxNesting) + " levels");
        while (!TRY(EndOfList("list"))) {
            if (value.List.size() == MaxEntries)
                return Fail(ErrorKind::TooMany, FReader.Offset(),
                            "more than " + std::to_string(MaxEntries) + " list values");
            TRY(ReadValue(value.List.emplace_back(), depth));
        }
        return {};
    }

    Status ReadSet(Value& value) {
        for (;;) {
            std::size_t offset = FReader.Offset();
            std::string element = TRY(ShortString("set element"));
            // An empty name is the single byte 00, which serves as the end mark, so no EndOfList
            // is needed. The limit is tested after it, so a set of exactly MaxEntries elements is
            // accepted.
            if (element.empty()) return {};
            if (value.Elements.size() == MaxEntries)
                return Fail(ErrorKind::TooMany, offset,
                            "more than " + std::to_string(MaxEntries) + " set elements");
            value.Elements.push_back(std::move(element));
        }
    }

    Status ReadCollection(Value& value, std::size_t depth) {
        if (depth > MaxNesting)
            return Fail(ErrorKind::NestingTooDeep, value.Offset,
                        "more than " + std::to_string(MaxNesting) + " levels");
        while (!TRY(EndOfList("collection"))) {
            std::size_t offset = FReader.Offset();
            if (value.Items.size() == MaxEntries)
                return Fail(ErrorKind::TooMany, offset,
                            "more than " + std::to_string(MaxEntries) + " collection items");
            Value::Item& item = value.Items.emplace_back();
            std::uint8_t tag = 0;
            // This cannot fail, because EndOfList has just seen a nonzero byte here and left it
            // unread.
            FReader.Byte(tag);
            // An item may start with an integer, its order, before the tag that opens its property
            // list.
            if (tag == 2 || tag == 3 || tag == 4) {
                item.HasOrder = true;
                item.OrderKind = static_cast<ValueKind>(tag);
                item.Order = TRY(ReadInteger(item.OrderKind));
                // Moved on so that an error about the next tag points at that tag and not at the
                // order before it.
                offset = FReader.Offset();
                if (!FReader.Byte(tag)) return Truncation("collection item");
            }
            if (tag != static_cast<std::uint8_t>(ValueKind::List))
                return Fail(ErrorKind::BadValue, offset, "collection item does not start a list");
            std::size_t outerLength = FProperty.size();
            // The item is already in the vector, hence the minus one: the first item is [0].
            FProperty += '[' + std::to_string(value.Items.size() - 1) + ']';
            // The properties sit one level below their collection, so a collection inside an item
            // uses two levels. The 00 that ends the properties also closes the list the item's tag
            // opened.
            TRY(ReadProperties(item.Properties, depth + 1));
            FProperty.resize(outerLength);
        }
        return {};
    }

    // Consumes the 00 that ends a list of values, properties or children.
    Result<bool, StreamError> EndOfList(const char* what) {
        std::uint8_t next = 0;
        if (!FReader.Peek(next)) return Truncation(what);
        // A nonzero byte stays unread, since it is the tag or length the caller reads next.
        if (next != 0) return false;
        FReader.Byte(next);
        return true;
    }

    Result<std::string, StreamError> ShortString(const char* what) {
        std::size_t offset = FReader.Offset();
        std::uint8_t length = 0;
        if (!FReader.Byte(length)) return Truncation(what);
        std::string_view text;
        // The length is one byte, so the text has at most 255. The offset reported is that of the
        // length, while the count of bytes left starts after it.
        if (!FReader.Text(length, text))
            return Fail(ErrorKind::LengthPastEnd, offset,
                        std::string(what) + " of " + std::to_string(length) + " bytes with " +
                            std::to_string(FReader.Left()) + " left");
        // Copied, because the view points into the caller's bytes and the tree must not depend on
        // them.
        return std::string(text);
    }

    // A u32 count of units of unitSize bytes, then the units.
    Result<std::string_view, StreamError> LongBytes(std::size_t unitSize) {
        std::size_t offset = FReader.Offset();
        std::uint32_t count = 0;
        if (!FReader.Unsigned(count)) return Truncation("length");
        // Multiplied in 64 bits: a count of 0x80000000 with two-byte units is 0x100000000, which
        // would wrap to 0 in 32 bits and pass as an empty string.
        std::uint64_t size = std::uint64_t{count} * unitSize;
        std::string_view bytes;
        // Compared with what is left before the cast, so a size too large for size_t cannot be cut
        // down to one that fits.
        if (size > FReader.Left() || !FReader.Text(static_cast<std::size_t>(size), bytes))
            return Fail(ErrorKind::LengthPastEnd, offset,
                        "length " + std::to_string(size) + " with " +
                            std::to_string(FReader.Left()) + " bytes left");
        return bytes;
    }

    // Failed reads leave the cursor where it was, so the offset is the start of the piece that was
    // cut short.
    StreamError Truncation(const char* what) {
        return Fail(ErrorKind::Truncated, FReader.Offset(), std::string("stream ends in ") + what);
    }

    StreamError Fail(ErrorKind kind, std::size_t offset, std::string detail) {
        return {.Kind = kind,
                .Detail = std::move(detail),
                .Offset = offset,
                .ComponentPath = ComponentPath(FPath),
                .Property = FProperty};
    }

    ByteReader FReader;
    Dialect FDialect;
    // The open records from the root down to the current one, not owned.
    std::vector<const ObjectRecord*> FPath;
    std::string FProperty;
    std::size_t FObjects = 0;
};

} // namespace

Result<ObjectRecord, StreamError> ReadStream(std::span<const std::uint8_t> bytes, Dialect dialect) {
    return StreamReader(bytes, dialect).Read();
}

} // namespace Streaming
