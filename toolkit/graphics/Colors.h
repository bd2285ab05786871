/*
 * Colours are 32-bit integers in a type of their own, built at compile time and named in two
 * places: as constants for code, and in a table for property text. The table's kind tells a
 * property reader that a colour may come as one of those names or as a plain integer. The
 * constants and the table are separate lists, so a colour that is in both must have the same value
 * in both.
 */
#pragma once
// The class libraries' colour values: 0x00BBGGRR for fixed colours, 0xFF0000nn for the
// desktop's system colour nn, and two values that mean no colour of their own.

#include "toolkit/objects/Published.h"

#include <cstdint>
#include <optional>

enum class TColor : std::int32_t {};

// Red sits in the lowest byte, the reverse of the usual 0xRRGGBB: RgbColor(255, 0, 0) is 0x0000FF
// and RgbColor(0, 0, 255) is 0xFF0000.
constexpr TColor RgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r | (g << 8) | (b << 16));
}
// The OR is done unsigned because 0xFF000000 does not fit a signed 32-bit integer; the cast then
// gives a negative value, -16777208 for index 8. An index above 255 would spill out of the lowest
// byte.
constexpr TColor SystemColor(int index) {
    return TColor(static_cast<std::int32_t>(0xFF000000u | unsigned(index)));
}

inline constexpr TColor clBlack = RgbColor(0, 0, 0);
inline constexpr TColor clRed = RgbColor(255, 0, 0);
inline constexpr TColor clLime = RgbColor(0, 255, 0);
inline constexpr TColor clBlue = RgbColor(0, 0, 255);
inline constexpr TColor clWhite = RgbColor(255, 255, 255);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clBtnFace = SystemColor(15);
// The top bytes 0x1F and 0x20 keep these two apart from RgbColor's values, whose top byte is 0,
// and from the system colours.
inline constexpr TColor clNone = TColor(0x1FFFFFFF);
inline constexpr TColor clDefault = TColor(0x20000000);

template <>
struct TIdentTable<TColor> {
    static constexpr TPropertyKind Kind = TPropertyKind::IdentOrInteger;
    // Entries hold 64-bit values, so the system colours go through int32_t first: left unsigned,
    // 0xFF000008 would be 4278190088 and not equal clWindowText's -16777208.
    static constexpr TIdentEntry Entries[] = {
        {0x000000, "clBlack"},
        {0x000080, "clMaroon"},
        {0x008000, "clGreen"},
        {0x008080, "clOlive"},
        {0x800000, "clNavy"},
        {0x800080, "clPurple"},
        {0x808000, "clTeal"},
        {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed"},
        {0x00FF00, "clLime"},
        {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},
        {0xFF00FF, "clFuchsia"},
        {0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite"},
        {0xC0DCC0, "clMoneyGreen"},
        {0xF0CAA6, "clSkyBlue"},
        {0xF0FBFF, "clCream"},
        {0xA4A0A0, "clMedGray"},
        {std::int32_t(0xFF000000), "clScrollBar"},
        {std::int32_t(0xFF000001), "clBackground"},
        {std::int32_t(0xFF000002), "clActiveCaption"},
        {std::int32_t(0xFF000003), "clInactiveCaption"},
        {std::int32_t(0xFF000004), "clMenu"},
        {std::int32_t(0xFF000005), "clWindow"},
        {std::int32_t(0xFF000006), "clWindowFrame"},
        {std::int32_t(0xFF000007), "clMenuText"},
        {std::int32_t(0xFF000008), "clWindowText"},
        {std::int32_t(0xFF000009), "clCaptionText"},
        {std::int32_t(0xFF00000A), "clActiveBorder"},
        {std::int32_t(0xFF00000B), "clInactiveBorder"},
        {std::int32_t(0xFF00000C), "clAppWorkSpace"},
        {std::int32_t(0xFF00000D), "clHighlight"},
        {std::int32_t(0xFF00000E), "clHighlightText"},
        {std::int32_t(0xFF00000F), "clBtnFace"},
        {std::int32_t(0xFF000010), "clBtnShadow"},
        {std::int32_t(0xFF000011), "clGrayText"},
        {std::int32_t(0xFF000012), "clBtnText"},
        {std::int32_t(0xFF000013), "clInactiveCaptionText"},
        {std::int32_t(0xFF000014), "clBtnHighlight"},
        {std::int32_t(0xFF000015), "cl3DDkShadow"},
        {std::int32_t(0xFF000016), "cl3DLight"},
        {std::int32_t(0xFF000017), "clInfoText"},
        {std::int32_t(0xFF000018), "clInfoBk"},
        {std::int32_t(0xFF00001A), "clHotLight"},
        {std::int32_t(0xFF00001B), "clGradientActiveCaption"},
        {std::int32_t(0xFF00001C), "clGradientInactiveCaption"},
        {std::int32_t(0xFF00001D), "clMenuHighlight"},
        {std::int32_t(0xFF00001E), "clMenuBar"},
        {0x1FFFFFFF, "clNone"},
        {0x20000000, "clDefault"},
    };
};

// 0xRRGGBB of a colour; system colours take the desktop's usual values. No value for clNone
// and clDefault, which the caller resolves first.
std::optional<std::uint32_t> ColorToRgb(TColor color);
