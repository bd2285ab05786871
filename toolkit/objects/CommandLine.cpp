#include "toolkit/objects/CommandLine.h"

#include <cerrno>
#include <charconv>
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

bool WriteOut(std::string_view program, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk shows only when the buffer goes out, so the flush is part of the write.
    if (written && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(program.size()),
                 program.data(), std::strerror(errno));
    return false;
}

void Answer(std::string_view program, std::string_view text) {
    if (WriteOut(program, text)) std::exit(EXIT_SUCCESS);
    std::_Exit(EXIT_FAILURE); // stdout's buffer would fail again at exit
}

void Refuse(std::string_view program, std::string_view problem) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for more information.\n", name.c_str(),
                 static_cast<int>(problem.size()), problem.data(), name.c_str());
    std::exit(2);
}

std::optional<int> IntegerIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string Unexpected(std::string_view argument) {
    const bool option = argument.size() > 1 && argument.front() == '-';
    return (option ? "unrecognized option '" : "extra operand '") + std::string(argument) + "'";
}

} // namespace CommandLine
