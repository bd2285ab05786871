#pragma once
// The matched face and, for code points it lacks, the installed faces that have them, in
// fontconfig's order of preference. Fallback faces open on first need, at the same em size.

#include "toolkit/platform/linux/FontQuery.h"
#include "toolkit/platform/linux/LineMetrics.h"
#include "toolkit/platform/linux/SizedFace.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class FaceChain {
public:
    // Call with LockFonts() held, as for every member.
    static Result<std::unique_ptr<FaceChain>, FontError> Open(const FontRequest& request);

    SizedFace& Primary() { return *FPrimary; }
    const SizedFace& Primary() const { return *FPrimary; }
    const LineMetrics& Line() const { return FLine; }
    // The face to draw `c` with: the primary one when it covers `c` or when no face does, which
    // TakeUndrawableTextReport tells.
    SizedFace& FaceFor(char32_t c);

private:
    FaceChain(std::string wanted, FontQuery query, std::unique_ptr<SizedFace> primary,
              LineMetrics line, bool monochrome);
    SizedFace* OpenFallback(const FontQuery::Candidate& candidate);

    std::string FWanted; // the face asked for, for the report of what none has
    FontQuery FQuery;
    std::unique_ptr<SizedFace> FPrimary;
    LineMetrics FLine;
    bool FMonochrome = false;
    std::vector<std::unique_ptr<SizedFace>> FFallbacks;
    std::unordered_map<const FontQuery::Candidate*, SizedFace*> FOpened; // null: would not open
    std::unordered_map<char32_t, SizedFace*> FChosen;
};

// Keeps the first report of text that cannot be drawn as it should, for
// TakeUndrawableTextReport; later ones are dropped. Call with LockFonts() held.
void ReportUndrawableText(std::string report);

} // namespace Platform
