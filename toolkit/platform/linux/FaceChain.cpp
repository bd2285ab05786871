#include "toolkit/platform/linux/FaceChain.h"

#include "toolkit/objects/Unicode.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/linux/FontLibrary.h"

#include <cstdio>
#include <utility>

namespace Platform {

namespace {

// The first report of a character no face has; the font lock guards it, as it guards the faces.
std::string UndrawableReport;
bool UndrawableSeen = false;

// Blanks and control characters draw nothing in any font: their absence shows nothing missing.
bool DrawsSomething(char32_t c) {
    return c > U' ' && c != 0x7F && c != 0xA0 && !(c >= 0x80 && c < 0xA0);
}

std::string CodePoint(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

struct OpenedPrimary {
    std::unique_ptr<SizedFace> Face;
    LineMetrics Line;
};

Result<OpenedPrimary, FontError> OpenPrimary(const FaceSource& source, int height,
                                             bool monochrome) {
    OwnedFace face = TRY(OpenFaceFile(source));
    const LineMetrics line = MeasureLine(face.get(), height);
    return OpenedPrimary{TRY(SizedFace::Create(source, std::move(face), line.Em, monochrome)),
                         line};
}

} // namespace

Result<std::unique_ptr<FaceChain>, FontError> FaceChain::Open(const FontRequest& request) {
    // Waits for a start of fontconfig that may run on another thread, rather than start it a
    // second time; a failure to start shows below as it always has, as nothing matched.
    (void)SharedFreeType();
    FontQuery query(request);
    const bool monochrome = request.Quality == Quality::NonAntialiased;
    const auto best = query.BestMatch();
    auto primary = best ? OpenPrimary(*best, request.Height, monochrome)
                        : Result<OpenedPrimary, FontError>(
                              FontError{FontErrorKind::NoUsableFace, "fontconfig matched nothing"});
    // A matched file that will not open (removed since fontconfig cached it, or broken) gives way
    // to the next one fontconfig ranks; ranking them all is left off the common path.
    if (!primary) {
        for (const FontQuery::Candidate& candidate : query.Ranked()) {
            primary = OpenPrimary(candidate.Source, request.Height, monochrome);
            if (primary) break;
        }
    }
    if (!primary)
        return FontError{primary.Error().Kind, "no installed font can be used for \"" +
                                                   request.Face + "\": " + primary.Error().Message};
    OpenedPrimary opened = std::move(primary).Value();
    return std::unique_ptr<FaceChain>(new FaceChain(
        request.Face, std::move(query), std::move(opened.Face), opened.Line, monochrome));
}

FaceChain::FaceChain(std::string wanted, FontQuery query, std::unique_ptr<SizedFace> primary,
                     LineMetrics line, bool monochrome)
    : FWanted(std::move(wanted)), FQuery(std::move(query)), FPrimary(std::move(primary)),
      FLine(line), FMonochrome(monochrome) {}

SizedFace& FaceChain::FaceFor(char32_t c) {
    if (FPrimary->Covers(c)) return *FPrimary;
    if (auto chosen = FChosen.find(c); chosen != FChosen.end()) return *chosen->second;
    SizedFace* face = FPrimary.get();
    for (const FontQuery::Candidate& candidate : FQuery.Ranked()) {
        if (!FcCharSetHasChar(candidate.Covers, c)) continue;
        SizedFace* fallback = OpenFallback(candidate);
        if (fallback && fallback->Covers(c)) {
            face = fallback;
            break;
        }
    }
    if (face == FPrimary.get() && DrawsSomething(c) && !UndrawableSeen) {
        std::string character;
        Unicode::AppendUtf8(character, c);
        ReportUndrawableText("no installed font can draw " + CodePoint(c) + " '" + character +
                             "' (wanted \"" + Unicode::ForMessage(FWanted) + "\", matched \"" +
                             FPrimary->Source().Family + "\"): text is missing");
    }
    FChosen.emplace(c, face);
    return *face;
}

SizedFace* FaceChain::OpenFallback(const FontQuery::Candidate& candidate) {
    if (auto opened = FOpened.find(&candidate); opened != FOpened.end()) return opened->second;
    SizedFace* face = nullptr;
    if (auto file = OpenFaceFile(candidate.Source)) {
        if (auto sized = SizedFace::Create(candidate.Source, std::move(file).Value(), FLine.Em,
                                           FMonochrome)) {
            FFallbacks.push_back(std::move(sized).Value());
            face = FFallbacks.back().get();
        }
    }
    FOpened.emplace(&candidate, face);
    return face;
}

void ReportUndrawableText(std::string report) {
    if (!std::exchange(UndrawableSeen, true)) UndrawableReport = std::move(report);
}

std::string TakeUndrawableTextReport() {
    const auto lock = LockFonts();
    return std::exchange(UndrawableReport, {});
}

} // namespace Platform
