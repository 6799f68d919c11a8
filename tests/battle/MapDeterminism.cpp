// The pinned state hash of the base map's seeded rules battle: a
// one-against-one battle on the real map through the lockstep path, with
// tower treasures and a tower building, picks and respawns, the poison ring
// and the victory row that ends it at 432 s. A new pin is a commit of its
// own that says why the state changed.

#include "MapScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0xd01c465c969c9494ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0x3c38097eeefd96baULL, 0x7375edf95cdb3ad2ULL, 0x90b86915ca4024c8ULL, 0xdc6c96c74cb76f9eULL,
    0xd7bf63e4f1804ac9ULL, 0x2d9d4edf5d0c51e0ULL, 0x182adc24379bf21fULL, 0xa40a3fcc8588e9c3ULL,
    0x452a1445de2ec42cULL, 0x7abe114356f17081ULL, 0xfc86e57206891fc4ULL, 0x3a6be099707bd3cbULL};

TEST(MapDeterminism, TheMapRulesBattleHashIsPinned)
{
    const MapScenario::Result r = MapScenario::RunMapRulesBattle(20261229u);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 500);
}

TEST(MapDeterminism, TheSameSeedGivesTheSameBattleAndAnotherSeedAnother)
{
    TestCommon::ExpectTheSeedDecides([](std::uint32_t seed) { return MapScenario::RunMapRulesBattle(seed); }, 20261229u,
                                     7u);
}

TEST(MapDeterminism, TheBattleEndsAtItsVictoryRowAfterTwoPoisonSteps)
{
    const MapScenario::Result r = MapScenario::RunMapRulesBattle(20261229u);
    // The row is due on the first frame at or past 432 s, which ends the loop.
    EXPECT_EQ(r.frames, 6483);
    EXPECT_EQ(r.wins, (std::vector<std::int32_t>{1, 1}));
    // 100 at 425 s and 200 at 430 s; the first step at 420 s only shows the ring.
    EXPECT_EQ(r.heroHp1, 700);
    EXPECT_EQ(r.heroHp2, 700);
}

} // namespace
