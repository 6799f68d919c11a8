#pragma once
// A player's energy: reads and writes as a plain signed 32-bit integer, but
// is never held unmasked in memory. Each store masks the value with a fresh
// key from a process-wide generator that is not the battle's random stream
// (a mask draw must never shift the simulation's draws). Value type; main
// thread (the key generator is not locked).

#include <cstdint>

namespace HotFix_Common {

class CEnergy {
public:
    constexpr CEnergy() noexcept = default;
    // Implicit on purpose: every reader and writer sees a plain integer.
    CEnergy(std::int32_t value) noexcept { Value(value); }     // NOLINT(google-explicit-constructor)
    operator std::int32_t() const noexcept { return Value(); } // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::int32_t Value() const noexcept
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(_value) ^ static_cast<std::uint32_t>(_key));
    }
    void Value(std::int32_t value) noexcept
    {
        _key = static_cast<std::int32_t>(NextKey());
        _value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^ static_cast<std::uint32_t>(_key));
    }

    // 32-bit wrapping arithmetic; the result carries a fresh key.
    friend CEnergy operator+(CEnergy a, std::int32_t b) noexcept { return CEnergy(Wrap(a.Value(), b, false)); }
    friend CEnergy operator-(CEnergy a, std::int32_t b) noexcept { return CEnergy(Wrap(a.Value(), b, true)); }
    friend CEnergy operator+(CEnergy a, CEnergy b) noexcept { return a + b.Value(); }
    friend CEnergy operator-(CEnergy a, CEnergy b) noexcept { return a - b.Value(); }

    // The stored words, for tests of the masking.
    [[nodiscard]] std::int32_t RawKey() const noexcept { return _key; }
    [[nodiscard]] std::int32_t RawValue() const noexcept { return _value; }

private:
    static std::int32_t Wrap(std::int32_t a, std::int32_t b, bool subtract) noexcept
    {
        const auto ua = static_cast<std::uint32_t>(a);
        const auto ub = static_cast<std::uint32_t>(b);
        return static_cast<std::int32_t>(subtract ? ua - ub : ua + ub);
    }
    // xorshift32 over process-wide state. The keys only hide the value; they
    // take no part in the simulation, so their sequence may differ between
    // clients.
    static std::uint32_t NextKey() noexcept
    {
        std::uint32_t x = s_keyState;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s_keyState = x;
        return x;
    }

    static inline std::uint32_t s_keyState = 0x9E3779B9u;

    std::int32_t _key = 0;
    std::int32_t _value = 0;
};

} // namespace HotFix_Common
