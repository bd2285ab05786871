#pragma once
// The program's windows as AT-SPI2 objects on the accessibility bus: the application at the
// root, a frame for each window, and below it the window's AccessibleTree. It answers the calls
// a screen reader makes and words the events it is told of; BusConnection carries both.
//
// An object's path names its window by a number never given twice, so a call on a window that
// has closed, like one on a child that does not exist, gets an error and touches nothing.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/BusConnection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// What the bridge reads of one window besides its content.
class AccessibleFrame {
public:
    virtual AccessibleTree& Content() const = 0;
    // UTF-8.
    virtual std::string Caption() const = 0;
    virtual TSize ClientSize() const = 0;
    // The client area's top-left on the screen; empty where the window system does not tell a
    // client its place (Wayland): extents are then the window's own.
    virtual std::optional<TPoint> ClientOriginOnScreen() const = 0;

protected:
    ~AccessibleFrame() = default;
};

// An object as AT-SPI2 names it: a bus name and a path.
struct AtSpiReference {
    std::string Name;
    std::string Path;
};

class AtSpiTree {
public:
    void Add(AccessibleFrame& frame, std::string applicationTitle);
    void Remove(AccessibleFrame& frame);
    // Ours on the accessibility bus, and the registry's desktop, our root's parent.
    void SetUniqueName(std::string name) { FUniqueName = std::move(name); }
    // The registry's answer to Embedding's call: a reference, or an error that leaves the
    // registry's own root as the parent.
    void SetDesktop(DBusMessage* reply);
    AtSpiReference Root() const;
    // The call that puts our root into the registry's desktop.
    Message Embedding() const;

    // The answer to a call on one of our objects: a return or an error; empty where the caller
    // wants none. What the call asks to be done (a button's action) is left in `then`, to run
    // once the answer is sent.
    Message Answer(DBusMessage* call, std::function<void()>& then);
    // The signals for a child's new name (and a label's new text), and for the focus moving;
    // without `tell`, none, while what they depend on is still kept (libdbus may not even be
    // loaded then).
    std::vector<Message> NameChanged(const AccessibleFrame& frame, int index, bool tell);
    std::vector<Message> FocusChanged(const AccessibleFrame& frame, int index, bool tell);

private:
    struct Frame {
        AccessibleFrame* Window;
        int Id;
        std::string ApplicationTitle;
        // What the label said when last told, for the text-changed events' lengths.
        std::vector<std::string> TextsTold;
        int Focused = -1;
    };
    // What a path names; Frame is null for the application.
    struct Object {
        const Frame* Owner = nullptr;
        int Child = -1;
    };
    // What every interface of an object reads.
    struct Facts {
        std::uint32_t Role;
        std::string RoleName;
        std::string Name;
        std::string Description;
        AtSpiReference Parent;
        int IndexInParent;
        std::vector<AtSpiReference> Children;
        std::vector<std::string> Interfaces;
        std::uint32_t States[2];
        // A window's child, as its tree answers now.
        std::optional<AccessibleNode> Node;
    };
    std::optional<Object> Find(std::string_view path) const;
    Facts Describe(const Object& object) const;
    // In the coordinates a client asked for: the screen's, or the window's own.
    TRect Extents(const Object& object, const Facts& facts, std::uint32_t coordinates) const;
    void WriteProperty(DBusMessageIter& to, const Object& object, const Facts& facts,
                       std::string_view interface, std::string_view name) const;
    Frame* FrameOf(const AccessibleFrame& window);
    AtSpiReference ReferenceOf(const Object& object) const;

    Message AnswerAccessible(DBusMessage* call, const Object& object, std::string_view member);
    Message AnswerProperty(DBusMessage* call, const Object& object, std::string_view member);
    Message AnswerComponent(DBusMessage* call, const Object& object, std::string_view member);
    Message AnswerAction(DBusMessage* call, const Object& object, std::string_view member,
                         std::function<void()>& then);
    Message AnswerText(DBusMessage* call, const Object& object, std::string_view member);

    std::vector<Frame> FFrames;
    int FNextId = 1;
    std::string FUniqueName;
    AtSpiReference FDesktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    int FApplicationId = 0;
};

} // namespace Platform
