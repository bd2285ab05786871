/*
 * Searches the module's linked resources in order for an exact name; the first match wins, and no
 * match gives nullopt.
 */
#include "toolkit/platform/Platform.h"

namespace Platform {

std::optional<std::span<const std::uint8_t>> FindResourceBytes(const TResourceModule& module,
                                                               std::string_view name) {
    for (const TLinkedResource& resource : module.Linked)
        if (resource.Name == name) return resource.Bytes;
    return std::nullopt;
}

} // namespace Platform
