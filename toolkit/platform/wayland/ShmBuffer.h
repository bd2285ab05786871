#pragma once
// One of a window's two buffers: pixels in shared memory that the compositor reads, a Bitmap over
// them for the portable code, and what of them is out of date since this buffer was last shown.

#include "toolkit/platform/linux/DamageRegion.h"
#include "toolkit/raster/Bitmap.h"

#include <cstddef>

struct wl_buffer;
struct wl_shm;
struct wl_buffer_listener;

namespace Platform::Wayland {

class ShmBuffer {
public:
    ShmBuffer() = default;
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // Makes the buffer `size` large, all of it stale; false when the memory cannot be had.
    bool Resize(wl_shm* shm, TSize size);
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
    void Destroy();

    static const wl_buffer_listener Listener;

    wl_buffer* FBuffer = nullptr;
    void* FMemory = nullptr;
    std::size_t FBytes = 0;
    Raster::Bitmap FPixels;
    DamageRegion FStale;
    bool FBusy = false;
};

} // namespace Platform::Wayland
