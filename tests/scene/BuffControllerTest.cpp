// Buff views: one view per skin name shared by every holder of the unit with
// a reference each, laid out in a centred row above the health bar, tinted
// by the unit's place zone, see-through on an invisible unit, advancing its
// stack animation, hiding and restoring the unit's own picture, and gone with
// the last reference, the unit's death or its controller. Attribute 6 holds
// its view once, whatever values it takes. Views never change the model.

#include "InstalledViews.h"
#include "SkillTestWorld.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/unit/Status.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scene/buff/BuffController.h"
#include "scene/buff/BuffScripts.h"
#include "scene/buff/BuffViewBase.h"
#include "scene/buff/SceneBuffViews.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/flow/SceneViews.h"
#include "scene/pool/UnitView.h"
#include "scene/unit/SoldierController.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

using namespace SkillTest;
using HotFix_Common::BuffController;
using HotFix_Common::BuffViewBase;
using SkillRows::Effects;
using SkillRows::Node;
using SkillRows::Skill;

std::shared_ptr<const Engine::SkeletonData> Skeleton(std::initializer_list<const char*> names)
{
    std::string animations;
    for (const char* name : names)
        animations += std::string(animations.empty() ? "" : ",") + "\"" + name +
            "\":{\"duration\":1,\"bones\":{\"root\":{\"rotate\":[[0,0],[1,0]]}}}";
    return Engine::SkeletonData::parse("{\"name\":\"figure\",\"bones\":[{\"name\":\"root\"}],\"slots\":[],"
                                       "\"skins\":{\"default\":{},\"blue\":{},\"red\":{}},\"animations\":{" +
                                           animations + "}}",
                                       "figure");
}

// A buff-node skill whose node shows the buff skins of `buff` (a hit-skin
// "buff" object); each cast adds a buff of its own.
json BuffSkill(std::int32_t id, const json& buff)
{
    return Skill(id,
                 json::array({Node({{0, 2}, {4, json{{"buff", buff}}.dump()}, {5, Effects({{10, 20}})}, {17, 1}})}));
}

class BuffControllerTest : public ::testing::Test {
protected:
    BuffControllerTest()
    {
        saved = BuffViewBase::Loader();
        BuffViewBase::Loader() = [this](const std::string& bundle, const std::string& name,
                                        std::function<void(Engine::GameObject*)> arrived) {
            requests.push_back(bundle + "/" + name);
            pending.emplace_back(name, std::move(arrived));
        };
    }
    ~BuffControllerTest() override
    {
        BuffViewBase::Loader() = saved;
        if (unit)
            unit->m_viewController = nullptr;
    }

    // Answers every waiting load: a template of that name, with a skeleton
    // of the animations a, b, c and "animation" for the names in `skeletons`.
    void Arrive()
    {
        while (!pending.empty()) {
            auto [name, arrived] = std::move(pending.front());
            pending.pop_front();
            Engine::GameObject* made = engine.runtime.createObject(name);
            if (skeletons.contains(name))
                engine.runtime.createObject("skeleton", &made->transform())
                    ->addComponent<Engine::SkeletonAnimation>()
                    ->setSkeletonData(Skeleton({"a", "b", "c", "animation"}));
            arrived(made);
        }
    }

    // The unit with `skills`, its view (bars, hit point, skeleton) and its buff controller.
    void Make(std::vector<json> skills)
    {
        UnitSetup setup = NamedUnit("u");
        setup.skills = std::move(skills);
        unit = &world.unit(world.team1(), At(0, 0), setup);
        unit->m_bIsInBattle = true;
        Engine::Runtime& rt = engine.runtime;
        Engine::GameObject* view = rt.createObject("figure");
        auto* record = view->addComponent<HotFix_Common::UnitView>();
        Engine::GameObject* canvas = rt.createObject("Canvas", &view->transform());
        canvas->addComponent<Engine::RectTransform>();
        canvas->addComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::WorldSpace);
        Engine::GameObject* list = rt.createObject("pnlSliderList", &canvas->transform());
        list->addComponent<Engine::RectTransform>();
        for (const char* name : {"sliderHp", "sliderDuration"}) {
            Engine::GameObject* s = rt.createObject(name, &list->transform());
            s->addComponent<Engine::RectTransform>()->setSizeDelta({120.0F, 12.0F});
            s->addComponent<Engine::Slider>()->setValueWithoutNotify(1.0F);
        }
        rt.createObject("HitPoint", &view->transform())->transform().setLocalPosition({0.0F, 0.6F, 0.0F});
        Engine::GameObject* holder = rt.createObject("figure", &view->transform());
        Engine::GameObject* drawn = rt.createObject("figure", &holder->transform());
        drawn->addComponent<Engine::SkeletonAnimation>()->setSkeletonData(
            Skeleton({"stand", "run", "yun", "die", "attack1"}));
        record->Animation = drawn;
        object = rt.createObject("u");
        object->transform().setPosition({0.0F, 0.0F, 2.0F});
        unitView = object->addComponent<HotFix_Common::SoldierController>();
        unitView->SetUnit(*unit);
        unit->m_sceneObject = object;
        unit->m_viewController = unitView;
        view->transform().setParent(&object->transform(), false);
        view->setName("View");
        unitView->InitView(*view);
        controller = object->addComponent<BuffController>();
        controller->SetUnit(*unit);
    }
    // Casts skill `index`'s node on the unit: a new buff.
    HotFix_Common::Buff& Cast(std::size_t index)
    {
        unit->addBuff(*unit->m_listSkills[index]->getMainTarget());
        return *unit->m_listBuff.back();
    }
    // One refresh with every load answered, then a frame for what was destroyed.
    void Frame()
    {
        controller->Refresh();
        Arrive();
        engine.step(1.0 / 60.0);
    }
    [[nodiscard]] std::vector<std::string> Skins() const
    {
        std::vector<std::string> out;
        for (const BuffViewBase* v : controller->BuffViews())
            out.push_back(v->SkinName());
        return out;
    }

    Engine::SteppedRuntime engine;
    World world;
    HotFix_Common::SceneBuffViews buffViews;
    TestCommon::InstalledViews installed{{.buffs = &buffViews}};
    BuffViewBase::Instantiate saved;
    std::vector<std::string> requests;
    std::deque<std::pair<std::string, std::function<void(Engine::GameObject*)>>> pending;
    std::set<std::string> skeletons;
    BattleUnitObject* unit = nullptr;
    Engine::GameObject* object = nullptr;
    HotFix_Common::SoldierController* unitView = nullptr;
    BuffController* controller = nullptr;
};

TEST(BuffLayout, TopAlignedViewsSitInACentredRow)
{
    const struct {
        int count;
        std::vector<float> x;
    } cases[]{{1, {0.0F}}, {2, {-0.125F, 0.125F}}, {3, {-0.25F, 0.0F, 0.25F}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        for (int k = 0; k < c.count; ++k)
            EXPECT_NEAR(BuffController::TopX(c.count, k), c.x[static_cast<std::size_t>(k)], 1e-6F);
    }
}

TEST_F(BuffControllerTest, BuffsOfOneSkinShareAViewThatStaysUntilBothEnd)
{
    Make({BuffSkill(80, {{"skin", {"buff_attack"}}, {"valign", 1}}),
          BuffSkill(81, {{"skin", {"buff_haste"}}, {"valign", 1}}),
          BuffSkill(82, {{"skin", {"halo_ring"}}, {"valign", 2}})});
    HotFix_Common::Buff& first = Cast(0);
    HotFix_Common::Buff& second = Cast(0);
    Frame();
    ASSERT_EQ(Skins(), std::vector<std::string>({"buff_attack"}));
    EXPECT_EQ(requests, std::vector<std::string>({"prefab/battle/buff_attack"}));
    BuffViewBase* shared = controller->GetSameBuffView("buff_attack");
    EXPECT_EQ(shared->UseCount(), 2);
    EXPECT_EQ(shared->gameObject().name(), "BuffView");
    EXPECT_EQ(shared->gameObject().layer(), 15);
    EXPECT_EQ(shared->transform().parent(), &unitView->View()->transform());
    EXPECT_EQ(shared->BaseView()->transform().parent(), &shared->transform());

    // Three views: the two top-aligned ones in a row above the bar, the other at the unit.
    Cast(1);
    Cast(2);
    Frame();
    ASSERT_EQ(Skins(), std::vector<std::string>({"buff_attack", "buff_haste", "halo_ring"}));
    const float y = unitView->GetSliderY() + 0.2F;
    const auto at = [&](const char* skin) { return controller->GetSameBuffView(skin)->transform().localPosition(); };
    EXPECT_NEAR(at("buff_attack").x, -0.125F, 1e-6F);
    EXPECT_NEAR(at("buff_haste").x, 0.125F, 1e-6F);
    EXPECT_FLOAT_EQ(at("buff_attack").y, y);
    EXPECT_EQ(at("halo_ring"), Engine::Vector3{});

    const struct {
        const char* name;
        HotFix_Common::Buff* ends;
        std::int32_t count; // of the shared view, -1: gone
    } steps[]{{"one of the two ends", &first, 1}, {"the other ends", &second, -1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.ends->Stop();
        Frame();
        BuffViewBase* view = controller->GetSameBuffView("buff_attack");
        if (s.count < 0)
            EXPECT_EQ(view, nullptr);
        else
            EXPECT_EQ(view ? view->UseCount() : 0, s.count);
    }
    // The haste icon alone is centred.
    EXPECT_NEAR(at("buff_haste").x, 0.0F, 1e-6F);
}

// The text's rule referenced the view once per distinct value met and never
// let go; one reference per key, dropped when the key goes.
TEST_F(BuffControllerTest, AttributeSixHoldsItsViewOnceWhateverItsValue)
{
    Make({});
    const struct {
        const char* name;
        std::optional<int> value;
        std::int32_t count; // -1: no view
    } steps[]{
        {"the attribute appears", 10, 1},
        {"its value changes", 20, 1},
        {"and again", 30, 1},
        {"back to an earlier value", 10, 1},
        {"the attribute goes", std::nullopt, -1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.value)
            unit->m_dicAttributes[6] = Fix64(*s.value);
        else
            unit->m_dicAttributes.erase(6);
        Frame();
        const BuffViewBase* view = controller->GetSameBuffView(BuffController::kHurtDecSkin);
        EXPECT_EQ(view ? view->UseCount() : -1, s.count);
    }
    EXPECT_EQ(requests, std::vector<std::string>({"prefab/battle/magic_hurt_dec"}));
}

TEST_F(BuffControllerTest, TheHurtDecreaseIndicatorPicksItsSpriteByTheCombinedValue)
{
    const struct {
        float value;
        int level;
    } cases[]{{0.5F, 0}, {0.72F, 0}, {0.73F, 1}, {0.92F, 1}, {0.93F, 2}, {1.0F, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(HotFix_Common::BuffHurtDecView::Level(c.value), c.level);
    }
    // Effect 6 is a percent kind: the attribute's 25 gives 1 - (1 + 25 / 100).
    ASSERT_EQ(HotFix_Common::GameData::stateType[6], 2);
    Make({});
    unit->m_dicAttributes[6] = Fix64(25);
    Frame();
    const BuffViewBase* view = controller->GetSameBuffView(BuffController::kHurtDecSkin);
    ASSERT_NE(view, nullptr);
    const Fix64 expected = Fix64::One - (Fix64::One + Fix64(25) / Fix64::Hunderd);
    EXPECT_EQ(view->GetEffectValue(6), expected);
}

TEST_F(BuffControllerTest, AHidingSkinHidesTheUnitUntilItsLastReferenceGoes)
{
    Make({BuffSkill(80, {{"skin", {"stone"}}, {"hide", true}, {"h", 1.5}})});
    Engine::Transform* hit = unitView->HitPointTransform();
    ASSERT_NE(hit, nullptr);
    const float barsBefore = unitView->HpCanvasRoot()->localPosition().y;
    HotFix_Common::Buff& buff = Cast(0);
    Frame();
    const BuffViewBase* view = controller->GetSameBuffView("stone");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(unitView->m_bHideAnimation);
    EXPECT_FLOAT_EQ(hit->localPosition().y, static_cast<float>(view->Skin().skinY()));
    EXPECT_FLOAT_EQ(unitView->HpCanvasRoot()->localPosition().y, unit->m_fScale * view->OffsetY() + 0.1F);
    buff.Stop();
    Frame();
    EXPECT_EQ(controller->GetSameBuffView("stone"), nullptr);
    EXPECT_FALSE(unitView->m_bHideAnimation);
    EXPECT_FLOAT_EQ(hit->localPosition().y, 0.0F);
    EXPECT_FLOAT_EQ(unitView->HpCanvasRoot()->localPosition().y, barsBefore);
}

TEST_F(BuffControllerTest, GoatViewsTakeThePlaceZoneTintAndInvisibleUnitsSeeThrough)
{
    skeletons = {"goat", "ddzd", "plain"};
    Make({BuffSkill(80, {{"skin", {"goat", "plain", "ddzd"}}})});
    Cast(0);
    Frame();
    ASSERT_EQ(Skins(), std::vector<std::string>({"goat", "plain", "ddzd"}));
    using Zone = BattleUnitObject::InPlaceZone;
    const struct {
        Zone zone;
        Engine::Color goat;
    } cases[]{{Zone::FriendIn, {0, 1, 0, 1}},
              {Zone::Enemery, {1, 0, 0, 1}},
              {Zone::ArensalTowerAccept, {1, 1, 1, 1}},
              {Zone::None, {1, 1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.zone));
        unit->m_bIsInPlaceRange = c.zone;
        Frame();
        EXPECT_EQ(controller->GetSameBuffView("goat")->Skeleton()->skeleton()->color, c.goat);
        EXPECT_EQ(controller->GetSameBuffView("plain")->Skeleton()->skeleton()->color, (Engine::Color{1, 1, 1, 1}))
            << "other skins keep their colour";
    }
    unit->setStatus(HotFix_Common::Status::Invisible, 1);
    Frame();
    const auto alpha = [&](const char* skin) {
        return controller->GetSameBuffView(skin)->Skeleton()->propertyBlock().getColor("_Color").a;
    };
    EXPECT_FLOAT_EQ(alpha("goat"), 0.5F);
    EXPECT_FLOAT_EQ(alpha("ddzd"), 0.5F);
    EXPECT_FALSE(controller->GetSameBuffView("plain")->Skeleton()->propertyBlock().has("_Color"));
    unit->setStatus(HotFix_Common::Status::Invisible, -1);
    Frame();
    EXPECT_FLOAT_EQ(alpha("goat"), 1.0F);
    // Drawn just below the unit.
    object->transform().setPosition({0.0F, 0.0F, 2.0F});
    controller->Refresh();
    EXPECT_EQ(controller->GetSameBuffView("goat")->Skeleton()->sortingOrder(),
              HotFix_Common::ZOrderUtils::GetOrder(2.0F) - 1);
}

TEST_F(BuffControllerTest, TheStackAnimationAdvancesThroughTheListAndStaysOnTheLast)
{
    skeletons = {"stack"};
    Make({BuffSkill(80, {{"skin", {"stack"}}, {"add", false}, {"animation", {"a", "b", "c"}}})});
    Cast(0);
    Frame();
    BuffViewBase* view = controller->GetSameBuffView("stack");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Skeleton(), nullptr);
    const auto shown = [&] { return view->Skeleton()->state()->current(0)->animationName(); };
    EXPECT_EQ(shown(), "a");
    for (const char* next : {"b", "c", "c"}) {
        view->UpdateView();
        EXPECT_EQ(shown(), next);
    }
}

TEST_F(BuffControllerTest, ADeadUnitOrAGoneControllerTakesItsViewsAndUnbindsItsBuffs)
{
    Make({BuffSkill(80, {{"skin", {"buff_attack"}}})});
    HotFix_Common::Buff& buff = Cast(0);
    Frame();
    ASSERT_EQ(buff.View().size(), 1u);
    // The controller goes while the buff lives: the buff keeps no view that is gone.
    controller->destroy();
    engine.step(1.0 / 60.0);
    EXPECT_TRUE(buff.View().empty());

    controller = object->addComponent<BuffController>();
    controller->SetUnit(*unit);
    Frame();
    ASSERT_EQ(Skins().size(), 1u);
    ASSERT_EQ(buff.View().size(), 1u);
    // The unit dies: its pictures go (and its view object may go with them,
    // the controller on it too).
    const Engine::Handle<BuffController> again(controller);
    unit->m_bKilled = true;
    Frame();
    EXPECT_TRUE(buff.View().empty());
    EXPECT_TRUE(!again.get() || again->BuffViews().empty());
    unit->m_bKilled = false;
}

// A buff that leaves the unit's list without letting go of its view (ended
// by a new target lock) would keep the view forever.
TEST_F(BuffControllerTest, ABuffThatLeftWithoutLettingGoKeepsNoView)
{
    Make({BuffSkill(80, {{"skin", {"buff_attack"}}})});
    Cast(0);
    Frame();
    ASSERT_EQ(controller->GetSameBuffView("buff_attack")->UseCount(), 1);
    unit->m_listBuff.clear();
    Frame();
    EXPECT_EQ(controller->GetSameBuffView("buff_attack"), nullptr);
}

// The scene's view set carries its buff views, and the unit views give the
// kinds that ask for one a buff controller bound to the unit.
TEST_F(BuffControllerTest, TheSceneViewSetMakesBuffViewsAndBuffControllers)
{
    HotFix_Common::SceneViews views;
    EXPECT_EQ(views.Set().buffs, &views.buffs);
    Make({});
    for (const bool withBuffController : {true, false}) {
        SCOPED_TRACE(withBuffController);
        const HotFix_Common::UnitViews::Made made = views.units.CreateUnitView(
            *unit, "made", HotFix_Common::UnitViews::Component::SoldierController, withBuffController);
        ASSERT_NE(made.sceneObject, nullptr);
        const auto* buffs = made.sceneObject->getComponent<BuffController>();
        EXPECT_EQ(buffs != nullptr, withBuffController);
        if (buffs) {
            EXPECT_EQ(buffs->Unit(), unit);
        }
        made.sceneObject->destroy();
    }
    engine.step(1.0 / 60.0);
}

} // namespace
