// The converter as the build runs it: its outputs, its one-line errors and its exit codes.

#include "StreamTestSupport.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/converter/TextWriter.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

namespace {

using namespace Streaming;
using namespace StreamTest;

struct ToolRun {
    int ExitCode = -1;
    std::string Output; // stdout and stderr
};

// The arguments reach the shell unquoted, so a path with a space would split in two. ExitCode
// stays -1 when the pipe cannot be opened, apart from real exit statuses, 0 to 255.
ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    std::string command = std::string(FB_FORM_TOOL) + ' ' + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    // fread returns 0 at the end of the output; reading that far before pclose keeps the tool from
    // blocking on a full pipe.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        run.Output.append(buffer, count);
    int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. A tool that cannot be found gives 127,
    // the shell's own status.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own per run: the debug and sanitizer suites may run side by side.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "form-tool-XXXXXX");
        // mkdtemp writes the chosen name over the X's, so it needs a writable string, and FDir
        // takes the path only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        FDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    std::string Path(const std::string& name) const { return (FDir / name).string(); }
    // The stream is a temporary, closed at the end of the statement, so the contents are in the
    // file before the tool runs.
    void Write(const std::string& name, const std::string& contents) const {
        std::ofstream(FDir / name, std::ios::binary) << contents;
    }

    std::filesystem::path FDir;
};

// The converter on the real streams and text forms, where the data is at hand.
class ToolInteropTest : public ToolTest {
protected:
    // The skip macro returns from the function it stands in; placed directly in SetUp, it keeps
    // the test body from running.
    void SetUp() override {
        ToolTest::SetUp();
        FB_SKIP_WITHOUT_INTEROP();
    }
};

TEST_F(ToolInteropTest, CompilesTextToTheFormFileTheLibraryWrote) {
    std::filesystem::path source = InteropDir() / "a/amzi_eq_eqmain.txt";
    ToolRun run =
        RunTool("compile --dialect a --form-file " + source.string() + ' ' + Path("out.dfm"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadBytes(Path("out.dfm")), ReadBytes(InteropDir() / "a/amzi_eq_eqmain.bin"));
}

TEST_F(ToolInteropTest, CompilesTextToARawStream) {
    std::filesystem::path source = InteropDir() / "b/winff_TForm1.txt";
    ToolRun run = RunTool("compile --dialect b " + source.string() + ' ' + Path("out.bin"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ReadBytes(Path("out.bin")), ReadBytes(InteropDir() / "b/winff_TForm1.bin"));
}

TEST_F(ToolInteropTest, DecompilesFormFilesAndRawStreams) {
    for (const char* name : {"a/amzi_hello_hello", "b/dargui_TMainForm"}) {
        // The first letter of the name serves as folder, command-line dialect and enum value at
        // once.
        Dialect dialect = name[0] == 'a' ? Dialect::A : Dialect::B;
        std::filesystem::path source = InteropDir() / (std::string(name) + ".bin");
        ToolRun run = RunTool(std::string("decompile --dialect ") + name[0] + ' ' +
                              source.string() + ' ' + Path("out.txt"));
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        auto tree = ReadFormOrStream(ReadBytes(source), dialect);
        ASSERT_TRUE(tree);
        EXPECT_EQ(ReadText(Path("out.txt")), FormatText(tree.Value(), dialect)) << name;
    }
}

// Line and column count from 1: two spaces and Left fill columns 1 to 6, a space column 7, and the
// 1 found instead of '=' is at column 8.
TEST_F(ToolTest, TextErrorIsOneLineWithLineAndColumn) {
    Write("bad.txt", "object Form1: TForm1\n  Left 1\nend\n");
    ToolRun run = RunTool("compile --dialect a " + Path("bad.txt") + ' ' + Path("out.bin"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output,
              Path("bad.txt") + ":2:8: syntax error: '=' expected in Form1, property Left\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.bin")));
}

// Offsets count from 0: 4 + 7 + 6 + 5 bytes for the signature and the three length-prefixed names
// put the tag 0x17, or 23, at byte 22. The literal is split because \x05 would otherwise take the
// F of Form1 as another hex digit.
TEST_F(ToolTest, BinaryErrorIsOneLineWithTheFileName) {
    Write("bad.bin", std::string("TPF0\x06TForm1\x05"
                                 "Form1\x04Left\x17",
                                 23));
    ToolRun run = RunTool("decompile --dialect a " + Path("bad.bin") + ' ' + Path("out.txt"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Output, Path("bad.bin") +
                              ": unknown value kind: tag 23 at byte 22 in Form1, property Left\n");
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
}

TEST_F(ToolTest, MissingInputAndBadArguments) {
    ToolRun missing = RunTool("compile --dialect a " + Path("none.txt") + ' ' + Path("out.bin"));
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Output, Path("none.txt") + ": cannot read\n");
    for (const char* arguments : {"", "compile in out", "compile --dialect c in out",
                                  "decompile --form-file --dialect a in out", "convert a b"})
        EXPECT_EQ(RunTool(arguments).ExitCode, 2) << arguments;
}

} // namespace
