#include "toolkit/platform/wayland/ShmBuffer.h"

#include "toolkit/platform/wayland/ClientLibraries.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform::Wayland {

namespace {

// What a buffer of `bytes` keeps: a quarter more, so that growing a little needs no new memory.
std::size_t KeptFor(std::size_t bytes) {
    return std::min(bytes + bytes / 4, MaxPoolBytes);
}

} // namespace

const wl_buffer_listener ShmBuffer::Listener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->FBusy = false; },
};

ShmBuffer::~ShmBuffer() {
    Release();
}

void ShmBuffer::Release() {
    // A buffer the compositor still reads may be destroyed: it keeps its copy of what it shows.
    DestroyBuffer();
    if (FMemory) munmap(FMemory, FCapacity);
    if (FFd >= 0) close(FFd);
    FMemory = nullptr;
    FFd = -1;
    FCapacity = 0;
}

void ShmBuffer::DestroyBuffer() {
    if (FBuffer) wl_buffer_destroy(FBuffer);
    FBuffer = nullptr;
    FBytes = 0;
    FPixels = Raster::Bitmap();
    FBusy = false;
}

// As an X11 window's shared memory: pages past a quarter more than the buffer needs go back to
// the system once they are more than half as many again as those kept, so that a resize drag
// does not give back and take again at every step.
bool ShmBuffer::HoldsTooMuchFor(TSize size) const {
    const std::size_t kept = KeptFor(static_cast<std::size_t>(size.Width) * size.Height * 4);
    return FCapacity > kept + kept / 2;
}

bool ShmBuffer::Allocate(std::size_t capacity) {
    Release();
    const int fd = memfd_create("fridgeboard-buffer", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(capacity)) == 0)
        memory = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    FFd = fd;
    FMemory = memory;
    FCapacity = capacity;
    return true;
}

bool ShmBuffer::Resize(wl_shm* shm, TSize size) {
    const int stride = size.Width * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * size.Height;
    if (bytes > MaxPoolBytes) return false;
    DestroyBuffer();
    if ((bytes > FCapacity || HoldsTooMuchFor(size)) && !Allocate(KeptFor(bytes))) return false;
    // A pool only lives to make the buffer; the buffer keeps the memory mapped on both sides.
    wl_shm_pool* pool = wl_shm_create_pool(shm, FFd, static_cast<std::int32_t>(FCapacity));
    FBuffer =
        wl_shm_pool_create_buffer(pool, 0, size.Width, size.Height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(FBuffer, &Listener, this);
    FBytes = bytes;
    // Our words 0xAARRGGBB in memory order are what XRGB8888 means; the alpha byte is ignored.
    FPixels = Raster::Bitmap::Wrap(static_cast<std::uint32_t*>(FMemory), size.Width, size.Height,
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
