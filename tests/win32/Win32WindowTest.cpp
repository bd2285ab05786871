// The Win32 backend's windows against the real window manager of the system (here Wine's):
// messages go in as the system sends them, and what reaches the portable code is recorded.

#include "toolkit/platform/win32/Win32Window.h"

#include "toolkit/platform/win32/Win32Backend.h"

#include <gtest/gtest.h>
#include <string>
#include <uxtheme.h>
#include <vector>

namespace {

using Platform::MouseButton;

struct Recorder final : Platform::WindowEvents, Platform::AccessibleTree {
    std::vector<std::string> Log;
    // The keys and the keyboard focus, apart: a shown window takes the focus.
    std::vector<std::string> Keys;
    std::vector<TRect> Damage;
    TSize PaintedSurface;

    static std::string Name(MouseButton button) {
        return button == MouseButton::Left    ? "left"
               : button == MouseButton::Right ? "right"
                                              : "middle";
    }
    static std::string At(TPoint at) { return std::to_string(at.X) + "," + std::to_string(at.Y); }
    static std::string Of(TSize size) {
        return std::to_string(size.Width) + "x" + std::to_string(size.Height);
    }

    void MouseDown(MouseButton button, TPoint at) override {
        Log.push_back("down " + Name(button) + " " + At(at));
    }
    void MouseUp(MouseButton button, TPoint at) override {
        Log.push_back("up " + Name(button) + " " + At(at));
    }
    void MouseMove(TPoint at) override { Log.push_back("move " + At(at)); }
    void KeyDown(Platform::Key key, bool shift) override {
        Keys.push_back("down " + std::to_string(static_cast<int>(key)) + (shift ? " shift" : ""));
    }
    void KeyUp(Platform::Key key) override {
        Keys.push_back("up " + std::to_string(static_cast<int>(key)));
    }
    void KeyboardFocus(bool focused) override { Keys.push_back(focused ? "focus" : "no focus"); }
    void Resized(TSize client) override { Log.push_back("resized " + Of(client)); }
    void PaintClient(Raster::Bitmap& surface, const TRect& damage) override {
        PaintedSurface = surface.Size();
        Damage.push_back(damage);
    }
    void DpiChanged(int dpi, std::optional<TSize> client) override {
        Log.push_back("dpi " + std::to_string(dpi) + " " + (client ? Of(*client) : "-"));
    }
    void CloseRequested() override { Log.push_back("close"); }
    // Nothing inside for assistive technology.
    Platform::AccessibleTree& Accessible() override { return *this; }
    int AccessibleChildCount() const override { return 0; }
    std::optional<Platform::AccessibleNode> AccessibleChild(int) const override { return {}; }
    bool DoAccessibleAction(int) override { return false; }
};

class Win32WindowTest : public testing::Test {
protected:
    std::unique_ptr<Platform::Window> Create(TSize client, std::optional<TPoint> position = {},
                                             bool owned = false) {
        Platform::WindowParams params;
        params.Caption = "Тест";
        params.ClientSize = client;
        params.Position = position;
        params.OwnedByApplicationWindow = owned;
        params.ApplicationTitle = "fridgeboard-тест";
        return FBackend.CreateWindow(params, FEvents);
    }
    // The cast is unchecked; it holds because the windows come from FBackend, a Win32Backend.
    static HWND HandleOf(const std::unique_ptr<Platform::Window>& window) {
        return static_cast<Platform::Win32::Win32Window&>(*window).Handle();
    }
    static TSize ClientOf(HWND handle) {
        // A client rectangle starts at 0,0, so its right and bottom are the width and height.
        RECT client{};
        GetClientRect(handle, &client);
        return {client.right, client.bottom};
    }
    // UpdateWindow has a pending paint delivered at once, and the loop then empties the thread's
    // queue. PeekMessageW returns when nothing is left, where GetMessageW would block.
    static void Pump(HWND handle) {
        UpdateWindow(handle);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Both members outlive the windows, which are locals of the test bodies and may still send
    // events while they are destroyed.
    Platform::Win32::Win32Backend FBackend;
    Recorder FEvents;
};

TEST_F(Win32WindowTest, HasTheExactClientSizeAtTheRequestedOuterCorner) {
    // The position is that of the outer frame, while the size is that of the client area, so the
    // two are read back with different calls.
    const auto placed = Create({300, 200}, TPoint{100, 120});
    RECT outer{};
    GetWindowRect(HandleOf(placed), &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 120);
    EXPECT_EQ(ClientOf(HandleOf(placed)), (TSize{300, 200}));
    const auto anywhere = Create({518, 553});
    EXPECT_EQ(ClientOf(HandleOf(anywhere)), (TSize{518, 553}));
    anywhere->SetClientSize({640, 480});
    EXPECT_EQ(ClientOf(HandleOf(anywhere)), (TSize{640, 480}));
}

TEST_F(Win32WindowTest, CaptionsAreUtf16) {
    const auto window = Create({100, 100});
    // The caption goes in as UTF-8 and is read back as UTF-16; a conversion through an ANSI code
    // page could lose the Cyrillic letters.
    window->SetCaption("Ваше прізіище, ім'я та клас");
    wchar_t text[64] = {};
    GetWindowTextW(HandleOf(window), text, 64);
    EXPECT_STREQ(text, L"Ваше прізіище, ім'я та клас");
}

TEST_F(Win32WindowTest, PaintsTheDamageOnlyAndNeverErases) {
    const auto window = Create({200, 150});
    const HWND handle = HandleOf(window);
    window->Show();
    Pump(handle);
    ASSERT_FALSE(FEvents.Damage.empty());
    // Showing a window may paint more than once, so only the last damage is compared.
    EXPECT_EQ(FEvents.Damage.back(), (TRect{0, 0, 200, 150}));
    EXPECT_EQ(FEvents.PaintedSurface, (TSize{200, 150}));

    // Drops the paints from showing, so that the comparison below sees just the invalidated part.
    FEvents.Damage.clear();
    // The four numbers are edges, not a size: this is a square of 20 by 20 pixels.
    window->Invalidate({10, 20, 30, 40});
    Pump(handle);
    EXPECT_EQ(FEvents.Damage, (std::vector<TRect>{{10, 20, 30, 40}}));
    HDC dc = GetDC(handle);
    // A nonzero answer tells Windows that the background is dealt with, so it is not filled before
    // painting, which would flicker.
    EXPECT_NE(SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ReleaseDC(handle, dc);
}

TEST_F(Win32WindowTest, ReportsSizeChangesOnceShownButNotWhileMinimised) {
    const auto window = Create({200, 150});
    const HWND handle = HandleOf(window);
    window->SetClientSize({210, 150});
    EXPECT_TRUE(FEvents.Log.empty()) << "the portable code set that size itself, before showing";
    window->Show();
    Pump(handle);
    window->SetClientSize({240, 180});
    // Minimising sends a size message with an empty client area; passed on, it would add "resized
    // 0x0" to the log.
    ShowWindow(handle, SW_MINIMIZE);
    // A single entry also shows that Show itself reports no size.
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"resized 240x180"}));
}

TEST_F(Win32WindowTest, PassesEveryButtonWithSignedClientCoordinates) {
    const auto window = Create({200, 150});
    const HWND handle = HandleOf(window);
    // Each coordinate is packed into 16 bits, so -3 travels as 0xFFFD and must be sign-extended on
    // arrival; read as unsigned it would be 65533.
    const auto at = [](int x, int y) { return static_cast<LPARAM>(MAKELONG(x, y)); };
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6));
    // The point lies outside the 200 by 150 client area, as happens when a drag leaves a window
    // that holds the capture.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, at(-3, 400));
    SendMessageW(handle, WM_LBUTTONUP, 0, at(-3, -4));
    SendMessageW(handle, WM_RBUTTONDOWN, MK_RBUTTON, at(7, 8));
    SendMessageW(handle, WM_RBUTTONUP, 0, at(7, 8));
    SendMessageW(handle, WM_MBUTTONDOWN, MK_MBUTTON, at(9, 10));
    SendMessageW(handle, WM_MBUTTONUP, 0, at(9, 10));
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{
                               "down left 5,6", "move -3,400", "up left -3,-4", "down right 7,8",
                               "up right 7,8", "down middle 9,10", "up middle 9,10"}));
}

// Each WM_KEYDOWN is a press or the system's repeat of a held key; keys the board does not use
// go on to the default handling.
TEST_F(Win32WindowTest, PassesItsKeysAndTheKeyboardFocus) {
    const auto window = Create({200, 150});
    const HWND handle = HandleOf(window);
    constexpr LPARAM Repeat = LPARAM{1} << 30; // the key was down already
    SendMessageW(handle, WM_SETFOCUS, 0, 0);
    for (const WPARAM key : {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SPACE}) {
        SendMessageW(handle, WM_KEYDOWN, key, 1);
        SendMessageW(handle, WM_KEYUP, key, 1);
    }
    SendMessageW(handle, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(handle, WM_KEYDOWN, VK_RETURN, Repeat | 1);
    SendMessageW(handle, WM_KEYUP, VK_RETURN, 1);
    SendMessageW(handle, WM_KEYDOWN, 'A', 1);
    SendMessageW(handle, WM_KILLFOCUS, 0, 0);
    using Platform::Key;
    const auto pressed = [](Key key) { return "down " + std::to_string(static_cast<int>(key)); };
    const auto released = [](Key key) { return "up " + std::to_string(static_cast<int>(key)); };
    std::vector<std::string> expected{"focus"};
    for (const Key key : {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) {
        expected.push_back(pressed(key));
        expected.push_back(released(key));
    }
    expected.insert(expected.end(),
                    {pressed(Key::Enter), pressed(Key::Enter), released(Key::Enter), "no focus"});
    EXPECT_EQ(FEvents.Keys, expected);
}

TEST_F(Win32WindowTest, CapturesTheMouseOnRequest) {
    const auto window = Create({200, 150});
    window->Show();
    window->SetMouseCapture(true);
    // GetCapture answers for the calling thread, which is the one that created the window.
    EXPECT_EQ(GetCapture(), HandleOf(window));
    window->SetMouseCapture(false);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32WindowTest, TakesTheSuggestedRectangleOnADpiChange) {
    const auto window = Create({200, 150});
    const HWND handle = HandleOf(window);
    window->Show();
    Pump(handle);
    // Leaves only what the DPI change itself reports.
    FEvents.Log.clear();
    RECT suggested{50, 60, 50 + 500, 60 + 400};
    // Both halves of the first parameter carry the new DPI, 144 being 150 % of 96. SendMessageW
    // returns only after the message is handled, so the pointer to the local rectangle stays
    // valid.
    SendMessageW(handle, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(handle, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 60);
    EXPECT_EQ(outer.right - outer.left, 500);
    EXPECT_EQ(outer.bottom - outer.top, 400);
    // One report with the new client size, and no resize of its own before the layout scales.
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"dpi 144 " + Recorder::Of(ClientOf(handle))}));
}

TEST_F(Win32WindowTest, AClosedWindowAsksAndStays) {
    const auto window = Create({200, 150});
    SendMessageW(HandleOf(window), WM_CLOSE, 0, 0);
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"close"}));
    // Default handling of WM_CLOSE would destroy the window; here the portable code is asked and
    // the window has to survive.
    EXPECT_TRUE(IsWindow(HandleOf(window)));
}

TEST_F(Win32WindowTest, TheApplicationWindowOwnsTheFormsThatAskForIt) {
    const auto own = Create({200, 150});
    // Without OwnedByApplicationWindow the form has no owner, which is the contrast for the second
    // window.
    EXPECT_EQ(GetWindow(HandleOf(own), GW_OWNER), nullptr);

    const auto owned = Create({200, 150}, {}, true);
    const HWND handle = HandleOf(owned);
    const HWND application = GetWindow(handle, GW_OWNER);
    // The calls below need a real handle, so a missing owner ends the test.
    ASSERT_NE(application, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(application, title, 64);
    EXPECT_STREQ(title, L"fridgeboard-тест"); // the title the application gave
    owned->Show();
    Pump(handle);
    EXPECT_TRUE(IsWindowVisible(application)) << "it holds the task bar button";
    RECT size{};
    GetWindowRect(application, &size);
    EXPECT_TRUE(IsRectEmpty(&size)) << "and shows nothing else";

    // Minimising the form minimises the application, and a close from the task bar reaches
    // the form.
    SendMessageW(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(application));
    // Minimising may have logged events, and only the close is of interest now.
    FEvents.Log.clear();
    // The close goes to the application window, yet "close" must arrive at the form's events. Pump
    // also delivers it if it was forwarded by posting.
    SendMessageW(application, WM_CLOSE, 0, 0);
    Pump(handle);
    EXPECT_EQ(FEvents.Log, (std::vector<std::string>{"close"}));
}

TEST_F(Win32WindowTest, RunLoopReturnsOnceQuitIsAsked) {
    const auto window = Create({200, 150});
    window->Show();
    // Quit comes before the loop starts, so the request has to be remembered; if it were lost,
    // RunLoop would wait for messages and the test would hang.
    FBackend.Quit();
    FBackend.RunLoop();
    SUCCEED();
}

TEST(Win32Backend, ReportsTheDesktopSettings) {
    Platform::Win32::Win32Backend backend;
    // 96 DPI is 100 % scaling, the lowest value expected here.
    EXPECT_GE(backend.ScreenDpi(), 96);
    EXPECT_EQ(backend.VisualStylesEnabled(), IsAppThemed() != FALSE);
}

} // namespace
