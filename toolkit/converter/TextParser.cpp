#include "toolkit/converter/TextParser.h"

#include "toolkit/converter/TextLexer.h"
#include "toolkit/converter/TextNumbers.h"
#include "toolkit/objects/Ascii.h"
#include "toolkit/streaming/StreamLimits.h"

namespace Converter {

namespace {

// A ShortStr keeps its length in a single byte, so a longer name could not be stored.
constexpr std::size_t MaxNameLength = 255;

class TextReader {
public:
    TextReader(std::string_view text, std::string_view fileName, Dialect dialect,
               const FileReader* reader)
        : FLexer(text, reader), FFileName(fileName), FDialect(dialect),
          FEncoding(EncodingOfText(text, dialect)) {}

    // The first Advance loads the lookahead that the other methods expect. Anything but the end of
    // the text after the root object is an error.
    Result<ObjectRecord, StreamError> Read() {
        TRY(Advance());
        ObjectRecord root;
        if (!IsObjectStart()) return Fail(ErrorKind::TextSyntax, "'object' expected");
        TRY(ReadObject(root, 1));
        if (FToken.Kind != TokenKind::End)
            return Fail(ErrorKind::TextSyntax, "text after the root object's end");
        return root;
    }

private:
    using Status = Result<void, StreamError>;

    // Depth is 1 for the root and is shared with lists and collections, which bounds the
    // recursion. FObjects instead counts objects over the whole tree, so a flat but huge text is
    // stopped too.
    Status ReadObject(ObjectRecord& record, std::size_t depth) {
        if (depth > MaxNesting) return TooDeep();
        if (++FObjects > MaxObjects)
            return Fail(ErrorKind::TooMany, "more than " + std::to_string(MaxObjects) + " objects");
        record.Line = FToken.Line;
        record.Column = FToken.Column;
        if (SameIdentifier(FToken.Text, "inherited"))
            record.Flags = Inherited;
        else if (SameIdentifier(FToken.Text, "inline"))
            record.Flags = Inline;
        TRY(Advance());
        // The first name may be an object name or a class name; only the next token tells. "object
        // A: B" gives both, while "object B" gives a class with no object name.
        std::string first = TRY(Name("object or class name expected"));
        if (IsSymbol(':')) {
            TRY(Advance());
            record.Name = std::move(first);
            record.ClassName = TRY(Name("class name expected"));
        } else {
            record.ClassName = std::move(first);
        }
        if (IsSymbol('[')) {
            TRY(Advance());
            Value position = TRY(PositionNumber("child position"));
            // Added with |= so that an Inherited or Inline flag set above is kept.
            record.Flags |= ChildPosition;
            record.Position = position.Integer;
            record.PositionKind = position.Kind;
            TRY(Expect(']'));
        }

        // Pushed after the header, so an error in the header reports the parent's path. The
        // pointer stays valid while in use, because the parent adds its next child only after this
        // one has been read and popped.
        FPath.push_back(&record);
        // Properties come before child objects. The first object keyword ends this loop for good,
        // and the next loop rejects a property that follows a child.
        while (!IsWord("end") && !IsObjectStart()) {
            if (FToken.Kind == TokenKind::End) return Fail(ErrorKind::TextSyntax, "'end' expected");
            if (record.Properties.size() == MaxEntries) return TooManyEntries("properties");
            TRY(ReadProperty(record.Properties.emplace_back(), depth));
        }
        while (!IsWord("end")) {
            if (!IsObjectStart()) {
                return Fail(ErrorKind::TextSyntax, FToken.Kind == TokenKind::Identifier
                                                       ? "property after a child object"
                                                       : "'end' expected");
            }
            if (record.Children.size() == MaxEntries) return TooManyEntries("children");
            TRY(ReadObject(record.Children.emplace_back(), depth + 1));
        }
        FPath.pop_back();
        return Advance();
    }

    // While the value is read, FProperty holds the full dotted path, such as "Columns[2].Width",
    // so that an error deep inside names its place.
    Status ReadProperty(Property& property, std::size_t depth) {
        if (FToken.Kind != TokenKind::Identifier)
            return Fail(ErrorKind::TextSyntax, "property name expected");
        property.Line = FToken.Line;
        property.Column = FToken.Column;
        property.Name = TRY(Name("property name expected"));
        std::size_t outerLength = FProperty.size();
        if (!FProperty.empty()) FProperty += '.';
        FProperty += property.Name;
        TRY(Expect('='));
        TRY(ReadValue(property.Data, depth));
        // Cuts the path back to its outer part. On failure this is skipped, which does no harm as
        // the error has already taken the path.
        FProperty.resize(outerLength);
        return {};
    }

    // Lists and collections add a level to depth; sets do not, since their elements cannot nest.
    Status ReadValue(Value& value, std::size_t depth) {
        switch (FToken.Kind) {
        case TokenKind::Identifier:
            return ReadIdentifierValue(value);
        case TokenKind::Number: {
            std::string error;
            // Runs before Advance so that an error points at the number itself.
            if (!NumberValue(FToken.Text, FDialect, value, error))
                return Fail(ErrorKind::BadValue, error);
            return Advance();
        }
        case TokenKind::String:
            return ReadString(value);
        case TokenKind::Binary:
            value.Kind = ValueKind::Binary;
            // The token can be emptied because Advance replaces it right after.
            value.Bytes = std::move(FToken.Bytes);
            return Advance();
        case TokenKind::Symbol:
            if (IsSymbol('[')) return ReadSet(value);
            if (IsSymbol('(')) return ReadList(value, depth + 1);
            if (IsSymbol('<')) return ReadCollection(value, depth + 1);
            break;
        default:
            break;
        }
        return Fail(ErrorKind::TextSyntax, "value expected");
    }

    Status ReadIdentifierValue(Value& value) {
        const std::string& word = FToken.Text;
        if (SameIdentifier(word, "true")) {
            value.Kind = ValueKind::True;
        } else if (SameIdentifier(word, "false")) {
            value.Kind = ValueKind::False;
        } else if (SameIdentifier(word, "nil")) {
            // INF and NAN below are compared exactly, so "inf" or "Nan" becomes a plain identifier
            // value.
            value.Kind = ValueKind::Nil;
        } else if (word == "INF" || word == "NAN") {
            std::string unused; // both spellings always read
            NumberValue(word, FDialect, value, unused);
        } else {
            value.Kind = ValueKind::Ident;
            // Name moves the text out of the token that word refers to and also advances, hence
            // the separate return and no later use of word.
            value.Bytes = TRY(Name("identifier expected"));
            return {};
        }
        return Advance();
    }

    Status ReadString(Value& value) {
        Token first = FToken;
        Literal literal = std::move(FToken.Characters);
        std::string suffix = std::move(FToken.Suffix);
        TRY(Advance());
        while (IsSymbol('+')) {
            if (!suffix.empty())
                return Fail(ErrorKind::TextSyntax, "a string's kind suffix must end it");
            TRY(Advance());
            if (FToken.Kind != TokenKind::String)
                return Fail(ErrorKind::TextSyntax, "string expected after +");
            literal.insert(literal.end(), FToken.Characters.begin(), FToken.Characters.end());
            suffix = std::move(FToken.Suffix);
            TRY(Advance());
        }
        LiteralError error;
        if (!LiteralValue(literal, suffix, FDialect, FEncoding, value, error)) {
            if (error.At) {
                first.Line = error.At->Line;
                first.Column = error.At->Column;
            }
            return Fail(ErrorKind::BadValue, error.Reason, first);
        }
        return {};
    }

    // The empty set is handled up front, because inside the loop an element is required after '['
    // and after each comma; "[a,]" is therefore an error.
    Status ReadSet(Value& value) {
        value.Kind = ValueKind::Set;
        TRY(Advance());
        if (IsSymbol(']')) return Advance();
        for (;;) {
            if (value.Elements.size() == MaxEntries) return TooManyEntries("set elements");
            // Numbers are allowed as elements and stored as their text, not converted.
            value.Elements.push_back(TRY(Name("set element expected", true)));
            if (IsSymbol(']')) return Advance();
            TRY(Expect(','));
        }
    }

    // Values follow each other without a separator, so a comma between them is an error.
    Status ReadList(Value& value, std::size_t depth) {
        if (depth > MaxNesting) return TooDeep();
        value.Kind = ValueKind::List;
        TRY(Advance());
        while (!IsSymbol(')')) {
            if (FToken.Kind == TokenKind::End) return Fail(ErrorKind::TextSyntax, "')' expected");
            if (value.List.size() == MaxEntries) return TooManyEntries("list values");
            TRY(ReadValue(value.List.emplace_back(), depth));
        }
        return Advance();
    }

    // An item's properties are read one level deeper than the collection. For a collection
    // property of the root, the collection is at depth 2, its items' properties at 3 and a
    // collection inside them at 4.
    Status ReadCollection(Value& value, std::size_t depth) {
        if (depth > MaxNesting) return TooDeep();
        value.Kind = ValueKind::Collection;
        TRY(Advance());
        while (!IsSymbol('>')) {
            if (!IsWord("item")) return Fail(ErrorKind::TextSyntax, "'item' or '>' expected");
            if (value.Items.size() == MaxEntries) return TooManyEntries("collection items");
            // The reference stays valid through the loop body, as Items grows again only on the
            // next pass.
            Value::Item& item = value.Items.emplace_back();
            TRY(Advance());
            if (IsSymbol('[')) {
                TRY(Advance());
                Value order = TRY(PositionNumber("item order"));
                item.HasOrder = true;
                item.Order = order.Integer;
                item.OrderKind = order.Kind;
                TRY(Expect(']'));
            }
            std::size_t outerLength = FProperty.size();
            // The index is the item's zero-based place in the text, not its written order number.
            // The first item of Columns is "Columns[0]".
            FProperty += '[' + std::to_string(value.Items.size() - 1) + ']';
            while (!IsWord("end")) {
                if (FToken.Kind == TokenKind::End)
                    return Fail(ErrorKind::TextSyntax, "'end' expected");
                if (item.Properties.size() == MaxEntries) return TooManyEntries("properties");
                TRY(ReadProperty(item.Properties.emplace_back(), depth + 1));
            }
            FProperty.resize(outerLength);
            TRY(Advance());
        }
        return Advance();
    }

    // Child positions and item orders are typed integers of up to 32 bits in a stream.
    Result<Value, StreamError> PositionNumber(const char* what) {
        Value number;
        std::string error;
        if (FToken.Kind != TokenKind::Number || !NumberValue(FToken.Text, FDialect, number, error))
            return Fail(ErrorKind::TextSyntax, std::string(what) + " expected");
        // NumberValue picks the smallest kind that fits, so checking the kind checks the range:
        // 2147483648 arrives as Int64 and is refused, and "5.0" is refused as an Extended.
        if (number.Kind != ValueKind::Int8 && number.Kind != ValueKind::Int16 &&
            number.Kind != ValueKind::Int32)
            return Fail(ErrorKind::BadValue, std::string(what) + " must be a 32-bit integer");
        TRY(Advance());
        return number;
    }

    // The current identifier (or number, in a set), which a stream stores as a ShortStr.
    Result<std::string, StreamError> Name(const char* expected, bool numberToo = false) {
        // Dotted identifiers arrive as one token, so the length limit applies to the whole dotted
        // name.
        bool accepted =
            FToken.Kind == TokenKind::Identifier || (numberToo && FToken.Kind == TokenKind::Number);
        if (!accepted) return Fail(ErrorKind::TextSyntax, expected);
        if (FToken.Text.size() > MaxNameLength)
            return Fail(ErrorKind::BadValue, "name longer than 255 bytes");
        std::string name = std::move(FToken.Text);
        TRY(Advance());
        return name;
    }

    Status Expect(char symbol) {
        if (!IsSymbol(symbol))
            return Fail(ErrorKind::TextSyntax, std::string("'") + symbol + "' expected");
        return Advance();
    }

    // The only place that replaces FToken. Lexer errors are turned into parse errors here, so the
    // reading methods need not look for Error tokens.
    Status Advance() {
        FToken = FLexer.Next();
        if (FToken.Kind == TokenKind::Error) return Fail(ErrorKind::TextSyntax, FToken.Text);
        return {};
    }

    // Reading Text[0] relies on the lexer giving each Symbol token its one character.
    bool IsSymbol(char symbol) const {
        return FToken.Kind == TokenKind::Symbol && FToken.Text[0] == symbol;
    }
    bool IsWord(std::string_view word) const {
        return FToken.Kind == TokenKind::Identifier && SameIdentifier(FToken.Text, word);
    }
    bool IsObjectStart() const {
        return IsWord("object") || IsWord("inherited") || IsWord("inline");
    }

    StreamError TooDeep() {
        return Fail(ErrorKind::NestingTooDeep,
                    "more than " + std::to_string(MaxNesting) + " levels");
    }
    StreamError TooManyEntries(const char* what) {
        return Fail(ErrorKind::TooMany, "more than " + std::to_string(MaxEntries) + ' ' + what);
    }

    // Reports the current token, so a check has to fail before advancing past the token it
    // complains about.
    StreamError Fail(ErrorKind kind, std::string detail) {
        return Fail(kind, std::move(detail), FToken);
    }

    StreamError Fail(ErrorKind kind, std::string detail, const Token& where) {
        return {.Kind = kind,
                .Detail = std::move(detail),
                .ComponentPath = ComponentPath(FPath),
                .Property = FProperty,
                .File = std::string(FFileName),
                .Line = where.Line,
                .Column = where.Column};
    }

    TextLexer FLexer;
    std::string_view FFileName;
    Dialect FDialect;
    TextEncoding FEncoding;
    Token FToken;
    // Objects being read, outermost first; the pointers do not own the records.
    std::vector<const ObjectRecord*> FPath;
    std::string FProperty;
    std::size_t FObjects = 0;
};

} // namespace

// Uses a fresh reader for each call, so limits and paths start from zero. A null reader means
// binary data may not name a file.
Result<ObjectRecord, StreamError> ParseText(std::string_view text, std::string_view fileName,
                                            Dialect dialect, const FileReader* reader) {
    return TextReader(text, fileName, dialect, reader).Read();
}

} // namespace Converter
