#include "toolkit/platform/linux/FontQuery.h"

#include "toolkit/platform/linux/CharsetLanguage.h"

#include <string_view>

namespace Platform {

namespace {

const FcChar8* AsFc(const char* s) {
    return reinterpret_cast<const FcChar8*>(s);
}

// An at sign in front is how Windows names the vertical variant of a face, so it is dropped: "
// @Gothic " becomes "Gothic". A name of blanks alone comes back empty, and BuildPattern then
// treats the face as unnamed.
std::string TrimmedFace(std::string_view face) {
    constexpr std::string_view blanks = " \t";
    const auto first = face.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    face = face.substr(first, face.find_last_not_of(blanks) - first + 1);
    if (face.starts_with('@')) face.remove_prefix(1);
    return std::string(face);
}

FcPattern* BuildPattern(const FontRequest& request) {
    FcPattern* pattern = FcPatternCreate();
    const std::string face = TrimmedFace(request.Face);
    if (!face.empty())
        FcPatternAddString(pattern, FC_FAMILY, AsFc(face.c_str()));
    else if (request.Pitch == Pitch::Fixed)
        FcPatternAddString(pattern, FC_FAMILY, AsFc("monospace"));

    FcPatternAddInteger(pattern, FC_WEIGHT, request.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (request.Pitch == Pitch::Fixed) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    if (request.Pitch == Pitch::Variable) FcPatternAddInteger(pattern, FC_SPACING, FC_PROPORTIONAL);

    const std::string language(LanguageForCharset(request.Charset));
    if (!language.empty()) {
        FcLangSet* languages = FcLangSetCreate();
        FcLangSetAdd(languages, AsFc(language.c_str()));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        // The pattern keeps its own copy of the set, so this one is freed here.
        FcLangSetDestroy(languages);
    }
    // Only bitmap faces and size-dependent configuration care; a cell height is near enough.
    const int height = request.Height == 0  ? DefaultEmPixels
                       : request.Height < 0 ? -request.Height
                                            : request.Height;
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, height);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);

    // Both substitutions must run before the pattern is matched or sorted: the first applies the
    // configuration's rules, the second fills in values still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<FaceSource> SourceOf(const FcPattern* rendered) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(rendered, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FaceSource source;
    source.File = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(rendered, FC_INDEX, 0, &source.Index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(rendered, FC_FAMILY, 0, &family) == FcResultMatch)
        source.Family = reinterpret_cast<const char*>(family);
    FcBool embolden = FcFalse;
    FcPatternGetBool(rendered, FC_EMBOLDEN, 0, &embolden);
    source.Embolden = embolden;
    FcMatrix* matrix = nullptr;
    // An identity matrix leaves Transform empty, so a Transform that is set really changes the
    // outline.
    if (FcPatternGetMatrix(rendered, FC_MATRIX, 0, &matrix) == FcResultMatch &&
        !(matrix->xx == 1 && matrix->xy == 0 && matrix->yx == 0 && matrix->yy == 1))
        source.Transform = *matrix;
    return source;
}

} // namespace

FontQuery::FontQuery(const FontRequest& request) : FPattern(BuildPattern(request)) {}

std::optional<FaceSource> FontQuery::BestMatch() const {
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, FPattern.get(), &result));
    if (!match) return std::nullopt;
    return SourceOf(match.get());
}

const std::vector<FontQuery::Candidate>& FontQuery::Ranked() const {
    if (FSorted) return FRanked;
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that adds no code point to the ones before it can never be chosen.
    FSorted.reset(FcFontSort(nullptr, FPattern.get(), FcTrue, nullptr, &result));
    // An empty set stands in for a failed sort, so FSorted is non-null and later calls do not sort
    // again.
    if (!FSorted) FSorted.reset(FcFontSetCreate());
    for (int i = 0; i < FSorted->nfont; ++i) {
        FcPattern* font = FSorted->fonts[i];
        FcCharSet* covers = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &covers) != FcResultMatch) continue;
        std::unique_ptr<FcPattern, PatternDeleter> rendered(
            FcFontRenderPrepare(nullptr, FPattern.get(), font));
        if (!rendered) continue;
        // `covers` belongs to the font in FSorted, not to `rendered`, so it outlives this loop.
        // FaceChain keys its opened faces by the address of a Candidate, so the list must not
        // change once returned.
        if (auto source = SourceOf(rendered.get())) FRanked.push_back({std::move(*source), covers});
    }
    return FRanked;
}

} // namespace Platform
