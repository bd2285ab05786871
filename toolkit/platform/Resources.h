#pragma once
// Resources linked into a module, found by name through one lookup function
// (Platform::FindResourceBytes), so that the form reader never knows which system it runs on.

#include <cstdint>
#include <span>
#include <string_view>

struct TLinkedResource {
    std::string_view Name;
    std::span<const std::uint8_t> Bytes;
};

// The resources of one executable module. On Linux a table the build links in; on Windows the
// module's own resource section.
struct TResourceModule {
    std::span<const TLinkedResource> Linked;
};
