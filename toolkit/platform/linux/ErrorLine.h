#pragma once
// How a Linux backend tells the user that it cannot go on.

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

} // namespace Platform
