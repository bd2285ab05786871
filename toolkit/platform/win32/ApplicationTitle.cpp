#include "toolkit/platform/win32/ApplicationTitle.h"

#include "toolkit/platform/win32/Win32.h"

namespace Win32 {

std::wstring TitleFromExecutablePath(std::wstring_view path) {
    if (const auto slash = path.find_last_of(L"\\/:"); slash != std::wstring_view::npos)
        path.remove_prefix(slash + 1);
    std::wstring title(path.substr(0, path.find(L'.')));
    if (title.empty()) return title;
    // The system's own case mapping, which knows every script, not only ASCII.
    CharUpperBuffW(title.data(), 1);
    CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    return title;
}

std::wstring DefaultApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return TitleFromExecutablePath(path);
        }
        path.resize(path.size() * 2); // cut short: a long path; try with more room
    }
}

} // namespace Win32
