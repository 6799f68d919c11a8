#pragma once
// sim-float: conversions of configuration values and for views
// Fix64: the number type of the battle simulation. A signed 64-bit raw value
// with 12 fraction bits (One is raw 4096). Every operation is defined on the
// 64-bit integers alone, so every client that runs the same frame records
// from the same seed computes the same bits. Value type, no allocation, pure:
// any thread may use it.
//
// Index:
//   Constants and static numbers
//   Construction, raw access, conversions (float and double only at the edges:
//     numbers made from configuration values, numbers shown by a view)
//   Operators (wrap modulo 2^64, division by zero gives zero, never trap)
//   Functions (Min/Max/Clamp, rounding, Lerp, Pow, Sqrt, Sin, Asin, Atan2, ...)
//   Text
//
// Failures throw LockStep::FixedPointException (FixedPointException.h):
//   Sqrt of a negative ("sqrt error"), Sqrt of an argument too large to shift
//   ("Overflow"), Asin/Acos/Atan of a magnitude above one ("Bad Asin Input:..."),
//   Parse of text that is no 64-bit integer.
//
// Traps worth knowing:
//   - Fix64(int) and Fix64(int64) take a whole NUMBER (value x 4096). A raw value
//     goes through Fix64::FromRaw.
//   - static_cast<std::int64_t> rounds toward minus infinity (-1.5 -> -2), while
//     static_cast<std::int32_t> goes through single precision and truncates
//     toward zero (-1.5 -> -1; raw 20484095, 5000.99976, gives 5001).
//   - A product of two numbers must stay below 2^39 in magnitude and a dividend
//     below 2^39: there is no wider intermediate, by design (other clients wrap
//     the same way).
//   - Epsilon is zero, and PositiveInfinity/NegativeInfinity are ordinary finite
//     markers (+-(2^44 - 2^24) raw).

#include <array>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace LockStep {

class Fix64;

namespace detail {
// The operand types the mixed operators accept beside Fix64. Exact types only:
// a long or an unsigned must be converted on purpose by the caller.
template <class T>
concept FixMixedOperand = std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, double>;
template <class T>
concept FixComparedOperand = std::same_as<T, std::int32_t> || std::same_as<T, float>;

// The truncating float rule on a product value x 4096 already formed in
// the operand's precision: NaN gives 0, +infinity the most negative raw, other
// values beyond the 64-bit range clamp to the nearest end.
template <std::floating_point F>
constexpr std::int64_t RawFromProduct(F product) noexcept
{
    if (product != product) {
        return 0;
    }
    if (product == std::numeric_limits<F>::infinity()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    if (product >= static_cast<F>(9223372036854775808.0)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (product < static_cast<F>(-9223372036854775808.0)) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(product);
}
} // namespace detail

class Fix64 {
public:
    // ---- Constants and static numbers -------------------------------------
    // Compile-time raw integers (not numbers).
    static constexpr std::int32_t FRACTIONAL_PLACES = 12;
    static constexpr std::int64_t ONE = 4096;
    static constexpr std::int64_t TWO = 8192;
    static constexpr std::int64_t THREE = 12288;
    static constexpr std::int64_t FOUR = 16384;
    static constexpr std::int64_t HUNDERD = 409600;
    static constexpr std::int64_t Pi = 12868;
    static constexpr std::int64_t PiTimes2 = 25736;

    // Static numbers; defined below the class.
    static const Fix64 ZeroPointFive;    // 0.5
    static const Fix64 One;              // 1
    static const Fix64 OnePointFive;     // 1.5
    static const Fix64 Two;              // 2
    static const Fix64 Three;            // 3
    static const Fix64 Four;             // 4
    static const Fix64 Hunderd;          // 100
    static const Fix64 Zero;             // 0
    static const Fix64 PI;               // raw 12868, 3.1416015625
    static const Fix64 PITimes2;         // raw 25736
    static const Fix64 NegativeInfinity; // raw -17592169267200: marker, finite
    static const Fix64 PositiveInfinity; // raw 17592169267200: marker, finite
    static const Fix64 Epsilon;          // 0, so "x < Epsilon" is false for x >= 0
    static const Fix64 MaxValue;         // the largest raw value

    // Sine of k whole degrees times 4096. Data, used exactly as listed: some
    // entries differ from the truncated sine and every client must agree.
    static constexpr std::array<std::int32_t, 91> SIN_TABLE{
        0,    71,   142,  214,  285,  357,  428,  499,  570,  641,  //
        711,  781,  851,  921,  990,  1060, 1128, 1197, 1265, 1333, //
        1400, 1468, 1534, 1600, 1665, 1730, 1795, 1859, 1922, 1985, //
        2048, 2109, 2170, 2230, 2290, 2349, 2407, 2464, 2521, 2577, //
        2632, 2686, 2740, 2793, 2845, 2896, 2946, 2995, 3043, 3091, //
        3137, 3183, 3227, 3271, 3313, 3355, 3395, 3434, 3473, 3510, //
        3547, 3582, 3616, 3649, 3681, 3712, 3741, 3770, 3797, 3823, //
        3849, 3872, 3895, 3917, 3937, 3956, 3974, 3991, 4006, 4020, //
        4033, 4045, 4056, 4065, 4073, 4080, 4086, 4090, 4093, 4095, //
        4096};

    // ---- Construction, raw access, conversions -----------------------------
    constexpr Fix64() noexcept = default;

    // A whole number: raw = value x 4096, wrapping modulo 2^64 for 64-bit values.
    template <std::signed_integral I>
    explicit constexpr Fix64(I value) noexcept
        : m_rawValue(static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                               << FRACTIONAL_PLACES))
    {}

    // value x 4096 formed in single precision (exact), truncated toward zero.
    // +infinity (infinite or overflowing input) gives the most negative raw;
    // other values beyond the 64-bit range clamp to the nearest end; NaN gives 0.
    explicit constexpr Fix64(float value) noexcept : m_rawValue(detail::RawFromProduct(value * 4096.0f)) {}
    // As for float, with the product formed in double precision.
    explicit constexpr Fix64(double value) noexcept : m_rawValue(detail::RawFromProduct(value * 4096.0)) {}

    [[nodiscard]] static constexpr Fix64 FromRaw(std::int64_t rawValue) noexcept
    {
        Fix64 f;
        f.m_rawValue = rawValue;
        return f;
    }
    [[nodiscard]] constexpr std::int64_t RawValue() const noexcept { return m_rawValue; }

    // raw >> 12 keeping the sign: rounds toward minus infinity.
    explicit constexpr operator std::int64_t() const noexcept { return m_rawValue >> FRACTIONAL_PLACES; }
    // The single-precision value truncated toward zero, clamped to the 32-bit range.
    explicit constexpr operator std::int32_t() const noexcept
    {
        const float f = static_cast<float>(*this);
        if (f >= 2147483648.0f) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (f < -2147483648.0f) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<std::int32_t>(f);
    }
    // raw rounded to single precision (nearest, ties to even), then x 2^-12.
    explicit constexpr operator float() const noexcept { return static_cast<float>(m_rawValue) * 0.000244140625f; }
    // raw converted to double, then x 2^-12 (exact below 2^53 raw).
    explicit constexpr operator double() const noexcept { return static_cast<double>(m_rawValue) * 0.000244140625; }

    // ---- Operators ---------------------------------------------------------
    friend constexpr Fix64 operator+(Fix64 a, Fix64 b) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_rawValue) +
                                                 static_cast<std::uint64_t>(b.m_rawValue)));
    }
    friend constexpr Fix64 operator-(Fix64 a, Fix64 b) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_rawValue) -
                                                 static_cast<std::uint64_t>(b.m_rawValue)));
    }
    // The low 64 bits of the raw product, shifted right by 12 keeping the sign.
    friend constexpr Fix64 operator*(Fix64 a, Fix64 b) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_rawValue) *
                                                 static_cast<std::uint64_t>(b.m_rawValue)) >>
                       FRACTIONAL_PLACES);
    }
    // (a << 12, wrapping) / b truncated toward zero; b = 0 gives 0; a dividend
    // of the most negative raw divided by raw -1 gives that same value.
    friend constexpr Fix64 operator/(Fix64 a, Fix64 b) noexcept
    {
        if (b.m_rawValue == 0) {
            return FromRaw(0);
        }
        const std::uint64_t shifted = static_cast<std::uint64_t>(a.m_rawValue) << FRACTIONAL_PLACES;
        if (b.m_rawValue == -1) {
            return FromRaw(static_cast<std::int64_t>(0 - shifted));
        }
        return FromRaw(static_cast<std::int64_t>(shifted) / b.m_rawValue);
    }
    // Remainder with the sign of a; b = 0 gives a.
    friend constexpr Fix64 operator%(Fix64 a, Fix64 b) noexcept
    {
        if (b.m_rawValue == 0) {
            return a;
        }
        if (b.m_rawValue == -1) {
            return FromRaw(0);
        }
        return FromRaw(a.m_rawValue % b.m_rawValue);
    }
    friend constexpr Fix64 operator-(Fix64 a) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a.m_rawValue)));
    }
    // Shift amounts are taken modulo 64.
    friend constexpr Fix64 operator>>(Fix64 a, std::int32_t amount) noexcept
    {
        return FromRaw(a.m_rawValue >> (amount & 63));
    }
    friend constexpr Fix64 operator<<(Fix64 a, std::int32_t amount) noexcept
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.m_rawValue) << (amount & 63)));
    }

    // Mixed operands: the int, float or double is converted first (an int
    // exactly, a float or double by the truncating rule), then the Fix64
    // operation runs in operand order.
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator+(Fix64 a, T b) noexcept
    {
        return a + Fix64(b);
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator+(T a, Fix64 b) noexcept
    {
        return Fix64(a) + b;
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator-(Fix64 a, T b) noexcept
    {
        return a - Fix64(b);
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator-(T a, Fix64 b) noexcept
    {
        return Fix64(a) - b;
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator*(Fix64 a, T b) noexcept
    {
        return a * Fix64(b);
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator*(T a, Fix64 b) noexcept
    {
        return Fix64(a) * b;
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator/(Fix64 a, T b) noexcept
    {
        return a / Fix64(b);
    }
    template <detail::FixMixedOperand T>
    friend constexpr Fix64 operator/(T a, Fix64 b) noexcept
    {
        return Fix64(a) / b;
    }

    // a op= b is a = a op b.
    constexpr Fix64& operator+=(Fix64 b) noexcept { return *this = *this + b; }
    constexpr Fix64& operator-=(Fix64 b) noexcept { return *this = *this - b; }
    constexpr Fix64& operator*=(Fix64 b) noexcept { return *this = *this * b; }
    constexpr Fix64& operator/=(Fix64 b) noexcept { return *this = *this / b; }
    template <detail::FixMixedOperand T>
    constexpr Fix64& operator+=(T b) noexcept
    {
        return *this = *this + Fix64(b);
    }
    template <detail::FixMixedOperand T>
    constexpr Fix64& operator-=(T b) noexcept
    {
        return *this = *this - Fix64(b);
    }
    template <detail::FixMixedOperand T>
    constexpr Fix64& operator*=(T b) noexcept
    {
        return *this = *this * Fix64(b);
    }
    template <detail::FixMixedOperand T>
    constexpr Fix64& operator/=(T b) noexcept
    {
        return *this = *this / Fix64(b);
    }

    // Comparisons by raw value; < and > also against an int or float, which is
    // converted first.
    friend constexpr auto operator<=>(const Fix64&, const Fix64&) noexcept = default;
    template <detail::FixComparedOperand T>
    friend constexpr bool operator<(Fix64 a, T b) noexcept
    {
        return a.m_rawValue < Fix64(b).m_rawValue;
    }
    template <detail::FixComparedOperand T>
    friend constexpr bool operator>(Fix64 a, T b) noexcept
    {
        return a.m_rawValue > Fix64(b).m_rawValue;
    }

    [[nodiscard]] constexpr bool Equals(Fix64 other) const noexcept { return m_rawValue == other.m_rawValue; }
    // -1, 0 or 1 by raw order.
    [[nodiscard]] constexpr std::int32_t CompareTo(Fix64 other) const noexcept
    {
        return m_rawValue < other.m_rawValue ? -1 : (m_rawValue > other.m_rawValue ? 1 : 0);
    }
    // Low 32 bits of raw XOR its high 32 bits.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const noexcept
    {
        const auto u = static_cast<std::uint64_t>(m_rawValue);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(u) ^ static_cast<std::uint32_t>(u >> 32));
    }

    // ---- Functions ---------------------------------------------------------
    [[nodiscard]] static constexpr std::int32_t Sign(Fix64 value) noexcept
    {
        return value.m_rawValue < 0 ? -1 : (value.m_rawValue > 0 ? 1 : 0);
    }
    // The most negative raw value is returned unchanged.
    [[nodiscard]] static constexpr Fix64 Abs(Fix64 value) noexcept { return value.m_rawValue < 0 ? -value : value; }
    // Fraction bits cleared: toward minus infinity.
    [[nodiscard]] static constexpr Fix64 Floor(Fix64 value) noexcept { return FromRaw(value.m_rawValue & ~(ONE - 1)); }
    [[nodiscard]] static constexpr Fix64 Ceiling(Fix64 value) noexcept
    {
        return (value.m_rawValue & (ONE - 1)) == 0 ? value : Floor(value) + FromRaw(ONE);
    }
    [[nodiscard]] static constexpr std::int32_t FloorToInt(Fix64 f) noexcept
    {
        return static_cast<std::int32_t>(Floor(f));
    }
    [[nodiscard]] static constexpr std::int32_t CeilToInt(Fix64 f) noexcept
    {
        return static_cast<std::int32_t>(Ceiling(f));
    }
    // The single-precision value, widened, rounded half to even, clamped to 32 bits.
    [[nodiscard]] static constexpr std::int32_t RoundToInt(Fix64 a) noexcept
    {
        const std::int64_t r = RoundHalfEven(static_cast<double>(static_cast<float>(a)));
        if (r > std::numeric_limits<std::int32_t>::max()) {
            return std::numeric_limits<std::int32_t>::max();
        }
        if (r < std::numeric_limits<std::int32_t>::min()) {
            return std::numeric_limits<std::int32_t>::min();
        }
        return static_cast<std::int32_t>(r);
    }
    // raw as double x 2^-12, rounded half to even.
    [[nodiscard]] static constexpr double Round(Fix64 i) noexcept
    {
        const double d = static_cast<double>(i);
        const std::int64_t r = RoundHalfEven(d);
        // Values from -0.5 to 0 round to negative zero.
        return r == 0 && d < 0.0 ? -0.0 : static_cast<double>(r);
    }

    [[nodiscard]] static constexpr Fix64 Min(Fix64 a, Fix64 b) noexcept { return a < b ? a : b; }
    [[nodiscard]] static constexpr Fix64 Max(Fix64 a, Fix64 b) noexcept { return a < b ? b : a; }
    [[nodiscard]] static constexpr Fix64 Clamp(Fix64 a, Fix64 min, Fix64 max) noexcept
    {
        return a < min ? min : (a > max ? max : a);
    }
    [[nodiscard]] static constexpr Fix64 Clamp01(Fix64 a) noexcept { return Clamp(a, FromRaw(0), FromRaw(ONE)); }

    // (1 - factor) x from + factor x to; factor is not clamped.
    [[nodiscard]] static constexpr Fix64 Lerp(Fix64 from, Fix64 to, Fix64 factor) noexcept
    {
        return (FromRaw(ONE) - factor) * from + factor * to;
    }
    [[nodiscard]] static constexpr Fix64 InverseLerp(Fix64 a, Fix64 b, Fix64 value) noexcept
    {
        if (a == b) {
            return FromRaw(0);
        }
        return Clamp01((value - a) / (b - a));
    }
    [[nodiscard]] static constexpr Fix64 SmoothStep(Fix64 from, Fix64 to, Fix64 t) noexcept
    {
        const Fix64 u = Clamp01(t);
        const Fix64 s = ((Fix64(-2) * u) * u) * u + (Fix64(3) * u) * u;
        return s * to + (FromRaw(ONE) - s) * from;
    }

    // Square-and-multiply by halving the exponent (y / 2 toward zero): h x h for
    // an even y, (h x x) x h for an odd one. y = 0 gives One, y < 0 gives
    // One / Pow(x, -y).
    [[nodiscard]] static constexpr Fix64 Pow(Fix64 x, std::int32_t y) noexcept
    {
        if (y >= 1) {
            return PowPositive(x, static_cast<std::uint32_t>(y));
        }
        if (y == 0) {
            return FromRaw(ONE);
        }
        return FromRaw(ONE) / PowPositive(x, 0u - static_cast<std::uint32_t>(y));
    }

    // Integer averaging of the estimate with f / estimate for a fixed step
    // count, no convergence test: large arguments are not fully converged
    // (Sqrt of 1000000000 is 31638.66), and every client must agree on that.
    [[nodiscard]] static constexpr Fix64 Sqrt(Fix64 f, std::int32_t numberIterations);
    // True when Sqrt(s), with any step count, is surely at least `limit`,
    // told from s alone: the estimate starts at or above the integer root of
    // (s << 12) and no step falls below it. False says nothing (also for an s
    // whose root would fail).
    [[nodiscard]] static constexpr bool SqrtSurelyAtLeast(Fix64 s, Fix64 limit) noexcept
    {
        const std::int64_t v = s.m_rawValue;
        const std::int64_t l = limit.m_rawValue;
        return l >= 0 && l < (std::int64_t{1} << 31) && v >= 0 &&
            v <= (std::numeric_limits<std::int64_t>::max() >> FRACTIONAL_PLACES) && (v << FRACTIONAL_PLACES) >= l * l;
    }
    // True when Sqrt(s), with the step counts Sqrt takes, is surely at most
    // `limit`, told from s alone: below raw 2^31 Sqrt gives the integer root
    // of (s << 12) or one above it (see below), so (s << 12) < limit^2 puts it
    // at most limit. False says nothing.
    [[nodiscard]] static constexpr bool SqrtSurelyAtMost(Fix64 s, Fix64 limit) noexcept
    {
        const std::int64_t v = s.m_rawValue;
        const std::int64_t l = limit.m_rawValue;
        return v >= 0 && v < kExactRootLimit && l > 0 && l < (std::int64_t{1} << 31) &&
            (v << FRACTIONAL_PLACES) < l * l;
    }
    // 8 steps up to 100, 12 up to 1000, 16 above. Below raw 2^31 (every
    // squared distance of a battle) the steps always reach the integer root
    // of f << 12, so that root is taken from the hardware square root and
    // corrected to the exact integer root; only where f << 12 is one below a
    // square (the steps then alternate between the root and one above it)
    // and above raw 2^31 do the steps run. The bits are those of
    // SqrtBySteps, checked over every argument below 2^31 by
    // bench_FixedPointExact.
    [[nodiscard]] static constexpr Fix64 Sqrt(Fix64 f)
    {
        if (!std::is_constant_evaluated() && f.m_rawValue > 0 && f.m_rawValue < kExactRootLimit) {
            const std::int64_t shifted = f.m_rawValue << FRACTIONAL_PLACES; // below 2^43: exact as a double
            auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(shifted)));
            if (r * r > shifted)
                --r;
            else if ((r + 1) * (r + 1) <= shifted)
                ++r;
            if (shifted - r * r != 2 * r)
                return FromRaw(r);
        }
        return SqrtBySteps(f);
    }
    // The fixed-step root Sqrt answers: the step count by the bands above.
    [[nodiscard]] static constexpr Fix64 SqrtBySteps(Fix64 f)
    {
        const std::int32_t steps = f.m_rawValue <= 409600 ? 8 : (f.m_rawValue <= 4096000 ? 12 : 16);
        return Sqrt(f, steps);
    }
    // Sqrt takes the hardware root below this raw argument.
    static constexpr std::int64_t kExactRootLimit = std::int64_t{1} << 31;

    // Angles in radians. The sine is a coarse table lookup in steps of about
    // 5.7 degrees (whole tenths of a radian); its results are data every
    // client must reproduce (Sin(One) is raw 3434, Sin(PI) raw 214).
    [[nodiscard]] static constexpr Fix64 Sin(Fix64 i) noexcept;
    // Sin(i + raw 6435): one raw step more than half of PI.
    [[nodiscard]] static constexpr Fix64 Cos(Fix64 i) noexcept { return Sin(i + FromRaw(6435)); }
    // Sin / Cos; a zero cosine gives zero.
    [[nodiscard]] static constexpr Fix64 Tan(Fix64 i) noexcept { return Sin(i) / Cos(i); }

    [[nodiscard]] static constexpr Fix64 Asin(Fix64 F);
    // Half of PI (raw 6434) minus Asin(F).
    [[nodiscard]] static constexpr Fix64 Acos(Fix64 F) { return FromRaw(kHalfPiRaw) - Asin(F); }
    // Asin(F / Sqrt(One + F x F)). A ratio whose square would wrap (magnitude
    // above about 741455) takes the axis value +-raw 6434 instead of failing.
    // Below raw kAtanTableSize in magnitude the answer comes from a table of
    // that same chain, built on first use (the chain is odd in F for every
    // F but zero, whose answer, raw 1, the table holds too).
    [[nodiscard]] static constexpr Fix64 Atan(Fix64 F);
    // The chain itself, with no table: what the table holds.
    [[nodiscard]] static constexpr Fix64 AtanByRoots(Fix64 F);
    // Atan answers from the table below this raw magnitude (ratio 8: angles
    // up to about 83 degrees).
    static constexpr std::int64_t kAtanTableSize = std::int64_t{1} << 15;
    // F1 the vertical, F2 the horizontal component.
    [[nodiscard]] static constexpr Fix64 Atan2(Fix64 F1, Fix64 F2);

    // (deg / 360) x PITimes2: 90 gives raw 6434, 1 gives raw 69.
    [[nodiscard]] static constexpr Fix64 Deg2Rad(Fix64 deg) noexcept { return (deg / Fix64(360)) * FromRaw(PiTimes2); }
    // ((rad / Two) / PI) x 360.
    [[nodiscard]] static constexpr Fix64 Rad2Deg(Fix64 rad) noexcept
    {
        return ((rad / FromRaw(TWO)) / FromRaw(Pi)) * Fix64(360);
    }

    [[nodiscard]] static constexpr bool IsPositiveInfinity(Fix64 a) noexcept
    {
        return a.m_rawValue == kPositiveInfinityRaw;
    }
    [[nodiscard]] static constexpr bool IsNegativeInfinity(Fix64 a) noexcept
    {
        return a.m_rawValue == -kPositiveInfinityRaw;
    }
    [[nodiscard]] static constexpr bool IsInfinity(Fix64 a) noexcept
    {
        return IsPositiveInfinity(a) || IsNegativeInfinity(a);
    }

    // ---- Text --------------------------------------------------------------
    // The text read as a signed 64-bit integer (optional white space around, an
    // optional leading sign), converted as a whole number (x 4096). Throws
    // FixedPointException: Format for text that is no integer, Overflow beyond
    // the 64-bit range.
    [[nodiscard]] static Fix64 Parse(std::string_view value);
    // The exact decimal value: at most 12 fraction digits, no trailing zeros,
    // no exponent, '.' as separator ("1.5", "-0.5", "0.000244140625").
    [[nodiscard]] std::string ToString() const;
    // Standard numeric formats of the exact decimal value: "G"/"G<n>" (n
    // significant digits), "F<n>" (n fraction digits, default 2), "N<n>" (as F
    // with ',' between thousands), rounding half away from zero. Other formats
    // throw FixedPointException (Format).
    [[nodiscard]] std::string ToString(std::string_view format) const;

private:
    static constexpr std::int64_t kHalfPiRaw = 6434;
    static constexpr std::int64_t kPositiveInfinityRaw = 17592169267200; // 2^44 - 2^24
    // Largest raw magnitude whose square still fits in 63 bits (value ~741455).
    static constexpr std::uint64_t kAtanRatioLimit = 3037000499;

    // Nearest whole number, ties to even, of a finite d below 2^52 in
    // magnitude (every value a Fix64 converts to); exact integer steps only.
    static constexpr std::int64_t RoundHalfEven(double d) noexcept
    {
        std::int64_t whole = static_cast<std::int64_t>(d);
        double fraction = d - static_cast<double>(whole);
        if (fraction < 0.0) {
            whole -= 1;
            fraction += 1.0;
        }
        if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) {
            whole += 1;
        }
        return whole;
    }

    static constexpr Fix64 PowPositive(Fix64 x, std::uint32_t y) noexcept
    {
        if (y == 1) {
            return x;
        }
        const Fix64 h = PowPositive(x, y / 2);
        return (y % 2 == 0) ? h * h : (h * x) * h;
    }

    // L(k, j): the table entry, interpolated by tenths when 1 <= j <= 9.
    static constexpr std::int64_t sin_lookup(std::int64_t k, std::int64_t j) noexcept
    {
        if (j >= 1 && j <= 9 && k <= 89) {
            const std::int64_t q = ((SIN_TABLE[k + 1] - SIN_TABLE[k]) * 4096) / 10;
            return SIN_TABLE[k] + ((q * j) >> 12);
        }
        return SIN_TABLE[k];
    }

    // AtanByRoots of raw 0 .. kAtanTableSize - 1; built once, thread-safe.
    [[nodiscard]] static const std::int16_t* AtanTable() noexcept;

    [[noreturn]] static void ThrowSqrtError();
    [[noreturn]] static void ThrowSqrtOverflow();
    [[noreturn]] static void ThrowBadAsinInput(std::uint64_t magnitudeRaw);

    std::int64_t m_rawValue = 0; // the number times 4096
};

inline constexpr Fix64 Fix64::ZeroPointFive = Fix64::FromRaw(2048);
inline constexpr Fix64 Fix64::One = Fix64::FromRaw(ONE);
inline constexpr Fix64 Fix64::OnePointFive = Fix64::FromRaw(6144);
inline constexpr Fix64 Fix64::Two = Fix64::FromRaw(TWO);
inline constexpr Fix64 Fix64::Three = Fix64::FromRaw(THREE);
inline constexpr Fix64 Fix64::Four = Fix64::FromRaw(FOUR);
inline constexpr Fix64 Fix64::Hunderd = Fix64::FromRaw(HUNDERD);
inline constexpr Fix64 Fix64::Zero = Fix64::FromRaw(0);
inline constexpr Fix64 Fix64::PI = Fix64::FromRaw(Pi);
inline constexpr Fix64 Fix64::PITimes2 = Fix64::FromRaw(PiTimes2);
inline constexpr Fix64 Fix64::NegativeInfinity = Fix64::FromRaw(-kPositiveInfinityRaw);
inline constexpr Fix64 Fix64::PositiveInfinity = Fix64::FromRaw(kPositiveInfinityRaw);
inline constexpr Fix64 Fix64::Epsilon = Fix64::FromRaw(0);
inline constexpr Fix64 Fix64::MaxValue = Fix64::FromRaw(std::numeric_limits<std::int64_t>::max());

constexpr Fix64 Fix64::Sqrt(Fix64 f, std::int32_t numberIterations)
{
    const std::int64_t v = f.m_rawValue;
    if (v < 0) {
        ThrowSqrtError();
    }
    if (v == 0) {
        return Zero;
    }
    // Beyond this the left shift below wraps and the averaging returns a
    // garbage root, negative or positive: fail for every such argument.
    if (v > (std::numeric_limits<std::int64_t>::max() >> FRACTIONAL_PLACES)) {
        ThrowSqrtOverflow();
    }
    const std::int64_t shifted = v << FRACTIONAL_PLACES;
    std::int64_t g = (v + ONE) >> 1;
    // Above this g * g wraps; such a g is above every root in range.
    constexpr std::int64_t kRootLimit = 3037000499;
    for (std::int32_t i = 0; i < numberIterations; ++i) {
        // A step gives g again exactly when g * g <= shifted < g * g + 2g
        // (then shifted / g is g or g + 1): a fixed point, so stopping here
        // answers what the full count answers, without the division.
        if (g <= kRootLimit && g * g <= shifted && shifted - g * g < 2 * g) {
            break;
        }
        // g stays at least sqrt(shifted) - 1 >= 63: never zero, never wraps.
        g = (shifted / g + g) >> 1;
    }
    return FromRaw(g);
}

constexpr Fix64 Fix64::Sin(Fix64 i) noexcept
{
    std::int64_t r = i.m_rawValue;
    if (r < 0) {
        r %= PiTimes2;
        if (r < 0) {
            r += PiTimes2;
        }
    } else if (r > PiTimes2) {
        r %= PiTimes2;
    }
    // Whole tenths of a radian (raw, low 12 bits cleared) over raw 714, ten
    // degrees in radians: 0..355 in steps of about 5.7 degrees.
    const std::int64_t deg = ((r * 10) & ~(ONE - 1)) / 714;
    // The fine index; it only falls between 1 and 9 for r from 41 to 81.
    std::int64_t j = ((r * 100) & ~(ONE - 1)) / 714;
    if (r == 0 || r == 6434 || r == 12868 || r == 19302 || r == 25736) {
        j = 0;
    }
    if (deg <= 90) {
        return FromRaw(sin_lookup(deg, j));
    }
    if (deg <= 180) {
        return FromRaw(sin_lookup(180 - deg, j));
    }
    if (deg <= 270) {
        return FromRaw(-sin_lookup(deg - 180, j));
    }
    return FromRaw(-sin_lookup(360 - deg, j));
}

constexpr Fix64 Fix64::Asin(Fix64 F)
{
    const auto u = static_cast<std::uint64_t>(F.m_rawValue);
    const std::uint64_t magnitude = F.m_rawValue < 0 ? 0 - u : u;
    if (magnitude > static_cast<std::uint64_t>(ONE)) {
        ThrowBadAsinInput(magnitude);
    }
    const auto x = static_cast<std::int64_t>(magnitude);
    const std::int64_t p = 6433 + ((x * 346) >> 12) + ((x * 35) >> 12) - ((x * 877) >> 12) - ((x * 146) >> 12);
    const Fix64 s = Sqrt(One - FromRaw(x));
    const std::int64_t r = kHalfPiRaw - ((s.m_rawValue * p) >> 12);
    return FromRaw(F.m_rawValue < 0 ? -r : r);
}

constexpr Fix64 Fix64::Atan(Fix64 F)
{
    if (!std::is_constant_evaluated() && F.m_rawValue > -kAtanTableSize && F.m_rawValue < kAtanTableSize) {
        const std::int64_t a = AtanTable()[F.m_rawValue < 0 ? -F.m_rawValue : F.m_rawValue];
        return FromRaw(F.m_rawValue < 0 ? -a : a);
    }
    return AtanByRoots(F);
}

constexpr Fix64 Fix64::AtanByRoots(Fix64 F)
{
    const auto u = static_cast<std::uint64_t>(F.m_rawValue);
    if ((F.m_rawValue < 0 ? 0 - u : u) > kAtanRatioLimit) {
        return FromRaw(F.m_rawValue < 0 ? -kHalfPiRaw : kHalfPiRaw);
    }
    return Asin(F / Sqrt(One + F * F));
}

constexpr Fix64 Fix64::Atan2(Fix64 F1, Fix64 F2)
{
    if (F2.m_rawValue == 0) {
        if (F1.m_rawValue == 0) {
            return Zero;
        }
        return FromRaw(F1.m_rawValue > 0 ? kHalfPiRaw : -kHalfPiRaw);
    }
    const Fix64 ratio = F1 / F2;
    const auto u = static_cast<std::uint64_t>(ratio.m_rawValue);
    if ((ratio.m_rawValue < 0 ? 0 - u : u) > kAtanRatioLimit) {
        // Nearly vertical: the axis value, as for F2 = 0.
        return FromRaw(F1.m_rawValue > 0 ? kHalfPiRaw : -kHalfPiRaw);
    }
    if (F2.m_rawValue > 0) {
        return Atan(ratio);
    }
    const Fix64 t = Atan(Abs(ratio));
    const Fix64 r = PI - t;
    return F1.m_rawValue < 0 ? -r : r;
}

} // namespace LockStep
