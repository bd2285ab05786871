#include "toolkit/platform/Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// The whole of /proc/self/cmdline, read with the C library: the C++ streams would set up their
// locale, about 0.3 MiB of the runtime's code paged in at start for one small file.
std::string ReadCommandLine() {
    std::string all;
    const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0) return all;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(file, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        all.append(chunk, static_cast<std::size_t>(got));
    }
    close(file);
    return all;
}

} // namespace

std::vector<std::string> CommandLineArguments() {
    // The kernel keeps the arguments as main received them, each ended by a NUL: so the class
    // library reads them without the main program handing them on.
    const std::string all = ReadCommandLine();
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

} // namespace Platform
