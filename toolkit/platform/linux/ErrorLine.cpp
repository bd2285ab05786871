#include "toolkit/platform/linux/ErrorLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Platform {

void WriteErrorLine(std::string_view message) {
    std::string line = std::string(program_invocation_short_name) + ": ";
    for (char c : message)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void EndWithErrorLine(std::string_view message) {
    WriteErrorLine(message);
    std::fflush(stdout);
    std::_Exit(1);
}

namespace {

// Only the user-interface thread runs window-system callbacks.
std::string RecordedError;

} // namespace

void RecordFatalError(std::string_view message) {
    if (RecordedError.empty()) RecordedError = message;
}

void EndIfErrorRecorded() {
    if (!RecordedError.empty()) EndWithErrorLine(RecordedError);
}

} // namespace Platform
