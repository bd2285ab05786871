#include "toolkit/platform/linux/CharsetLanguage.h"

#include "toolkit/platform/FontRequest.h"

namespace Platform {

// The view points at a string literal, so a caller may keep it.
std::string_view LanguageForCharset(int charset) {
    switch (charset) {
    case Charset::Ansi:
        return "en";
    case Charset::ShiftJis:
        return "ja";
    case Charset::Hangul:
    case Charset::Johab:
        return "ko";
    case Charset::Gb2312:
        return "zh-cn";
    case Charset::ChineseBig5:
        return "zh-tw";
    case Charset::Greek:
        return "el";
    case Charset::Turkish:
        return "tr";
    case Charset::Vietnamese:
        return "vi";
    case Charset::Hebrew:
        return "he";
    case Charset::Arabic:
        return "ar";
    case Charset::Baltic:
        return "lt";
    case Charset::Russian:
        return "ru";
    case Charset::Thai:
        return "th";
    // The Central European code page serves several languages; Polish stands for them.
    case Charset::EastEurope:
        return "pl";
    default:
        return "";
    }
}

} // namespace Platform
