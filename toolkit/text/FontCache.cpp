// Fonts are opened once per request and shared, on every platform.

#include "toolkit/text/TextFont.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Text {
namespace {

struct FontRequestHash {
    std::size_t operator()(const Platform::FontRequest& request) const {
        std::size_t hash = std::hash<std::string>{}(request.Face);
        for (const int part : {request.Height, int{request.Bold}, int{request.Italic},
                               int{request.Underline}, int{request.StrikeOut}, request.Charset,
                               static_cast<int>(request.Pitch), static_cast<int>(request.Quality)})
            hash = hash * 31 + std::hash<int>{}(part);
        return hash;
    }
};

} // namespace

Result<std::shared_ptr<const Font>, Platform::FontError>
Font::TryOpen(const Platform::FontRequest& request) {
    static std::unordered_map<Platform::FontRequest, std::shared_ptr<const Font>, FontRequestHash>
        opened;
    const auto lock = Platform::LockFonts();
    if (auto found = opened.find(request); found != opened.end()) return found->second;
    std::unique_ptr<Platform::FontFace> face = TRY(Platform::OpenFontFace(request));
    std::shared_ptr<const Font> font(new Font(request, std::move(face)));
    opened.emplace(request, font);
    return font;
}

void Font::Prepare(const Platform::FontRequest& request, std::u32string_view text) {
    const auto font = TryOpen(request);
    if (!font) return; // the first use tells why
    Raster::Bitmap nowhere = Raster::Bitmap::Uninitialized(1, 1);
    font.Value()->Draw(nowhere, TRect{}, {0, 0}, text, 0);
}

std::shared_ptr<const Font> Font::StandIn(const Platform::FontRequest& request) {
    return std::shared_ptr<const Font>(new Font(request, nullptr));
}

} // namespace Text
