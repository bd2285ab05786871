// An Active Accessibility client, as a screen reader asks a board running in another process:
// it prints what it finds and hears, one fact a line, for accessibility_e2e.sh to compare with
// what the edition should show. It exits with 1 when it cannot go on (no board, no object).
//
//   fridgeboard-accessibility-client.exe
//
// In order: whether the board has loaded oleacc.dll before anyone asked; the client object and
// its children (role, name, description, states, default action, place in client pixels,
// reckoned from the screen coordinates the object answers in); two presses of Tab with the
// focus events an out-of-context hook receives and the focused child's states; each button's
// default action with the name-change event and the label's name read back; the calls a
// misbehaving client makes; and a call after the window has closed.

#include "toolkit/platform/win32/AccessibleInterface.h"
#include "toolkit/platform/windows/Wide.h"

#include <algorithm>
#include <cstdio>
#include <oleacc.h>
#include <string>
#include <tlhelp32.h>
#include <vector>

namespace {

using Platform::Win32::AccessibleInterfaceId;

struct WinEvent {
    DWORD Event;
    HWND Window;
    LONG Object;
    LONG Child;
};
std::vector<WinEvent> Heard;

HWND Board = nullptr;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (window == Board) Heard.push_back({event, window, object, child});
}

void Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

std::string Outcome(HRESULT result) {
    const std::pair<HRESULT, const char*> names[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {RPC_E_DISCONNECTED, "RPC_E_DISCONNECTED"},
        {HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE), "RPC_S_SERVER_UNAVAILABLE"},
        {HRESULT_FROM_WIN32(RPC_X_NULL_REF_POINTER), "RPC_X_NULL_REF_POINTER"},
    };
    for (const auto& [code, name] : names)
        if (code == result) return name;
    return Hex(result);
}

VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string Text(BSTR text) {
    if (!text) return "(none)";
    std::string utf8 = "\"" + Platform::Win32::ToUtf8({text, SysStringLen(text)}) + "\"";
    SysFreeString(text);
    return utf8;
}

std::string Name(IAccessible* object, LONG child) {
    BSTR name = nullptr;
    const HRESULT result = object->get_accName(Child(child), &name);
    return FAILED(result) ? Outcome(result) : Text(name);
}

std::string RoleName(LONG role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "push button";
    case ROLE_SYSTEM_STATICTEXT:
        return "static text";
    default:
        return "role " + std::to_string(role);
    }
}

std::string Role(IAccessible* object, LONG child) {
    VARIANT role;
    const HRESULT result = object->get_accRole(Child(child), &role);
    if (FAILED(result) || role.vt != VT_I4) return Outcome(result);
    return RoleName(role.lVal);
}

std::string States(IAccessible* object, LONG child) {
    VARIANT state;
    const HRESULT result = object->get_accState(Child(child), &state);
    if (FAILED(result) || state.vt != VT_I4) return Outcome(result);
    static const std::pair<LONG, const char*> Names[] = {
        {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_READONLY, "read-only"},
    };
    std::string text;
    LONG rest = state.lVal;
    for (const auto& [bit, name] : Names)
        if (rest & bit) {
            text += text.empty() ? name : std::string(" ") + name;
            rest &= ~bit;
        }
    if (rest) text += (text.empty() ? "" : " ") + Hex(rest);
    return text.empty() ? "none" : text;
}

// The place in the window's client pixels: the object answers on the screen.
std::string Place(IAccessible* object, LONG child, HWND window) {
    LONG left = 0, top = 0, width = 0, height = 0;
    const HRESULT result = object->accLocation(&left, &top, &width, &height, Child(child));
    if (FAILED(result)) return Outcome(result);
    POINT corner{left, top};
    ScreenToClient(window, &corner);
    return std::to_string(corner.x) + "," + std::to_string(corner.y) + " " + std::to_string(width) +
           "x" + std::to_string(height);
}

std::string Description(IAccessible* object, LONG child) {
    BSTR text = nullptr;
    const HRESULT result = object->get_accDescription(Child(child), &text);
    return FAILED(result) ? Outcome(result) : Text(text);
}

std::string DefaultAction(IAccessible* object, LONG child) {
    BSTR text = nullptr;
    const HRESULT result = object->get_accDefaultAction(Child(child), &text);
    return FAILED(result) ? Outcome(result) : Text(text);
}

bool HasModule(DWORD process, const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, process);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
         more = Module32NextW(snapshot, &module))
        found = lstrcmpiW(module.szModule, name) == 0;
    CloseHandle(snapshot);
    return found;
}

// Pumps this thread's messages, where out-of-context events arrive, until `done` or 10 s.
template <typename Done>
bool PumpUntil(Done done) {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // A while at most: what `done` asks may change without a message here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min(deadline - now, 50ULL)), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

HWND FindBoard() {
    HWND window = nullptr;
    PumpUntil([&] {
        window = FindWindowW(L"FridgeboardForm", nullptr);
        return window && IsWindowVisible(window);
    });
    return window;
}

} // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND window = Board = FindBoard();
    if (!window) {
        Line("no board window");
        return 1;
    }
    // Comes to the board painted, as a screen reader comes to a board open: a label's size
    // settles with its first paint.
    UpdateWindow(window);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    Line(std::string("before the first WM_GETOBJECT: oleacc.dll ") +
         (HasModule(process, L"oleacc.dll") ? "loaded" : "not loaded"));
    // Every process's events, the board's picked out by window: Wine 8 delivers none to a hook
    // that names the board's process.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr,
                                               &Hear, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) Line("no WinEvent hook: " + Hex(HRESULT_FROM_WIN32(GetLastError())));

    IAccessible* client = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, OBJID_CLIENT, AccessibleInterfaceId,
                                                     reinterpret_cast<void**>(&client));
    if (FAILED(found) || !client) {
        Line("AccessibleObjectFromWindow: " + Outcome(found));
        return 1;
    }
    Line(std::string("after: oleacc.dll ") +
         (HasModule(process, L"oleacc.dll") ? "loaded" : "not loaded"));
    LONG count = 0;
    client->get_accChildCount(&count);
    Line("client: " + Role(client, CHILDID_SELF) + " " + Name(client, CHILDID_SELF) + ", " +
         std::to_string(count) + " children");
    IDispatch* parent = nullptr;
    IAccessible* frame = nullptr;
    if (client->get_accParent(&parent) == S_OK && parent) {
        parent->QueryInterface(AccessibleInterfaceId, reinterpret_cast<void**>(&frame));
        parent->Release();
    }
    // Wine's object for a window answers little more than that it exists.
    Line(std::string("parent: ") + (frame ? "the system's object for the window" : "none"));
    if (frame) frame->Release();
    std::vector<LONG> buttons;
    LONG label = 0;
    for (LONG child = 1; child <= count; ++child) {
        const std::string role = Role(client, child);
        Line(std::to_string(child) + ": " + role + " " + Name(client, child));
        Line("   description " + Description(client, child));
        Line("   states " + States(client, child) + ", action " + DefaultAction(client, child));
        Line("   at " + Place(client, child, window));
        if (role == "push button") buttons.push_back(child);
        if (role == "static text") label = child;
    }

    // Tab moves the keyboard focus to the first button, and the hook hears it.
    for (int press = 1; press <= 2; ++press) {
        Heard.clear();
        PostMessageW(window, WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(window, WM_KEYUP, VK_TAB, 0xC00F0001);
        const bool heard = PumpUntil([] {
            for (const auto& event : Heard)
                if (event.Event == EVENT_OBJECT_FOCUS) return true;
            return false;
        });
        std::string said = "no focus change heard";
        for (const auto& event : Heard)
            if (heard && event.Event == EVENT_OBJECT_FOCUS)
                said = "the focus is on " + std::to_string(event.Child) + ", " +
                       States(client, event.Child);
        Line("Tab " + std::to_string(press) + ": " + said);
    }

    for (const LONG button : buttons) {
        Heard.clear();
        const HRESULT done = client->accDoDefaultAction(Child(button));
        const bool heard = PumpUntil([&] {
            for (const auto& event : Heard)
                if (event.Event == EVENT_OBJECT_NAMECHANGE && event.Child == label) return true;
            return false;
        });
        std::string said = "no name change heard";
        if (heard) {
            IAccessible* source = nullptr;
            VARIANT child;
            VariantInit(&child);
            const WinEvent& event = Heard.back();
            if (SUCCEEDED(AccessibleObjectFromEvent(event.Window, event.Object, event.Child,
                                                    &source, &child)) &&
                source) {
                said = "heard the name change of " + std::to_string(event.Child) + ", now " +
                       Name(source, child.lVal);
                source->Release();
            }
        }
        Line("do " + std::to_string(button) + ": " + Outcome(done) + ", " + said + "; read back " +
             Name(client, label));
    }

    // What a misbehaving client gets.
    BSTR text = nullptr;
    Line("name of child " + std::to_string(count + 1) + ": " + Name(client, count + 1));
    Line("name of child -1: " + Name(client, -1));
    VARIANT notANumber;
    VariantInit(&notANumber);
    notANumber.vt = VT_BSTR;
    notANumber.bstrVal = SysAllocString(L"1");
    Line("name of a string id: " + Outcome(client->get_accName(notANumber, &text)));
    VariantClear(&notANumber);
    Line("default action of the label: " + Outcome(client->accDoDefaultAction(Child(label))));
    Line("default action of child " + std::to_string(count + 1) + ": " +
         Outcome(client->accDoDefaultAction(Child(count + 1))));
    LONG left, top, width, height;
    Line("place of child " + std::to_string(count + 1) + ": " +
         Outcome(client->accLocation(&left, &top, &width, &height, Child(count + 1))));
    Line("no place for the result: " + Outcome(client->get_accChildCount(nullptr)));
    Line("set a name: " + Outcome(client->put_accName(Child(1), nullptr)));

    // The board ends with its window; a call then fails at once instead of waiting.
    PostMessageW(window, WM_CLOSE, 0, 0);
    HANDLE board = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (board) {
        WaitForSingleObject(board, 10000);
        CloseHandle(board);
    }
    const HRESULT after = client->get_accName(Child(1), &text);
    Line("after the board closed: " + Outcome(after));
    client->Release();
    if (hook) UnhookWinEvent(hook);
    CoUninitialize();
    return 0;
}
