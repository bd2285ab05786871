// The client area's IAccessible, asked in the window's own process as the system hands it out
// (WM_GETOBJECT, then ObjectFromLresult): the answers a misbehaving client gets, the action, the
// place on the screen, the WinEvents, and what is left of the object once the window is gone.
// accessibility_e2e.sh asks the real board from another process.

#include "toolkit/platform/win32/AccessibleInterface.h"
#include "toolkit/platform/win32/Win32Backend.h"
#include "toolkit/platform/win32/Win32Window.h"
#include "toolkit/platform/win32/WindowClass.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::AccessibleNode;
using Platform::AccessibleRole;
using Platform::Win32::AccessibleInterfaceId;

// A window's content: a button and an empty label; the button's action is recorded, or throws.
struct Content final : Platform::WindowEvents, Platform::AccessibleTree {
    std::vector<AccessibleNode> Nodes{
        {.Role = AccessibleRole::PushButton,
         .Name = "Нагадування 1",
         .Description = "Рука із червоною ниткою",
         .Bounds = {10, 20, 50, 70},
         .Focusable = true,
         .Clickable = true},
        {.Role = AccessibleRole::Label, .Bounds = {0, 0, 11, 37}},
    };
    std::vector<int> Actions;
    bool ActionThrows = false;

    void MouseDown(Platform::MouseButton, TPoint) override {}
    void MouseUp(Platform::MouseButton, TPoint) override {}
    void MouseMove(TPoint) override {}
    void KeyDown(Platform::Key, bool) override {}
    void KeyUp(Platform::Key) override {}
    void KeyboardFocus(bool) override {}
    void Resized(TSize) override {}
    void PaintClient(Raster::Bitmap&, const TRect&) override {}
    void DpiChanged(int, std::optional<TSize>) override {}
    void CloseRequested() override {}
    Platform::AccessibleTree& Accessible() override { return *this; }

    int AccessibleChildCount() const override { return static_cast<int>(Nodes.size()); }
    std::optional<AccessibleNode> AccessibleChild(int index) const override {
        if (index < 0 || index >= AccessibleChildCount()) return std::nullopt;
        return Nodes[static_cast<std::size_t>(index)];
    }
    bool DoAccessibleAction(int index) override {
        if (ActionThrows) throw std::runtime_error("the handler failed");
        Actions.push_back(index);
        return true;
    }
};

VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return taken;
}

class AccessibleClientTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::WindowParams params;
        params.Caption = "Тест";
        params.ClientSize = {200, 150};
        params.Position = TPoint{100, 120};
        FWindow = FBackend.CreateWindow(params, FContent);
        FHandle = static_cast<Platform::Win32::Win32Window&>(*FWindow).Handle();
    }
    void TearDown() override {
        if (FObject) FObject->Release();
    }
    IAccessible* Ask() {
        const LRESULT result = SendMessageW(FHandle, WM_GETOBJECT, 0, OBJID_CLIENT);
        IAccessible* object = nullptr;
        if (result > 0)
            ObjectFromLresult(result, AccessibleInterfaceId, 0, reinterpret_cast<void**>(&object));
        return object;
    }
    std::wstring Name(LONG child) {
        BSTR name = nullptr;
        const HRESULT result = FObject->get_accName(Child(child), &name);
        return result == S_OK ? Take(name) : std::to_wstring(result);
    }

    Platform::Win32::Win32Backend FBackend;
    Content FContent;
    std::unique_ptr<Platform::Window> FWindow;
    HWND FHandle = nullptr;
    IAccessible* FObject = nullptr;
};

TEST_F(AccessibleClientTest, OneObjectAnswersForTheClientAreaAndItsChildren) {
    ASSERT_TRUE(FObject = Ask());
    IAccessible* again = Ask();
    EXPECT_EQ(again, FObject) << "the object is made once and handed out again";
    if (again) again->Release();

    LONG count = 0;
    EXPECT_EQ(FObject->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Name(CHILDID_SELF), L"Тест");
    EXPECT_EQ(Name(1), L"Нагадування 1");
    BSTR text = nullptr;
    EXPECT_EQ(FObject->get_accName(Child(2), &text), S_FALSE) << "an empty label has no name";
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(FObject->get_accDescription(Child(1), &text), S_OK);
    EXPECT_EQ(Take(text), L"Рука із червоною ниткою");
    EXPECT_EQ(FObject->get_accDefaultAction(Child(1), &text), S_OK);
    EXPECT_EQ(Take(text), L"Натиснути");

    VARIANT role;
    EXPECT_EQ(FObject->get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(FObject->get_accRole(Child(2), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    VARIANT state;
    EXPECT_EQ(FObject->get_accState(Child(1), &state), S_OK);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(FObject->get_accState(Child(2), &state), S_OK);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSABLE, 0);

    // The place is on the screen: the client area's corner plus the child's client pixels.
    POINT corner{0, 0};
    ClientToScreen(FHandle, &corner);
    LONG left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(FObject->accLocation(&left, &top, &width, &height, Child(1)), S_OK);
    EXPECT_EQ((std::vector<LONG>{left, top, width, height}),
              (std::vector<LONG>{corner.x + 10, corner.y + 20, 40, 50}));
    VARIANT hit;
    EXPECT_EQ(FObject->accHitTest(corner.x + 12, corner.y + 22, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 1);
    EXPECT_EQ(FObject->accHitTest(corner.x - 5, corner.y + 22, &hit), S_FALSE);
}

TEST_F(AccessibleClientTest, ABadChildOrArgumentIsAnErrorAnswer) {
    ASSERT_TRUE(FObject = Ask());
    BSTR text = nullptr;
    VARIANT role;
    VARIANT notANumber;
    VariantInit(&notANumber);
    notANumber.vt = VT_BSTR;
    notANumber.bstrVal = SysAllocString(L"1");
    EXPECT_EQ(FObject->get_accName(Child(3), &text), E_INVALIDARG);
    EXPECT_EQ(FObject->get_accName(Child(-1), &text), E_INVALIDARG);
    EXPECT_EQ(FObject->get_accName(notANumber, &text), E_INVALIDARG);
    EXPECT_EQ(FObject->get_accRole(Child(3), &role), E_INVALIDARG);
    EXPECT_EQ(FObject->get_accChild(Child(3), nullptr), E_INVALIDARG);
    EXPECT_EQ(FObject->get_accChildCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(FObject->accDoDefaultAction(Child(3)), E_INVALIDARG);
    EXPECT_EQ(FObject->accDoDefaultAction(Child(2)), DISP_E_MEMBERNOTFOUND) << "a label";
    EXPECT_EQ(FObject->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(FObject->put_accName(Child(1), nullptr), E_NOTIMPL);
    EXPECT_TRUE(FContent.Actions.empty());
    VariantClear(&notANumber);
}

TEST_F(AccessibleClientTest, TheDefaultActionRunsTheHandlerAndAFailureReachesTheLoop) {
    ASSERT_TRUE(FObject = Ask());
    EXPECT_EQ(FObject->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_EQ(FContent.Actions, (std::vector<int>{0}));
    FContent.ActionThrows = true;
    EXPECT_EQ(FObject->accDoDefaultAction(Child(1)), E_FAIL);
    EXPECT_THROW(Platform::Win32::RethrowPendingError(), std::runtime_error);
}

TEST_F(AccessibleClientTest, AfterTheWindowIsGoneEveryCallAnswersDisconnected) {
    ASSERT_TRUE(FObject = Ask());
    FWindow.reset();
    LONG count = 0;
    BSTR text = nullptr;
    EXPECT_EQ(FObject->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(FObject->get_accName(Child(1), &text), RPC_E_DISCONNECTED);
    EXPECT_EQ(FObject->accDoDefaultAction(Child(1)), RPC_E_DISCONNECTED);
    EXPECT_TRUE(FContent.Actions.empty());
}

// The events a screen reader hears, whether or not it has asked for the object.
std::vector<std::pair<DWORD, LONG>> Heard;
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) Heard.emplace_back(event, child);
}

TEST_F(AccessibleClientTest, NameAndFocusChangesAreWinEventsOfTheChild) {
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr,
                                               &Hear, 0, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    // Events come in the order they were sent: once a last name change is heard, all before it
    // that will ever come have come.
    const auto hearUpToAMarker = [&] {
        FWindow->AccessibleNameChanged(-1);
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (GetTickCount64() < deadline &&
               (Heard.empty() ||
                Heard.back() != std::pair<DWORD, LONG>{EVENT_OBJECT_NAMECHANGE, CHILDID_SELF})) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            Sleep(5);
        }
        std::vector<std::pair<DWORD, LONG>> heard;
        heard.swap(Heard);
        if (!heard.empty()) heard.pop_back();
        return heard;
    };
    // In the background, only the name is news.
    FWindow->AccessibleNameChanged(1);
    FWindow->AccessibleFocusChanged(0);
    EXPECT_EQ(hearUpToAMarker(),
              (std::vector<std::pair<DWORD, LONG>>{{EVENT_OBJECT_NAMECHANGE, 2}}));

    FWindow->Show();
    SetForegroundWindow(FHandle);
    SetFocus(FHandle);
    ASSERT_EQ(GetFocus(), FHandle);
    hearUpToAMarker(); // what the system says of the window itself
    FWindow->AccessibleFocusChanged(0);
    FWindow->AccessibleFocusChanged(-1);
    EXPECT_EQ(hearUpToAMarker(), (std::vector<std::pair<DWORD, LONG>>{
                                     {EVENT_OBJECT_FOCUS, 1}, {EVENT_OBJECT_FOCUS, CHILDID_SELF}}));
    UnhookWinEvent(hook);
}

} // namespace
