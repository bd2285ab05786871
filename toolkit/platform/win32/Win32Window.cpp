// A top-level window of the Win32 backend. It supports:
//  - an exact client size through AdjustWindowRectExForDpi (AdjustWindowRectEx before Windows
//    10), at the requested outer top-left corner or where the system places it (CW_USEDEFAULT);
//  - UTF-16 captions; the icon MAINICON from the executable's resources;
//  - flicker-free painting: no background erase, the portable code draws the update rectangle
//    into a DIB section back buffer, and only that rectangle is copied to the screen;
//  - left, right and middle buttons, motion, and mouse capture;
//  - the keys of Platform::Key from WM_KEYDOWN and WM_KEYUP, and the keyboard focus;
//  - WM_DPICHANGED: the suggested rectangle is taken, then the new DPI and client size reported;
//  - close requests through WM_CLOSE; the window is destroyed only with this object;
//  - ownership by edition A's application window, whose button minimising goes to;
//  - Active Accessibility: WM_GETOBJECT for the client area answers with AccessibleClient,
//    made when first asked for; name and focus changes reach screen readers as WinEvents.
// Not supported: other keys and text input, cursors other than the arrow, size limits.

#include "toolkit/platform/win32/Win32Window.h"

#include "toolkit/platform/win32/DpiSupport.h"
#include "toolkit/platform/win32/WindowClass.h"
#include "toolkit/platform/windows/Wide.h"

#include <optional>
#include <string>
#include <utility>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0 // Windows 8.1 on; older headers lack it
#endif

namespace Platform::Win32 {

namespace {

constexpr wchar_t ClassName[] = L"FridgeboardForm";
// bsSizeable with system menu, minimise and maximise buttons.
constexpr DWORD Style = WS_OVERLAPPEDWINDOW;
constexpr DWORD ExStyle = 0;

TPoint PointOf(LPARAM lParam) {
    // Signed: with the mouse captured, a point left of or above the client area is negative.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

std::optional<Platform::Key> KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_TAB:
        return Platform::Key::Tab;
    case VK_LEFT:
        return Platform::Key::Left;
    case VK_RIGHT:
        return Platform::Key::Right;
    case VK_UP:
        return Platform::Key::Up;
    case VK_DOWN:
        return Platform::Key::Down;
    case VK_RETURN:
        return Platform::Key::Enter;
    case VK_SPACE:
        return Platform::Key::Space;
    default:
        return std::nullopt;
    }
}

} // namespace

Win32Window::Win32Window(const Platform::WindowParams& params, Platform::WindowEvents& events,
                         HWND owner)
    : FEvents(events), FOwner(owner) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClassOnce<Win32Window>(ClassName, &WindowProcedure<Win32Window>);
    // The monitor is not known before the window exists: size it for the system DPI first and
    // correct the frame for its own DPI once it has one.
    const TSize frame = FrameSizeFor(params.ClientSize, Style, ExStyle, SystemDpi());
    const int x = params.Position ? params.Position->X : CW_USEDEFAULT;
    const int y = params.Position ? params.Position->Y : CW_USEDEFAULT;
    CreateWindowExW(ExStyle, ClassName, ToWide(params.Caption).c_str(), Style, x, y, frame.Width,
                    frame.Height, owner, nullptr, instance, this);
    if (!FHandle) return;
    FDpi = WindowDpi(FHandle);
    FitClientSize(params.ClientSize);
    FSurface.Resize(ClientSize());
}

Win32Window::~Win32Window() {
    if (FAccessible) {
        FAccessible->Disconnect();
        FAccessible->Release();
    }
    if (!FHandle) return;
    // Whatever the destruction still sends goes to the default procedure, not to a dead object.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

void Win32Window::Show() {
    if (!FHandle) return;
    FReportSizes = true;
    // Placed on a monitor other than the one the layout was scaled for.
    if (const int dpi = WindowDpi(FHandle); dpi != FDpi) {
        FDpi = dpi;
        FEvents.DpiChanged(dpi, std::nullopt);
    }
    ShowWindow(FHandle, SW_SHOWNORMAL);
    UpdateWindow(FHandle);
}

void Win32Window::SetCaption(std::string_view utf8) {
    if (FHandle) SetWindowTextW(FHandle, ToWide(utf8).c_str());
}

void Win32Window::SetClientSize(TSize client) {
    if (FHandle && client != ClientSize()) FitClientSize(client);
}

void Win32Window::Invalidate(const TRect& rect) {
    if (!FHandle || rect.IsEmpty()) return;
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    InvalidateRect(FHandle, &area, FALSE);
}

void Win32Window::SetMouseCapture(bool captured) {
    if (!FHandle) return;
    if (captured)
        SetCapture(FHandle);
    else if (GetCapture() == FHandle)
        ReleaseCapture();
}

TSize Win32Window::ClientSize() const {
    RECT client{};
    GetClientRect(FHandle, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void Win32Window::FitClientSize(TSize client) {
    const TSize frame = FrameSizeFor(client, Style, ExStyle, WindowDpi(FHandle));
    SetWindowPos(FHandle, nullptr, 0, 0, frame.Width, frame.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers it; erasing first would flicker
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        // A minimised window keeps its layout for when it comes back.
        if (wParam != SIZE_MINIMIZED) Sized({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_LBUTTONDOWN:
        FEvents.MouseDown(Platform::MouseButton::Left, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        FEvents.MouseUp(Platform::MouseButton::Left, PointOf(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        FEvents.MouseDown(Platform::MouseButton::Right, PointOf(lParam));
        return 0;
    case WM_RBUTTONUP:
        FEvents.MouseUp(Platform::MouseButton::Right, PointOf(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        FEvents.MouseDown(Platform::MouseButton::Middle, PointOf(lParam));
        return 0;
    case WM_MBUTTONUP:
        FEvents.MouseUp(Platform::MouseButton::Middle, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        FEvents.MouseMove(PointOf(lParam));
        return 0;
    case WM_KEYDOWN:
        // The system repeats a held key as more of these, with no WM_KEYUP between them.
        if (const std::optional<Platform::Key> key = KeyOf(wParam)) {
            FEvents.KeyDown(*key, GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (const std::optional<Platform::Key> key = KeyOf(wParam)) {
            FEvents.KeyUp(*key);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        FEvents.KeyboardFocus(true);
        return 0;
    case WM_KILLFOCUS:
        FEvents.KeyboardFocus(false);
        return 0;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_GETOBJECT:
        // The object id comes in the low 32 bits, however the system widens it.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT) return AccessibleObject(wParam);
        break;
    case WM_CLOSE:
        FEvents.CloseRequested();
        return 0;
    case WM_SYSCOMMAND:
        if (FOwner && (wParam & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(FOwner, SW_MINIMIZE);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(FHandle, message, wParam, lParam);
}

void Win32Window::Sized(TSize client) {
    if (client == FSurface.Size()) return;
    // A new back buffer holds nothing yet: all of it is painted.
    FSurface.Resize(client);
    InvalidateRect(FHandle, nullptr, FALSE);
    if (FReportSizes) FEvents.Resized(client);
}

void Win32Window::Paint() {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(FHandle, &paint);
    const TRect damage =
        TRect{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom}
            .Intersect(FSurface.Pixels().Bounds());
    if (screen && !damage.IsEmpty()) {
        GdiFlush(); // the last BitBlt may still be reading the buffer
        FEvents.PaintClient(FSurface.Pixels(), damage);
        BitBlt(screen, damage.Left, damage.Top, damage.Width(), damage.Height(), FSurface.Dc(),
               damage.Left, damage.Top, SRCCOPY);
    }
    EndPaint(FHandle, &paint);
    if (screen && !damage.IsEmpty()) FEvents.Presented();
    // A window that cannot be drawn is the application's error, not a blank window: it reaches
    // the message loop as an exception.
    const TSize client = ClientSize();
    if (FSurface.Size() != client && client.Width > 0 && client.Height > 0)
        throw Raster::BitmapError("no memory for a window buffer of " +
                                  std::to_string(client.Width) + "x" +
                                  std::to_string(client.Height) + " pixels");
}

void Win32Window::DpiChanged(int dpi, const RECT& suggested) {
    const bool reportSizes = std::exchange(FReportSizes, false);
    SetWindowPos(FHandle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FReportSizes = reportSizes;
    FDpi = dpi;
    FEvents.DpiChanged(dpi, ClientSize());
}

// Sent whether or not a client has asked for the object yet: a screen reader listening for
// events asks for it only when one comes.
void Win32Window::AccessibleNameChanged(int index) {
    if (FHandle) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, FHandle, OBJID_CLIENT, index + 1);
}

// Only while the window has the keyboard focus: a screen reader follows the focus, and a
// window in the background has none to follow.
void Win32Window::AccessibleFocusChanged(int index) {
    if (FHandle && GetFocus() == FHandle)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, FHandle, OBJID_CLIENT, index + 1);
}

LRESULT Win32Window::AccessibleObject(WPARAM flags) {
    if (!FAccessible) FAccessible = new AccessibleClient(FHandle, FEvents.Accessible());
    return FAccessible->Answer(flags);
}

} // namespace Platform::Win32
