#pragma once
// The most heap memory live at once since the last reset, counted by wrapping the C allocator
// for the whole benchmark program (the C++ allocator, the shaper and the rasteriser all come
// through it). Bytes are the allocator's usable sizes.

#include <cstddef>

namespace HeapPeak {

// Starts counting the peak afresh from what is live now.
void Reset();
// The peak since Reset, less what was live at Reset.
std::size_t Bytes();

} // namespace HeapPeak
