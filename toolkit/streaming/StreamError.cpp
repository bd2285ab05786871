#include "toolkit/streaming/StreamError.h"

#include "toolkit/objects/Unicode.h"

namespace Streaming {

const char* Describe(ErrorKind kind) {
    switch (kind) {
#define FB_ERROR_TEXT(name, text)                                                                  \
    case ErrorKind::name:                                                                          \
        return text;
        FB_STREAM_ERRORS(FB_ERROR_TEXT)
#undef FB_ERROR_TEXT
    }
    // Each listed kind returns from its own case, so this serves only a value outside the
    // enumeration.
    return "error";
}

namespace {

// These kinds report a name the stream used; quoting it shows exactly what was read.
bool DetailIsName(ErrorKind kind) {
    return kind == ErrorKind::UnknownClass || kind == ErrorKind::UnknownProperty ||
           kind == ErrorKind::UnknownHandler;
}

} // namespace

// Names and details come from the input: escaped, they cannot break the line.
std::string StreamError::Message() const {
    std::string text;
    if (Line > 0) {
        text += File.empty() ? std::string("<text>") : Unicode::ForMessage(File);
        text += ':' + std::to_string(Line) + ':' + std::to_string(Column) + ": ";
    }
    text += What();
    if (Line == 0) text += " at byte " + std::to_string(Offset);
    return text + Within();
}

std::string StreamError::Problem() const {
    return What() + Within();
}

std::string StreamError::What() const {
    std::string text = Describe(Kind);
    if (!Detail.empty())
        text += DetailIsName(Kind) ? " '" + Unicode::ForMessage(Detail) + "'"
                                   : ": " + Unicode::ForMessage(Detail);
    return text;
}

std::string StreamError::Within() const {
    std::string text;
    if (!ComponentPath.empty()) text += " in " + Unicode::ForMessage(ComponentPath);
    if (!Property.empty()) text += ", property " + Unicode::ForMessage(Property);
    return text;
}

} // namespace Streaming
