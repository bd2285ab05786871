#pragma once
// Run-time type information: what a description reader needs to know of a class by name.
// Each class describes itself in a few declarative lines (see Published.h); C++ has no
// reflection, so published fields, methods and properties are listed explicitly.

#include "toolkit/objects/Ascii.h"
#include "toolkit/objects/TString.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

class TObject;
class TComponent;
class TPersistent;
struct TResourceModule;

// A method bound to an object, as the class libraries' events are.
struct TNotifyEvent {
    TObject* Data = nullptr;
    void (*Code)(TObject* self, TObject* sender) = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    void operator()(TObject* sender) const { Code(Data, sender); }
};

// A name for an ordinal value: enumeration members, set elements, colour and charset names.
struct TIdentEntry {
    std::int64_t Value;
    std::string_view Name;
};

enum class TPropertyKind {
    Integer,
    Boolean,
    Float,
    String,
    Enumeration,    // one of Idents
    Set,            // a bit set over Idents (Value = bit index)
    IdentOrInteger, // a name from Idents or an integer its type holds (colours, charsets)
    Event,
    Object, // an owned sub-object, reached through dotted names
    Binary, // data a class writes itself, e.g. Picture.Data
};

// What the reader hands to a property setter, already converted to the property's kind.
using TPropertyArgument =
    std::variant<std::int64_t, double, TString, TNotifyEvent, std::span<const std::uint8_t>>;

// False when a binary payload is malformed.
using TPropertySetter = bool (*)(TObject& object, const TPropertyArgument& value);
using TObjectGetter = TPersistent* (*)(TObject& object);

struct TPropertyInfo {
    std::string_view Name;
    TPropertyKind Kind;
    std::span<const TIdentEntry> Idents;
    TPropertySetter Set = nullptr;
    TObjectGetter Get = nullptr;
    std::int64_t Min = 0, Max = 0; // integers the property takes (Integer, IdentOrInteger)
};

struct TClassInfo;

struct TFieldInfo {
    std::string_view Name;
    const TClassInfo& (*FieldClass)();
    void (*Assign)(TObject& owner, TComponent* value);
};

struct TMethodInfo {
    std::string_view Name;
    void (*Code)(TObject* self, TObject* sender);
};

struct TClassInfo {
    std::string_view Name;
    const TClassInfo* Parent = nullptr;
    // Creates an instance owned by `owner`; null for classes that are not created by name.
    TComponent* (*Create)(TComponent* owner) = nullptr;
    std::span<const TPropertyInfo> Properties;
    std::span<const TFieldInfo> Fields;
    std::span<const TMethodInfo> Methods;
    // The module whose resources hold this class's description, for forms.
    const TResourceModule* Module = nullptr;

    bool InheritsFrom(const TClassInfo& other) const;
    // Names compare as the class libraries' identifiers do: ASCII letters ignore case.
    const TPropertyInfo* FindProperty(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
};

// Classes a description may name without a published field of them, by class name: each
// application keeps its own (TCustomApplication::Classes).
class TClassRegistry {
public:
    // Adding a class again changes nothing.
    void Add(const TClassInfo& info);
    const TClassInfo* Find(std::string_view name) const;

private:
    std::vector<const TClassInfo*> FClasses;
};
