#pragma once
// The battle state hash (the determinism tests pin it, the headless runner
// prints it) and the digest of a recorded battle: FNV-1a (64-bit) over fields
// written little-endian, in the order they are added. Fields go in one by
// one, never as raw structs, whose padding bytes are not part of any state.
// sim-float: a result score (single precision) is hashed by its bits.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"

#include <bit>
#include <cstdint>
#include <string_view>

namespace LockStep {

class StateHasher {
public:
    // The low `bytes` bytes of `v`, lowest first.
    void add(std::uint64_t v, int bytes) noexcept
    {
        for (int i = 0; i < bytes; ++i) {
            m_hash ^= (v >> (8 * i)) & 0xFFU;
            m_hash *= kPrime;
        }
    }
    void add8(std::uint8_t v) noexcept { add(v, 1); }
    void add32(std::int32_t v) noexcept { add(static_cast<std::uint32_t>(v), 4); }
    void add64(std::int64_t v) noexcept { add(static_cast<std::uint64_t>(v), 8); }
    void addFloat(float v) noexcept { add(std::bit_cast<std::uint32_t>(v), 4); }
    void addFix(LockStep::Fix64 v) noexcept { add64(v.RawValue()); }
    void addVec(const LockStep::FixVector3& v) noexcept
    {
        addFix(v.x);
        addFix(v.y);
        addFix(v.z);
    }
    void addVec2(const LockStep::FixVector2& v) noexcept
    {
        addFix(v.x);
        addFix(v.y);
    }
    // The bytes as they are, without their length.
    void addBytes(std::string_view bytes) noexcept
    {
        for (const char c : bytes)
            add(static_cast<unsigned char>(c), 1);
    }
    // A 32-bit length, then the bytes.
    void addText(std::string_view text) noexcept
    {
        add32(static_cast<std::int32_t>(text.size()));
        addBytes(text);
    }

    [[nodiscard]] std::uint64_t value() const noexcept { return m_hash; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};

} // namespace LockStep
