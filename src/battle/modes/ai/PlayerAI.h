#pragma once
// A computer player. It runs inside the lockstep frame on every client:
// where a human player's operation comes out of the frame record, it ignores
// the record and builds its own operation (logicAI) at its place in the
// troop order, from simulated state and the battle's one random stream, so
// every client computes the same operation; nothing of it is sent. The base
// player then consumes that operation as it consumes a received one.
//
// One frame: the behaviour state machine steers the hero, the card pass
// fills the card fields of the operation, then the first queued order, or
// else the hero's attack, or a chase of the lock target.
//
// Index (the operations live in four sources):
//   PlayerAI.cpp          construction, set-up, logicAI, orders, overrides
//   PlayerAICards.cpp     the card pass, card choice, hand change, hold protocol
//   PlayerAICounters.cpp  counter and relation cards, the hand rebuilt
//                         around the counter cards
//   PlayerAIQueries.cpp   the queries of the behaviour states
//
// Main thread, inside the logic frame.

#include "battle/detail/BlockPool.h"
#include "battle/model/ai/AISelectCard.h"
#include "battle/model/card/CardDataIndex.h"
#include "battle/model/player/Player.h"
#include "battle/modes/ai/AIOperator.h"
#include "battle/modes/ai/AIStateManager.h"

#include "NetPacket.pb.h"
#include "lockstep/Fix64.h"
#include "lockstep/FixVector2.h"
#include "lockstep/FixVector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace HotFix_Common {

class AIAgainstCard;
class AICardRelationData;
class AIStateMoveTo;
class BattleUnitObject;
class CardData;
class UnitArsenalTower;

// Results of the counter-card steps.
enum class AIPlaceCardResult : std::int32_t {
    Unknown = 0,
    Next = 1,
    Break = 2,
    PlaceSucceed = 3,
    Continue = 4,
    WaitForEnergy = 5,
};

// Select while a card picked by the choice rules is being held.
enum class AINextPlaceCardType : std::int32_t { None = 0, Select = 2 };

// An operation scheduled for a later frame with the energy kept back for it.
class DeferredCommand {
public:
    DeferredCommand(std::int32_t frame, std::int32_t energy, Packet::GameOpToClient op)
        : m_nFrame(frame), m_nRemainEnergy(energy), m_gameOpToClient(std::move(op))
    {}
    [[nodiscard]] std::int32_t ExecuteAtFrame() const noexcept { return m_nFrame; }
    [[nodiscard]] std::int32_t RemainEnergy() const noexcept { return m_nRemainEnergy; }
    [[nodiscard]] const Packet::GameOpToClient& gameOpToClient() const noexcept { return m_gameOpToClient; }

    std::int32_t m_nFrame;
    std::int32_t m_nRemainEnergy;
    Packet::GameOpToClient m_gameOpToClient;
};

// The result of the card choice: a hand card and where (Infinity: the
// card's placement rules decide).
struct AIPlaceCard {
    std::shared_ptr<CardData> card;
    LockStep::FixVector3 position = LockStep::FixVector3::Infinity;
};

// Raises or clears the HandleCard bit of an operation's command.
inline void SetHandleCardBit(Packet::GameOpToClient& op, bool on)
{
    const std::int32_t bits =
        on ? (op.command() | Packet::HandleCard) : (op.command() & ~std::int32_t{Packet::HandleCard});
    op.set_command(static_cast<Packet::GameCommand>(bits));
}

class PlayerAI : public Player {
public:
    // From the start-data entry: decision spacing, AI type, hold bounds,
    // arsenal-tower time, relation rule, race, choice rules, energy reserve
    // and placement reach.
    PlayerAI(std::int32_t playerId, std::int32_t index, const Packet::PlayerPacket& playerPacket);
    ~PlayerAI() override;

    // ---- Overridden player operations ----------------------------------------
    // The state machine from the map, then (one-against-one with a group)
    // the relation rows of the deck.
    void OnInit() override;
    // Ignores the frame record's entry: the frame's operation is logicAI().
    void SetLastLogicOpt(const Packet::GameOpToClient* op) override;
    void OnEnemyHeroMoveInVision() override;
    void OnEnemyHeroInVision() override;
    void HeroRespawn() override {}
    // The reserve of the current 20 s period plus every deferred command's.
    [[nodiscard]] std::int32_t AiEnergyRemain() override;
    void StopPickTreasure() override;
    // The computer player's hand change (PlayerAICards.cpp).
    std::shared_ptr<CardData> ChangeCard(std::int32_t catalog, std::int32_t sort,
                                         const std::vector<std::int32_t>* cardIds,
                                         const std::vector<std::int32_t>* orders) override;
    void RemoveRelationCardData(BattleUnitObject* unit) override;
    void OnPickTreasure(UnitTreasure* treasure) override;
    // Removes the first Move order whose point is `position`.
    void OnMovePositionFinish(LockStep::FixVector3 position) override;
    // The queued orders for editor tooling: their count, "[", per order
    // "{" + type name + ":" + the last drawn point (TraceOrders) + "}", "]".
    [[nodiscard]] std::string DrawGizmos() override;

    // ---- The frame's operation -------------------------------------------------
    // Deferred entry, hold bit, stop, state machine, card pass, orders, attack, chase.
    Packet::GameOpToClient logicAI();
    // The card pass runs in the next frame.
    void ResetAiPlaceCardNextStamp();

    // ---- Card pass (PlayerAICards.cpp) -----------------------------------------
    void placeCardAI(Packet::GameOpToClient& op);
    [[nodiscard]] std::optional<HotFix_Common::AIPlaceCard> SelectCard();
    [[nodiscard]] std::shared_ptr<CardData> AIGetCardFromNormal(std::int32_t catalog, std::int32_t sort,
                                                                const std::vector<std::int32_t>* cardIds,
                                                                const std::vector<std::int32_t>* orders);
    [[nodiscard]] std::optional<CardDataIndex> AIGetCardFromDecks(std::int32_t catalog, std::int32_t sort,
                                                                  const std::vector<std::int32_t>* cardIds,
                                                                  const std::vector<std::int32_t>* orders);
    // The hold protocol with a chosen card and point: true when the card was
    // written into `op`, false when the hold began. The point written is one
    // a person's placement may land on (PlacePointAllowed): the chosen point,
    // else the nearest allowed cell centre (AllowedPlacePoint); with none the
    // card is not written, the hold is dropped and the pass waits (false).
    // `ontoCell` false (a card put into an arsenal tower, whose cells are
    // blocked while it stands) asks only the person's permit, and never moves
    // the point.
    bool HoldOrPlace(const CardData& card, LockStep::Fix64 x, LockStep::Fix64 z, Packet::GameOpToClient& op,
                     bool fromSelect, bool ontoCell = true);
    // A person's placement of `card` may land on (x, z): the permit of
    // Player::CheckPlacePermit (a live hero, the energy, on the map, within 10
    // of the hero), and with `ontoCell` the grid cell under the point: inside
    // the grid and walkable; on catalog 6 maps also buildable and within the
    // map's placement band (GetPlaceRect). Without a grid every cell passes
    // but on catalog 6 maps, where none does.
    [[nodiscard]] bool PlacePointAllowed(const CardData& card, LockStep::Fix64 x, LockStep::Fix64 z, bool ontoCell);
    // (x, z) when allowed; else with `ontoCell` the allowed cell centre
    // nearest to it within kPlaceSearchCells cells of the cell under the
    // nearest point of the placeable area (the point drawn onto the map's
    // rectangle, then into the hero's reach of 10, or on catalog 6 maps into
    // the map's band); the first in row, then column order among equals;
    // none when no cell is.
    [[nodiscard]] std::optional<LockStep::FixVector2> AllowedPlacePoint(const CardData& card, LockStep::Fix64 x,
                                                                        LockStep::Fix64 z, bool ontoCell);
    static constexpr std::int32_t kPlaceSearchCells = 4;
    void AppendCommandToDeferred(std::int32_t cardId, std::int32_t slotId, std::int32_t energy, std::int64_t x,
                                 std::int64_t y, Packet::GameOpToClient& op);
    void AIPreCalculationPlaceCard() {}

    // ---- Counter and relation cards (PlayerAICounters.cpp) ---------------------
    // The relation step: true when a pending partner took the frame's decision.
    bool AIPlaceRelationCard(Packet::GameOpToClient& op);
    // The counter step (one-against-one rooms): true when a pairing took the
    // frame's decision; m_aiPlaceAgainstCardState keeps its last result.
    bool PlaceAgainstCard(Packet::GameOpToClient& op);
    AIPlaceCardResult MoveAndPlaceAgainstCard(BattleUnitObject* unit, const std::shared_ptr<AIAgainstCard>& pairing,
                                              Packet::GameOpToClient& op);
    // Walks the hero within `threshold` of `unit` (a forced move-to state),
    // then places `card` next to it, changing it into the hand first when it
    // is still in the deck.
    AIPlaceCardResult AIMoveAndPlaceCardUnit(BattleUnitObject* unit, const std::shared_ptr<CardData>& card,
                                             std::int32_t distance, std::int32_t position, LockStep::Fix64 threshold,
                                             Packet::GameOpToClient& op);
    AIPlaceCardResult AIPlaceCardAtUnit(BattleUnitObject& unit, const std::shared_ptr<CardData>& card,
                                        std::int32_t distance, std::int32_t position, Packet::GameOpToClient& op);
    // Places `card` where its own placement rules say.
    AIPlaceCardResult AIPlaceCard(const std::shared_ptr<CardData>& card, Packet::GameOpToClient& op);
    // Whether a hand change is allowed now: always against several enemies;
    // against one, not while a deferred command waits, and only while the
    // enemy has fewer change chances left than this player.
    [[nodiscard]] bool AICheckChangeCardsTimes() const;
    // Rebuilds the hand around the counter cards of the single enemy's
    // pairings (with `cardData`: first moves it to the deck's top while the
    // hand has room). True when a change was made or several enemies exist.
    bool ChangeAgainstCard(const std::shared_ptr<CardData>& cardData);
    // The human player placed a countered card: drop the worked-on pairing
    // (unless it aims at an arsenal tower) and a cancellable state.
    void ActionRefreshPlaceCardsToAgainstList();
    [[nodiscard]] LockStep::Fix64 AIPreCaculation_PlaceRelationCard() const noexcept
    {
        return LockStep::Fix64::NegativeInfinity;
    }
    void ResetAgainstCardFixOnTop() noexcept {}

    // ---- Orders ------------------------------------------------------------------
    void AddOperator(std::shared_ptr<AIOperator> oprator);
    void AddLastOperator(std::shared_ptr<AIOperator> oprator);
    // At the front; the current state is cleared so the order acts next frame.
    void AddFirstOperator(std::shared_ptr<AIOperator> oprator);
    void RemoveFirstOprator();
    [[nodiscard]] AIOperator* FirstOperator() const;
    void ClearAIOperator() { m_listOperator.clear(); }

    // ---- Queries of the behaviour states (PlayerAIQueries.cpp) -----------------------
    [[nodiscard]] bool CheckHeroHurtInFrames2() const;
    [[nodiscard]] bool CheckHeroHurtInFrames3() const;
    // A walkable point at the attacker's reach next to the hero; Infinity for none.
    [[nodiscard]] LockStep::FixVector3 GetAvoidPoint(const BattleUnitObject& attacker, LockStep::Fix64 attackDistance);
    // A walkable point toward the quarter with the fewest threatening enemies.
    [[nodiscard]] LockStep::FixVector3 GetAvoidPointFromMultiAttacker(std::int32_t avoid);
    [[nodiscard]] BattleUnitObject* GetUnitPositionLongestTime(LockStep::Fix64& thresold);
    [[nodiscard]] std::int32_t GetUnitCardAmount() const;
    // True when the tower needs nothing more.
    bool PlaceCardInArsenalTower(BattleUnitObject& tower);

    // ---- Properties ------------------------------------------------------------------
    [[nodiscard]] BattleUnitObject* ProtectTarget() const noexcept { return m_protectTarget; }
    void ProtectTarget(BattleUnitObject* unit) noexcept { m_protectTarget = unit; }
    [[nodiscard]] const AIOperatorQueue& AiOperatorList() const noexcept { return m_listOperator; }
    [[nodiscard]] LockStep::Fix64 AiTime() const noexcept { return m_fixAiTime; }
    [[nodiscard]] LockStep::Fix64 CheckUnitLongestTime() const noexcept { return m_fixCheckUnitLongestTime; }
    void CheckUnitLongestTime(LockStep::Fix64 t) noexcept { m_fixCheckUnitLongestTime = t; }
    [[nodiscard]] std::int32_t AiType() const noexcept { return m_nAiType; }
    [[nodiscard]] LockStep::Fix64 AiAttackArsenalTowerTime() const noexcept { return m_nAiAttackArsenalTowerTime; }
    [[nodiscard]] std::int32_t AIRuleRelation() const noexcept { return m_nAiRuleRelation; }
    [[nodiscard]] AIStateManager* GetAIStateManager() const noexcept { return m_aiSateManager.get(); }
    [[nodiscard]] const std::shared_ptr<AIAgainstCard>& LockedAgainstCard() const noexcept
    {
        return m_lockedAgainstCard;
    }
    [[nodiscard]] const std::shared_ptr<AICardRelationData>& GetAICardRelationData() const noexcept
    {
        return m_aICardRelationData;
    }
    void SetAICardRelationData(std::shared_ptr<AICardRelationData> data) { m_aICardRelationData = std::move(data); }

    // ---- State -----------------------------------------------------------------------
    BattleUnitObject* m_lockTarget = nullptr;
    BattleUnitObject* m_protectTarget = nullptr;
    LockStep::Fix64 m_fixNextPlaceCard; // logic time before which the card pass waits
    AIOperatorQueue m_listOperator;
    LockStep::Fix64 m_fixAiTime;               // s between decisions
    LockStep::Fix64 m_fixCheckUnitLongestTime; // logic time of the next longest-standing check
    std::int32_t m_nAiType = 0;
    std::vector<std::shared_ptr<AISelectCard>> m_listAISelectCard;
    std::int32_t m_nAiHoldMin = 15;              // frames
    std::int32_t m_nAiHoldMax = 30;              // frames, exclusive
    LockStep::Fix64 m_nAiAttackArsenalTowerTime; // s
    std::int32_t m_nAiRuleRelation = 0;
    Packet::GameOpToClient m_op;
    std::unique_ptr<AIStateManager> m_aiSateManager;
    std::vector<std::int32_t> m_aiEnergyRemain; // one entry per 20 s, the last for later
    std::shared_ptr<AIAgainstCard> m_lockedAgainstCard;
    std::shared_ptr<AICardRelationData> m_aICardRelationData;
    AIPlaceCardResult m_aiPlaceAgainstCardState = AIPlaceCardResult::Unknown;
    detail::PoolQueue<DeferredCommand> m_deferredCommands;
    AINextPlaceCardType m_aiNextPlaceCardType = AINextPlaceCardType::None;

protected:
    void SetCurrentRelation(const std::shared_ptr<AICardRelationData>& relation) override
    {
        m_aICardRelationData = relation;
    }

private:
    void wait();
    // The walk of the hero's first order: the last one renewed when no one
    // holds it any more, else a new one.
    [[nodiscard]] std::shared_ptr<AIStateMoveTo> OrderWalk(BattleUnitObject* target, LockStep::FixVector3 point,
                                                           LockStep::Fix64 threshold, bool forceMove, bool canCancel);
    // The troop manager's list of the enemy players, kept for the battle.
    [[nodiscard]] const detail::PoolList<Player*>& CounterEnemies() const;
    // The hero is held by a listed enemy unit.
    [[nodiscard]] bool HeroHeld() const;

    std::shared_ptr<AIStateMoveTo> m_orderWalk;
    // The candidates of one card search, emptied after it, their storage kept
    // (in recycled blocks: a search with more candidates than ever before
    // takes no heap memory).
    detail::PoolList<std::shared_ptr<CardData>> m_listCardCandidates;
    detail::PoolList<CardDataIndex> m_listDeckCandidates;
};

} // namespace HotFix_Common
