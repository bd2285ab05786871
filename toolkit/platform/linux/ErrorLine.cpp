/*
 * Builds the whole line in memory, led by the program's short name, and hands it to stderr in a
 * single write.
 */
#include "toolkit/platform/linux/ErrorLine.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace Platform {

void WriteErrorLine(std::string_view message) {
    std::string line = std::string(program_invocation_short_name) + ": ";
    for (char c : message)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Platform
