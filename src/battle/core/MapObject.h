#pragma once
// The battle map of the current mode, in the least form the lockstep loop,
// the battle network manager and the players need: the start-wait flag, the
// catalog, the card and energy switches, the rules hook that closes every
// logic frame and the hooks the players call while they place cards, change
// hands and make heroes. The map classes of every mode derive from it and
// replace this form.

#include "battle/core/GameData.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/PlayerCardRemoveType.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>

namespace HotFix_Common {

class BattleUnitObject;
class CardBase;
class CardLevelEffect;
class Player;
class UnitBuilding;
class UnitHero;
class UnitTreasure;

class MapObject {
public:
    virtual ~MapObject() = default;

    // The mode's rules, once at the end of every simulated logic frame.
    virtual void OnLogic() {}

    // Whether a placement may land now; false leaves the card in the hand.
    [[nodiscard]] virtual bool CanPlaceCard(const Player&, const CardBase&) { return true; }
    // Extra life time (s) of a building placed from a card.
    [[nodiscard]] virtual LockStep::Fix64 BuildingDuration() { return LockStep::Fix64::Zero; }
    // Where a player's hero starts and respawns.
    [[nodiscard]] virtual LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t /*baseId*/, std::int32_t /*troopId*/,
                                                                      std::int32_t /*index*/)
    {
        return LockStep::FixVector3::Zero;
    }
    // Heroes made on this map use stamina.
    [[nodiscard]] virtual bool IsHeroEnableStrength() { return true; }
    // After a placement landed and the card left the hand.
    virtual void OnPlayerPlaceCardEnd(Player&, std::int32_t /*cardId*/, std::int32_t /*level*/) {}
    // After a hand change.
    virtual void OnPlayerChangedCard(Player&) {}
    // A hero picked a treasure.
    virtual void OnPickTreasure(BattleUnitObject*, Player&) {}
    // The monthly card's energy bonus; false in every mode.
    [[nodiscard]] virtual bool ShowVipGetEnergy() const { return false; }

    // Frames 1 to GameData::g_uGameStartFrame run no simulation on this map.
    bool IsGameStartNeedWait = false;
    MapCatalog Catalog = MapCatalog::None;
    // Energy clocks of every player stand still while set.
    bool EnergyRecoveryStop = false;
    // Players may draw cards; set by the modes.
    bool m_bCanDrawCard = false;
    PlayerCardRemoveType playerCardRemoveType = PlayerCardRemoveType::SetCardNull;
    // Level effect every hero made on this map gets in addition to its own; none here.
    std::shared_ptr<const CardLevelEffect> m_mapUnitEffects;

    // ---- Hooks the unit kinds call -----------------------------------------
    enum class PickCheckResult : std::int32_t { OK = 1, NO_Unit = 2, NO_Card = 3, NO_Energy = 4 };
    // Energy that opening a treasure of row `unitId` costs.
    [[nodiscard]] virtual std::int32_t MapTreasureUseEnergy(std::int32_t unitId)
    {
        switch (unitId) {
        case 4002:
        case 4004:
        case 4009:
            return 0;
        case 4005:
        case 4006:
        case 4007:
        case 4008:
            return 2;
        default:
            return 3;
        }
    }
    // Whether `player` may open the treasure now.
    [[nodiscard]] virtual PickCheckResult CanPickupTreasure(UnitTreasure&, Player&) { return PickCheckResult::OK; }
    // The crystal the soldiers of `troopId` march on; none on maps without crystals.
    [[nodiscard]] virtual BattleUnitObject* GetEnemyCrystal(std::int32_t /*troopId*/) { return nullptr; }
    // A hero died; the map decides respawn or defeat.
    virtual void OnHeroDie(UnitHero&) {}
    // A building (crystals included) died.
    virtual void OnBuildingDie(UnitBuilding&) {}
    // Ends the battle: `win` -1 decides per team from the battle's state, 0 or
    // 1 forces that result on every player.
    virtual void GameToEnd(std::int32_t /*win*/, bool /*surrender*/, UnitHero* /*hero*/)
    {
        GameData::g_bBattleEnd = true;
    }
};

} // namespace HotFix_Common
