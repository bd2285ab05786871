/*
 * Fetches the running executable's path as UTF-16, doubling the buffer until it fits, and returns
 * it as UTF-8, or empty if Windows reports failure.
 */
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/Win32.h"

namespace Platform {

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A cut-short path returns the whole buffer size, so 260 of 260 means another try with
        // 520; a complete one returns at most 259.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: a long path; try with more room
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

} // namespace Platform
