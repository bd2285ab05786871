#pragma once
// What fontconfig makes of a FontRequest: the best installed face, and on demand the ranked list of
// faces to fall back on for code points the best one lacks.

#include "toolkit/platform/FontRequest.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A face file as fontconfig would have it rendered: synthetic bold or slant where the family has
// no such face.
struct FaceSource {
    std::string File;
    int Index = 0;
    std::string Family;
    bool Embolden = false;
    std::optional<FcMatrix> Transform;
};

class FontQuery {
public:
    explicit FontQuery(const FontRequest& request);

    std::optional<FaceSource> BestMatch() const;

    // The installed faces from best to worst; only the first call asks fontconfig.
    struct Candidate {
        FaceSource Source;
        const FcCharSet* Covers = nullptr; // owned by the sorted font set
    };
    const std::vector<Candidate>& Ranked() const;

private:
    struct PatternDeleter {
        void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    };
    struct FontSetDeleter {
        void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
    };
    std::unique_ptr<FcPattern, PatternDeleter> FPattern;
    mutable std::unique_ptr<FcFontSet, FontSetDeleter> FSorted;
    mutable std::vector<Candidate> FRanked;
};

} // namespace Platform
