#include "toolkit/platform/x11/XftDpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

namespace Platform::X11 {

namespace {

// A value past these is a typo, not a monitor; scaling a layout by it would only exhaust memory.
constexpr double MinDpi = 24;
constexpr double MaxDpi = 960;

std::optional<int> ParseDpiValue(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0'))
        text.remove_suffix(1);
    double dpi = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!(dpi >= MinDpi && dpi <= MaxDpi)) return std::nullopt;
    return static_cast<int>(std::lround(dpi));
}

} // namespace

std::optional<int> ParseXftDpi(std::string_view resources) {
    static std::once_flag initialised;
    std::call_once(initialised, XrmInitialize);

    const std::string text(resources);
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    if (!database) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<int> dpi;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = ParseDpiValue({value.addr, value.size});
    XrmDestroyDatabase(database);
    return dpi;
}

} // namespace Platform::X11
