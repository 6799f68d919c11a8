// A scripted fight of bullets, buffs and halos: fanned line bullets, bullets
// that split on landing at angles and toward the nearest enemies, a shield
// that absorbs hits, a poison and a heal at intervals, refreshed and added
// overlays, and a friend-side halo whose units move in and out of its reach
// (positions set through the unit, so each move re-tests the halos). 600
// logic frames through the bullet pass and the team manager's frame; the
// battle's digest afterwards (BattleDigest) must equal the pinned constant
// with every compiler and build type, shown with view doubles or without;
// checkpoints every 100 frames name the first stretch that diverged.

#include "BuffViewsDouble.h"
#include "BulletViewsDouble.h"
#include "PinnedState.h"
#include "ScriptedFighters.h"
#include "SkillTestWorld.h"

#include "battle/loop/BattleDigest.h"
#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloManager.h"
#include "battle/model/bullet/BulletObject.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Cast;
using SkillRows::Effects;

using SkillRows::Node;
using SkillRows::Skill;

struct Result {
    std::uint64_t hash;
    std::vector<std::uint64_t> checkpoints;
    // What the fight went through, so that it keeps covering what it claims.
    int splitBullets = 0; // bullet-frames of split bullets
    int haloCarriers = 0; // unit-frames carrying a halo
    int buffFrames = 0;   // unit-frames with a live buff
    int bulletViews = 0;  // bullet views handed out
    bool viewCountsMatch = false;
};

// Views on every unit (rendered, with a hit point far from the logic
// position), bullet views handed out at once, and buff views bound to every
// buff and halo record each frame as the scene's buff controller does. The
// simulation reads none of them back.
struct Views {
    RecordingBulletViews bullets;
    RecordingBuffViews buffViews;
    std::vector<std::unique_ptr<PlacedUnitView>> units;
    std::vector<std::unique_ptr<CountingBuffView>> shared; // one per unit

    void Attach(const std::vector<std::unique_ptr<Troop>>& troops)
    {
        for (const auto& troop : troops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    units.push_back(std::make_unique<PlacedUnitView>());
                    units.back()->inRender = true;
                    units.back()->hitPoint = Engine::Vector3{-50.0F, 3.0F, 40.0F};
                    u->m_viewController = units.back().get();
                    shared.push_back(std::make_unique<CountingBuffView>());
                }
    }
    void BindBuffViews(const std::vector<std::unique_ptr<Troop>>& troops)
    {
        std::size_t i = 0;
        for (const auto& troop : troops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    BuffView* view = shared.at(i++).get();
                    for (const auto& buff : u->m_listBuff)
                        if (!buff->isEnd() && buff->View().empty())
                            buff->AddView(view);
                    for (const auto& record : u->m_listHalo)
                        if (!record->View())
                            record->SetView(view);
                }
    }
    // Every shared view counts exactly the live holders bound to it: the
    // holders that ended, moved away or died have let go.
    [[nodiscard]] bool CountsMatch(const std::vector<std::unique_ptr<Troop>>& troops) const
    {
        std::vector<std::int32_t> expected(shared.size(), 0);
        for (const auto& troop : troops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    for (const auto& buff : u->m_listBuff)
                        for (BuffView* v : buff->View())
                            for (std::size_t i = 0; i < shared.size(); ++i)
                                expected[i] += shared[i].get() == v ? 1 : 0;
                    for (const auto& record : u->m_listHalo)
                        for (std::size_t i = 0; i < shared.size(); ++i)
                            expected[i] += shared[i].get() == record->View() ? 1 : 0;
                }
        for (std::size_t i = 0; i < shared.size(); ++i)
            if (shared[i]->ReferenceCount() != expected[i])
                return false;
        return true;
    }
    void Detach(const std::vector<std::unique_ptr<Troop>>& troops)
    {
        for (const auto& troop : troops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits)
                    u->m_viewController = nullptr;
    }
};

Result RunFight(bool withViews = false)
{
    std::optional<Views> views; // outlives the world's units and bullets
    if (withViews)
        views.emplace();
    World world;
    // Installed after the world's reset, which clears the view set.
    std::optional<TestCommon::InstalledViews> installed;
    if (views)
        installed.emplace(BattleViewSet{.bullets = &views->bullets, .buffs = &views->buffViews});
    LockStep::SRandom::seed(20251229u);
    // Team 1: an archer fanning three line bullets, a mage whose bullets
    // split at angles on landing, a standard bearer raising a friend-side
    // halo (attack 3 = 4, and status 6) of reach 3.
    world.unit(
        world.team1(), At(-7, 0),
        Fighter("archer", 31, 90, Fix64(4),
                {Cast(301,
                      json::array({Node(
                          {{5, Effects({{1, -9}})}, {8, 300}, {9, R"({"skin": "arrow", "split": [-15, 0, 15]})"}})}),
                      1.0, 2, 450)}));
    world.unit(
        world.team1(), At(-8, 2),
        Fighter("mage", 32, 70, Fix64(4),
                {Cast(302,
                      json::array({Node({{5, Effects({{1, -12}})},
                                         {8, 225},
                                         {9, R"({"skin": "orb", "hit_split": [0, 40], "hit_split_hurt": 50})"}})}),
                      1.2, 3, 450)}));
    world.unit(
        world.team1(), At(-9, -2),
        Fighter("bearer", 33, 100, Fix64(4),
                {Cast(303, json::array({Node({{0, 3}, {1, 1}, {5, Effects({{3, 4}, {99, 6}})}, {11, 225}, {22, 7}})}),
                      0.5, 1, 600)}));
    // Team 2: a gunner whose bullets split toward the nearest enemies, a
    // guard with a refreshed shield and heal on itself, a witch poisoning
    // its target with an added-up poison.
    world.unit(
        world.team2(), At(7, 0),
        Fighter(
            "gunner", 41, 100, Fix64(4),
            {Cast(
                401,
                json::array({Node(
                    {{5, Effects({{1, -10}})},
                     {8, 375},
                     {9,
                      R"({"skin": "shot", "hit_split": [10, 20, 30], "hit_split_hurt": 30, "hit_split_type": 2})"}})}),
                1.1, 2, 450)}));
    world.unit(
        world.team2(), At(8, 2),
        Fighter("guard", 42, 140, Fix64(4),
                {Cast(402,
                      json::array({Node(
                          {{0, 2}, {1, 3}, {5, Effects({{25, 2}, {1, 4}})}, {17, 2}, {18, 3.0}, {19, 0.5}, {22, 8}})}),
                      0.5, 4, 225)}));
    world.unit(
        world.team2(), At(9, -2),
        Fighter(
            "witch", 43, 80, Fix64(4),
            {Cast(403,
                  json::array({Node(
                      {{0, 2}, {5, Effects({{1, -3}, {8, 10}})}, {17, 3}, {18, 2.0}, {19, 0.5}, {22, 9}, {25, 1}})}),
                  1.0, 2, 450)}));

    Result result;
    if (views)
        views->Attach(GameData::g_troopManager->m_listTroops);
    for (int frame = 1; frame <= 600; ++frame) {
        GameData::g_uGameLogicFrame = frame;
        TestCommon::StepScriptedFighters(Fix64(3), TestCommon::FighterStep::SetLogical);
        StepModelFrame();
        if (views)
            views->BindBuffViews(GameData::g_troopManager->m_listTroops);
        for (const auto& b : BulletFactory::g_listBullets)
            result.splitBullets += b->Splited() ? 1 : 0;
        for (const auto& troop : GameData::g_troopManager->m_listTroops)
            for (const auto& player : troop->m_listPlayer)
                for (const auto& u : player->m_listUnits) {
                    result.haloCarriers += u->m_listHalo.empty() ? 0 : 1;
                    result.buffFrames += u->m_listBuff.empty() ? 0 : 1;
                }
        if (frame % 100 == 0)
            result.checkpoints.push_back(BattleDigest::Of());
    }
    result.hash = BattleDigest::Of();
    if (views) {
        result.bulletViews = static_cast<int>(views->bullets.views.size());
        result.viewCountsMatch = views->CountsMatch(GameData::g_troopManager->m_listTroops);
        views->Detach(GameData::g_troopManager->m_listTroops);
    }
    return result;
}

constexpr std::uint64_t kPinnedHash = 0xe3cc5f1adc0b66c5ULL;
const std::vector<std::uint64_t> kPinnedCheckpoints{0xa5810c0addb2dedbULL, 0x61fc4d92aaca1fb8ULL,
                                                    0x60ced58017f72eeeULL, 0x93197a91e94686deULL,
                                                    0x48667fa0d94fd13cULL, 0xe3cc5f1adc0b66c5ULL};

TEST(BulletBuffHaloDeterminism, TheScriptedFightEndsInThePinnedState)
{
    const Result r = RunFight();
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
    EXPECT_GT(r.splitBullets, 0);
    EXPECT_GT(r.haloCarriers, 0);
    EXPECT_GT(r.buffFrames, 0);
}

TEST(BulletBuffHaloDeterminism, TwoRunsAgree)
{
    const Result a = RunFight();
    const Result b = RunFight();
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

TEST(BulletBuffHaloDeterminism, TheFightShownWithViewsEndsInTheSameState)
{
    const Result r = RunFight(true);
    TestCommon::ExpectPinnedState(r.hash, r.checkpoints, kPinnedHash, kPinnedCheckpoints, 100);
    EXPECT_GT(r.bulletViews, 0);
    EXPECT_TRUE(r.viewCountsMatch);
}

} // namespace
} // namespace SkillTest
