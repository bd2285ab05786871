#include "toolkit/converter/TextNumbers.h"

#include "toolkit/converter/ExtendedEncoding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Converter {

namespace {

// Counts the digits before and after the point, leading and trailing zeros included, and so bounds
// the size of the big-number work in ReadDecimal.
constexpr std::size_t MaxDigits = 1000;
constexpr std::size_t DoubleTextDigits = 15;
// Enough for any 64-bit mantissa to read back exactly.
constexpr std::size_t MaxExtendedDigits = 21;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The 80-bit format stores the integer bit explicitly, so infinity has bit 63 of the mantissa set
// and the rest clear.
ExtendedBytes Infinity(bool negative) {
    return JoinExtended({negative, 0x7FFF, 1ull << 63});
}

// Bit 63 is the explicit integer bit and bit 62 marks the NaN as quiet; with bit 62 clear the
// pattern would be infinity.
ExtendedBytes QuietNaN() {
    return JoinExtended({false, 0x7FFF, 3ull << 62});
}

// Dialect B's rule: up to 15 significant digits within double range stand for a double.
bool ReadsAsDouble(const Decimal& decimal, Dialect dialect, double& value) {
    // A false result sends ReadDecimal to the exact 80-bit conversion. That covers dialect A,
    // longer numbers and values from_chars reports as out of range for a double.
    if (dialect != Dialect::B || decimal.Digits.size() > DoubleTextDigits) return false;
    // The digits carry no sign or point, so digits "9" with exponent -1 become "9e-1", and the
    // sign is applied after parsing.
    std::string text = decimal.Digits + 'e' + std::to_string(decimal.Exponent);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || !std::isfinite(value)) return false;
    if (decimal.Negative) value = -value;
    return true;
}

// The nearest value by the dialect's rule for decimal text.
ExtendedBytes ReadDecimal(const Decimal& decimal, Dialect dialect) {
    double value = 0;
    if (ReadsAsDouble(decimal, dialect, value)) return DoubleToExtended(value);
    return DecimalToExtended(decimal);
}

// The result is approximate once it passes 2^53. That is enough for MayReadBack, which compares
// with a small tolerance and leaves the exact decision to ReadDecimal.
double DigitsValue(std::string_view digits) {
    double value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A cheap test that rules out most candidates before the exact big-number reading: the nearest
// 80-bit value can only be ours if the candidate lies within half a unit of the last place,
// that is |candidate - exact| / exact <= 0.5 / mantissa.
bool MayReadBack(const Decimal& exact, const Decimal& rounded, std::uint64_t mantissa,
                 Dialect dialect) {
    double ignored = 0;
    if (ReadsAsDouble(rounded, dialect, ignored))
        return true; // cheap, and a double's units are wider
    // Counts how many leading digits of exact lie at or above the last place of rounded. For exact
    // 12345 and rounded 123 with exponent 2, kept is 5 + 0 - 2 = 3 and the tail is "45".
    long kept = static_cast<long>(exact.Digits.size()) + exact.Exponent - rounded.Exponent;
    // Without a usable tail, or for zero, the estimate has no meaning, so the candidate goes on to
    // the exact reading. Rounding 9996 up to 1 with exponent 4 gives kept = 0, for example.
    if (kept <= 0 || kept >= static_cast<long>(exact.Digits.size()) || mantissa == 0) return true;
    std::string tail = exact.Digits.substr(static_cast<std::size_t>(kept));
    // The candidate is exact rounded down (distance: the tail) or up (10^n - tail).
    std::string complement = tail;
    // Nine's complement of each digit; adding 1 below gives 10^n - tail. For tail "45" that is 54
    // + 1 = 55, so the nearer distance is 45.
    for (char& c : complement)
        c = static_cast<char>('9' - c + '0');
    double down = DigitsValue(tail), up = DigitsValue(complement) + 1;
    double distance = std::min(down, up);
    // Both sides are scaled to avoid a division. The factor 1 + 1e-6 absorbs the rounding in
    // DigitsValue, so a borderline candidate is passed on rather than lost.
    return 2 * distance * static_cast<double>(mantissa) <= DigitsValue(exact.Digits) * (1 + 1e-6);
}

// Positional between 1e-5 and 1e21, else d.dddE+n; positional text always shows a point.
std::string DecimalText(const Decimal& value) {
    std::string text = value.Negative ? "-" : "";
    const std::string& digits = value.Digits;
    long count = static_cast<long>(digits.size());
    // The power of ten of the first digit. Digits "12345" with exponent -2 give 5 - 1 - 2 = 2, for
    // 1.2345 x 10^2.
    long scientific = count - 1 + value.Exponent;
    // A single digit gets no point here, as in "1E+21"; the exponent alone is enough for
    // NumberValue to treat the text as a float instead of an integer.
    if (scientific < -5 || scientific > 20) {
        text += digits[0];
        if (count > 1) text += '.' + digits.substr(1);
        text += scientific < 0 ? "E-" : "E+";
        text += std::to_string(std::labs(scientific));
        return text;
    }
    // Digits "1" with exponent 2 give point 3 and "100.0"; "12345" with exponent -2 gives 3 and
    // "123.45"; "9" with exponent -1 gives 0 and "0.9".
    long point = count + value.Exponent; // digits before the point
    if (point >= count) {
        text += digits + std::string(static_cast<std::size_t>(point - count), '0') + ".0";
    } else if (point > 0) {
        text += digits.substr(0, static_cast<std::size_t>(point)) + '.' +
                digits.substr(static_cast<std::size_t>(point));
    } else {
        text += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    return text;
}

// Dialect A's library: 16 significant digits, at most 18 decimals, always 18 shown.
bool FixedEighteen(const Decimal& exact, Decimal& rounded, std::string& text) {
    long scientific = static_cast<long>(exact.Digits.size()) - 1 + exact.Exponent;
    // The first digit stands at 10^scientific and the last allowed one at 10^-18, which leaves 19
    // + scientific places. At scientific = -5 that is 14 digits; at -19 none is left and the
    // layout is refused.
    long digits = std::min<long>(16, 19 + scientific);
    if (exact.Digits == "0") digits = 1;
    if (digits < 1) return false;
    rounded = RoundDecimal(exact, static_cast<std::size_t>(digits));
    long count = static_cast<long>(rounded.Digits.size());
    long point = count + rounded.Exponent;
    // More than 16 digits before the point would need padding zeros in the integer part, so the
    // caller falls back to the shortest form.
    if (point > 16) return false;
    std::string all; // the digits at positions point-1 .. -18
    // Values below 1 get one zero for the integer part plus the zeros after the point. For 0.05,
    // digits "5" and exponent -2 give point -1, so all is "005" before padding and the text starts
    // "0.05".
    if (point <= 0) {
        all = std::string(static_cast<std::size_t>(1 - point), '0') + rounded.Digits;
        point = 1;
    } else {
        all = rounded.Digits;
    }
    all.resize(static_cast<std::size_t>(point + 18), '0');
    text.clear();
    // The sign comes from exact, so it survives for a negative zero too.
    if (exact.Negative) text += '-';
    text.append(all, 0, static_cast<std::size_t>(point));
    text += '.';
    text.append(all, static_cast<std::size_t>(point));
    return true;
}

// to_chars without a format gives the shortest text that reads back to the same T, so T matters:
// the float nearest 0.1 prints as "0.1", but widened to double first it would print many more
// digits.
template <typename T>
std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// NaN is tested first because it compares false with everything; its sign is dropped.
std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Expects digits already checked for the base and does not validate them. Returns false on
// overflow, leaving magnitude at the value read so far.
bool ParseInteger(std::string_view digits, int base, std::uint64_t& magnitude) {
    magnitude = 0;
    for (char c : digits) {
        // Setting bit 0x20 lowers a letter's case, so 'F' and 'f' both give 15.
        unsigned digit = IsDigit(c) ? static_cast<unsigned>(c - '0')
                                    : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        // Tests before multiplying, since unsigned arithmetic would wrap silently. In base 10 with
        // magnitude 1844674407370955161, digit 5 passes and gives 2^64 - 1, while digit 6 fails.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / base) return false;
        magnitude = magnitude * static_cast<unsigned>(base) + digit;
    }
    return true;
}

// Sets both the number and its kind. The sign arrives separately because the magnitude may be up
// to 2^64 - 1, which no signed 64-bit type holds.
bool IntegerValue(bool negative, std::uint64_t magnitude, Dialect dialect, Value& value,
                  std::string& error) {
    constexpr std::uint64_t Int64Limit = 1ull << 63;
    if (negative) {
        if (magnitude > Int64Limit) {
            error = "integer out of range";
            return false;
        }
        // 2^63 has no positive int64 counterpart, so the minimum is assigned directly instead of
        // negating a cast value.
        value.Integer = magnitude == Int64Limit ? std::numeric_limits<std::int64_t>::min()
                                                : -static_cast<std::int64_t>(magnitude);
    } else if (magnitude >= Int64Limit) {
        if (dialect == Dialect::A) {
            error = "integer out of range";
            return false;
        }
        value.Kind = ValueKind::QWord;
        value.QWordValue = magnitude;
        return true;
    } else {
        value.Integer = static_cast<std::int64_t>(magnitude);
    }
    value.Kind = SmallestIntegerKind(value.Integer);
    return true;
}

// Requires the whole text to be consumed. A leading '-' is allowed, and values too large or too
// small for T count as failures.
template <typename T>
bool ParseBinaryFloat(std::string_view text, T& result, std::string& error) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        error = "number out of range";
        return false;
    }
    return true;
}

} // namespace

// The ranges are signed, so 127 is Int8 but 128 is Int16. PositionNumber in the parser relies on
// this choice to enforce its 32-bit limit.
ValueKind SmallestIntegerKind(std::int64_t value) {
    if (value >= -128 && value <= 127) return ValueKind::Int8;
    if (value >= -32768 && value <= 32767) return ValueKind::Int16;
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return ValueKind::Int32;
    return ValueKind::Int64;
}

std::string FormatExtended(const ExtendedBytes& stored, Dialect dialect) {
    if (!IsFinite(stored)) return NonFinite(ExtendedToDouble(stored));
    // The read-back test compares bytes, so an equivalent but non-canonical encoding has to be
    // normalised first or no candidate would match it.
    ExtendedBytes bytes = Canonical(stored);
    Decimal exact = LeadingDecimal(bytes);
    std::uint64_t mantissa = SplitExtended(bytes).Mantissa;
    // The cheap estimate runs first, so that the costly exact reading is reserved for plausible
    // candidates.
    auto readsBack = [&](const Decimal& rounded) {
        return MayReadBack(exact, rounded, mantissa, dialect) &&
               ReadDecimal(rounded, dialect) == bytes;
    };
    std::string text;
    Decimal rounded;
    if (dialect == Dialect::A && FixedEighteen(exact, rounded, text) && readsBack(rounded))
        return text;
    // Starting at one digit makes the first match the shortest. In dialect B, candidates of up to
    // 15 digits within double range are read as doubles, so a value that is not a widened double
    // needs a longer text.
    for (std::size_t digits = 1; digits <= MaxExtendedDigits; ++digits) {
        rounded = RoundDecimal(exact, digits);
        if (readsBack(rounded)) return DecimalText(rounded);
    }
    return DecimalText(exact); // not reached: 21 digits tell any two 80-bit values apart
}

std::string FormatSuffixedNumber(const Value& value) {
    switch (value.Kind) {
    case ValueKind::Single:
        if (!std::isfinite(value.Real)) return NonFinite(value.Real);
        return Shortest(static_cast<float>(value.Real)) + 's';
    // Writes the stored integer unscaled, so an amount of 1.25 held as 12500 becomes "12500c".
    case ValueKind::Currency:
        return std::to_string(value.Integer) + 'c';
    case ValueKind::Date:
        if (!std::isfinite(value.Real)) return NonFinite(value.Real);
        return Shortest(value.Real) + 'd';
    default:
        if (!std::isfinite(value.Real)) return NonFinite(value.Real);
        return Shortest(value.Real) + 'r';
    }
}

// Fills only the fields that belong to the kind it picks. On failure value may be partly changed,
// so callers should use it only after a true result.
bool NumberValue(std::string_view text, Dialect dialect, Value& value, std::string& error) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view body = text.substr(negative ? 1 : 0);
    // These names are matched with exact case. "-NAN" is not accepted here and ends as a malformed
    // number, since it has no leading digits.
    if (body == "INF" || (body == "NAN" && !negative)) {
        value.Kind = ValueKind::Extended;
        value.ExtendedBytes = body == "INF" ? Infinity(negative) : QuietNaN();
        return true;
    }
    if (!body.empty() && body[0] == '$') {
        std::uint64_t magnitude = 0;
        if (!ParseInteger(body.substr(1), 16, magnitude)) {
            error = "integer out of range";
            return false;
        }
        return IntegerValue(negative, magnitude, dialect, value, error);
    }

    // digits [. digits] [E [sign] digits] [suffix]; the lexer has checked the shape.
    std::size_t index = 0;
    // Moves the shared index past a run of digits and returns that run; start has to equal index
    // at the call.
    auto digitsFrom = [&](std::size_t start) {
        while (index < body.size() && IsDigit(body[index]))
            ++index;
        return body.substr(start, index - start);
    };
    std::string_view whole = digitsFrom(0), fraction, exponent;
    if (whole.empty()) {
        error = "malformed number";
        return false;
    }
    bool isFloat = false;
    if (index < body.size() && body[index] == '.') {
        ++index;
        fraction = digitsFrom(index);
        isFloat = true;
    }
    long exponentValue = 0;
    // An 'e' without a digit or sign after it is left in place and becomes part of the suffix.
    if (index + 1 < body.size() && (body[index] == 'e' || body[index] == 'E') &&
        (IsDigit(body[index + 1]) || body[index + 1] == '+' || body[index + 1] == '-')) {
        ++index;
        bool exponentNegative = body[index] == '-';
        if (body[index] == '+' || body[index] == '-') ++index;
        exponent = digitsFrom(index);
        // Capping at 100000 prevents overflow on long exponents. With at most 1000 digits, a
        // nonzero number at the cap is still far outside the 80-bit range, so "1e999999" remains
        // out of range.
        for (char c : exponent)
            exponentValue = std::min(exponentValue * 10 + (c - '0'), 100000L);
        if (exponentNegative) exponentValue = -exponentValue;
        isFloat = true;
    }
    std::string suffix(body.substr(index));
    for (char& c : suffix)
        c = static_cast<char>(c | 0x20);
    // Keeps the '-' that body lacks, because from_chars handles the sign itself for the suffixed
    // kinds.
    std::string_view number = text.substr(0, text.size() - suffix.size());

    if (whole.size() + fraction.size() > MaxDigits) {
        error = "number has more than " + std::to_string(MaxDigits) + " digits";
        return false;
    }
    if (suffix.empty() && !isFloat) {
        std::uint64_t magnitude = 0;
        if (!ParseInteger(whole, 10, magnitude)) {
            error = "integer out of range";
            return false;
        }
        return IntegerValue(negative, magnitude, dialect, value, error);
    }
    if (suffix.empty()) {
        Decimal decimal;
        decimal.Negative = negative;
        // Joining the parts turns the fraction into a lower exponent. "0.0120" gives "00120" with
        // exponent -4; dropping the trailing zero raises it to -3 and dropping the leading ones
        // leaves "12", so 12e-3.
        decimal.Digits = std::string(whole) + std::string(fraction);
        decimal.Exponent = static_cast<int>(exponentValue - static_cast<long>(fraction.size()));
        // Significant digits only: dialect B's rule counts them.
        std::size_t first = decimal.Digits.find_first_not_of('0');
        if (first == std::string::npos) {
            decimal.Digits = "0";
            decimal.Exponent = 0;
        } else {
            std::size_t last = decimal.Digits.find_last_not_of('0');
            decimal.Exponent += static_cast<int>(decimal.Digits.size() - 1 - last);
            decimal.Digits = decimal.Digits.substr(first, last + 1 - first);
        }
        value.Kind = ValueKind::Extended;
        value.ExtendedBytes = ReadDecimal(decimal, dialect);
        ExtendedParts parts = SplitExtended(value.ExtendedBytes);
        // Catches overflow to infinity and a nonzero number that became zero. A written zero
        // passes.
        if (parts.Exponent == 0x7FFF || (parts.Mantissa == 0 && decimal.Digits != "0")) {
            error = "number out of range";
            return false;
        }
        return true;
    }
    if (suffix == "c") {
        value.Kind = ValueKind::Currency;
        if (!isFloat) {
            std::uint64_t magnitude = 0;
            // A scratch value is used because IntegerValue would replace the Currency kind with an
            // integer kind. Passing dialect A makes numbers beyond int64 fail instead of turning
            // into a QWord.
            Value integer;
            if (!ParseInteger(whole, 10, magnitude) ||
                !IntegerValue(negative, magnitude, Dialect::A, integer, error)) {
                error = "currency out of range";
                return false;
            }
            value.Integer = integer.Integer;
            return true;
        }
        double raw = 0;
        if (!ParseBinaryFloat(number, raw, error)) return false;
        // The text already holds the scaled integer, so nothing is multiplied here; a fraction is
        // rounded, by default to even on a tie, and "2.5c" stores 2.
        raw = std::nearbyint(raw);
        // 9.2e18 lies just under 2^63, which keeps the cast below defined.
        if (!(std::fabs(raw) < 9.2e18)) {
            error = "currency out of range";
            return false;
        }
        value.Integer = static_cast<std::int64_t>(raw);
        return true;
    }
    if (suffix == "s") {
        // Parsing straight to float rounds once; going through double could round twice and give a
        // neighbouring value.
        float single = 0;
        if (!ParseBinaryFloat(number, single, error)) return false;
        value.Kind = ValueKind::Single;
        value.Real = single;
        return true;
    }
    // In dialect B the suffix 'r' falls through to the unknown suffix error.
    if (suffix == "d" || (suffix == "r" && dialect == Dialect::A)) {
        if (!ParseBinaryFloat(number, value.Real, error)) return false;
        value.Kind = suffix == "d" ? ValueKind::Date : ValueKind::Kind21;
        return true;
    }
    error = "unknown number suffix '" + suffix + "'";
    return false;
}

} // namespace Converter
