#pragma once
// One private connection to a message bus, driven by the caller's event loop: it reads and
// writes only what it can without waiting, and every call it makes is answered later, through
// a callback, so no bus and no client on it can hold the program up. libdbus must be loaded.

#include "toolkit/platform/linux/DBusLibrary.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// The session bus the environment names, without libdbus: DBUS_SESSION_BUS_ADDRESS, else the
// user's bus socket in XDG_RUNTIME_DIR. Empty where neither names one that may answer; an
// address that would start a bus ("autolaunch:") never counts.
std::optional<std::string> SessionBusAddress();

class BusConnection {
public:
    // Opens the connection and says Hello to the bus, waiting for neither; `onHello` runs once
    // the bus answered. Empty when the address cannot be opened.
    static std::unique_ptr<BusConnection> Open(const std::string& address,
                                               std::function<void()> onHello);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    int Fd() const;
    bool WantsToWrite() const;
    bool Connected() const { return FConnected; }
    // Ours on the bus, once it answered Hello; empty until then.
    const std::string& UniqueName() const { return FUniqueName; }

    using ReplyHandler = std::function<void(DBusMessage* reply)>;
    // Sends a call; `onReply` gets the return or the error, or null where the connection ends
    // first.
    void Call(Message call, ReplyHandler onReply);
    void Send(Message message);
    // Reads and writes what it can now; answers the replies it waited for and gives the other
    // messages that came (calls and signals), in order.
    std::vector<Message> Service();

private:
    explicit BusConnection(DBusConnection* connection) : FConnection(connection) {}
    void Disconnected();

    DBusConnection* FConnection;
    bool FConnected = true;
    std::string FUniqueName;
    std::map<dbus_uint32_t, ReplyHandler> FWaiting;
};

} // namespace Platform
