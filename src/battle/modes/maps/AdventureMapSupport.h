#pragma once
// A helper the adventure maps share: a wave unit's card level (markers are
// read through ModeMarkers).

#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardLevel.h"
#include "battle/model/card/CardManager.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common::AdventureMapSupport {

// The card level `level` of the card with the unit's id, when it has one;
// none for a level of 0 or less.
inline std::shared_ptr<const CardLevel> LevelOf(std::int32_t unitId, std::int32_t level)
{
    if (level <= 0)
        return nullptr;
    const std::shared_ptr<const CardBase> card = CardManager::Instance().getCardById(unitId);
    return card ? card->getLevelEffect(level) : nullptr;
}

} // namespace HotFix_Common::AdventureMapSupport
