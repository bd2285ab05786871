#pragma once
// Integers in byte streams: little-endian in component streams, picture payloads and icon
// blobs; big-endian in JPEG's segments.

#include <cstddef>
#include <cstdint>

// The unsigned integer of sizeof(T) bytes at `bytes`; the caller has checked they are there.
template <typename T>
constexpr T ReadLittleEndian(const std::uint8_t* bytes) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
    return value;
}

// The same, most significant byte first.
template <typename T>
constexpr T ReadBigEndian(const std::uint8_t* bytes) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value << 8 | bytes[i]);
    return value;
}
