// The pinned state hash of the base map's seeded rules battle: a
// one-against-one battle on the real map through the lockstep path, with
// tower treasures and a tower building, picks and respawns, the poison ring
// and the victory row that ends it at 432 s. A new pin is a commit of its
// own that says why the state changed.

#include "MapScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0x01d2ddfa120dd45bULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0xf4df38c26c9d2922ULL, 0x16abe4469c6deb84ULL, 0x58b57498307af6e5ULL, 0x83818e75c840c387ULL,
    0x9763b26662c34f5cULL, 0xc5e9b9ab0b3b8526ULL, 0xfcbd7c269049680fULL, 0x5a083da00f8b6d5cULL,
    0x6cd58a14717858feULL, 0x661185cab3825546ULL, 0x47a40c9a3ae1384aULL, 0x0900c3ea23bbeb45ULL};

TEST(MapDeterminism, TheMapRulesBattleHashIsPinned)
{
    const MapScenario::Result r = MapScenario::RunMapRulesBattle(20261229u);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 500);
}

TEST(MapDeterminism, TheSameSeedGivesTheSameBattleAndAnotherSeedAnother)
{
    const MapScenario::Result a = MapScenario::RunMapRulesBattle(20261229u);
    const MapScenario::Result b = MapScenario::RunMapRulesBattle(20261229u);
    const MapScenario::Result c = MapScenario::RunMapRulesBattle(7u);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, c.hash);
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
