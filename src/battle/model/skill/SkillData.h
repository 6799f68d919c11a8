#pragma once
// The running instance of one skill row on one unit: its timeline, its
// cool-down on the unit's clock and its tree of runtime nodes with the card
// level's changes applied. Skill time runs at the unit's attack speed; the
// cool-down counts on the unit's own clock (BattleUnitObject::m_fixDuration).
// Owned by its unit, one per skill of the unit's row; main thread, inside the
// logic frame. Only the calls to the skill's view controller leave the
// simulation.

#include "battle/detail/BlockPool.h"
#include "battle/model/skill/SkillBase.h"
#include "battle/model/skill/SkillTargetData.h"

#include "lockstep/Fix64.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class CardLevel;
class CardLevelEffect;
class Player;
class SkillController;
class TargetObject;

// The unit's first skill is its normal attack, the others its skills.
enum class SkillType : std::int32_t { Normal = 0, Skill = 1 };

class SkillData {
public:
    // `cardLevelEffect` and `cardLevel` may be none. Throws
    // std::invalid_argument when a node names a parent the skill does not have
    // before it (the unit table already refuses such rows).
    SkillData(SkillType type, BattleUnitObject* unit, std::shared_ptr<const SkillBase> data,
              const CardLevelEffect* cardLevelEffect, const CardLevel* cardLevel);
    ~SkillData();
    // Every unit made makes its skills: plain ones take recycled blocks (detail::BlockPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    SkillData(const SkillData&) = delete;
    SkillData& operator=(const SkillData&) = delete;

    // Binds the skill's view controller through the registered skill views;
    // none without views. Called by the unit's view once when it is built.
    SkillController* InitSkillController();

    // ---- A run -------------------------------------------------------------
    // Starts a run; `target` and `replaceMaker` go to the root nodes that act
    // at once. The owner calls it only when no other skill of the unit runs.
    void start(const TargetObject* target, Player* replaceMaker);
    // One logic frame of the run; dt the frame length.
    void updateLogic(LockStep::Fix64 dt);
    // Ends the run. Stopping an ended run again changes nothing (the skill's
    // own end and its owner may both stop it).
    void Stop();

    // ---- Cool-down -----------------------------------------------------------
    [[nodiscard]] bool canRelease() const noexcept;
    void StartCoolDown() noexcept;
    // Restarts the cool-down after a break of `type` (BreakType bits).
    void resetCooldown(std::int32_t type) noexcept;
    [[nodiscard]] bool checkBreak(std::int32_t type) const noexcept;
    [[nodiscard]] bool CanSkip() const noexcept { return false; }

    // Sets every root node's hurt index to 0 (side change).
    void Clear() noexcept;
    // Releases bullets and ends the view (the unit is removed).
    void Destroy();

    [[nodiscard]] SkillTargetData* GetSkillTargetDataById(std::int32_t id) const noexcept;
    // The first root node, or none.
    [[nodiscard]] SkillTargetData* getMainTarget() const noexcept;

    // ---- Getters -------------------------------------------------------------
    [[nodiscard]] BattleUnitObject* Unit() const noexcept { return m_unit; }
    [[nodiscard]] bool Completed() const noexcept { return m_bCompleted; }
    [[nodiscard]] const SkillBase& basicData() const noexcept { return *m_basicData; }
    [[nodiscard]] LockStep::Fix64 AttackDistance() const noexcept { return m_fixAttackDistance; }
    void AttackDistance(LockStep::Fix64 d) noexcept { m_fixAttackDistance = d; }
    [[nodiscard]] const detail::PoolList<std::unique_ptr<SkillTargetData>>& SkillTargets() const noexcept
    {
        return m_skillTargets;
    }
    [[nodiscard]] LockStep::Fix64 fixAccumilatedTime() const noexcept { return m_fixAccumilatedTime; }
    [[nodiscard]] LockStep::Fix64 TotalTime() const noexcept { return m_fixTotalTime; }
    [[nodiscard]] SkillController* skillController() const noexcept { return m_skillController; }
    // The view controller `controller` goes (its view object was destroyed):
    // the skill calls it no more.
    void ControllerGone(const SkillController* controller) noexcept
    {
        if (m_skillController == controller)
            m_skillController = nullptr;
    }
    [[nodiscard]] LockStep::Fix64 next() const noexcept { return m_fixNext; }
    [[nodiscard]] std::int32_t cooldown() const noexcept { return m_fixBaseCooldown; }
    [[nodiscard]] BattleUnitObject* StartTarget() const noexcept { return m_startTarget; }
    void StartTarget(BattleUnitObject* unit) noexcept { m_startTarget = unit; }
    [[nodiscard]] LockStep::Fix64 SkillBefore() const noexcept { return m_fixSkillBefore; }
    [[nodiscard]] bool HasDoAction() const noexcept { return m_bHasDoAction; }
    [[nodiscard]] std::int32_t skillId() const noexcept { return m_basicData->m_skillId; }
    [[nodiscard]] std::int32_t catalog() const noexcept { return m_basicData->m_skillCatalog; }

    BattleUnitObject* m_unit;
    bool m_bCompleted = false;
    SkillType skillType;
    std::shared_ptr<const SkillBase> m_basicData;
    LockStep::Fix64 m_fixAttackDistance;                               // world units
    detail::PoolList<std::unique_ptr<SkillTargetData>> m_skillTargets; // root nodes, row order
    std::int32_t StartFrame = 0;
    LockStep::Fix64 m_fixAccumilatedTime;         // s of skill time since the last start
    LockStep::Fix64 m_fixTotalTime;               // s of skill time
    SkillController* m_skillController = nullptr; // the view's; none when headless
    bool m_bHasDoAction = false;
    LockStep::Fix64 m_fixNext;          // s of the unit's clock
    std::int32_t m_fixBaseCooldown = 0; // whole s
    BattleUnitObject* m_startTarget = nullptr;
    LockStep::Fix64 m_fixSkillBefore; // s

private:
    // Between start and Stop: the view hears Stop once per run.
    bool m_bRunning = false;
};

} // namespace HotFix_Common
