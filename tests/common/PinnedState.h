#pragma once
// The check every pinned determinism run ends with: the final state hash
// against its pinned value and, on a mismatch, the first stretch of frames
// whose checkpoint diverged and the checkpoints as found (ready to paste when
// a re-pin is meant), and the check that the seed alone decides a run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ios>
#include <vector>

namespace TestCommon {

// `checkpoints[i]` is the hash after frame (i + 1) * framesPerCheckpoint.
inline void ExpectPinnedState(std::uint64_t hash, const std::vector<std::uint64_t>& checkpoints,
                              std::uint64_t pinnedHash, const std::vector<std::uint64_t>& pinnedCheckpoints,
                              int framesPerCheckpoint)
{
    for (std::size_t i = 0; i < checkpoints.size(); ++i)
        if (i >= pinnedCheckpoints.size() || checkpoints[i] != pinnedCheckpoints[i]) {
            const auto first = static_cast<long long>(i) * framesPerCheckpoint + 1;
            ADD_FAILURE() << "first diverging stretch: frames " << first << " to " << first + framesPerCheckpoint - 1;
            break;
        }
    if (hash != pinnedHash)
        for (const std::uint64_t c : checkpoints)
            std::printf("checkpoint 0x%016llxULL\n", static_cast<unsigned long long>(c));
    EXPECT_EQ(hash, pinnedHash) << std::hex << "0x" << hash;
}

// The seed decides the run: `run(seed)` twice gives the same checkpoints and
// hash, `run(otherSeed)` another hash. Returns the first run, for the checks
// that follow.
template <class Run>
auto ExpectTheSeedDecides(const Run& run, std::uint32_t seed, std::uint32_t otherSeed)
{
    auto a = run(seed); // not const: returned by move
    const auto b = run(seed);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, run(otherSeed).hash);
    return a;
}

} // namespace TestCommon
