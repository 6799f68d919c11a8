#pragma once
// What the target queries read of a skill target node: the side it aims at,
// its armour mask and its race. The skill code hands the queries these three
// values of its node rows (SkillTargetBase m_stTarget, m_stTargetArmor,
// m_stTargetRace), so the queries never depend on the skill classes.

#include "battle/model/skill/TargetType.h"

#include <cstdint>

namespace HotFix_Common {

struct TargetFilter {
    TargetType m_stTarget = TargetType::Enemy;
    std::int32_t m_stTargetArmor = 0; // ArmorType mask; 0 admits every armoured unit
    std::int32_t m_stTargetRace = 0;  // RaceType; 0 admits every race
};

} // namespace HotFix_Common
