#pragma once
// What the floor of the battle sees of the map of the running battle
// (GameData::g_map): the 27 hooks through which units, players and the
// network manager reach the mode's rules, in slot order, and the few fields
// they read. The one implementation is MapObject (modes/maps/MapObject.h),
// the base rules every mode derives from; the model and the network side
// include this header only, so they never see the modes. Main thread only:
// the hooks run inside the logic frame or while the battle loads.

#include "battle/core/AIStateKind.h"
#include "battle/core/MapCatalog.h"
#include "battle/core/PlayerCardRemoveType.h"

#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class CardBase;
class CardData;
class CardLevelEffect;
class Player;
class PlayerAI;
class UnitBuilding;
class UnitHero;
class UnitTreasure;

class IMapObject {
public:
    // ---- Types ---------------------------------------------------------------
    using PlayerCardRemoveType = HotFix_Common::PlayerCardRemoveType;
    enum class PickCheckResult : std::int32_t { OK = 1, NO_Unit = 2, NO_Card = 3, NO_Energy = 4 };
    using PlayerScorePacket = Packet::GameResultPacket_PlayerScorePacket;

    virtual ~IMapObject() = default;
    IMapObject(const IMapObject&) = delete;
    IMapObject& operator=(const IMapObject&) = delete;

    // ---- Hooks, in slot order --------------------------------------------------
    /* 1*/ [[nodiscard]] virtual std::int32_t MapTreasureUseEnergy(std::int32_t unitId) = 0;
    /* 2*/ [[nodiscard]] virtual std::optional<std::string> MapTreasureSkin(std::int32_t unitId) = 0;
    /* 3*/ virtual void OnBattleInit() = 0;
    /* 4*/ [[nodiscard]] virtual bool OnPlayerPlaceCardBegin(Player& maker, const CardData& card, LockStep::Fix64 x,
                                                             LockStep::Fix64 z) = 0;
    /* 5*/ virtual void OnPlayerPlaceCardEnd(Player& player, std::int32_t cardId, std::int32_t level) = 0;
    /* 6*/ virtual void OnPlayerChangedCard(Player& player) = 0;
    // The per-frame rules, the last step of every simulated logic frame.
    /* 7*/ virtual void OnLogic() = 0;
    // The behaviour-state kinds a new state machine of `ai` gets, in order.
    /* 8*/ [[nodiscard]] virtual AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) = 0;
    /* 9*/ virtual void OnPickTreasure(BattleUnitObject* treasure, Player& player) = 0;
    // Once every player exists: the mode's set-up of towers, treasures and
    // players.
    /*10*/ virtual void OnBattleInited() = 0;
    /*11*/ [[nodiscard]] virtual bool IsEnd() = 0;
    // One record per real player in team and player order; `value` -1 decides
    // per team, 0 or 1 forces that result.
    /*12*/ [[nodiscard]] virtual std::vector<PlayerScorePacket> GetResult(std::int32_t value) = 0;
    /*13*/ [[nodiscard]] virtual std::int32_t GetScore() = 0;
    /*14*/ virtual void OnHeroDie(UnitHero& hero) = 0;
    /*15*/ virtual void OnBuildingDie(UnitBuilding& building) = 0;
    // Ends the battle once: the first call of a battle decides the result;
    // a later one (a second trigger in the same frame) changes nothing.
    /*16*/ virtual void GameToEnd(std::int32_t win, bool surrender, UnitHero* hero) = 0;
    /*17*/ [[nodiscard]] virtual LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                                             std::int32_t index) = 0;
    /*18*/ [[nodiscard]] virtual bool IsHeroEnableStrength() = 0;
    /*19*/ [[nodiscard]] virtual PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) = 0;
    // Whether a placement may land now; false leaves the card in the hand.
    /*20*/ [[nodiscard]] virtual bool CanPlaceCard(const Player& player, const CardBase& card) = 0;
    // Extra life time (s) of a building placed from a card.
    /*21*/ [[nodiscard]] virtual LockStep::Fix64 BuildingDuration() = 0;
    /*22*/ [[nodiscard]] virtual BattleUnitObject* GetCrystal(std::int32_t troopId) = 0;
    /*23*/ [[nodiscard]] virtual BattleUnitObject* GetEnemyCrystal(std::int32_t troopId) = 0;
    /*24*/ [[nodiscard]] virtual BattleUnitObject* GetEnemyUnit(BattleUnitObject& unit) = 0;
    /*25*/ virtual void SetPlayerAIOperator(Player& player) = 0;
    // Catalog 6 maps: x the smallest, y the largest x a card may land on.
    /*26*/ [[nodiscard]] virtual LockStep::FixVector2 GetPlaceRect(const Player& player) = 0;
    /*27*/ virtual void OnDrawGizmos() = 0;

    // The monthly card's energy bonus may be taken.
    [[nodiscard]] virtual bool ShowVipGetEnergy() const = 0;

    // ---- Fields the model and the network side read -------------------------------
    MapCatalog Catalog = MapCatalog::None;
    PlayerCardRemoveType playerCardRemoveType = PlayerCardRemoveType::SetCardNull;
    bool m_bCanDrawCard = true;
    bool EnergyRecoveryStop = false; // energy clocks and the poison clock stand still
    // Level effect every hero made on this map gets in addition to its own.
    std::shared_ptr<const CardLevelEffect> m_mapUnitEffects;

protected:
    IMapObject() = default;
};

} // namespace HotFix_Common
