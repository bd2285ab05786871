#pragma once
// The component stream as a plain tree, independent of any class: what the binary reader and
// the text parser produce, and what the writers and the form builder consume.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Streaming {

// The two class libraries' dialects differ in value kind 21 and in how writers pick string
// kinds for text that is not plain ASCII.
enum class Dialect { A, B };

// Tag bytes of the binary stream.
enum class ValueKind : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Kind21 = 21, // dialect A: Double; dialect B: UTF-16 string
    QWord = 22,  // dialect B only
};

struct Property;

struct Value {
    ValueKind Kind = ValueKind::Null;
    std::int64_t Integer = 0;     // Int8..Int32, Int64, Currency (raw, value x 10000)
    std::uint64_t QWordValue = 0; // QWord
    double Real = 0;              // Single, Date, Double (dialect A's kind 21)
    std::array<std::uint8_t, 10> ExtendedBytes{}; // Extended, kept exactly as stored
    std::string Bytes;                 // String, LString, Ident, Utf8String, Binary (raw bytes)
    std::u16string Wide;               // WString, dialect B's kind 21
    std::vector<std::string> Elements; // Set
    std::vector<Value> List;           // List
    struct Item {
        bool HasOrder = false;
        std::int64_t Order = 0;
        ValueKind OrderKind = ValueKind::Int8;
        std::vector<struct Property> Properties;
    };
    std::vector<Item> Items; // Collection
    std::size_t Offset = 0;  // of the tag byte; 0 for values parsed from text
};

struct Property {
    std::string Name; // dotted, e.g. "Font.Height"
    Value Data;
    std::size_t Offset = 0;   // of the name's length byte
    int Line = 0, Column = 0; // when parsed from text
};

// Record prefix flags.
enum RecordFlag : std::uint8_t { Inherited = 1, ChildPosition = 2, Inline = 4 };

struct ObjectRecord {
    std::uint8_t Flags = 0;
    std::int64_t Position = 0; // with ChildPosition
    ValueKind PositionKind = ValueKind::Int8;
    std::string ClassName;
    std::string Name;
    std::vector<Property> Properties;
    std::vector<ObjectRecord> Children;
    std::size_t Offset = 0;
    int Line = 0, Column = 0;
};

// Where a record stands, as errors name it: "Form1.Panel1.Button2"; an unnamed object is still
// worth locating by its class.
std::string ComponentPath(const std::vector<const ObjectRecord*>& path);

} // namespace Streaming
