#include "toolkit/platform/linux/BusConnection.h"

#include "toolkit/platform/linux/LocalSocket.h"

#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {

// An address value with its %xx escapes taken out.
std::string Unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            text += static_cast<char>(
                std::strtol(std::string(value.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The value of `key` in one address entry ("unix:path=/run/bus,guid=..."), if it has it.
std::optional<std::string> ValueOf(std::string_view entry, std::string_view key) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view pairs = entry.substr(colon + 1);
    while (!pairs.empty()) {
        const std::size_t comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key &&
            pair[key.size()] == '=')
            return Unescaped(pair.substr(key.size() + 1));
        if (comma == std::string_view::npos) break;
        pairs.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

// Whether an address entry may answer: a local socket is tried, other transports are left to
// libdbus, and one that would start a bus is refused.
bool MayAnswer(std::string_view entry) {
    if (entry.starts_with("autolaunch:")) return false;
    if (!entry.starts_with("unix:")) return !entry.empty();
    if (const auto path = ValueOf(entry, "path")) return LocalSocketAnswers(*path);
    if (const auto name = ValueOf(entry, "abstract")) return LocalSocketAnswers("@" + *name);
    return true;
}

} // namespace

std::optional<std::string> SessionBusAddress() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string address;
    if (named && *named) {
        address = named;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        address = std::string("unix:path=") + runtime + "/bus";
    }
    std::string answering;
    std::string_view entries = address;
    while (!entries.empty()) {
        const std::size_t semicolon = entries.find(';');
        const std::string_view entry = entries.substr(0, semicolon);
        if (MayAnswer(entry)) answering.append(answering.empty() ? "" : ";").append(entry);
        if (semicolon == std::string_view::npos) break;
        entries.remove_prefix(semicolon + 1);
    }
    if (answering.empty()) return std::nullopt;
    return answering;
}

std::unique_ptr<BusConnection> BusConnection::Open(const std::string& address,
                                                   std::function<void()> onHello) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (!connection) return nullptr;
    std::unique_ptr<BusConnection> bus(new BusConnection(connection));
    Message hello(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "Hello"));
    BusConnection* self = bus.get();
    bus->Call(std::move(hello), [self, onHello = std::move(onHello)](DBusMessage* reply) {
        const char* name = nullptr;
        if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
            self->FUniqueName = name;
            dbus_bus_set_unique_name(self->FConnection, name);
            onHello();
        }
    });
    return bus;
}

BusConnection::~BusConnection() {
    dbus_connection_close(FConnection);
    dbus_connection_unref(FConnection);
}

int BusConnection::Fd() const {
    int fd = -1;
    if (!FConnected || !dbus_connection_get_unix_fd(FConnection, &fd)) return -1;
    return fd;
}

bool BusConnection::WantsToWrite() const {
    return FConnected && dbus_connection_has_messages_to_send(FConnection);
}

void BusConnection::Call(Message call, ReplyHandler onReply) {
    if (!call) return onReply(nullptr);
    dbus_uint32_t serial = 0;
    if (!FConnected || !dbus_connection_send(FConnection, call.get(), &serial))
        return onReply(nullptr);
    FWaiting.emplace(serial, std::move(onReply));
}

void BusConnection::Send(Message message) {
    if (message && FConnected) dbus_connection_send(FConnection, message.get(), nullptr);
}

std::vector<Message> BusConnection::Service() {
    std::vector<Message> arrived;
    if (!FConnected) return arrived;
    if (!dbus_connection_read_write(FConnection, 0)) FConnected = false;
    while (DBusMessage* raw = dbus_connection_pop_message(FConnection)) {
        Message message(raw);
        const int type = dbus_message_get_type(raw);
        if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
            const auto waiting = FWaiting.find(dbus_message_get_reply_serial(raw));
            if (waiting == FWaiting.end()) continue;
            ReplyHandler handler = std::move(waiting->second);
            FWaiting.erase(waiting);
            handler(raw);
        } else if (dbus_message_is_signal(raw, DBUS_INTERFACE_LOCAL, "Disconnected")) {
            FConnected = false;
        } else {
            arrived.push_back(std::move(message));
        }
    }
    if (!FConnected) Disconnected();
    return arrived;
}

void BusConnection::Disconnected() {
    // Handlers may call again; they find the connection closed and answer at once.
    auto waiting = std::move(FWaiting);
    FWaiting.clear();
    for (auto& [serial, handler] : waiting)
        handler(nullptr);
}

} // namespace Platform
