#include "toolkit/streaming/StreamError.h"

namespace Streaming {

const char* Describe(ErrorKind kind) {
    switch (kind) {
#define FB_ERROR_TEXT(name, text)                                                                  \
    case ErrorKind::name:                                                                          \
        return text;
        FB_STREAM_ERRORS(FB_ERROR_TEXT)
#undef FB_ERROR_TEXT
    }
    return "error";
}

namespace {

// These kinds report a name the stream used; quoting it shows exactly what was read.
bool DetailIsName(ErrorKind kind) {
    return kind == ErrorKind::UnknownClass || kind == ErrorKind::UnknownProperty ||
           kind == ErrorKind::UnknownHandler;
}

} // namespace

std::string StreamError::Message() const {
    std::string text;
    if (Line > 0) {
        text += File.empty() ? std::string("<text>") : File;
        text += ':' + std::to_string(Line) + ':' + std::to_string(Column) + ": ";
    }
    text += Describe(Kind);
    if (!Detail.empty()) text += DetailIsName(Kind) ? " '" + Detail + "'" : ": " + Detail;
    if (Line == 0) text += " at byte " + std::to_string(Offset);
    if (!ComponentPath.empty()) text += " in " + ComponentPath;
    if (!Property.empty()) text += ", property " + Property;
    return text;
}

} // namespace Streaming
