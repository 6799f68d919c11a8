// sim-float: conversions of configuration values and for views
#include "lockstep/Fix64.h"

#include "lockstep/FixedPointException.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

namespace LockStep {

namespace {

// 10^12 / 4096: the twelve decimal fraction digits of one raw step.
constexpr std::uint64_t kFractionDigitsPerRaw = 244140625;
// One raw step is 0.000244140625, so twelve decimals hold any fraction exactly.
constexpr int kFractionDigits = 12;

std::uint64_t Magnitude(std::int64_t raw)
{
    // Negating in unsigned arithmetic gives 2^63 for the most negative raw, where a signed
    // negation would overflow.
    const auto u = static_cast<std::uint64_t>(raw);
    return raw < 0 ? 0 - u : u;
}

// A decimal number as a digit string with the decimal point after the first
// `scale` digits (scale may be negative or exceed the digit count).
struct DecimalDigits {
    bool negative = false;
    std::string digits; // no leading zeros; empty for zero
    // Digits "15" with scale 1 mean 1.5; digits "5" with scale -1 mean 0.05.
    int scale = 0;
};

// Splits the magnitude into whole and fraction, joins their digits and trims the zeros at both
// ends. Raw 6144 gives whole 1 and fraction 2048 x 244140625 = 500000000000, which ends as digits
// "15" with scale 1.
DecimalDigits ExactDigits(std::int64_t raw)
{
    const std::uint64_t mag = Magnitude(raw);
    DecimalDigits d;
    d.negative = raw < 0;
    std::string whole = std::to_string(mag >> Fix64::FRACTIONAL_PLACES);
    std::string fraction = std::to_string((mag & (Fix64::ONE - 1)) * kFractionDigitsPerRaw);
    // The fraction stays below 10^12, so the padding count cannot go negative. Raw 1 gives nine
    // digits and needs three zeros in front, or its value would be read as 0.244140625.
    fraction.insert(0, static_cast<std::size_t>(kFractionDigits) - fraction.size(), '0');
    std::string all = (whole == "0" ? std::string() : whole) + fraction;
    int scale = whole == "0" ? 0 : static_cast<int>(whole.size());
    std::size_t lead = all.find_first_not_of('0');
    if (lead == std::string::npos) {
        return DecimalDigits{};
    }
    all.erase(0, lead);
    // Dropping leading zeros moves the point left by as many places: raw 1 goes from scale 0 to
    // -3.
    scale -= static_cast<int>(lead);
    all.erase(all.find_last_not_of('0') + 1);
    d.digits = all;
    d.scale = scale;
    return d;
}

// Keeps `count` leading digits, rounding half away from zero.
void RoundToDigits(DecimalDigits& d, int count)
{
    // A negative count means the first digit lies at least two places past the last one kept, so
    // the value rounds to zero: raw 1 at two decimals has count -3 + 2 = -1. A count of 0 goes on,
    // because 0.5 at no decimals must still become 1.
    if (count < 0) {
        d = DecimalDigits{};
        return;
    }
    if (static_cast<std::size_t>(count) >= d.digits.size()) {
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
    d.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            // The carry ran through every kept digit, so the number gains a place: 9.75 kept to
            // one digit turns "9" into "0", then "10" with scale 2.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    // When only zeros or nothing is left, the search returns npos, and npos + 1 is 0, so the whole
    // string is erased.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty()) {
        // A rounded decimal shows no negative zero.
        d = DecimalDigits{};
    }
}

char DigitAt(const DecimalDigits& d, int position)
{
    // Positions before the first digit or after the last read as zero, which lets callers ask for
    // places that trimming removed.
    return position >= 0 && position < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(position)]
                                                                         : '0';
}

std::string FixedText(const DecimalDigits& d, int fractionDigits, bool grouped)
{
    std::string whole;
    if (d.scale <= 0) {
        whole = "0";
    } else {
        for (int i = 0; i < d.scale; ++i) {
            // A comma goes in when the digits still to write are a multiple of three, so 1234567
            // gets one before i = 1 and i = 4.
            if (grouped && i > 0 && (d.scale - i) % 3 == 0) {
                whole += ',';
            }
            whole += DigitAt(d, i);
        }
    }
    std::string text = d.negative ? "-" + whole : whole;
    if (fractionDigits > 0) {
        text += '.';
        for (int i = 0; i < fractionDigits; ++i) {
            // With a negative scale the first positions are negative and give the zeros after the
            // point: scale -3 writes three of them.
            text += DigitAt(d, d.scale + i);
        }
    }
    return text;
}

// Significant-digit text: fixed unless the exponent is below -5 or at least
// `exponentLimit`, then d.dddE+XX with at least two exponent digits.
std::string GeneralText(const DecimalDigits& d, int exponentLimit)
{
    if (d.digits.empty()) {
        return "0";
    }
    const int exponent = d.scale - 1;
    std::string text = d.negative ? "-" : "";
    if (exponent >= -5 && exponent < exponentLimit) {
        // Negative when the digits end before the point: 100 is "1" with scale 3, giving -2, hence
        // the clamp to 0 below.
        const int fraction = static_cast<int>(d.digits.size()) - d.scale;
        // The sign is already in text, so the copy passed on is marked positive.
        return text + FixedText(DecimalDigits{false, d.digits, d.scale}, fraction > 0 ? fraction : 0, false);
    }
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += '.';
        text += d.digits.substr(1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int e = exponent < 0 ? -exponent : exponent;
    return text + (e < 10 ? "0" : "") + std::to_string(e);
}

// The shortest text that reads back as the same double, in the general
// format: fixed notation up to 15 integer digits, E+XX notation above.
std::string ShortestDoubleText(double value)
{
    char buffer[64];
    // Without a precision argument to_chars gives the shortest form that reads back the same. It
    // writes no terminator, so the text is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, result.ptr);
    const std::size_t e = sci.find('e');
    DecimalDigits d;
    std::string mantissa = sci.substr(0, e);
    if (!mantissa.empty() && mantissa[0] == '-') {
        d.negative = true;
        mantissa.erase(0, 1);
    }
    for (char c : mantissa) {
        if (c != '.') {
            d.digits += c;
        }
    }
    // Scientific form has one digit before the point, so the scale is the exponent plus one:
    // "1.5e+00" gives digits "15" and scale 1.
    d.scale = std::atoi(sci.c_str() + e + 1) + 1;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return GeneralText(d, 15);
}

[[noreturn]] void ThrowFormat(const std::string& message)
{
    throw FixedPointException(FixedPointError::Format, message);
}

} // namespace

const std::int16_t* Fix64::AtanTable() noexcept
{
    static const auto table = [] {
        auto t = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(kAtanTableSize));
        // The index is the raw ratio itself; Atan handles negative ones by negating the entry. The
        // fill must call AtanByRoots, since Atan would re-enter this initialiser. Angles stay
        // within raw 6434, so they fit 16 bits.
        for (std::int64_t r = 0; r < kAtanTableSize; ++r)
            t[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(AtanByRoots(FromRaw(r)).m_rawValue);
        return t;
    }();
    return table.get();
}

// These throwing helpers are not constexpr, so a bad argument in a constant expression fails to
// compile instead of throwing.
void Fix64::ThrowSqrtError() { throw FixedPointException(FixedPointError::Arithmetic, "sqrt error"); }

void Fix64::ThrowSqrtOverflow() { throw FixedPointException(FixedPointError::Arithmetic, "Overflow"); }

void Fix64::ThrowBadAsinInput(std::uint64_t magnitudeRaw)
{
    // The magnitude has lost its sign, so raw 6144 and raw -6144 both report 1.5.
    throw FixedPointException(FixedPointError::Arithmetic,
                              "Bad Asin Input:" + ShortestDoubleText(static_cast<double>(magnitudeRaw) / 4096.0));
}

Fix64 Fix64::Parse(std::string_view value)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && isSpace(value[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(value[end - 1])) {
        --end;
    }
    bool negative = false;
    if (begin < end && (value[begin] == '+' || value[begin] == '-')) {
        negative = value[begin] == '-';
        ++begin;
    }
    // Reached for empty text, blank text and a lone sign.
    if (begin == end) {
        ThrowFormat("Input string was not in a correct format.");
    }
    // Accumulate the magnitude in unsigned arithmetic; the most negative value
    // has a magnitude one above the largest positive one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t mag = 0;
    bool overflow = false;
    // The scan goes on after an overflow, so a bad character later in the text is still reported
    // as a Format error, ahead of Overflow.
    for (std::size_t i = begin; i < end; ++i) {
        const char c = value[i];
        if (c < '0' || c > '9') {
            ThrowFormat("Input string was not in a correct format.");
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests mag * 10 + digit against the limit without computing it, so nothing wraps. With
        // mag 922337203685477580 and digit 8, the negative limit accepts the digit and the
        // positive one refuses it.
        if (mag > (limit - digit) / 10) {
            overflow = true;
        } else {
            mag = mag * 10 + digit;
        }
    }
    if (overflow) {
        throw FixedPointException(FixedPointError::Overflow, "Value was either too large or too small for an Int64.");
    }
    // For a magnitude of 2^63, 0 - mag keeps the same bits, which convert to the most negative
    // integer.
    const auto integer = static_cast<std::int64_t>(negative ? 0 - mag : mag);
    // This constructor takes a whole number, so "3" becomes raw 12288.
    return Fix64(integer);
}

std::string Fix64::ToString() const
{
    const DecimalDigits d = ExactDigits(m_rawValue);
    const int fraction = static_cast<int>(d.digits.size()) - d.scale;
    return FixedText(d, fraction > 0 ? fraction : 0, false);
}

std::string Fix64::ToString(std::string_view format) const
{
    if (format.empty()) {
        return ToString();
    }
    const char kind = format[0];
    // Stays -1 when no digits follow the letter, so that "F" can default to two decimals while
    // "F0" asks for none.
    int precision = -1;
    if (format.size() > 1) {
        // One letter and at most two digits, which keeps the precision at 99 or below.
        if (format.size() > 3) {
            ThrowFormat("Format specifier was invalid.");
        }
        precision = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') {
                ThrowFormat("Format specifier was invalid.");
            }
            precision = precision * 10 + (c - '0');
        }
    }
    DecimalDigits d = ExactDigits(m_rawValue);
    switch (kind) {
    case 'G':
    case 'g':
        // "G" and "G0" give the exact text, without rounding or an exponent.
        if (precision <= 0) {
            return ToString();
        }
        RoundToDigits(d, precision);
        // The precision is also the exponent limit: 150 as "G2" has exponent 2 and becomes
        // "1.5E+02".
        return GeneralText(d, precision);
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        const int fraction = precision < 0 ? 2 : precision;
        // Digits to keep are those before the point plus the decimals wanted: 1.5 as "F0" keeps
        // one, and the 5 after it rounds the result to 2.
        RoundToDigits(d, d.scale + fraction);
        return FixedText(d, fraction, kind == 'N' || kind == 'n');
    }
    default:
        ThrowFormat("Format specifier was invalid.");
    }
}

} // namespace LockStep
