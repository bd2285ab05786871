#pragma once
// Declarative descriptions of published members. A class lists its properties, fields and
// methods as table rows; the kind of each property follows from its setter's parameter type,
// so no property needs hand-written decoding:
//
//   constexpr TPropertyInfo LabelProperties[] = {
//       Property<&TLabel::SetCaption>("Caption"),   // const TString& -> string
//       Property<&TLabel::SetAutoSize>("AutoSize"), // bool -> boolean
//       Property<&TLabel::GetFont>("Font"),         // TFont* () -> sub-object
//   };
//   FB_CLASS_INFO(TLabel, TGraphicControl, .Create = CreateInstance<TLabel>,
//                 .Properties = LabelProperties)

#include "toolkit/objects/ClassInfo.h"
#include "toolkit/objects/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

// A set of enumeration values, one bit each, as the class libraries' set types.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements)
            Include(e);
    }
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr bool Contains(E e) const { return FBits & Bit(e); }
    constexpr void Include(E e) { FBits |= Bit(e); }
    constexpr std::uint32_t Bits() const { return FBits; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
    std::uint32_t FBits = 0;
};

// Names of an enumeration's values (FB_PUBLISHED_ENUM below makes them), or of an integer
// type's well-known values:
//   template <> struct TIdentTable<TColor> {
//       static constexpr TPropertyKind Kind = TPropertyKind::IdentOrInteger;
//       static constexpr TIdentEntry Entries[] = {{0x000000, "clBlack"}, ...};
//   };
template <typename T>
struct TIdentTable;

namespace Published {

constexpr bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr std::size_t CountNames(std::string_view list) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (IsNameCharacter(list[i]) && (i == 0 || !IsNameCharacter(list[i - 1]))) ++count;
    return count;
}

// The names of a comma-separated list of enumerators, numbered from 0 as the enumeration
// numbers them.
template <std::size_t Count>
constexpr std::array<TIdentEntry, Count> NameTable(std::string_view list) {
    std::array<TIdentEntry, Count> entries{};
    std::size_t index = 0;
    for (std::size_t i = 0; i < list.size();) {
        if (!IsNameCharacter(list[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < list.size() && IsNameCharacter(list[end]))
            ++end;
        entries[index] = {static_cast<std::int64_t>(index), list.substr(i, end - i)};
        ++index;
        i = end;
    }
    return entries;
}

} // namespace Published

// An enumeration a property takes, and its table of stored names, from one list:
//   FB_PUBLISHED_ENUM(TAlign, alNone, alTop, alBottom)
// declares enum class TAlign { alNone, alTop, alBottom } and TIdentTable<TAlign>.
#define FB_PUBLISHED_ENUM(Name, ...)                                                               \
    enum class Name { __VA_ARGS__ };                                                               \
    template <>                                                                                    \
    struct TIdentTable<Name> {                                                                     \
        static constexpr TPropertyKind Kind = TPropertyKind::Enumeration;                          \
        static constexpr auto Entries =                                                            \
            Published::NameTable<Published::CountNames(#__VA_ARGS__)>(#__VA_ARGS__);               \
    }

namespace Published {

template <typename>
struct MemberTraits;
template <typename C, typename R, typename A>
struct MemberTraits<R (C::*)(A)> {
    using Class = C;
    using Argument = std::remove_cvref_t<A>;
    static constexpr bool IsGetter = false;
};
template <typename C, typename P>
struct MemberTraits<P* (C::*)()> {
    using Class = C;
    using Object = P;
    static constexpr bool IsGetter = true;
};

template <typename>
struct IsSet : std::false_type {};
template <typename E>
struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};

template <typename A>
constexpr TPropertyKind KindOf() {
    if constexpr (std::is_same_v<A, bool>)
        return TPropertyKind::Boolean;
    else if constexpr (std::is_same_v<A, int>)
        return TPropertyKind::Integer;
    else if constexpr (std::is_same_v<A, double>)
        return TPropertyKind::Float;
    else if constexpr (std::is_same_v<A, TString>)
        return TPropertyKind::String;
    else if constexpr (std::is_same_v<A, TNotifyEvent>)
        return TPropertyKind::Event;
    else if constexpr (std::is_same_v<A, std::span<const std::uint8_t>>)
        return TPropertyKind::Binary;
    else if constexpr (IsSet<A>::value)
        return TPropertyKind::Set;
    else
        return TIdentTable<A>::Kind;
}

template <typename A>
constexpr std::span<const TIdentEntry> IdentsOf() {
    if constexpr (IsSet<A>::value)
        return TIdentTable<typename IsSet<A>::Element>::Entries;
    else if constexpr (requires { TIdentTable<A>::Entries; })
        return TIdentTable<A>::Entries;
    else
        return {};
}

// The values a property's type holds: an integer outside them would wrap into another value.
template <typename A>
constexpr std::int64_t MinOf() {
    if constexpr (std::is_enum_v<A>)
        return std::numeric_limits<std::underlying_type_t<A>>::min();
    else
        return std::numeric_limits<int>::min();
}
template <typename A>
constexpr std::int64_t MaxOf() {
    if constexpr (std::is_enum_v<A>)
        return std::numeric_limits<std::underlying_type_t<A>>::max();
    else
        return std::numeric_limits<int>::max();
}

template <auto Setter>
bool Apply(TObject& object, const TPropertyArgument& value) {
    using Traits = MemberTraits<decltype(Setter)>;
    using A = typename Traits::Argument;
    auto& self = static_cast<typename Traits::Class&>(object);
    if constexpr (std::is_same_v<A, TString> || std::is_same_v<A, TNotifyEvent> ||
                  std::is_same_v<A, double>) {
        (self.*Setter)(std::get<A>(value));
    } else if constexpr (std::is_same_v<A, std::span<const std::uint8_t>>) {
        return (self.*Setter)(std::get<A>(value));
    } else if constexpr (IsSet<A>::value) {
        (self.*Setter)(A::FromBits(static_cast<std::uint32_t>(std::get<std::int64_t>(value))));
    } else {
        (self.*Setter)(static_cast<A>(std::get<std::int64_t>(value)));
    }
    return true;
}

} // namespace Published

template <auto Member>
constexpr TPropertyInfo Property(std::string_view name) {
    using Traits = Published::MemberTraits<decltype(Member)>;
    using C = typename Traits::Class;
    if constexpr (Traits::IsGetter) {
        return {name, TPropertyKind::Object, {}, nullptr, [](TObject& object) -> TPersistent* {
                    return (static_cast<C&>(object).*Member)();
                }};
    } else {
        using A = typename Traits::Argument;
        return {
            name,    Published::KindOf<A>(), Published::IdentsOf<A>(), &Published::Apply<Member>,
            nullptr, Published::MinOf<A>(),  Published::MaxOf<A>()};
    }
}

// A property that descriptions carry and nothing here uses: its value is checked as one of type
// A would be, then dropped, so every description reads as it was written.
template <typename A>
constexpr TPropertyInfo IgnoredProperty(std::string_view name) {
    return {name,
            Published::KindOf<A>(),
            Published::IdentsOf<A>(),
            [](TObject&, const TPropertyArgument&) { return true; },
            nullptr,
            Published::MinOf<A>(),
            Published::MaxOf<A>()};
}

template <typename>
struct FieldTraits;
template <typename C, typename F>
struct FieldTraits<F * C::*> {
    using Class = C;
    using Field = F;
};

template <auto Member>
constexpr TFieldInfo Field(std::string_view name) {
    using Traits = FieldTraits<decltype(Member)>;
    return {name, &Traits::Field::ClassInfo, [](TObject& owner, TComponent* value) {
                static_cast<typename Traits::Class&>(owner).*Member =
                    static_cast<typename Traits::Field*>(value);
            }};
}

template <auto Member>
constexpr TMethodInfo Method(std::string_view name) {
    using Traits = Published::MemberTraits<decltype(Member)>;
    return {name, [](TObject* self, TObject* sender) {
                (static_cast<typename Traits::Class*>(self)->*Member)(sender);
            }};
}

template <typename T>
TComponent* CreateInstance(TComponent* owner) {
    return new T(owner);
}

template <typename P>
constexpr const TClassInfo* ParentInfoOf() {
    if constexpr (std::is_same_v<P, std::nullptr_t>)
        return nullptr;
    else
        return &P::ClassInfo();
}

// In a class body: the run-time type information of the class.
#define FB_CLASS()                                                                                 \
public:                                                                                            \
    const TClassInfo& ClassType() const override;                                                  \
    static const TClassInfo& ClassInfo();

// In a source file: defines what FB_CLASS declared; designated TClassInfo members may follow.
#define FB_CLASS_INFO(Class, ParentClass, ...)                                                     \
    const TClassInfo& Class::ClassType() const {                                                   \
        return ClassInfo();                                                                        \
    }                                                                                              \
    const TClassInfo& Class::ClassInfo() {                                                         \
        static const TClassInfo info{                                                              \
            .Name = #Class, .Parent = ParentInfoOf<ParentClass>() __VA_OPT__(, ) __VA_ARGS__};     \
        return info;                                                                               \
    }
