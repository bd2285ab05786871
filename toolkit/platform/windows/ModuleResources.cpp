// Resources on Windows: the executable's own resource section, as windres compiled it from the
// edition's .rc file. A module's linked table stays empty here; every lookup goes to the
// program's image, where the RCDATA entries live.

#include "toolkit/platform/Platform.h"
#include "toolkit/platform/windows/Wide.h"
#include "toolkit/platform/windows/Win32.h"

namespace Platform {

std::optional<std::span<const std::uint8_t>> FindResourceBytes(const TResourceModule&,
                                                               std::string_view name) {
    const HMODULE image = GetModuleHandleW(nullptr);
    const std::wstring wideName = Win32::ToWide(name);
    HRSRC found = FindResourceW(image, wideName.c_str(), RT_RCDATA);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(image, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    // A resource lives as long as its module: it needs no unlocking or freeing.
    return std::span(static_cast<const std::uint8_t*>(bytes), SizeofResource(image, found));
}

} // namespace Platform
