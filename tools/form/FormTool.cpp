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
// binary input, and exits with 1; OUT is written only on success.

#include "toolkit/converter/BinaryWriter.h"
#include "toolkit/converter/FormFile.h"
#include "toolkit/converter/TextParser.h"
#include "toolkit/converter/TextWriter.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Streaming;

struct Options {
    bool Compile = false;
    std::optional<Dialect> Language;
    bool FormFile = false;
    std::vector<std::string> References;
    std::string Input, Output;
};

constexpr const char* Usage =
    "usage: fridgeboard-form compile --dialect a|b [--form-file] IN.txt OUT.bin\n"
    "       fridgeboard-form decompile --dialect a|b [--reference FILE]... IN.bin OUT.txt\n";

std::optional<Options> ParseArguments(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options options;
    std::string_view command = argv[1];
    if (command != "compile" && command != "decompile") return std::nullopt;
    options.Compile = command == "compile";
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--dialect" && i + 1 < argc) {
            std::string_view name = argv[++i];
            if (name == "a" || name == "A")
                options.Language = Dialect::A;
            else if (name == "b" || name == "B")
                options.Language = Dialect::B;
            else
                return std::nullopt;
        } else if (argument == "--form-file" && options.Compile) {
            options.FormFile = true;
        } else if (argument == "--reference" && !options.Compile && i + 1 < argc) {
            options.References.emplace_back(argv[++i]);
        } else if (argument.starts_with("--")) {
            return std::nullopt;
        } else {
            files.emplace_back(argument);
        }
    }
    if (!options.Language || files.size() != 2) return std::nullopt;
    options.Input = files[0];
    options.Output = files[1];
    return options;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Through a temporary file, so a failed or interrupted run leaves no half-written output.
bool WriteFile(const std::string& path, std::string_view contents) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(contents.data(), static_cast<std::streamsize>(contents.size())))
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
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

int Compile(const Options& options, const std::string& text) {
    const std::string folder = FolderOf(options.Input);
    const FileReader reader = [&](std::string_view path) {
        return ReadFile(path.starts_with('/') ? std::string(path) : folder + std::string(path));
    };
    auto tree = ParseText(text, options.Input, *options.Language, &reader);
    if (!tree) return Fail(tree.Error().Message());
    std::vector<std::uint8_t> stream = WriteStream(tree.Value(), *options.Language);
    if (options.FormFile) stream = WriteFormFile(tree.Value().ClassName, stream);
    if (!WriteFile(options.Output, {reinterpret_cast<const char*>(stream.data()), stream.size()}))
        return Fail(options.Output + ": cannot write");
    return 0;
}

int Decompile(const Options& options, const std::string& bytes) {
    std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
    auto tree = ReadFormOrStream(view, *options.Language);
    if (!tree) return Fail(options.Input + ": " + tree.Error().Message());
    std::vector<FileReference> references;
    for (const std::string& path : options.References) {
        std::optional<std::string> file = ReadFile(FolderOf(options.Output) + path);
        if (!file) return Fail(path + ": cannot read");
        references.push_back({path, std::move(*file)});
    }
    if (!WriteFile(options.Output, FormatText(tree.Value(), *options.Language, references)))
        return Fail(options.Output + ": cannot write");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    std::optional<std::string> input = ReadFile(options->Input);
    if (!input) return Fail(options->Input + ": cannot read");
    return options->Compile ? Compile(*options, *input) : Decompile(*options, *input);
}
