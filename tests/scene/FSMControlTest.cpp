// The unit animation state machine: its transition table (plain and forced
// requests from every running type), the attack that hands back to standing
// by the skill's completion or, for the local hero outside replays, by the
// logic clock, and the animations each state plays on a skeleton.

#include "SkillRowsSupport.h"

#include "battle/core/GameData.h"
#include "battle/model/player/Player.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/SteppedRuntime.h"
#include "scene/unit/FSMControl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using HotFix_Common::AttackState;
using HotFix_Common::DeadState;
using HotFix_Common::FSMControl;
using HotFix_Common::GameData;
using HotFix_Common::IdleState;
using HotFix_Common::MoveState;
using HotFix_Common::SkillData;
using HotFix_Common::SkillState;
using HotFix_Common::StateType;
using HotFix_Common::StunState;
using LockStep::Fix64;

// Every state name the machine plays, each a second long.
std::shared_ptr<const Engine::SkeletonData> Figure()
{
    std::string animations;
    for (const char* name : {"stand", "run", "yun", "die", "attack1", "skill0"})
        animations += std::string(animations.empty() ? "" : ",") + "\"" + name +
            "\":{\"duration\":1,\"bones\":{\"root\":{\"rotate\":[[0,0],[1,0]]}}}";
    const std::string json = "{\"name\":\"figure\",\"bones\":[{\"name\":\"root\"}],\"slots\":[],"
                             "\"skins\":{\"default\":{}},\"animations\":{" +
        animations + "}}";
    return Engine::SkeletonData::parse(json, "figure");
}

class FSMControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedTime = GameData::g_fixGameLogicTime;
        m_savedReplay = GameData::g_bReplayMode;
        Reset();
    }
    // A new machine on a new object, the clock at 0, outside replays.
    void Reset()
    {
        GameData::g_fixGameLogicTime = Fix64::Zero;
        GameData::g_bReplayMode = false;
        if (object)
            object->destroy();
        attack.reset();
        skill.reset();
        object = engine.runtime.createObject("unit");
        skeleton = engine.runtime.createObject("skeleton")->addComponent<Engine::SkeletonAnimation>();
        skeleton->setSkeletonData(Figure());
        machine = object->addComponent<FSMControl>();
        unit = std::make_shared<HotFix_Common::BattleUnitObject>();
        attack = MakeSkill(*unit, "attack1");
        skill = MakeSkill(*unit, "skill0");
    }
    void TearDown() override
    {
        GameData::g_fixGameLogicTime = m_savedTime;
        GameData::g_bReplayMode = m_savedReplay;
    }

    static std::unique_ptr<SkillData> MakeSkill(HotFix_Common::BattleUnitObject& owner, const std::string& animation)
    {
        const auto row = std::make_shared<const HotFix_Common::SkillBase>(
            SkillRows::Skill(1, nlohmann::json::array({SkillRows::Node()}), {{4, "{\"name\":\"" + animation + "\"}"}})
                .dump());
        return std::make_unique<SkillData>(HotFix_Common::SkillType::Normal, &owner, row, nullptr, nullptr);
    }

    // Every type registered, or all but ATTACK and SKILL (a unit without attacks).
    void Register(bool attacks = true)
    {
        machine->AddState(StateType::IDLE, std::make_unique<IdleState>(*machine, skeleton));
        machine->AddState(StateType::MOVE, std::make_unique<MoveState>(*machine, skeleton));
        if (attacks) {
            machine->AddState(StateType::ATTACK, std::make_unique<AttackState>(*machine, skeleton, *attack));
            machine->AddState(StateType::SKILL, std::make_unique<SkillState>(*machine, skeleton, *skill));
        }
        machine->AddState(StateType::STUN, std::make_unique<StunState>(*machine, skeleton));
        machine->AddState(StateType::DEAD, std::make_unique<DeadState>(*machine, skeleton));
    }
    [[nodiscard]] std::string Track0() const
    {
        const Engine::TrackEntry* entry = skeleton->state()->current(0);
        return entry ? entry->animationName() : std::string("(none)");
    }

    Engine::SteppedRuntime engine;
    Engine::GameObject* object = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;
    FSMControl* machine = nullptr;
    std::shared_ptr<HotFix_Common::BattleUnitObject> unit;
    std::unique_ptr<SkillData> attack;
    std::unique_ptr<SkillData> skill;

private:
    Fix64 m_savedTime;
    bool m_savedReplay = false;
};

const char* Animation(StateType type)
{
    switch (type) {
    case StateType::IDLE:
        return "stand";
    case StateType::MOVE:
        return "run";
    case StateType::ATTACK:
        return "attack1";
    case StateType::SKILL:
        return "skill0";
    case StateType::STUN:
        return "yun";
    case StateType::DEAD:
        return "die";
    default:
        return "(none)";
    }
}

TEST_F(FSMControlTest, TransitionTable)
{
    struct Case {
        StateType running;
        StateType requested;
        bool forced;
        bool accepted;
        StateType after;
        bool entered; // the requested state's animation started anew
    };
    using S = StateType;
    const std::vector<Case> cases = {
        // From the free states every registered type switches.
        {S::NONE, S::IDLE, false, true, S::IDLE, true},
        {S::IDLE, S::MOVE, false, true, S::MOVE, true},
        {S::MOVE, S::ATTACK, false, true, S::ATTACK, true},
        {S::IDLE, S::SKILL, false, true, S::SKILL, true},
        {S::STUN, S::IDLE, false, true, S::IDLE, true},
        {S::MOVE, S::DEAD, false, true, S::DEAD, true},
        // The same type again: accepted, not re-entered; forced: re-entered.
        {S::IDLE, S::IDLE, false, true, S::IDLE, false},
        {S::IDLE, S::IDLE, true, true, S::IDLE, true},
        {S::MOVE, S::MOVE, true, true, S::MOVE, true},
        // A running attack or skill refuses plain requests but its own type.
        {S::ATTACK, S::MOVE, false, false, S::ATTACK, false},
        {S::ATTACK, S::IDLE, false, false, S::ATTACK, false},
        {S::SKILL, S::STUN, false, false, S::SKILL, false},
        {S::SKILL, S::ATTACK, false, false, S::SKILL, false},
        {S::ATTACK, S::ATTACK, false, true, S::ATTACK, false},
        // ... and passes forced ones, re-entering its own type.
        {S::ATTACK, S::IDLE, true, true, S::IDLE, true},
        {S::SKILL, S::MOVE, true, true, S::MOVE, true},
        {S::ATTACK, S::ATTACK, true, true, S::ATTACK, true},
        // DEAD takes plain requests and refuses forced ones.
        {S::DEAD, S::STUN, false, true, S::STUN, true},
        {S::DEAD, S::IDLE, true, false, S::DEAD, false},
        {S::DEAD, S::DEAD, true, false, S::DEAD, false},
        // Unregistered types change nothing.
        {S::IDLE, S::NONE, false, false, S::IDLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.running)) + " <- " +
                     std::to_string(static_cast<int>(c.requested)) + (c.forced ? " forced" : ""));
        Reset();
        Register();
        if (c.running != S::NONE) {
            ASSERT_TRUE(machine->ForceSetState(c.running));
        }
        ASSERT_EQ(machine->Type(), c.running);
        // A marker on track 0 tells whether the request started its animation anew.
        skeleton->state()->setAnimation(0, "stand", true)->trackTime = 0.5F;
        const bool accepted = c.forced ? machine->ForceSetState(c.requested) : machine->SetState(c.requested);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(machine->Type(), c.after);
        const Engine::TrackEntry* entry = skeleton->state()->current(0);
        ASSERT_NE(entry, nullptr);
        const bool restarted = entry->trackTime == 0.0F;
        EXPECT_EQ(restarted, c.entered);
        if (c.entered) {
            EXPECT_EQ(entry->animationName(), Animation(c.requested));
        }
    }
}

TEST_F(FSMControlTest, AUnitWithoutAttacksRefusesThemAndAStateIsRegisteredOnce)
{
    Register(false);
    ASSERT_TRUE(machine->SetState(StateType::MOVE));
    EXPECT_FALSE(machine->SetState(StateType::ATTACK));
    EXPECT_FALSE(machine->ForceSetState(StateType::SKILL));
    EXPECT_EQ(machine->Type(), StateType::MOVE);
    // A refused forced request leaves the running type guarded as it was.
    machine->AddState(StateType::ATTACK, std::make_unique<AttackState>(*machine, skeleton, *attack));
    ASSERT_TRUE(machine->SetState(StateType::ATTACK));
    EXPECT_FALSE(machine->ForceSetState(StateType::SKILL));
    EXPECT_EQ(machine->Type(), StateType::ATTACK);
    EXPECT_FALSE(machine->SetState(StateType::MOVE));
    ASSERT_TRUE(machine->ForceSetState(StateType::MOVE));
    // A second IDLE is ignored: the first one ("stand") stays registered.
    machine->AddState(StateType::IDLE, std::make_unique<StunState>(*machine, skeleton));
    ASSERT_TRUE(machine->SetState(StateType::IDLE));
    EXPECT_EQ(Track0(), "stand");
}

TEST_F(FSMControlTest, AnAttackStandsAgainWhenTheSkillCompletes)
{
    Register();
    ASSERT_TRUE(machine->SetState(StateType::ATTACK));
    EXPECT_EQ(Track0(), "attack1");
    machine->OnTick();
    EXPECT_EQ(machine->Type(), StateType::ATTACK);
    EXPECT_FALSE(machine->SetState(StateType::MOVE)); // the attack animation goes on
    attack->m_bCompleted = true;
    machine->OnTick();
    EXPECT_EQ(machine->Type(), StateType::IDLE);
    EXPECT_EQ(Track0(), "stand");
    EXPECT_TRUE(machine->SetState(StateType::MOVE)); // the next frame's movement check
}

TEST_F(FSMControlTest, TheLocalHeroEndsByTheLogicClock)
{
    // Entered at t with total time T and skip b: the end is the first frame
    // whose logic time reaches t + (T - b) + one frame length, whatever the
    // skill's completion flag says.
    struct Case {
        const char* name;
        bool replay;
        bool local;
        bool hero;
        bool clockEnds; // false: the completion flag ends it
    };
    const std::vector<Case> cases = {
        {"local hero", false, true, true, true},
        {"local hero in a replay", true, true, true, false},
        {"enemy hero", false, false, true, false},
        {"local soldier", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        GameData::g_bReplayMode = c.replay;
        HotFix_Common::Player player(1001, 0);
        player.m_bLocal = c.local;
        attack.reset();
        skill.reset();
        unit =
            c.hero ? std::make_shared<HotFix_Common::UnitHero>() : std::make_shared<HotFix_Common::BattleUnitObject>();
        unit->m_player = &player;
        attack = MakeSkill(*unit, "attack1");
        skill = MakeSkill(*unit, "skill0");
        attack->m_fixTotalTime = Fix64(2);
        attack->m_fixSkillBefore = Fix64::FromRaw(2048); // 0.5 s
        Register();
        const Fix64 t = Fix64(10);
        GameData::g_fixGameLogicTime = t;
        ASSERT_TRUE(machine->SetState(StateType::ATTACK));
        EXPECT_EQ(AttackState(*machine, skeleton, *attack).fixTotalTime, Fix64::FromRaw(6144)); // T - b = 1.5 s
        const Fix64 end = t + Fix64::FromRaw(6144) + GameData::g_fixFrameLen;
        // The flag says complete before the clock reaches the end...
        attack->m_bCompleted = true;
        GameData::g_fixGameLogicTime = end - Fix64::FromRaw(1);
        machine->OnTick();
        if (c.clockEnds) {
            EXPECT_EQ(machine->Type(), StateType::ATTACK);
            // ... and the reached end finishes it although the flag is down again.
            attack->m_bCompleted = false;
            GameData::g_fixGameLogicTime = end;
            machine->OnTick();
        }
        EXPECT_EQ(machine->Type(), StateType::IDLE);
        unit->m_player = nullptr;
    }
}

TEST_F(FSMControlTest, TheSkipIsNotShownAndNoSkipStartsAtTheBeginning)
{
    for (const int skipRaw : {0, 1024}) {
        SCOPED_TRACE(skipRaw);
        Reset();
        attack->m_fixSkillBefore = Fix64::FromRaw(skipRaw);
        Register();
        ASSERT_TRUE(machine->SetState(StateType::ATTACK));
        const Engine::TrackEntry* entry = skeleton->state()->current(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animationName(), "attack1");
        EXPECT_FLOAT_EQ(entry->trackTime, static_cast<float>(skipRaw) / 4096.0F);
    }
}

TEST_F(FSMControlTest, AViewWithoutSkeletonKeepsTheBookkeeping)
{
    machine->AddState(StateType::IDLE, std::make_unique<IdleState>(*machine, nullptr));
    machine->AddState(StateType::ATTACK, std::make_unique<AttackState>(*machine, nullptr, *attack));
    ASSERT_TRUE(machine->SetState(StateType::ATTACK));
    EXPECT_FALSE(machine->SetState(StateType::IDLE));
    attack->m_bCompleted = true;
    machine->OnTick();
    EXPECT_EQ(machine->Type(), StateType::IDLE);
}

} // namespace
