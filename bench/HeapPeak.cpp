/*
 * Replaces malloc, calloc, realloc and free with wrappers that pass block sizes to Count, which
 * moves Live and raises Peak. Reset copies Live into Base and Peak. Bytes then subtracts Base,
 * leaving only the growth since.
 */
#include "bench/HeapPeak.h"

#include <atomic>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long long> Live{0};
std::atomic<long long> Peak{0};
std::atomic<long long> Base{0};

void Count(void* pointer, long long sign) {
    // Failed allocations and free(nullptr) change nothing.
    if (!pointer) return;
    const long long now = Live += sign * static_cast<long long>(malloc_usable_size(pointer));
    // A failed exchange reloads peak, so the loop ends once another thread has stored a value at
    // least as high.
    for (long long peak = Peak; now > peak && !Peak.compare_exchange_weak(peak, now);) {
    }
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    void* pointer = __libc_malloc(size);
    Count(pointer, 1);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size) {
    void* pointer = __libc_calloc(count, size);
    Count(pointer, 1);
    return pointer;
}

void* realloc(void* pointer, std::size_t size) {
    Count(pointer, -1);
    void* moved = __libc_realloc(pointer, size);
    Count(moved ? moved : pointer, 1);
    return moved;
}

void free(void* pointer) {
    // The size must be read while the block still exists.
    Count(pointer, -1);
    __libc_free(pointer);
}

} // extern "C"

namespace HeapPeak {

void Reset() {
    Base = Live.load();
    Peak = Base.load();
}

std::size_t Bytes() {
    return static_cast<std::size_t>(Peak - Base);
}

} // namespace HeapPeak
