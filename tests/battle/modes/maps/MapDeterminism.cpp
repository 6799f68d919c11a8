// The pinned state hash of the base map's seeded rules battle: a
// one-against-one battle on the real map through the lockstep path, with
// tower treasures and a tower building, picks and respawns, the poison ring
// and the victory row that ends it at 432 s. A new pin is a commit of its
// own that says why the state changed.

#include "MapScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0x42429e973803ae10ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0xa3d2446ffd9c3b0aULL, 0x6b92d385b304ca4bULL, 0x3020e284d6e43f64ULL, 0x9171e84507dd471bULL,
    0xfaf9a7fa0082ad55ULL, 0x82d57bd9b02b4ab1ULL, 0x7ef6eac1fd40e684ULL, 0x3c54e43e044b9d9cULL,
    0x4ba6c50e36184d2fULL, 0x0b938652081e99a1ULL, 0x9fa90965de56d9c7ULL, 0xc174d6d54c151fffULL};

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
