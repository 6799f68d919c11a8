// The seeded battle of walking, fighting units (tests/common/MovingBattle.h):
// soldiers, heroes and towers of two teams walk grid paths around walls,
// lock and chase targets, release skills, knock each other back and are
// pushed apart for 600 logic frames. The state afterwards must equal the
// pinned constant with every compiler and build type; checkpoints every 100
// frames name the first stretch that diverged.

#include "MovingBattle.h"
#include "PinnedState.h"

namespace MovingBattle {
namespace {

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints;
    std::int32_t living = 0;
};

Result RunBattle()
{
    Battle battle(60, 0x5EEDULL, 300);
    Result r;
    for (int f = 1; f <= 600; ++f) {
        battle.Frame();
        if (f % 100 == 0)
            r.checkpoints.push_back(Battle::Hash());
    }
    r.hash = Battle::Hash();
    r.living = battle.Living();
    return r;
}

constexpr std::uint64_t kPinnedHash = 0xd80c8d2fc1378d2dULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0xac8d38b94be9d790ULL, 0xca878464e3faaa83ULL,
                                                    0xd74c2f852e73eaf7ULL, 0x8fe90f4f6ed85873ULL,
                                                    0x90e74cafca1b2a51ULL, 0xd80c8d2fc1378d2dULL};

TEST(MovingBattleDeterminism, TheSeededBattleEndsInThePinnedState)
{
    const Result r = RunBattle();
    EXPECT_LT(r.living, 60) << "units die in the fight";
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
}

TEST(MovingBattleDeterminism, TwoRunsAgree)
{
    const Result a = RunBattle();
    const Result b = RunBattle();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

} // namespace
} // namespace MovingBattle
