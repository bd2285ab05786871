#include "toolkit/objects/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CommandLine {

std::string VersionLine(std::string_view program) {
    // FB_VERSION: the project's version, from the build (project() in the top CMakeLists).
    return std::string(program) + " " FB_VERSION "\n";
}

void AnswerHelpOrVersion(std::string_view program, std::string_view usage,
                         const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help") Answer(program, usage);
        if (argument == "--version") Answer(program, VersionLine(program));
    }
}

void Answer(std::string_view program, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk shows only when the buffer goes out, so the flush is part of the write.
    if (written && std::fflush(stdout) == 0) std::exit(EXIT_SUCCESS);
    std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(program.size()),
                 program.data(), std::strerror(errno));
    std::_Exit(EXIT_FAILURE); // stdout's buffer would fail again at exit
}

void Refuse(std::string_view program, std::string_view problem) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for more information.\n", name.c_str(),
                 static_cast<int>(problem.size()), problem.data(), name.c_str());
    std::exit(2);
}

std::string Unexpected(std::string_view argument) {
    const bool option = argument.size() > 1 && argument.front() == '-';
    return (option ? "unrecognized option '" : "extra operand '") + std::string(argument) + "'";
}

} // namespace CommandLine
