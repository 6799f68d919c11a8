#pragma once
// The rule book of one battle: the one-against-one map and the base of every
// mode. Exactly one exists per battle, as GameData::g_map; units, players
// and the network manager reach the mode's rules only through the hooks of
// its interface (battle/core/IMapObject.h) and the few fields it carries.
// This class holds the base behaviour of every hook and the operations and
// fields the modes, the loop and the runner use beside them. The map-by-room
// table is MapFactory.
//
// Index (the operations live in three sources):
//   MapObject.cpp       construction, the two set-up steps, the hooks' base
//                       behaviour, other operations
//   MapObjectLogic.cpp  the per-frame rules, the nearest free treasure, the
//                       battle-entry dialogue step
//   MapObjectEnd.cpp    the end of the battle, the result list, the score
//
// Sections: constants | construction and set-up | hooks in slot order | other
// operations | fields. Main thread only: construction and Init while the
// battle loads, the hooks and OnLogic inside the logic frame.

#include "battle/core/IMapObject.h"
#include "battle/core/MapVictoryCondition.h"

#include "engine/Handle.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"
#include "packet/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class CardBase;
class CardData;
class CardLevelEffect;
class MapAIStates;
class MapInfo;
class MapRespawnList;
class MapTreasure;
class Player;
class PlayerAI;
class UDPManager;
class UnitBuilding;
class UnitHero;
class UnitTreasure;

// The dialogue triggers of an adventure map; the battle runs BattleEnter only.
enum class AdventureMapDialogueTrigger : std::int32_t {
    MapSelected = 1,
    CardTroopSetCompleted = 2,
    BattleEnter = 3,
    BattleEnd = 4,
};

class MapObject : public IMapObject {
public:
    // ---- Constants -----------------------------------------------------------
    // Unit ids the base rules use.
    static constexpr std::int32_t kBoxTreasureId = 4001;
    static constexpr std::int32_t kCenterEnergyBoxId = 4004;
    static constexpr std::int32_t kPurifyTreasureId = 4005;
    static constexpr std::int32_t kTowerBuildingId = 2003;
    static constexpr std::int32_t kTreasureRespawnInterval = 60; // s
    static constexpr std::int32_t kPoisonStart = 420;            // s of logic time
    static constexpr std::int32_t kPoisonStep = 5;               // s between poison steps
    static constexpr std::int32_t kPoisonStepDamage = 100;       // hit points each step adds to the ring's hurt

    // ---- Construction and set-up ---------------------------------------------
    // From the battle's descriptor: catalog, id, adventure flag, victory rows,
    // the template and data names of its skin and the draw-card switches.
    // `net` is the battle network manager the end is handed to (none:
    // UDPManager::Instance()); it also gives the start data.
    explicit MapObject(const MapInfo& info, UDPManager* net = nullptr);
    // A map without a descriptor, for tools and tests: an empty descriptor's,
    // but without the start wait (IsGameStartNeedWait false), so that every
    // frame a test feeds is simulated.
    MapObject();
    ~MapObject() override;
    MapObject(const MapObject&) = delete;
    MapObject& operator=(const MapObject&) = delete;

    // The running battle's map (GameData::g_map) with its base rules; none
    // without a map.
    [[nodiscard]] static MapObject* Current() noexcept;

    // The map level object: bases from "BaseList", the energy position from
    // "cfg-Energy" (both looked up below `level`, a missing one is no error),
    // the centre energy box, then OnBattleInit.
    void Init(Engine::GameObject* level);

    // ---- Hooks, in slot order --------------------------------------------------
    /* 1*/ [[nodiscard]] std::int32_t MapTreasureUseEnergy(std::int32_t unitId) override;
    /* 2*/ [[nodiscard]] std::optional<std::string> MapTreasureSkin(std::int32_t unitId) override;
    /* 3*/ void OnBattleInit() override;
    /* 4*/ [[nodiscard]] bool OnPlayerPlaceCardBegin(Player& maker, const CardData& card, LockStep::Fix64 x,
                                                     LockStep::Fix64 z) override;
    /* 5*/ void OnPlayerPlaceCardEnd(Player& player, std::int32_t cardId, std::int32_t level) override;
    /* 6*/ void OnPlayerChangedCard(Player& player) override;
    // The per-frame rules, the last step of every simulated logic frame.
    /* 7*/ void OnLogic() override;
    // The behaviour-state kinds a new state machine of `ai` gets, in order.
    /* 8*/ [[nodiscard]] AIStateBuilderLists CreateAIStateManager(const PlayerAI& ai) override;
    /* 9*/ void OnPickTreasure(BattleUnitObject* treasure, Player& player) override;
    // Once every player exists: towers, computer and human player, the
    // players' map-ready step, the treasure team, tower buildings and
    // treasures, the poison markers, the battle-entry dialogue.
    /*10*/ void OnBattleInited() override;
    /*11*/ [[nodiscard]] bool IsEnd() override;
    // One record per real player in team and player order; `value` -1 decides
    // per team, 0 or 1 forces that result.
    /*12*/ [[nodiscard]] std::vector<PlayerScorePacket> GetResult(std::int32_t value) override;
    /*13*/ [[nodiscard]] std::int32_t GetScore() override;
    /*14*/ void OnHeroDie(UnitHero& hero) override;
    /*15*/ void OnBuildingDie(UnitBuilding& building) override;
    // Ends the battle once: the first call of a battle decides the result;
    // a later one (a second trigger in the same frame) changes nothing.
    /*16*/ void GameToEnd(std::int32_t win, bool surrender, UnitHero* hero) override;
    /*17*/ [[nodiscard]] LockStep::FixVector3 GetHeroRespawnPosition(std::int32_t baseId, std::int32_t troopId,
                                                                     std::int32_t index) override;
    /*18*/ [[nodiscard]] bool IsHeroEnableStrength() override;
    /*19*/ [[nodiscard]] PickCheckResult CanPickupTreasure(UnitTreasure& treasure, Player& player) override;
    // Whether a placement may land now; false leaves the card in the hand.
    /*20*/ [[nodiscard]] bool CanPlaceCard(const Player& player, const CardBase& card) override;
    // Extra life time (s) of a building placed from a card.
    /*21*/ [[nodiscard]] LockStep::Fix64 BuildingDuration() override;
    /*22*/ [[nodiscard]] BattleUnitObject* GetCrystal(std::int32_t troopId) override;
    /*23*/ [[nodiscard]] BattleUnitObject* GetEnemyCrystal(std::int32_t troopId) override;
    /*24*/ [[nodiscard]] BattleUnitObject* GetEnemyUnit(BattleUnitObject& unit) override;
    /*25*/ void SetPlayerAIOperator(Player& player) override;
    // Catalog 6 maps: x the smallest, y the largest x a card may land on.
    /*26*/ [[nodiscard]] LockStep::FixVector2 GetPlaceRect(const Player& player) override;
    /*27*/ void OnDrawGizmos() override;

    // ---- Other operations ------------------------------------------------------
    // The base or tower of 1-based `id`; zero vector outside the list.
    [[nodiscard]] LockStep::FixVector3 getBasePosition(std::int32_t id) const;
    [[nodiscard]] LockStep::FixVector3 getTowerPosition(std::int32_t id) const;
    [[nodiscard]] static LockStep::FixVector3 getRandomPosition();
    [[nodiscard]] static LockStep::FixVector3 GetRandomWalkablePositionInZone(std::int32_t x, std::int32_t y);
    [[nodiscard]] std::shared_ptr<const CardLevelEffect> getUnitEffects() const { return m_mapUnitEffects; }
    // Any map treasure has a live unit.
    [[nodiscard]] bool CheckHasTreasureBox() const;
    // The victory rows that are due end the battle (type 2 won, type 1 lost).
    void CheckGameVictory();
    // The local player leaves; the simulation goes on.
    void GameToExit();
    void InitAdventureMapDialogue();
    void ShowAdventureMapDialogue();
    void DialogueCloseDelegate();
    // Catalog 5: the battle pauses and the card-selection screen opens; its
    // close adds the picked cards to the local player's deck in a drawn order.
    void OpenCardSelection();
    void OnCardSelectionClosed();
    // The treasure modes' slot choice for `player` (GetNearestTreasure), with
    // the hand size at which a hero in a fight keeps fighting.
    [[nodiscard]] MapTreasure* NearestFreeTreasure(Player& player, std::int32_t fullHand);
    void SetUIVisible(bool visible);
    // The battle network manager the map reports to.
    [[nodiscard]] UDPManager& Net() const;

    // ---- Load faults -------------------------------------------------------------
    // A fault of the map's own data found while it is made or loaded (a wave
    // unit without a unit row, a treasure zone outside 1 to 3): the map does
    // not play. The map-by-room table makes no map with a fault from the
    // construction, the map loader fails with one from the markers; both log
    // it. The first fault is kept.
    void AddLoadError(const std::string& text);
    [[nodiscard]] const std::optional<std::string>& LoadError() const noexcept { return m_loadError; }
    // Records a load fault for the first unit of `waves` whose id has no unit
    // row, naming `source` and the wave and unit index.
    void CheckWaveUnits(const std::vector<MapRespawnList>& waves, const std::string& source);

    // ---- Read-only properties ----------------------------------------------------
    [[nodiscard]] const std::string& MapPath() const noexcept { return m_strMapPath; }
    [[nodiscard]] const std::string& AbName() const noexcept { return m_strAbName; }
    [[nodiscard]] const std::string& AStarPath() const noexcept { return m_strAStarPath; }
    [[nodiscard]] const std::string& PositionPath() const noexcept { return m_strPositionPath; }
    [[nodiscard]] const std::string& DataPath() const noexcept { return m_strDataPath; }
    [[nodiscard]] bool IsAdventure() const noexcept { return m_bIsAdventure; }
    [[nodiscard]] std::int32_t Id() const noexcept { return m_nId; }
    [[nodiscard]] Player* TreasurePlayer() const noexcept { return m_player; }
    [[nodiscard]] const std::vector<LockStep::FixVector3>& TowerList() const noexcept { return m_listTowers; }
    [[nodiscard]] const std::vector<LockStep::FixVector3>& BaseList() const noexcept { return m_listBases; }
    [[nodiscard]] const std::vector<std::shared_ptr<MapTreasure>>& TreasureList() const noexcept
    {
        return m_listTreasure;
    }
    [[nodiscard]] std::int32_t PlayerUnitAmountMax() const noexcept { return m_nPlayerUnitAmountMax; }
    [[nodiscard]] const std::optional<MapVictoryCondition>& Victory() const noexcept { return m_victory; }
    [[nodiscard]] bool ShowSoldierAmount() const noexcept { return m_bShowSoldierAmount; }
    [[nodiscard]] bool ShowDrawCard() const noexcept { return m_bShowDrawCard; }
    [[nodiscard]] bool CanDrawCard() const noexcept { return m_bCanDrawCard; }
    [[nodiscard]] bool ShowChangeCard() const noexcept { return m_bShowChangeCard; }
    [[nodiscard]] std::int32_t CrystalId() const noexcept { return m_crystalId; }
    [[nodiscard]] bool ForceGetEnemy() const noexcept { return m_bForceGetEnemy; }
    // The monthly card's energy bonus; false on every map.
    [[nodiscard]] bool ShowVipGetEnergy() const override { return false; }
    // GameToEnd has run in this battle.
    [[nodiscard]] bool HasEnded() const noexcept { return m_bGameEnded; }

    // ---- Fields ------------------------------------------------------------------
    Engine::GameObject* sceneObject = nullptr; // the map level object handed to Init
    // One per hero view, shown and forgotten at the first poison step; a
    // marker gone with its hero's view is skipped.
    std::vector<Engine::Handle<Engine::GameObject>> m_listPoisonView;
    // While set the loop simulates nothing up to and including frame
    // GameData::g_uGameStartFrame.
    bool IsGameStartNeedWait = true;
    std::string m_strMapPath;      // level template, "MapLevel" + skin
    std::string m_strAbName;       // bundle of the level, positions and grid templates
    std::string m_strAStarPath;    // grid template, "AStarMap" + skin
    std::string m_strPositionPath; // positions template, "Positions" + skin; empty: none
    std::string m_strDataPath;     // grid data file
    bool m_bIsAdventure = false;
    std::int32_t m_nId = 0;
    Player* m_player = nullptr; // the treasure team's player (owned by the team manager); none before OnBattleInited
    Player* ai = nullptr;       // first computer player
    Player* player = nullptr;   // first human player with an id above 0
    std::vector<LockStep::FixVector3> m_listTowers; // marker order
    std::vector<LockStep::FixVector3> m_listBases;  // marker order
    std::vector<std::shared_ptr<MapTreasure>> m_listTreasure;
    std::shared_ptr<MapTreasure> m_mtCenterEnergyBox; // made by Init
    std::int32_t m_nPlayerUnitAmountMax = 0;
    LockStep::Fix64 m_fixNextPoisonLogic{kPoisonStart}; // s of logic time
    std::int32_t m_fixPoisonHurtTime = 0;               // poison steps taken
    std::optional<MapVictoryCondition> m_victory;
    bool m_bShowSoldierAmount = false;
    bool m_bShowDrawCard = true;
    bool m_bShowChangeCard = true;
    std::int32_t m_crystalId = 0;
    std::shared_ptr<BattleUnitObject> m_Crystal1; // crystal modes only
    std::shared_ptr<BattleUnitObject> m_Crystal2;
    bool AIStop = false; // computer players send empty operations
    std::vector<std::int32_t> m_listTreasureIds;
    LockStep::FixVector3 m_energyPosition;
    bool m_bForceGetEnemy = false;
    std::vector<AdventureMapDialogueTrigger> m_listDialogue;
    Engine::GameObject* m_canvas = nullptr; // the battle screen's "Canvas", set by the battle scene; none headless
    // The computer players' state machines, as the per-frame pulls see them;
    // none: the pulls do nothing.
    std::shared_ptr<MapAIStates> m_aiStates;

protected:
    // This map as the battle's shared map (GameData::g_map), for callbacks
    // that may outlive it; none when it is not the battle's map.
    [[nodiscard]] std::shared_ptr<MapObject> SharedSelf() const;
    // The map treasure whose unit is `unit`: the centre energy box first, then
    // the map treasures in order; none.
    [[nodiscard]] MapTreasure* TreasureOf(const BattleUnitObject* unit) const;
    // Loads the "Poison" template and puts one hidden marker on the view of
    // every live hero that has one (none headless).
    void LoadPoisonMarkers();
    // Makes the treasure's unit through the treasure team's player.
    void RespawnTreasure(MapTreasure& treasure);
    // Adds the treasure team to the team manager with its one player, m_player.
    void AddTreasureTroop();

    // A unit that exists and is not killed.
    [[nodiscard]] static bool Alive(const BattleUnitObject* unit);
    // One poison step, once it is due: the markers show (and are forgotten),
    // from the second step on every live hero outside the treasure team loses
    // the ring's hurt plus kPoisonStepDamage per step taken, and the next step
    // comes kPoisonStep s later.
    void PoisonStep();

    // Rules of OnLogic, in their order.
    void LogicPoison();
    void LogicCenterEnergyBox();
    void LogicTreasures();
    void LogicForcedPicks();
    void LogicPurifyPull();
    void LogicSurrender();

    UDPManager* m_net = nullptr;
    bool m_bGameEnded = false;
    std::optional<std::string> m_loadError;
};

} // namespace HotFix_Common
