#pragma once
// sim-float: view scales, table values read as floats, joystick hundredths in single precision, result scores, developer colour
// One participant of a battle inside the lockstep simulation: a human on this
// or another client (the base class), a computer player (PlayerAI), the human
// of this client (PlayerLocal) or a player without start data
// (PlayerCrystal). It owns its units (its hero among them), its energy and
// energy clock, its deck, hand and placement queue, and its kill, death and
// score counters. Every client advances the same players in the same order
// inside the logic frame, so every rule here runs on Fix64 numbers and the
// battle's one random stream.
//
// Index (the operations live in three sources):
//   Player.cpp        construction, start data, hero, units, energy, frame steps
//   PlayerCards.cpp   commands, operation application, placement, deck and hand
//   PlayerStatus.cpp  status word, result line, counters and scores
//
// Main thread only; views read the fields between frames.

#include "battle/detail/BlockPool.h"
#include "battle/model/card/CEnergy.h"
#include "battle/model/card/CardsInHand.h"
#include "battle/model/unit/RaceType.h"
#include "battle/view/RenderFraction.h"

#include "lockstep/CardType.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector3.h"
#include "packet/Fwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class AICardRelationData;
class BattlePlayerStatusViewBase;
class BattleUnitObject;
class CardBase;
class CardData;
class CardDataIndex;
class CardLevel;
class CardLevelEffect;
class IMapObject;
class PlayerView;
class Troop;
class UnitArsenalTower;
class UnitCreateParams;
class UnitHero;
class UnitTreasure;
class PendingCommands;
struct AITroopChange_AgainstCard;

class Player {
public:
    // A placement waiting to land, or (placement false) one frame of the hold
    // animation. A placement keeps its entry when its card already left the
    // hand: it still ends the hold when it lands, and places nothing.
    struct PlaceCardData {
        std::shared_ptr<CardData> cardData;
        LockStep::Fix64 x; // ground x
        LockStep::Fix64 y; // ground z
        bool placement = false;
    };

    // PlayerGizmos::DebugPlayer: the player whose computer-player trace LogAITrace writes.
    static inline std::int32_t s_nDebugPlayer = 0;

    // Needs GameData::g_map for the hand's slot mode (a missing map closes gaps).
    Player(std::int32_t playerId, std::int32_t index);
    virtual ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- Start data --------------------------------------------------------
    // Nothing without a packet. Otherwise names, arena level, race, effects,
    // energy and its clock, the hand-change allowance, the hero and the deck,
    // then OnInit(). A card id missing from the card table, a unit id missing
    // from the unit table or malformed effects text throws std::runtime_error
    // naming the player and the card.
    void init(const Packet::PlayerPacket* playerPacket);
    // The race's hero (or the packet's hero card) at the map's respawn
    // position, with the player's, the hero card level's and the map's
    // effects; none for hero card 0 with race None.
    void makeHero();

    // ---- Virtual operations, in slot order ---------------------------------
    virtual void OnInit() {}
    // Builds the draw order; once after the map's set-up.
    virtual void OnMapInited();
    // Applies the frame's operation and lands queued placements.
    virtual void OnSyncLastLogicFrame(const Packet::GameOpToClient* op);
    // The frame record's operation for this player, or none; steers the hero.
    virtual void SetLastLogicOpt(const Packet::GameOpToClient* op);
    virtual void updateLogic(LockStep::Fix64 dt);
    virtual void LogicOnEnd(LockStep::Fix64 dt);
    virtual void OnEnemyHeroMoveInVision() {}
    virtual void OnEnemyHeroMoveOutVision() {}
    virtual void OnEnemyHeroInVision() {}
    virtual void OnEnemyHeroOutVision() {}
    virtual void HeroRespawn() {}
    // The energy reserve that decEnergy(value, true) keeps back.
    [[nodiscard]] virtual std::int32_t AiEnergyRemain() { return 0; }
    virtual void ShowDrawCard(const CardData& cardData);
    virtual void ShowCardMove(std::int32_t /*index*/, const CardData& /*cardData*/) {}
    virtual void StopPickTreasure() {}
    // The hand change; the base rule returns none.
    virtual std::shared_ptr<CardData> ChangeCard(std::int32_t catalog, std::int32_t sort,
                                                 const std::vector<std::int32_t>* cardIds,
                                                 const std::vector<std::int32_t>* orders);
    virtual void RemoveRelationCardData(BattleUnitObject* /*unit*/) {}
    virtual void OnPickTreasure(UnitTreasure* treasure);
    virtual void OnMovePositionFinish(LockStep::FixVector3 /*position*/) {}
    virtual void OnHeroDie() {}
    [[nodiscard]] virtual std::string DrawGizmos() { return ""; }

    // ---- Units -------------------------------------------------------------
    // Appends, enters the battle, records the last position; unless it is a
    // magic unit also the weight list and the fog of war.
    void AddUnit(std::shared_ptr<BattleUnitObject> unit);
    // From the unit list, the weight list and the fog of war; the unit stays
    // readable (kept by the team manager) until the battle's end.
    void RemoveUnit(BattleUnitObject& unit);
    // The same, but the unit is handed back instead of kept: it lives on
    // with another player (BattleUnitObject::SetPlayer). None when it is not
    // in the unit list.
    std::shared_ptr<BattleUnitObject> TakeUnit(BattleUnitObject& unit);
    void AddUnitToFogWar(BattleUnitObject& unit);
    void RemoveUnitFromFogWar(BattleUnitObject& unit);
    // `amount` units side by side along +x from ucp.position (ucp ends with
    // the last one's position); a Hero-type unit becomes the hero when there is none.
    // The list takes recycled blocks: units are made all battle long.
    detail::PoolList<std::shared_ptr<BattleUnitObject>> createUnit(UnitCreateParams& ucp, std::int32_t amount,
                                                                   std::shared_ptr<const CardLevelEffect> effect,
                                                                   std::shared_ptr<const CardLevel> cardLevel,
                                                                   std::int32_t delayIn);
    void AddBuilding(std::int32_t id, LockStep::FixVector3 pos);
    void RemoveImmediately();
    void RemoveAfterDieView();
    virtual void updateRenderPosition(RenderFraction interpolation);
    virtual void recordLastPos();
    // Adventure dialogues: a new hero of `unitId` where the old one stood.
    // Throws std::logic_error without a hero.
    std::shared_ptr<UnitHero> SetHeroUnitId(std::int32_t unitId);
    std::shared_ptr<UnitHero> ChangeHeroToSoliderInAdventure(std::int32_t unitId, LockStep::FixVector3 position,
                                                             LockStep::Fix64 hp);

    // ---- Energy ------------------------------------------------------------
    void addEnergy(std::int32_t value, bool showText);
    // Spends `value` when energy less the reserve (with `remain`) covers it.
    bool decEnergy(std::int32_t value, bool remain);
    // The energy clock, once per frame.
    void addEnergyFreq();
    void ToRespawn();
    void Respawn();
    [[nodiscard]] bool VipCanGetEnergy() const { return m_bVipMonthCard && !m_bIsGetEnergy; }
    bool VipGetEnergy();

    // ---- Holding a card ----------------------------------------------------
    void PlayHandleEffect();
    void StopHandleEffect();

    // ---- Commands of the local human (fill pending fields of the network manager only)
    [[nodiscard]] bool CheckPlacePermit(const CardData* card, LockStep::Fix64 x, LockStep::Fix64 y) const;
    bool PlaceCardCommand(const CardData* card, LockStep::Fix64 x, LockStep::Fix64 y);
    void DrawCardCommand();
    void ChangeCardCommand();
    [[nodiscard]] bool canDrawCard() const;
    [[nodiscard]] bool CanChangeCard() const { return m_nChangeCardTimes < m_nMaxChangeCardTimes; }

    // ---- Cards inside the logic frame --------------------------------------
    [[nodiscard]] std::shared_ptr<CardData> getCardBySlotId(std::int32_t slot, std::int32_t cardId) const;
    void placeCard(const std::shared_ptr<CardData>& card, LockStep::Fix64 x, LockStep::Fix64 y);
    std::shared_ptr<BattleUnitObject> PlaceCardDataToBattle(CardData& card, UnitCreateParams& ucp,
                                                            std::shared_ptr<const CardLevelEffect> levelEffect,
                                                            std::int32_t createType, std::int32_t delay);
    UnitArsenalTower* AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                 std::shared_ptr<const CardLevelEffect> effect,
                                 std::shared_ptr<const CardLevel> cardLevel, bool accept);
    bool DecksToCards();
    void DrawCard();
    std::shared_ptr<CardData> addCardToDecks(std::int32_t cardId, std::int32_t amount, std::int32_t index,
                                             std::int32_t level, bool inCards);
    // Deck helpers: an index outside the deck is logged and ignored.
    void MoveCardToTop(const CardDataIndex& changedCardData);
    void MoveDecksCardToTop(const CardDataIndex& changedCardData);
    void ChangeCardInPosition(const std::shared_ptr<CardData>& cardData, std::int32_t position);
    std::shared_ptr<CardData> getAgainstCard(const std::vector<AITroopChange_AgainstCard>& list,
                                             const std::shared_ptr<CardData>& cardData);
    [[nodiscard]] std::int32_t getAllCardAmount() const;
    [[nodiscard]] std::int32_t getDecksCount() const { return static_cast<std::int32_t>(m_listDecks.size()); }
    void ClearCardsAndDecks();
    void AddRandomUnitToList();
    [[nodiscard]] std::shared_ptr<const CardBase> GetRandomCard(std::int32_t race, std::int32_t type);
    std::shared_ptr<CardData> GetRandomCardData();

    // ---- Reports -----------------------------------------------------------
    // Energy, energy gained and energy spent, each as its low 16 bits, in
    // bits 48, 32 and 16; bits 0 to 15 are 0.
    [[nodiscard]] std::int64_t GetStatus() const;
    // The comma-separated result line; numbers always with '.'.
    [[nodiscard]] std::string GetData() const;
    void AddKillTimes();
    void AddDieTimes();
    void AddKillUnitEnergy(std::int32_t energy);
    void AddDestroyTowerTimes();
    // Shares of the battle's totals; 0 when the own count (or the total) is 0.
    [[nodiscard]] float KT() const;
    [[nodiscard]] float KUE() const;
    [[nodiscard]] float DT() const;
    [[nodiscard]] float DTT() const;
    [[nodiscard]] float Score() const;

    // ---- Queries and diagnostics -------------------------------------------
    [[nodiscard]] BattleUnitObject* getMinHpUnit() const;
    [[nodiscard]] BattleUnitObject* getMaxHpUnit() const;
    [[nodiscard]] std::int32_t getUnitAmount() const;
    [[nodiscard]] std::int32_t getUnitViewInitedAmount() const;
    [[nodiscard]] bool CheckAllPlayerInitedSuccessed() const;
    void LogAITrace(std::string_view text) const;
    // Whether LogAITrace writes for this player: callers that build their
    // text ask first, so the text is not made in every frame for nothing.
    [[nodiscard]] bool TracesAI() const noexcept { return m_nPlayerId == s_nDebugPlayer; }
    void LogCardList() const;

    // ---- Properties with rules ---------------------------------------------
    [[nodiscard]] std::int32_t Energy() const { return m_nEnergy; }
    void Energy(std::int32_t value) { m_nEnergy = value; }
    [[nodiscard]] std::int32_t ArenaLevel() const { return m_arenaLevel; }
    void ArenaLevel(std::int32_t level);
    [[nodiscard]] bool Surrender() const { return m_bSurrender; }
    void Surrender(bool value);
    [[nodiscard]] bool HandleCard() const { return m_bHandleCard; }
    void HandleCard(bool value);
    // The part of the current energy period still to run; 0 without a clock.
    [[nodiscard]] LockStep::Fix64 nextAddEnergyPrecent() const;
    // (x, y) lies on the map: inside the map's rectangle once its size is
    // set, else within the coordinates whose distances cannot overflow.
    [[nodiscard]] static bool IsInsideMap(LockStep::Fix64 x, LockStep::Fix64 y) noexcept;

    // ---- State -------------------------------------------------------------
    std::int32_t m_nPlayerId;
    std::int32_t m_nIndex;
    std::string m_name;
    std::string m_avatar;
    std::int32_t m_frame = 0;
    CEnergy m_nEnergy;
    std::int32_t m_nTotalAddEnergy = 0;
    std::int32_t m_nTotalDecEnergy = 0;
    std::int32_t m_arenaLevel = 0;
    LockStep::Fix64 m_fixPlaceCardSizeUnit;
    LockStep::Fix64 m_fixPlaceCardSizeMagic;
    LockStep::Fix64 m_energyFreq;     // s of logic time per energy point
    LockStep::Fix64 m_nextAddEnergy;  // logic time of the next point; 0 before init
    LockStep::Fix64 m_fixCardAddFreq; // s; reported only
    std::int32_t m_nMaxChangeCardTimes = 1;
    std::int32_t m_nChangeCardTimes = 0;
    bool m_bAiOpen = false;
    std::int32_t m_nPickBoxTimes = 0;
    bool m_bAIPlaceCardInArsenalTower = false;
    bool m_bAIAttackArsenalTower = false;
    RaceType m_raceType = RaceType::None;
    Troop* m_troop = nullptr;
    std::string m_strBossSkin;
    float m_fBossScale = 1.0F; // view scale of the hero
    std::int32_t m_nUnit = 0;  // hero card id; 0 or less: the race's hero
    RaceType m_nRace = RaceType::None;
    std::int32_t m_nRaceLevel = 0;
    std::int32_t m_nBase = 0;
    std::shared_ptr<UnitHero> m_hero;
    CardsInHand m_cardsInHands;
    // Draw order, front first; cards join it all battle long (skills make
    // them), so it takes recycled blocks.
    detail::PoolList<std::shared_ptr<CardData>> m_listDecks;
    std::vector<std::int32_t> m_listPlacedCards;
    std::vector<std::shared_ptr<AIAgainstCard>> m_listPlacedCardsToAgainst;
    std::vector<std::shared_ptr<CardData>> m_listInitedDecks;       // the current cycle of the draw order
    std::vector<std::shared_ptr<CardData>> m_listLockedInitedDecks; // the draw order
    std::int32_t m_nCardSlotIndex = 1;
    // Creation order, hero included; takes recycled blocks, as units made
    // mid-battle grow it.
    detail::PoolList<std::shared_ptr<BattleUnitObject>> m_listUnits;
    bool m_bLocal = false;
    std::unique_ptr<Packet::GameOpToClient> m_lastOpt;  // the operation of the last frame, if it had one
    std::unique_ptr<Packet::GameOpToClient> m_spareOpt; // m_lastOpt's record while a frame has none
    bool m_bVipMonthCard = false;
    bool m_bIsGetEnergy = false;
    std::int32_t m_nKillTimes = 0;
    std::int32_t m_nDieTimes = 0;
    std::int32_t m_nKillUnitEnergyTotal = 0;
    std::int32_t m_nKillUnitAmount = 0;
    std::int32_t m_nDestroyTowerTimes = 0;
    LockStep::Fix64 LastPlaceCardStamp;
    bool m_bRespawning = false;
    std::int32_t m_nRespawnFrame = 0;
    bool m_bSurrender = false;
    bool m_bHandleCard = false;
    std::int32_t m_nHandleCardLockedFrame = 0;
    bool m_bExit = false;
    std::int32_t m_nGroup = 0;
    std::shared_ptr<const CardLevelEffect> m_mapUnitEffects;
    bool m_bEnemyHeroInVision = false;
    std::vector<BattleUnitObject*> m_listPickFromBox;
    BattlePlayerStatusViewBase* playerStatusView = nullptr; // set and cleared by the panel itself
    std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};     // developer drawing
    std::int32_t m_intEnergy = 0;
    std::string AIPlaceCardDebugText;
    // First in, first out; a list of a few entries that keeps its buffer (a
    // deque takes and frees a block as its entries move through), in
    // recycled blocks.
    detail::PoolList<PlaceCardData> m_queuePlaceCard;
    std::function<void()> OnRefreshPlaceCardsToAgainstList;
    std::vector<std::shared_ptr<CardData>> m_listNextRandomCard;
    std::unique_ptr<PlayerView> m_view; // scene side; the null view when headless

    // Set by init from a start-data entry: a frame record's operations reach
    // only such players.
    bool m_bFromStartData = false;

protected:
    // The pending commands the player's commands fill (the battle network manager).
    [[nodiscard]] virtual PendingCommands& CommandTarget() const;
    // Called when a placement's counter link is placed (computer players
    // keep their current relation).
    virtual void SetCurrentRelation(const std::shared_ptr<AICardRelationData>& /*relation*/) {}

private:
    struct HeroLevel {
        std::shared_ptr<const CardLevel> cardLevel;
        std::shared_ptr<const CardLevelEffect> effects;
    };
    // The hero card's level at the race level, and the effects a hero gets:
    // the player's, that level's, then the map's.
    [[nodiscard]] HeroLevel heroLevel(const IMapObject& map, std::int32_t heroId) const;
};

} // namespace HotFix_Common
