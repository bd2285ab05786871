#pragma once
// Just enough arbitrary-precision arithmetic for exact conversions between decimal text and
// 80-bit floats, whose exponents reach far beyond any built-in integer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Converter {

class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // Digits '0'..'9' only.
    static BigUnsigned FromDecimal(std::string_view digits);
    static BigUnsigned PowerOfFive(std::size_t exponent);

    bool IsZero() const { return FLimbs.empty(); }
    bool IsOdd() const { return !FLimbs.empty() && (FLimbs[0] & 1u) != 0; }
    std::size_t BitLength() const;
    std::uint64_t Low64() const;

    void Multiply(const BigUnsigned& other);
    void MultiplySmall(std::uint32_t factor);
    void AddSmall(std::uint32_t term);
    void ShiftLeft(std::size_t bits);
    // Returns whether any of the bits shifted out was set.
    bool ShiftRight(std::size_t bits);
    void Subtract(const BigUnsigned& other);          // requires *this >= other
    std::uint32_t DivideSmall(std::uint32_t divisor); // returns the remainder

    std::string ToDecimal() const;

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

private:
    void Trim();

    std::vector<std::uint32_t> FLimbs; // least significant first, no leading zero limbs
};

// The quotient, rounded down; numerator is left holding the remainder. Meant for quotients of
// a few hundred bits at most.
BigUnsigned Divide(BigUnsigned& numerator, const BigUnsigned& denominator);
// numerator / denominator rounded to the nearest integer, ties to even.
BigUnsigned RoundedQuotient(BigUnsigned numerator, const BigUnsigned& denominator);

} // namespace Converter
