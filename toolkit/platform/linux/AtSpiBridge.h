#pragma once
// The accessibility bridge of a Linux window system (X11, Wayland): after the first frame it
// asks the session bus whether assistive technology is on (org.a11y.Status.IsEnabled), and if
// so registers the program's windows on the accessibility bus; if not, it listens for the
// switch, so a screen reader started later still finds them. Without a session bus it does
// nothing at all, and it never starts one.
//
// It speaks AT-SPI2 itself, through libdbus-1 loaded on first use: the toolkit's tree is small
// and fixed, and the ATK bridge would bring GLib, GIO and a main loop of its own to a start
// that needs none of them.
//
// Everything runs on the user-interface thread, in the backend's loop: the loop waits on the
// display and the buses together (WaitAlongside), and no call waits for an answer.

#include "toolkit/platform/linux/AtSpiTree.h"
#include "toolkit/platform/linux/BusConnection.h"

#include <memory>
#include <poll.h>
#include <span>
#include <string>

namespace Platform {

class AtSpiBridge {
public:
    AtSpiBridge() = default;
    ~AtSpiBridge();
    AtSpiBridge(const AtSpiBridge&) = delete;
    AtSpiBridge& operator=(const AtSpiBridge&) = delete;

    void Add(AccessibleFrame& frame, std::string applicationTitle) {
        FTree.Add(frame, std::move(applicationTitle));
    }
    void Remove(AccessibleFrame& frame) { FTree.Remove(frame); }
    // What the form told a window; sent where a screen reader listens.
    void NameChanged(const AccessibleFrame& frame, int index) {
        SendAll(FTree.NameChanged(frame, index, FRegistered));
    }
    void FocusChanged(const AccessibleFrame& frame, int index) {
        SendAll(FTree.FocusChanged(frame, index, FRegistered));
    }

    // Once the first frame is on the screen: asks the session bus; later calls do nothing.
    void Start();
    // Whether the loop must wait on the buses too.
    bool Active() const { return FSession || FAccessibility; }
    // Waits until one of the loop's own descriptors is ready (their revents say which) or a bus
    // had something, and handles what the buses had. False where the wait itself failed.
    bool Wait(std::span<pollfd> own);

private:
    void AskWhetherEnabled();
    void Enabled();
    void Register(const std::string& address);
    void Handle(BusConnection& bus, Message message);
    void SendAll(std::vector<Message> messages);

    bool FStarted = false;
    bool FRegistering = false;
    bool FRegistered = false;
    std::unique_ptr<BusConnection> FSession;
    std::unique_ptr<BusConnection> FAccessibility;
    AtSpiTree FTree;
};

} // namespace Platform
