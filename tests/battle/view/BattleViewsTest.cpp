// The battle's one view set: without a set every view is the null object of
// its interface (it makes nothing and shows nothing), a set is installed and
// replaced as a whole with the views it leaves out null, and ResetBattle
// empties the scene's pools through the views and then leaves none behind.

#include "BuffViewsDouble.h"
#include "BulletViewsDouble.h"
#include "SkillTestWorld.h"

#include "battle/loop/BattleWorld.h"
#include "battle/view/BattleViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkillTest {
namespace {

class PoolViews : public BattleSceneViews {
public:
    void ClearFloatTexts() override { calls.emplace_back("texts"); }
    void ClearFloatAnimations() override { calls.emplace_back("animations"); }
    void ShowImageTips(std::string_view name) override { calls.emplace_back(name); }
    std::vector<std::string> calls;
};

class CountingTutorial : public TutorialView {
public:
    [[nodiscard]] bool HasUnitViews() const override { return true; }
};

TEST(BattleViews, WithoutASetEveryViewIsTheNullOneAndMakesNothing)
{
    World world; // its reset cleared the set
    EXPECT_FALSE(BattleViews::AnyInstalled());
    UnitSetup setup = NamedUnit("u");
    setup.skills = {SkillRows::Skill(21, json::array({SkillRows::Node({{1, 3}, {2, 0.5}, {3, 0}})}))};
    BattleUnitObject& u = world.unit(world.team1(), At(0, 0), setup);
    ASSERT_NE(u.m_normalAttack, nullptr);
    EXPECT_FALSE(BattleViews::Units().ShowsUnits());
    const UnitViews::Made made =
        BattleViews::Units().CreateUnitView(u, "u", UnitViews::Component::SoldierController, true);
    EXPECT_EQ(made.sceneObject, nullptr);
    EXPECT_EQ(made.view, nullptr);
    bool handed = false;
    BattleViews::Bullets().GetBullet("arrow", [&](BulletController&) { handed = true; });
    EXPECT_FALSE(handed);
    EXPECT_EQ(BattleViews::Skills().BindSkillController(*u.m_normalAttack, "[skill]1", "SkillController"), nullptr);
    // Every player has a view, the null one: nothing to test before a call.
    EXPECT_NE(world.team1().m_view, nullptr);
    EXPECT_NE(BattleViews::Players().Make(world.team1()), nullptr);
    EXPECT_FALSE(BattleViews::Tutorial().HasUnitViews());
    EXPECT_TRUE(BattleViews::Tutorial().IndicatorArrived());
}

TEST(BattleViews, ASetIsInstalledAndReplacedAsAWhole)
{
    World world;
    RecordingBulletViews bullets;
    RecordingBuffViews buffs;
    PoolViews scene;
    BattleViews::Install({.bullets = &bullets, .buffs = &buffs, .scene = &scene});
    EXPECT_TRUE(BattleViews::AnyInstalled());
    EXPECT_EQ(&BattleViews::Bullets(), &bullets);
    EXPECT_EQ(&BattleViews::Buffs(), &buffs);
    EXPECT_EQ(&BattleViews::Scene(), &scene);
    EXPECT_FALSE(BattleViews::Units().ShowsUnits()) << "left out: the null view";

    // A second set takes the place of the whole first one.
    CountingTutorial tutorial;
    BattleViews::Install({.tutorial = &tutorial});
    EXPECT_EQ(&BattleViews::Tutorial(), &tutorial);
    EXPECT_NE(&BattleViews::Bullets(), &bullets);
    EXPECT_NE(&BattleViews::Buffs(), &buffs);
    BattleViews::Scene().ShowImageTips("bt_tips_5");
    EXPECT_TRUE(scene.calls.empty());
    BattleViews::Clear();
    EXPECT_FALSE(BattleViews::AnyInstalled());
    EXPECT_FALSE(BattleViews::Tutorial().HasUnitViews());
}

TEST(BattleViews, ResetBattleEmptiesThePoolsThroughTheViewsAndLeavesNoneBehind)
{
    World world;
    RecordingBulletViews bullets;
    PoolViews scene;
    CountingTutorial tutorial;
    BattleViews::Install({.bullets = &bullets, .scene = &scene, .tutorial = &tutorial});
    ResetBattle(Packet::ROOM_SINGLE);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"texts", "animations"}));
    EXPECT_EQ(bullets.clears, 1) << "the battle's bullets cleared with their pool";
    EXPECT_FALSE(BattleViews::AnyInstalled());
    EXPECT_NE(&BattleViews::Bullets(), &bullets);
    EXPECT_NE(&BattleViews::Scene(), &scene);
    EXPECT_FALSE(BattleViews::Tutorial().HasUnitViews());
}

} // namespace
} // namespace SkillTest
