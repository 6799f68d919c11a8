#pragma once
// One skill effect of a card level: [skill catalog, target node id, effect
// id, value].

#include <cstdint>

namespace HotFix_Common {

struct LevelEffect_Skill {
    std::int32_t m_type = 0;   // skill catalog: 1 normal attack, 2 main skill
    std::int32_t m_target = 0; // id of the skill target node
    std::int32_t m_id = 0;     // effect id
    std::int32_t m_value = 0;
};

} // namespace HotFix_Common
