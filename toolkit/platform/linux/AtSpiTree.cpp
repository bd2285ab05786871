#include "toolkit/platform/linux/AtSpiTree.h"

#include "toolkit/objects/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

constexpr std::string_view RootPath = "/org/a11y/atspi/accessible/root";
constexpr std::string_view ObjectPathPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* NullPath = "/org/a11y/atspi/null";
constexpr std::string_view CachePath = "/org/a11y/atspi/cache";

constexpr std::string_view AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr std::string_view ApplicationInterface = "org.a11y.atspi.Application";
constexpr std::string_view ComponentInterface = "org.a11y.atspi.Component";
constexpr std::string_view ActionInterface = "org.a11y.atspi.Action";
constexpr std::string_view TextInterface = "org.a11y.atspi.Text";
constexpr std::string_view PropertiesInterface = "org.freedesktop.DBus.Properties";

constexpr const char* UnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr const char* UnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* InvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// AT-SPI2's numbers for roles, states and coordinates.
enum : std::uint32_t { RoleFrame = 23, RoleLabel = 29, RolePushButton = 43, RoleApplication = 75 };
enum : int {
    StateEnabled = 8,
    StateFocusable = 11,
    StateFocused = 12,
    StateSensitive = 24,
    StateShowing = 25,
    StateVisible = 30,
};
constexpr std::uint32_t ScreenCoordinates = 0;
enum : std::uint32_t { LayerWidget = 3, LayerWindow = 7 };

// Appends to a message, or to a container in it, which closes when the writer goes.
class Writer {
public:
    explicit Writer(DBusMessage* message) { dbus_message_iter_init_append(message, &FIter); }
    Writer(DBusMessageIter& parent, int type, const char* signature) : FParent(&parent) {
        dbus_message_iter_open_container(&parent, type, signature, &FIter);
    }
    ~Writer() {
        if (FParent) dbus_message_iter_close_container(FParent, &FIter);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Writer& String(const std::string& text) { return Basic(DBUS_TYPE_STRING, text.c_str()); }
    Writer& Path(const std::string& path) { return Basic(DBUS_TYPE_OBJECT_PATH, path.c_str()); }
    Writer& Int(std::int32_t value) { return Append(DBUS_TYPE_INT32, &value); }
    Writer& UInt(std::uint32_t value) { return Append(DBUS_TYPE_UINT32, &value); }
    Writer& Short(std::int16_t value) { return Append(DBUS_TYPE_INT16, &value); }
    Writer& Bool(bool value) {
        const dbus_bool_t flag = value;
        return Append(DBUS_TYPE_BOOLEAN, &flag);
    }
    Writer& Double(double value) { return Append(DBUS_TYPE_DOUBLE, &value); }
    Writer& Reference(const AtSpiReference& reference) {
        Writer(FIter, DBUS_TYPE_STRUCT, nullptr).String(reference.Name).Path(reference.Path);
        return *this;
    }
    Writer Struct() { return Writer(FIter, DBUS_TYPE_STRUCT, nullptr); }
    Writer Array(const char* elements) { return Writer(FIter, DBUS_TYPE_ARRAY, elements); }
    Writer Variant(const char* signature) { return Writer(FIter, DBUS_TYPE_VARIANT, signature); }
    Writer Entry() { return Writer(FIter, DBUS_TYPE_DICT_ENTRY, nullptr); }
    DBusMessageIter& Iter() { return FIter; }

private:
    Writer& Basic(int type, const char* text) { return Append(type, &text); }
    Writer& Append(int type, const void* value) {
        dbus_message_iter_append_basic(&FIter, type, value);
        return *this;
    }

    DBusMessageIter FIter;
    DBusMessageIter* FParent = nullptr;
};

Message Error(DBusMessage* call, const char* name, const std::string& text) {
    return Message(dbus_message_new_error(call, name, text.c_str()));
}

Message Return(DBusMessage* call) {
    return Message(dbus_message_new_method_return(call));
}

bool Arguments(DBusMessage* call, const char* signature) {
    return dbus_message_has_signature(call, signature);
}

// The call's first argument, which its signature says is a 32-bit integer.
std::int32_t FirstInt(DBusMessage* call) {
    DBusMessageIter iter;
    dbus_int32_t value = 0;
    if (dbus_message_iter_init(call, &iter)) dbus_message_iter_get_basic(&iter, &value);
    return value;
}

std::uint32_t LastUInt(DBusMessage* call) {
    DBusMessageIter iter;
    dbus_uint32_t value = 0;
    if (!dbus_message_iter_init(call, &iter)) return value;
    do {
        if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_UINT32)
            dbus_message_iter_get_basic(&iter, &value);
    } while (dbus_message_iter_next(&iter));
    return value;
}

std::vector<std::string> Strings(DBusMessage* call) {
    std::vector<std::string> strings;
    DBusMessageIter iter;
    if (!dbus_message_iter_init(call, &iter)) return strings;
    do {
        if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) continue;
        const char* text = nullptr;
        dbus_message_iter_get_basic(&iter, &text);
        strings.emplace_back(text);
    } while (dbus_message_iter_next(&iter));
    return strings;
}

// A string of code points [start, end), end -1 meaning the whole rest.
std::string Slice(const std::string& utf8, int start, int end) {
    const std::u32string text = Unicode::FromUtf8(utf8);
    const int size = static_cast<int>(text.size());
    const int from = std::clamp(start, 0, size);
    const int to = end < 0 ? size : std::clamp(end, from, size);
    return Unicode::ToUtf8(std::u32string_view(text).substr(from, to - from));
}

int Characters(const std::string& utf8) {
    return static_cast<int>(Unicode::FromUtf8(utf8).size());
}

void AddState(std::uint32_t (&states)[2], int state) {
    states[state / 32] |= 1u << (state % 32);
}

Message Signal(const std::string& path, const char* interface, const char* member,
               const std::string& detail, int detail1, int detail2, const std::string& text) {
    Message signal(dbus_message_new_signal(path.c_str(), interface, member));
    if (!signal) return signal;
    Writer writer(signal.get());
    writer.String(detail).Int(detail1).Int(detail2);
    writer.Variant("s").String(text);
    writer.Array("{sv}");
    return signal;
}

} // namespace

void AtSpiTree::Add(AccessibleFrame& window, std::string applicationTitle) {
    Frame frame{&window, FNextId++, std::move(applicationTitle), {}, -1};
    AccessibleTree& content = window.Content();
    for (int i = 0; i < content.AccessibleChildCount(); ++i) {
        const auto node = content.AccessibleChild(i);
        frame.TextsTold.push_back(node ? node->Name : std::string());
    }
    FFrames.push_back(std::move(frame));
}

void AtSpiTree::Remove(AccessibleFrame& window) {
    std::erase_if(FFrames, [&](const Frame& frame) { return frame.Window == &window; });
}

AtSpiReference AtSpiTree::Root() const {
    return {FUniqueName, std::string(RootPath)};
}

Message AtSpiTree::Embedding() const {
    Message embed(dbus_message_new_method_call("org.a11y.atspi.Registry",
                                               std::string(RootPath).c_str(),
                                               "org.a11y.atspi.Socket", "Embed"));
    if (embed) Writer(embed.get()).Reference(Root());
    return embed;
}

void AtSpiTree::SetDesktop(DBusMessage* reply) {
    DBusMessageIter iter, reference;
    if (!dbus_message_has_signature(reply, "(so)")) return;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_recurse(&iter, &reference);
    const char* name = nullptr;
    const char* path = nullptr;
    dbus_message_iter_get_basic(&reference, &name);
    dbus_message_iter_next(&reference);
    dbus_message_iter_get_basic(&reference, &path);
    FDesktop = {name, path};
}

AtSpiTree::Frame* AtSpiTree::FrameOf(const AccessibleFrame& window) {
    const auto found = std::ranges::find(FFrames, &window, &Frame::Window);
    return found == FFrames.end() ? nullptr : &*found;
}

std::optional<AtSpiTree::Object> AtSpiTree::Find(std::string_view path) const {
    if (path == RootPath) return Object{};
    if (!path.starts_with(ObjectPathPrefix)) return std::nullopt;
    path.remove_prefix(ObjectPathPrefix.size());
    const auto number = [&](int& value) {
        const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), value);
        if (error != std::errc() || end == path.data() || value < 0) return false;
        path.remove_prefix(static_cast<std::size_t>(end - path.data()));
        return true;
    };
    int id = 0;
    if (!number(id)) return std::nullopt;
    const auto frame = std::ranges::find(FFrames, id, &Frame::Id);
    if (frame == FFrames.end()) return std::nullopt;
    if (path.empty()) return Object{&*frame, -1};
    int child = 0;
    if (path[0] != '_' || (path.remove_prefix(1), !number(child)) || !path.empty())
        return std::nullopt;
    if (child >= frame->Window->Content().AccessibleChildCount()) return std::nullopt;
    return Object{&*frame, child};
}

AtSpiReference AtSpiTree::ReferenceOf(const Object& object) const {
    if (!object.Owner) return Root();
    std::string path = std::string(ObjectPathPrefix) + std::to_string(object.Owner->Id);
    if (object.Child >= 0) path.append(1, '_').append(std::to_string(object.Child));
    return {FUniqueName, path};
}

Message AtSpiTree::Answer(DBusMessage* call, std::function<void()>& then) {
    const char* path = dbus_message_get_path(call);
    const char* interfaceName = dbus_message_get_interface(call);
    const char* memberName = dbus_message_get_member(call);
    Message answer;
    const auto object = path ? Find(path) : std::nullopt;
    if (path && std::string_view(path) == CachePath &&
        dbus_message_is_method_call(call, "org.a11y.atspi.Cache", "GetItems")) {
        // Nothing is cached ahead: a client asks each object as it goes.
        answer = Return(call);
        Writer(answer.get()).Array("((so)(so)(so)iiassusau)");
    } else if (!object) {
        answer = Error(call, UnknownObject, std::string("no object ") + (path ? path : ""));
    } else if (!interfaceName || !memberName) {
        answer = Error(call, UnknownMethod, "a call names its interface and method here");
    } else {
        const std::string_view interface = interfaceName, member = memberName;
        const bool child = object->Child >= 0;
        if (child && !object->Owner->Window->Content().AccessibleChild(object->Child)) {
            answer = Error(call, UnknownObject, std::string("no object ") + path);
        } else if (interface == AccessibleInterface) {
            answer = AnswerAccessible(call, *object, member);
        } else if (interface == PropertiesInterface) {
            answer = AnswerProperty(call, *object, member);
        } else if (interface == ComponentInterface && object->Owner) {
            answer = AnswerComponent(call, *object, member);
        } else if (interface == ActionInterface && child) {
            answer = AnswerAction(call, *object, member, then);
        } else if (interface == TextInterface && child) {
            answer = AnswerText(call, *object, member);
        }
        if (!answer)
            answer = Error(call, UnknownMethod,
                           std::string("no method ") + memberName + " in " + interfaceName);
    }
    if (dbus_message_get_no_reply(call)) return nullptr;
    return answer;
}

AtSpiTree::Facts AtSpiTree::Describe(const Object& object) const {
    Facts facts{};
    if (!object.Owner) {
        facts.Role = RoleApplication;
        facts.RoleName = "application";
        facts.Name = FFrames.empty() ? std::string() : FFrames.front().ApplicationTitle;
        facts.Parent = FDesktop;
        facts.IndexInParent = -1;
        for (const Frame& frame : FFrames)
            facts.Children.push_back(ReferenceOf({&frame, -1}));
        facts.Interfaces = {std::string(AccessibleInterface), std::string(ApplicationInterface)};
        return facts;
    }
    const AccessibleFrame& window = *object.Owner->Window;
    if (object.Child < 0) {
        facts.Role = RoleFrame;
        facts.RoleName = "frame";
        facts.Name = window.Caption();
        facts.Parent = Root();
        facts.IndexInParent = static_cast<int>(object.Owner - FFrames.data());
        for (int i = 0; i < window.Content().AccessibleChildCount(); ++i)
            facts.Children.push_back(ReferenceOf({object.Owner, i}));
        facts.Interfaces = {std::string(AccessibleInterface), std::string(ComponentInterface)};
        for (const int state : {StateEnabled, StateSensitive, StateShowing, StateVisible})
            AddState(facts.States, state);
        return facts;
    }
    facts.Node = window.Content().AccessibleChild(object.Child);
    const AccessibleNode& node = *facts.Node;
    const bool button = node.Role == AccessibleRole::PushButton;
    facts.Role = button ? RolePushButton : RoleLabel;
    facts.RoleName = button ? "push button" : "label";
    facts.Name = node.Name;
    facts.Description = node.Description;
    facts.Parent = ReferenceOf({object.Owner, -1});
    facts.IndexInParent = object.Child;
    facts.Interfaces = {std::string(AccessibleInterface), std::string(ComponentInterface)};
    if (node.Clickable) facts.Interfaces.emplace_back(ActionInterface);
    if (!button) facts.Interfaces.emplace_back(TextInterface);
    if (node.Enabled) {
        AddState(facts.States, StateEnabled);
        AddState(facts.States, StateSensitive);
    }
    if (node.Visible) {
        AddState(facts.States, StateVisible);
        AddState(facts.States, StateShowing);
    }
    if (node.Focusable) AddState(facts.States, StateFocusable);
    if (node.Focused) AddState(facts.States, StateFocused);
    return facts;
}

TRect AtSpiTree::Extents(const Object& object, const Facts& facts,
                         std::uint32_t coordinates) const {
    const AccessibleFrame& window = *object.Owner->Window;
    TPoint origin{0, 0};
    if (coordinates == ScreenCoordinates)
        if (const auto onScreen = window.ClientOriginOnScreen()) origin = *onScreen;
    const TRect local = facts.Node
                            ? facts.Node->Bounds
                            : TRect{0, 0, window.ClientSize().Width, window.ClientSize().Height};
    return {local.Left + origin.X, local.Top + origin.Y, local.Right + origin.X,
            local.Bottom + origin.Y};
}

void AtSpiTree::WriteProperty(DBusMessageIter& to, const Object& object, const Facts& facts,
                              std::string_view interface, std::string_view name) const {
    const auto text = [&](const std::string& value) {
        Writer(to, DBUS_TYPE_VARIANT, "s").String(value);
    };
    const auto number = [&](int value) { Writer(to, DBUS_TYPE_VARIANT, "i").Int(value); };
    if (interface == AccessibleInterface) {
        if (name == "Name") return text(facts.Name);
        if (name == "Description") return text(facts.Description);
        if (name == "Parent")
            return void(Writer(to, DBUS_TYPE_VARIANT, "(so)").Reference(facts.Parent));
        if (name == "ChildCount") return number(static_cast<int>(facts.Children.size()));
        if (name == "Locale") return text("uk_UA.UTF-8");
        if (name == "AccessibleId" || name == "HelpText") return text("");
    } else if (interface == ApplicationInterface && !object.Owner) {
        if (name == "ToolkitName") return text("Fridgeboard");
        if (name == "Version") return text("1.0");
        if (name == "AtspiVersion") return text("2.1");
        if (name == "Id") return number(FApplicationId);
    } else if (interface == ActionInterface && facts.Node && facts.Node->Clickable) {
        if (name == "NActions") return number(1);
    } else if (interface == TextInterface && facts.Node &&
               facts.Node->Role == AccessibleRole::Label) {
        if (name == "CharacterCount") return number(Characters(facts.Name));
        if (name == "CaretOffset") return number(0);
    }
}

Message AtSpiTree::AnswerProperty(DBusMessage* call, const Object& object,
                                  std::string_view member) {
    const Facts facts = Describe(object);
    const std::vector<std::string> names = Strings(call);
    const auto has = [&](std::string_view interface) {
        return std::ranges::find(facts.Interfaces, interface) != facts.Interfaces.end();
    };
    if (member == "Get" && Arguments(call, "ss")) {
        if (!has(names[0])) return Error(call, InvalidArgs, "no interface " + names[0]);
        Message answer = Return(call);
        DBusMessageIter iter;
        dbus_message_iter_init_append(answer.get(), &iter);
        // A name it does not have leaves the answer without its value: an error instead.
        WriteProperty(iter, object, facts, names[0], names[1]);
        if (!dbus_message_has_signature(answer.get(), "v"))
            return Error(call, InvalidArgs, "no property " + names[1] + " in " + names[0]);
        return answer;
    }
    if (member == "GetAll" && Arguments(call, "s")) {
        if (!has(names[0])) return Error(call, InvalidArgs, "no interface " + names[0]);
        static const std::vector<std::pair<std::string_view, std::vector<const char*>>> all = {
            {AccessibleInterface,
             {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"}},
            {ApplicationInterface, {"ToolkitName", "Version", "AtspiVersion", "Id"}},
            {ActionInterface, {"NActions"}},
            {TextInterface, {"CharacterCount", "CaretOffset"}},
        };
        Message answer = Return(call);
        {
            Writer writer(answer.get());
            Writer dictionary = writer.Array("{sv}");
            for (const auto& [interface, properties] : all) {
                if (interface != names[0]) continue;
                for (const char* property : properties) {
                    Writer entry = dictionary.Entry();
                    entry.String(property);
                    WriteProperty(entry.Iter(), object, facts, interface, property);
                }
            }
        }
        return answer;
    }
    if (member == "Set" && Arguments(call, "ssv") && !object.Owner &&
        names[0] == ApplicationInterface && names[1] == "Id") {
        DBusMessageIter iter, value;
        dbus_message_iter_init(call, &iter);
        dbus_message_iter_next(&iter);
        dbus_message_iter_next(&iter);
        dbus_message_iter_recurse(&iter, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_INT32)
            return Error(call, InvalidArgs, "Id is an integer");
        dbus_int32_t id = 0;
        dbus_message_iter_get_basic(&value, &id);
        FApplicationId = id;
        return Return(call);
    }
    return nullptr;
}

Message AtSpiTree::AnswerAccessible(DBusMessage* call, const Object& object,
                                    std::string_view member) {
    const Facts facts = Describe(object);
    Message answer = Return(call);
    Writer writer(answer.get());
    if (member == "GetChildAtIndex" && Arguments(call, "i")) {
        const std::int32_t index = FirstInt(call);
        if (index < 0 || index >= static_cast<int>(facts.Children.size()))
            return Error(call, InvalidArgs, std::string("no child ").append(std::to_string(index)));
        writer.Reference(facts.Children[static_cast<std::size_t>(index)]);
    } else if (member == "GetChildren" && Arguments(call, "")) {
        Writer children = writer.Array("(so)");
        for (const AtSpiReference& child : facts.Children)
            children.Reference(child);
    } else if (member == "GetIndexInParent" && Arguments(call, "")) {
        writer.Int(facts.IndexInParent);
    } else if (member == "GetRelationSet" && Arguments(call, "")) {
        writer.Array("(ua(so))");
    } else if (member == "GetRole" && Arguments(call, "")) {
        writer.UInt(facts.Role);
    } else if ((member == "GetRoleName" || member == "GetLocalizedRoleName") &&
               Arguments(call, "")) {
        writer.String(facts.RoleName);
    } else if (member == "GetState" && Arguments(call, "")) {
        writer.Array("u").UInt(facts.States[0]).UInt(facts.States[1]);
    } else if (member == "GetAttributes" && Arguments(call, "")) {
        writer.Array("{ss}");
    } else if (member == "GetApplication" && Arguments(call, "")) {
        writer.Reference(Root());
    } else if (member == "GetInterfaces" && Arguments(call, "")) {
        Writer interfaces = writer.Array("s");
        for (const std::string& interface : facts.Interfaces)
            interfaces.String(interface);
    } else {
        return nullptr;
    }
    return answer;
}

Message AtSpiTree::AnswerComponent(DBusMessage* call, const Object& object,
                                   std::string_view member) {
    const Facts facts = Describe(object);
    Message answer = Return(call);
    Writer writer(answer.get());
    if (member == "GetExtents" && Arguments(call, "u")) {
        const TRect r = Extents(object, facts, LastUInt(call));
        writer.Struct().Int(r.Left).Int(r.Top).Int(r.Width()).Int(r.Height());
    } else if (member == "GetPosition" && Arguments(call, "u")) {
        const TRect r = Extents(object, facts, LastUInt(call));
        writer.Struct().Int(r.Left).Int(r.Top);
    } else if (member == "GetSize" && Arguments(call, "")) {
        const TRect r = Extents(object, facts, ScreenCoordinates);
        writer.Struct().Int(r.Width()).Int(r.Height());
    } else if ((member == "Contains" || member == "GetAccessibleAtPoint") &&
               Arguments(call, "iiu")) {
        DBusMessageIter iter;
        dbus_int32_t x = 0, y = 0;
        dbus_message_iter_init(call, &iter);
        dbus_message_iter_get_basic(&iter, &x);
        dbus_message_iter_next(&iter);
        dbus_message_iter_get_basic(&iter, &y);
        const std::uint32_t coordinates = LastUInt(call);
        const TPoint at{x, y};
        if (member == "Contains") {
            writer.Bool(Extents(object, facts, coordinates).Contains(at));
        } else {
            // The topmost child there: the last created first.
            AtSpiReference found{"", NullPath};
            for (int i = static_cast<int>(facts.Children.size()) - 1; i >= 0; --i) {
                const Object child{object.Owner, i};
                if (Extents(child, Describe(child), coordinates).Contains(at)) {
                    found = facts.Children[static_cast<std::size_t>(i)];
                    break;
                }
            }
            writer.Reference(found);
        }
    } else if (member == "GetLayer" && Arguments(call, "")) {
        writer.UInt(facts.Node ? LayerWidget : LayerWindow);
    } else if (member == "GetMDIZOrder" && Arguments(call, "")) {
        writer.Short(0);
    } else if (member == "GrabFocus" && Arguments(call, "")) {
        writer.Bool(false);
    } else if (member == "GetAlpha" && Arguments(call, "")) {
        writer.Double(1.0);
    } else {
        return nullptr;
    }
    return answer;
}

Message AtSpiTree::AnswerAction(DBusMessage* call, const Object& object, std::string_view member,
                                std::function<void()>& then) {
    const Facts facts = Describe(object);
    if (!facts.Node->Clickable) return nullptr;
    Message answer = Return(call);
    Writer writer(answer.get());
    if (member == "GetActions" && Arguments(call, "")) {
        writer.Array("(sss)").Struct().String("click").String("").String("");
        return answer;
    }
    if (!Arguments(call, "i")) return nullptr;
    if (FirstInt(call) != 0) return Error(call, InvalidArgs, "a button has one action, 0");
    if (member == "GetName") {
        writer.String("click");
    } else if (member == "GetLocalizedName") {
        writer.String(AccessibleClickName);
    } else if (member == "GetDescription" || member == "GetKeyBinding") {
        writer.String("");
    } else if (member == "DoAction") {
        writer.Bool(true);
        AccessibleTree& content = object.Owner->Window->Content();
        then = [&content, child = object.Child] { content.DoAccessibleAction(child); };
    } else {
        return nullptr;
    }
    return answer;
}

Message AtSpiTree::AnswerText(DBusMessage* call, const Object& object, std::string_view member) {
    const Facts facts = Describe(object);
    if (facts.Node->Role != AccessibleRole::Label) return nullptr;
    const std::string& text = facts.Name;
    Message answer = Return(call);
    Writer writer(answer.get());
    if (member == "GetText" && Arguments(call, "ii")) {
        DBusMessageIter iter;
        dbus_int32_t start = 0, end = 0;
        dbus_message_iter_init(call, &iter);
        dbus_message_iter_get_basic(&iter, &start);
        dbus_message_iter_next(&iter);
        dbus_message_iter_get_basic(&iter, &end);
        writer.String(Slice(text, start, end));
    } else if (member == "GetCharacterAtOffset" && Arguments(call, "i")) {
        const std::u32string characters = Unicode::FromUtf8(text);
        const std::int32_t offset = FirstInt(call);
        writer.Int(offset >= 0 && offset < static_cast<int>(characters.size())
                       ? static_cast<std::int32_t>(characters[static_cast<std::size_t>(offset)])
                       : 0);
    } else if ((member == "GetStringAtOffset" || member == "GetTextAtOffset") &&
               Arguments(call, "iu")) {
        // One line, one sentence: every granularity but a character's gives the whole text.
        const std::int32_t offset = FirstInt(call);
        const bool character = member == "GetStringAtOffset" && LastUInt(call) == 0;
        if (character) {
            writer.String(Slice(text, offset, offset + 1)).Int(offset).Int(offset + 1);
        } else {
            writer.String(text).Int(0).Int(Characters(text));
        }
    } else if ((member == "GetNSelections" || member == "GetCaretOffset") && Arguments(call, "")) {
        writer.Int(0);
    } else {
        return nullptr;
    }
    return answer;
}

std::vector<Message> AtSpiTree::NameChanged(const AccessibleFrame& window, int index, bool tell) {
    std::vector<Message> signals;
    Frame* frame = FrameOf(window);
    if (!frame || index < 0) return signals;
    const auto node = window.Content().AccessibleChild(index);
    if (!node) return signals;
    if (frame->TextsTold.size() <= static_cast<std::size_t>(index))
        frame->TextsTold.resize(static_cast<std::size_t>(index) + 1);
    const std::string told =
        std::exchange(frame->TextsTold[static_cast<std::size_t>(index)], node->Name);
    if (!tell) return signals;
    const std::string path = ReferenceOf({frame, index}).Path;
    constexpr const char* Events = "org.a11y.atspi.Event.Object";
    signals.push_back(Signal(path, Events, "PropertyChange", "accessible-name", 0, 0, node->Name));
    if (node->Role != AccessibleRole::Label) return signals;
    if (!told.empty())
        signals.push_back(Signal(path, Events, "TextChanged", "delete", 0, Characters(told), told));
    if (!node->Name.empty()) {
        signals.push_back(
            Signal(path, Events, "TextChanged", "insert", 0, Characters(node->Name), node->Name));
        // Said politely, after what the reader is saying now.
        signals.push_back(Signal(path, Events, "Announcement", "", 1, 0, node->Name));
    }
    return signals;
}

std::vector<Message> AtSpiTree::FocusChanged(const AccessibleFrame& window, int index, bool tell) {
    std::vector<Message> signals;
    Frame* frame = FrameOf(window);
    if (!frame) return signals;
    const int previous = std::exchange(frame->Focused, index);
    if (!tell) return signals;
    constexpr const char* Events = "org.a11y.atspi.Event.Object";
    if (previous >= 0)
        signals.push_back(Signal(ReferenceOf({frame, previous}).Path, Events, "StateChanged",
                                 "focused", 0, 0, ""));
    if (index < 0) return signals;
    const std::string path = ReferenceOf({frame, index}).Path;
    signals.push_back(Signal(path, Events, "StateChanged", "focused", 1, 0, ""));
    signals.push_back(Signal(path, "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, ""));
    return signals;
}

} // namespace Platform
