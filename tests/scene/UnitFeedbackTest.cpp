// What the model shows on a unit's view: the number template by sign, the
// heal effect by size, attribute icons and energy texts with their colour
// tags (the energy text gone when its growth ends), the summon views a skill
// preloads, the knock-off jump of soldiers and heroes only, hit-view holders
// per skill target, and nothing off screen.

#include "SceneFixtures.h"

#include "battle/core/GameData.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Text.h"
#include "lockstep/CardType.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/PoolLoader.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/text/FloatText.h"
#include "scene/text/FloatTextUtils.h"
#include "scene/unit/BuildingController.h"
#include "scene/unit/SoldierController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using HotFix_Common::BattleUnitObject;
using HotFix_Common::UnitControllerBase;
using LockStep::Fix64;

// Objects made on request, each with a text at the two text paths the
// feedback writes; every request is recorded.
class RecordingLoader final : public HotFix_Common::PoolLoader {
public:
    // Holds only a reference, so the runtime has to outlive the loader and whoever still shares
    // it.
    explicit RecordingLoader(Engine::Runtime& runtime) : m_runtime(runtime) {}
    // Answers at once: the callback has run before this returns, so a test can look at requests
    // and made right after the call that caused them.
    void Instantiate(const std::string& bundle, const std::string& name, Callback callback) override
    {
        requests.push_back(bundle + "/" + name);
        Engine::GameObject* o = m_runtime.createObject(name);
        // Every object gets both text children whatever its name, so a lookup of either path
        // succeeds for any template. The "Text (TMP)" child carries a plain Engine::Text too.
        Engine::GameObject* canvas = m_runtime.createObject("Canvas", &o->transform());
        m_runtime.createObject("Text", &canvas->transform())->addComponent<Engine::Text>();
        m_runtime.createObject("Text (TMP)", &canvas->transform())->addComponent<Engine::Text>();
        // Components that belong to a template are added by name and before the callback, so the
        // receiver already finds them on the object.
        if (name == "FloatText1" || name == "FloatTextDamage")
            o->addComponent<HotFix_Common::FloatText>();
        if (name == "fantan_line")
            o->addComponent<Engine::LineRenderer>();
        // Kept as a handle, not a pointer: the tests ask alive() after the object may have been
        // destroyed. Recorded before the callback, so the entry exists even while the receiver is
        // still working on the object.
        made.emplace_back(o);
        callback(o);
    }
    // Skeletons are answered with null and leave no trace in requests, so the request checks see
    // only what went through Instantiate.
    void CreateSkeleton(const std::string&, const std::string&, Callback callback) override { callback(nullptr); }
    std::vector<std::string> requests;
    std::vector<Engine::Handle<Engine::GameObject>> made;

private:
    Engine::Runtime& m_runtime;
};

// Puts the recording loader and a map of its own behind the shared game state, and builds units
// with a bound view on demand. The map, the float texts and the preload pool outlive a single
// test, so what SetUp installs TearDown has to take out again.
class UnitFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map->sceneObject = engine.runtime.createObject("map");
        HotFix_Common::GameData::g_map = map;
        HotFix_Common::FloatTextUtils::Clear();
        HotFix_Common::FloatTextUtils::SetLoaders(loader, nullptr);
        pool = HotFix_Common::LoadPreloadRes::getInstance();
        ASSERT_NE(pool, nullptr);
        pool->SetLoader(loader);
    }
    // The loader refers to this fixture's runtime, so both places that were given it must let go
    // before the members are destroyed.
    void TearDown() override
    {
        HotFix_Common::FloatTextUtils::Clear();
        HotFix_Common::FloatTextUtils::SetLoaders(nullptr, nullptr);
        pool->SetLoader(nullptr);
        HotFix_Common::GameData::g_map = previousMap;
    }

    // A unit of `type` with a bound view (hit point at height 1), on screen.
    template <class View = HotFix_Common::SoldierController>
    View* Make(::CardType type)
    {
        // Each call replaces `unit` and `trigger`; a test that needs two units must keep its own
        // shared pointer to the first, as the rebound line test does.
        Engine::Runtime& rt = engine.runtime;
        auto row = std::make_shared<HotFix_Common::UnitBase>();
        row->m_id = 1001;
        row->m_unitType = type;
        // This 1 is the hit point height which the rebound line and heal effect tests expect as y
        // = 1.
        row->m_unitY = Fix64(1);
        unit = std::make_shared<BattleUnitObject>();
        unit->m_type = type;
        unit->m_unitBase = row;
        unit->m_fixHp = unit->m_fixOrignalHp = Fix64(100);
        unit->m_bIsInBattle = true;
        Engine::GameObject* object = rt.createObject("unit", &map->sceneObject->transform());
        auto* view = object->addComponent<View>();
        view->SetUnit(*unit);
        unit->m_sceneObject = object;
        unit->m_viewController = view;
        // The view object gets its HitPoint child before InitView, so the controller is handed a
        // complete hierarchy.
        Engine::GameObject* shown = rt.createObject("View", &object->transform());
        rt.createObject("HitPoint", &shown->transform());
        view->InitView(*shown);
        shown->setActive(true);
        trigger = shown->addComponent<HotFix_Common::VisibleTrigger>();
        trigger->bIsVisible = true;
        view->vt = trigger;
        // Drops requests made while the unit was being built, so a test compares only its own. The
        // list of made objects is kept, hence the tests look at made.back().
        loader->requests.clear();
        return view;
    }
    // Returns the first non-empty text at the path, in the order the objects were made, skipping
    // destroyed objects and those without such a child; an empty string if there is none.
    [[nodiscard]] std::string TextOf(const std::string& path) const
    {
        for (const auto& each : loader->made)
            if (Engine::GameObject* o = each.get())
                if (Engine::Transform* t = o->transform().find(path))
                    if (auto* text = t->gameObject().getComponent<Engine::Text>(); text && !text->text().empty())
                        return text->text();
        return {};
    }

    // Must stay above the loader: members are built in this order, and the loader's initialiser
    // uses engine.runtime. Destruction runs the other way, so the runtime goes after the fixture's
    // share of the loader.
    Engine::SteppedRuntime engine;
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>(engine.runtime);
    std::shared_ptr<SceneTest::FlowMap> map = std::make_shared<SceneTest::FlowMap>();
    // Read while the fixture is constructed, which is before SetUp overwrites the global.
    std::shared_ptr<HotFix_Common::IMapObject> previousMap = HotFix_Common::GameData::g_map;
    HotFix_Common::LoadPreloadRes* pool = nullptr;
    std::shared_ptr<BattleUnitObject> unit;
    HotFix_Common::VisibleTrigger* trigger = nullptr;
};

TEST_F(UnitFeedbackTest, TheReboundLineRunsFromTheHitPointToTheTargetOnlyOncePrepared)
{
    UnitControllerBase* target = Make(::CardType::Soldier);
    // The next Make reassigns `unit`; this copy keeps the target's unit alive for ShowFantan.
    const std::shared_ptr<BattleUnitObject> hit = unit;
    target->transform().setPosition({4.0F, 0.0F, 0.0F});
    // Only the unit type is Building here; without a template argument the view is still a
    // SoldierController.
    UnitControllerBase* view = Make(::CardType::Building);
    view->ShowFantan(*hit); // not prepared: nothing
    EXPECT_TRUE(loader->requests.empty());
    view->InitFantan();
    view->InitFantan(); // once
    // One entry after two InitFantan calls shows that the second asked for nothing.
    ASSERT_EQ(loader->requests, std::vector<std::string>{"templates/battle/fantan_line"});
    Engine::GameObject* line = loader->made.back().get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->activeSelf());
    view->ShowFantan(*hit);
    EXPECT_TRUE(line->activeSelf());
    const auto& ends = line->getComponent<Engine::LineRenderer>()->positions();
    ASSERT_EQ(ends.size(), 2U);
    EXPECT_FLOAT_EQ(ends[0].y, 1.0F) << "from the hit point";
    EXPECT_FLOAT_EQ(ends[1].x, 4.0F) << "to the target's hit point";
    // After 0.5 s the line is hidden again, not destroyed: the same object is still queried.
    engine.steps(5, 0.1);
    EXPECT_FALSE(line->activeSelf());
}

TEST_F(UnitFeedbackTest, HitPointNumbersTakeTheTemplateOfTheirSign)
{
    struct Case {
        const char* name;
        Fix64 amount;
        const char* request;
        const char* shown;
    };
    // Zero counts as damage, so only amounts above zero take the other template. Flooring goes
    // away from zero for negatives: -2.5 shows -3, not -2. A gain is written without a plus sign.
    const std::vector<Case> cases = {
        {"no damage", Fix64::Zero, "prefab/battle/FloatTextDamage", "0"},
        {"damage", Fix64(-25), "prefab/battle/FloatTextDamage", "-25"},
        {"a part point of damage floors", Fix64(-2.5), "prefab/battle/FloatTextDamage", "-3"},
        {"a gain", Fix64(40), "prefab/battle/FloatText1", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases share a template and each must still produce its own request, so the shared
        // float texts are emptied every round.
        HotFix_Common::FloatTextUtils::Clear();
        UnitControllerBase* view = Make(::CardType::Soldier);
        view->ShowHurtText(c.amount);
        ASSERT_EQ(loader->requests, std::vector<std::string>{c.request});
        EXPECT_EQ(
            loader->made.back()->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>()->text(),
            c.shown);
    }
    // Off screen nothing floats.
    UnitControllerBase* view = Make(::CardType::Soldier);
    // `trigger` belongs to the view made last, which is the one used below.
    trigger->bIsVisible = false;
    view->ShowHurtText(Fix64(-10));
    view->ShowDecEnergy(3);
    view->PlaySound("hit");
    EXPECT_TRUE(loader->requests.empty());
}

TEST_F(UnitFeedbackTest, HealEffectsGoBySizeAndLeaveAfterASecond)
{
    struct Case {
        std::int32_t hp;
        const char* effect;
    };
    // Both sides of each border are listed: 50 is still the small effect and 51 the middle one,
    // 299 still the middle one and 300 the large one.
    for (const Case& c : std::vector<Case>{{1, "huixue-1"},
                                           {50, "huixue-1"},
                                           {51, "huixue-2"},
                                           {299, "huixue-2"},
                                           {300, "huixue-3"},
                                           {1000, "huixue-3"}}) {
        SCOPED_TRACE(c.hp);
        EXPECT_STREQ(UnitControllerBase::HealEffectOf(c.hp), c.effect);
    }
    UnitControllerBase* view = Make(::CardType::Soldier);
    view->ShowAddHpAnimation(51);
    ASSERT_EQ(loader->requests, std::vector<std::string>{"ani/bullets/huixue-2"});
    Engine::GameObject* effect = loader->made.back().get();
    ASSERT_NE(effect, nullptr);
    // Being a child of the unit's view object, the effect moves along with the unit.
    EXPECT_EQ(effect->transform().parent(), &view->transform());
    EXPECT_FLOAT_EQ(effect->transform().localPosition().y, 1.0F) << "at the hit point";
    // 0.9 s is still inside the second and 1.2 s well past it, so neither check depends on the
    // exact frame of the removal.
    engine.steps(9, 0.1);
    EXPECT_TRUE(loader->made.back().alive());
    engine.steps(3, 0.1);
    EXPECT_FALSE(loader->made.back().alive());
}

TEST_F(UnitFeedbackTest, EnergyTextsCarryTheirColourTagsAndTheObjectGoesAfterItsGrowth)
{
    // Zero gives no text at all, which is why ShowDecEnergy(0) below requests nothing. A loss
    // brings its own minus, while a gain has the plus added.
    EXPECT_EQ(UnitControllerBase::EnergyTextOf(0), "");
    EXPECT_EQ(UnitControllerBase::EnergyTextOf(-3), "<color=blue>-3</color>");
    EXPECT_EQ(UnitControllerBase::EnergyTextOf(2), "<color=#00BF30>+2</color>");
    UnitControllerBase* view = Make(::CardType::Hero);
    view->ShowDecEnergy(0);
    EXPECT_TRUE(loader->requests.empty());
    view->ShowDecEnergy(-3);
    ASSERT_EQ(loader->requests, std::vector<std::string>{"templates/battle/FloatTextTMP"});
    EXPECT_EQ(TextOf("Canvas/Text (TMP)"), "<color=blue>-3</color>");
    // The text object never removed itself before; it goes once grown.
    engine.steps(4, 0.1);
    EXPECT_TRUE(loader->made.back().alive());
    engine.steps(3, 0.1);
    EXPECT_FALSE(loader->made.back().alive());
}

TEST_F(UnitFeedbackTest, AttributeIconsByEffectAndSign)
{
    struct Case {
        const char* name;
        std::int32_t id;
        Fix64 value;
        const char* icon;
        const char* text;
    };
    // The effect id picks the icon family, with 3 and 4 sharing the attack one, and the sign picks
    // up or down and the colour. Gains have no plus here, unlike the energy texts. Effect 5 has no
    // icon.
    const std::vector<Case> cases = {
        {"attack down", 4, Fix64(-10), "atk_damage_down", "<color=#6f3607>-10</color>"},
        {"attack up", 4, Fix64(10), "atk_damage_up", "<color=white>10</color>"},
        {"attack 3 up", 3, Fix64(5), "atk_damage_up", "<color=white>5</color>"},
        {"defence", 8, Fix64(-5), "defence_down", "<color=#6f3607>-5</color>"},
        {"move", 18, Fix64(20), "move_up", "<color=white>20</color>"},
        {"effect 5", 5, Fix64(10), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitControllerBase::AttributeIconOf(c.id, c.value), c.icon);
        UnitControllerBase* view = Make(::CardType::Soldier);
        HotFix_Common::SkillEffectData effect(c.value, nullptr);
        effect.Value = c.value;
        view->ShowAttributeChange(c.id, effect);
        // Without an icon nothing is made, and made.back() would still be the object of an earlier
        // case, so the text check has to be skipped.
        if (std::string(c.icon).empty()) {
            EXPECT_TRUE(loader->requests.empty());
            continue;
        }
        ASSERT_EQ(loader->requests, std::vector<std::string>{"templates/battle/FloatImageText1"});
        EXPECT_EQ(
            loader->made.back()->transform().find("Canvas/Text")->gameObject().getComponent<Engine::Text>()->text(),
            c.text);
    }
}

TEST_F(UnitFeedbackTest, SummonViewsPreloadedAsManyAsLiveAtOnce)
{
    struct Case {
        const char* name;
        std::int32_t amount, coolDown, liveDuration, views;
    };
    // Only whole cool-downs within the life count: 12 / 5 gives 2, times 2 summoned makes 4 views.
    // With 4 / 10 that is 0, so none are preloaded. A zero cool-down or a zero life gives the
    // plain amount.
    const std::vector<Case> cases = {
        {"2 every 5 s living 12 s", 2, 5, 12, 4},
        {"no cool-down", 2, 0, 12, 2},
        {"unlimited life", 2, 5, 0, 2},
        {"life shorter than the cool-down", 3, 10, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitControllerBase::SummonViewsOf(c.amount, c.coolDown, c.liveDuration), c.views);
    }
}

TEST_F(UnitFeedbackTest, KnockOffJumpsSoldiersAndHeroesOnly)
{
    struct Case {
        const char* name;
        ::CardType type;
        float top;
    };
    for (const Case& c : std::vector<Case>{{"soldier", ::CardType::Soldier, 2.0F},
                                           {"hero", ::CardType::Hero, 2.0F},
                                           {"building", ::CardType::Building, 0.0F}}) {
        SCOPED_TRACE(c.name);
        // The two Make calls return different controller types, and the conditional needs one
        // common type, hence the cast to the base.
        UnitControllerBase* view = c.type == ::CardType::Building
            ? static_cast<UnitControllerBase*>(Make<HotFix_Common::BuildingController>(c.type))
            : Make(c.type);
        // The jump is measured on the view child in local space, so the unit object's own position
        // plays no part.
        Engine::Transform& shown = view->View()->transform();
        view->ShowKnockOff();
        engine.step(0.1);     // the tween starts counting at the next frame
        engine.steps(4, 0.1); // 0.4 s: at the top
        EXPECT_NEAR(shown.localPosition().y, c.top, 1e-3F);
        engine.steps(1, 0.1); // 0.5 s: on the way down
        // A building stays at 0, where the strict comparisons would fail.
        if (c.top > 0.0F) {
            EXPECT_GT(shown.localPosition().y, 0.0F);
            EXPECT_LT(shown.localPosition().y, c.top);
        }
        engine.steps(2, 0.1); // 0.7 s: down again
        EXPECT_NEAR(shown.localPosition().y, 0.0F, 1e-3F);
    }
}

TEST_F(UnitFeedbackTest, TheFirstImmunityRequestPreparesTheAnimationWithoutPlaying)
{
    UnitControllerBase* view = Make(::CardType::Soldier);
    EXPECT_EQ(view->ExtraAnimations().count("mianyi_near"), 0U);
    // The entry is expected although this loader answers every skeleton request with null.
    view->ShowCachedAnimation("ani/bullets", "mianyi_near", {}, "animation", 0.5F, false, 1.0F);
    ASSERT_EQ(view->ExtraAnimations().count("mianyi_near"), 1U);
    Engine::GameObject* entry = view->ExtraAnimations().at("mianyi_near").get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), "[runtime]mianyi_near");
    EXPECT_EQ(entry->transform().parent(), &view->transform());
    view->RemoveAnimation("mianyi_near");
    // Removing a name that was never added must pass without effect.
    view->RemoveAnimation("absent");
    EXPECT_EQ(view->ExtraAnimations().count("mianyi_near"), 0U);
}

} // namespace
