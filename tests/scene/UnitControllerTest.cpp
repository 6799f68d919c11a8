// The unit view family: side colours and materials by troop (replays
// included), the render-scale steps when the maximum HP rises, the death and
// spawn effects' timing, the per-frame presentation (bars, invisibility,
// facing) and the removal through the pool. The views read the model and
// write its render scale only.

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "lockstep/CardType.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/ChangeImageColor.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/UnitView.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/unit/BuildingController.h"
#include "scene/unit/DieView.h"
#include "scene/unit/FSMControl.h"
#include "scene/unit/SoldierController.h"
#include "scene/unit/SpawnView.h"
#include "scene/unit/TowerLookAtTarget.h"
#include "scene/unit/UpdateAttackDistance.h"
#include "services/config/DownloadConfig.h"
#include "services/config/XMLManage.h"
#include "services/locale/LocaleManager.h"
#include "services/media/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::ColorSide;
using HotFix_Common::DieView;
using HotFix_Common::GameData;
using HotFix_Common::StateType;
using HotFix_Common::UnitControllerBase;
using LockStep::Fix64;

// ---- Side rules ---------------------------------------------------------------

TEST(UnitControllerSides, ColoursAndMaterialsByTroop)
{
    // `local`, `treasure` and `replay` are independent inputs; the rows pick the combinations
    // where one overrides another.
    struct Case {
        const char* name;
        std::int32_t troopId;
        bool local;
        bool treasure;
        bool replay;
        ColorSide side;
        const char* material;
    };
    // Outside a replay the local flag decides and the id does not matter: troop 2 is blue when
    // local. In a replay the id decides: troop 1 is blue even when not local, and troop 2 is red
    // even when local. A treasure troop is red in both, but has a material of its own, so side and
    // material cannot be derived from each other.
    const std::vector<Case> cases = {
        {"local troop", 1, true, false, false, ColorSide::Blue, "FriendMaterial"},
        {"local troop 2", 2, true, false, false, ColorSide::Blue, "FriendMaterial"},
        {"other troop", 2, false, false, false, ColorSide::Red, "EnemyMaterial"},
        {"troop 1 not local", 1, false, false, false, ColorSide::Red, "EnemyMaterial"},
        {"treasure troop", 0, false, true, false, ColorSide::Red, "TreasureMaterial"},
        {"replay troop 1 not local", 1, false, false, true, ColorSide::Blue, "FriendMaterial"},
        {"replay troop 2 local", 2, true, false, true, ColorSide::Red, "EnemyMaterial"},
        {"replay troop 3", 3, false, false, true, ColorSide::Red, "EnemyMaterial"},
        {"replay treasure troop", 0, false, true, true, ColorSide::Red, "TreasureMaterial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotFix_Common::Troop troop(c.troopId);
        troop.m_bHasLocal = c.local;
        troop.m_bTreasure = c.treasure;
        EXPECT_EQ(UnitControllerBase::SideOf(&troop, c.replay), c.side);
        EXPECT_EQ(UnitControllerBase::SkinMaterialOf(&troop, c.replay), c.material);
    }
    // Without a troop the side falls back to red, the side of everything that is not a friend.
    EXPECT_EQ(UnitControllerBase::SideOf(nullptr, false), ColorSide::Red);
    EXPECT_STREQ(UnitControllerBase::SkinOf(ColorSide::Blue), "blue");
    EXPECT_STREQ(UnitControllerBase::SkinOf(ColorSide::Red), "red");
}

// ---- Render-scale steps --------------------------------------------------------------

TEST(UnitControllerScale, FivePercentOfTheBaseSizePerRiseTenAtMost)
{
    struct Case {
        const char* name;
        // The inner list holds every value the maximum HP takes between two rendered frames.
        std::vector<std::vector<int>> frames; // the maximum HP seen at each step of each rendered frame
        // 0 can serve as the mark for "no step" because no real scale here is 0.
        std::vector<float> scales;            // the scale after each frame (0: unchanged)
    };
    // Base scale 1 x unit scale 1.1; the view was bound at 100 HP.
    const float b = 1.1F;
    // After n steps the scale is (1 + n / 20) x 1.1, so one step gives 1.05 x 1.1 = 1.155. In the
    // row with 120, 110, 120, 121 the first value takes a step and is remembered. The fall to 110
    // leaves the memory at 120, so the return to 120 is no rise, and 121 takes the second step.
    const std::vector<Case> cases = {
        {"three rises in three frames", {{110}, {120}, {130}}, {1.05F * b, 1.10F * b, 1.15F * b}},
        {"three rises between two frames", {{110, 120, 130}}, {1.05F * b}},
        {"a fall changes nothing", {{90}, {95}}, {0, 0}},
        {"a rise counts only past the last step", {{120}, {110}, {120}, {121}}, {1.05F * b, 0, 0, 1.10F * b}},
        {"the HP it was bound with", {{100}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ScaleStep keeps its memory in these two variables of the caller: the highest HP that
        // earned a step, and the number of steps. Both must live on from frame to frame and start
        // anew for each case.
        Fix64 cached(100);
        std::int32_t steps = 0;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Only the last value of a frame is seen: the view steps once per rendered frame.
            const std::optional<float> s =
                UnitControllerBase::ScaleStep(cached, steps, Fix64(c.frames[f].back()), 1.0F, 1.1F);
            // An empty result means the scale should be left alone, which differs from a result
            // equal to the present scale.
            if (c.scales[f] == 0.0F) {
                EXPECT_FALSE(s.has_value()) << "frame " << f;
            } else {
                ASSERT_TRUE(s.has_value()) << "frame " << f;
                EXPECT_FLOAT_EQ(*s, c.scales[f]) << "frame " << f;
            }
        }
    }
    // Ten steps at most: +50 %.
    Fix64 cached(100);
    // Twelve rises of 1 HP are offered. The first ten each add a step, the last two return
    // nothing, and `last` keeps the tenth: (10 / 20 + 1) x (2.0 x 1.0) = 3.0.
    std::int32_t steps = 0;
    std::optional<float> last;
    for (int i = 1; i <= 12; ++i)
        if (const auto s = UnitControllerBase::ScaleStep(cached, steps, Fix64(100 + i), 2.0F, 1.0F))
            last = s;
    EXPECT_EQ(steps, 10);
    ASSERT_TRUE(last.has_value());
    EXPECT_FLOAT_EQ(*last, 3.0F);
    // The float rule: (n / 20 + 1) x (base x unit), n a float.
    Fix64 c2(1);
    // Two steps are already taken and the HP goes from 1 to 2, so the formula is evaluated with n
    // = 3.
    std::int32_t n = 2;
    // Compared exactly and not nearly. The base and unit scales are multiplied first; another
    // order of the same factors can round differently and would fail here.
    EXPECT_EQ(*UnitControllerBase::ScaleStep(c2, n, Fix64(2), 0.7F, 1.3F), (3.0F / 20.0F + 1.0F) * (0.7F * 1.3F));
}

// ---- A view on a scene ----------------------------------------------------------------

std::shared_ptr<const Engine::SkeletonData> Figure()
{
    // Each action lasts 1 s, and the death timings further down count on that length. The skins
    // carry the names SkinOf returns, so a unit can be seen to change side.
    std::string animations;
    for (const char* name : {"stand", "run", "yun", "die", "die1", "attack1"})
        animations += std::string(animations.empty() ? "" : ",") + "\"" + name +
            "\":{\"duration\":1,\"bones\":{\"root\":{\"rotate\":[[0,0],[1,0]]}}}";
    return Engine::SkeletonData::parse("{\"name\":\"figure\",\"bones\":[{\"name\":\"root\"}],\"slots\":[],"
                                       "\"skins\":{\"default\":{},\"blue\":{},\"red\":{}},\"animations\":{" +
                                           animations + "}}",
                                       "figure");
}

// Holds one unit with its troop and player, and builds the scene objects round it. A test sets the
// fields of the model, steps the engine and reads the view, in that order, because the view picks
// up most changes in its frame update.
class UnitViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The replay flag is global, so it is saved here and put back in TearDown; a test that
        // sets it would otherwise change the side colours in later tests.
        m_replay = GameData::g_bReplayMode;
        GameData::g_bReplayMode = false;
        troop.m_bHasLocal = true;
        troop.m_bTreasure = false;
        player.m_troop = &troop;
        pool = HotFix_Common::LoadPreloadRes::getInstance();
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override
    {
        // The player belongs to the fixture, so the unit must not keep a pointer to it. The unit
        // is empty when a test has not called Make.
        if (unit)
            unit->m_player = nullptr;
        GameData::g_bReplayMode = m_replay;
    }

    // The unit (of `type`, 100 HP, scale 1.1) and its view object as the pool
    // builds it: the skeleton in its holder, the bars, the points and effects.
    template <class View>
    View* Make(::CardType type, bool withSkeleton = true, bool withParts = true)
    {
        // The fixture's pointers show the latest unit and view; calling Make again replaces them
        // while the earlier scene objects stay in the runtime.
        Engine::Runtime& rt = engine.runtime;
        auto row = std::make_shared<HotFix_Common::UnitBase>();
        row->m_id = 1001;
        row->m_unitType = type;
        row->m_unitScale = 1.1F;
        // These sizes come back in the expectations: height 2 at scale 1.1 puts the bars at 2 x
        // 1.1 + 0.1 = 2.3, and width 1 gives the skeleton's offset.
        row->m_unitHeight = Fix64(2);
        row->m_unitWidth = Fix64(1);
        // A hero needs its own class, since code that handles the hero type may expect that
        // object; the other types share the plain one.
        unit = type == ::CardType::Hero ? std::make_shared<HotFix_Common::UnitHero>()
                                        : std::make_shared<BattleUnitObject>();
        unit->m_type = type;
        unit->m_unitBase = row;
        // The same name as the view object's, and the key under which the tests count parked
        // objects.
        unit->m_strSkin = "figure";
        unit->m_player = &player;
        // Current and maximum HP start equal, so the bar is full, and 100 is the mark a later
        // maximum must pass to earn a scale step.
        unit->m_fixHp = unit->m_fixOrignalHp = Fix64(100);
        unit->m_fScale = 1.1F;
        unit->m_bIsInBattle = true;

        Engine::GameObject* view = rt.createObject("figure");
        auto* record = view->addComponent<HotFix_Common::UnitView>();
        view->addComponent<DieView>();
        view->addComponent<HotFix_Common::SpawnView>();
        // Without these children a test gets a view object that has its scripts but nothing for
        // them to find.
        if (withParts) {
            Engine::GameObject* canvas = rt.createObject("Canvas", &view->transform());
            canvas->addComponent<Engine::RectTransform>();
            canvas->addComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
            Engine::GameObject* list = rt.createObject("pnlSliderList", &canvas->transform());
            list->addComponent<Engine::RectTransform>();
            // Names and nesting matter: the bars are looked up by the path Canvas/pnlSliderList/
            // followed by the name.
            for (const char* name : {"sliderHp", "sliderDuration"}) {
                Engine::GameObject* s = rt.createObject(name, &list->transform());
                s->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 12.0F});
                // Starts full and tells no listeners, so a value other than 1 seen later was
                // written by the view.
                s->addComponent<Engine::Slider>()->setValueWithoutNotify(1.0F);
                // The kit's bars draw their value through the fill image.
                rt.createObject("Fill", &s->transform())->addComponent<Engine::Image>();
            }
            rt.createObject("MiniMapBox", &view->transform())
                ->addComponent<Engine::MeshRenderer>()
                ->setMesh(Engine::MeshRenderer::Primitive("Quad"));
            rt.createObject("HitPoint", &view->transform());
            rt.createObject("BulletFlashPoint", &view->transform());
            rt.createObject(DieView::kEffectChild, &view->transform());
            rt.createObject(HotFix_Common::SpawnView::kEffectChild, &view->transform());
        }
        if (withSkeleton) {
            Engine::GameObject* holder = rt.createObject("figure", &view->transform());
            // The skeleton sits one level below a holder of the same name, so the holder's
            // transform stays free of what is done to the drawn figure.
            Engine::GameObject* drawn = rt.createObject("figure", &holder->transform());
            skeleton = drawn->addComponent<Engine::SkeletonAnimation>();
            skeleton->setSkeletonData(Figure());
            // A building's picture is recorded in another field than a moving unit's; filling the
            // wrong one would leave the controller without a picture.
            if (type == ::CardType::Building)
                record->Building = drawn;
            else
                record->Animation = drawn;
        }
        // The outer object stands for the unit in the scene and carries the controller; the pooled
        // view object hangs below it and can be taken off again.
        object = rt.createObject(unit->m_strUniqueId);
        View* controller = object->addComponent<View>();
        // The unit is given first, then the links from the unit back to its object and controller,
        // then the view. InitView needs all of this in place, as it reads the unit for skin, scale
        // and bars.
        controller->SetUnit(*unit);
        unit->m_sceneObject = object;
        unit->m_viewController = controller;
        view->transform().setParent(&object->transform(), false);
        // Renamed before InitView, yet the pool goes on counting it under "figure", as the removal
        // tests show.
        view->setName("View");
        controller->InitView(*view);
        viewObject = view;
        return controller;
    }

    // Works once Make has run, and finds bars that are switched off as well. A null result means
    // that the path or the component is missing.
    [[nodiscard]] Engine::Slider* Slider(const char* name) const
    {
        Engine::Transform* t = viewObject->transform().find(std::string("Canvas/pnlSliderList/") + name);
        return t ? t->gameObject().getComponent<Engine::Slider>() : nullptr;
    }

    Engine::SteppedRuntime engine;
    HotFix_Common::Troop troop{1};
    HotFix_Common::Player player{1001, 0};
    std::shared_ptr<BattleUnitObject> unit;
    HotFix_Common::LoadPreloadRes* pool = nullptr;
    Engine::GameObject* object = nullptr;
    Engine::GameObject* viewObject = nullptr;
    // Stays null when Make is told to leave the skeleton out.
    Engine::SkeletonAnimation* skeleton = nullptr;

private:
    bool m_replay = false;
};

TEST_F(UnitViewTest, ABoundSoldierStandsInItsSideSkinWithItsBarAndStates)
{
    auto* view = Make<HotFix_Common::SoldierController>(::CardType::Soldier);
    EXPECT_FALSE(view->CheckViewAnimationIsNull());
    ASSERT_NE(skeleton->skeleton(), nullptr);
    // Track 0 carries the unit's current action; a freshly bound unit stands.
    EXPECT_EQ(skeleton->state()->current(0)->animationName(), "stand");
    // Blue follows from the troop being local, as set in SetUp.
    EXPECT_EQ(skeleton->skeleton()->skin() ? skeleton->skeleton()->skin()->name : std::string(), "blue");
    ASSERT_NE(Slider("sliderHp"), nullptr);
    EXPECT_TRUE(Slider("sliderHp")->gameObject().activeSelf());
    EXPECT_FALSE(Slider("sliderDuration")->gameObject().activeSelf()) << "no life time";
    // The bars stand at the unit's height times its scale, plus 0.1.
    EXPECT_FLOAT_EQ(view->HpCanvasRoot()->localPosition().y, 2.0F * 1.1F + 0.1F);
    // The skeleton: layer 15, its scale the unit's, back by 0.296875 of the width.
    EXPECT_EQ(skeleton->gameObject().layer(), 15);
    EXPECT_FLOAT_EQ(skeleton->transform().localPosition().z, -0.296875F);
    EXPECT_FLOAT_EQ(skeleton->transform().localScale().x, 1.1F);
    // The state machine: a move request runs "run".
    EXPECT_TRUE(view->FSMControlSetState(static_cast<std::int32_t>(StateType::MOVE), false));
    EXPECT_EQ(skeleton->state()->current(0)->animationName(), "run");
    // In a replay troop 2 is red, whoever is local.
    troop.m_troopId = 2;
    // The local flag is still set, so red here shows that the replay rule goes by the id. The skin
    // does not change until UpdateSkin is called; TearDown puts the flag back.
    GameData::g_bReplayMode = true;
    view->UpdateSkin();
    EXPECT_EQ(skeleton->skeleton()->skin()->name, "red");
}

TEST_F(UnitViewTest, EachFrameTheBarsAlphaFacingAndScaleFollowTheUnit)
{
    auto* view = Make<HotFix_Common::SoldierController>(::CardType::Soldier);
    // 25 of 100 HP should fill a quarter of the bar. Nothing changes on screen until the step
    // below.
    unit->m_fixHp = Fix64(25);
    unit->m_v3CurrentFaceDirection = {Fix64(-1), Fix64::Zero, Fix64::Zero};
    object->transform().setPosition({0.0F, 0.0F, 1.5F});
    engine.step(0.02);
    EXPECT_FLOAT_EQ(Slider("sliderHp")->value(), 0.25F);
    const auto* fill = Slider("sliderHp")->transform().find("Fill")->gameObject().getComponent<Engine::Image>();
    // The fill amount affects drawing just for the filled image type; with another type the bar
    // would look full at any value.
    EXPECT_EQ(fill->type(), Engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25F) << "the bar draws what it holds";
    // The draw order of the skeleton and the bars by depth.
    EXPECT_EQ(skeleton->sortingOrder(), HotFix_Common::ZOrderUtils::GetOrder(1.5F));
    // The canvas has an order of its own and must get the same one, or the bars of a unit further
    // back could cover a nearer one.
    EXPECT_EQ(viewObject->transform().find("Canvas")->gameObject().getComponent<Engine::Canvas>()->sortingOrder(),
              HotFix_Common::ZOrderUtils::GetOrder(1.5F));
    // The unit looks along negative x, so the figure is mirrored.
    EXPECT_EQ(view->ScaleX, -1.0F);
    EXPECT_FLOAT_EQ(view->GetScaleX(), -1.0F);
    // A forced facing flips the skeleton without changing ScaleX.
    unit->m_nFaceByForced = 1;
    // ScaleX keeps the unit's own facing, so when the force is lifted there is something to go
    // back to; GetScaleX tells what is drawn.
    engine.step(0.02);
    EXPECT_FLOAT_EQ(view->GetScaleX(), 1.0F);
    EXPECT_EQ(view->ScaleX, -1.0F);
    unit->m_nFaceByForced = 0;
    // Invisible with count 0: opaque; with count 1: alpha 0.2, set once.
    unit->setStatus(HotFix_Common::Status::Invisible, 0);
    engine.step(0.02);
    EXPECT_TRUE(view->m_bVisible);
    // No colour override at all is as good as one with full alpha, so both are accepted.
    EXPECT_FALSE(skeleton->propertyBlock().has("_Color") && skeleton->propertyBlock().getColor("_Color").a < 1.0F);
    unit->setStatus(HotFix_Common::Status::Invisible, 1);
    engine.step(0.02);
    EXPECT_FALSE(view->m_bVisible);
    EXPECT_FLOAT_EQ(skeleton->propertyBlock().getColor("_Color").a, 0.2F);
    unit->setStatus(HotFix_Common::Status::Invisible, -1);
    engine.step(0.02);
    EXPECT_FLOAT_EQ(skeleton->propertyBlock().getColor("_Color").a, 1.0F);
    // The maximum HP rises in three frames (twice in the last): three steps.
    for (const int hp : {150, 200}) {
        unit->m_fixOrignalHp = Fix64(hp);
        engine.step(0.02);
    }
    // Two writes before one frame. The view compares the last value with its memory and sees a
    // single rise, from 200 to 300.
    unit->m_fixOrignalHp = Fix64(250);
    unit->m_fixOrignalHp = Fix64(300);
    engine.step(0.02);
    // Three steps whatever the size of the rises: (3 / 20 + 1) x 1.1 = 1.265, although the maximum
    // HP has tripled. The bars then stand at 1.265 x 2 + 0.1 = 2.63.
    const float expected = (3.0F / 20.0F + 1.0F) * (1.0F * 1.1F);
    // The view writes this value into the model, the one field that flows back from scene to
    // battle.
    EXPECT_FLOAT_EQ(unit->m_fScale, expected);
    EXPECT_FLOAT_EQ(skeleton->transform().localScale().x, expected);
    EXPECT_FLOAT_EQ(view->HpCanvasRoot()->localPosition().y, expected * 2.0F + 0.1F);
    EXPECT_EQ(view->m_cacheAnimationIndex, 3);
}

TEST_F(UnitViewTest, ABuildingWithoutReachNeverTurns)
{
    auto* view = Make<HotFix_Common::BuildingController>(::CardType::Building);
    EXPECT_FALSE(view->CheckViewAnimationIsNull());
    unit->m_v3CurrentFaceDirection = {Fix64(-1), Fix64::Zero, Fix64::Zero};
    engine.step(0.02);
    // Make sets no attack distance, so this building has nothing to aim at and keeps its facing
    // although the unit looks left.
    EXPECT_EQ(view->ScaleX, 1.0F);
    // The row is shared and read-only to the unit, so it is copied, given a reach of 3 and swapped
    // in. The view reads the row anew each frame and turns in the next one.
    unit->m_unitBase = [&] {
        auto row = std::make_shared<HotFix_Common::UnitBase>(*unit->m_unitBase);
        row->m_unitAtkDistance = Fix64(3);
        return row;
    }();
    engine.step(0.02);
    EXPECT_EQ(view->ScaleX, -1.0F);
}

TEST_F(UnitViewTest, AKilledUnitLeavesThroughThePoolOnceItsSkillAndDeathAreOver)
{
    auto* view = Make<HotFix_Common::SoldierController>(::CardType::Soldier);
    // The pool may already hold objects of this name, so the tests look at the difference and not
    // at the count.
    const std::size_t parked = pool->ParkedCount("figure");
    unit->m_bKilled = true;
    view->OnDie();
    EXPECT_EQ(view->fSMControl->Type(), StateType::DEAD);
    // The die view plays for 2 s after its death action (1 s long), on a
    // skeleton of its effect (the unit's own is hidden at the death).
    DieView* die = viewObject->getComponent<DieView>();
    auto* effect =
        engine.runtime.createObject("death", &die->View.get()->transform())->addComponent<Engine::SkeletonAnimation>();
    effect->setSkeletonData(Figure());
    // Wired by hand, since the fixture's effect child is empty; the die view takes its 1 s action
    // from this skeleton.
    die->skeletonAnimation = effect;
    die->Play(2.0F);
    EXPECT_TRUE(die->IsPlaying());
    engine.steps(25, 0.1); // 2.5 s: the action ended at 1 s, 1.5 s of the 2 s wait
    // While the effect plays, the killed unit must keep its links and its view must stay out of
    // the pool, or the effect would vanish halfway.
    EXPECT_EQ(unit->m_viewController, view);
    EXPECT_EQ(pool->ParkedCount("figure"), parked);
    // 0.6 s more makes 3.1 s in all, just past the 1 s action and the 2 s wait.
    engine.steps(6, 0.1);
    EXPECT_FALSE(die->IsPlaying());
    // Removed in that frame: the view object parked, the unit's link gone.
    EXPECT_EQ(pool->ParkedCount("figure"), parked + 1);
    EXPECT_EQ(unit->m_viewController, nullptr);
    EXPECT_EQ(unit->m_sceneObject, nullptr);
}

TEST_F(UnitViewTest, AKilledUnitWithoutDeathEffectGoesAtTheNextFrame)
{
    Make<HotFix_Common::SoldierController>(::CardType::Soldier);
    const std::size_t parked = pool->ParkedCount("figure");
    // Neither OnDie nor the die view's Play is called and no skill is running, so nothing holds
    // the removal back and one frame is enough.
    unit->m_bKilled = true;
    engine.step(0.02);
    EXPECT_EQ(pool->ParkedCount("figure"), parked + 1);
    EXPECT_EQ(unit->m_viewController, nullptr);
}

// ---- Sounds and voices ------------------------------------------------------------

// A unit view with the client's audio manager, its settings in a folder of
// its own and every clip load recorded as "bundle/name".
class UnitSoundTest : public UnitViewTest {
protected:
    void SetUp() override
    {
        UnitViewTest::SetUp();
        // The path and the locale are global like the replay flag, and are kept for TearDown.
        m_savedPath = DownloadConfig::downLoadPath;
        m_savedLocale = LocaleManager::CurrentLocale;
        // The fixture's address in the name keeps this folder apart from that of another fixture
        // alive in the same process.
        m_dir = std::filesystem::temp_directory_path() /
            ("unit-sound-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
        // Set before the settings object is reset and the audio manager made, so both work from
        // the test's folder. Without the reset, settings already read from another folder would
        // stay in force.
        DownloadConfig::downLoadPath = m_dir.string();
        XMLManage::ResetInstance();
        // The locale becomes part of the bundle name a voice is loaded from.
        LocaleManager::CurrentLocale = "en-us";
        // Notes the request and does not call back, so no clip arrives and nothing has to be
        // played. The tests judge sounds by what was asked for.
        AudioManager::SetClipLoader(
            [this](const std::string& bundle, const std::string& name, Engine::Handle<Engine::Object>,
                   std::function<void(std::shared_ptr<Engine::AudioClip>)>) { loads.push_back(bundle + "/" + name); });
        engine.runtime.createObject("Audio")->addComponent<AudioManager>();
        ASSERT_NE(AudioManager::Am.get(), nullptr);
    }
    void TearDown() override
    {
        // The manager goes first, with a frame to finish, while the loader it may call is still in
        // place.
        if (AudioManager* audio = AudioManager::Am.get())
            audio->gameObject().destroy();
        engine.step(0.02);
        // The loader holds a pointer to this fixture and must not outlive it.
        AudioManager::SetClipLoader({});
        XMLManage::ResetInstance();
        DownloadConfig::downLoadPath = m_savedPath;
        LocaleManager::CurrentLocale = m_savedLocale;
        std::error_code ec;
        // With the error code argument a folder that cannot be removed is no exception, so the
        // rest of the clean-up still runs.
        std::filesystem::remove_all(m_dir, ec);
        UnitViewTest::TearDown();
    }

    // A soldier made the way `made` says, its card's voice `voice`, on screen or not.
    HotFix_Common::SoldierController* Soldier(HotFix_Common::UnitCreateType made, const char* voice, bool seen)
    {
        auto* view = Make<HotFix_Common::SoldierController>(::CardType::Soldier);
        engine.step(0.02); // the spawn of InitView, without a card
        // The unit sees its row as read-only, but Make created it as a plain object, so writing
        // through the cast is allowed.
        auto row = std::const_pointer_cast<HotFix_Common::UnitBase>(unit->m_unitBase);
        // The voice is spliced into the JSON text as it is, so it must hold no quotes or
        // backslashes. The card comes after the first frame, so that the spawn in InitView finds
        // no voice to speak.
        row->m_cardBase = std::make_shared<HotFix_Common::CardBase>(
            std::string(R"([1001, 0, 1, 1, 1, 2, 1, 0, "", 1, 0, 0, [[1, "[[], [], []]", ""]], ")") + voice +
            R"(", ""])");
        unit->m_unitCreateType = made;
        if (HotFix_Common::VisibleTrigger* trigger = view->vt.get())
            trigger->bIsVisible = seen;
        // Drops whatever was asked for while the soldier was built, so a test sees just the loads
        // it causes itself.
        loads.clear();
        return view;
    }

    std::vector<std::string> loads;

private:
    std::filesystem::path m_dir;
    std::string m_savedPath;
    std::string m_savedLocale;
};

TEST_F(UnitSoundTest, ASoundPlaysOnlyForAUnitOnScreenAndNeverForNull)
{
    struct Case {
        const char* name;
        bool seen;
        std::vector<std::string> loads;
    };
    // An effect name is looked up in the music/effects bundle. "null" is text found in the data
    // and means no sound, the same as an empty name.
    const std::vector<Case> cases = {
        {"hit_blade", true, {"music/effects/hit_blade"}},
        {"hit_blade", false, {}},
        {"null", true, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.seen ? " seen" : " unseen"));
        auto* view = Soldier(HotFix_Common::UnitCreateType::Card, "null", c.seen);
        // Without a trigger the helper could not have applied `seen`, and the rows for an unseen
        // unit would prove nothing.
        ASSERT_NE(view->vt.get(), nullptr);
        view->PlaySound(c.name);
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(UnitSoundTest, AUnitFromACardSpeaksItsVoiceAFrameAfterItSpawns)
{
    using Made = HotFix_Common::UnitCreateType;
    struct Case {
        const char* name;
        Made made;
        const char* voice;
        bool seen;
        bool speaks;
    };
    // The first three origins speak. The next two have the same voice and are on screen, so their
    // silence comes from the origin alone; the last three fail on visibility or on the voice
    // itself.
    const std::vector<Case> cases = {
        {"from a card", Made::Card, "voice_footman", true, true},
        {"from a treasure", Made::Treasure, "voice_footman", true, true},
        {"from the arsenal tower", Made::ArsenalTower, "voice_footman", true, true},
        {"from the map", Made::Map, "voice_footman", true, false},
        {"made by a skill", Made::None, "voice_footman", true, false},
        {"off screen", Made::Card, "voice_footman", false, false},
        {"a card without a voice", Made::Card, "null", true, false},
        {"a card with an empty voice", Made::Card, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = Soldier(c.made, c.voice, c.seen);
        view->ShowSpawn();
        // ShowSpawn leaves the voice for the next frame, so the request must not show up inside
        // the call.
        EXPECT_TRUE(loads.empty()) << "not before the next frame";
        engine.step(0.02);
        if (c.speaks)
            EXPECT_EQ(loads, (std::vector<std::string>{"locale/voice.en-us/voice_footman.wav"}));
        else
            EXPECT_TRUE(loads.empty());
    }
}

TEST(DieViewTiming, DelayCountsForItsTimeAndPlayWaitsForTheAction)
{
    struct Case {
        const char* name;
        bool skeleton;
        // One number selects the call: zero or more goes to Play, a negative one to Delay with a
        // fixed 4 s.
        float play; // < 0: Delay(4)
        double playingUntil;
    };
    // Play counts from the end of the action: 1 s + 2 s = 3 s. Delay counts from the call and
    // ignores the action, so it ends at 4 s and not at 5.
    const std::vector<Case> cases = {
        {"Play(0) ends with the 1 s action", true, 0.0F, 1.0},
        {"Play(2) ends 2 s after it", true, 2.0F, 3.0},
        {"Delay(4) counts for 4 s", true, -1.0F, 4.0},
        {"nothing to play ends at once", false, 0.0F, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SteppedRuntime engine;
        Engine::GameObject* view = engine.runtime.createObject("view");
        Engine::GameObject* effect = engine.runtime.createObject(DieView::kEffectChild, &view->transform());
        auto* die = view->addComponent<DieView>();
        // The effect hides itself in its first frame; had Play come before it, that frame would
        // have hidden what Play had just shown.
        engine.step(0.05);
        EXPECT_FALSE(effect->activeSelf()) << "hidden at its first frame";
        if (c.skeleton) {
            auto* s = engine.runtime.createObject("skeleton")->addComponent<Engine::SkeletonAnimation>();
            s->setSkeletonData(Figure());
            die->skeletonAnimation = s;
        }
        if (c.play < 0.0F)
            die->Delay(4.0F);
        else
            die->Play(c.play);
        // 0.0 is written as such in the table, so the exact comparison holds. IsPlaying must be
        // false straight after the call, with no frame run.
        if (c.playingUntil == 0.0) {
            EXPECT_FALSE(die->IsPlaying());
            continue;
        }
        // Play has to show the effect at once; for Delay the check is waived.
        EXPECT_TRUE(effect->activeSelf() || c.play < 0.0F);
        double t = 0.0;
        // The limit of 10 s ends the loop if playing does not stop, and the comparison below then
        // fails.
        while (die->IsPlaying() && t < 10.0) {
            engine.step(0.05);
            t += 0.05;
        }
        // The end is noticed at a frame boundary, so it may be one 0.05 s frame off; the extra
        // 0.001 covers rounding.
        EXPECT_NEAR(t, c.playingUntil, 0.051);
    }
}

TEST_F(UnitViewTest, AViewObjectWithoutItsPartsIsLoggedAndItsStepsSkipped)
{
    // Neither skeleton nor child objects: the controller still gets its unit and a view object,
    // but finds nothing in it.
    auto* view = Make<HotFix_Common::SoldierController>(::CardType::Soldier, false, false);
    EXPECT_TRUE(view->CheckViewAnimationIsNull());
    EXPECT_FALSE(view->HasHitPoint());
    EXPECT_EQ(view->HpCanvasRoot(), nullptr);
    // Twice the bound HP would normally earn a step to 1.05 x 1.1, so the unchanged scale shows
    // that the step was skipped.
    unit->m_fixOrignalHp = Fix64(200);
    engine.steps(3, 0.02);
    EXPECT_FLOAT_EQ(unit->m_fScale, 1.1F) << "no picture, no scale step";
    // The state machine works without a picture, so the unit's logic can go on asking for states.
    EXPECT_TRUE(view->FSMControlSetState(static_cast<std::int32_t>(StateType::IDLE), false));
}

TEST(UnitScripts, TheSpawnEffectShowsInTheSidesColourAndIsHiddenUntilThen)
{
    for (const ColorSide side : {ColorSide::Blue, ColorSide::Red}) {
        SCOPED_TRACE(static_cast<int>(side));
        Engine::SteppedRuntime engine;
        Engine::GameObject* view = engine.runtime.createObject("view");
        auto* spawn = view->addComponent<HotFix_Common::SpawnView>();
        Engine::GameObject* effect =
            engine.runtime.createObject(HotFix_Common::SpawnView::kEffectChild, &view->transform());
        Engine::GameObject* ring = engine.runtime.createObject("ring", &effect->transform());
        auto* image = ring->addComponent<Engine::Image>();
        auto* colour = ring->addComponent<HotFix_Common::ChangeImageColor>();
        // The frame that hides the effect has to pass before Show, for the same reason as with the
        // die view.
        engine.step(0.02);
        EXPECT_FALSE(effect->activeSelf()) << "hidden at its first frame";
        spawn->Show(side);
        EXPECT_TRUE(effect->activeSelf());
        // Read from the component, so the test follows if its colours are changed.
        const Engine::Color expected = side == ColorSide::Blue ? colour->ColorBlue : colour->ColorRed;
        EXPECT_EQ(image->color().r, expected.r);
        EXPECT_EQ(image->color().b, expected.b);
    }
}

TEST(UnitScripts, TheRangeCircleScalesToTheAttackDistance)
{
    Engine::SteppedRuntime engine;
    auto* range = engine.runtime.createObject("range")->addComponent<HotFix_Common::UpdateAttackDistance>();
    // The scale is a fifth of the distance: 3 / 5 = 0.6, on both ground axes.
    range->SetAttackDistance(Fix64(3));
    EXPECT_FLOAT_EQ(range->transform().localScale().x, 0.6F);
    EXPECT_FLOAT_EQ(range->transform().localScale().z, 0.6F);
    // A unit without reach gets a circle of size 0, which cannot be seen, and not one left at its
    // former size.
    range->SetAttackDistance(Fix64::Zero);
    EXPECT_FLOAT_EQ(range->transform().localScale().y, 0.0F);
}

TEST_F(UnitViewTest, TheTurretTurnsTowardTheRunningSkillsTargetInTheHorizontalPlane)
{
    Make<HotFix_Common::BuildingController>(::CardType::Building);
    auto* turret =
        engine.runtime.createObject("turret", &object->transform())->addComponent<HotFix_Common::TowerLookAtTarget>();
    turret->SetUnit(*unit);
    // The target: a unit whose view stands at (3, 0, 0), the turret at 2 up.
    Engine::SteppedRuntime& rt = engine;
    Engine::GameObject* targetObject = rt.runtime.createObject("target");
    targetObject->transform().setPosition({3.0F, 0.0F, 0.0F});
    auto* targetView = targetObject->addComponent<HotFix_Common::SoldierController>();
    auto target = std::make_shared<BattleUnitObject>();
    target->m_fixv3LogicPosition = {Fix64(3), Fix64::Zero, Fix64::Zero};
    // The target gets its unit, the link back and a view, so that it counts as standing in the
    // scene; a bare view object is enough for that.
    targetView->SetUnit(*target);
    target->m_viewController = targetView;
    Engine::GameObject* targetViewObject = rt.runtime.createObject("View", &targetObject->transform());
    targetView->InitView(*targetViewObject);
    turret->transform().setPosition({0.0F, 2.0F, 0.0F});
    // A frame without a running skill, to record where the turret points when it has no target.
    engine.step(0.02);
    const Engine::Vector3 before = turret->transform().forward();
    auto row =
        std::make_shared<const HotFix_Common::SkillBase>("[1, \"skill\", 1, 0, \"\", 1.0, \"\", 0, 0, 0, 0, 0, []]");
    HotFix_Common::SkillData skill(HotFix_Common::SkillType::Normal, unit.get(), row, nullptr, nullptr);
    skill.StartTarget(target.get());
    // The unit holds a plain pointer to a local variable, which is why it is taken back at the end
    // of the test.
    unit->m_currentSkill = &skill;
    engine.step(0.02);
    const Engine::Vector3 facing = turret->transform().forward();
    // Aimed straight at the target from 2 up, the direction would be (3, -2, 0) / 3.61, or about
    // (0.83, -0.55, 0). Using the turret's own height for the target leaves (1, 0, 0).
    EXPECT_NEAR(facing.x, 1.0F, 1e-4F);
    EXPECT_NEAR(facing.y, 0.0F, 1e-4F) << "the own height: no tilt";
    EXPECT_NEAR(before.x, 0.0F, 1e-4F) << "no skill, no turn";
    // The skill and the target end with this function while the unit and the scene live on in the
    // fixture, so the links are cut first.
    unit->m_currentSkill = nullptr;
    target->m_viewController = nullptr;
}

} // namespace
