#include "toolkit/platform/x11/XftDpi.h"

#include "toolkit/objects/Scaling.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Platform::X11 {

namespace {

// A value past these is a typo, not a monitor; scaling a layout by it would only exhaust memory.
constexpr double MinDpi = 24;
constexpr double MaxDpi = Scaling::MaxDpi;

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

// Whether a resource name such as "Xft.dpi", "Xft*dpi" or "*dpi" names Xft.dpi (class Xft.Dpi)
// as the X resource manager matches them: '.' binds tightly, '*' skips any levels, '?' is any
// one component.
bool NamesXftDpi(std::string_view pattern) {
    struct Level {
        std::string_view Name, Class;
    };
    constexpr Level Query[] = {{"Xft", "Xft"}, {"dpi", "Dpi"}};
    // Components with the binding before each: true for loose.
    std::vector<std::pair<bool, std::string_view>> components;
    bool loose = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size() && pattern[i] != '.' && pattern[i] != '*') continue;
        if (i > start) {
            components.emplace_back(loose, pattern.substr(start, i - start));
            loose = false;
        }
        if (i < pattern.size() && pattern[i] == '*') loose = true;
        start = i + 1;
    }
    const auto matches = [&](auto&& self, std::size_t c, std::size_t q) -> bool {
        if (c == components.size()) return q == std::size(Query);
        if (q == std::size(Query)) return false;
        const auto& [isLoose, name] = components[c];
        const bool here = name == "?" || name == Query[q].Name || name == Query[q].Class;
        if (here && self(self, c + 1, q + 1)) return true;
        return isLoose && self(self, c, q + 1);
    };
    return !components.empty() && matches(matches, 0, 0);
}

} // namespace

// The resource text is read line by line here rather than through Xlib's resource manager,
// whose first use sets up the X locale at a cost of about a millisecond at start-up. A tight
// "Xft.dpi" wins over looser lines; among equals, the last one.
std::optional<int> ParseXftDpi(std::string_view resources) {
    std::optional<int> exact, loose;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (line.empty() || line.front() == '!' || colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        if (!NamesXftDpi(name)) continue;
        (name == "Xft.dpi" ? exact : loose) = ParseDpiValue(line.substr(colon + 1));
    }
    return exact ? exact : loose;
}

} // namespace Platform::X11
