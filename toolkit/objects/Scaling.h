#pragma once
// Scaling by DPI as the Windows API does it: the DPI at which a layout's units are pixels, and
// the rounding of a scaled value. In a namespace of its own, beside the Windows headers' MulDiv.

namespace Scaling {

// A screen's DPI at scale 1, and the DPI layouts are designed at unless they say otherwise.
inline constexpr int DefaultDpi = 96;
// The largest DPI a program takes from its desktop: past it a value is a typo, not a monitor.
inline constexpr int MaxDpi = 960;

// As the Windows function: a * b / c rounded half away from zero; -1 when c is 0.
constexpr int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long divisor = c > 0 ? c : -c;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace Scaling
