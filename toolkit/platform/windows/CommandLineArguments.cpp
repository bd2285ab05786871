#include "toolkit/platform/Platform.h"

namespace Platform {

std::vector<std::string> CommandLineArguments() {
    return {};
}

} // namespace Platform
