#include "toolkit/platform/Platform.h"

#include <fstream>
#include <iterator>

namespace Platform {

std::vector<std::string> CommandLineArguments() {
    // The kernel keeps the arguments as main received them, each ended by a NUL: so the class
    // library reads them without the main program handing them on.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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
