/*
 * Checks component ownership, published class information, class registries, strings and published
 * enumerations through a small probe component. The probe's setters and its one method are listed
 * in constant tables, which the class information macro ties to the class, so tests can reach an
 * object by member name alone. Destroyed probes append their names to one shared list, from which
 * the ownership test reads the order of destruction.
 */
#include "toolkit/objects/Published.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Published enumerations specialise a global template: declared outside any namespace.
FB_PUBLISHED_ENUM(TProbeState, psIdle, ps_Busy2, psGone);

namespace {

// Shared by the whole program run: probes in other tests append here too, so a test that reads it
// must clear it first.
std::vector<std::string> Freed;

class TProbe : public TComponent {
    FB_CLASS()
public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    // The name is still readable here because the TComponent part is destroyed only after this
    // body has run.
    ~TProbe() override { Freed.push_back(Name()); }

    void SetCount(int count) { Count = count; }
    void SetLabel(const TString& label) { Label = label; }
    void SetOnPing(TNotifyEvent onPing) { OnPing = onPing; }
    void Ping(TObject*) { ++Pings; }

    int Count = 0;
    TString Label;
    TNotifyEvent OnPing;
    int Pings = 0;
};

constexpr TPropertyInfo ProbeProperties[] = {
    Property<&TProbe::SetCount>("Count"),
    Property<&TProbe::SetLabel>("Label"),
    Property<&TProbe::SetOnPing>("OnPing"),
};
constexpr TMethodInfo ProbeMethods[] = {Method<&TProbe::Ping>("Ping")};

} // namespace

FB_CLASS_INFO(TProbe, TComponent, .Create = CreateInstance<TProbe>, .Properties = ProbeProperties,
              .Methods = ProbeMethods)

namespace {

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
    Freed.clear();
    {
        // Lives in an inner block so that its destruction, and that of its children, is over
        // before the list is compared.
        TProbe owner(nullptr);
        owner.SetName("Owner");
        for (const char* name : {"First", "Second", "Third"})
            (new TProbe(&owner))->SetName(name);
        ASSERT_EQ(owner.Components().size(), 3u);
    }
    // The owner's own destructor runs first; what it owns goes as its TComponent part ends.
    EXPECT_EQ(Freed, (std::vector<std::string>{"Owner", "Third", "Second", "First"}));
}

TEST(Component, FreedAloneLeavesItsOwnersList) {
    TProbe owner(nullptr);
    auto* child = new TProbe(&owner);
    child->SetName("Child");
    EXPECT_EQ(owner.FindComponent("child"), child);
    // The child must drop out of the owner's list here, or the owner would delete it a second time
    // at the end of the test.
    delete child;
    EXPECT_TRUE(owner.Components().empty());
    EXPECT_EQ(owner.FindComponent("Child"), nullptr);
}

TEST(ClassInfo, FindsPublishedMembersByNameIgnoringLetterCase) {
    const TClassInfo& info = TProbe::ClassInfo();
    EXPECT_TRUE(info.InheritsFrom(TComponent::ClassInfo()));
    EXPECT_FALSE(TComponent::ClassInfo().InheritsFrom(info));
    ASSERT_NE(info.FindProperty("count"), nullptr);
    EXPECT_EQ(info.FindProperty("Count")->Kind, TPropertyKind::Integer);
    EXPECT_EQ(info.FindProperty("Label")->Kind, TPropertyKind::String);
    EXPECT_EQ(info.FindProperty("OnPing")->Kind, TPropertyKind::Event);
    EXPECT_EQ(info.FindProperty("Missing"), nullptr);
    EXPECT_NE(info.FindMethod("PING"), nullptr);
    EXPECT_EQ(info.FindMethod("Pong"), nullptr);
}

TEST(ClassInfo, SettersAndBoundMethodsReachTheObject) {
    TProbe probe(nullptr);
    const TClassInfo& info = TProbe::ClassInfo();
    // Integers are handed over as 64-bit values, although SetCount takes an int.
    info.FindProperty("Count")->Set(probe, std::int64_t{42});
    info.FindProperty("Label")->Set(probe, TString(u"Полити"));
    // An event pairs an object with a method's code; both are needed for the call below to raise
    // this probe's Pings.
    info.FindProperty("OnPing")->Set(probe, TNotifyEvent{&probe, info.FindMethod("Ping")->Code});
    EXPECT_EQ(probe.Count, 42);
    EXPECT_EQ(probe.Label, TString(u8"Полити"));
    probe.OnPing(&probe);
    EXPECT_EQ(probe.Pings, 1);
}

TEST(ClassRegistry, FindsAddedClassesByName) {
    TClassRegistry registry;
    EXPECT_EQ(registry.Find("TProbe"), nullptr);
    registry.Add(TProbe::ClassInfo());
    // Adding the same class twice is allowed and leaves lookups unchanged.
    registry.Add(TProbe::ClassInfo());
    EXPECT_EQ(registry.Find("TProbe"), &TProbe::ClassInfo());
    EXPECT_EQ(registry.Find("tprobe"), &TProbe::ClassInfo());
    EXPECT_EQ(registry.Find("TNothing"), nullptr);
    // Each registry is its own: another knows nothing of this one's classes.
    EXPECT_EQ(TClassRegistry().Find("TProbe"), nullptr);
}

TEST(TStringTest, KeepsEachEditionsUnitsAndComparesText) {
    const TString utf16(u"квіти!");
    const TString utf8(u8"квіти!");
    EXPECT_EQ(utf16.Length(), 6u); // UTF-16 code units
    // Five Cyrillic letters of two bytes each and a one-byte exclamation mark: 5 * 2 + 1 = 11.
    EXPECT_EQ(utf8.Length(), 11u); // UTF-8 bytes
    EXPECT_EQ(utf16, utf8);
    EXPECT_EQ(utf16.CodePoints(), U"квіти!");
    EXPECT_EQ(utf8.As(TStringType::Utf16).Type(), TStringType::Utf16);
    EXPECT_FALSE(utf16 == TString(u"квіти"));
}

TEST(PublishedEnum, NamesEachValueAsDeclared) {
    const auto& entries = TIdentTable<TProbeState>::Entries;
    ASSERT_EQ(entries.size(), 3u);
    const std::string_view names[] = {"psIdle", "ps_Busy2", "psGone"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Name, names[i]);
        // Values count up from 0 in declaration order, so the index doubles as the expected value.
        EXPECT_EQ(entries[i].Value, i);
    }
    EXPECT_EQ(static_cast<int>(TProbeState::psGone), 2);
}

} // namespace
