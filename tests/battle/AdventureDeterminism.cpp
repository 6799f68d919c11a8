// The pinned state hash of the seeded adventure battle with a battle-entry
// dialogue (scripted units, a walk, a death, the freeze and its release,
// tower-defence waves), and of the tutorial run to its end as a table of
// steps. A new pin is a commit of its own that says why the
// state changed.

#include "AdventureScenario.h"
#include "PinnedState.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kPinnedHash = 0xdfe82f26e22b918aULL;
const std::vector<std::uint64_t> kPinnedCheckpoints = {
    0x39c922b802f41c06ULL, 0xfecb5121307a47fbULL, 0x38d911d48f0f2055ULL, 0x805a09a0973a8817ULL,
    0x4f07f5f253e75494ULL, 0x1dbb039474ab281cULL, 0x74f1948832f20106ULL, 0x67d7666a5548b789ULL,
    0x8c6fc38db6a1a261ULL, 0x6c46a7c7ede150eeULL, 0x5fbc9a708cbc7a7dULL, 0xdfe82f26e22b918aULL};

TEST(AdventureDeterminism, TheAdventureBattleHashIsPinned)
{
    const AdventureScenario::Result r = AdventureScenario::RunAdventureBattle(20261229u);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 250);
}

TEST(AdventureDeterminism, TheDialogueHoldsTheBattleForItsPagesAndTheSameSeedRepeats)
{
    const AdventureScenario::Result a = AdventureScenario::RunAdventureBattle(20261229u);
    const AdventureScenario::Result b = AdventureScenario::RunAdventureBattle(20261229u);
    const AdventureScenario::Result c = AdventureScenario::RunAdventureBattle(7u);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(a.hash, c.hash);
    // Shown once the start wait is over; three pages, one every 20 frames:
    // released at the third page turn after it opened.
    ASSERT_GT(a.dialogueOpenedAt, 0);
    EXPECT_GT(a.dialogueClosedAt, a.dialogueOpenedAt + 40);
    EXPECT_LE(a.dialogueClosedAt, a.dialogueOpenedAt + 60);
    EXPECT_TRUE(a.dialogueUnitDied);
    EXPECT_EQ(a.enemyWavesLeft, 0) << "the waves came after the dialogue held them back";
}

constexpr std::uint64_t kPinnedTutorialHash = 0xf33af0a302dc9415ULL;
const std::vector<std::uint64_t> kPinnedTutorialCheckpoints = {0x1fe863b107efe0c2ULL, 0xc1f0a9a2e5dd0aebULL,
                                                               0x8a2b5700ee1f6654ULL};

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
