#pragma once
// UTF-8, as the portable code speaks it, to and from the UTF-16 of the wide Windows calls.

#include <string>
#include <string_view>

namespace Platform::Win32 {

std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view wide);

} // namespace Platform::Win32
