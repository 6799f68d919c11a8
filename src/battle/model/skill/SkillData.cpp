// sim-float: skill time for the view controller, hit-skin render scale, scatter radii from the table ratio, 0.707 diagonal, view arguments
#include "battle/model/skill/SkillData.h"

#include "battle/core/GameData.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/card/CardLevelEffect.h"
#include "battle/model/skill/SkillDefinitionIds.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/view/BattleViews.h"
#include "battle/view/SkillController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace HotFix_Common {

using LockStep::Fix64;

namespace {

// The card level's summed values per node id, each in first-named order.
using LevelMap = detail::PoolList<std::pair<std::int32_t, SkillTargetData::LevelEffects>>;

// Finds the node's entry or appends an empty one. Use the returned reference at once: adding
// another entry may move the list's elements.
SkillTargetData::LevelEffects& entryFor(LevelMap& map, std::int32_t nodeId)
{
    for (auto& [id, effects] : map)
        if (id == nodeId)
            return effects;
    return map.emplace_back(nodeId, SkillTargetData::LevelEffects{}).second;
}

// Keeps one entry per effect id, so values 5 and 3 for the same id become a single 8.
void addTo(SkillTargetData::LevelEffects& effects, std::int32_t effectId, std::int32_t value)
{
    for (auto& [id, sum] : effects)
        if (id == effectId) {
            sum += value;
            return;
        }
    effects.emplace_back(effectId, value);
}

// Unlike entryFor this adds nothing; null means the card level names no change for the node.
const SkillTargetData::LevelEffects* findEntry(const LevelMap& map, std::int32_t nodeId)
{
    for (const auto& [id, effects] : map)
        if (id == nodeId)
            return &effects;
    return nullptr;
}

} // namespace

void* SkillData::operator new(std::size_t size) { return detail::PooledObjects<SkillData>::New(size); }
void SkillData::operator delete(void* p, std::size_t size) noexcept
{
    detail::PooledObjects<SkillData>::Delete(p, size);
}

// m_fixNext starts at negative infinity, which canRelease reads as "no cool-down begun yet" and
// refuses for a skill that has one.
SkillData::SkillData(SkillType type, BattleUnitObject* unit, std::shared_ptr<const SkillBase> data,
                     const CardLevelEffect* cardLevelEffect, const CardLevel* cardLevel)
    : m_unit(unit), skillType(type), m_basicData(std::move(data)), m_fixNext(Fix64::NegativeInfinity)
{
    if (!m_unit || !m_basicData)
        throw std::invalid_argument("SkillData needs a unit and a skill row");
    const SkillBase& row = *m_basicData;
    // The level's changes go into these per-instance copies, because the row is shared and const.
    m_fixBaseCooldown = row.m_skillCoolDown;
    m_fixAttackDistance = row.m_skillAtkDistance != Fix64::Zero ? row.m_skillAtkDistance : m_unit->m_fixAttackDistance;
    m_fixTotalTime = row.m_skillTotalFrames;

    LevelMap levelMap;
    if (cardLevelEffect) {
        for (const LevelEffect_Skill& e : cardLevelEffect->m_effectSkill) {
            // Level entries are matched by the skill's catalog, not by its id, so one entry
            // reaches each skill of that catalog.
            if (e.m_type != row.m_skillCatalog)
                continue;
            // Filed under its target node whatever the effect id; the switch below additionally
            // applies the ids that change the skill itself.
            addTo(entryFor(levelMap, e.m_target), e.m_id, e.m_value);
            switch (e.m_id) {
            case SkillLevelEffectId::kTotalTime:
                m_fixTotalTime += Fix64(e.m_value);
                break;
            // A value of 2 makes the skill 2 s longer and lowers m_fixSkillBefore by 2.
            case SkillLevelEffectId::kAttackIndex: // at skill level: the length and the lead-in
                m_fixTotalTime += Fix64(e.m_value);
                m_fixSkillBefore -= Fix64(e.m_value);
                break;
            case SkillLevelEffectId::kCooldown:
                m_fixBaseCooldown += e.m_value;
                break;
            default:
                break;
            }
        }
    }

    // The root list at its length at once: one allocation, not one per growth.
    m_skillTargets.reserve(static_cast<std::size_t>(
        std::count_if(row.m_skillTargets.begin(), row.m_skillTargets.end(),
                      [](const SkillTargetBase& nodeRow) { return nodeRow.stParentId() == 0; })));
    // levelMap must be complete before this loop, since findEntry returns pointers into it. It is
    // local, so those pointers are good only until the constructor ends.
    for (const SkillTargetBase& nodeRow : row.m_skillTargets) {
        auto node =
            std::make_unique<SkillTargetData>(this, &nodeRow, findEntry(levelMap, nodeRow.stTargetId()), cardLevel);
        if (nodeRow.stParentId() == 0) {
            m_skillTargets.push_back(std::move(node));
            continue;
        }
        // Searches the whole tree built so far, so a child can hang at any depth, but its parent's
        // row has to come first.
        SkillTargetData* parent = GetSkillTargetDataById(nodeRow.stParentId());
        if (!parent)
            throw std::invalid_argument("SkillTargetData in Skill " + std::to_string(row.m_skillId) + "(" +
                                        std::to_string(nodeRow.stTargetId()) + ") can't find parent " +
                                        std::to_string(nodeRow.stParentId()));
        parent->AddChildTarget(std::move(node));
    }

    // Makes the skill releasable from the start; with other cool-down types m_fixNext stays
    // infinite until start, StartCoolDown or resetCooldown sets it.
    if (row.m_skillCDType == CDType::Immediately)
        m_fixNext = m_unit->m_fixDuration;
}

SkillData::~SkillData()
{
    // The controller is held by raw pointer and not deleted here; it is told so that it can let go
    // of this skill.
    if (m_skillController)
        m_skillController->SkillGone(*this);
}

SkillController* SkillData::InitSkillController()
{
    if (!m_unit->m_viewController)
        return nullptr;
    const std::string name = "[skill]" + std::to_string(m_basicData->m_skillId);
    const std::string& ctrl = m_basicData->m_skillControllerData.ctrl;
    const std::string className = ctrl.empty() ? std::string("SkillController") : "HotFix_BattleView." + ctrl;
    SkillController* controller = BattleViews::Skills().BindSkillController(*this, name, className);
    // A controller bound earlier is released only if the binding gave a different one; getting the
    // same one back must not report the skill as gone.
    if (m_skillController && m_skillController != controller)
        m_skillController->SkillGone(*this);
    if (controller)
        controller->Init(*this, m_unit->m_viewController);
    m_skillController = controller;
    return controller;
}

void SkillData::start(const TargetObject* target, Player* replaceMaker)
{
    m_bCompleted = false;
    m_bHasDoAction = false;
    // Set before the nodes start, so that a Stop caused by a node's action still reaches the view.
    m_bRunning = true;
    m_fixAccumilatedTime = Fix64::Zero;
    StartFrame = GameData::g_uGameLogicFrame;
    if (m_skillController)
        m_skillController->OnStart(m_startTarget);
    // The cool-down counts from the skill's expected end.
    if (m_basicData->m_skillCoolDown >= 1)
        m_fixNext = m_unit->m_fixDuration + Fix64(m_fixBaseCooldown) + m_fixTotalTime / m_unit->m_fixAttackSpeed;
    // By index: a node's action may stop this skill, which leaves the list as it is.
    for (std::size_t i = 0; i < m_skillTargets.size(); ++i)
        m_skillTargets[i]->start(target, replaceMaker);
}

void SkillData::updateLogic(Fix64 dt)
{
    m_fixAccumilatedTime += dt * m_unit->m_fixAttackSpeed;
    if (m_skillController)
        m_skillController->OnUpdate(static_cast<float>(m_fixAccumilatedTime));
    // This skill keeps running through a stun; its time stands still meanwhile.
    if (m_basicData->m_skillId == SkillId::kRunsThroughStun && m_unit->checkStatus(Status::AttackDisabled)) {
        // The accumulated time above still advances; the standstill comes from moving the end back
        // by dt and passing the same dt to the root nodes.
        m_fixTotalTime += dt;
        for (const auto& node : m_skillTargets)
            node->LateHurtTime(dt);
    }
    SkillTargetData* firstFired = nullptr;
    bool lastFired = false;
    for (std::size_t i = 0; i < m_skillTargets.size(); ++i) {
        const bool fired = m_skillTargets[i]->tick(m_fixAccumilatedTime);
        if (fired) {
            m_bHasDoAction = true;
            if (!firstFired)
                firstFired = m_skillTargets[i].get();
        }
        // Overwritten on each pass, so after the loop it tells whether the last root node fired.
        // The view's attack depends on that node but gets the targets of the first one that fired:
        // results (true, false) give no call, (false, true) pass the second node's targets. When
        // it is true, firstFired can't be null.
        lastFired = fired;
    }
    if (lastFired && m_skillController)
        m_skillController->Attack(firstFired->ListLockedTargets());
    // Tested after the ticks, so nodes due in the final frame still act before the run ends.
    if (m_fixAccumilatedTime >= m_fixTotalTime)
        Stop();
}

void SkillData::Stop()
{
    m_bCompleted = true;
    for (const auto& node : m_skillTargets)
        node->stop();
    // m_bRunning limits the view to one Stop per run, while the nodes' stop is called on each
    // call.
    if (m_bRunning && m_skillController)
        m_skillController->Stop();
    m_bRunning = false;
}

// A skill whose row has no cool-down is always ready. For the others the infinity test is needed,
// as negative infinity would otherwise pass the comparison with the clock.
bool SkillData::canRelease() const noexcept
{
    if (m_basicData->m_skillCoolDown <= 0)
        return true;
    return !Fix64::IsInfinity(m_fixNext) && m_fixNext <= m_unit->m_fixDuration;
}

// With Immediately the skill is ready at once; otherwise at clock 10 and cool-down 5 it is ready
// at 15. Unlike in start, the skill's length isn't added.
void SkillData::StartCoolDown() noexcept
{
    m_fixNext = m_unit->m_fixDuration;
    if (m_basicData->m_skillCDType != CDType::Immediately)
        m_fixNext += Fix64(m_fixBaseCooldown);
}

void SkillData::resetCooldown(std::int32_t type) noexcept
{
    // Does nothing unless the row's mask covers the break, the levelled cool-down is above 0 and
    // the row asks for Reset. The full cool-down then counts from now, whatever was left of it.
    if (checkBreak(type) && m_fixBaseCooldown > 0 && m_basicData->m_skillBreakCD == BreakCD::Reset)
        m_fixNext = m_unit->m_fixDuration + Fix64(m_fixBaseCooldown);
}

bool SkillData::checkBreak(std::int32_t type) const noexcept
{
    const std::int32_t mask = m_basicData->m_skillBreakType;
    // All bits of type must be in the mask: mask 3 covers type 1 (3 & 1 = 1), but mask 1 does not
    // cover type 3 (1 & 3 = 1).
    return mask != 0 && (mask & type) == type;
}

void SkillData::Clear() noexcept
{
    for (const auto& node : m_skillTargets)
        node->Clear();
}

void SkillData::Destroy()
{
    for (const auto& node : m_skillTargets)
        node->Destroy();
    // The pointer is kept after End; ControllerGone is what clears it when the view object goes.
    if (m_skillController)
        m_skillController->End();
}

// Depth first: each root is compared before its own subtree, and the first match wins if an id
// occurs twice. The constructor relies on this search while the tree is still growing.
SkillTargetData* SkillData::GetSkillTargetDataById(std::int32_t id) const noexcept
{
    for (const auto& node : m_skillTargets) {
        if (node->skillTargetBase().stTargetId() == id)
            return node.get();
        if (SkillTargetData* found = node->GetSkillTargetDataInChildById(id))
            return found;
    }
    return nullptr;
}

SkillTargetData* SkillData::getMainTarget() const noexcept
{
    return m_skillTargets.empty() ? nullptr : m_skillTargets.front().get();
}

} // namespace HotFix_Common
