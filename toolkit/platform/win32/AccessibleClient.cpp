// The client area's IAccessible. It supports:
//  - the client itself (CHILDID_SELF: role client, the caption as its name) and its children by
//    ids 1 to N, push buttons and static text, with names, descriptions, states, places on the
//    screen and one default action for the buttons;
//  - the system's object for the window frame as the parent; navigation among the children, hit
//  testing by screen point (the last created first, as
//    clicks find them), the focused child;
//  - errors as the interface documents them: E_INVALIDARG for a child that does not exist or an
//    id that is no number, DISP_E_MEMBERNOTFOUND for what an element does not have,
//    RPC_E_DISCONNECTED once the window is gone.
// Not supported: selection, help, keyboard shortcuts, setting a name or value.

#include "toolkit/platform/win32/AccessibleClient.h"

#include "toolkit/platform/win32/AccessibleInterface.h"
#include "toolkit/platform/win32/WindowClass.h"
#include "toolkit/platform/windows/Wide.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace Platform::Win32 {

namespace {

void SetLong(VARIANT* out, LONG value) {
    out->vt = VT_I4;
    out->lVal = value;
}

// S_FALSE and no string where the element has none of this text.
HRESULT ReturnString(const std::string& utf8, BSTR* out) {
    if (utf8.empty()) return S_FALSE;
    const std::wstring wide = ToWide(utf8);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// oleacc.dll, loaded when a screen reader first asks: a program no one asks never loads it.
struct Oleacc {
    LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* AccessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
};

const Oleacc& LoadOleacc() {
    static const Oleacc functions = [] {
        Oleacc found;
        if (HMODULE library = LoadLibraryW(L"oleacc.dll")) {
            const auto find = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    reinterpret_cast<void*>(GetProcAddress(library, name)));
            };
            find(found.LresultFromObject, "LresultFromObject");
            find(found.AccessibleObjectFromWindow, "AccessibleObjectFromWindow");
        }
        return found;
    }();
    return functions;
}

std::string CaptionOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ToUtf8(text);
}

} // namespace

AccessibleClient::AccessibleClient(HWND window, Platform::AccessibleTree& tree)
    : FWindow(window), FTree(&tree) {}

LRESULT AccessibleClient::Answer(WPARAM flags) {
    const auto lresultFromObject = LoadOleacc().LresultFromObject;
    // The window thread's apartment, for its life: marshalling needs one, and a single-threaded
    // one brings every call to this thread, between its messages.
    thread_local const HRESULT apartment =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (!lresultFromObject || FAILED(apartment)) return 0;
    const LRESULT result = lresultFromObject(AccessibleInterfaceId, flags, this);
    return result > 0 ? result : 0;
}

void AccessibleClient::Disconnect() {
    FTree = nullptr;
    CoDisconnectObject(this, 0);
}

std::optional<AccessibleClient::Named> AccessibleClient::Resolve(const VARIANT& id) const {
    if (id.vt != VT_I4) return std::nullopt;
    if (id.lVal == CHILDID_SELF) return Named{true, {}};
    auto node = FTree->AccessibleChild(id.lVal - 1);
    if (!node) return std::nullopt;
    return Named{false, std::move(*node)};
}

HRESULT AccessibleClient::QueryInterface(REFIID id, void** object) {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == AccessibleInterfaceId) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleClient::AddRef() {
    return ++FReferences;
}

ULONG AccessibleClient::Release() {
    const ULONG left = --FReferences;
    if (left == 0) delete this;
    return left;
}

HRESULT AccessibleClient::GetTypeInfoCount(UINT* count) {
    if (!count) return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleClient::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT AccessibleClient::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT AccessibleClient::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return E_NOTIMPL;
}

HRESULT AccessibleClient::get_accParent(IDispatch** parent) {
    if (!parent) return E_INVALIDARG;
    *parent = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    // The frame: the system's own object for the window, which has this one as its client.
    const auto fromWindow = LoadOleacc().AccessibleObjectFromWindow;
    if (fromWindow && SUCCEEDED(fromWindow(FWindow, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                           reinterpret_cast<void**>(parent))))
        return S_OK;
    *parent = nullptr;
    return S_FALSE;
}

HRESULT AccessibleClient::get_accChildCount(LONG* count) {
    if (!count) return E_INVALIDARG;
    if (!FTree) return RPC_E_DISCONNECTED;
    *count = FTree->AccessibleChildCount();
    return S_OK;
}

HRESULT AccessibleClient::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named || named->Self) return E_INVALIDARG;
    return S_FALSE; // a simple element: its parent answers for it
}

HRESULT AccessibleClient::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_INVALIDARG;
    *name = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    return ReturnString(named->Self ? CaptionOf(FWindow) : named->Node.Name, name);
}

HRESULT AccessibleClient::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    return Resolve(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleClient::get_accDescription(VARIANT child, BSTR* description) {
    if (!description) return E_INVALIDARG;
    *description = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    return ReturnString(named->Node.Description, description);
}

HRESULT AccessibleClient::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_INVALIDARG;
    VariantInit(role);
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    SetLong(role, named->Self ? ROLE_SYSTEM_CLIENT
                  : named->Node.Role == Platform::AccessibleRole::PushButton
                      ? ROLE_SYSTEM_PUSHBUTTON
                      : ROLE_SYSTEM_STATICTEXT);
    return S_OK;
}

HRESULT AccessibleClient::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    LONG bits = 0;
    if (named->Self) {
        bits = STATE_SYSTEM_FOCUSABLE | (HasFocus() ? STATE_SYSTEM_FOCUSED : 0);
    } else {
        const Platform::AccessibleNode& node = named->Node;
        if (node.Role == Platform::AccessibleRole::Label) bits |= STATE_SYSTEM_READONLY;
        if (!node.Visible) bits |= STATE_SYSTEM_INVISIBLE;
        if (!node.Enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (node.Focusable) bits |= STATE_SYSTEM_FOCUSABLE;
        if (node.Focused && HasFocus()) bits |= STATE_SYSTEM_FOCUSED;
    }
    SetLong(state, bits);
    return S_OK;
}

HRESULT AccessibleClient::get_accHelp(VARIANT child, BSTR* help) {
    if (!help) return E_INVALIDARG;
    *help = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    return Resolve(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleClient::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    if (!file || !topic) return E_INVALIDARG;
    *file = nullptr;
    *topic = 0;
    if (!FTree) return RPC_E_DISCONNECTED;
    return Resolve(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleClient::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (!shortcut) return E_INVALIDARG;
    *shortcut = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    return Resolve(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleClient::get_accFocus(VARIANT* child) {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    if (!FTree) return RPC_E_DISCONNECTED;
    if (!HasFocus()) return S_FALSE; // the focus is in another window
    LONG focused = CHILDID_SELF;
    for (int index = 0; index < FTree->AccessibleChildCount(); ++index)
        if (const auto node = FTree->AccessibleChild(index); node && node->Focused)
            focused = index + 1;
    SetLong(child, focused);
    return S_OK;
}

HRESULT AccessibleClient::get_accSelection(VARIANT* children) {
    if (!children) return E_INVALIDARG;
    VariantInit(children);
    if (!FTree) return RPC_E_DISCONNECTED;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleClient::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_INVALIDARG;
    *action = nullptr;
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    if (!named->Node.Clickable) return DISP_E_MEMBERNOTFOUND;
    return ReturnString(Platform::AccessibleClickName, action);
}

HRESULT AccessibleClient::accSelect(LONG, VARIANT child) {
    if (!FTree) return RPC_E_DISCONNECTED;
    return Resolve(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT AccessibleClient::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                      VARIANT child) {
    if (!left || !top || !width || !height) return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    RECT place{};
    if (named->Self) {
        GetClientRect(FWindow, &place);
    } else {
        const TRect& bounds = named->Node.Bounds;
        place = {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
    }
    MapWindowPoints(FWindow, nullptr, reinterpret_cast<POINT*>(&place), 2);
    *left = place.left;
    *top = place.top;
    *width = place.right - place.left;
    *height = place.bottom - place.top;
    return S_OK;
}

HRESULT AccessibleClient::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end) return E_INVALIDARG;
    VariantInit(end);
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto from = Resolve(start);
    if (!from) return E_INVALIDARG;
    const LONG count = FTree->AccessibleChildCount();
    LONG to = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        if (!from->Self) return E_INVALIDARG; // simple elements have no children
        to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
        break;
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS:
        // The client's own siblings are the frame's to tell.
        if (from->Self) return S_FALSE;
        to = start.lVal + (direction == NAVDIR_NEXT ? 1 : -1);
        break;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (to < 1 || to > count) return S_FALSE;
    SetLong(end, to);
    return S_OK;
}

HRESULT AccessibleClient::accHitTest(LONG x, LONG y, VARIANT* child) {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    if (!FTree) return RPC_E_DISCONNECTED;
    POINT point{x, y};
    ScreenToClient(FWindow, &point);
    RECT client{};
    GetClientRect(FWindow, &client);
    if (!PtInRect(&client, point)) return S_FALSE;
    // The last created first, as a click finds them.
    LONG hit = CHILDID_SELF;
    for (int index = FTree->AccessibleChildCount(); index-- > 0 && hit == CHILDID_SELF;)
        if (const auto node = FTree->AccessibleChild(index);
            node && node->Visible && node->Bounds.Contains({point.x, point.y}))
            hit = index + 1;
    SetLong(child, hit);
    return S_OK;
}

HRESULT AccessibleClient::accDoDefaultAction(VARIANT child) {
    if (!FTree) return RPC_E_DISCONNECTED;
    const auto named = Resolve(child);
    if (!named) return E_INVALIDARG;
    if (!named->Node.Clickable) return DISP_E_MEMBERNOTFOUND;
    try {
        FTree->DoAccessibleAction(child.lVal - 1);
    } catch (...) {
        // No exception may unwind into COM's frames: the message loop raises it.
        PendingError = std::current_exception();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT AccessibleClient::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL; // a name is the program's to give
}

HRESULT AccessibleClient::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace Platform::Win32
