// The pinned state hash of the seeded adventure battle with a battle-entry
// dialogue (scripted units, a walk, a death, the freeze and its release,
// tower-defence waves), and of the tutorial run to its end as a table of
// steps. A new pin is a commit of its own that says why the
// state changed.

#include "AdventureScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0xb01145dae4b8b0ffULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0xd828bca84f37cc33ULL, 0x909b1a67eec302baULL, 0x414ce62c53afa095ULL, 0x7fb708123db414c6ULL,
    0x5ca67e16c1dba674ULL, 0xd355e417616dcc8bULL, 0x5f9a8f352737c843ULL, 0xc4d491c03f737900ULL,
    0xc98b854d7050888dULL, 0x3067a8e52bec9ca4ULL, 0xff2ea809916d209fULL, 0xb01145dae4b8b0ffULL};

TEST(AdventureDeterminism, TheAdventureBattleHashIsPinned)
{
    const AdventureScenario::Result r = AdventureScenario::RunAdventureBattle(20261229u);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 250);
}

TEST(AdventureDeterminism, TheDialogueHoldsTheBattleForItsPagesAndTheSameSeedRepeats)
{
    const AdventureScenario::Result a = TestCommon::ExpectTheSeedDecides(
        [](std::uint32_t seed) { return AdventureScenario::RunAdventureBattle(seed); }, 20261229u, 7u);
    // Shown once the start wait is over; three pages, one every 20 frames:
    // released at the third page turn after it opened.
    ASSERT_GT(a.dialogueOpenedAt, 0);
    EXPECT_GT(a.dialogueClosedAt, a.dialogueOpenedAt + 40);
    EXPECT_LE(a.dialogueClosedAt, a.dialogueOpenedAt + 60);
    EXPECT_TRUE(a.dialogueUnitDied);
    EXPECT_EQ(a.enemyWavesLeft, 0) << "the waves came after the dialogue held them back";
}

constexpr std::uint64_t kPinnedTutorialHash = 0x33aec152372da36cULL;
const std::vector<std::uint64_t> kPinnedTutorialCheckpoints = {0x4faeaae14a481915ULL, 0x7954b96e285a42b6ULL,
                                                               0xdf6139099dc6fcb3ULL};

TEST(AdventureDeterminism, TheTutorialRunsItsStepsToItsEndAndItsHashIsPinned)
{
    const AdventureScenario::TutorialResult r = AdventureScenario::RunTutorial(20261229u);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedTutorialHash, kPinnedTutorialCheckpoints, 100);
    EXPECT_EQ(r.steps,
              (std::vector<std::int32_t>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
    EXPECT_TRUE(r.lastPage) << "a team lost its heroes: the last page and the win screen";
    EXPECT_EQ(r.pausedTurns, 12) << "one page turn per page of sets A to G";
    const AdventureScenario::TutorialResult again = AdventureScenario::RunTutorial(20261229u);
    EXPECT_EQ(again.checkpoints, r.checkpoints);
}

} // namespace
