// 80-bit floats without the host's long double: exact widening, correctly rounded narrowing,
// and decimal text that reads back to the same 10 bytes.

#include "toolkit/converter/ExtendedDecimal.h"
#include "toolkit/converter/ExtendedEncoding.h"
#include "toolkit/converter/TextNumbers.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using namespace Converter;

// Bit 15 of the second argument is the sign and the other 15 bits are the biased exponent: 0xC000
// is negative with exponent 0x4000, which with only bit 63 set in the mantissa makes -2.0.
ExtendedBytes Make(std::uint64_t mantissa, std::uint16_t signAndExponent) {
    return JoinExtended({(signAndExponent & 0x8000) != 0,
                         static_cast<std::uint16_t>(signAndExponent & 0x7FFF), mantissa});
}

struct DoubleCase {
    double Value;
    std::uint64_t Mantissa;
    std::uint16_t SignAndExponent;
};

// Encodings worked out by hand: mantissa = value / 2^(exponent - 16383) with bit 63 explicit.
TEST(ExtendedTest, DoublesWidenExactly) {
    // For example, 100 is 1.5625 * 2^6, so the exponent is 16383 + 6 = 0x4005 and the top mantissa
    // byte is 1.5625 * 128 = 0xC8. The smallest double subnormal is a normal number here, so its
    // bit 63 is set.
    const DoubleCase cases[] = {
        {1.0, 1ull << 63, 0x3FFF},
        {-2.0, 1ull << 63, 0xC000},
        {0.5, 1ull << 63, 0x3FFE},
        {0.1, 0xCCCCCCCCCCCCD000ull, 0x3FFB},
        {100.0, 0xC8ull << 56, 0x4005},
        {std::numeric_limits<double>::denorm_min(), 1ull << 63, 16383 - 1074},
        {std::numeric_limits<double>::max(), 0xFFFFFFFFFFFFF800ull, 16383 + 1023},
        {std::numeric_limits<double>::infinity(), 1ull << 63, 0x7FFF},
        {-0.0, 0, 0x8000},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(DoubleToExtended(c.Value), Make(c.Mantissa, c.SignAndExponent)) << c.Value;
        // Compared as bits, because -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(
            std::bit_cast<std::uint64_t>(ExtendedToDouble(Make(c.Mantissa, c.SignAndExponent))),
            std::bit_cast<std::uint64_t>(c.Value))
            << c.Value;
    }
}

struct NarrowCase {
    const char* Name;
    ExtendedBytes Value;
    double Expected;
};

TEST(ExtendedTest, NarrowsToTheNearestDoubleTiesToEven) {
    const std::uint64_t one = 1ull << 63;
    // A double keeps 53 of the 64 mantissa bits, so bit 11 is the last one kept and bit 10 alone
    // is an exact half. With bits 10 and 11 set, the tie lies above an odd value and goes up to 1
    // + 2^-51. Near the bottom of the double range fewer bits remain: 2^-1075 is a tie that goes
    // to zero, while 1.5 * 2^-1075 becomes 2^-1074.
    const NarrowCase cases[] = {
        {"halfway rounds to even", Make(one | (1ull << 10), 0x3FFF), 1.0},
        {"above halfway rounds up", Make(one | (1ull << 10) | 1, 0x3FFF), 1.0 + 0x1p-52},
        {"halfway to odd rounds up", Make(one | (3ull << 10), 0x3FFF), 1.0 + 0x1p-51},
        {"half the smallest subnormal", Make(one, 16383 - 1075), 0.0},
        {"three quarters of it", Make(3ull << 62, 16383 - 1075), 0x1p-1074},
        {"subnormal keeps fewer bits", Make(one | (1ull << 62), 16383 - 1073), 0x1.8p-1073},
        {"beyond double range", Make(one, 16383 + 1024), HUGE_VAL},
        {"unnormal encoding", Make(1ull << 62, 0x3FFF), 0.5},
        {"pseudo-denormal encoding", Make(one, 0), 0.0},
        {"extended subnormal", Make(1, 0), 0.0},
    };
    for (const NarrowCase& c : cases)
        EXPECT_EQ(ExtendedToDouble(c.Value), c.Expected) << c.Name;
    // Kept out of the table because a NaN never equals itself.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(Make(3ull << 62, 0x7FFF))));
}

TEST(ExtendedTest, DecimalsRoundToTheNearest80BitValue) {
    // The value is the digits times ten to the exponent, so "1" with -1 is 0.1.
    auto decimal = [](std::string digits, int exponent) {
        return Decimal{false, digits, exponent};
    };
    // Above 2^64 the values are 2 apart: 2^64 + 1 and 2^64 + 3 are ties, going to the even
    // mantissa; above 2^65 they are 4 apart, and 2^65 + 1 is nearer to 2^65.
    EXPECT_EQ(DecimalToExtended(decimal("18446744073709551617", 0)), Make(1ull << 63, 16383 + 64));
    EXPECT_EQ(DecimalToExtended(decimal("18446744073709551619", 0)),
              Make((1ull << 63) | 2, 16383 + 64));
    EXPECT_EQ(DecimalToExtended(decimal("36893488147419103233", 0)), Make(1ull << 63, 16383 + 65));
    // The hex digits of 0.1 repeat C without end, so the cut after 64 bits rounds up to a final D.
    EXPECT_EQ(DecimalToExtended(decimal("1", -1)), Make(0xCCCCCCCCCCCCCCCDull, 0x3FFB));
    // The largest value is about 1.18973149535723176502e4932, the smallest subnormal about
    // 3.645e-4951 (half of it 1.8225e-4951).
    EXPECT_EQ(DecimalToExtended(decimal("118973149535723176502", 4912)), Make(~0ull, 0x7FFE));
    // 1.2e4932 lies beyond the largest value and becomes infinity.
    EXPECT_EQ(DecimalToExtended(decimal("12", 4931)), Make(1ull << 63, 0x7FFF));
    EXPECT_EQ(DecimalToExtended(decimal("4", -4951)), Make(1, 0));
    // 2e-4951 is just over half the smallest subnormal and rounds up to it; the 1.8e-4951 in the
    // next check is just under and rounds to zero.
    EXPECT_EQ(DecimalToExtended(decimal("2", -4951)), Make(1, 0));
    EXPECT_EQ(DecimalToExtended(decimal("18", -4952)), Make(0, 0));
    EXPECT_EQ(DecimalToExtended(decimal("1", -6000)), Make(0, 0));
}

TEST(ExtendedTest, NonCanonicalEncodingsPrintTheValueTheyStandFor) {
    struct Case {
        const char* Name;
        ExtendedBytes Stored, Standard;
    };
    // An unnormal is shifted left while its exponent drops: bit 62 at 0x3FFF becomes bit 63 at
    // 0x3FFE. Exponents 0 and 1 have the same scale, so moving between them leaves the mantissa
    // alone.
    const Case cases[] = {
        {"unnormal one half", Make(1ull << 62, 0x3FFF), Make(1ull << 63, 0x3FFE)},
        {"pseudo-denormal", Make(1ull << 63, 0), Make(1ull << 63, 1)},
        {"unnormal that is subnormal", Make(1, 1), Make(1, 0)},
        {"pseudo-zero", Make(0, 0xC000), Make(0, 0x8000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Canonical(c.Stored), c.Standard) << c.Name;
        EXPECT_EQ(FormatExtended(c.Stored, Dialect::A), FormatExtended(c.Standard, Dialect::A))
            << c.Name;
    }
}

// Random values over the whole range, printed and read back in each dialect.
TEST(ExtendedTest, TextReadsBackToTheSameBytes) {
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 400; ++i) {
        std::uint64_t mantissa = random() | (1ull << 63);
        // Gives 1 to 0x7FFE, leaving out the exponent of infinities and NaNs.
        auto exponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        // Every fourth value is drawn from about 2^-70 to 2^70, which the full range would hit
        // only rarely.
        if (i % 4 == 0) exponent = static_cast<std::uint16_t>(16383 - 70 + random() % 140);
        if (i % 10 == 0) {
            exponent = 0; // subnormal
            // A shift of 1 to 63 clears bit 63, as a subnormal needs, yet cannot give zero: the
            // set top bit ends up at bit 0 at the lowest.
            mantissa >>= 1 + random() % 63;
        }
        // The shift binds tighter than the or, so odd rounds set only the sign bit.
        ExtendedBytes value = Make(mantissa, static_cast<std::uint16_t>(exponent | (i % 2) << 15));
        for (Dialect dialect : {Dialect::A, Dialect::B}) {
            std::string text = FormatExtended(value, dialect);
            Value parsed;
            std::string error;
            ASSERT_TRUE(NumberValue(text, dialect, parsed, error)) << text << ": " << error;
            EXPECT_EQ(parsed.ExtendedBytes, value) << text;
        }
    }
}

TEST(ExtendedTest, WidenedDoublesPrintAsShortAsTheDouble) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        double value = std::bit_cast<double>(random());
        // Random bits also form infinities and NaNs, which this round trip leaves out.
        if (!std::isfinite(value)) continue;
        ExtendedBytes widened = DoubleToExtended(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(widened)),
                  std::bit_cast<std::uint64_t>(value));
        // A widened double has its low 11 mantissa bits clear, and the text must bring back
        // exactly those bits, not the 80-bit value nearest to the printed decimal.
        std::string text = FormatExtended(widened, Dialect::B);
        Value parsed;
        std::string error;
        ASSERT_TRUE(NumberValue(text, Dialect::B, parsed, error)) << text << ": " << error;
        EXPECT_EQ(parsed.ExtendedBytes, widened) << text;
    }
}

} // namespace
