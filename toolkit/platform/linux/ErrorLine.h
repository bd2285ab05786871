#pragma once
// How a Linux backend tells the user that it cannot go on.

#include <string_view>

namespace Platform {

// Writes "program: message" as one line on stderr, line breaks in `message` turned into spaces.
void WriteErrorLine(std::string_view message);

} // namespace Platform
