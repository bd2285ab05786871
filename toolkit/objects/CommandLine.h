#pragma once
// The command line as GNU programs answer it, shared by the programs and the tools: --help and
// --version are answered on stdout with status 0, an argument the program does not take is
// refused on stderr with status 2, and an answer that cannot be written ends with status 1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// "NAME VERSION" and a newline; every program and tool carries the project's one version.
std::string VersionLine(std::string_view program);

// Answers the first --help (with `usage`) or --version among `arguments` and ends the process;
// returns when they hold neither.
void AnswerHelpOrVersion(std::string_view program, std::string_view usage,
                         const std::vector<std::string>& arguments);

// Writes `text` on stdout and flushes it; false after "NAME: write error: REASON" on stderr
// when it could not all be written (a full disk, a closed stdout).
bool WriteOut(std::string_view program, std::string_view text);

// Writes `text` on stdout and ends the process with status 0, or with status 1 after the
// write error (see WriteOut).
[[noreturn]] void Answer(std::string_view program, std::string_view text);

// Ends the process with status 2 after "NAME: PROBLEM" and the way to the usage, a line each
// on stderr.
[[noreturn]] void Refuse(std::string_view program, std::string_view problem);

// A number option's value in [low, high], or nullopt for anything else (text, a fraction,
// out of range).
std::optional<int> IntegerIn(std::string_view text, int low, int high);

// The problem with an argument a program does not take: "unrecognized option '--x'" for what
// reads as an option, "extra operand 'x'" for anything else.
std::string Unexpected(std::string_view argument);

} // namespace CommandLine
