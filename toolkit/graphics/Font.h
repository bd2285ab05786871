#pragma once
// TFont: a font as the class libraries describe one (face, Windows logical height, style,
// colour, character set, pitch, quality). Any change notifies the owner, so a label can
// measure itself again.

#include "toolkit/graphics/Colors.h"
#include "toolkit/objects/Published.h"
#include "toolkit/objects/Scaling.h"
#include "toolkit/platform/FontRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Text {
class Font;
}

FB_PUBLISHED_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
using TFontStyles = TSet<TFontStyle>;
FB_PUBLISHED_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
FB_PUBLISHED_ENUM(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased,
                  fqClearType, fqClearTypeNatural);

// Windows character-set identifiers.
enum class TFontCharset : std::uint8_t {};
inline constexpr TFontCharset ANSI_CHARSET{0};
inline constexpr TFontCharset DEFAULT_CHARSET{1};
inline constexpr TFontCharset RUSSIAN_CHARSET{204};

template <>
struct TIdentTable<TFontCharset> {
    static constexpr TPropertyKind Kind = TPropertyKind::IdentOrInteger;
    static constexpr TIdentEntry Entries[] = {
#define FB_CHARSET_ENTRY(name, stored, id) {id, #stored},
        FB_CHARSETS(FB_CHARSET_ENTRY)
#undef FB_CHARSET_ENTRY
    };
};

class TFont : public TPersistent {
    FB_CLASS()
public:
    const std::string& Name() const { return FName; }
    int Height() const { return FHeight; }
    TFontStyles Style() const { return FStyle; }
    TColor Color() const { return FColor; }
    TFontCharset Charset() const { return FCharset; }
    TFontPitch Pitch() const { return FPitch; }
    TFontQuality Quality() const { return FQuality; }

    void SetName(const TString& name);
    void SetHeight(int height);
    // Points at the font's PixelsPerInch; stored as a height.
    void SetSize(int points);
    void SetStyle(TFontStyles style);
    void SetColor(TColor color);
    void SetCharset(TFontCharset charset);
    void SetPitch(TFontPitch pitch);
    void SetQuality(TFontQuality quality);
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }

    // Copies every attribute, notifying once.
    void Assign(const TFont& source);
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

    // What the font asks the platform for.
    Platform::FontRequest Request() const;
    // The matched, opened face; opened on first use after a change. Where no font at all can be
    // had, one that draws nothing stands in.
    const Text::Font& TextFont() const;
    // Why no font could be had, once: empty when one was, or when it has been told.
    std::string TakeFailure() const { return std::exchange(FFailure, {}); }

private:
    void Changed();

    std::string FName;
    int FHeight = 0;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = TFontPitch::fpDefault;
    TFontQuality FQuality = TFontQuality::fqDefault;
    int FPixelsPerInch = Scaling::DefaultDpi;
    std::function<void()> FOnChange;
    mutable std::shared_ptr<const Text::Font> FTextFont;
    mutable bool FFailed = false;
    mutable std::string FFailure;
};
