#pragma once
// The title an application has when it sets none, as edition A's class library makes it from
// the executable's path: the file name up to its first ".", its first character in upper case
// and every one after it in lower case ("C:\Apps\fridgeboard-a.exe" -> "Fridgeboard-a").

#include <string>
#include <string_view>

namespace Win32 {

std::wstring TitleFromExecutablePath(std::wstring_view path);
// The same for the running program.
std::wstring DefaultApplicationTitle();

} // namespace Win32
