// What a skill's action makes again and again once a battle is warm takes
// recycled blocks and allocates nothing: a node's copy of its effects when a
// card level changes them, a buff's hurt effects, a unit's first count of a
// status, the effects handed to the units a unit makes. Each case does its
// work once, so that the pools hold what it gives back, and counts the calls
// of the global operator new while it does it again. In a binary of its own
// because it replaces the global operator new (tests/common/
// AllocationCounter.cpp) to count the calls.

#include "AllocationCounter.h"
#include "SkillTestWorld.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletSkin.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/skill/HitEffect.h"
#include "battle/model/skill/SkillFix.h"
#include "battle/model/unit/Status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SkillTest {
namespace {

using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;
using TestCommon::AllocationCount;

// A buff node: catalog 2 (buff), targets self, effects `effects`, lasting 1 s.
json BuffNode(json effects) { return Node({{0, 2}, {5, std::move(effects)}, {18, 1.0}, {20, 1}, {22, 3}}); }

TEST(SkillAllocations, ASkillWhoseCardLevelChangesItsNodeEffectsIsMadeAgainWithoutAllocating)
{
    World world;
    // Node 1 gains effect 40 and effect 1 grows: the node reads its own copy.
    const CardLevelEffect level(R"([[], [[1, 1, 40, 7], [1, 1, 1, -5]], []])");
    UnitSetup setup = NamedUnit("u");
    setup.skills = {Skill(7, json::array({Node({{5, Effects({{1, -20}})}, {20, 1}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    const auto make = [&] {
        return std::make_unique<SkillData>(SkillType::Normal, &u, u.m_normalAttack->m_basicData, &level, nullptr);
    };
    make().reset();
    const std::uint64_t before = AllocationCount();
    const std::unique_ptr<SkillData> skill = make();
    EXPECT_EQ(AllocationCount() - before, 0U);
    const SkillTargetData& node = *skill->getMainTarget();
    EXPECT_EQ(std::vector<HitEffect>(node.Effects().begin(), node.Effects().end()),
              (std::vector<HitEffect>{{1, Fix64(-25)}, {40, Fix64(7)}}));
}

TEST(SkillAllocations, ASkillWhoseCardLevelChangesItsBulletSkinIsMadeAgainWithoutAllocating)
{
    World world;
    // The row's skin, its name past a short string's room and its angles,
    // and a level that fans the normal attack's shot and names another skin.
    const CardLevel level(nullptr, 2, "", R"([[1, {"skin": "a_level_skin_with_a_long_name", "split": [-10, 0, 10]}]])",
                          1);
    UnitSetup setup = NamedUnit("u");
    setup.skills = {Skill(
        7, json::array({Node({{9, R"({"skin": "the_rows_own_long_skin_name", "hit_split": [-30, 30]})"}, {20, 1}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    const auto make = [&] {
        return std::make_unique<SkillData>(SkillType::Normal, &u, u.m_normalAttack->m_basicData, nullptr, &level);
    };
    make().reset();
    const std::uint64_t before = AllocationCount();
    const std::unique_ptr<SkillData> skill = make();
    EXPECT_EQ(AllocationCount() - before, 0U);
    const BulletSkin& skin = skill->getMainTarget()->BulletSkin();
    EXPECT_EQ(skin.Skin(), "a_level_skin_with_a_long_name");
    EXPECT_EQ(skin.Type(), BulletSkin::BulletType::SPLIT);
    EXPECT_EQ(skin.Split(), (std::vector<std::int32_t>{-10, 0, 10}));
    EXPECT_EQ(skin.HitSplit(), (std::vector<std::int32_t>{-30, 30})) << "the row's own angles kept";
    EXPECT_EQ(u.m_normalAttack->m_basicData->getMainTarget()->BulletSkin().Skin(), "the_rows_own_long_skin_name")
        << "the row's skin unchanged";
}

TEST(SkillAllocations, ABuffWithHurtEffectsAndAStatusIsMadeAgainWithoutAllocating)
{
    World world;
    UnitSetup setup = NamedUnit("u");
    // Effect 1 hurts at each interval; 99 grants status 7; 3 is stored.
    setup.skills = {Skill(80, json::array({BuffNode(Effects({{1, -1}, {99, 7}, {3, 5}}))}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    SkillTargetData& node = *u.m_normalAttack->getMainTarget();
    const auto buffFor = [&] { return std::make_unique<Buff>(&node, &u); };
    buffFor()->Stop();
    const std::uint64_t before = AllocationCount();
    const std::unique_ptr<Buff> buff = buffFor();
    EXPECT_EQ(AllocationCount() - before, 0U);
    EXPECT_TRUE(u.checkStatus(Status::Invisible));
    EXPECT_EQ(buff->GetEffectValue(3), Fix64(5));
    ASSERT_EQ(buff->GetHurtObject().listEffect().size(), 0U) << "the hurt effect is the damage, not a rider";
    buff->Stop();
    EXPECT_FALSE(u.checkStatus(Status::Invisible));
}

TEST(SkillAllocations, AUnitCountingAStatusForTheFirstTimeTakesARecycledEntry)
{
    // Statuses past the quick ones live only in the unit's map.
    constexpr auto kFarStatus = static_cast<Status>(40);
    {
        World world;
        world.unit(world.team1(), At(0, 0)).setStatus(kFarStatus, 1);
    }
    World world;
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0));
    const std::uint64_t before = AllocationCount();
    u.setStatus(kFarStatus, 1);
    EXPECT_EQ(AllocationCount() - before, 0U);
    EXPECT_TRUE(u.checkStatus(kFarStatus));
}

TEST(SkillAllocations, TheEffectsHandedToMadeUnitsAreMadeAgainWithoutAllocating)
{
    World world;
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0));
    u.m_cardLevelEffect = std::make_shared<CardLevelEffect>();
    u.getMakeUnitEffects().reset();
    const std::uint64_t before = AllocationCount();
    const std::shared_ptr<const CardLevelEffect> effects = u.getMakeUnitEffects();
    EXPECT_EQ(AllocationCount() - before, 0U);
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->m_effectSelf.empty());
}

TEST(SkillAllocations, HitSplitsMadeAgainTakeNothingFromTheHeap)
{
    // Twenty angles: more than a split can copy on its stack. The nearest
    // split sorts the three enemies it finds by distance.
    std::string angles;
    for (int a = 0; a < 20; ++a)
        angles += (a ? ", " : "") + std::to_string(a * 15);
    const struct {
        const char* name;
        std::int32_t type;
        void (*split)(SkillTargetData&, FixVector3, FixVector3, Fix64, BattleUnitObject*, const HurtObject&,
                      BattleUnitObject*);
    } cases[]{{"angles", 1, &BulletFactory::CreateHitSplitBullet},
              {"nearest", 2, &BulletFactory::CreateNearestHitSplitBullet}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        UnitSetup setup = NamedUnit("caster");
        const std::string skin = R"({"skin": "arrow", "hit_split": [)" + angles +
            R"(], "hit_split_hurt": 50, "hit_split_type": )" + std::to_string(c.type) + "}";
        setup.skills = {
            Skill(50, json::array({Node({{5, Effects({{1, -20}})}, {8, 225}, {9, skin}, {20, 1}})}), {{9, 750}})};
        BattleUnitObject& caster = world.unit(world.team1(), At(0, 0), setup);
        BattleUnitObject& hit = world.unit(world.team2(), At(1, 0), NamedUnit("hit"));
        world.unit(world.team2(), At(4, 0), NamedUnit("far"));
        world.unit(world.team2(), At(2, 1), NamedUnit("near"));
        world.unit(world.team2(), At(1, 3), NamedUnit("middle"));
        SkillTargetData& node = *caster.m_normalAttack->getMainTarget();
        const HurtObject hurt = SkillFix::makeHurtObject(node, node.Effects(), nullptr);
        const auto split = [&] {
            c.split(node, At(1, 0), FixVector3::right, Fix64(3), &caster, hurt, &hit);
            // Every bullet flies out or lands, back in the node's cache.
            for (int i = 0; i < 600 && !BulletFactory::g_listBullets.empty(); ++i)
                GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen);
        };
        split();
        ASSERT_TRUE(BulletFactory::g_listBullets.empty());
        const std::uint64_t before = AllocationCount();
        c.split(node, At(1, 0), FixVector3::right, Fix64(3), &caster, hurt, &hit);
        EXPECT_EQ(AllocationCount() - before, 0U);
        EXPECT_EQ(BulletFactory::g_listBullets.size(), 20U) << "a bullet for each angle";
        GameData::g_bulletFactory->Clear();
    }
}

} // namespace
} // namespace SkillTest
