#pragma once
// The interface identifier of IAccessible, defined here rather than taken from liboleacc.a:
// there mingw-w64 gives it as an import from oleacc.dll, so a plain reference finds the import's
// thunk instead of the identifier, and marshalling the object fails with E_NOINTERFACE.

#include "toolkit/platform/windows/Win32.h"

namespace Platform::Win32 {

inline constexpr IID AccessibleInterfaceId = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

} // namespace Platform::Win32
