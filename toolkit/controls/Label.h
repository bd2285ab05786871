#pragma once
// TLabel: one line of text in its font. With AutoSize (the default) it takes the size of its
// text; an empty text measures as one space, so an empty label keeps one line's height. It
// measures when its size is next asked for, which lets a window start painting before the
// font system is ready.

#include "toolkit/controls/Control.h"

#include <optional>

class TLabel : public TControl {
    FB_CLASS()
public:
    explicit TLabel(TComponent* owner) : TControl(owner) {
        SetAccessibleRole(Platform::AccessibleRole::Label);
    }

    const TString& Caption() const { return FCaption; }
    // Setting the text it already has changes nothing; otherwise the label measures itself
    // again and repaints the union of its old and new rectangles.
    void SetCaption(const TString& caption);
    void SetAutoSize(bool autoSize);
    void SetAlignment(TAlignment alignment);
    void SetLayout(TTextLayout layout);
    void SetShowAccelChar(bool showAccelChar);
    void SetTransparent(bool transparent);
    // Whether the pictures under it show through around the glyphs.
    bool IsTransparent() const;

    void Paint(Graphics::Canvas& canvas) override;
    // See-through with no text: nothing to draw, and no need to wait for the font to size it.
    bool DrawsNothing() const override { return IsTransparent() && FCaption.IsEmpty(); }
    // Read: a text shown at once starts the font system now, its glyphs made on its worker.
    void Loaded() override;
    // Its text as shown; empty: it has no name.
    std::string AccessibleName() const override;

protected:
    void FontChanged() override;
    void ParentChanged() override { AdjustBounds(); }
    TSize MeasuredSize() const override;

private:
    // The text as shown: '&' prefixes taken out when ShowAccelChar is on.
    std::u32string ShownText() const;
    // The label's font; where there is none at all, one that draws nothing, and the label's
    // error reported once as the event loop reports one: the board goes on without its text.
    const Text::Font& FontToUse() const;
    void AdjustBounds();

    TString FCaption;
    bool FAutoSize = true;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FShowAccelChar = true;
    std::optional<bool> FTransparent;
    // Whether it is see-through when no description or handler says: the window system's
    // visual styles, as first found.
    mutable std::optional<bool> FDefaultTransparent;
};
