#pragma once
// Makes every unit: looks the row up, picks the class by the row's kind,
// constructs the unit for its player with the card level's effects, puts it
// at its class's position for the requested one and records its last
// position. The unit is added to no player; the caller does that.

#include <memory>

namespace HotFix_Common {

class BattleUnitObject;
class CardLevel;
class CardLevelEffect;
class Player;
class UnitCreateParams;

class UnitFactory {
public:
    UnitFactory() = delete;

    // None for unit id 0 or a row kind without a unit class. A unit id missing
    // from the unit table throws std::runtime_error.
    [[nodiscard]] static std::shared_ptr<BattleUnitObject> make(const UnitCreateParams& ucp, Player* player,
                                                                std::shared_ptr<const CardLevelEffect> effect,
                                                                std::shared_ptr<const CardLevel> cardLevel);
};

} // namespace HotFix_Common
