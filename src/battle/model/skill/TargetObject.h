#pragma once
// What a query or a skill aims at: a unit (with the distance the query
// measured), a position or a direction. A value type; the queries return
// fresh ones.

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>

namespace HotFix_Common {

class BattleUnitObject;

class TargetObject {
public:
    enum class TargetType : std::int32_t { None = 0, Unit = 1, Position = 2, Direction = 3 };

    // No target: kind None.
    TargetObject() = default;
    // A unit target measured from `unit`: with both given, the distance from
    // the unit's centre to the target's rim (polar distance less the target's
    // width scaled by its footprint), else 0.
    TargetObject(const BattleUnitObject* unit, BattleUnitObject* target);
    // A unit target with a given distance.
    TargetObject(BattleUnitObject* target, LockStep::Fix64 distance) noexcept
        : m_targetType(TargetType::Unit), m_target(target), m_distance(distance)
    {}
    // A position target.
    explicit TargetObject(LockStep::FixVector3 position) noexcept
        : m_targetType(TargetType::Position), m_targetPosition(position)
    {}

    // A unit target without unit, a position target at Infinity, and every
    // other kind.
    [[nodiscard]] bool IsNull() const noexcept
    {
        switch (m_targetType) {
        case TargetType::Unit:
            return m_target == nullptr;
        case TargetType::Position:
            return m_targetPosition == LockStep::FixVector3::Infinity;
        default:
            return true;
        }
    }

    // The edge distance from `origin` to `target`'s rim: polar distance less
    // the row width times the footprint factor (0 width without a row).
    [[nodiscard]] static LockStep::Fix64 EdgeDistance(LockStep::FixVector3 origin, const BattleUnitObject& target);

    TargetType m_targetType = TargetType::None;
    BattleUnitObject* m_target = nullptr;
    LockStep::FixVector3 m_targetPosition = LockStep::FixVector3::Infinity;
    LockStep::Fix64 m_distance;
    LockStep::Fix64 m_face;
};

} // namespace HotFix_Common
