// sim-float: view positions of the unit and bullet view doubles
// Bullet views: asked for only when the maker or the target is rendered (line
// bullets always), bound and started when they arrive for the flight that
// asked, flying to the target view's hit point while the bullet aims at and
// lands on logic positions, ended at the target, handed back when their
// flight is over, and cleared with the battle's bullets. The bullets flying
// at a unit are listed on it until they land or it dies.

#include "BulletViewsDouble.h"
#include "SkillTestWorld.h"

#include "battle/model/bullet/BulletFactory.h"
#include "battle/model/bullet/BulletObject.h"
#include "battle/model/bullet/LineBulletObject.h"
#include "battle/model/skill/SkillFix.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"

namespace SkillTest {
namespace {

using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;

class BulletViewTest : public ::testing::Test {
protected:
    // A caster whose normal attack fires bullets of speed 3 with a 20-point
    // hurt and the given skin; reach 10.
    static BattleUnitObject& caster(World& w, const std::string& skin = R"({"skin": "arrow"})")
    {
        UnitSetup setup = NamedUnit("caster");
        setup.skills = {
            Skill(50, json::array({Node({{5, Effects({{1, -20}})}, {8, 225}, {9, skin}, {20, 1}})}), {{9, 750}})};
        return w.unit(w.team1(), At(0, 0), setup);
    }
    static SkillTargetData& node(BattleUnitObject& u) { return *u.m_normalAttack->getMainTarget(); }
    static void fire(BattleUnitObject& c, std::vector<BattleUnitObject*> targets)
    {
        std::vector<TargetObject> list;
        for (BattleUnitObject* t : targets)
            list.emplace_back(&c, t);
        BulletFactory::CreateBullet(node(c), &c, list, SkillFix::makeHurtObject(node(c), node(c).Effects(), nullptr));
    }
    static void pass() { GameData::g_bulletFactory->updateLogic(GameData::g_fixFrameLen); }

    // A caster with a rendered view and a target `x` ahead of it, nothing
    // fired yet; the caster lets go of its view before the view goes.
    struct RenderedCaster {
        explicit RenderedCaster(std::int32_t x) : cst(caster(w)), t(w.unit(w.team2(), At(x, 0), NamedUnit("t")))
        {
            makerView.inRender = true;
            cst.m_viewController = &makerView;
        }
        ~RenderedCaster() { cst.m_viewController = nullptr; }

        RecordingBulletViews views; // outlives the bullets' views
        World w;
        TestCommon::InstalledViews installed{{.bullets = &views}};
        PlacedUnitView makerView;
        BattleUnitObject& cst;
        BattleUnitObject& t;
    };
};

TEST_F(BulletViewTest, ASingleBulletAsksForAViewOnlyWhenOneOfItsUnitsIsRendered)
{
    const struct {
        const char* name;
        bool makerRendered;
        bool targetRendered;
        bool asked;
    } cases[]{{"neither rendered", false, false, false},
              {"the maker rendered", true, false, true},
              {"the target rendered", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBulletViews views; // outlives the bullets' views
        World w;
        const TestCommon::InstalledViews installed({.bullets = &views});
        PlacedUnitView makerView;
        PlacedUnitView targetView;
        makerView.inRender = c.makerRendered;
        targetView.inRender = c.targetRendered;
        BattleUnitObject& cst = caster(w);
        BattleUnitObject& t = w.unit(w.team2(), At(1, 0), NamedUnit("t"));
        cst.m_viewController = &makerView;
        t.m_viewController = &targetView;
        fire(cst, {&t});
        EXPECT_EQ(views.requests, c.asked ? std::vector<std::string>{"arrow"} : std::vector<std::string>{});
        EXPECT_EQ(BulletFactory::g_listBullets[0]->Controller() != nullptr, c.asked);
        cst.m_viewController = nullptr;
        t.m_viewController = nullptr;
    }
}

TEST_F(BulletViewTest, TheViewFliesToTheHitPointWhileTheBulletHitsOnLogicPositions)
{
    // The same shot with and without views: the bullet aims, flies and lands
    // the same way; only the view is sent to the hit point.
    struct Outcome {
        FixVector3 aim;
        int landsIn;
        Fix64 hp;
    };
    const auto shoot = [&](bool withViews, std::vector<std::string>* calls, std::optional<Engine::Vector3>* flyTo) {
        RecordingBulletViews views; // outlives the bullets' views
        World w;
        const TestCommon::InstalledViews installed({.bullets = &views});
        PlacedUnitView targetView;
        targetView.inRender = true;
        targetView.hitPoint = Engine::Vector3{5.0F, 1.5F, 7.0F};
        BattleUnitObject& cst = caster(w);
        BattleUnitObject& t = w.unit(w.team2(), At(1, 0), NamedUnit("t"));
        if (withViews)
            t.m_viewController = &targetView;
        fire(cst, {&t});
        BulletObject& bullet = *BulletFactory::g_listBullets[0];
        Outcome out{bullet.TargetPosition(), 0, Fix64::Zero};
        for (int i = 1; i <= 10 && !bullet.m_bKilled; ++i) {
            pass();
            out.landsIn = i;
        }
        out.hp = t.m_fixHp;
        if (withViews) {
            *calls = views.views.at(0)->calls;
            *flyTo = views.views.at(0)->flyTo;
            EXPECT_EQ(bullet.Controller(), nullptr) << "handed back on landing";
        }
        t.m_viewController = nullptr;
        return out;
    };
    std::vector<std::string> calls;
    std::optional<Engine::Vector3> flyTo;
    const Outcome headless = shoot(false, nullptr, nullptr);
    const Outcome viewed = shoot(true, &calls, &flyTo);
    EXPECT_EQ(headless.aim, At(1, 0));
    EXPECT_EQ(viewed.aim, headless.aim);
    EXPECT_EQ(viewed.landsIn, headless.landsIn);
    EXPECT_EQ(viewed.landsIn, 6);
    EXPECT_EQ(viewed.hp, headless.hp);
    EXPECT_EQ(viewed.hp, Fix64(80));
    ASSERT_TRUE(flyTo.has_value());
    EXPECT_EQ(flyTo->x, 5.0F);
    EXPECT_EQ(flyTo->z, 7.0F);
    EXPECT_EQ(calls, (std::vector<std::string>{"Bind", "Start", "OnEnd t"}));
}

TEST_F(BulletViewTest, AViewWithoutAHitPointToFlyToEndsAtOnce)
{
    RenderedCaster s(1);
    fire(s.cst, {&s.t});
    EXPECT_EQ(s.views.views.at(0)->calls, (std::vector<std::string>{"Bind", "Start ends"}));
    EXPECT_FALSE(s.views.views.at(0)->flyTo.has_value());
}

TEST_F(BulletViewTest, AViewArrivingAfterItsFlightGoesBackToThePool)
{
    const struct {
        const char* name;
        bool restarted; // the cached bullet flew again before the view came
    } cases[]{{"the flight ended", false}, {"the bullet flies a later flight", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderedCaster s(0);
        s.views.deferred = true;
        fire(s.cst, {&s.t});
        for (int i = 0; i < 3; ++i)
            pass();
        ASSERT_TRUE(BulletFactory::g_listBullets.empty());
        if (c.restarted) {
            s.cst.m_viewController = nullptr; // the new flight asks for none
            BulletObject* first = node(s.cst).GetFreeBullet();
            fire(s.cst, {&s.t});
            ASSERT_EQ(BulletFactory::g_listBullets[0].get(), first) << "the same bullet again";
        }
        s.views.Deliver();
        EXPECT_EQ(s.views.views.at(0)->calls, std::vector<std::string>{"Remove"});
        if (c.restarted) {
            EXPECT_EQ(BulletFactory::g_listBullets[0]->Controller(), nullptr);
        }
    }
}

TEST_F(BulletViewTest, ALineBulletsViewIsMovedByTheBulletAtItsOwnHeight)
{
    Engine::SteppedRuntime engine;
    RecordingBulletViews views; // outlives the bullets' views
    World w;
    const TestCommon::InstalledViews installed({.bullets = &views});
    Engine::GameObject* shown = Engine::GameObject::create("arrow");
    shown->transform().setLocalPosition(Engine::Vector3{0.0F, 2.5F, 0.0F});
    views.sceneObject = shown;
    BattleUnitObject& cst = caster(w, R"({"skin": "arrow", "split": [0]})");
    BattleUnitObject& far = w.unit(w.team2(), At(9, 0), NamedUnit("far"));
    fire(cst, {&far});
    LineBulletObject& bullet = static_cast<LineBulletObject&>(*BulletFactory::g_listBullets[0]);
    EXPECT_EQ(bullet.sceneObject(), shown);
    EXPECT_EQ(views.views[0]->calls, (std::vector<std::string>{"Bind", "MoverSpeed 0.000000", "Start"}));
    pass();
    const Engine::Vector3 expected = bullet.logicPosition().ToVector3<Engine::Vector3>();
    EXPECT_EQ(shown->transform().localPosition().x, expected.x);
    EXPECT_EQ(shown->transform().localPosition().z, expected.z);
    EXPECT_EQ(shown->transform().localPosition().y, 2.5F);
    bullet.updateRenderPosition(0.5F);
    EXPECT_EQ(views.views[0]->calls.back(), "Render");
}

TEST_F(BulletViewTest, ClearingTheBulletsDestroysTheirViewsAndEmptiesThePool)
{
    RenderedCaster s(5);
    fire(s.cst, {&s.t});
    const int clears = s.views.clears;
    GameData::g_bulletFactory->Clear();
    EXPECT_TRUE(BulletFactory::g_listBullets.empty());
    EXPECT_EQ(s.views.views.at(0)->calls.back(), "DestroySceneObject");
    EXPECT_EQ(s.views.clears, clears + 1);
}

TEST_F(BulletViewTest, ANodesDestructionHandsItsBulletsViewsBack)
{
    RenderedCaster s(5);
    fire(s.cst, {&s.t});
    BulletObject& bullet = *BulletFactory::g_listBullets[0];
    bullet.Clear();
    EXPECT_TRUE(bullet.m_bKilled);
    EXPECT_EQ(bullet.Controller(), nullptr);
    EXPECT_EQ(s.views.views.at(0)->calls.back(), "Remove");
}

TEST_F(BulletViewTest, AUnitListsTheBulletsFlyingAtItUntilTheyLandOrItDies)
{
    const struct {
        const char* name;
        bool dies;
    } cases[]{{"the bullet lands", false}, {"the target dies first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        BattleUnitObject& cst = caster(w);
        BattleUnitObject& t = w.unit(w.team2(), At(1, 0), NamedUnit("t"));
        fire(cst, {&t});
        fire(cst, {&t});
        ASSERT_EQ(t.m_listAttackMeBullet.size(), 2u);
        EXPECT_EQ(t.m_listAttackMeBullet[0], BulletFactory::g_listBullets[0].get());
        if (c.dies)
            t.killSelf();
        else
            for (int i = 0; i < 6; ++i)
                pass();
        EXPECT_TRUE(t.m_listAttackMeBullet.empty());
    }
}

} // namespace
} // namespace SkillTest
