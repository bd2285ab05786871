#pragma once
// The real streams and pictures the two class libraries wrote are optional test data, read where
// they lie: FB_INTEROP_DIR names their folder at configure time, empty when this checkout has
// none beside it. Tests that need them skip, saying so, and a file they name that cannot be read
// fails the test instead of reading as empty.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestData {

// The environment variable of the same name, when set (even empty), overrides the build's
// choice for one run, so one build can also run as a checkout without the data would. A Windows
// program under Wine would get a Unix path from it, so there only the build's choice counts.
inline std::filesystem::path InteropDir() {
#ifndef _WIN32
    if (const char* chosen = std::getenv("FB_INTEROP_DIR")) return chosen;
#endif
    return FB_INTEROP_DIR;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

} // namespace TestData

// Ends the current test as skipped when there is no interop data.
#define FB_SKIP_WITHOUT_INTEROP()                                                                  \
    if (TestData::InteropDir().empty())                                                            \
    GTEST_SKIP() << "no interop data: configure with FB_INTEROP_DIR set to its folder"
