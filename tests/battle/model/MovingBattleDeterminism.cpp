// The seeded battle of walking, fighting units (tests/common/MovingBattle.h):
// soldiers, heroes and towers of two teams walk grid paths around walls,
// lock and chase targets, release skills, knock each other back and are
// pushed apart for 600 logic frames. The state afterwards must equal the
// pinned constant with every compiler and build type; checkpoints every 100
// frames name the first stretch that diverged. The variant with buffs and
// halos (the frame benchmark's) carries both and repeats itself.

#include "MovingBattle.h"
#include "PinnedState.h"

namespace MovingBattle {
namespace {

struct Result {
    std::uint64_t hash = 0;
    std::vector<std::uint64_t> checkpoints;
    std::int32_t living = 0;
    std::int32_t buffFrames = 0; // unit-frames with a buff
    std::int32_t haloFrames = 0; // unit-frames reached by a halo
};

Result RunBattle(bool buffs = false)
{
    Battle battle(60, 0x5EEDULL, 300, 40, false, buffs);
    Result r;
    for (int f = 1; f <= 600; ++f) {
        battle.Frame();
        if (f % 100 == 0)
            r.checkpoints.push_back(Battle::Hash());
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    r.buffFrames += u->m_listBuff.empty() ? 0 : 1;
                    r.haloFrames += u->m_listHalo.empty() ? 0 : 1;
                }
    }
    r.hash = Battle::Hash();
    r.living = battle.Living();
    return r;
}

constexpr std::uint64_t kPinnedHash = 0xad24b7ab03988d95ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0xfbfd134f8498ca7fULL, 0x1ee1ab37e367fd1fULL,
                                                    0x6b52c5f8a1aa99e3ULL, 0xcfc46e1d60bf03b6ULL,
                                                    0x432451465916d062ULL, 0xad24b7ab03988d95ULL};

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

TEST(MovingBattleDeterminism, TheBattleWithBuffsCarriesThemAndRepeatsItself)
{
    const Result plain = RunBattle();
    const Result a = RunBattle(true);
    const Result b = RunBattle(true);
    EXPECT_EQ(plain.buffFrames, 0);
    EXPECT_EQ(plain.haloFrames, 0);
    EXPECT_GT(a.buffFrames, 0) << "the poison lands";
    EXPECT_GT(a.haloFrames, 0) << "the heroes' halos reach their friends";
    EXPECT_NE(a.hash, plain.hash);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

} // namespace
} // namespace MovingBattle
