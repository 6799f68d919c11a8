#pragma once
// Orders a map's rules give a computer player (walk to a point, attack a
// unit, pick up a treasure, protect a unit, idle), kept front first in the
// player's list, and the exclusion list of units the computer players' attack
// logic skips for a while. Main thread, inside the logic frame.

#include "battle/detail/BlockPool.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;

enum class AIOperatorType : std::int32_t {
    None = 0,
    Move = 1,
    AttackUnit = 2,
    PickTreasure = 3,
    ProtectUnit = 4,
    Idle = 5
};

class AIOperator {
public:
    class Move;
    class AttackUnit;
    class PickTreasure;
    class ProtectUnit;
    class Idle;

    AIOperator() = default;
    virtual ~AIOperator() = default;

    // The target unit's current position when one is set, else the order's point.
    [[nodiscard]] LockStep::FixVector3 GetMoveTarget() const;
    [[nodiscard]] virtual std::string ToString() const { return "AIOperator"; }

    [[nodiscard]] AIOperatorType Type() const noexcept { return m_type; }
    [[nodiscard]] std::int32_t Priority() const noexcept { return m_nPriority; }
    [[nodiscard]] bool AttackFree() const noexcept { return m_bAttackFree; }
    [[nodiscard]] LockStep::FixVector3 MoveTarget() const noexcept { return m_fixV3MoveTarget; }
    [[nodiscard]] BattleUnitObject* Target() const noexcept { return m_Target; }

protected:
    // "<label> " + the unit's unique id + ", " + its position's text.
    [[nodiscard]] std::string UnitText(const char* label) const;

    AIOperatorType m_type = AIOperatorType::None;
    std::int32_t m_nPriority = 0; // not consulted by the computer player
    bool m_bAttackFree = true;    // not consulted by the computer player
    LockStep::FixVector3 m_fixV3MoveTarget;
    BattleUnitObject* m_Target = nullptr;
};

class AIOperator::Move : public AIOperator {
public:
    explicit Move(LockStep::FixVector3 point)
    {
        m_type = AIOperatorType::Move;
        m_fixV3MoveTarget = point;
    }
    [[nodiscard]] std::string ToString() const override;
};

class AIOperator::AttackUnit : public AIOperator {
public:
    explicit AttackUnit(BattleUnitObject* unit)
    {
        m_type = AIOperatorType::AttackUnit;
        m_Target = unit;
    }
    [[nodiscard]] std::string ToString() const override { return UnitText("AIOperator:AttackUnit"); }
};

class AIOperator::PickTreasure : public AIOperator {
public:
    explicit PickTreasure(BattleUnitObject* treasure)
    {
        m_type = AIOperatorType::PickTreasure;
        m_Target = treasure;
    }
    [[nodiscard]] std::string ToString() const override { return UnitText("AIOperator:PickTreasure"); }
};

class AIOperator::ProtectUnit : public AIOperator {
public:
    explicit ProtectUnit(BattleUnitObject* unit)
    {
        m_type = AIOperatorType::ProtectUnit;
        m_Target = unit;
    }
    [[nodiscard]] std::string ToString() const override { return UnitText("AIOperator:ProtectUnit"); }
};

class AIOperator::Idle : public AIOperator {
public:
    Idle() { m_type = AIOperatorType::Idle; }
    [[nodiscard]] std::string ToString() const override { return "AIOperator:Idle "; }
};

// The enumerator's name ("Move", "Idle", ...); "None" for a value outside the enumeration.
[[nodiscard]] std::string_view AIOperatorTypeName(AIOperatorType type) noexcept;

// One order of a queue as the computer player's gizmo shows it: a Move
// order at its move point, an AttackUnit or PickTreasure order at its target
// unit's logic position (drawn), every other order, and one of those without
// a target unit, not drawn; `point` is the last drawn point up to and
// including this order (FixVector3::Infinity before any).
struct AIOrderPoint {
    AIOperatorType type = AIOperatorType::None;
    LockStep::FixVector3 point = LockStep::FixVector3::Infinity;
    bool drawn = false;
};
// A computer player's orders, front first; orders move through it every frame.
using AIOperatorQueue = detail::PoolQueue<std::shared_ptr<AIOperator>>;
// The orders front first.
[[nodiscard]] std::vector<AIOrderPoint> TraceOrders(const AIOperatorQueue& orders);

// A unit the attack logic skips until logic frame `Frame`.
struct AIExcludeUnit {
    AIExcludeUnit(BattleUnitObject* unit, std::int32_t frame) noexcept : Unit(unit), Frame(frame) {}
    BattleUnitObject* Unit;
    std::int32_t Frame;
};

// The exclusion list shared by every computer player, one record per unit.
// Records are dropped when the battle's units are cleared (Clear, called by
// the battle reset), so a record never outlives its unit.
class AIExcludeUnitsManager {
public:
    AIExcludeUnitsManager() = delete;

    // Sets the unit's expiry, adding its record when it has none.
    static void AddUnit(BattleUnitObject* target, std::int32_t frame);
    // True while excluded (currentFrame below its Frame); an expired record
    // is removed and gives false.
    static bool CheckExistUnit(BattleUnitObject* target, std::int32_t currentFrame);
    static void Clear() noexcept { m_listExclude.clear(); }
    [[nodiscard]] static const std::vector<AIExcludeUnit>& List() noexcept { return m_listExclude; }

private:
    static inline std::vector<AIExcludeUnit> m_listExclude;
};

} // namespace HotFix_Common
