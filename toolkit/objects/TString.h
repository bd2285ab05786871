#pragma once
// The string type of a caption. Edition A's library keeps text as UTF-16 code units, edition
// B's as UTF-8 bytes; a TString holds whichever form it was given, so each edition's literals
// stay exactly as written and lengths count that edition's units.

#include <string>
#include <string_view>
#include <variant>

enum class TStringType { Utf16, Utf8 };

class TString {
public:
    TString() = default;
    TString(std::u16string_view utf16) : FText(std::u16string(utf16)) {}
    TString(const char16_t* utf16) : FText(std::u16string(utf16)) {}
    TString(std::u8string_view utf8) : FText(std::string(utf8.begin(), utf8.end())) {}
    TString(const char8_t* utf8) : TString(std::u8string_view(utf8)) {}
    static TString FromUtf8Bytes(std::string bytes);

    TStringType Type() const { return FText.index() == 0 ? TStringType::Utf16 : TStringType::Utf8; }
    bool IsEmpty() const { return Length() == 0; }
    // In the string's own code units: UTF-16 units or UTF-8 bytes.
    std::size_t Length() const;
    std::u32string CodePoints() const;
    std::string ToUtf8() const;
    // The same text in the given representation.
    TString As(TStringType type) const;

    // Equal when they hold the same text, whatever the representation.
    friend bool operator==(const TString& a, const TString& b);

private:
    std::variant<std::u16string, std::string> FText;
};
