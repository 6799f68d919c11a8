// The pinned state hash of the seeded adventure battle with a battle-entry
// dialogue (scripted units, a walk, a death, the freeze and its release,
// tower-defence waves), and of the tutorial run to its end as a table of
// steps. A new pin is a commit of its own that says why the
// state changed.

#include "AdventureScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0x65043c59a2d15450ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0x8a96500ee13a0eaeULL, 0xac92cd4b7c202433ULL, 0xd61b3d9436e07a39ULL, 0xe05600228d24d339ULL,
    0x7ede2b8e683d052aULL, 0x1e47d41a19443dd1ULL, 0xb349e1e307c32638ULL, 0x0170b31e7f660dc2ULL,
    0x669b615c61cf109aULL, 0x6397c4838cb53937ULL, 0xdb17502c56fa39b5ULL, 0x65043c59a2d15450ULL};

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

constexpr std::uint64_t kPinnedTutorialHash = 0xb47fc4121033b50fULL;
const std::vector<std::uint64_t> kPinnedTutorialCheckpoints = {0xd3615dbc701f60ecULL, 0x6e90dc249f492d65ULL,
                                                               0xfe047d76a635f957ULL};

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
