#include "toolkit/graphics/Font.h"

#include "toolkit/text/TextFont.h"

namespace {

constexpr TPropertyInfo FontProperties[] = {
    Property<&TFont::SetCharset>("Charset"), Property<&TFont::SetColor>("Color"),
    Property<&TFont::SetHeight>("Height"),   Property<&TFont::SetName>("Name"),
    Property<&TFont::SetPitch>("Pitch"),     Property<&TFont::SetQuality>("Quality"),
    Property<&TFont::SetSize>("Size"),       Property<&TFont::SetStyle>("Style"),
};

} // namespace

FB_CLASS_INFO(TFont, TPersistent, .Properties = FontProperties)

void TFont::SetName(const TString& name) {
    std::string utf8 = name.ToUtf8();
    if (utf8 == FName) return;
    FName = std::move(utf8);
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

void TFont::SetSize(int points) {
    SetHeight(-Scaling::MulDiv(points, FPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

void TFont::SetQuality(TFontQuality quality) {
    if (quality == FQuality) return;
    FQuality = quality;
    Changed();
}

void TFont::Assign(const TFont& source) {
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    FPitch = source.FPitch;
    FQuality = source.FQuality;
    FPixelsPerInch = source.FPixelsPerInch;
    // FOnChange is not copied, so the target goes on telling its own owner.
    Changed();
}

void TFont::Changed() {
    FTextFont.reset();
    if (FOnChange) FOnChange();
}

Platform::FontRequest TFont::Request() const {
    Platform::FontRequest request;
    request.Face = FName;
    request.Height = FHeight;
    request.Bold = FStyle.Contains(TFontStyle::fsBold);
    request.Italic = FStyle.Contains(TFontStyle::fsItalic);
    request.Underline = FStyle.Contains(TFontStyle::fsUnderline);
    request.StrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
    request.Charset = static_cast<int>(FCharset);
    request.Pitch = FPitch == TFontPitch::fpFixed      ? Platform::Pitch::Fixed
                    : FPitch == TFontPitch::fpVariable ? Platform::Pitch::Variable
                                                       : Platform::Pitch::Default;
    request.Quality = static_cast<Platform::Quality>(FQuality);
    return request;
}

const Text::Font& TFont::TextFont() const {
    if (!FTextFont) {
        const Platform::FontRequest request = Request();
        auto opened = Text::Font::TryOpen(request);
        if (opened) {
            FTextFont = std::move(opened).Value();
        } else {
            FTextFont = Text::Font::StandIn(request);
            // Told once, however often a change opens it again.
            if (!std::exchange(FFailed, true))
                FFailure = "no font to draw text with: " + opened.Error().Message;
        }
    }
    return *FTextFont;
}
