#include "toolkit/platform/wayland/ShmBuffer.h"

#include "toolkit/platform/wayland/ClientLibraries.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform::Wayland {

const wl_buffer_listener ShmBuffer::Listener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->FBusy = false; },
};

ShmBuffer::~ShmBuffer() {
    Destroy();
}

void ShmBuffer::Destroy() {
    // A buffer the compositor still reads may be destroyed: it keeps its copy of what it shows.
    if (FBuffer) wl_buffer_destroy(FBuffer);
    if (FMemory) munmap(FMemory, FBytes);
    FBuffer = nullptr;
    FMemory = nullptr;
    FBytes = 0;
    FPixels = Raster::Bitmap();
    FBusy = false;
}

bool ShmBuffer::Resize(wl_shm* shm, TSize size) {
    Destroy();
    const int stride = size.Width * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * size.Height;
    const int fd = memfd_create("fridgeboard-buffer", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    // The pool only lives to make the buffer; the buffer keeps the memory mapped on both sides.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    FBuffer =
        wl_shm_pool_create_buffer(pool, 0, size.Width, size.Height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(FBuffer, &Listener, this);
    FMemory = memory;
    FBytes = bytes;
    // Our words 0xAARRGGBB in memory order are what XRGB8888 means; the alpha byte is ignored.
    FPixels = Raster::Bitmap::Wrap(static_cast<std::uint32_t*>(memory), size.Width, size.Height,
                                   size.Width);
    FStale.Take();
    FStale.Add(FPixels.Bounds());
    return true;
}

void ShmBuffer::CopyFrom(const ShmBuffer& other) {
    if (other.Size() != Size() || !FMemory || !other.FMemory) return;
    std::memcpy(FMemory, other.FMemory, FBytes);
    FStale = other.FStale;
}

} // namespace Platform::Wayland
