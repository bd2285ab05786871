#pragma once
// One error for everything that can be wrong with a description, binary or text: a kind that
// tests assert on, and where it happened. The message is made once, from the kind.

#include <cstddef>
#include <string>

namespace Streaming {

#define FB_STREAM_ERRORS(X)                                                                        \
    X(BadSignature, "bad signature")                                                               \
    X(BadHeader, "bad form file header")                                                           \
    X(Truncated, "truncated record")                                                               \
    X(UnknownValueKind, "unknown value kind")                                                      \
    X(LengthPastEnd, "length past the end")                                                        \
    X(TrailingBytes, "trailing bytes")                                                             \
    X(NestingTooDeep, "nesting too deep")                                                          \
    X(TooMany, "too many items")                                                                   \
    X(UnknownClass, "unknown class")                                                               \
    X(UnknownProperty, "unknown property")                                                         \
    X(UnknownHandler, "unknown handler")                                                           \
    X(WrongValueKind, "value kind wrong for its property")                                         \
    X(BadValue, "bad value")                                                                       \
    X(TextSyntax, "syntax error")

enum class ErrorKind {
#define FB_ERROR_ENUM(name, text) name,
    FB_STREAM_ERRORS(FB_ERROR_ENUM)
#undef FB_ERROR_ENUM
};

const char* Describe(ErrorKind kind);

struct StreamError {
    ErrorKind Kind{};
    std::string Detail;        // what exactly, e.g. the unknown name or tag
    std::size_t Offset = 0;    // byte offset in a binary stream
    std::string ComponentPath; // "Form1.Image2"
    std::string Property;      // "Picture.Data"
    // Set for text forms instead of Offset.
    std::string File;
    int Line = 0;
    int Column = 0;

    // "unknown property 'Foo' at byte 123 in Form1.Image2, property Foo"
    std::string Message() const;
    // The same without the place in the file: "unknown property 'Foo' in Form1.Image2, ..."
    std::string Problem() const;

private:
    std::string What() const;   // "unknown property 'Foo'"
    std::string Within() const; // " in Form1.Image2, property Foo"
};

} // namespace Streaming
