/*
 * Holds text in whichever of two encodings it arrived in and converts through Unicode only when
 * another form is needed.
 */
#include "toolkit/objects/TString.h"

#include "toolkit/objects/Unicode.h"

TString TString::FromUtf8Bytes(std::string bytes) {
    TString s;
    s.FText = std::move(bytes);
    return s;
}

std::size_t TString::Length() const {
    return std::visit([](const auto& text) { return text.size(); }, FText);
}

std::u32string TString::CodePoints() const {
    if (const auto* utf16 = std::get_if<std::u16string>(&FText)) return Unicode::FromUtf16(*utf16);
    return Unicode::FromUtf8(std::get<std::string>(FText));
}

std::string TString::ToUtf8() const {
    if (const auto* utf8 = std::get_if<std::string>(&FText)) return *utf8;
    return Unicode::ToUtf8(std::get<std::u16string>(FText));
}

TString TString::As(TStringType type) const {
    if (type == Type()) return *this;
    if (type == TStringType::Utf8) return FromUtf8Bytes(ToUtf8());
    // Only UTF-8 text gets here, since UTF-16 asked for as UTF-16 has already returned.
    return TString(Unicode::ToUtf16(std::get<std::string>(FText)));
}

bool operator==(const TString& a, const TString& b) {
    // Mixed forms are compared decoded, so a malformed byte, read as U+FFFD, equals a real U+FFFD
    // in the other form.
    if (a.FText.index() == b.FText.index()) return a.FText == b.FText;
    return a.CodePoints() == b.CodePoints();
}
