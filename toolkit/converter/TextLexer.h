#pragma once
// Splits the text form into tokens: identifiers (dotted ones whole), numbers with their sign and
// suffix, string literals (quoted runs and #codes joined, with a kind suffix), binary blocks
// ({ hex }) and one-character symbols.

#include "toolkit/converter/FileReferences.h"
#include "toolkit/converter/TextStrings.h"

#include <optional>
#include <string>
#include <string_view>

namespace Converter {

// The converter works on the stream reader's tree, in its terms.
using namespace Streaming;

enum class TokenKind { End, Identifier, Number, String, Binary, Symbol, Error };

struct Token {
    TokenKind Kind = TokenKind::End;
    std::string Text;   // identifier, number or symbol; the reason for an Error token
    Literal Characters; // String
    std::string Suffix; // String, lower case
    std::string Bytes;  // Binary
    int Line = 1, Column = 1;
};

class TextLexer {
public:
    // Without a reader, binary data that names a file is an error.
    explicit TextLexer(std::string_view text, const FileReader* reader = nullptr);

    Token Next();

private:
    Token Identifier();
    Token Number();
    Token String();
    Token Binary();
    // Inside binary data: a quoted name or path, '' standing for one quote.
    std::optional<std::string> Quoted();
    Token Start(TokenKind kind) const; // a token at the current position
    Token Fail(Token token, std::string reason);

    bool More() const { return FIndex < FText.size(); }
    char Current() const { return FText[FIndex]; }
    bool At(std::size_t index, bool (*test)(char)) const {
        return index < FText.size() && test(FText[index]);
    }
    void Advance();

    std::string_view FText;
    const FileReader* FReader;
    std::size_t FIndex = 0;
    int FLine = 1;
    std::size_t FLineStart = 0;
};

} // namespace Converter
