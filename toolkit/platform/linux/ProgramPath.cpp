#include "toolkit/platform/Platform.h"

#include <unistd.h>

namespace Platform {

// Read with the C library rather than std::filesystem, whose code would be paged in at start
// for this one link.
std::string ProgramPath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        // A link as long as the buffer may have been cut short: read it again into more room.
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace Platform
