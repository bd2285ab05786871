#pragma once
// How a Linux backend tells the user that it cannot go on.

#include "toolkit/platform/Platform.h"

#include <string>
#include <string_view>

namespace Platform {

// Writes "program: message" as one line on stderr, line breaks in `message` turned into spaces.
void WriteErrorLine(std::string_view message);

// The one way a Linux backend ends the program for an error it cannot go on after: the line, then
// status 1 at once. No destructor runs, since one might talk to a connection that is gone.
[[noreturn]] void EndWithErrorLine(std::string_view message);

// Inside a foreign library's callback, where ending the program would pull the connection from
// under the library's own frames: keeps the first such error and returns. The event loop calls
// EndIfErrorRecorded once those frames are gone.
void RecordFatalError(std::string_view message);
void EndIfErrorRecorded();

// An environment variable as a message names it: its value quoted, or "(unset)".
std::string VariableForMessages(const char* name);

// A Linux backend tells every error as one line on stderr; after a fatal one the caller ends.
class ErrorLineBackend : public Backend {
public:
    void ReportFatalError(std::string_view /*title*/, std::string_view message) override {
        WriteErrorLine(message);
    }
    void ReportError(std::string_view /*title*/, std::string_view message) override {
        WriteErrorLine(message);
    }
};

} // namespace Platform
