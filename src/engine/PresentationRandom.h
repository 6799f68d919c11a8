#pragma once
// The random source of presentation only (scatter of floating numbers, small
// offsets of tapped cards). It is never the battle's stream: nothing that
// reaches the simulation may read it. xorshift64*; seeded per runtime.

#include <cstdint>

namespace Engine {

class PresentationRandom {
public:
    explicit PresentationRandom(std::uint64_t seed = 0x9E3779B97F4A7C15ull) noexcept { setSeed(seed); }
    void setSeed(std::uint64_t seed) noexcept { m_state = seed != 0 ? seed : 0x9E3779B97F4A7C15ull; }

    [[nodiscard]] std::uint64_t next() noexcept
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // In [0, 1).
    [[nodiscard]] float value() noexcept { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    // In [minInclusive, maxInclusive].
    [[nodiscard]] float range(float minInclusive, float maxInclusive) noexcept
    {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    // In [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int range(int minInclusive, int maxExclusive) noexcept
    {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
    }

private:
    std::uint64_t m_state = 0;
};

} // namespace Engine
