#pragma once
// SRandom: the one random stream of a battle. Every random choice of the
// simulation draws from it, inside logic frames, on the simulation thread
// only (no lock): all clients seed it from the start packet and draw in the
// same order, so they make the same choices. Static state and operations.

#include "lockstep/Fix64.h"

#include <cstdint>

namespace LockStep {

class SRandom {
public:
    SRandom() = delete;

    // The generator state: 1 at program start, set by seed at every battle's
    // set-up, never reset otherwise (an unseeded battle continues the stream).
    static inline std::uint64_t randSeed = 1;

    // randSeed = seed; the upper 32 bits become zero. Draws nothing.
    static void seed(std::uint32_t seed) noexcept { randSeed = seed; }

    // One step: randSeed = randSeed x 1103515245 + 12345 modulo 2^64; the
    // result is bits 16..47 of the new state. Every draw below steps once.
    [[nodiscard]] static std::uint32_t Next() noexcept
    {
        randSeed = randSeed * 1103515245u + 12345u;
        return static_cast<std::uint32_t>(randSeed >> 16);
    }
    // Next() modulo max; a zero bound returns the draw itself.
    [[nodiscard]] static std::uint32_t Next(std::uint32_t max) noexcept
    {
        const std::uint32_t v = Next();
        return max == 0 ? v : v % max;
    }
    // Next() as a non-negative 64-bit value modulo max (widened with its
    // sign), cut to 32 bits: 0..|max|-1 for either sign of max; a zero bound
    // returns the draw reinterpreted as signed (so it can be negative).
    [[nodiscard]] static std::int32_t Next(std::int32_t max) noexcept
    {
        const auto v = static_cast<std::int64_t>(Next());
        if (max == 0) {
            return static_cast<std::int32_t>(v);
        }
        return static_cast<std::int32_t>(v % static_cast<std::int64_t>(max));
    }

    // min + Next(max - min), difference and sum wrapping in 32 bits; the
    // upper bound is excluded, but equal bounds hand a zero bound to Next, so
    // Range(3, 3) is 3 plus the whole draw. Throws FixedPointException
    // (ArgumentOutOfRange, "minValue") when max is below min, drawing nothing.
    [[nodiscard]] static std::uint32_t Range(std::uint32_t min, std::uint32_t max);
    [[nodiscard]] static std::int32_t Range(std::int32_t min, std::int32_t max);
    // min up to, not including, max in raw steps: min + Next(low 32 bits of
    // the raw width) as unsigned. Ranges 2^32 raw steps or wider draw from the
    // width modulo 2^32.
    [[nodiscard]] static Fix64 Range(Fix64 min, Fix64 max);
};

} // namespace LockStep
