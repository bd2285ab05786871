#pragma once
// What a program on the class library answers on its command line: it takes no argument but
// --help and --version.

#include "toolkit/platform/Platform.h"

#include <string>
#include <string_view>
#include <vector>

// Returns when there are no arguments; otherwise answers --help or --version (CommandLine.h),
// or refuses the first argument, and ends the process. The usage names the program after its
// file and says which window system it looks for first.
void AnswerProgramCommandLine(const std::vector<std::string>& arguments,
                              std::string_view programPath,
                              Platform::WindowSystemPreference preference);
