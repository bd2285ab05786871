/*
 * Builds binary streams by hand and compares two object trees as text. The append methods add to
 * one byte vector and return the same object so that calls chain; wider integers split into
 * narrower ones down to single bytes, low half first. TreeDifference walks both trees depth first,
 * and the first mismatch found travels straight back up as a message. Describe and the property
 * printer call each other, because a collection value holds items whose properties hold values
 * again.
 */
#include "StreamTestSupport.h"

#include <bit>

namespace StreamTest {

using namespace Streaming;

Bytes& Bytes::Byte(std::uint8_t value) {
    FData.push_back(value);
    return *this;
}

Bytes& Bytes::Raw(std::string_view text) {
    FData.insert(FData.end(), text.begin(), text.end());
    return *this;
}

Bytes& Bytes::Short(std::string_view text) {
    // The length is a single byte, so the text may have at most 255 bytes: 256 would be written as
    // 0.
    Byte(static_cast<std::uint8_t>(text.size()));
    return Raw(text);
}

Bytes& Bytes::U16(std::uint16_t value) {
    return Byte(static_cast<std::uint8_t>(value)).Byte(static_cast<std::uint8_t>(value >> 8));
}

Bytes& Bytes::U32(std::uint32_t value) {
    return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
}

Bytes& Bytes::U64(std::uint64_t value) {
    return U32(static_cast<std::uint32_t>(value)).U32(static_cast<std::uint32_t>(value >> 32));
}

Bytes& Bytes::Append(const Bytes& other) {
    FData.insert(FData.end(), other.FData.begin(), other.FData.end());
    return *this;
}

Bytes OnePropertyStream(std::string_view name, const Bytes& value) {
    Bytes stream;
    stream.Raw("TPF0").Short("TForm1").Short("Form1").Short(name).Append(value);
    // The first zero ends the property list, the second the empty child list.
    return stream.Byte(0).Byte(0);
}

namespace {

std::string Describe(const Value& value);

std::string DescribeProperties(const std::vector<Property>& properties) {
    std::string text;
    for (const Property& property : properties)
        text += property.Name + '=' + Describe(property.Data) + ';';
    return text;
}

// A canonical spelling of a value, so two values compare as text and a failure shows both.
std::string Describe(const Value& value) {
    // The kind goes first so that 1 stored as Int8 and 1 stored as Int16 do not compare equal.
    std::string text = "kind" + std::to_string(static_cast<int>(value.Kind)) + ':';
    switch (value.Kind) {
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Currency:
        return text + std::to_string(value.Integer);
    case ValueKind::QWord:
        return text + std::to_string(value.QWordValue);
    case ValueKind::Extended:
        // Raw bytes are printed, since a conversion to double would hide differences in the lowest
        // bits.
        for (std::uint8_t byte : value.ExtendedBytes)
            text += std::to_string(byte) + ' ';
        return text;
    case ValueKind::Single:
    case ValueKind::Date:
        // The bit pattern separates values that std::to_string, with its six decimals, would print
        // alike.
        return text + std::to_string(std::bit_cast<std::uint64_t>(value.Real));
    case ValueKind::List:
        for (const Value& element : value.List)
            text += Describe(element) + ',';
        return text;
    case ValueKind::Set:
        // Stored order counts: the same elements in another order give a different text.
        for (const std::string& element : value.Elements)
            text += element + ',';
        return text;
    case ValueKind::Collection:
        for (const Value::Item& item : value.Items) {
            // An item without an order differs from one with an explicit 0, and the integer kind
            // of the order is compared too.
            if (item.HasOrder)
                text += '[' + std::to_string(static_cast<int>(item.OrderKind)) + ':' +
                        std::to_string(item.Order) + ']';
            text += '<' + DescribeProperties(item.Properties) + '>';
        }
        return text;
    case ValueKind::WString:
        for (char16_t unit : value.Wide)
            text += std::to_string(unit) + ' ';
        return text;
    case ValueKind::Kind21:
        // This kind carries either UTF-16 units or a real number. Units win when present; an empty
        // Wide falls back to the bits of Real.
        if (!value.Wide.empty()) {
            for (char16_t unit : value.Wide)
                text += std::to_string(unit) + ' ';
            return text;
        }
        return text + std::to_string(std::bit_cast<std::uint64_t>(value.Real));
    default:
        return text + value.Bytes;
    }
}

std::string Difference(const ObjectRecord& expected, const ObjectRecord& actual,
                       const std::string& path) {
    std::string here = path.empty() ? expected.Name : path + '.' + expected.Name;
    // PositionKind counts only when the position flag is set. Testing the flag on one side is
    // enough, as the flags are known to be equal by then.
    if (expected.Flags != actual.Flags || expected.Position != actual.Position ||
        (expected.Flags & ChildPosition && expected.PositionKind != actual.PositionKind))
        return here + ": flags or position differ";
    if (expected.ClassName != actual.ClassName || expected.Name != actual.Name)
        return here + ": " + expected.Name + ": " + expected.ClassName + " vs " + actual.Name +
               ": " + actual.ClassName;
    // The shared length is compared before the counts, so a property missing in the middle gets
    // named. With Left and Top expected and only Top present, the message sets Left against Top.
    std::size_t count = std::min(expected.Properties.size(), actual.Properties.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Property& e = expected.Properties[i];
        const Property& a = actual.Properties[i];
        std::string left = e.Name + '=' + Describe(e.Data), right = a.Name + '=' + Describe(a.Data);
        if (left != right) return here + ": " + left + " vs " + right;
    }
    if (expected.Properties.size() != actual.Properties.size())
        return here + ": " + std::to_string(expected.Properties.size()) + " vs " +
               std::to_string(actual.Properties.size()) + " properties";
    // Has to come before the loop, which uses one index for both child lists.
    if (expected.Children.size() != actual.Children.size())
        return here + ": " + std::to_string(expected.Children.size()) + " vs " +
               std::to_string(actual.Children.size()) + " children";
    for (std::size_t i = 0; i < expected.Children.size(); ++i) {
        std::string difference = Difference(expected.Children[i], actual.Children[i], here);
        if (!difference.empty()) return difference;
    }
    return "";
}

} // namespace

std::string TreeDifference(const ObjectRecord& expected, const ObjectRecord& actual) {
    return Difference(expected, actual, "");
}

} // namespace StreamTest
