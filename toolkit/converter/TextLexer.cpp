#include "toolkit/converter/TextLexer.h"

#include "toolkit/objects/Unicode.h"

namespace Converter {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    // Setting bit 0x20 maps 'A'..'F' onto 'a'..'f', so one range check covers both cases.
    return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
bool IsLetter(char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
// Bytes above 127 belong to names written in UTF-8.
bool IsNameStart(char c) {
    // The cast is needed where char is signed: a byte such as C3 would otherwise be negative and
    // fail the comparison.
    return IsLetter(c) || c == '_' || static_cast<std::uint8_t>(c) >= 0x80;
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The character must have passed IsHexDigit. 'B' becomes 'b', 1 past 'a', and so 11.
int HexValue(char c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

} // namespace

// The reader is kept as a pointer and must outlive the lexer. It may be null, in which case every
// @'path' in binary data is an error.
TextLexer::TextLexer(std::string_view text, const FileReader* reader)
    : FText(text), FReader(reader) {
    if (FText.starts_with("\xEF\xBB\xBF")) {
        FIndex = 3;
        // The line start moves along with the index, so the first character after the byte order
        // mark is in column 1.
        FLineStart = 3;
    }
}

// Steps over one character, which must exist. Tokens are consumed through here so that line and
// column stay right; with CR LF, only the LF starts a new line.
void TextLexer::Advance() {
    if (FText[FIndex] == '\n') {
        ++FLine;
        FLineStart = FIndex + 1;
    }
    ++FIndex;
}

Token TextLexer::Next() {
    while (More() && IsSpace(Current()))
        Advance();
    // Taken after the white space, so the position is that of the token itself. At the end of the
    // text this End token is returned, again on each further call.
    Token token = Start(TokenKind::End);
    if (!More()) return token;
    char c = Current();
    if (IsNameStart(c)) return Identifier();
    // A minus sign belongs to a number (or -INF), never stands alone.
    if (IsDigit(c) || c == '$' ||
        (c == '-' && (At(FIndex + 1, IsDigit) || At(FIndex + 1, IsLetter) ||
                      At(FIndex + 1, [](char next) { return next == '$'; }))))
        return Number();
    if (c == '\'' || c == '#') return String();
    if (c == '{') return Binary();
    if (std::string_view("=:[](),<>+").find(c) != std::string_view::npos) {
        token.Kind = TokenKind::Symbol;
        token.Text = c;
        Advance();
        return token;
    }
    // The character is not consumed, so calling Next again would report the same error.
    return Fail(token, "unexpected character");
}

Token TextLexer::Identifier() {
    Token token = Start(TokenKind::Identifier);
    std::size_t start = FIndex;
    for (;;) {
        while (At(FIndex, IsNameChar))
            Advance();
        // A dot is taken only when another name part follows, so "Font.Color" is one token, while
        // in "Font.1" the name ends before the dot.
        if (More() && Current() == '.' && At(FIndex + 1, IsNameStart))
            Advance();
        else
            break;
    }
    token.Text = FText.substr(start, FIndex - start);
    return token;
}

// Only finds where the number ends; the token keeps its spelling, with sign, '$', exponent and
// suffix, and nothing is converted here.
Token TextLexer::Number() {
    Token token = Start(TokenKind::Number);
    std::size_t start = FIndex;
    if (Current() == '-') Advance();
    if (More() && Current() == '$') {
        Advance();
        if (!At(FIndex, IsHexDigit)) return Fail(token, "hex digits expected");
        while (At(FIndex, IsHexDigit))
            Advance();
    } else if (At(FIndex, IsDigit)) {
        while (At(FIndex, IsDigit))
            Advance();
        if (More() && Current() == '.' && At(FIndex + 1, IsDigit)) {
            Advance();
            while (At(FIndex, IsDigit))
                Advance();
        }
        if (More() && (Current() | 0x20) == 'e') {
            std::size_t next = FIndex + 1;
            if (next < FText.size() && (FText[next] == '+' || FText[next] == '-')) ++next;
            // The exponent is looked at ahead and consumed only if it has a digit. In "1e" the
            // letter is left for the suffix loop below.
            if (At(next, IsDigit)) {
                while (FIndex < next)
                    Advance();
                while (At(FIndex, IsDigit))
                    Advance();
            }
        }
        while (At(FIndex, IsLetter))
            Advance(); // the kind suffix
    } else {
        while (At(FIndex, IsLetter))
            Advance(); // -INF
    }
    // A number must not run into a name: in "12ab3" the letters are taken as a suffix and the 3
    // after them makes it an error.
    if (At(FIndex, IsNameChar)) return Fail(token, "malformed number");
    token.Text = FText.substr(start, FIndex - start);
    return token;
}

Token TextLexer::String() {
    Token token = Start(TokenKind::String);
    while (More() && (Current() == '\'' || Current() == '#')) {
        if (Current() == '#') {
            const int line = FLine, column = static_cast<int>(FIndex - FLineStart + 1);
            Advance();
            if (!At(FIndex, IsDigit)) return Fail(token, "character code expected after #");
            char32_t value = 0;
            while (At(FIndex, IsDigit)) {
                value = value * 10 + static_cast<char32_t>(Current() - '0');
                if (value > Unicode::MaxCodePoint)
                    return Fail(token, "character code beyond Unicode");
                Advance();
            }
            token.Characters.push_back({value, false, line, column});
            continue;
        }
        Advance();
        for (;;) {
            if (!More() || Current() == '\n' || Current() == '\r')
                return Fail(token, "string not closed on its line");
            char c = Current();
            Advance();
            if (c == '\'') {
                if (!More() || Current() != '\'') break;
                Advance(); // '' is a quote inside the quotes
            }
            token.Characters.push_back({static_cast<std::uint8_t>(c), true});
        }
    }
    std::size_t suffixStart = FIndex;
    while (At(FIndex, IsNameChar))
        Advance();
    token.Suffix = FText.substr(suffixStart, FIndex - suffixStart);
    for (char& c : token.Suffix)
        c = static_cast<char>(IsLetter(c) ? c | 0x20 : c);
    return token;
}

Token TextLexer::Binary() {
    Token token = Start(TokenKind::Binary);
    Advance();
    int high = -1;
    for (;;) {
        if (!More()) return Fail(token, "binary data not closed with }");
        char c = Current();
        if (c == '}') break;
        if (IsSpace(c)) {
            Advance();
            continue;
        }
        if ((c == '\'' || c == '@') && high < 0) {
            const bool isFile = c == '@';
            if (isFile) Advance();
            const std::optional<std::string> quoted = Quoted();
            if (!quoted) return Fail(token, "quoted text expected in binary data");
            if (!isFile) {
                if (quoted->size() > 255) return Fail(token, "short string longer than 255 bytes");
                token.Bytes += static_cast<char>(quoted->size());
                token.Bytes += *quoted;
                continue;
            }
            if (!FReader) return Fail(token, "cannot read '" + *quoted + "': no files here");
            auto file = (*FReader)(*quoted);
            if (!file) return Fail(token, "cannot read '" + *quoted + "': " + file.Error().Reason);
            if (file.Value().size() > 0xFFFFFFFFu)
                return Fail(token, "'" + *quoted + "' is too large");
            for (int shift = 0; shift < 32; shift += 8)
                token.Bytes += static_cast<char>((file.Value().size() >> shift) & 0xFF);
            token.Bytes += file.Value();
            continue;
        }
        if (!IsHexDigit(c)) {
            token.Line = FLine;
            token.Column = static_cast<int>(FIndex - FLineStart + 1);
            return Fail(token, "hex digit expected in binary data");
        }
        if (high < 0) {
            high = HexValue(c);
        } else {
            token.Bytes += static_cast<char>(high << 4 | HexValue(c));
            high = -1;
        }
        Advance();
    }
    if (high >= 0) return Fail(token, "odd number of hex digits in binary data");
    Advance();
    return token;
}

// Reads one quoted text at the current position and returns its bytes, with a doubled quote
// standing for one. Unlike String it takes no # codes. Nothing is returned if there is no opening
// quote or the line or text ends first.
std::optional<std::string> TextLexer::Quoted() {
    if (!More() || Current() != '\'') return std::nullopt;
    Advance();
    std::string text;
    for (;;) {
        if (!More() || Current() == '\n') return std::nullopt;
        const char c = Current();
        Advance();
        if (c != '\'') {
            text += c;
        } else if (More() && Current() == '\'') {
            text += c;
            Advance();
        } else {
            return text;
        }
    }
}

// Must be called before the token's characters are consumed, as it records the current position.
// Columns count from 1 and in bytes, so a two-byte UTF-8 letter takes two.
Token TextLexer::Start(TokenKind kind) const {
    Token token;
    token.Kind = kind;
    token.Line = FLine;
    token.Column = static_cast<int>(FIndex - FLineStart + 1);
    return token;
}

// The token is passed in to keep its line and column; the reason replaces any text it had.
Token TextLexer::Fail(Token token, std::string reason) {
    token.Kind = TokenKind::Error;
    token.Text = std::move(reason);
    return token;
}

} // namespace Converter
