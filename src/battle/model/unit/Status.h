#pragma once
// Status counters of a unit (BattleUnitObject::m_dicStatus): a status holds
// while its counter is above 0. Values of the definition tables.

#include <cstdint>

namespace HotFix_Common {

enum class Status : std::int32_t {
    None = 0,
    AttackDisabled = 1,
    SkillDisabled = 2,
    MoveDisabled = 3,
    Invincible = 4,
    SilentDisabled = 5,
    FreeMove = 6,
    Invisible = 7,
    Sheep = 8,
    Frozen = 9,
};

} // namespace HotFix_Common
