#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/Wide.h"
#include "toolkit/platform/windows/Win32.h"

namespace Platform {

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: a long path; try with more room
    }
    return Win32::ToUtf8(path);
}

} // namespace Platform
