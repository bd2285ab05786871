#pragma once
// TControl: a windowless control, drawn by the window it stands in, in its rectangle of the
// window's client area. TWinControl: a control that holds others, in creation order.

#include "toolkit/controls/Enums.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/objects/Component.h"
#include "toolkit/platform/Platform.h"

#include <optional>
#include <string_view>
#include <vector>

class TCustomApplication;
class TWinControl;

class TControl : public TComponent {
    FB_CLASS()
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    // The rectangle as last settled: while a size waits to be measured, the one it had before,
    // which is also what the window last showed of it. Asking never measures nor repaints.
    const TRect& BoundsRect() const { return FBounds; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // Repaints the union of the old and the new rectangle. A size waiting to be measured still
    // waits, so a control whose size follows its content keeps that size.
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);
    TFont* GetFont() { return &FFont; }
    const TFont& Font() const { return FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    void SetOnClick(TNotifyEvent onClick) { FOnClick = onClick; }
    const TNotifyEvent& OnClick() const { return FOnClick; }

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    // The application that owns this control's form, if any.
    TCustomApplication* App() const;
    // `what` went wrong in this control: reported, after its name, as the application's event
    // loop reports an error; the program goes on.
    void HandleError(std::string_view what) const;
    // `text` in the string type of this control's library, as its captions keep text: the one
    // place that decides it, whoever gives the text (a description or a handler).
    TString LibraryString(const TString& text) const;

    virtual void Paint(Graphics::Canvas& /*canvas*/) {}
    // Whether painting covers every pixel of the control's rectangle, so what lies beneath
    // need not be painted.
    virtual bool IsOpaque() { return false; }
    // Whether painting would leave every pixel as it was, so it can be skipped.
    virtual bool DrawsNothing() const { return false; }
    // A completed left click on this control, or its activation from the keyboard.
    virtual void Click();
    // Whether it takes the keyboard focus: a visible, enabled control that answers a click.
    bool CanFocus() const { return FOnClick && FVisible && FEnabled; }

    // What assistive technology (a screen reader) reads of this control. A control without a
    // role is not shown to it, as the board's background picture is not.
    std::optional<Platform::AccessibleRole> AccessibleRole() const { return FAccessibleRole; }
    void SetAccessibleRole(Platform::AccessibleRole role) { FAccessibleRole = role; }
    // UTF-8, as assistive technology reads it.
    virtual std::string AccessibleName() const { return FAccessibleName.ToUtf8(); }
    void SetAccessibleName(const TString& name) { FAccessibleName = name; }
    const TString& AccessibleDescription() const { return FAccessibleDescription; }
    void SetAccessibleDescription(const TString& description) {
        FAccessibleDescription = description;
    }
    void Invalidate();
    // Positions, sizes and font heights times multiplier / divider.
    virtual void ScaleBy(int multiplier, int divider);
    // Whether its rectangle is known to hold `rect`; not while its size waits to be measured.
    bool Covers(const TRect& rect) const {
        return !FSizeDeferred && FBounds.Intersect(rect) == rect;
    }
    // Takes the size deferred by DeferSize; asks for a repaint of what changed, except where it
    // lies inside `painting`, the part of the parent being painted now.
    void SettleSize(const TRect& painting);
    bool SizeDeferred() const { return FSizeDeferred; }

protected:
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void ParentChanged() {}
    // Takes the parent's colour and font where this control follows them.
    void FollowParent();
    // Sets the rectangle without asking for a repaint.
    void MoveTo(const TRect& bounds) { FBounds = bounds; }
    // For a control whose size follows its content: measuring waits until the size is next
    // asked for, so that a window can be on its way to the screen while its fonts still load.
    void DeferSize() { FSizeDeferred = true; }
    // Tells assistive technology that AccessibleName changed.
    void AccessibleNameChanged();
    // Takes a deferred size at once, asking for no repaint: for a caller that repaints the old
    // and the new rectangle itself.
    void MeasureDeferredSize();
    // The size a deferred control settles on, its left and top kept.
    virtual TSize MeasuredSize() const { return {FBounds.Width(), FBounds.Height()}; }

private:
    TRect FBounds;
    bool FSizeDeferred = false;
    TAlign FAlign = TAlign::alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TFont FFont;
    bool FParentFont = true;
    bool FFollowingParentFont = false;
    TNotifyEvent FOnClick;
    std::optional<Platform::AccessibleRole> FAccessibleRole;
    TString FAccessibleName;
    TString FAccessibleDescription;
    TWinControl* FParent = nullptr;

    friend class TWinControl;
};

class TWinControl : public TControl {
    FB_CLASS()
public:
    using TControl::TControl;
    ~TWinControl() override;

    const std::vector<TControl*>& Controls() const { return FControls; }
    virtual TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    // The topmost visible, enabled control at a client point: the last created first.
    TControl* ControlAtPos(TPoint point) const;
    // Repaints a rectangle of the client area.
    virtual void InvalidateRect(const TRect& rect);
    // Passes a control's new accessible name up to the form, which tells the window.
    virtual void ChildAccessibleNameChanged(const TControl& control);
    // Lays aligned controls out in the client area.
    void Realign();
    // `control` is leaving this one or a control inside it: the window forgets it.
    virtual void ControlLeaving(TControl* control);
    void ScaleBy(int multiplier, int divider) override;

protected:
    void FontChanged() override;
    void ColorChanged() override;

private:
    std::vector<TControl*> FControls;
    friend class TControl;
};
