// Text::Font on Windows, through GDI itself: the system matches the face (with its own
// substitutes and font linking for characters the face lacks), measures and rasterises. It
// supports every FontRequest field: face (a leading "@" dropped), height in the logical-font
// convention, weight 700 or 400, italic, underline, strike-out, character set, pitch and
// quality. A line is drawn white on black into a DIB and taken as a coverage mask, so the
// colour is blended onto our premultiplied pixels like the glyphs of the FreeType build.
// MatchedFile is empty here: GDI does not tell which file a face came from.

#include "toolkit/platform/win32/DibSurface.h"
#include "toolkit/platform/win32/Wide.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/text/CoverageBlend.h"
#include "toolkit/text/Font.h"
#include "toolkit/text/FontSystem.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace Text {

// The GDI font and a memory DC with it selected, for measuring.
class FaceChain {
public:
    FaceChain(HFONT font, HDC dc) : FFont(font), FDc(dc), FPrevious(SelectObject(dc, font)) {}
    ~FaceChain() {
        SelectObject(FDc, FPrevious);
        DeleteDC(FDc);
        DeleteObject(FFont);
    }
    FaceChain(const FaceChain&) = delete;
    FaceChain& operator=(const FaceChain&) = delete;

    HFONT Handle() const { return FFont; }
    HDC Dc() const { return FDc; }
    std::string Family;

private:
    HFONT FFont;
    HDC FDc;
    HGDIOBJ FPrevious;
};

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
    std::wstring wide;
    wide.reserve(text.size());
    for (const char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? L'\xFFFD'
                                                                        : static_cast<wchar_t>(c));
        }
    }
    return wide;
}

} // namespace

std::unique_lock<std::mutex> LockFonts() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

// GDI's fonts are ready when the program starts.
void StartFontSystem() {}

Result<std::shared_ptr<const Font>, FontError> Font::Make(const FontRequest& request) {
    const LOGFONTW logical = LogicalFont(request);
    HFONT font = CreateFontIndirectW(&logical);
    if (!font) return FontError{"CreateFontIndirectW refused the font \"" + request.Face + "\""};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(font);
        return FontError{"no memory device context to measure text in"};
    }
    auto faces = std::make_unique<FaceChain>(font, dc);
    wchar_t family[LF_FACESIZE] = {};
    if (const int length = GetTextFaceW(dc, LF_FACESIZE, family); length > 0)
        faces->Family = Win32::ToUtf8(std::wstring_view(family, std::wcslen(family)));
    return std::shared_ptr<const Font>(new Font(request, std::move(faces)));
}

Font::Font(FontRequest request, std::shared_ptr<FaceChain> faces)
    : FRequest(std::move(request)), FFaces(std::move(faces)) {
    if (FFaces) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(FFaces->Dc(), &metrics);
        FAscent = metrics.tmAscent;
        FDescent = metrics.tmDescent;
    } else {
        FAscent = FRequest.Height == 0 ? DefaultEmPixels : std::abs(FRequest.Height);
    }
}

Font::~Font() = default;

std::string_view Font::MatchedFamily() const {
    return FFaces ? std::string_view(FFaces->Family) : std::string_view();
}

std::string_view Font::MatchedFile() const {
    return {};
}

TextExtent Font::Measure(std::u32string_view text) const {
    if (!FFaces || text.empty()) return {0, Ascent() + Descent()};
    const std::wstring wide = ToUtf16(text);
    const auto lock = LockFonts();
    SIZE extent{};
    GetTextExtentPoint32W(FFaces->Dc(), wide.data(), static_cast<int>(wide.size()), &extent);
    return {static_cast<int>(extent.cx), Ascent() + Descent()};
}

void Font::Draw(Graphics::Bitmap& target, const TRect& clip, TPoint origin,
                std::u32string_view text, std::uint32_t rgb) const {
    if (!FFaces || text.empty()) return;
    const std::wstring wide = ToUtf16(text);
    const int lineHeight = Ascent() + Descent();
    const int width = Measure(text).Width;
    // The line box, widened by a line height on each side for glyphs that overhang it (italics,
    // a first letter's negative bearing), and only where pixels can change.
    const TRect area =
        TRect::FromBounds(origin.X - lineHeight, origin.Y, width + 2 * lineHeight, lineHeight)
            .Intersect(clip)
            .Intersect(target.Bounds());
    if (area.IsEmpty()) return;

    const auto lock = LockFonts();
    Win32::DibSurface mask;
    mask.Resize({area.Width(), area.Height()});
    if (mask.Pixels().IsEmpty()) return;
    const HDC dc = mask.Dc();
    const HGDIOBJ previous = SelectObject(dc, FFaces->Handle());
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT); // onto the new DIB's black
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    ExtTextOutW(dc, origin.X - area.Left, origin.Y - area.Top, 0, nullptr, wide.data(),
                static_cast<UINT>(wide.size()), nullptr);
    GdiFlush();
    SelectObject(dc, previous);

    // Green as the coverage: the whole of it for grey anti-aliasing, the middle sub-pixel for
    // ClearType, whose colour fringes a single coverage cannot keep.
    CoverageMask coverage{area.Width(), area.Height(), {}};
    coverage.Alpha.resize(static_cast<std::size_t>(coverage.Width) * coverage.Height);
    std::uint8_t* out = coverage.Alpha.data();
    for (int y = 0; y < coverage.Height; ++y)
        for (const std::uint32_t *pixel = mask.Pixels().Row(y), *end = pixel + coverage.Width;
             pixel != end; ++pixel)
            *out++ = Graphics::GreenOf(*pixel);
    BlendCoverage(target, clip, {area.Left, area.Top}, coverage, rgb);
}

} // namespace Text
