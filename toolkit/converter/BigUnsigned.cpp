#include "toolkit/converter/BigUnsigned.h"

#include <algorithm>

namespace Converter {

// Zero adds no limb, which keeps it the empty vector.
BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        FLimbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigUnsigned BigUnsigned::FromDecimal(std::string_view digits) {
    BigUnsigned result;
    // Nine digits at a time keep this linear in limbs per chunk.
    std::size_t index = 0;
    while (index < digits.size()) {
        std::size_t count = std::min<std::size_t>(9, digits.size() - index);
        // Nine digits are the most that fit: both 999999999 and the scale 10^9 stay below 2^32. A
        // shorter last chunk gets a smaller scale, so "1234567890" becomes 123456789 x 10 + 0.
        std::uint32_t chunk = 0, scale = 1;
        for (std::size_t i = 0; i < count; ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[index + i] - '0');
            scale *= 10;
        }
        result.MultiplySmall(scale);
        result.AddSmall(chunk);
        index += count;
    }
    return result;
}

BigUnsigned BigUnsigned::PowerOfFive(std::size_t exponent) {
    BigUnsigned result(1);
    // 5^13 is the largest power of five below 2^32, so each MultiplySmall takes in as many factors
    // as one limb can. An exponent of 30 is done as 5^13 x 5^13 x 5^4.
    constexpr std::uint32_t FiveToThirteen = 1220703125u;
    for (; exponent >= 13; exponent -= 13)
        result.MultiplySmall(FiveToThirteen);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 5;
    result.MultiplySmall(rest);
    return result;
}

// Zero has length 0. For 2^32 the limbs are {0, 1}, which gives 32 + 1 = 33.
std::size_t BigUnsigned::BitLength() const {
    if (FLimbs.empty()) return 0;
    std::uint32_t top = FLimbs.back();
    std::size_t bits = 0;
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    return (FLimbs.size() - 1) * 32 + bits;
}

// Bits from 64 upwards are dropped, so a caller that needs the whole value checks BitLength first.
std::uint64_t BigUnsigned::Low64() const {
    std::uint64_t value = 0;
    if (!FLimbs.empty()) value = FLimbs[0];
    if (FLimbs.size() > 1) value |= static_cast<std::uint64_t>(FLimbs[1]) << 32;
    return value;
}

void BigUnsigned::Multiply(const BigUnsigned& other) {
    if (IsZero() || other.IsZero()) {
        FLimbs.clear();
        return;
    }
    // Schoolbook multiplication into a separate vector, because the limbs of both operands are
    // read until the last row is done.
    std::vector<std::uint32_t> product(FLimbs.size() + other.FLimbs.size(), 0);
    for (std::size_t i = 0; i < FLimbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < other.FLimbs.size(); ++j) {
            // This cannot overflow: (2^32 - 1)^2 plus two more terms of 2^32 - 1 is exactly 2^64 -
            // 1.
            std::uint64_t sum =
                static_cast<std::uint64_t>(FLimbs[i]) * other.FLimbs[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        // Earlier rows reached only the limb below this one, so the carry is stored rather than
        // added.
        product[i + other.FLimbs.size()] = static_cast<std::uint32_t>(carry);
    }
    FLimbs = std::move(product);
    Trim();
}

void BigUnsigned::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : FLimbs) {
        std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
    // A factor of zero turns every limb to zero; trimming restores the empty form.
    Trim();
}

void BigUnsigned::AddSmall(std::uint32_t term) {
    std::uint64_t carry = term;
    // Runs only as long as there is a carry, so adding 0 to zero adds no limb, and {FFFFFFFF} plus
    // 1 grows to {0, 1}.
    for (std::size_t i = 0; carry != 0; ++i) {
        if (i == FLimbs.size()) FLimbs.push_back(0);
        std::uint64_t sum = static_cast<std::uint64_t>(FLimbs[i]) + carry;
        FLimbs[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
}

void BigUnsigned::ShiftLeft(std::size_t bits) {
    // Without this, the insert below would give zero a row of zero limbs.
    if (IsZero()) return;
    std::size_t limbs = bits / 32;
    unsigned rest = static_cast<unsigned>(bits % 32);
    // Shifting a 32-bit limb by 32 is undefined, so whole-limb shifts must skip this loop.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : FLimbs) {
            std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) FLimbs.push_back(carry);
    }
    FLimbs.insert(FLimbs.begin(), limbs, 0u);
}

bool BigUnsigned::ShiftRight(std::size_t bits) {
    std::size_t limbs = bits / 32;
    unsigned rest = static_cast<unsigned>(bits % 32);
    // Everything is shifted out, which also covers a value that was zero already.
    if (limbs >= FLimbs.size()) {
        bool dropped = !IsZero();
        FLimbs.clear();
        return dropped;
    }
    bool dropped = false;
    for (std::size_t i = 0; i < limbs; ++i)
        dropped |= FLimbs[i] != 0;
    FLimbs.erase(FLimbs.begin(), FLimbs.begin() + static_cast<std::ptrdiff_t>(limbs));
    if (rest != 0) {
        // The bits about to be lost are tested before the loop overwrites them. Shifting 5 (binary
        // 101) right by 1 leaves 2 and returns true.
        dropped |= (FLimbs[0] & ((1u << rest) - 1)) != 0;
        for (std::size_t i = 0; i < FLimbs.size(); ++i) {
            std::uint32_t next = i + 1 < FLimbs.size() ? FLimbs[i + 1] : 0;
            FLimbs[i] = (FLimbs[i] >> rest) | (next << (32 - rest));
        }
    }
    Trim();
    return dropped;
}

void BigUnsigned::Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < FLimbs.size(); ++i) {
        // The difference is signed so that a negative result shows the borrow, and adding 2^32
        // brings it back into range. For {0, 1} minus {1}, the low limb becomes FFFFFFFF and the
        // top one 0, which Trim removes.
        std::int64_t difference = static_cast<std::int64_t>(FLimbs[i]) - borrow -
                                  (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
}

std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    // Long division from the top limb down. The remainder stays below the divisor, so each partial
    // quotient fits in 32 bits. The divisor must not be zero.
    for (std::size_t i = FLimbs.size(); i-- > 0;) {
        std::uint64_t current = (remainder << 32) | FLimbs[i];
        FLimbs[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

std::string BigUnsigned::ToDecimal() const {
    if (IsZero()) return "0";
    BigUnsigned rest = *this;
    std::vector<std::uint32_t> chunks; // base 10^9, least significant first
    while (!rest.IsZero())
        chunks.push_back(rest.DivideSmall(1000000000u));
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        std::string chunk = std::to_string(chunks[i]);
        // Chunks below the top one need their leading zeros: 1000000005 splits into 1 and 5 and
        // must read "1000000005", not "15".
        text.append(9 - chunk.size(), '0');
        text += chunk;
    }
    return text;
}

int Compare(const BigUnsigned& a, const BigUnsigned& b) {
    // More limbs means a larger value only because no number has zero limbs on top.
    if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
    for (std::size_t i = a.FLimbs.size(); i-- > 0;)
        if (a.FLimbs[i] != b.FLimbs[i]) return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
    return 0;
}

void BigUnsigned::Trim() {
    while (!FLimbs.empty() && FLimbs.back() == 0)
        FLimbs.pop_back();
}

BigUnsigned Divide(BigUnsigned& numerator, const BigUnsigned& denominator) {
    // Shift and subtract, one quotient bit at a time.
    BigUnsigned quotient;
    std::size_t numeratorBits = numerator.BitLength(), denominatorBits = denominator.BitLength();
    if (numeratorBits < denominatorBits) return quotient;
    // The quotient has at most this many bits. For 13 / 3 the shifted denominators are 12, 6 and
    // 3; only 12 fits, giving quotient 100 in binary, 4, and leaving 1 in the numerator.
    for (std::size_t bit = numeratorBits - denominatorBits + 1; bit-- > 0;) {
        BigUnsigned shifted = denominator;
        shifted.ShiftLeft(bit);
        quotient.ShiftLeft(1);
        if (Compare(numerator, shifted) >= 0) {
            numerator.Subtract(shifted);
            quotient.AddSmall(1);
        }
    }
    return quotient;
}

BigUnsigned RoundedQuotient(BigUnsigned numerator, const BigUnsigned& denominator) {
    BigUnsigned quotient = Divide(numerator, denominator);
    numerator.ShiftLeft(1); // twice the remainder
    int half = Compare(numerator, denominator);
    // The doubled remainder is compared with the denominator to avoid fractions. 7 / 2 gives 3
    // with a tie and goes up to 4, while 5 / 2 gives 2 with a tie and stays.
    if (half > 0 || (half == 0 && quotient.IsOdd())) quotient.AddSmall(1);
    return quotient;
}

} // namespace Converter
