#pragma once
// A cursor over bytes that never reads past the end: every read says whether the bytes were
// there, and the caller turns a "no" into an error that knows the context.

#include "toolkit/objects/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace Streaming {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::size_t Offset() const { return FOffset; }
    std::size_t Left() const { return FBytes.size() - FOffset; }
    bool AtEnd() const { return FOffset == FBytes.size(); }

    bool Peek(std::uint8_t& value) const {
        if (AtEnd()) return false;
        value = FBytes[FOffset];
        return true;
    }

    bool Byte(std::uint8_t& value) {
        if (!Peek(value)) return false;
        ++FOffset;
        return true;
    }

    // Little-endian unsigned integer of sizeof(T) bytes.
    template <typename T>
    bool Unsigned(T& value) {
        if (Left() < sizeof(T)) return false;
        value = ReadLittleEndian<T>(FBytes.data() + FOffset);
        FOffset += sizeof(T);
        return true;
    }

    // A view of the next count bytes, or false when fewer are left.
    bool Take(std::size_t count, std::span<const std::uint8_t>& bytes) {
        if (Left() < count) return false;
        bytes = FBytes.subspan(FOffset, count);
        FOffset += count;
        return true;
    }

    bool Text(std::size_t count, std::string_view& text) {
        std::span<const std::uint8_t> bytes;
        if (!Take(count, bytes)) return false;
        text = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        return true;
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FOffset = 0;
};

} // namespace Streaming
