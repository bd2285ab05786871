#pragma once
// Bounds that both readers, binary and text, hold a description to. The deepest real form
// nests six objects and the largest lists have a few hundred entries; these leave ample room
// while keeping hostile input from exhausting the stack or memory.

#include <cstddef>

namespace Streaming {

// Objects, lists, collections and their items each count one level.
inline constexpr std::size_t MaxNesting = 32;
// Objects in one stream.
inline constexpr std::size_t MaxObjects = 65536;
// Properties of one object or collection item, values of one list, elements of one set,
// items of one collection.
inline constexpr std::size_t MaxEntries = 65536;

} // namespace Streaming
