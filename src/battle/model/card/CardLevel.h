#pragma once
// One level of a card row: its level number and its effect and bullet skins,
// cumulative over every level before it in the row (its own entries first,
// then those of the level below, down to level 1). Read-only once built.

#include "battle/model/card/CardLevelBulletSkin.h"
#include "battle/model/card/CardLevelEffect.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace HotFix_Common {

class CardLevel {
public:
    // `prevLevel` the level built just before (none for the first).
    CardLevel(const CardLevel* prevLevel, std::int32_t level, std::string_view effectText,
              std::string_view bulletSkinText, std::int32_t cardId);

    std::int32_t m_level;
    std::int32_t m_card_id;
    std::shared_ptr<const CardLevelEffect> m_levelEffect;         // never none
    std::shared_ptr<const CardLevelBulletSkin> m_levelBulletSkin; // never none
};

} // namespace HotFix_Common
