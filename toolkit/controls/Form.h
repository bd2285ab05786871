#pragma once
// TCustomForm and TForm: a top-level window built from its class's description, drawing its
// controls in creation order and turning the window system's mouse events into clicks, and its
// keys into moves of the keyboard focus and clicks of the focused control. The window frame
// belongs to the window system: a form's Width and Height are its client size.

#include "toolkit/controls/Control.h"
#include "toolkit/controls/CustomApplication.h"
#include "toolkit/controls/FormError.h"
#include "toolkit/controls/LibraryProfile.h"
#include "toolkit/objects/Result.h"
#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/Platform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct TResourceModule;

class TCustomForm : public TWinControl,
                    private Platform::WindowEvents,
                    private Platform::AccessibleTree {
    FB_CLASS()
public:
    // `owner` is the application.
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    const TLibraryProfile& Profile() const;

    const TString& Caption() const { return FCaption; }
    void SetCaption(const TString& caption);
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    void SetScaled(bool scaled) { FScaled = scaled; }
    // The DPI the stored layout was designed at.
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    // The DPI the layout is scaled to now.
    int CurrentDpi() const { return FCurrentDpi; }

    TRect ClientRect() const override { return {0, 0, Width(), Height()}; }
    void InvalidateRect(const TRect& rect) override;
    void ChildAccessibleNameChanged(const TControl& control) override;

    // Finds this class's description among its module's resources by the class name in upper
    // case, and builds the form from it, laid out as designed. It needs no window system: the
    // pictures' decodes start as the reading reaches each one's data.
    Result<void, TFormError> ReadDescription();
    // Builds the form from a description's bytes, as ReadDescription builds it from the class's.
    Result<void, TFormError> ReadDescriptionFrom(std::span<const std::uint8_t> bytes);
    // After reading: aligned controls take their places.
    void Loaded() override;
    // Once the window system is connected: the layout is scaled to the monitor where the library
    // does that, and the window must fit the window systems.
    Result<void, TFormError> FitToScreen();

    void Show();
    void Close();
    Platform::Window* Window() const { return FWindow.get(); }

    // The control with the keyboard focus, or nullptr while none has it.
    TControl* FocusedControl() const { return FFocused; }
    // Every change of the focus comes here: from the keys, from a click, and from a control
    // that leaves the form (nullptr).
    void SetFocusedControl(TControl* control);
    // Whether focus cues show: from the first key pressed in the window on, as on Windows, so
    // that a window only ever used with the mouse looks as it would without a keyboard. A cue is
    // drawn only while the window also has the keyboard focus.
    bool CuesShown() const { return FCuesShown; }
    void ControlLeaving(TControl* control) override;

private:
    // The module whose resources belong to this form's class.
    const TResourceModule* DescriptionModule() const;
    void ScaleToDpi(int dpi);

    // Platform::WindowEvents
    void Presented() override;
    void MouseDown(Platform::MouseButton button, TPoint at) override;
    void MouseUp(Platform::MouseButton button, TPoint at) override;
    void MouseMove(TPoint at) override;
    void KeyDown(Platform::Key key, bool shift) override;
    void KeyUp(Platform::Key key) override;
    void KeyboardFocus(bool focused) override;
    void Resized(TSize client) override;
    void PaintClient(Raster::Bitmap& surface, const TRect& damage) override;
    void DpiChanged(int newDpi, std::optional<TSize> systemClient) override;
    void CloseRequested() override { Close(); }
    Platform::AccessibleTree& Accessible() override { return *this; }

    // Platform::AccessibleTree: the controls that have a role, in creation order.
    int AccessibleChildCount() const override;
    std::optional<Platform::AccessibleNode> AccessibleChild(int index) const override;
    bool DoAccessibleAction(int index) override;
    TControl* AccessibleControl(int index) const;
    // Where `control` stands among the accessible children; -1 where it is none of them.
    int AccessibleIndexOf(const TControl& control) const;
    // Whether this form scales its layout to the DPI of the monitor it is on.
    bool ScalesToMonitor() const;
    // The next control that takes the focus after the focused one, in creation order and
    // round; with none focused, the first (forward) or the last.
    TControl* NextFocusable(bool forward) const;
    bool CueDrawn() const { return FFocused && FCuesShown && FHasKeyboard; }
    void InvalidateCue();

    TCustomApplication& FApplication;
    TString FCaption;
    TPosition FPosition;
    bool FScaled = true;
    int FPixelsPerInch = Scaling::DefaultDpi;
    int FCurrentDpi = Scaling::DefaultDpi;
    TControl* FCaptured = nullptr;
    TControl* FFocused = nullptr;
    bool FCuesShown = false;
    bool FHasKeyboard = false;
    bool FEnterHeld = false;
    // The control Space went down on; its release clicks it while it still has the focus.
    TControl* FSpacePressed = nullptr;
    std::unique_ptr<Platform::Window> FWindow;
};

class TForm : public TCustomForm {
    FB_CLASS()
public:
    using TCustomForm::TCustomForm;
};
