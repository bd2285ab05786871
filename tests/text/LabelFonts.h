#pragma once
// The fonts and texts of the fridge board's labels, as its form gives them.

#include "toolkit/text/TextFont.h"

#include <gtest/gtest.h>
#include <string_view>

namespace LabelFonts {

inline constexpr std::u32string_view Reminder = U"Не забудь про тренування о 18";
inline constexpr std::u32string_view Plants = U"Полити квіти";

inline Platform::FontRequest ReminderFont() {
    Platform::FontRequest request;
    request.Face = "MS Sans Serif";
    request.Height = -32;
    request.Bold = true;
    return request;
}

inline Platform::FontRequest PlantsFont() {
    Platform::FontRequest request;
    request.Face = "@Arial Unicode MS";
    request.Height = -21;
    request.Charset = Platform::Charset::Russian;
    return request;
}

inline std::shared_ptr<const Text::Font> Open(const Platform::FontRequest& request) {
    auto font = Text::Font::TryOpen(request);
    if (!font) ADD_FAILURE() << font.Error().Message;
    return font ? font.Value() : Text::Font::StandIn(request);
}

} // namespace LabelFonts
