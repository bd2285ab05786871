/*
 * Reads the program's own path from the /proc/self/exe link; a failed read gives an empty string.
 */
#include "toolkit/platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace Platform {

std::string ProgramPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

} // namespace Platform
