#pragma once
// A treasure box on the map, owned by a player of the treasure team. It
// never moves, cannot be attacked and does nothing by itself (the unit's
// logic frame skips it); a hero next to it opens it, which kills the box and
// lets its normal attack skill act on the hero for the hero's player.

#include "battle/model/unit/BattleUnitObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace HotFix_Common {

class UnitTreasure : public BattleUnitObject {
public:
    // A callback of an opening, with the box and the opening player.
    using OnTreasureOpen = std::function<void(UnitTreasure&, Player&)>;

    // A bare box without row (tests).
    UnitTreasure() { m_type = CardType::Treasure; }
    UnitTreasure(const UnitCreateParams& ucp, Player* player, std::shared_ptr<const UnitBase> row,
                 std::shared_ptr<const CardLevelEffect> effect, std::shared_ptr<const CardLevel> cardLevel);

    // Kind Treasure, immobile, not attackable; its price from the map; the
    // callbacks start with TreasureOpen; the view.
    void onCreate() override;
    void OnLogic(LockStep::Fix64) override {}
    // A box never dies by itself.
    void checkIsDead() override {}
    void onDie() override;

    // The map's verdict for `player` (OK 1, NO_Unit 2, NO_Card 3, NO_Energy 4).
    [[nodiscard]] std::int32_t CanPickup(Player& player);
    // Called by the hero once the player has paid: the box dies, its normal
    // attack starts on the player's hero for the player, the player is told,
    // the callbacks run (in the order added; one that removes callbacks
    // changes nothing of this opening), and the hero shows the box's opening
    // animation.
    void Open(Player* player);
    // The first callback: does nothing.
    static void TreasureOpen(UnitTreasure& treasure, Player& player);

    [[nodiscard]] std::int32_t UseEnergy() const noexcept { return m_useEnergy; }
    [[nodiscard]] std::int32_t OpenAddEnergy() const noexcept { return m_nOpenAddEnergy; }

    std::int32_t m_useEnergy = 0;      // energy price of opening, from the map
    std::int32_t m_nOpenAddEnergy = 0; // creation parameter TreasureOpenAddEnergy
    // Callbacks of an opening; computer-player states add and remove their own.
    // Boxes are made and opened all battle long: the lists take recycled blocks.
    detail::PoolList<OnTreasureOpen> OnTreasureOpenDelegate;
};

} // namespace HotFix_Common
