#include "toolkit/platform/linux/AtSpiBridge.h"

#include "toolkit/platform/linux/DBusLibrary.h"

#include <cerrno>

namespace Platform {

namespace {

constexpr const char* LauncherName = "org.a11y.Bus";
constexpr const char* LauncherPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";

Message Call(const char* destination, const char* path, const char* interface, const char* member) {
    return Message(dbus_message_new_method_call(destination, path, interface, member));
}

// A call on the session bus, which must start nothing: where no launcher runs, no screen reader
// is there to want one.
Message SessionCall(const char* destination, const char* path, const char* interface,
                    const char* member) {
    Message call = Call(destination, path, interface, member);
    if (call) dbus_message_set_auto_start(call.get(), false);
    return call;
}

// Whether the message's arguments, from the iterator on, hold the boolean "IsEnabled" true:
// a variant (Get's answer) or a dictionary of them (PropertiesChanged).
bool SaysEnabled(DBusMessageIter& iter, bool inDictionary) {
    const int type = dbus_message_iter_get_arg_type(&iter);
    if (type == DBUS_TYPE_VARIANT && !inDictionary) {
        DBusMessageIter value;
        dbus_message_iter_recurse(&iter, &value);
        dbus_bool_t enabled = false;
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) return false;
        dbus_message_iter_get_basic(&value, &enabled);
        return enabled;
    }
    if (type != DBUS_TYPE_ARRAY) return false;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&iter, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        const char* key = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&entry, &key);
            if (std::string_view(key) == "IsEnabled" && dbus_message_iter_next(&entry) &&
                SaysEnabled(entry, false))
                return true;
        }
        dbus_message_iter_next(&entries);
    }
    return false;
}

} // namespace

AtSpiBridge::~AtSpiBridge() = default;

void AtSpiBridge::Start() {
    if (FStarted) return;
    FStarted = true;
    const auto address = SessionBusAddress();
    if (!address || !LoadDBus().empty()) return;
    FSession = BusConnection::Open(*address, [this] {
        // Told of the switch from now on, then asked where it stands.
        Message match = Call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "AddMatch");
        const char* rule = "type='signal',interface='org.freedesktop.DBus.Properties',"
                           "member='PropertiesChanged',path='/org/a11y/bus',"
                           "arg0='org.a11y.Status'";
        dbus_message_append_args(match.get(), DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID);
        FSession->Call(std::move(match), [](DBusMessage*) {});
        AskWhetherEnabled();
    });
}

void AtSpiBridge::AskWhetherEnabled() {
    Message get = SessionCall(LauncherName, LauncherPath, PropertiesInterface, "Get");
    const char* interface = StatusInterface;
    const char* property = "IsEnabled";
    dbus_message_append_args(get.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    // Without a launcher running, the error answer: the board waits for the switch.
    FSession->Call(std::move(get), [this](DBusMessage* reply) {
        DBusMessageIter iter;
        if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_iter_init(reply, &iter) && SaysEnabled(iter, false))
            Enabled();
    });
}

void AtSpiBridge::Enabled() {
    if (FRegistering) return;
    FRegistering = true;
    FSession->Call(SessionCall(LauncherName, LauncherPath, "org.a11y.Bus", "GetAddress"),
                   [this](DBusMessage* reply) {
                       const char* address = nullptr;
                       if (reply &&
                           dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
                           dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address,
                                                 DBUS_TYPE_INVALID))
                           Register(address);
                       else
                           FRegistering = false;
                   });
}

void AtSpiBridge::Register(const std::string& address) {
    FAccessibility = BusConnection::Open(address, [this] {
        FTree.SetUniqueName(FAccessibility->UniqueName());
        FRegistered = true;
        FAccessibility->Call(FTree.Embedding(), [this](DBusMessage* reply) {
            if (reply) FTree.SetDesktop(reply);
        });
    });
    if (!FAccessibility) FRegistering = false;
}

bool AtSpiBridge::Wait(std::span<pollfd> own) {
    std::vector<pollfd> fds(own.begin(), own.end());
    std::vector<BusConnection*> polled;
    for (BusConnection* bus : {FSession.get(), FAccessibility.get()}) {
        if (!bus || bus->Fd() < 0) continue;
        polled.push_back(bus);
        fds.push_back(
            {bus->Fd(), static_cast<short>(POLLIN | (bus->WantsToWrite() ? POLLOUT : 0)), 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
        for (pollfd& fd : own)
            fd.revents = 0;
        return errno == EINTR;
    }
    for (std::size_t i = 0; i < own.size(); ++i)
        own[i].revents = fds[i].revents;
    for (std::size_t i = 0; i < polled.size(); ++i) {
        if (!fds[own.size() + i].revents) continue;
        for (Message& message : polled[i]->Service())
            Handle(*polled[i], std::move(message));
    }
    // A bus that went away is forgotten: the board goes on without it.
    if (FAccessibility && !FAccessibility->Connected()) {
        FAccessibility.reset();
        FRegistered = false;
        FRegistering = false;
    }
    if (FSession && !FSession->Connected()) FSession.reset();
    return true;
}

void AtSpiBridge::Handle(BusConnection& bus, Message message) {
    DBusMessage* raw = message.get();
    if (&bus == FSession.get()) {
        DBusMessageIter iter;
        if (dbus_message_is_signal(raw, PropertiesInterface, "PropertiesChanged") &&
            dbus_message_iter_init(raw, &iter) && dbus_message_iter_next(&iter) &&
            SaysEnabled(iter, true))
            Enabled();
        return;
    }
    if (dbus_message_get_type(raw) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    std::function<void()> then;
    bus.Send(FTree.Answer(raw, then));
    if (then) then();
}

void AtSpiBridge::SendAll(std::vector<Message> messages) {
    if (!FAccessibility) return;
    for (Message& message : messages)
        FAccessibility->Send(std::move(message));
}

} // namespace Platform
