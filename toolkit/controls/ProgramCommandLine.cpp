#include "toolkit/controls/ProgramCommandLine.h"

#include "toolkit/objects/CommandLine.h"

namespace {

std::string Usage(const std::string& program, Platform::WindowSystemPreference preference) {
    const char* windowSystems =
        preference == Platform::WindowSystemPreference::MonitorScale
            ? "It runs as a Wayland client where WAYLAND_DISPLAY names a compositor that\n"
              "answers, and otherwise on the X server that DISPLAY names.\n"
            : "It runs on the X server that DISPLAY names where one answers, and otherwise\n"
              "as a Wayland client of the compositor that WAYLAND_DISPLAY names.\n";
    return "Usage: " + program +
           " [OPTION]\n"
           "Shows the program's window; closing it ends the program.\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n" +
           windowSystems;
}

} // namespace

void AnswerProgramCommandLine(const std::vector<std::string>& arguments,
                              std::string_view programPath,
                              Platform::WindowSystemPreference preference) {
    if (arguments.empty()) return;
    const std::string program(programPath.substr(programPath.find_last_of('/') + 1));
    CommandLine::AnswerHelpOrVersion(program, Usage(program, preference), arguments);
    CommandLine::Refuse(program, CommandLine::Unexpected(arguments.front()));
}
