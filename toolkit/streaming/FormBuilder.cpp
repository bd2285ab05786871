#include "toolkit/streaming/FormBuilder.h"

#include "toolkit/streaming/Extended.h"

#include <limits>
#include <optional>
#include <string>

namespace Streaming {
namespace {

// Currency and QWord are left out, so an integer property refuses them even though a currency is
// also kept in Integer.
bool IsInteger(ValueKind kind) {
    return kind == ValueKind::Int8 || kind == ValueKind::Int16 || kind == ValueKind::Int32 ||
           kind == ValueKind::Int64;
}

class Builder {
public:
    Builder(TComponent& root, const BuildOptions& options) : FRoot(root), FOptions(options) {}

    Result<std::vector<TComponent*>, StreamError> Build(const ObjectRecord& record) {
        // Tested before the root is touched, so a record for another class leaves it unchanged.
        if (!SameIdentifier(record.ClassName, FRoot.ClassType().Name))
            return Fail(ErrorKind::UnknownClass, record.ClassName, record, record.Name);
        FRoot.SetName(record.Name);
        // Set before the first property is applied, so that setters already run in the loading
        // state.
        FRoot.SetLoading(true);
        FBuilt.push_back(&FRoot);
        TRY(BuildRecord(record, FRoot, record.Name));
        // The move is needed because FBuilt is a member, which a plain return would copy. It also
        // leaves the builder fit for one Build only.
        return std::move(FBuilt);
    }

private:
    Result<void, StreamError> BuildRecord(const ObjectRecord& record, TComponent& instance,
                                          const std::string& path) {
        for (const Property& property : record.Properties)
            TRY(ApplyProperty(instance, property, path));
        for (const ObjectRecord& child : record.Children) {
            // Names are joined from the root down, as in Form1.Panel1.Button1, and serve only to
            // say where an error lies.
            const std::string childPath = path + "." + child.Name;
            TComponent* component = TRY(CreateChild(child, instance, childPath));
            TRY(BuildRecord(child, *component, childPath));
        }
        return {};
    }

    Result<TComponent*, StreamError> CreateChild(const ObjectRecord& child, TComponent& parent,
                                                 const std::string& path) {
        const TClassInfo* info = FindChildClass(child.ClassName);
        // A class without a Create function cannot be instantiated, so it is refused like an
        // unknown one.
        if (!info || !info->Create)
            return Fail(ErrorKind::UnknownClass, child.ClassName, child, path);
        // Looked up in the root's class at every depth, so a button inside a panel still lands in
        // the form's field. A child with no such field is built all the same.
        const TFieldInfo* field = FRoot.ClassType().FindField(child.Name);
        // Tested before anything is created, because Assign below stores the component in a field
        // of that class.
        if (field && !info->InheritsFrom(field->FieldClass()))
            return Fail(ErrorKind::UnknownClass,
                        child.ClassName + " is not a " + std::string(field->FieldClass().Name) +
                            " for field " + child.Name,
                        child, path);
        // Create is given the root however deep the child is; the immediate parent is set
        // separately below.
        TComponent* component = info->Create(&FRoot);
        component->SetLoading(true);
        component->SetName(child.Name);
        if (field) field->Assign(FRoot, component);
        component->SetParentComponent(&parent);
        FBuilt.push_back(component);
        return component;
    }

    // A form knows the classes of its published fields, so they need no registration; any
    // other class must be in the registry the caller gives.
    const TClassInfo* FindChildClass(std::string_view name) const {
        // Goes from the root's class up through its ancestors and takes the first field class with
        // that name, before the registry is asked. The field that supplies the class need not be
        // the one named like the child.
        for (const TClassInfo* c = &FRoot.ClassType(); c; c = c->Parent)
            for (const TFieldInfo& field : c->Fields)
                if (SameIdentifier(field.FieldClass().Name, name)) return &field.FieldClass();
        return FOptions.Classes ? FOptions.Classes->Find(name) : nullptr;
    }

    Result<void, StreamError> ApplyProperty(TComponent& instance, const Property& property,
                                            const std::string& path) {
        TObject* target = &instance;
        std::string_view rest = property.Name;
        const TPropertyInfo* info = nullptr;
        while (true) {
            // A dotted name is followed one segment at a time. For Font.Size, Font must be an
            // object property, its Get yields the object, and Size is then looked up in that
            // object's class. The loop ends with info describing the last segment and target the
            // object that has it.
            const std::size_t dot = rest.find('.');
            const std::string_view segment = rest.substr(0, dot);
            info = target->ClassType().FindProperty(segment);
            if (!info) return Fail(ErrorKind::UnknownProperty, property.Name, property, path);
            if (dot == std::string_view::npos) break;
            if (info->Kind != TPropertyKind::Object)
                return Fail(ErrorKind::UnknownProperty, property.Name, property, path);
            target = info->Get(*target);
            rest = rest.substr(dot + 1);
        }
        // The value is converted in full before Set is called, so one of the wrong kind or range
        // does not reach the object.
        const TPropertyArgument argument = TRY(Convert(*info, property, path));
        if (!info->Set(*target, argument))
            return Fail(ErrorKind::BadValue, "malformed data", property, path);
        return {};
    }

    Result<TPropertyArgument, StreamError>
    Convert(const TPropertyInfo& info, const Property& property, const std::string& path) const {
        const Value& value = property.Data;
        const auto wrongKind = [&] {
            return Fail(ErrorKind::WrongValueKind,
                        "kind " + std::to_string(static_cast<int>(value.Kind)), property, path);
        };
        switch (info.Kind) {
        case TPropertyKind::Integer:
            if (!IsInteger(value.Kind)) return wrongKind();
            return InRange(info, property, path);
        case TPropertyKind::Boolean:
            if (value.Kind != ValueKind::True && value.Kind != ValueKind::False) return wrongKind();
            // A boolean travels as the integer 0 or 1.
            return TPropertyArgument(std::int64_t{value.Kind == ValueKind::True});
        case TPropertyKind::Float:
            if (const auto real = ToFloat(value)) return TPropertyArgument(*real);
            return wrongKind();
        case TPropertyKind::String:
            if (const auto text = ToString(value)) return TPropertyArgument(*text);
            return wrongKind();
        case TPropertyKind::Enumeration:
        case TPropertyKind::IdentOrInteger:
            // Both kinds accept an identifier from the property's table, but only IdentOrInteger
            // also takes a plain number within its range.
            if (info.Kind == TPropertyKind::IdentOrInteger && IsInteger(value.Kind))
                return InRange(info, property, path);
            if (value.Kind != ValueKind::Ident) return wrongKind();
            if (const auto ordinal = Lookup(info, value.Bytes)) return TPropertyArgument(*ordinal);
            return Fail(ErrorKind::BadValue, value.Bytes, property, path);
        case TPropertyKind::Set: {
            if (value.Kind != ValueKind::Set) return wrongKind();
            std::int64_t bits = 0;
            for (const std::string& element : value.Elements) {
                const auto ordinal = Lookup(info, element);
                if (!ordinal) return Fail(ErrorKind::BadValue, element, property, path);
                // An element's ordinal is its bit number, so ordinals 0 and 3 give 9. A repeated
                // element changes nothing.
                bits |= std::int64_t{1} << *ordinal;
            }
            return TPropertyArgument(bits);
        }
        case TPropertyKind::Event: {
            if (value.Kind == ValueKind::Nil) return TPropertyArgument(TNotifyEvent{});
            if (value.Kind != ValueKind::Ident) return wrongKind();
            // Handlers are methods of the root, whichever component has the event, so the name is
            // looked up in the root's class and bound to the root. A Nil value gives an empty
            // event instead.
            const TMethodInfo* method = FRoot.ClassType().FindMethod(value.Bytes);
            if (!method) return Fail(ErrorKind::UnknownHandler, value.Bytes, property, path);
            return TPropertyArgument(TNotifyEvent{&FRoot, method->Code});
        }
        case TPropertyKind::Binary:
            if (value.Kind != ValueKind::Binary) return wrongKind();
            // The span points into the record's own bytes, which live past the Set call that
            // follows in ApplyProperty.
            return TPropertyArgument(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(value.Bytes.data()), value.Bytes.size()));
        // An object property takes no value itself; its parts are set through dotted names.
        case TPropertyKind::Object:
            break;
        }
        return wrongKind();
    }

    // An integer the property's type cannot hold is refused, never wrapped into another value.
    static Result<TPropertyArgument, StreamError>
    InRange(const TPropertyInfo& info, const Property& property, const std::string& path) {
        const std::int64_t value = property.Data.Integer;
        if (value < info.Min || value > info.Max)
            return Fail(ErrorKind::BadValue,
                        std::to_string(value) + " out of range " + std::to_string(info.Min) + ".." +
                            std::to_string(info.Max),
                        property, path);
        return TPropertyArgument(value);
    }

    // The first match wins. No match is not yet an error, as the caller knows which name to
    // report.
    static std::optional<std::int64_t> Lookup(const TPropertyInfo& info, std::string_view name) {
        for (const TIdentEntry& entry : info.Idents)
            if (SameIdentifier(entry.Name, name)) return entry.Value;
        return std::nullopt;
    }

    std::optional<double> ToFloat(const Value& value) const {
        switch (value.Kind) {
        case ValueKind::Extended:
            return ExtendedToDouble(value.ExtendedBytes);
        case ValueKind::Single:
        case ValueKind::Date:
            return value.Real;
        case ValueKind::Currency:
            // A currency is an integer count of ten-thousandths: 125000 is 12.5.
            return static_cast<double>(value.Integer) / 10000.0;
        case ValueKind::Kind21:
            // The reader fills Real for this kind in dialect A and Wide otherwise, so
            // SourceDialect must be the dialect the stream was read with. ToString makes the
            // opposite choice.
            if (FOptions.SourceDialect == Dialect::A) return value.Real;
            return std::nullopt;
        default:
            // Integers are accepted for float properties; beyond 2^53 the nearest double is taken.
            if (IsInteger(value.Kind)) return static_cast<double>(value.Integer);
            return std::nullopt;
        }
    }

    std::optional<TString> ToString(const Value& value) const {
        switch (value.Kind) {
        case ValueKind::String:
        case ValueKind::LString:
            // Edition B's library keeps UTF-8 in 8-bit strings; edition A's writes 8-bit strings
            // only for text its code page holds, which for ours is Latin-1.
            if (FOptions.SourceDialect == Dialect::B) return TString::FromUtf8Bytes(value.Bytes);
            return TString(Latin1ToUtf16(value.Bytes));
        case ValueKind::Utf8String:
            return TString::FromUtf8Bytes(value.Bytes);
        case ValueKind::WString:
            return TString(value.Wide);
        case ValueKind::Kind21:
            if (FOptions.SourceDialect == Dialect::B) return TString(value.Wide);
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    static std::u16string Latin1ToUtf16(std::string_view bytes) {
        std::u16string out;
        out.reserve(bytes.size());
        for (char c : bytes)
            out.push_back(static_cast<unsigned char>(c));
        return out;
    }

    template <typename Where>
    static StreamError Fail(ErrorKind kind, std::string detail, const Where& where,
                            const std::string& path) {
        std::string property;
        if constexpr (std::is_same_v<Where, Property>) property = where.Name;
        return {.Kind = kind,
                .Detail = std::move(detail),
                .Offset = where.Offset,
                .ComponentPath = path,
                .Property = std::move(property),
                .Line = where.Line,
                .Column = where.Column};
    }

    TComponent& FRoot;
    // Kept by reference, so the options must outlive the builder.
    const BuildOptions& FOptions;
    std::vector<TComponent*> FBuilt;
};

} // namespace

Result<std::vector<TComponent*>, StreamError>
BuildComponents(const ObjectRecord& record, TComponent& root, const BuildOptions& options) {
    return Builder(root, options).Build(record);
}

} // namespace Streaming
