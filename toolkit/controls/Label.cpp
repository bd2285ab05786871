#include "toolkit/controls/Label.h"

#include "toolkit/controls/CustomApplication.h"
#include "toolkit/objects/Unicode.h"
#include "toolkit/text/TextFont.h"

namespace {

constexpr TPropertyInfo LabelProperties[] = {
    Property<&TLabel::SetAlignment>("Alignment"),
    Property<&TLabel::SetAutoSize>("AutoSize"),
    Property<&TLabel::SetCaption>("Caption"),
    Property<&TLabel::SetLayout>("Layout"),
    Property<&TLabel::SetOnClick>("OnClick"),
    Property<&TLabel::SetShowAccelChar>("ShowAccelChar"),
    Property<&TLabel::SetTransparent>("Transparent"),
    // Read and not used: a label here shows one line.
    IgnoredProperty<bool>("WordWrap"),
};

} // namespace

FB_CLASS_INFO(TLabel, TControl, .Create = CreateInstance<TLabel>, .Properties = LabelProperties)

void TLabel::SetCaption(const TString& caption) {
    if (caption == FCaption) return;
    const TRect old = BoundsRect();
    FCaption = LibraryString(caption);
    AdjustBounds();
    // A new text is set from input, after the first frame: measured now, and the old and the
    // new rectangle repaint together.
    MeasureDeferredSize();
    if (Parent() && Visible()) Parent()->InvalidateRect(old.Union(BoundsRect()));
    AccessibleNameChanged();
}

std::string TLabel::AccessibleName() const {
    return Unicode::ToUtf8(ShownText());
}

void TLabel::Loaded() {
    AdjustBounds();
    TCustomApplication* application = App();
    if (!application || !Visible() || FCaption.IsEmpty()) return;
    application->StartFonts(
        [request = Font().Request(), text = ShownText()] { Text::Font::Prepare(request, text); });
}

void TLabel::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    FLayout = layout;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool showAccelChar) {
    FShowAccelChar = showAccelChar;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    FTransparent = transparent;
    Invalidate();
}

bool TLabel::IsTransparent() const {
    if (FTransparent) return *FTransparent;
    if (FDefaultTransparent) return *FDefaultTransparent;
    TCustomApplication* application = App();
    if (!application) return true;
    switch (application->Profile().LabelTransparency) {
    case TLabelTransparency::WhenVisualStyles:
        // Asked of the window system once, at the first paint that needs it, and kept: a theme
        // switched on while the label is shown does not change what it is.
        FDefaultTransparent = application->VisualStylesEnabled();
        return *FDefaultTransparent;
    case TLabelTransparency::Always:
        return true;
    }
    return true;
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

std::u32string TLabel::ShownText() const {
    std::u32string text = FCaption.CodePoints();
    if (!FShowAccelChar) return text;
    std::u32string shown;
    shown.reserve(text.size());
    // "Save && E&xit" becomes "Save & Exit". An ampersand at the very end has nothing to mark and
    // is kept, so "A&" stays "A&".
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&&" shows one ampersand; a single one marks the next character and is not shown.
        if (text[i] == U'&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

// Calls made during loading have no effect, which is why Loaded and ParentChanged call this again.
void TLabel::AdjustBounds() {
    // Until it stands in a form, a label has no font to measure with; while it is being read,
    // its font is not complete yet.
    if (FAutoSize && App() && !Loading()) DeferSize();
}

const Text::Font& TLabel::FontToUse() const {
    const Text::Font& font = Font().TextFont();
    if (const std::string failure = Font().TakeFailure(); !failure.empty()) HandleError(failure);
    // Found while the text was last measured or drawn, which comes before every paint.
    if (const std::string missing = Platform::TakeUndrawableTextReport(); !missing.empty())
        HandleError(missing);
    return font;
}

TSize TLabel::MeasuredSize() const {
    if (!FAutoSize) return TControl::MeasuredSize();
    std::u32string text = ShownText();
    if (text.empty()) text.push_back(U' ');
    const Platform::TextExtent extent = FontToUse().Measure(text);
    return {extent.Width, extent.Height};
}

void TLabel::Paint(Graphics::Canvas& canvas) {
    const TRect& bounds = BoundsRect();
    if (!IsTransparent())
        if (const auto rgb = ColorToRgb(Color())) canvas.FillRect(bounds, *rgb);
    const std::u32string text = ShownText();
    if (text.empty()) return;
    const Text::Font& font = FontToUse();
    TPoint origin{bounds.Left, bounds.Top};
    // Shaping the text again only pays where it is not set at the left edge.
    if (FAlignment != TAlignment::taLeftJustify) {
        const int width = font.Measure(text).Width;
        origin.X = FAlignment == TAlignment::taRightJustify
                       ? bounds.Right - width
                       : bounds.Left + (bounds.Width() - width) / 2;
    }
    const int height = font.Ascent() + font.Descent();
    if (FLayout == TTextLayout::tlBottom) origin.Y = bounds.Bottom - height;
    if (FLayout == TTextLayout::tlCenter) origin.Y = bounds.Top + (bounds.Height() - height) / 2;
    canvas.TextOut(font, origin, text, ColorToRgb(Font().Color()).value_or(0));
}
