// fridgeboard-form: text form <-> raw "TPF0" stream or form file.
//
//   fridgeboard-form compile --dialect a|b [--form-file] IN.txt OUT.bin
//   fridgeboard-form decompile --dialect a|b [--reference FILE]... IN.bin OUT.txt
//
// Decompile takes a raw stream or a form file. Binary data in the text may name files
// ({'TJPEGImage' @'picture.jpg'}); their paths are relative to the text's folder, when
// compiling and for --reference, which names a file to write as such a reference.
//
// An error prints one line, "file:line:column: message" for text and "file: message" for
// binary input, and exits with 1; OUT is written only on success, and never over IN. A command
// line it does not take is refused with status 2, naming what is wrong.

#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/converter/TextLexer.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"
#include "toolkit/objects/CommandLine.h"
#include "toolkit/objects/Unicode.h"
#include "toolkit/platform/Platform.h"
#include "tools/files/CheckedFiles.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Converter;

struct Options {
    bool Compile = false;
    std::optional<Streaming::Dialect> Dialect;
    bool FormFile = false;
    std::vector<std::string> References;
    std::string Input, Output;
};

constexpr const char* Program = "fridgeboard-form";
constexpr const char* Usage =
    "Usage: fridgeboard-form compile --dialect a|b [--form-file] IN.txt OUT.bin\n"
    "  or:  fridgeboard-form decompile --dialect a|b [--reference FILE]... IN.bin OUT.txt\n"
    "Converts a component stream between its text form and its binary form.\n"
    "\n"
    "      --dialect a|b     the class library whose text form and strings are meant\n"
    "      --form-file       compile to a form file (a header, then the stream)\n"
    "      --reference FILE  decompile picture data equal to FILE as a reference to it\n"
    "      --help            display this help and exit\n"
    "      --version         output version information and exit\n"
    "\n"
    "Decompile reads a raw stream or a form file. Files that the text names are found\n"
    "beside IN.txt, and --reference files beside OUT.txt. An error is one line and\n"
    "status 1; OUT is written only on success, and must not be IN.\n";

// The options, or the one problem with them that the refusal names.
Result<Options, std::string> ParseArguments(int argc, char** argv) {
    if (argc < 2) return std::string("missing command");
    Options options;
    std::string_view command = argv[1];
    if (command != "compile" && command != "decompile")
        return "unknown command '" + std::string(command) + "'";
    options.Compile = command == "compile";
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        std::string_view argument = argv[i];
        const bool takesValue = argument == "--dialect" || argument == "--reference";
        if (takesValue && i + 1 == argc)
            return "option '" + std::string(argument) + "' requires an argument";
        if (argument == "--dialect") {
            std::string_view name = argv[++i];
            if (name == "a" || name == "A")
                options.Dialect = Dialect::A;
            else if (name == "b" || name == "B")
                options.Dialect = Dialect::B;
            else
                return "invalid dialect '" + std::string(name) + "' (a or b)";
        } else if (argument == "--form-file" || argument == "--reference") {
            // Only a compile writes a form file, only a decompile writes references.
            if (options.Compile != (argument == "--form-file"))
                return "option '" + std::string(argument) + "' is not for " + std::string(command);
            if (options.Compile)
                options.FormFile = true;
            else
                options.References.emplace_back(argv[++i]);
        } else if ((argument.size() > 1 && argument.starts_with('-')) || files.size() == 2) {
            return CommandLine::Unexpected(argument);
        } else {
            files.emplace_back(argument);
        }
    }
    if (!options.Dialect) return std::string("missing --dialect a|b");
    if (files.size() != 2) return std::string(files.empty() ? "missing IN" : "missing OUT");
    options.Input = files[0];
    options.Output = files[1];
    return options;
}

// The folder of a path, with its trailing separator; empty for a bare file name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int Fail(const std::string& line) {
    std::cerr << line << '\n';
    return 1;
}

int Write(const std::string& path, std::string_view contents) {
    auto written = ToolFiles::WriteWholeFile(path, contents);
    if (!written) return Fail(path + ": cannot write: " + written.Error().Reason);
    return 0;
}

int Compile(const Options& options, const std::string& text) {
    const std::string folder = FolderOf(options.Input);
    const FileReader reader = [&](std::string_view path) -> Result<std::string, FileReadError> {
        auto file = ToolFiles::ReadWholeFile(path.starts_with('/') ? std::string(path)
                                                                   : folder + std::string(path));
        if (!file) return FileReadError{std::move(file).Error().Reason};
        return std::move(file).Value();
    };
    auto tree = ParseText(text, options.Input, *options.Dialect, &reader);
    if (!tree) return Fail(tree.Error().Message());
    std::vector<std::uint8_t> stream = WriteStream(tree.Value(), *options.Dialect);
    if (options.FormFile) stream = WriteFormFile(tree.Value().ClassName, stream);
    return Write(options.Output, {reinterpret_cast<const char*>(stream.data()), stream.size()});
}

// A name or identifier value the text form cannot spell: it would not read back as one word.
bool IsWord(const std::string& name, bool numberToo = false) {
    const Token token = TextLexer(name).Next();
    const bool word =
        token.Kind == TokenKind::Identifier || (numberToo && token.Kind == TokenKind::Number);
    return word && token.Text == name;
}

std::string UnwritableName(const Value& value, const std::string& where);

std::string UnwritableName(const std::vector<Property>& properties, const std::string& where) {
    for (const Property& property : properties) {
        if (!IsWord(property.Name))
            return "property name '" + Unicode::ForMessage(property.Name) + "'" + where;
        std::string problem = UnwritableName(property.Data, where + ", property " + property.Name);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string UnwritableName(const Value& value, const std::string& where) {
    if (value.Kind == ValueKind::Ident && !IsWord(value.Bytes))
        return "identifier '" + Unicode::ForMessage(value.Bytes) + "'" + where;
    for (const std::string& element : value.Elements)
        if (!IsWord(element, true))
            return "set element '" + Unicode::ForMessage(element) + "'" + where;
    for (const Value& element : value.List) {
        std::string problem = UnwritableName(element, where);
        if (!problem.empty()) return problem;
    }
    for (const Value::Item& item : value.Items) {
        std::string problem = UnwritableName(item.Properties, where);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string UnwritableName(const ObjectRecord& record, std::vector<const ObjectRecord*>& path) {
    path.push_back(&record);
    const std::string where = " in " + Unicode::ForMessage(ComponentPath(path));
    std::string problem;
    if (!IsWord(record.ClassName))
        problem = "class name '" + Unicode::ForMessage(record.ClassName) + "'" + where;
    else if (!record.Name.empty() && !IsWord(record.Name))
        problem = "object name '" + Unicode::ForMessage(record.Name) + "'" + where;
    else
        problem = UnwritableName(record.Properties, where);
    for (std::size_t i = 0; problem.empty() && i < record.Children.size(); ++i)
        problem = UnwritableName(record.Children[i], path);
    path.pop_back();
    return problem;
}

// Text that its own compiler rejects, or compiles to other bytes, is no decompilation (an
// identifier of arbitrary bytes, say); empty when the text gives the stream back exactly.
std::string ReadsBack(const std::string& text, std::span<const std::uint8_t> stream,
                      Dialect dialect, const std::vector<FileReference>& references) {
    const FileReader reader = [&](std::string_view path) -> Result<std::string, FileReadError> {
        for (const FileReference& reference : references)
            if (reference.Path == path) return reference.Bytes;
        return FileReadError{"not a reference"};
    };
    auto tree = ParseText(text, "", dialect, &reader);
    if (!tree) return tree.Error().Problem();
    const std::vector<std::uint8_t> again = WriteStream(tree.Value(), dialect);
    const auto [left, right] =
        std::mismatch(stream.begin(), stream.end(), again.begin(), again.end());
    if (left == stream.end() && right == again.end()) return "";
    return "it would compile to other bytes from byte " + std::to_string(left - stream.begin());
}

int Decompile(const Options& options, const std::string& bytes) {
    std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    auto tree = ReadFormOrStream(view, *options.Dialect);
    if (!tree) return Fail(options.Input + ": " + tree.Error().Message());
    std::vector<FileReference> references;
    for (const std::string& path : options.References) {
        auto file = ToolFiles::ReadWholeFile(FolderOf(options.Output) + path);
        if (!file) return Fail(path + ": cannot read: " + file.Error().Reason);
        references.push_back({path, std::move(file).Value()});
    }
    std::vector<const ObjectRecord*> path;
    if (std::string problem = UnwritableName(tree.Value(), path); !problem.empty())
        return Fail(options.Input + ": the text form cannot spell the " + problem);
    const std::string text = FormatText(tree.Value(), *options.Dialect, references);
    const std::span<const std::uint8_t> stream =
        IsFormFile(view) ? ReadFormFile(view).Value().Stream : view;
    if (auto problem = ReadsBack(text, stream, *options.Dialect, references); !problem.empty())
        return Fail(options.Input + ": has no text form that compiles back to it: " + problem);
    return Write(options.Output, text);
}

} // namespace

int main(int argc, char** argv) {
    Platform::OpenClosedStandardDescriptors();
    CommandLine::AnswerHelpOrVersion(Program, Usage, {argv + 1, argv + argc});
    auto options = ParseArguments(argc, argv);
    if (!options) CommandLine::Refuse(Program, options.Error());
    // However spelt: a link, "./IN" or a hard link would otherwise have the input replaced.
    if (ToolFiles::SameFile(options.Value().Input, options.Value().Output))
        return Fail(options.Value().Output + ": is the same file as the input " +
                    options.Value().Input);
    auto input = ToolFiles::ReadWholeFile(options.Value().Input);
    if (!input) return Fail(options.Value().Input + ": cannot read: " + input.Error().Reason);
    return options.Value().Compile ? Compile(options.Value(), input.Value())
                                   : Decompile(options.Value(), input.Value());
}
