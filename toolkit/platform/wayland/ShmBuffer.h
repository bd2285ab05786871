#pragma once
// One of a window's two buffers: pixels in shared memory that the compositor reads, a Bitmap over
// them for the portable code, and what of them is out of date since this buffer was last shown.

#include "toolkit/platform/linux/DamageRegion.h"
#include "toolkit/raster/Bitmap.h"

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;
struct wl_buffer_listener;

namespace Platform::Wayland {

// wl_shm takes a pool's size as a signed 32-bit number of bytes.
inline constexpr std::size_t MaxPoolBytes = INT32_MAX;

class ShmBuffer {
public:
    ShmBuffer() = default;
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // Makes the buffer `size` large, all of it stale, in the memory it has where that fits;
    // false when the memory cannot be had or wl_shm cannot address it (past MaxPoolBytes).
    bool Resize(wl_shm* shm, TSize size);
    // Whether it holds much more memory than a buffer of `size` keeps, and so should give it back.
    bool HoldsTooMuchFor(TSize size) const;
    // Gives the buffer and its memory back; it is made again on the next Resize.
    void Release();
    // Takes the pixels of a buffer of the same size, and with them what of them is stale.
    void CopyFrom(const ShmBuffer& other);
    TSize Size() const { return FPixels.Size(); }
    Raster::Bitmap& Pixels() { return FPixels; }
    wl_buffer* Handle() const { return FBuffer; }

    // The compositor holds it from an attach until it releases it; only a free one is painted.
    bool Busy() const { return FBusy; }
    void Attached() { FBusy = true; }

    DamageRegion& Stale() { return FStale; }
    const DamageRegion& Stale() const { return FStale; }

private:
    bool Allocate(std::size_t capacity);
    void DestroyBuffer();

    static const wl_buffer_listener Listener;

    wl_buffer* FBuffer = nullptr;
    int FFd = -1; // the memory's, for the pool of each new size
    void* FMemory = nullptr;
    std::size_t FCapacity = 0; // mapped
    std::size_t FBytes = 0;    // of them, the buffer's
    Raster::Bitmap FPixels;
    DamageRegion FStale;
    bool FBusy = false;
};

} // namespace Platform::Wayland
