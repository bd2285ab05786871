#include "toolkit/controls/Control.h"

#include "toolkit/controls/CustomApplication.h"
#include "toolkit/objects/Scaling.h"
#include "toolkit/objects/Unicode.h"

#include <algorithm>

namespace {

constexpr TPropertyInfo ControlProperties[] = {
    Property<&TControl::SetLeft>("Left"),
    Property<&TControl::SetTop>("Top"),
    Property<&TControl::SetWidth>("Width"),
    Property<&TControl::SetHeight>("Height"),
    Property<&TControl::SetAlign>("Align"),
    Property<&TControl::SetColor>("Color"),
    Property<&TControl::SetEnabled>("Enabled"),
    Property<&TControl::GetFont>("Font"),
    Property<&TControl::SetParentColor>("ParentColor"),
    Property<&TControl::SetParentFont>("ParentFont"),
    Property<&TControl::SetVisible>("Visible"),
};

} // namespace

FB_CLASS_INFO(TControl, TComponent, .Properties = ControlProperties)
FB_CLASS_INFO(TWinControl, TControl)

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // A font changed directly stops following the parent; the flag marks changes that FollowParent
    // itself makes, which must leave ParentFont set.
    FFont.SetOnChange([this] {
        if (!FFollowingParentFont) FParentFont = false;
        FontChanged();
    });
}

TControl::~TControl() {
    SetParent(nullptr);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect bounds = TRect::FromBounds(left, top, std::max(width, 0), std::max(height, 0));
    if (bounds == FBounds) return;
    const TRect old = FBounds;
    FBounds = bounds;
    if (FParent && FVisible) FParent->InvalidateRect(old.Union(bounds));
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    if (FParent) FParent->Realign();
}

// The parent is asked directly because Invalidate() does nothing once FVisible is false, which
// would leave a hidden control on the screen.
void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    // Shown or hidden, the rectangle it covers changes.
    if (FParent) FParent->InvalidateRect(FBounds);
}

void TControl::SetColor(TColor color) {
    // Cleared before the comparison, so choosing the colour the control already has still detaches
    // it from its parent's.
    FParentColor = false;
    if (color == FColor) return;
    FColor = color;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    FParentColor = parentColor;
    if (parentColor) FollowParent();
}

void TControl::SetParentFont(bool parentFont) {
    FParentFont = parentFont;
    if (parentFont) FollowParent();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (FParent) {
        Invalidate();
        FParent->ControlLeaving(this);
        std::erase(FParent->FControls, this);
    }
    FParent = parent;
    if (FParent) {
        FParent->FControls.push_back(this);
        FollowParent();
        ParentChanged();
        Invalidate();
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    // A parent that is not a TWinControl leaves the present one unchanged.
    if (auto* container = DynamicCast<TWinControl>(parent)) SetParent(container);
}

void TControl::HandleError(std::string_view what) const {
    if (TCustomApplication* application = App())
        application->HandleError(Unicode::ForMessage(Name()) + ": " + std::string(what));
}

TCustomApplication* TControl::App() const {
    return ApplicationOf(this);
}

TString TControl::LibraryString(const TString& text) const {
    const TCustomApplication* application = App();
    return application ? text.As(application->Profile().CaptionType) : text;
}

void TControl::FollowParent() {
    if (!FParent) return;
    if (FParentColor && FColor != FParent->FColor) {
        FColor = FParent->FColor;
        ColorChanged();
    }
    if (FParentFont) {
        FFollowingParentFont = true;
        FFont.Assign(FParent->FFont);
        FFollowingParentFont = false;
    }
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
}

void TControl::AccessibleNameChanged() {
    if (FParent) FParent->ChildAccessibleNameChanged(*this);
}

void TControl::Invalidate() {
    if (FParent && FVisible) FParent->InvalidateRect(FBounds);
}

void TControl::ScaleBy(int multiplier, int divider) {
    SetBounds(Scaling::MulDiv(Left(), multiplier, divider),
              Scaling::MulDiv(Top(), multiplier, divider),
              Scaling::MulDiv(Width(), multiplier, divider),
              Scaling::MulDiv(Height(), multiplier, divider));
    if (!FParentFont) {
        FFont.SetHeight(Scaling::MulDiv(FFont.Height(), multiplier, divider));
    }
}

void TControl::MeasureDeferredSize() {
    if (!FSizeDeferred) return;
    FSizeDeferred = false;
    const TSize size = MeasuredSize();
    FBounds = TRect::FromBounds(FBounds.Left, FBounds.Top, size.Width, size.Height);
}

void TControl::SettleSize(const TRect& painting) {
    if (!FSizeDeferred) return;
    const TRect old = FBounds;
    MeasureDeferredSize();
    if (!FParent || !FVisible || FBounds == old) return;
    const TRect changed = old.Union(FBounds);
    if (changed.Intersect(painting) != changed) FParent->InvalidateRect(changed);
}

TWinControl::~TWinControl() {
    // Each SetParent(nullptr) erases the child from FControls, which is what ends the loop. The
    // children are detached, not deleted.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
    // A hidden or disabled control is passed over, so the click can land on one beneath it.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->Visible() && (*it)->Enabled() && (*it)->BoundsRect().Contains(point)) return *it;
    return nullptr;
}

void TWinControl::InvalidateRect(const TRect& rect) {
    // Shifts the rectangle into the parent's coordinates at each level: {0, 0, 10, 10} in a
    // control at 5,7 becomes {5, 7, 15, 17}. Without a parent this version does nothing.
    if (Parent())
        Parent()->InvalidateRect(
            {rect.Left + Left(), rect.Top + Top(), rect.Right + Left(), rect.Bottom + Top()});
}

void TWinControl::ChildAccessibleNameChanged(const TControl& control) {
    if (Parent()) Parent()->ChildAccessibleNameChanged(control);
}

void TWinControl::ControlLeaving(TControl* control) {
    if (Parent()) Parent()->ControlLeaving(control);
}

void TWinControl::Realign() {
    TRect space = ClientRect();
    const auto place = [&](TAlign align) {
        for (TControl* control : FControls) {
            if (control->Align() != align || !control->Visible()) continue;
            // Its place follows from its size.
            control->SettleSize({});
            const int w = control->Width(), h = control->Height();
            switch (align) {
            case TAlign::alTop:
                control->SetBounds(space.Left, space.Top, space.Width(), h);
                space.Top += h;
                break;
            case TAlign::alBottom:
                control->SetBounds(space.Left, space.Bottom - h, space.Width(), h);
                space.Bottom -= h;
                break;
            case TAlign::alLeft:
                control->SetBounds(space.Left, space.Top, w, space.Height());
                space.Left += w;
                break;
            case TAlign::alRight:
                control->SetBounds(space.Right - w, space.Top, w, space.Height());
                space.Right -= w;
                break;
            case TAlign::alClient:
                control->SetBounds(space.Left, space.Top, space.Width(), space.Height());
                break;
            default:
                break;
            }
        }
    };
    for (TAlign align :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
        place(align);
}

void TWinControl::ScaleBy(int multiplier, int divider) {
    for (TControl* control : FControls)
        control->ScaleBy(multiplier, divider);
    if (!ParentFont()) GetFont()->SetHeight(Scaling::MulDiv(Font().Height(), multiplier, divider));
}

void TWinControl::FontChanged() {
    for (TControl* control : FControls)
        control->FollowParent();
    Invalidate();
}

void TWinControl::ColorChanged() {
    // A child whose colour really changes runs its own ColorChanged(), so the change goes down the
    // tree and stops at controls with a colour of their own.
    for (TControl* control : FControls)
        control->FollowParent();
    Invalidate();
}
