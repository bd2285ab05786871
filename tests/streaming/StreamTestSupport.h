#pragma once
// Helpers for the stream tests: files from the interop folder (see InteropData.h), streams
// assembled by hand, and a structural comparison of trees that names the first difference.

#include "tests/support/InteropData.h"
#include "toolkit/streaming/StreamTree.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace StreamTest {

using TestData::InteropDir;
using TestData::ReadBytes;
using TestData::ReadText;

// Little-endian bytes written the way a stream lays them out.
class Bytes {
public:
    Bytes() = default;
    Bytes(std::initializer_list<std::uint8_t> bytes) : FData(bytes) {}

    Bytes& Byte(std::uint8_t value);
    Bytes& Raw(std::string_view text);
    Bytes& Short(std::string_view text); // length byte, then the bytes
    Bytes& U16(std::uint16_t value);
    Bytes& U32(std::uint32_t value);
    Bytes& U64(std::uint64_t value);
    Bytes& Append(const Bytes& other);

    const std::vector<std::uint8_t>& Data() const { return FData; }
    std::span<const std::uint8_t> View() const { return FData; }

private:
    std::vector<std::uint8_t> FData;
};

// "TPF0", then TForm1 Form1 with one property holding the given value bytes (tag included).
Bytes OnePropertyStream(std::string_view name, const Bytes& value);

// Empty when equal; otherwise where and how the trees first differ. Offsets and text positions
// are ignored.
std::string TreeDifference(const Streaming::ObjectRecord& expected,
                           const Streaming::ObjectRecord& actual);

// Names a parameterised test after its case's Name.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.Name;
    }
};

} // namespace StreamTest
