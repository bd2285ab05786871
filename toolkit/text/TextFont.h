#pragma once
// A font as the class library draws with it: the platform's face for a FontRequest, made once
// per request and shared; it never changes once made. It measures and draws one line of text.

#include "toolkit/objects/Result.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/raster/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Text {

class Font {
public:
    // Falls back to the best installed match when the face is not installed, so it fails only
    // where no font at all can be opened. A second call with an equal request returns the same
    // font.
    static Result<std::shared_ptr<const Font>, Platform::FontError>
    TryOpen(const Platform::FontRequest& request);
    // What stands in where no font can be opened: a font that draws nothing, measures text as 0
    // wide and its line as the height asked for.
    static std::shared_ptr<const Font> StandIn(const Platform::FontRequest& request);
    // Opens the font for `request` and lays out and rasterises `text` once, drawing nowhere, so
    // that a later Draw of it finds the font open and its glyphs made: work for a start-up
    // worker, ahead of the first frame that shows the text.
    static void Prepare(const Platform::FontRequest& request, std::u32string_view text);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One line: the sum of the rounded advances, and the line height Ascent() + Descent().
    Platform::TextExtent Measure(std::u32string_view text) const;
    // Draws one line with its line box's top-left at `origin`, blending `rgb` (0xRRGGBB) at each
    // pixel's coverage; nothing outside `clip` or the bitmap changes.
    void Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
              std::uint32_t rgb) const;

    const Platform::FontRequest& Request() const { return FRequest; }
    // Empty for the font that stands in when there is none.
    std::string_view MatchedFamily() const;
    std::string_view MatchedFile() const;
    // Windows-style line metrics, in pixels.
    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; }

private:
    // A null face: the font that stands in when there is none.
    Font(Platform::FontRequest request, std::unique_ptr<Platform::FontFace> face);

    Platform::FontRequest FRequest;
    // Glyph caches and fallback faces fill in as text comes; Platform::LockFonts() guards them.
    std::unique_ptr<Platform::FontFace> FFace;
    int FAscent = 0;
    int FDescent = 0;
};

} // namespace Text
