/*
 * A skill binds a controller through the skill views, then drives that controller and the unit
 * views. The objects here append to one list that the test owns and they hold by reference, so
 * calls from different views can be checked as a single sequence. That list has to outlive them.
 * The skill views own the controllers and hand out plain pointers, while a controller and its
 * skill tell each other when either goes, so neither keeps a dangling pointer.
 */
#pragma once
// Test doubles of the views that skills reach: a unit view and the skill
// views (installed in a view set: InstalledViews), both recording every call
// as one line in a shared list, and recording skill controllers handed out by
// the skill views.

#include "InstalledViews.h"

#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/skill/SkillTargetData.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/SkillController.h"
#include "battle/view/SkillViews.h"
#include "battle/view/UnitController.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace SkillTest {

using Calls = std::vector<std::string>;

class RecordingController : public HotFix_Common::SkillController {
public:
    explicit RecordingController(Calls& calls) : m_calls(calls) {}
    RecordingController(const RecordingController&) = delete;
    RecordingController& operator=(const RecordingController&) = delete;
    // A controller that goes first tells its skill, as the scene's do.
    ~RecordingController() override
    {
        // Reaches into the skill, so a skill destroyed earlier must already have called SkillGone,
        // which leaves m_skill null here.
        if (m_skill)
            m_skill->ControllerGone(this);
    }
    void Init(HotFix_Common::SkillData& skill, HotFix_Common::UnitController* view) override
    {
        // Moving to another skill releases the old one first; a repeated Init with the same skill
        // keeps the link and only adds another line.
        if (m_skill && m_skill != &skill)
            m_skill->ControllerGone(this);
        m_skill = &skill;
        m_calls.push_back("Init " + std::to_string(skill.skillId()) + (view ? " view" : " none"));
    }
    void SkillGone(HotFix_Common::SkillData& skill) override
    {
        // The comparison keeps a notice from a previously bound skill from cutting the link to the
        // current one.
        if (m_skill == &skill)
            m_skill = nullptr;
    }
    void OnStart(HotFix_Common::BattleUnitObject* target) override
    {
        m_calls.push_back(std::string("OnStart ") + (target ? target->m_strUniqueId : "none"));
    }
    // Counted instead of listed, so a test's expected lines do not depend on how many updates ran.
    void OnUpdate(float) override { ++updates; }
    void Attack(std::span<const HotFix_Common::TargetObject> targets) override
    {
        // Targets u1 and an empty one give "Attack u1 none"; an empty span gives just "Attack".
        std::string line = "Attack";
        for (const auto& t : targets)
            line += ' ' + (t.m_target ? t.m_target->m_strUniqueId : std::string("none"));
        m_calls.push_back(line);
    }
    void Stop() override { m_calls.push_back("Stop"); }
    void End() override { m_calls.push_back("End"); }
    int updates = 0;

private:
    Calls& m_calls;
    // Not owned; null before Init and after SkillGone.
    HotFix_Common::SkillData* m_skill = nullptr;
};

class RecordingSkillViews : public HotFix_Common::SkillViews {
public:
    explicit RecordingSkillViews(Calls& calls) : m_calls(calls) {}
    RecordingSkillViews(const RecordingSkillViews&) = delete;
    RecordingSkillViews& operator=(const RecordingSkillViews&) = delete;

    HotFix_Common::SkillController* BindSkillController(HotFix_Common::SkillData&, const std::string& objectName,
                                                        const std::string& className) override
    {
        m_calls.push_back("Bind " + objectName + " " + className);
        // Each controller has its own allocation, so pointers handed out earlier stay valid when
        // the vector grows.
        controllers.push_back(std::make_unique<RecordingController>(m_calls));
        return controllers.back().get();
    }

    // In binding order, one for each bind even when the names repeat; they live as long as these
    // views.
    std::vector<std::unique_ptr<RecordingController>> controllers;

private:
    Calls& m_calls;
};

class RecordingUnitView : public HotFix_Common::UnitController {
public:
    RecordingUnitView(Calls& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}

    std::optional<Engine::Vector3> ViewPosition() const override { return std::nullopt; }
    void UpdateRenderPosition(const HotFix_Common::BattleUnitObject&, HotFix_Common::RenderFraction) override {}
    // Set by the test through animationMissing; like the position queries, it leaves no line in
    // the list.
    bool CheckViewAnimationIsNull() const override { return animationMissing; }
    void PlaySound(std::string_view name) override { record("PlaySound " + std::string(name)); }
    void ShowHitSkin(const HotFix_Common::SkillTargetData& node) override
    {
        record("ShowHitSkin " + std::to_string(node.skillTargetBase().stTargetId()));
    }
    void ShowBuffHitSkin(const HotFix_Common::SkillTargetData& node) override
    {
        record("ShowBuffHitSkin " + std::to_string(node.skillTargetBase().stTargetId()));
    }
    // std::to_string writes six decimals, so a scale of 1.5 is recorded as "SetLocalScale
    // 1.500000".
    void SetLocalScale(float scale) override { record("SetLocalScale " + std::to_string(scale)); }
    void UpdateSliderPosition(float) override { record("UpdateSliderPosition"); }
    void ShowKnockOff() override { record("ShowKnockOff"); }
    void ShowCachedAnimation(std::string_view bundle, std::string_view name, Engine::Vector3,
                             std::string_view animation, float, bool parented, float) override
    {
        // The position and both float arguments are left out of the line, so a test cannot check
        // them here.
        record("ShowCachedAnimation " + std::string(bundle) + " " + std::string(name) + " " + std::string(animation) +
               (parented ? " parented" : ""));
    }
    void ShowAttributeChange(std::int32_t effectId, const HotFix_Common::SkillEffectData&) override
    {
        record("ShowAttributeChange " + std::to_string(effectId));
    }
    void ShowHurtText(LockStep::Fix64 amount) override { record("ShowHurtText " + amount.ToString()); }
    void ShowFantan(const HotFix_Common::BattleUnitObject& target) override
    {
        record("ShowFantan " + target.m_strUniqueId);
    }
    void ShowAddHpAnimation(std::int32_t hp) override { record("ShowAddHpAnimation " + std::to_string(hp)); }

    bool animationMissing = false;

private:
    // The name prefix tells units sharing a list apart: a view named "a" records "a:
    // ShowKnockOff".
    void record(const std::string& line) { m_calls.push_back(m_name + ": " + line); }
    Calls& m_calls;
    std::string m_name;
};

} // namespace SkillTest
