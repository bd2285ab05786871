#pragma once
// The client area of a Win32Window as Active Accessibility shows it: one IAccessible for the
// area, whose children (ids 1 to N, in creation order) are simple elements without an object of
// their own. Every answer is read from the portable code when asked, so nothing here keeps a
// copy of a name. Calls arrive on the window's thread, which COM's single-threaded apartment
// serves between its messages.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/Win32.h"

#include <oleacc.h>
#include <optional>

namespace Platform::Win32 {

class AccessibleClient final : public IAccessible {
public:
    AccessibleClient(HWND window, Platform::AccessibleTree& tree);
    AccessibleClient(const AccessibleClient&) = delete;
    AccessibleClient& operator=(const AccessibleClient&) = delete;

    // The answer to WM_GETOBJECT that hands this object to the client asking; 0 where the
    // system cannot (no accessibility library), which leaves the client the default object.
    LRESULT Answer(WPARAM flags);
    // The window is going: every later call answers RPC_E_DISCONNECTED, and COM drops the
    // references that other processes hold.
    void Disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; clients call the interface's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    // What a child id names: nothing (an id that is no child), the client itself (an empty
    // node) or a child's node.
    struct Named {
        bool Self;
        Platform::AccessibleNode Node;
    };
    ~AccessibleClient() = default;
    std::optional<Named> Resolve(const VARIANT& id) const;
    // Whether the keyboard focus is in this window, so its focused child has it.
    bool HasFocus() const { return GetFocus() == FWindow; }

    ULONG FReferences = 1;
    HWND FWindow;
    // Null once disconnected.
    Platform::AccessibleTree* FTree;
};

} // namespace Platform::Win32
