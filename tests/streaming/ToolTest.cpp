// The converter as the build runs it: its outputs, its one-line errors and its exit codes.

#include "StreamTestSupport.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/converter/TextWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

namespace {

using namespace Converter;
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
        RunTool("compile --dialect a --form-file " + source.string() + ' ' + Path("out.form"));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(ReadBytes(Path("out.form")), ReadBytes(InteropDir() / "a/amzi_eq_eqmain.bin"));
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
    EXPECT_EQ(missing.Output, Path("none.txt") + ": cannot read: No such file or directory\n");
    for (const char* arguments : {"", "compile in out", "compile --dialect c in out",
                                  "decompile --form-file --dialect a in out", "convert a b"})
        EXPECT_EQ(RunTool(arguments).ExitCode, 2) << arguments;
}

// Hostile input and rough handling: each case gives one line and exit 1 and writes nothing, or
// gives exactly the bytes the library stores. "@" in an argument or message stands for the
// case's folder.
struct HostileCase {
    const char* Name;
    std::string Input; // written to the folder as "in"
    std::string Arguments;
    int ExitCode;
    std::string Message;
    Bytes Output; // expected in the folder's "out" when the run succeeds
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.Name;
}

std::string InForm1(const std::string& line) {
    return "object Form1: TForm1\n  " + line + "\nend\n";
}

std::string Stream(const Bytes& bytes) {
    return {bytes.Data().begin(), bytes.Data().end()};
}

Bytes Tagged(ValueKind kind) {
    return Bytes{static_cast<std::uint8_t>(kind)};
}

std::string Substitute(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, folder);
    return text;
}

class HostileInputTest : public ToolTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInputTest, OneLineErrorOrTheRightBytes) {
    const HostileCase& c = GetParam();
    Write("in", c.Input);
    std::filesystem::create_directory(FDir / "folder");
    const std::string folder = FDir.string() + '/';
    ToolRun run = RunTool(Substitute(c.Arguments, folder));
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
    EXPECT_EQ(run.Output, Substitute(c.Message, folder));
    if (c.ExitCode == 0)
        EXPECT_EQ(ReadBytes(Path("out")), c.Output.Data());
    else
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
    EXPECT_FALSE(std::filesystem::exists(Path("out.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileInputTest,
    ::testing::Values(
        HostileCase{"ReferenceToAFolder", InForm1("Picture.Data = {'TJPEGImage' @'folder'}"),
                    "compile --dialect a @in @out", 1,
                    "@in:2:18: syntax error: cannot read 'folder': is a directory in Form1, "
                    "property Picture.Data\n"},
        HostileCase{"InputIsAFolder", "", "compile --dialect a @folder @out", 1,
                    "@folder: cannot read: is a directory\n"},
        HostileCase{"OutputIsAFolder", InForm1("Left = 1"), "compile --dialect a @in @folder", 1,
                    "@folder: cannot write: is a directory\n"},
        HostileCase{"ReferenceWithoutEnd", InForm1("Picture.Data = {'TJPEGImage' @'/dev/zero'}"),
                    "compile --dialect a @in @out", 1,
                    "@in:2:18: syntax error: cannot read '/dev/zero': larger than 64 MiB in "
                    "Form1, property Picture.Data\n"},
        HostileCase{
            "ControlBytesInAName",
            Stream(Bytes{}.Raw("TPF0").Short("TForm1").Short("F\nA\x1B]").Short("Left").Byte(23)),
            "decompile --dialect a @in @out", 1,
            "@in: unknown value kind: tag 23 at byte 22 in F\\x0AA\\x1B], property Left\n"},
        HostileCase{
            "InvalidUtf8InAName",
            Stream(Bytes{}.Raw("TPF0").Short("TForm1").Short("F\xC3(\\").Short("Left").Byte(23)),
            "decompile --dialect b @in @out", 1,
            "@in: unknown value kind: tag 23 at byte 21 in F\\xC3(\\\\, property Left\n"},
        HostileCase{"LegacyCodePageText", InForm1("Caption = 'Men\xFC '#233' caf\xC3\xA9'"),
                    "compile --dialect a @in @out", 0, "",
                    OnePropertyStream("Caption",
                                      Tagged(ValueKind::String).Short("Men\xFC \xE9 caf\xC3\xA9"))},
        HostileCase{
            "CodeIsACharacter", InForm1("Caption = 'Copyright '#169' 2026'"),
            "compile --dialect a @in @out", 0, "",
            OnePropertyStream(
                "Caption", Tagged(ValueKind::Utf8String).U32(17).Raw("Copyright \xC2\xA9 2026"))},
        HostileCase{
            "LegacyBytesDecompileRaw",
            Stream(OnePropertyStream("Caption", Tagged(ValueKind::String).Short("caf\xE9"))),
            "decompile --dialect a @in @out", 0, "",
            Bytes{}.Raw("object Form1: TForm1\n  Caption = 'caf\xE9'\nend\n")},
        HostileCase{
            "IdentifierOfJunk",
            Stream(OnePropertyStream("Color", Tagged(ValueKind::Ident).Short("cl\x01 ;\xFF"))),
            "decompile --dialect a @in @out", 1,
            "@in: the text form cannot spell the identifier 'cl\\x01 ;\\xFF' in Form1, "
            "property Color\n"},
        HostileCase{"IdentifierThatReadsAsABoolean",
                    Stream(OnePropertyStream("Color", Tagged(ValueKind::Ident).Short("True"))),
                    "decompile --dialect a @in @out", 1,
                    "@in: has no text form that compiles back to it: it would compile to other "
                    "bytes from byte 23\n"},
        HostileCase{
            "Utf8KindHoldingOtherBytes",
            Stream(OnePropertyStream("Caption", Tagged(ValueKind::Utf8String).U32(2).Raw("\xE9t"))),
            "decompile --dialect a @in @out", 1,
            "@in: has no text form that compiles back to it: bad value: quoted text is not "
            "UTF-8 in Form1, property Caption\n"}),
    CaseName());

// A private mount namespace gives a small disk to fill and a device node to aim at, without
// touching the machine's own.
TEST_F(ToolTest, FullDiskFailsAndADeviceIsWrittenNotReplaced) {
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "needs a private mount namespace (unshare -m, as root)";
    Write("in", InForm1("Hint = '" + std::string(200, 'x') + "'"));
    const std::string disk = Path("disk");
    std::filesystem::create_directory(disk);
    const std::string tool = FB_FORM_TOOL;
    const std::string script =
        "mount -t tmpfs -o size=16k tmpfs " + disk + " && head -c 1M /dev/zero > " + disk +
        "/filler 2>/dev/null; " + tool + " compile --dialect a " + Path("in") + ' ' + disk +
        "/out 2>&1; echo \"exit $?\"; ls " + disk + "; rm " + disk + "/filler; mknod " + disk +
        "/device c 1 3 && " + tool + " compile --dialect a " + Path("in") + ' ' + disk +
        "/device && stat -c %F " + disk + "/device";
    FILE* pipe = popen(("unshare -m sh -c '" + script + "' 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    pclose(pipe);
    EXPECT_EQ(output, disk + "/out: cannot write: No space left on device\nexit 1\nfiller\n"
                             "character special file\n");
}

} // namespace
