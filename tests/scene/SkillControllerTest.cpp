// The skill view controllers: made by class name (an unknown name gets the
// plain controller and a log line), the unit view's state at the start of a
// run and back to idle on Stop, the skin shown once per run after its delay
// in skill time, the sound played once per run, and one controller per skill
// on a pooled unit view that loads its skin once. They never change the model.

#include "InstalledViews.h"
#include "SkillTestWorld.h"

#include "battle/model/skill/SkillData.h"
#include "battle/view/SkillViews.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/flow/SceneViews.h"
#include "scene/skill/SkillControllerBase.h"
#include "scene/skill/SkillControllers.h"
#include "scene/unit/SoldierController.h"
#include "scene/unit/StateType.h"

#include <gtest/gtest.h>

#include <deque>
#include <typeinfo>

namespace {

using namespace SkillTest;
using HotFix_Common::SkillControllerBase;
using HotFix_Common::StateType;
using SkillRows::Node;
using SkillRows::Skill;

// A unit view that records the states asked for and the sounds played.
class ViewDouble final : public HotFix_Common::UnitController {
public:
    std::optional<Engine::Vector3> ViewPosition() const override { return Engine::Vector3{}; }
    void UpdateRenderPosition(const BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    bool FSMControlSetState(std::int32_t state, bool force) override
    {
        states.emplace_back(state, force);
        return true;
    }
    void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
    std::vector<std::pair<std::int32_t, bool>> states;
    std::vector<std::string> sounds;
};

// Hands out one prepared controller.
class OneController final : public HotFix_Common::SkillViews {
public:
    explicit OneController(HotFix_Common::SkillController* c) : controller(c) {}
    HotFix_Common::SkillController* BindSkillController(HotFix_Common::SkillData&, const std::string&,
                                                        const std::string&) override
    {
        return controller;
    }
    HotFix_Common::SkillController* controller;
};

class SkillControllerTest : public ::testing::Test {
protected:
    SkillControllerTest()
    {
        saved = SkillControllerBase::Loader();
        SkillControllerBase::Loader() = [this](const std::string& bundle, const std::string& name,
                                               std::function<void(Engine::GameObject*)> arrived) {
            requests.push_back(bundle + "/" + name);
            pending.push_back(std::move(arrived));
        };
    }
    ~SkillControllerTest() override { SkillControllerBase::Loader() = saved; }

    // Answers every waiting load with a new object of that name.
    void Arrive()
    {
        while (!pending.empty()) {
            auto arrived = std::move(pending.front());
            pending.pop_front();
            arrived(engine.runtime.createObject("skin"));
        }
    }

    // A unit with one skill of length 1 s and the controller cell `ctrl`, bound
    // to a plain controller and the view double; the skin has arrived.
    SkillData& Bound(const std::string& ctrl, std::initializer_list<std::pair<int, json>> cells = {})
    {
        UnitSetup setup;
        std::initializer_list<std::pair<int, json>> none{};
        json row = Skill(31, json::array({Node({{1, 3}, {2, 0.5}})}), none);
        row[4] = ctrl;
        for (const auto& [i, v] : cells)
            row[static_cast<std::size_t>(i)] = v;
        setup.skills = {row};
        unit = &world.unit(world.team1(), At(0, 0), setup);
        unit->m_viewController = &view;
        holder = engine.runtime.createObject("[skill]31");
        controller = holder->addComponent<SkillControllerBase>();
        SkillData& skill = *unit->m_normalAttack;
        OneController views(controller);
        const TestCommon::InstalledViews installed({.skills = &views});
        EXPECT_EQ(skill.InitSkillController(), controller);
        Arrive();
        return skill;
    }
    void TearDown() override
    {
        if (unit)
            unit->m_viewController = nullptr;
    }

    // Runs `frames` logic frames of a started skill.
    static void Run(SkillData& skill, int frames)
    {
        for (int f = 0; f < frames && !skill.Completed(); ++f)
            skill.updateLogic(GameData::g_fixFrameLen);
    }

    Engine::SteppedRuntime engine;
    World world;
    ViewDouble view;
    BattleUnitObject* unit = nullptr;
    Engine::GameObject* holder = nullptr;
    SkillControllerBase* controller = nullptr;
    SkillControllerBase::Instantiate saved;
    std::vector<std::string> requests;
    std::deque<std::function<void(Engine::GameObject*)>> pending;
};

TEST_F(SkillControllerTest, ControllersAreMadeByClassName)
{
    struct Case {
        const char* name;
        const std::type_info& type;
    };
    const Case cases[]{
        {"SkillController", typeid(SkillControllerBase)},
        {"HotFix_BattleView.BunkerTowerAttackController", typeid(HotFix_Common::BunkerTowerAttackController)},
        {"HotFix_BattleView.DwarfAttackController", typeid(HotFix_Common::DwarfAttackController)},
        {"HotFix_BattleView.SoulTowerAttackController", typeid(HotFix_Common::SoulTowerAttackController)},
        {"HotFix_BattleView.WidowSkillController", typeid(HotFix_Common::WidowSkillController)},
        {"HotFix_BattleView.DDLHAttackController", typeid(HotFix_Common::DDLHAttackController)},
        {"HotFix_BattleView.STAttackController", typeid(HotFix_Common::STAttackController)},
        {"HotFix_BattleView.DemonSkillController", typeid(HotFix_Common::DemonSkillController)},
        {"HotFix_BattleView.DoomAttackController", typeid(HotFix_Common::DoomAttackController)},
        {"HotFix_BattleView.OriginAttackController", typeid(HotFix_Common::OriginAttackController)},
        {"HotFix_BattleView.RSDAttackController", typeid(HotFix_Common::RSDAttackController)},
        {"HotFix_BattleView.SDTAttackController", typeid(HotFix_Common::SDTAttackController)},
        {"HotFix_BattleView.TemplarSkillController", typeid(HotFix_Common::TemplarSkillController)},
        {"HotFix_BattleView.TitanAttackController", typeid(HotFix_Common::TitanAttackController)},
        {"HotFix_BattleView.TitanSkillController", typeid(HotFix_Common::TitanSkillController)},
        {"HotFix_BattleView.TribeTowerAttackController", typeid(HotFix_Common::TribeTowerAttackController)},
        {"HotFix_BattleView.NoSuchController", typeid(SkillControllerBase)},
        {"DemonSkillController", typeid(SkillControllerBase)}, // the namespace is part of the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        // A line is written once per text: a fresh object name on every run.
        static int run = 0;
        Engine::GameObject* o = engine.runtime.createObject("[skill]" + std::to_string(++run) + c.name);
        SkillControllerBase* made = SkillControllerBase::AddByName(*o, c.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), c.type);
        EXPECT_EQ(o->getComponent<SkillControllerBase>(), made);
        EXPECT_EQ(log.count(Engine::LogLevel::Error, c.name), SkillControllerBase::Known(c.name) ? 0 : 1);
    }
}

// A skill and its view controller outlive each other safely: a controller
// whose view object went is called no more, and one whose skill went reads
// nothing of it.
TEST_F(SkillControllerTest, ASkillAndItsControllerLetGoOfEachOther)
{
    SkillData& skill = Bound("");
    ASSERT_EQ(skill.skillController(), controller);
    holder->destroy();
    engine.step(0.02);
    EXPECT_EQ(skill.skillController(), nullptr);
    skill.start(nullptr, nullptr); // would reach the freed controller
    Run(skill, 40);

    SkillControllerBase* second = engine.runtime.createObject("[skill]32")->addComponent<SkillControllerBase>();
    {
        SkillData gone(skill.skillType, unit, std::make_shared<const HotFix_Common::SkillBase>(skill.basicData()),
                       nullptr, nullptr);
        OneController views(second);
        const TestCommon::InstalledViews installed({.skills = &views});
        ASSERT_EQ(gone.InitSkillController(), second);
        EXPECT_NE(second->skillData(), nullptr);
    }
    EXPECT_EQ(second->skillData(), nullptr);
}

TEST_F(SkillControllerTest, StartSetsTheStateAndStopReturnsToIdle)
{
    SkillData& skill = Bound("");
    skill.start(nullptr, nullptr);
    ASSERT_EQ(view.states.size(), 1U);
    EXPECT_EQ(view.states[0], std::make_pair(static_cast<std::int32_t>(StateType::ATTACK), false));
    Run(skill, 40);
    ASSERT_TRUE(skill.Completed());
    // The run's end stops; Stop again (twice in a row) leaves it the same:
    // idle, forced, each time.
    ASSERT_EQ(view.states.size(), 2U);
    controller->Stop();
    controller->Stop();
    ASSERT_EQ(view.states.size(), 4U);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(view.states[i], std::make_pair(static_cast<std::int32_t>(StateType::IDLE), true));
    // A skill of the Skill type asks for SKILL.
    skill.skillType = HotFix_Common::SkillType::Skill;
    controller->OnStart(nullptr);
    EXPECT_EQ(view.states.back(), std::make_pair(static_cast<std::int32_t>(StateType::SKILL), false));
    // Nothing was loaded without a skin.
    EXPECT_TRUE(requests.empty());
}

TEST_F(SkillControllerTest, TheSkinIsShownOncePerRunAfterItsDelayInSkillTime)
{
    struct Case {
        const char* name;
        float delay;
        Fix64 attackSpeed;
        int hiddenFrames; // frames of the run before it shows
    };
    // One frame adds 1/15 s × attack speed of skill time (raw 273 of 4096).
    const Case cases[]{
        {"no delay", 0.0F, Fix64::One, 0},
        {"0.5 s", 0.5F, Fix64::One, 7},        // 8 × 273 = 2184 ≥ 2048
        {"1 s at speed 2", 1.0F, Fix64(2), 7}, // 8 × 546 = 4368 ≥ 4096
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        const std::string cell = R"({"skin":"ring","skin_delay":")" + std::to_string(c.delay) + R"("})";
        SkillData& skill = Bound(cell, {{5, 3.0}});
        unit->m_fixAttackSpeed = c.attackSpeed;
        EXPECT_EQ(requests, std::vector<std::string>{"templates/magic/ring"});
        Engine::GameObject* skin = controller->SkillView();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->transform().parent(), &holder->transform());
        EXPECT_FALSE(skin->activeSelf());
        skill.start(nullptr, nullptr);
        Run(skill, c.hiddenFrames);
        EXPECT_FALSE(skin->activeSelf());
        Run(skill, 1);
        EXPECT_TRUE(skin->activeSelf());
        EXPECT_TRUE(controller->SkinShowed());
        // A reuse of the view hides it again and loads nothing.
        controller->Init(skill, &view);
        EXPECT_FALSE(skin->activeSelf());
        EXPECT_EQ(requests.size(), 1U);
        TearDown();
    }
}

TEST_F(SkillControllerTest, TheSoundPlaysOncePerRun)
{
    // Frame 15 of the table: 0.49995 s of skill time.
    SkillData& skill = Bound("", {{5, 2.0}, {6, R"([15, "boom"])"}});
    skill.start(nullptr, nullptr);
    Run(skill, 7);
    EXPECT_TRUE(view.sounds.empty());
    Run(skill, 1);
    EXPECT_EQ(view.sounds, std::vector<std::string>{"boom"});
    Run(skill, 40);
    EXPECT_EQ(view.sounds.size(), 1U);
    skill.start(nullptr, nullptr);
    Run(skill, 8);
    EXPECT_EQ(view.sounds.size(), 2U);
}

TEST_F(SkillControllerTest, ALoadArrivingAfterSetDestroyIsDestroyed)
{
    UnitSetup setup;
    setup.skills = {Skill(32, json::array({Node({{1, 3}})}), {{4, R"({"skin":"ring"})"}})};
    unit = &world.unit(world.team1(), At(0, 0), setup);
    holder = engine.runtime.createObject("[skill]32");
    controller = holder->addComponent<SkillControllerBase>();
    controller->Init(*unit->m_normalAttack, &view);
    ASSERT_EQ(pending.size(), 1U);
    controller->SetDestroy();
    Engine::GameObject* late = engine.runtime.createObject("late");
    Engine::Handle<Engine::GameObject> watch(late);
    pending.front()(late);
    pending.clear();
    engine.step();
    EXPECT_FALSE(watch.get());
    EXPECT_EQ(controller->SkillView(), nullptr);
}

// Through the scene's view set: a soldier view bound twice (a pooled view
// reused) keeps one controller child per skill, of the class its cell names,
// and loads its skin once.
TEST_F(SkillControllerTest, APooledViewKeepsOneControllerPerSkill)
{
    UnitSetup setup;
    setup.skills = {Skill(41, json::array({Node({{1, 3}})}), {{4, R"({"ctrl":"TitanSkillController"})"}}),
                    Skill(42, json::array({Node({{1, 3}})}), {{4, R"({"skin":"ring"})"}})};
    unit = &world.unit(world.team1(), At(0, 0), setup);
    HotFix_Common::SceneViews scene;
    const TestCommon::InstalledViews installed(scene.Set());
    Engine::GameObject* root = engine.runtime.createObject("unit");
    auto* soldier = root->addComponent<HotFix_Common::SoldierController>();
    soldier->SetUnit(*unit);
    unit->m_viewController = soldier;
    Engine::GameObject* viewObject = engine.runtime.createObject("view", &root->transform());
    for (int reuse = 0; reuse < 2; ++reuse) {
        SCOPED_TRACE(reuse);
        soldier->InitView(*viewObject);
        Arrive();
        ASSERT_EQ(viewObject->childCount(), 2U);
        Engine::Transform* first = viewObject->transform().findChild("[skill]41");
        Engine::Transform* second = viewObject->transform().findChild("[skill]42");
        ASSERT_TRUE(first && second);
        const SkillControllerBase* made = first->gameObject().getComponent<SkillControllerBase>();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), typeid(HotFix_Common::TitanSkillController));
        EXPECT_EQ(unit->m_listSkills[0]->skillController(), first->gameObject().getComponent<SkillControllerBase>());
        EXPECT_EQ(unit->m_listSkills[1]->skillController(), second->gameObject().getComponent<SkillControllerBase>());
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"templates/magic/TitanSkill0", "templates/magic/ring"}));
}

TEST_F(SkillControllerTest, OriginShowsItsBurstOnHeroesAndSoldiersOnly)
{
    UnitSetup setup;
    setup.skills = {Skill(51, json::array({Node({{1, 3}})}))};
    unit = &world.unit(world.team1(), At(0, 0), setup);
    holder = engine.runtime.createObject("[skill]51");
    auto* origin = holder->addComponent<HotFix_Common::OriginAttackController>();
    origin->Init(*unit->m_normalAttack, &view);
    ASSERT_EQ(requests, std::vector<std::string>{"ani/bullets/explosion-631"});
    Arrive();
    ASSERT_EQ(holder->childCount(), 1U);
    Engine::GameObject* burst = holder->child(0);
    EXPECT_FALSE(burst->activeSelf());
    struct Case {
        CardType type;
        bool shown;
    };
    int n = 0;
    for (const Case c : {Case{CardType::Building, false}, Case{CardType::Tower, false}, Case{CardType::Crystal, false},
                         Case{CardType::Soldier, true}, Case{CardType::Hero, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        UnitSetup t;
        t.name = "target" + std::to_string(n++);
        t.type = c.type;
        BattleUnitObject& target = world.unit(world.team2(), At(3, 0), t);
        origin->Init(*unit->m_normalAttack, &view); // hidden again, nothing loaded
        const TargetObject targets[] = {TargetObject(&target, Fix64::One)};
        origin->Attack(targets);
        EXPECT_EQ(burst->activeSelf(), c.shown);
    }
    EXPECT_EQ(requests.size(), 1U);
}

} // namespace
