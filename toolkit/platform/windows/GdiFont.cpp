// The text rasteriser on Windows, through GDI itself: the system matches the face (with its own
// substitutes and font linking for characters the face lacks), measures and rasterises. It
// supports every FontRequest field: face (a leading "@" dropped), height in the logical-font
// convention, weight 700 or 400, italic, underline, strike-out, character set, pitch and
// quality. A line is drawn white on black into a DIB and taken as a coverage mask, so the
// colour is blended onto our premultiplied pixels like the glyphs of the FreeType build.
// MatchedFile is empty here: GDI does not tell which file a face came from.

#include "toolkit/objects/Unicode.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/DibSurface.h"
#include "toolkit/platform/windows/Wide.h"
#include "toolkit/platform/windows/Win32.h"
#include "toolkit/raster/CoverageBlend.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace Platform {

namespace {

BYTE PitchOf(Pitch pitch) {
    switch (pitch) {
    case Pitch::Fixed:
        return FIXED_PITCH;
    case Pitch::Variable:
        return VARIABLE_PITCH;
    case Pitch::Default:
        break;
    }
    return DEFAULT_PITCH;
}

BYTE QualityOf(Quality quality) {
    switch (quality) {
    case Quality::Draft:
        return DRAFT_QUALITY;
    case Quality::Proof:
        return PROOF_QUALITY;
    case Quality::NonAntialiased:
        return NONANTIALIASED_QUALITY;
    case Quality::Antialiased:
        return ANTIALIASED_QUALITY;
    case Quality::ClearType:
        return CLEARTYPE_QUALITY;
    case Quality::ClearTypeNatural:
        return CLEARTYPE_NATURAL_QUALITY;
    case Quality::Default:
        break;
    }
    return DEFAULT_QUALITY;
}

LOGFONTW LogicalFont(const FontRequest& request) {
    LOGFONTW logical{};
    logical.lfHeight = request.Height == 0 ? -DefaultEmPixels : request.Height;
    logical.lfWeight = request.Bold ? FW_BOLD : FW_NORMAL;
    logical.lfItalic = request.Italic;
    logical.lfUnderline = request.Underline;
    logical.lfStrikeOut = request.StrikeOut;
    logical.lfCharSet = static_cast<BYTE>(request.Charset);
    logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logical.lfQuality = QualityOf(request.Quality);
    logical.lfPitchAndFamily = PitchOf(request.Pitch) | FF_DONTCARE;
    std::string_view face = request.Face;
    // "@" asks GDI for the vertical-writing variant; our labels are horizontal.
    if (face.starts_with('@')) face.remove_prefix(1);
    const std::wstring wideFace = Win32::ToWide(face);
    // A longer name cannot match any installed face; the system then picks by the rest.
    wideFace.copy(logical.lfFaceName, LF_FACESIZE - 1);
    return logical;
}

std::wstring ToUtf16(std::u32string_view text) {
    const std::u16string units = Unicode::ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

} // namespace

std::unique_lock<std::mutex> LockFonts() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

// GDI's fonts are ready when the program starts.
void WarmUpFonts() {}

namespace {

// The GDI font and a memory DC with it selected, for measuring.
class GdiFace final : public FontFace {
public:
    GdiFace(HFONT font, HDC dc) : FFont(font), FDc(dc), FPrevious(SelectObject(dc, font)) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(FDc, &metrics);
        FAscent = metrics.tmAscent;
        FDescent = metrics.tmDescent;
        wchar_t family[LF_FACESIZE] = {};
        if (const int length = GetTextFaceW(dc, LF_FACESIZE, family); length > 0)
            FFamily = Win32::ToUtf8(std::wstring_view(family, std::wcslen(family)));
    }
    ~GdiFace() override {
        SelectObject(FDc, FPrevious);
        DeleteDC(FDc);
        DeleteObject(FFont);
    }
    GdiFace(const GdiFace&) = delete;
    GdiFace& operator=(const GdiFace&) = delete;

    int Ascent() const override { return FAscent; }
    int Descent() const override { return FDescent; }
    std::string_view Family() const override { return FFamily; }
    // GDI does not tell which file a face came from.
    std::string_view File() const override { return {}; }

    int Measure(std::u32string_view text) const override {
        const std::wstring wide = ToUtf16(text);
        SIZE extent{};
        GetTextExtentPoint32W(FDc, wide.data(), static_cast<int>(wide.size()), &extent);
        return static_cast<int>(extent.cx);
    }

    void Draw(Raster::Bitmap& target, const TRect& clip, TPoint origin, std::u32string_view text,
              std::uint32_t rgb) const override {
        const std::wstring wide = ToUtf16(text);
        const int lineHeight = Ascent() + Descent();
        const int width = Measure(text);
        // The line box, widened by a line height on each side for glyphs that overhang it
        // (italics, a first letter's negative bearing), and only where pixels can change.
        const TRect area =
            TRect::FromBounds(origin.X - lineHeight, origin.Y, width + 2 * lineHeight, lineHeight)
                .Intersect(clip)
                .Intersect(target.Bounds());
        if (area.IsEmpty()) return;

        Win32::DibSurface mask;
        mask.Resize({area.Width(), area.Height()});
        if (mask.Pixels().IsEmpty()) return;
        const HDC dc = mask.Dc();
        const HGDIOBJ previous = SelectObject(dc, FFont);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT); // onto the new DIB's black
        SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        ExtTextOutW(dc, origin.X - area.Left, origin.Y - area.Top, 0, nullptr, wide.data(),
                    static_cast<UINT>(wide.size()), nullptr);
        GdiFlush();
        SelectObject(dc, previous);

        // Green as the coverage: the whole of it for grey anti-aliasing, the middle sub-pixel
        // for ClearType, whose colour fringes a single coverage cannot keep.
        Raster::CoverageMask coverage{area.Width(), area.Height(), {}};
        coverage.Alpha.resize(static_cast<std::size_t>(coverage.Width) * coverage.Height);
        std::uint8_t* out = coverage.Alpha.data();
        for (int y = 0; y < coverage.Height; ++y)
            for (const std::uint32_t *pixel = mask.Pixels().Row(y), *end = pixel + coverage.Width;
                 pixel != end; ++pixel)
                *out++ = Raster::GreenOf(*pixel);
        Raster::BlendCoverage(target, clip, {area.Left, area.Top}, coverage, rgb);
    }

private:
    HFONT FFont;
    HDC FDc;
    HGDIOBJ FPrevious;
    int FAscent = 0;
    int FDescent = 0;
    std::string FFamily;
};

} // namespace

Result<std::unique_ptr<FontFace>, FontError> OpenFontFace(const FontRequest& request) {
    const LOGFONTW logical = LogicalFont(request);
    HFONT font = CreateFontIndirectW(&logical);
    if (!font)
        return FontError{FontErrorKind::NoUsableFace,
                         "CreateFontIndirectW refused the font \"" + request.Face + "\""};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(font);
        return FontError{FontErrorKind::SystemUnavailable,
                         "no memory device context to measure text in"};
    }
    return std::unique_ptr<FontFace>(std::make_unique<GdiFace>(font, dc));
}

std::string TakeUndrawableTextReport() {
    return {};
}

} // namespace Platform
