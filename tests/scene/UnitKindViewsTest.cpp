// The hero, soldier, magic and structure views: the hero's hand table (and
// a hero the table does not list), its shadow and light, raising and
// throwing a card and the flights from the hand; the death timings by unit;
// the magic effect's wait and its following of a target; the arsenal
// tower's start animation and adopted card. Parts load through a loader that
// holds them until the test lets them arrive.

#include "SkillTestWorld.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/nav/AStarPath.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/model/unit/UnitManager.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "lockstep/CardType.h"
#include "scene/cards/CardPlaceAnimationBinder.h"
#include "scene/cards/PlaceAnimation.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/AutoSortingOrder.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/ArsenalTowerController.h"
#include "scene/unit/ArsenalTowerLight.h"
#include "scene/unit/BattleHeroStrengthProgressBar.h"
#include "scene/unit/CrystalController.h"
#include "scene/unit/DieView.h"
#include "scene/unit/HeroController.h"
#include "scene/unit/MagicController.h"
#include "scene/unit/SoldierController.h"
#include "scene/unit/SpawnView.h"
#include "services/locale/LocaleManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::DieView;
using HotFix_Common::GameData;
using HotFix_Common::HeroController;
using LockStep::Fix64;

// ---- Tables -----------------------------------------------------------------------

TEST(HeroViewTables, HandPositionsByHeroAndAnyOtherIdTakesTheFirst)
{
    // One row per hand lookup. `id` and `hero` are separate inputs because a listed id counts only
    // for a hero: the last row passes 3002 with `hero` false and still expects the first position,
    // not the one listed for 3002.
    struct Case {
        const char* name;
        std::int32_t id;
        bool hero;
        Engine::Vector3 hand;
    };
    const Engine::Vector3 first{0.32F, 1.54F, 0.0F};
    // 3000 and 3004 sit just outside the listed ids 3001 to 3003. The two limits are there for a
    // lookup that works out an index as id minus 3001: at the lowest int32 that subtraction would
    // overflow before any range check could reject the result.
    const std::vector<Case> cases = {
        {"3001", 3001, true, first},
        {"3002", 3002, true, {0.3F, 1.5F, 0.0F}},
        {"3003", 3003, true, {0.29F, 1.41F, 0.0F}},
        {"one past the table", 3004, true, first},
        {"one before it", 3000, true, first},
        {"no id", 0, true, first},
        {"the lowest id", std::numeric_limits<std::int32_t>::min(), true, first},
        {"the highest id", std::numeric_limits<std::int32_t>::max(), true, first},
        {"a unit that is no hero", 3002, false, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Vector3 hand = HeroController::HandOffset(c.id, c.hero);
        EXPECT_FLOAT_EQ(hand.x, c.hand.x);
        EXPECT_FLOAT_EQ(hand.y, c.hand.y);
        EXPECT_FLOAT_EQ(hand.z, c.hand.z);
    }
}

TEST(HeroViewTables, TheShadowIsBlueForTheLocalTroopAndInAReplayForTroopOne)
{
    struct Case {
        const char* name;
        std::int32_t troop;
        bool local;
        bool replay;
        const char* shadow;
    };
    // Outside a replay only `local` decides, so troop 2 is blue when local. In a replay only the
    // troop number decides: the last row is still marked local and yet expects red, which fails if
    // the local flag is looked at before the replay flag.
    const std::vector<Case> cases = {
        {"local troop", 2, true, false, "ProjectorHeroShadowBlue"},
        {"other troop", 1, false, false, "ProjectorHeroShadowRed"},
        {"replay troop 1", 1, false, true, "ProjectorHeroShadowBlue"},
        {"replay troop 2, the recorder's", 2, true, true, "ProjectorHeroShadowRed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeroController::ShadowTemplate(c.troop, c.local, c.replay), c.shadow);
    }
}

TEST(HeroViewTables, TheStrengthBarShowsTheShareOfTheMaximum)
{
    using HotFix_Common::BattleHeroStrengthProgressBar;
    EXPECT_FLOAT_EQ(BattleHeroStrengthProgressBar::Progress(50, 100), 0.5F);
    EXPECT_FLOAT_EQ(BattleHeroStrengthProgressBar::Progress(100, 100), 1.0F);
    EXPECT_FLOAT_EQ(BattleHeroStrengthProgressBar::Progress(0, 100), 0.0F);
    // A maximum of zero has to be caught before the division, since 5 / 0 as floats would give
    // infinity for the slider instead of 0.
    EXPECT_FLOAT_EQ(BattleHeroStrengthProgressBar::Progress(5, 0), 0.0F) << "no maximum, no division";
}

TEST(ArsenalTowerViewTables, TheStartAnimationIsNamedByTheLocale)
{
    for (const char* suffix : {"en_US", "es_ES", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(HotFix_Common::ArsenalTowerController::StartAnimationName(suffix),
                  std::string("ArsenalTower-") + suffix);
    }
}

// ---- Views on a scene --------------------------------------------------------------

// A figure with every animation the views play; with the hand bone "guang-1"
// when `hand`.
std::shared_ptr<const Engine::SkeletonData> Figure(bool hand)
{
    // Builds the JSON members one after another, with a comma before each but the first. The
    // root's rotation goes from 0 to 0, so nothing moves, but the animation lasts 0.5 s. The step
    // counts in the tests below depend on that length: 30 steps of 0.02 s are 0.6 s and run past
    // one animation. Change the duration and those counts have to change too.
    std::string animations;
    for (const char* name :
         {"stand", "run", "yun", "die", "die1", "attack1", "attack3-1", "attack3-2", "attack3-3", "huadong", "guang-1"})
        animations += std::string(animations.empty() ? "" : ",") + "\"" + name +
            "\":{\"duration\":0.5,\"bones\":{\"root\":{\"rotate\":[[0,0],[0.5,0]]}}}";
    // Leaving out the bone is how a test gets a hero without a light. The animation called
    // "guang-1" is in both variants, so only the bone makes the difference.
    const std::string bones =
        hand ? R"([{"name":"root"},{"name":"guang-1","parent":"root","x":30,"y":120}])" : R"([{"name":"root"}])";
    // The skins are empty: the tests check only which skin name is set, and setting one needs the
    // name to exist in the data.
    return Engine::SkeletonData::parse("{\"name\":\"figure\",\"bones\":" + bones +
                                           ",\"slots\":[],\"skins\":{\"default\":{},\"blue\":{},\"red\":{},"
                                           "\"purple\":{}},\"animations\":{" +
                                           animations + "}}",
                                       "figure");
}

// Parts made on request; they arrive when the test says so.
class HeldLoader final : public HotFix_Common::PoolLoader {
public:
    explicit HeldLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    // Notes the request at once but only queues the callback, so a test can look at a view in the
    // state before its parts have come.
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        requests.push_back(bundle + "/" + name);
        m_waiting.emplace_back(name, std::move(callback));
    }
    void CreateSkeleton(const std::string& bundle, const std::string& name, Callback callback) override
    {
        requests.push_back(bundle + "/" + name);
        // The "skeleton " prefix carries the kind of part through the shared queue to `Make`.
        // `requests` gets the plain bundle and name, so a test asks for both kinds in the same
        // form.
        m_waiting.emplace_back("skeleton " + name, std::move(callback));
    }
    void Arrive()
    {
        // The queue is moved out before the first callback runs. A callback may ask for another
        // part, which would grow `m_waiting` and invalidate an iteration over it; this way the new
        // request waits for the next `Arrive`. The `clear` puts the moved-from vector into a known
        // empty state.
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto& [name, callback] : waiting)
            callback(Make(name));
    }
    // Searches the whole history, which is not emptied when the parts arrive. To show that nothing
    // new was asked for, compare the size of `requests` before and after instead.
    [[nodiscard]] bool Requested(const std::string& what) const
    {
        return std::find(requests.begin(), requests.end(), what) != requests.end();
    }
    std::vector<std::string> requests;
    // Handles instead of plain pointers, because views may destroy what they were given; a handle
    // to an object that is gone yields null, which `MadeNamed` relies on.
    std::vector<Engine::Handle<Engine::GameObject>> made;

private:
    Engine::GameObject* Make(const std::string& name)
    {
        Engine::GameObject* o = nullptr;
        if (name.starts_with("skeleton ")) {
            // Nine is the length of "skeleton " with its space, so "skeleton imp" becomes an
            // object named "imp".
            o = m_runtime.createObject(name.substr(9));
            o->addComponent<Engine::SkeletonAnimation>()->setSkeletonData(Figure(false));
        } else {
            o = m_runtime.createObject(name);
            if (name.starts_with("ProjectorHeroShadow")) {
                // The shadow is the one made part that needs content: the bar component and a
                // slider child under the name the test looks up. The slider starts at 1, so a
                // later 0.25 can only come from the bar's update.
                o->addComponent<HotFix_Common::BattleHeroStrengthProgressBar>();
                Engine::GameObject* bar = m_runtime.createObject("sliderStrength", &o->transform());
                bar->addComponent<Engine::RectTransform>();
                bar->addComponent<Engine::Slider>()->setValueWithoutNotify(1.0F);
            }
        }
        made.emplace_back(o);
        return o;
    }
    Engine::Runtime& m_runtime;
    std::vector<std::pair<std::string, Callback>> m_waiting;
};

// Scene fixture for the view tests. `Make` builds a unit with its view and leaves the results in
// `unit`, `object`, `viewObject` and `skeleton`. These describe the latest unit only; a second
// `Make` in the same test overwrites them.
class UnitKindViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The replay flag and the maximum strength are globals shared by the whole test program,
        // so they are saved before the first change and put back in `TearDown`.
        m_replay = GameData::g_bReplayMode;
        m_maxStrength = GameData::g_nMaxStrength;
        GameData::g_bReplayMode = false;
        // With a local troop that is no treasure troop, the views made here take the blue side
        // unless a test changes the flags first.
        troop.m_bHasLocal = true;
        troop.m_bTreasure = false;
        player.m_troop = &troop;
        pool = HotFix_Common::LoadPreloadRes::getInstance();
        ASSERT_NE(pool, nullptr);
        loader = std::make_shared<HeldLoader>(engine.runtime);
        pool->SetLoader(loader);
    }
    void TearDown() override
    {
        if (unit)
            unit->m_player = nullptr;
        // The pool is reached through `getInstance` and is not part of the fixture, while the
        // loader refers to this fixture's runtime. Without this line the pool would keep a loader
        // whose runtime ends with the test.
        pool->SetLoader(nullptr);
        GameData::g_bReplayMode = m_replay;
        GameData::g_nMaxStrength = m_maxStrength;
    }

    // The unit (of `type` and unit id `id`) and its view object as the pool
    // builds it; a figure with the hand bone when `hand`.
    template <class View>
    View* Make(::CardType type, std::int32_t id, bool hand = true)
    {
        Engine::Runtime& rt = engine.runtime;
        auto row = std::make_shared<HotFix_Common::UnitBase>();
        row->m_id = id;
        row->m_unitType = type;
        row->m_unitScale = 1.0F;
        row->m_unitHeight = Fix64(2);
        row->m_unitWidth = Fix64(1);
        // The hero must really be a `UnitHero`, since the strength test casts `unit` down to that
        // type with a static cast, which checks nothing at run time.
        unit = type == ::CardType::Hero ? std::make_shared<HotFix_Common::UnitHero>()
                                        : std::make_shared<BattleUnitObject>();
        unit->m_type = type;
        unit->m_unitBase = row;
        unit->m_strSkin = "figure";
        unit->m_player = &player;
        // Current and original health start equal, so the health bar is full until a test lowers
        // `m_fixHp`; 100 makes the share easy to read, as 40 then means 0.4.
        unit->m_fixHp = unit->m_fixOrignalHp = Fix64(100);
        unit->m_fixAttackSpeed = Fix64::One;
        unit->m_bIsInBattle = true;

        Engine::GameObject* view = rt.createObject("figure");
        auto* record = view->addComponent<HotFix_Common::UnitView>();
        view->addComponent<DieView>();
        view->addComponent<HotFix_Common::SpawnView>();
        Engine::GameObject* canvas = rt.createObject("Canvas", &view->transform());
        canvas->addComponent<Engine::RectTransform>();
        canvas->addComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
        // The names and the nesting matter: the tests look up the health bar by the path
        // "Canvas/pnlSliderList/sliderHp".
        Engine::GameObject* list = rt.createObject("pnlSliderList", &canvas->transform());
        list->addComponent<Engine::RectTransform>();
        for (const char* name : {"sliderHp", "sliderDuration"}) {
            Engine::GameObject* s = rt.createObject(name, &list->transform());
            s->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 12.0F});
            s->addComponent<Engine::Slider>()->setValueWithoutNotify(1.0F);
        }
        rt.createObject("MiniMapBox", &view->transform())
            ->addComponent<Engine::MeshRenderer>()
            ->setMesh(Engine::MeshRenderer::Primitive("Quad"));
        rt.createObject("HitPoint", &view->transform());
        rt.createObject("BulletFlashPoint", &view->transform());
        rt.createObject(DieView::kEffectChild, &view->transform());
        rt.createObject(HotFix_Common::SpawnView::kEffectChild, &view->transform());
        // The skeleton sits one level below a holder of the same name. A structure's death hides
        // that holder and not just the drawn object, so the extra level is needed for the check on
        // the skeleton's parent.
        Engine::GameObject* holder = rt.createObject("figure", &view->transform());
        Engine::GameObject* drawn = rt.createObject("figure", &holder->transform());
        skeleton = drawn->addComponent<Engine::SkeletonAnimation>();
        skeleton->setSkeletonData(Figure(hand));
        // The drawn object goes into exactly one slot of the record, chosen by the unit's type.
        // The hero and the soldiers share the `Animation` slot.
        if (type == ::CardType::ArsenalTower || type == ::CardType::Crystal)
            record->Building = drawn;
        else if (type == ::CardType::Magic)
            record->Magic = drawn;
        else
            record->Animation = drawn;
        object = rt.createObject(unit->m_strUniqueId);
        View* controller = object->addComponent<View>();
        // The controller gets its unit first, then unit and controller are linked both ways and
        // the finished view is hung below the object. `InitView` comes last, so it meets a
        // complete tree with the unit already known; a part added after it would not be there when
        // the view is set up.
        controller->SetUnit(*unit);
        unit->m_sceneObject = object;
        unit->m_viewController = controller;
        view->transform().setParent(&object->transform(), false);
        view->setName("View");
        controller->InitView(*view);
        viewObject = view;
        return controller;
    }

    // Null when nothing plays on the track, so a test that reads the name right after a possible
    // end has to check the pointer first.
    [[nodiscard]] Engine::TrackEntry* Track(int track) const { return skeleton->state()->current(track); }

    // Declared first and so destroyed last: the loader keeps a reference to this runtime and must
    // not outlive it.
    Engine::SteppedRuntime engine;
    HotFix_Common::Troop troop{1};
    HotFix_Common::Player player{1001, 0};
    std::shared_ptr<BattleUnitObject> unit;
    HotFix_Common::LoadPreloadRes* pool = nullptr;
    std::shared_ptr<HeldLoader> loader;
    Engine::GameObject* object = nullptr;
    Engine::GameObject* viewObject = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;

private:
    bool m_replay = false;
    std::int32_t m_maxStrength = 0;
};

TEST_F(UnitKindViewTest, AHeroGetsItsHandItsShadowWithTheStrengthBarAndItsLight)
{
    auto* hero = Make<HeroController>(::CardType::Hero, 3002);
    // The hand at the table's position, the mini-map marker larger.
    ASSERT_NE(hero->placeCardOffsetTransform.get(), nullptr);
    EXPECT_EQ(hero->placeCardOffsetTransform->gameObject().name(), "placeCardOffset");
    EXPECT_FLOAT_EQ(hero->placeCardOffsetTransform->localPosition().y, 1.5F);
    EXPECT_FLOAT_EQ(viewObject->transform().findChild("MiniMapBox")->localScale().x, 1.6F);
    // The shadow of the local troop and the light of the hero's skin.
    EXPECT_TRUE(loader->Requested("templates/battle/ProjectorHeroShadowBlue"));
    EXPECT_TRUE(loader->Requested("ani/soldiers/figure-light"));
    // The light's object exists as soon as the view is set up, before any part has come. The
    // skeleton that arrives later is hung below it, so switching `m_lightFlash` on and off governs
    // the mesh whenever it comes.
    ASSERT_NE(hero->m_lightFlash.get(), nullptr);
    EXPECT_FALSE(hero->m_lightFlash->activeSelf()) << "off until a card is held";
    loader->Arrive();
    Engine::Transform* shadow = viewObject->transform().findChild("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->localPosition().y, 2.0F);
    auto* bar = shadow->gameObject().getComponent<HotFix_Common::BattleHeroStrengthProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->player, &player);
    ASSERT_NE(hero->m_lightMeshRender.get(), nullptr);
    EXPECT_EQ(hero->m_lightMeshRender->gameObject().parent(), hero->m_lightFlash.get());
    EXPECT_FALSE(hero->m_lightMeshRender->castShadows);
    // The bar follows the hero's strength of a player the battle's teams hold.
    struct ClearTeams {
        ~ClearTeams() { GameData::g_troopManager->Clear(); }
    } clearTeams;
    // The fixture's own troop and player are not known to the troop manager, so a second pair is
    // added to it and the bar is pointed at that player. The ids are the same as the fixture's,
    // but these objects belong to the manager.
    HotFix_Common::Troop& team = *GameData::g_troopManager->addTroop(std::make_unique<HotFix_Common::Troop>(1));
    HotFix_Common::Player& held = *team.addPlayer(std::make_unique<HotFix_Common::Player>(1001, 0));
    bar->player = &held;
    GameData::g_nMaxStrength = 100;
    held.m_hero = std::static_pointer_cast<HotFix_Common::UnitHero>(unit);
    // 25 of the maximum of 100 gives 0.25, which cannot be confused with the slider's starting
    // value of 1.
    held.m_hero->m_strength = 25;
    engine.step(0.02);
    auto* strength = shadow->findChild("sliderStrength")->gameObject().getComponent<Engine::Slider>();
    EXPECT_FLOAT_EQ(strength->value(), 0.25F);
    held.m_hero = nullptr;
    // A player the teams let go of (a battle reset frees it) is never read again.
    GameData::g_troopManager->Clear();
    // The `Clear` above has freed the player, so `held` and `team` dangle and must not be used
    // from here on. The bar still holds the old address; a slider left at 0.25 shows that this
    // frame took nothing from it.
    engine.step(0.02);
    EXPECT_FLOAT_EQ(strength->value(), 0.25F);
    // The light sits on the hand bone, the hand follows it.
    const Engine::Bone* bone = skeleton->skeleton()->findBone("guang-1");
    ASSERT_NE(bone, nullptr);
    // The bone's skeleton coordinates are taken over unscaled as the light's local position. The
    // small z of 0.01 is the light's own offset and does not come from the bone.
    EXPECT_FLOAT_EQ(hero->m_lightFlash->transform().localPosition().x, bone->worldX);
    EXPECT_FLOAT_EQ(hero->m_lightFlash->transform().localPosition().z, 0.01F);
    // The table position is only where the hand starts. After the first frames it has to match the
    // bone's world position, so the 1.5 checked above no longer holds here.
    const Engine::Vector3 light = hero->HandleBone();
    EXPECT_NEAR(hero->placeCardOffsetTransform->position().x, light.x, 1e-5F);
    EXPECT_NEAR(hero->placeCardOffsetTransform->position().y, light.y, 1e-5F);
    EXPECT_EQ(hero->m_lightMeshRender.get()->sortingOrder(),
              HotFix_Common::ZOrderUtils::GetOrder(object->transform().position().z));
}

TEST_F(UnitKindViewTest, AHeroWithoutTheHandBoneHasNoLightAndFliesFromItsHand)
{
    // Set up before the hero is made, so that an error logged while the view is being built is
    // counted as well.
    Engine::LogCapture capture;
    auto* hero = Make<HeroController>(::CardType::Hero, 3999, false);
    EXPECT_EQ(hero->m_lightFlash.get(), nullptr);
    EXPECT_FALSE(loader->Requested("ani/soldiers/figure-light"));
    // Negative infinity on all three axes is the answer for "no such bone". A caller has to test
    // for it before using the value as a position. The sign is checked separately because `isinf`
    // accepts both infinities.
    const Engine::Vector3 none = hero->HandleBone();
    EXPECT_TRUE(std::isinf(none.x) && none.x < 0.0F);
    EXPECT_TRUE(std::isinf(none.y) && none.y < 0.0F);
    EXPECT_TRUE(std::isinf(none.z) && none.z < 0.0F);
    // A hero the table does not list stands with the first hand.
    EXPECT_FLOAT_EQ(hero->placeCardOffsetTransform->localPosition().x, 0.32F);
    EXPECT_FLOAT_EQ(hero->placeCardOffsetTransform->localPosition().y, 1.54F);
    // Raising and throwing work without a light.
    hero->HoldCard();
    EXPECT_TRUE(hero->HandUp());
    hero->ThrowCard();
    EXPECT_FALSE(hero->HandUp());
    EXPECT_EQ(capture.count(Engine::LogLevel::Error, "SkeletonAnimation or Skeleton is null!"), 0);
}

TEST_F(UnitKindViewTest, RaisingAndThrowingACardPlayOnTrackOneAndTheHandComesDown)
{
    auto* hero = Make<HeroController>(::CardType::Hero, 3001);
    loader->Arrive();
    // Raising the hand starts "attack3-1" on track 1 above the standing animation and switches the
    // light on at once, without waiting for the raise to end.
    hero->HoldCard();
    ASSERT_NE(Track(1), nullptr);
    EXPECT_EQ(Track(1)->animationName(), "attack3-1");
    EXPECT_FLOAT_EQ(Track(1)->alpha, 1.0F);
    EXPECT_TRUE(hero->m_lightFlash->activeSelf());
    EXPECT_EQ(Track(0)->animationName(), "stand") << "track 0 plays on below";
    engine.steps(30, 0.02); // 0.6 s: the raise (0.5 s) is over, the hold loops
    EXPECT_EQ(Track(1)->animationName(), "attack3-2");
    EXPECT_TRUE(Track(1)->loop);
    // Holding again changes nothing but the light; a throw plays "attack3-3".
    hero->HoldCard();
    EXPECT_EQ(Track(1)->animationName(), "attack3-2");
    hero->ThrowCard();
    EXPECT_EQ(Track(1)->animationName(), "attack3-3");
    EXPECT_FALSE(hero->m_lightFlash->activeSelf());
    EXPECT_FALSE(hero->HandUp());
    hero->ThrowCard(); // down already: the light only
    EXPECT_EQ(Track(1)->animationName(), "attack3-3");
    // When the throw completes, track 1 fades to nothing over 0.2 s.
    engine.steps(27, 0.02);
    // 27 steps are 0.54 s, just past the 0.5 s throw. The fade has then run for about 0.04 s, so
    // the track holds an empty animation and is not yet free.
    ASSERT_NE(Track(1), nullptr);
    EXPECT_TRUE(Track(1)->isEmptyAnimation());
    // Another 0.3 s covers the rest of the 0.2 s fade, after which the track is cleared and its
    // entry is null.
    engine.steps(15, 0.02);
    EXPECT_EQ(Track(1), nullptr);
    // Once down, a later track-1 completion does nothing more.
    hero->HoldCard();
    // 0.6 s again passes the end of the raise. If the completion handling of the throw were still
    // active, it would fade the track here instead of letting the hold loop.
    engine.steps(30, 0.02);
    EXPECT_EQ(Track(1)->animationName(), "attack3-2");
}

TEST_F(UnitKindViewTest, APlacedCardFliesItsOwnAnimationFromTheHandOrNoneOnceItsViewWent)
{
    // Made without the hand bone, so the hand stays at its table position and the value read on
    // the next line is still right when the flight starts.
    auto* hero = Make<HeroController>(::CardType::Hero, 3003, false);
    const Engine::Vector3 hand = hero->placeCardOffsetTransform->position();
    // A magic view carrying its own flight.
    auto magicUnit = std::make_shared<BattleUnitObject>();
    auto magicRow = std::make_shared<HotFix_Common::UnitBase>();
    magicRow->m_id = 1001;
    magicRow->m_unitType = ::CardType::Magic;
    magicUnit->m_unitBase = magicRow;
    magicUnit->m_type = ::CardType::Magic;
    magicUnit->m_player = &player;
    Engine::GameObject* magicObject = engine.runtime.createObject("magic");
    auto* magic = magicObject->addComponent<HotFix_Common::MagicController>();
    magic->SetUnit(*magicUnit);
    Engine::GameObject* magicView = engine.runtime.createObject("View", &magicObject->transform());
    magicView->addComponent<HotFix_Common::UnitView>();
    Engine::GameObject* binderObject = engine.runtime.createObject("binder", &magicView->transform());
    Engine::GameObject* flight = engine.runtime.createObject("flight", &binderObject->transform());
    flight->addComponent<HotFix_Common::PlaceAnimation>();
    // The binder is added after its flight exists below it, since adding it is what switches the
    // flight off. In the other order there would be nothing to park.
    binderObject->addComponent<HotFix_Common::CardPlaceAnimationBinder>();
    EXPECT_FALSE(flight->activeSelf()) << "the binder parks its flight";
    magic->InitView(*magicView);
    ASSERT_NE(magic->magicPlaceAnimation(), nullptr);
    hero->ShowCardPlaceAnimation(*magic, {4.0F, 0.0F, 3.0F});
    EXPECT_TRUE(flight->activeSelf());
    // The flight moves from the magic's view to the hero's root object. It therefore no longer
    // depends on the card's view and is still there to be checked after that view is removed.
    EXPECT_EQ(flight->parent(), object);
    EXPECT_NEAR(flight->transform().position().x, hand.x, 1e-5F);
    EXPECT_NEAR(flight->transform().position().y, hand.y, 1e-5F);
    // A card view that went shows no flight.
    flight->setActive(false);
    // The flight was switched off by hand just before, so a second start would be visible as
    // `activeSelf` turning true. No frame is stepped between the removal and the next two uses of
    // `magic`.
    magic->OnRemoveImmediately();
    ASSERT_TRUE(magic->Destroyed());
    hero->ShowCardPlaceAnimation(*magic, {4.0F, 0.0F, 3.0F});
    EXPECT_FALSE(flight->activeSelf());
    // This unit is local to the test and `TearDown` clears the player of `unit` only, so it has to
    // be released from the player here.
    magicUnit->m_player = nullptr;
}

TEST_F(UnitKindViewTest, DeathTimingsByUnit)
{
    struct Case {
        const char* name;
        ::CardType type;
        std::int32_t id;
        bool playing;   // the die view holds the view
        float delay;    // its delay
        bool shownDead; // the skeleton plays "die" (else it is hidden)
    };
    // A delay does not mean that the die view is running: 622 and 631 get their 2 s while
    // `IsPlaying` is still false. Only the hero starts counting within `OnDie`.
    const std::vector<Case> cases = {
        {"a hero counts 4 s", ::CardType::Hero, 3001, true, 4.0F, true},
        {"602 has no death effect", ::CardType::Soldier, 602, false, 0.0F, false},
        {"622 stays 2 s after its action", ::CardType::Soldier, 622, false, 2.0F, false},
        {"631 stays 2 s after its action", ::CardType::Soldier, 631, false, 2.0F, false},
        {"any other soldier", ::CardType::Soldier, 1001, false, 0.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two branches return different controller types. The cast gives the conditional
        // expression the common base type, to which the soldier's pointer then converts.
        HotFix_Common::UnitControllerBase* view = c.type == ::CardType::Hero
            ? static_cast<HotFix_Common::UnitControllerBase*>(Make<HeroController>(c.type, c.id))
            : Make<HotFix_Common::SoldierController>(c.type, c.id);
        unit->m_bKilled = true;
        view->OnDie();
        DieView* die = viewObject->getComponent<DieView>();
        EXPECT_EQ(die->IsPlaying(), c.playing);
        EXPECT_FLOAT_EQ(die->m_delay, c.delay);
        // True for 622, 631 and 1001. 602 has no effect to show, and the hero plays its "die"
        // animation on its own skeleton instead.
        EXPECT_EQ(die->View->activeSelf(), c.id != 602 && c.type != ::CardType::Hero)
            << "the effect object shows for Play";
        if (c.shownDead) {
            EXPECT_EQ(Track(0)->animationName(), "die");
            EXPECT_TRUE(skeleton->gameObject().activeSelf());
        } else {
            EXPECT_FALSE(skeleton->gameObject().activeSelf());
        }
        if (c.type == ::CardType::Hero) {
            auto* hero = static_cast<HeroController*>(view);
            EXPECT_EQ(hero->m_lightFlash.get(), nullptr) << "the light goes with the hero";
            // The view stays 4 s, and goes at the first frame after.
            engine.steps(39, 0.1);
            EXPECT_EQ(unit->m_viewController, view);
            // The 39 steps before reach 3.9 s, where the view must still be linked. Three more
            // reach 4.2 s, which leaves a margin for rounding in the added step times.
            engine.steps(3, 0.1);
            EXPECT_EQ(unit->m_viewController, nullptr);
        }
        // `TearDown` sees only the last unit, so each one is released from the player before the
        // next `Make` replaces it.
        unit->m_player = nullptr;
        unit = nullptr;
    }
}

TEST_F(UnitKindViewTest, AMagicEffectWaitsItsDurationAndUnit1016FollowsItsTarget)
{
    struct Case {
        const char* name;
        Fix64 duration;
        float wait;
    };
    // The raw value is 3 * 4096 + 2048 = 14336, and 14336 / 4096 = 3.5, since one whole is 4096
    // raw units. A duration of zero does not mean no wait; it falls back to 2 s.
    for (const Case& c :
         {Case{"no duration", Fix64::Zero, 2.0F}, Case{"3.5 s", Fix64::FromRaw(3 * 4096 + 2048), 3.5F}}) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<HotFix_Common::UnitBase>();
        row->m_id = 1001;
        row->m_unitType = ::CardType::Magic;
        auto magicUnit = std::make_shared<BattleUnitObject>();
        magicUnit->m_unitBase = row;
        magicUnit->m_fixBaseDuration = c.duration;
        magicUnit->m_bIsInBattle = true;
        auto* magic = engine.runtime.createObject("magic")->addComponent<HotFix_Common::MagicController>();
        magic->SetUnit(*magicUnit);
        magic->InitView(*engine.runtime.createObject("View", &magic->transform()));
        EXPECT_FLOAT_EQ(magic->loopTimeLimit, c.wait);
    }
    // 1016 stands on its locked target's view, and stays while it has none.
    auto* magic = Make<HotFix_Common::MagicController>(::CardType::Magic, 1016);
    auto target = std::make_shared<BattleUnitObject>();
    unit->m_lockedAttackUnit = target.get();
    // The lock is set, but the target has no view controller, so this frame gives the position the
    // effect must keep.
    engine.step(0.02);
    const Engine::Vector3 still = viewObject->transform().position();
    target->m_fixv3LogicPosition = {Fix64(5), Fix64::Zero, Fix64(2)};
    Engine::GameObject* targetObject = engine.runtime.createObject("target");
    auto* targetView = targetObject->addComponent<HotFix_Common::SoldierController>();
    targetView->SetUnit(*target);
    targetView->InitView(*engine.runtime.createObject("View", &targetObject->transform()));
    engine.step(0.02);
    EXPECT_EQ(viewObject->transform().position().x, still.x) << "no view on the target yet";
    // Only this link turns the following on. The target already had a logic position and a
    // controller in the scene during the frame before, and the effect stayed where it was.
    target->m_viewController = targetView;
    engine.step(0.02);
    EXPECT_FLOAT_EQ(viewObject->transform().position().x, 5.0F);
    EXPECT_FLOAT_EQ(viewObject->transform().position().z, 2.0F);
    // Both links are cut before the test ends: the target is local and goes first, while `unit`
    // lives on in the fixture and would keep a pointer to it.
    target->m_viewController = nullptr;
    unit->m_lockedAttackUnit = nullptr;
    (void)magic;
}

TEST_F(UnitKindViewTest, ACrystalNeverChangesItsDrawOrderAndItsSpawnLeavesTheView)
{
    auto* crystal = Make<HotFix_Common::CrystalController>(::CardType::Crystal, 9001);
    // A value set by hand, followed by a move in depth: a frame that took the order from z, as the
    // hero's does, would replace the 7.
    skeleton->setSortingOrder(7);
    object->transform().setPosition({0.0F, 0.0F, 3.0F});
    // The view is hidden before the call, so that a spawn which switches it on would be noticed.
    // It is shown again below for the health bar check.
    viewObject->setActive(false);
    crystal->ShowSpawn();
    EXPECT_FALSE(viewObject->activeSelf());
    viewObject->setActive(true);
    // With 4096 raw units to one, 40 / 100 becomes 1638 / 4096, about 0.3999. The check on the
    // slider therefore allows 1e-3 and does not ask for exactly 0.4.
    unit->m_fixHp = Fix64(40);
    engine.steps(2, 0.02);
    EXPECT_EQ(skeleton->sortingOrder(), 7);
    // 40 / 100 in fixed point, then as a float.
    EXPECT_NEAR(viewObject->transform()
                    .find("Canvas/pnlSliderList/sliderHp")
                    ->gameObject()
                    .getComponent<Engine::Slider>()
                    ->value(),
                0.4F, 1e-3F);
}

TEST_F(UnitKindViewTest, AStructureDrawnAsASkeletonFallsAtItsDeathAndGoesWhenTheFallEnds)
{
    auto* crystal = Make<HotFix_Common::CrystalController>(::CardType::Crystal, 9001);
    DieView* die = viewObject->getComponent<DieView>();
    // The second skeleton for the fall is created with the view, not at the death, and uses the
    // same skeleton data as the model. It can stay unseen until then because it sits inside the
    // effect object, which is off.
    ASSERT_NE(die->skeletonAnimation.get(), nullptr);
    Engine::SkeletonAnimation* fall = die->skeletonAnimation.get();
    EXPECT_EQ(fall->gameObject().parent(), die->View.get()) << "in the death's effect object";
    EXPECT_EQ(fall->player().skeletonData(), skeleton->player().skeletonData());
    // Moved after the view was set up, so the order checked below must have been taken from the
    // depth at the time of death.
    object->transform().setPosition({0.0F, 0.0F, 2.0F});
    engine.step(0.02);
    EXPECT_FALSE(die->View->activeSelf()) << "hidden until the death";
    unit->m_bKilled = true;
    crystal->OnDie();
    EXPECT_FALSE(skeleton->gameObject().parent()->activeSelf()) << "the model's container is hidden";
    EXPECT_TRUE(die->View->activeSelf());
    EXPECT_EQ(fall->state()->current(0)->animationName(), "die1");
    EXPECT_EQ(fall->sortingOrder(), HotFix_Common::ZOrderUtils::GetOrder(2.0F));
    EXPECT_TRUE(die->IsPlaying());
    engine.steps(20, 0.02); // 0.4 s of the 0.5 s fall
    EXPECT_EQ(unit->m_viewController, crystal);
    // Now 0.6 s have passed and the 0.5 s animation is over. The length of the fall decides when
    // the view goes, not a fixed delay like the hero's 4 s.
    engine.steps(10, 0.02);
    EXPECT_EQ(unit->m_viewController, nullptr) << "removed once the fall ended";
}

TEST_F(UnitKindViewTest, TheEditorDrawsTheHerosPathAndTheTowersAcceptCircle)
{
    auto recorder = std::make_shared<Engine::GizmoRecorder>();
    engine.runtime.gizmos().setSink(recorder);
    auto* hero = Make<HeroController>(::CardType::Hero, 3001);
    hero->DrawGizmos();
    EXPECT_TRUE(recorder->lines().empty()) << "no path, nothing drawn";
    unit->m_path = HotFix_Common::AStarPath({{Fix64(1), Fix64::Zero, Fix64::Zero}, {Fix64(3), Fix64::Zero, Fix64(2)}},
                                            {Fix64(3), Fix64::Zero, Fix64(2)}, Fix64::One);
    hero->DrawGizmos();
    // Three circles of 16 segments per look point, one line between them.
    ASSERT_EQ(recorder->lines().size(), 2u * 48u + 1u);
    for (const auto& line : recorder->lines())
        EXPECT_GE(line.from.y, 0.5F - 1e-5F) << "one unit up, radius 0.5";
    // The first look point's 48 segments take indices 0 to 47, so index 48 is the connecting line
    // and the second point's circles follow it. Drawing in another order would break this index.
    const auto& between = recorder->lines()[48];
    EXPECT_FLOAT_EQ(between.from.y, 1.0F);
    EXPECT_FLOAT_EQ(between.to.x, 3.0F);
    EXPECT_FLOAT_EQ(between.to.z, 2.0F);
    unit->m_player = nullptr;
    unit = nullptr;
    // The recorder keeps adding lines, so without this the hero's 97 would be counted along with
    // the tower's 63.
    recorder->clear();

    troop.m_bTreasure = true;
    // These globals are not covered by `TearDown` and are restored at the end of this test. The
    // checks in between are EXPECTs for that reason to hold: an ASSERT that failed would return
    // early and leave the changed values to later tests.
    const Fix64 distance = GameData::g_fixAcceptCardDistance;
    const LockStep::FixVector3 offset = GameData::g_fixAcceptCardOffset;
    GameData::g_fixAcceptCardDistance = Fix64(2);
    GameData::g_fixAcceptCardOffset = {Fix64::Zero, Fix64::Zero, Fix64(-1)};
    auto* tower = Make<HotFix_Common::ArsenalTowerController>(::CardType::ArsenalTower, 7001);
    object->transform().setPosition({10.0F, 0.0F, 5.0F});
    tower->DrawGizmos();
    // Steps of 0.1 rad around the turn: 63 segments, 2 from the offset point.
    EXPECT_EQ(recorder->lines().size(), 63u);
    // The tower at (10, 0, 5) with an offset of -1 in z puts the centre at (10, 0, 4), from which
    // each segment's start must lie 2 away. The 63 segments come from 6.283 / 0.1 = 62.8, rounded
    // up.
    for (const auto& line : recorder->lines()) {
        const float dx = line.from.x - 10.0F;
        const float dz = line.from.z - 4.0F;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 2.0F, 1e-4F);
    }
    GameData::g_fixAcceptCardDistance = distance;
    GameData::g_fixAcceptCardOffset = offset;
    engine.runtime.gizmos().setSink(nullptr);
}

// Turned 40 degrees about x.
void ExpectTilt(const Engine::Quaternion& q)
{
    // Compared component by component, so the sign counts too: the negated quaternion is the same
    // rotation but would fail here.
    const Engine::Quaternion expected = Engine::Quaternion::euler(40.0F, 0.0F, 0.0F);
    EXPECT_NEAR(q.x, expected.x, 1e-5F);
    EXPECT_NEAR(q.y, expected.y, 1e-5F);
    EXPECT_NEAR(q.z, expected.z, 1e-5F);
    EXPECT_NEAR(q.w, expected.w, 1e-5F);
}

// Variant of the fixture for a tower that belongs to no side yet. The base `SetUp` has to run
// first, because it sets both troop flags to the local side and would undo the changes made here.
class ArsenalTowerViewTest : public UnitKindViewTest {
protected:
    void SetUp() override
    {
        UnitKindViewTest::SetUp();
        // The neutral tower of the treasure troop.
        troop.m_bHasLocal = false;
        troop.m_bTreasure = true;
    }
    void TearDown() override
    {
        // The card and unit tables sit in singletons and would stay filled for later tests, so
        // both are reloaded empty. `InitAsync` returns a value only on failure, hence the check
        // for none.
        EXPECT_FALSE(HotFix_Common::CardManager::Instance().InitAsync("[]").has_value());
        EXPECT_FALSE(HotFix_Common::UnitManager::Instance().InitAsync("[]").has_value());
        UnitKindViewTest::TearDown();
    }
    HotFix_Common::ArsenalTowerController* MakeTower()
    {
        auto* tower = Make<HotFix_Common::ArsenalTowerController>(::CardType::ArsenalTower, 7001);
        return tower;
    }
    // Looks only at objects the loader has made, under their names without the "skeleton " prefix.
    // Destroyed ones are skipped, so null can mean that the part never arrived or that it is
    // already gone.
    [[nodiscard]] Engine::GameObject* MadeNamed(const std::string& name) const
    {
        for (const Engine::Handle<Engine::GameObject>& each : loader->made)
            if (Engine::GameObject* alive = each.get(); alive && alive->name() == name)
                return alive;
        return nullptr;
    }
};

TEST_F(ArsenalTowerViewTest, TheWaitingTowerShowsItsStartAnimationOnTheTower)
{
    auto* tower = MakeTower();
    const std::string name = "ArsenalTower-" + ::LocaleManager::GetCurrentLocaleSuffix();
    EXPECT_TRUE(loader->Requested("ani/soldiers/" + name));
    EXPECT_FALSE(viewObject->transform().find("Canvas/pnlSliderList/sliderHp")->gameObject().activeSelf())
        << "no bar while neutral";
    loader->Arrive();
    Engine::SkeletonAnimation* waiting = tower->m_huadongAnimation.get();
    ASSERT_NE(waiting, nullptr);
    const Engine::Transform& t = waiting->transform();
    EXPECT_EQ(t.parent(), &viewObject->transform());
    EXPECT_FLOAT_EQ(t.localPosition().x, -0.024F);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.27F);
    EXPECT_FLOAT_EQ(t.localPosition().z, -0.508F);
    ExpectTilt(t.localRotation());
    EXPECT_FLOAT_EQ(t.localScale().x, 0.5F);
    // Neither local nor an opponent's, the tower gets the purple skin. After adoption by the local
    // side, the card figure is checked for blue in the next test.
    EXPECT_EQ(waiting->skeleton()->skin()->name, "purple");
    EXPECT_EQ(waiting->state()->current(0)->animationName(), "huadong");
    EXPECT_NE(waiting->gameObject().getComponent<HotFix_Common::AutoSortingOrder>(), nullptr);
    // 0.6 s is past the single run of "huadong", after which the figure must change to "stand" by
    // itself.
    engine.steps(30, 0.02);
    EXPECT_EQ(waiting->state()->current(0)->animationName(), "stand");
    // One above the order for its own depth. The adopted card in the next test also gets one more,
    // but counted from the tower object's depth instead.
    EXPECT_EQ(waiting->sortingOrder(), HotFix_Common::ZOrderUtils::GetOrder(t.position().z) + 1);
}

TEST_F(ArsenalTowerViewTest, AnAdoptedCardStandsOnTheTowerAtHalfAlphaAndAnUnknownOneOnlyEndsTheWait)
{
    ASSERT_FALSE(HotFix_Common::CardManager::Instance().InitAsync(SkillTest::kCardTable).has_value());
    ASSERT_FALSE(HotFix_Common::UnitManager::Instance().InitAsync(SkillTest::kMadeUnitsTable).has_value());
    auto* tower = MakeTower();
    // The lights are added by hand to the tower's drawn object and start closed, so a lit lamp can
    // only come from `SetCard`.
    auto* lights = tower->goAnimation.get()->addComponent<HotFix_Common::ArsenalTowerLight>();
    Engine::GameObject* lamp = engine.runtime.createObject("lamp", &tower->goAnimation.get()->transform());
    lights->list.emplace_back(lamp);
    lights->CloseLight();
    loader->Arrive();
    ASSERT_NE(tower->m_huadongAnimation.get(), nullptr);
    // An unknown card: the start animation goes, nothing else comes and the
    // lights stay closed.
    const std::size_t asked = loader->requests.size();
    // The start animation is removed before it is known whether the card exists, so an unknown id
    // leaves the tower with no figure at all.
    tower->SetCard(123456);
    EXPECT_EQ(tower->m_huadongAnimation.get(), nullptr);
    EXPECT_EQ(loader->requests.size(), asked);
    EXPECT_FALSE(lamp->activeSelf());
    // A player adopts card 900 ("imp"): the tower takes the local side.
    troop.m_bTreasure = false;
    troop.m_bHasLocal = true;
    // The troop flags change first, then the skin is updated, and only then is the card set. The
    // figure's blue skin and the health bar that now shows are both checked against this new side.
    tower->UpdateSkin();
    tower->SetCard(900);
    EXPECT_TRUE(loader->Requested("ani/soldiers/imp"));
    EXPECT_TRUE(lamp->activeSelf());
    loader->Arrive();
    Engine::GameObject* card = tower->m_cardAnimation.get();
    ASSERT_NE(card, nullptr);
    // The scale is read from the table and not written out, so the expected size of 0.4 times the
    // unit's scale still holds if the table data change.
    const float unitScale = HotFix_Common::UnitManager::Instance().getUnitBaseById(900)->m_unitScale;
    EXPECT_EQ(card->transform().parent(), &viewObject->transform());
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 0.36F);
    EXPECT_FLOAT_EQ(card->transform().localPosition().z, -0.1F);
    ExpectTilt(card->transform().localRotation());
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 0.4F * unitScale);
    auto* figure = card->getComponent<Engine::SkeletonAnimation>();
    EXPECT_EQ(figure->skeleton()->skin()->name, "blue");
    EXPECT_FLOAT_EQ(figure->skeleton()->color.a, 0.5F);
    EXPECT_EQ(figure->state()->current(0)->animationName(), "stand");
    EXPECT_EQ(figure->sortingOrder(), HotFix_Common::ZOrderUtils::GetOrder(object->transform().position().z) + 1);
    EXPECT_TRUE(viewObject->transform().find("Canvas/pnlSliderList/sliderHp")->gameObject().activeSelf());
    // Its death takes the card figure along.
    unit->m_bKilled = true;
    tower->OnDie();
    EXPECT_EQ(tower->m_cardAnimation.get(), nullptr);
}

TEST_F(ArsenalTowerViewTest, ACardFigureArrivingAfterTheTowerWentIsDestroyed)
{
    ASSERT_FALSE(HotFix_Common::CardManager::Instance().InitAsync(SkillTest::kCardTable).has_value());
    ASSERT_FALSE(HotFix_Common::UnitManager::Instance().InitAsync(SkillTest::kMadeUnitsTable).has_value());
    auto* tower = MakeTower();
    // Two parts are now outstanding, the start animation asked for with the view and the card's
    // figure. Neither has arrived, which sets up the late callbacks below.
    tower->SetCard(900);
    tower->OnRemoveImmediately();
    // This frame passes before the parts arrive, so both callbacks run with the tower already gone
    // and must notice that before touching it.
    engine.step(0.02);
    loader->Arrive();
    // One more frame lets a destruction requested on arrival take effect before the objects are
    // looked up by name.
    engine.step(0.02);
    EXPECT_EQ(MadeNamed("imp"), nullptr) << "destroyed on arrival";
    EXPECT_EQ(MadeNamed("ArsenalTower-" + ::LocaleManager::GetCurrentLocaleSuffix()), nullptr)
        << "the start animation arriving after SetCard is dropped too";
}

} // namespace
