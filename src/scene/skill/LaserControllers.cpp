/*
 * Steers a laser beam effect for two kinds of skill. InitBeam loads the effect once and keeps a
 * handle to its beam; after that the beam is controlled by giving it a target, or null to hide it.
 * The tower aims at the first target of each attack until the skill ends, the healer at the first
 * one that qualifies until a set skill time has passed. While the effect is still loading the
 * handle is empty and attacks leave the beam alone.
 */
#include "scene/skill/LaserControllers.h"

#include "scene/detail/SceneFind.h"
#include "scene/effect/LaserBeamEffect.h"

#include "battle/model/skill/SkillData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/view/UnitController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace HotFix_Common {

namespace {

const std::string kBundle = "prefab/battle";

} // namespace

// ---- Both beams ------------------------------------------------------------------------

void LaserBeamController::InitBeam(SkillData& skill, UnitController* unitView, const char* name,
                                   std::function<void(Engine::GameObject&)> place,
                                   std::function<void(LaserBeamEffect&)> ready)
{
    SkillControllerBase::Init(skill, unitView);
    // Init can come again for the same controller. A beam that is already there is hidden and
    // reused, without running place or ready again.
    if (LaserBeamEffect* laser = m_laser.get()) {
        laser->Target(nullptr);
        return;
    }
    // A load is under way and its callback will set the beam up; a second request would make a
    // second effect.
    if (m_bLoading)
        return;
    m_bLoading = true;
    LoadEffect(kBundle, name, [this, place = std::move(place), ready = std::move(ready)](Engine::GameObject& effect) {
        m_bLoading = false;
        place(effect);
        // Hidden until the first attack aims it: a beam without a target
        // would reach for the last point it knew.
        if (LaserBeamEffect* laser = FindInChildren<LaserBeamEffect>(effect)) {
            m_laser = laser;
            laser->Target(nullptr);
            if (ready)
                ready(*laser);
        }
    });
}

// ---- The tower's beam ----------------------------------------------------------------------

void BartizanAttackController::Init(SkillData& skill, UnitController* unitView)
{
    InitBeam(
        skill, unitView, "bantizan_attack", [this](Engine::GameObject& effect) { Parent(effect, 0.0F, 1.2F, 0.0F); },
        nullptr);
}

void BartizanAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    // front() must not be called on an empty span.
    if (!targets.empty())
        OnInitCompleted(targets.front().m_target);
}

void BartizanAttackController::OnInitCompleted(BattleUnitObject* target)
{
    LaserBeamEffect* laser = m_laser.get();
    BattleUnitObject* unit = Unit();
    // The beam may still be loading, so an attack can find none.
    if (!target || !laser || !unit)
        return;
    laser->Maker(unit);
    laser->Target(target);
    const float width = target->m_unitBase ? static_cast<float>(target->m_unitBase->m_unitWidth) : 0.0F;
    const float reach = m_skillData ? static_cast<float>(m_skillData->AttackDistance()) : 0.0F;
    // The target's width is added to the skill's reach: a distance of 5 and a width of 2 give 7. A
    // part whose data is missing counts as 0.
    laser->AttackDistance = reach + width;
}

void BartizanAttackController::End()
{
    SkillControllerBase::End();
    if (LaserBeamEffect* laser = m_laser.get())
        laser->Target(nullptr);
}

// ---- The healer's beam ---------------------------------------------------------------------

void DHJSAttackController::Init(SkillData& skill, UnitController* unitView)
{
    // The offset and the unit's scale are applied when the effect arrives, with 1 as the scale if
    // there is no unit. The beam's reach is also set just then and, unlike the tower's, not worked
    // out again per attack.
    InitBeam(
        skill, unitView, "medicine_attack",
        [this](Engine::GameObject& effect) {
            Parent(effect, 0.2F, 0.5F, 0.0F);
            const BattleUnitObject* unit = Unit();
            const float s = unit ? unit->m_fScale : 1.0F;
            effect.transform().setLocalScale({s, s, s});
        },
        [](LaserBeamEffect& laser) { laser.AttackDistance = 999.0F; });
}

void DHJSAttackController::Attack(std::span<const TargetObject> targets)
{
    SkillControllerBase::Attack(targets);
    LaserBeamEffect* laser = m_laser.get();
    if (!laser)
        return;
    // The first target that is alive and has a view with a hit point takes the beam; the rest are
    // not looked at. If none qualifies, the beam's target stays as it was.
    for (const TargetObject& entry : targets) {
        BattleUnitObject* target = entry.m_target;
        if (target && !target->bKilled() && target->m_viewController && target->m_viewController->HasHitPoint()) {
            laser->Target(target);
            return;
        }
    }
}

void DHJSAttackController::OnUpdate(float skillTime)
{
    SkillControllerBase::OnUpdate(skillTime);
    // At exactly 0.6 the beam is still on; each later update hides it.
    if (skillTime > 0.6F)
        if (LaserBeamEffect* laser = m_laser.get())
            laser->Target(nullptr);
}

} // namespace HotFix_Common
