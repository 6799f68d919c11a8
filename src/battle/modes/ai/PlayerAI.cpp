// sim-float: the decision spacing is the start data's hundredths divided in single precision
#include "battle/modes/ai/PlayerAI.h"

#include "battle/core/GameData.h"
#include "battle/detail/TextNumbers.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/AIMapStates.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/AIStateMoveToTreasure.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/maps/MapObject.h"

#include "services/util/EngineTools.h"

#include <algorithm>
#include <cstddef>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;

namespace {

constexpr std::int32_t kDefaultHold = 15;  // frames, for a hold bound of 0
constexpr std::int32_t kMaxHold = 1 << 20; // frames; keeps min + ran within 32 bits
const Fix64 kProtectThreshold = Fix64(3);
// Characters of a card pass's trace at most: a frame number, "-" and its marks.
constexpr std::size_t kTraceRoom = 32;

} // namespace

PlayerAI::PlayerAI(std::int32_t playerId, std::int32_t index, const Packet::PlayerPacket& playerPacket)
    : Player(playerId, index)
{
    m_bAiOpen = true;
    m_fixAiTime = Fix64(static_cast<float>(playerPacket.aitime()) / 100.0F);
    m_nAiType = playerPacket.aitype();
    m_nAiAttackArsenalTowerTime = Fix64(playerPacket.aialtartime());
    m_nAiRuleRelation = playerPacket.airulerelation();
    m_raceType = static_cast<RaceType>(playerPacket.race());
    // The hold is a whole number of frames in [min, min + ran). Bounds from
    // the start data outside [0, kMaxHold] (a negative width would make the
    // draw's range empty) are repaired with a warning.
    const auto bound = [&](std::int32_t value, const char* field, std::int32_t lowest) {
        if (value == 0)
            return kDefaultHold;
        if (value >= lowest && value <= kMaxHold)
            return value;
        EngineTools::LogWarning("PlayerAI: start data of player " + std::to_string(playerId) + ": " + field + " " +
                                std::to_string(value) + " outside " + std::to_string(lowest) + " to " +
                                std::to_string(kMaxHold) + ", " + std::to_string(kDefaultHold) + " used");
        return kDefaultHold;
    };
    m_nAiHoldMin = bound(playerPacket.aiholdmin(), "aiHoldMin", 0);
    m_nAiHoldMax = m_nAiHoldMin + bound(playerPacket.aiholdran(), "aiHoldRan", 1);
    m_listAISelectCard = AIManager::Instance().getAISelectCard(m_nAiType, playerPacket.race());
    // Whole numbers separated by single spaces; a piece that is none (an
    // empty piece between two spaces among them) is skipped with a warning,
    // so one bad piece does not cost the reserve of the other periods.
    const std::string& text = playerPacket.aienergyremain();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (const auto value = detail::ParseDecimalInt(std::string_view(text).substr(start, end - start)))
            m_aiEnergyRemain.push_back(*value);
        else
            EngineTools::LogWarning("PlayerAI: start data of player " + std::to_string(playerId) +
                                    ": aiEnergyRemain piece " + std::to_string(start) + " is no whole number, skipped");
        start = end + 1;
    }
    m_fixPlaceCardSizeUnit = GameData::g_fixPlaceCardSizeUnit + Fix64::ZeroPointFive;
    m_fixPlaceCardSizeMagic = GameData::g_fixPlaceCardSizeMagic + Fix64::ZeroPointFive;
    // A card pass's trace is a frame number and at most a dozen marks: room
    // for the longest, so that a pass going further than any before does not
    // grow it.
    AIPlaceCardDebugText.reserve(kTraceRoom);
}

PlayerAI::~PlayerAI() = default;

// ---- Set-up ------------------------------------------------------------------

void PlayerAI::OnInit()
{
    m_aiSateManager = AIMap::Current().CreateAIStateManager(*this);
    if (!m_aiSateManager)
        m_aiSateManager = std::make_unique<AIStateManager>(*this);
    // The map's per-frame pulls reach the computer players' state machines.
    if (MapObject* map = MapObject::Current(); map && !map->m_aiStates)
        map->m_aiStates = std::make_shared<AIMapStates>();
    if (GameData::g_GameType.load() != Packet::ROOM_SINGLE || m_nGroup <= 0)
        return;
    std::vector<std::shared_ptr<CardData>> unanswered;
    for (const auto& card : m_listDecks)
        if (!card->m_againstCardDataInAI)
            unanswered.push_back(card);
    if (unanswered.empty())
        return;
    const std::shared_ptr<const AICardRelation> rule = AIManager::Instance().getCardRelation(m_nAiRuleRelation);
    if (!rule)
        return;
    for (const auto& card : unanswered)
        for (const AICardRelation_Card& row : rule->CardRelationList) {
            if (row.RelationCardId != card->m_cardBase->m_nCardId)
                continue;
            for (const auto& deckCard : m_listDecks)
                if (deckCard->m_cardBase->m_nCardId == row.CardId)
                    deckCard->m_cardRelationList.push_back(row);
        }
}

// ---- Overrides -----------------------------------------------------------------

void PlayerAI::SetLastLogicOpt(const Packet::GameOpToClient*)
{
    if (m_lastOpt)
        *m_lastOpt = logicAI();
    else
        m_lastOpt = std::make_unique<Packet::GameOpToClient>(logicAI());
}

void PlayerAI::OnEnemyHeroMoveInVision()
{
    if (m_aiSateManager)
        m_aiSateManager->ResetPickTreasureTime();
}

void PlayerAI::OnEnemyHeroInVision()
{
    if (m_aiSateManager)
        m_aiSateManager->ResetPickTreasureTime();
}

std::int32_t PlayerAI::AiEnergyRemain()
{
    if (m_aiEnergyRemain.empty())
        return 0;
    const auto period = static_cast<std::int64_t>(GameData::g_fixGameLogicTime / Fix64(20));
    const auto last = static_cast<std::int64_t>(m_aiEnergyRemain.size()) - 1;
    std::int32_t reserve = m_aiEnergyRemain[static_cast<std::size_t>(std::clamp<std::int64_t>(period, 0, last))];
    for (const DeferredCommand& command : m_deferredCommands)
        reserve += command.RemainEnergy();
    return reserve;
}

void PlayerAI::StopPickTreasure()
{
    if (m_aiSateManager)
        m_aiSateManager->RemovePickTreasure();
}

void PlayerAI::RemoveRelationCardData(BattleUnitObject* unit)
{
    if (m_aICardRelationData && unit && m_cardsInHands.RemoveRelationCardData(*unit))
        m_aICardRelationData.reset();
}

void PlayerAI::OnPickTreasure(UnitTreasure* treasure)
{
    Player::OnPickTreasure(treasure);
    // The open event of a box reaches the state walking to it through its opener.
    if (AIState* state = m_aiSateManager ? m_aiSateManager->CurrentAiState() : nullptr;
        treasure && AIState::IsExactly(state, AIStateMoveToExceedDistanceTreasure_Box::kClassName))
        static_cast<AIStateMoveToExceedDistanceTreasure_Box*>(state)->OnTreasureOpen(*treasure, *this);
    if (!m_listOperator.empty() && m_listOperator.front()->Type() == AIOperatorType::PickTreasure)
        m_listOperator.pop_front();
    if (m_aiSateManager)
        m_aiSateManager->CanResetPickTreasureTime(true);
}

void PlayerAI::OnMovePositionFinish(FixVector3 position)
{
    for (auto it = m_listOperator.begin(); it != m_listOperator.end(); ++it) {
        if ((*it)->Type() != AIOperatorType::Move || (*it)->MoveTarget() != position)
            continue;
        const FixVector3 point = (*it)->MoveTarget();
        if (TracesAI())
            LogAITrace("OnMovePositionFinish " + point.ToString() + position.ToString() + ", " +
                       FixVector3::Distance(point, position).ToString());
        m_listOperator.erase(it);
        return;
    }
}

std::string PlayerAI::DrawGizmos()
{
    // The count, then "{type:point}" per order with the last drawn point.
    std::string text = std::to_string(m_listOperator.size()) + "[";
    for (const AIOrderPoint& entry : TraceOrders(m_listOperator))
        text += "{" + std::string(AIOperatorTypeName(entry.type)) + ":" + entry.point.ToString() + "}";
    return text + "]";
}

// ---- The frame's operation ---------------------------------------------------------

void PlayerAI::ResetAiPlaceCardNextStamp() { m_fixNextPlaceCard = GameData::g_fixGameLogicTime; }

std::shared_ptr<AIStateMoveTo> PlayerAI::OrderWalk(BattleUnitObject* target, FixVector3 point, Fix64 threshold,
                                                   bool forceMove, bool canCancel)
{
    // The last walk is taken again once the state machine let it go (an
    // order that ends in its first frame would otherwise make one a frame).
    if (m_orderWalk && m_orderWalk.use_count() == 1)
        m_orderWalk->Renew(target, point, threshold, forceMove, canCancel);
    else if (target && forceMove)
        m_orderWalk = std::make_shared<AIStateMoveTo>(*this, target, threshold, forceMove);
    else if (target)
        m_orderWalk = std::make_shared<AIStateMoveTo>(*this, target);
    else
        m_orderWalk = std::make_shared<AIStateMoveTo>(*this, point);
    return m_orderWalk;
}

Packet::GameOpToClient PlayerAI::logicAI()
{
    // 1. A deferred operation due now is the frame's whole operation.
    if (!m_deferredCommands.empty() && m_deferredCommands.front().ExecuteAtFrame() <= GameData::g_uGameLogicFrame) {
        m_op = m_deferredCommands.front().gameOpToClient();
        m_deferredCommands.pop_front();
        SetHandleCardBit(m_op, false);
        return m_op;
    }
    // 2. A new operation; a hold in progress continues.
    m_op = Packet::GameOpToClient();
    if (HandleCard())
        SetHandleCardBit(m_op, true);
    AIMap& map = AIMap::Current();
    // 3, 4. Stopped computer players; catalog 6 maps steer no hero.
    if (map.AIStop())
        return m_op;
    if (GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic) {
        placeCardAI(m_op);
        return m_op;
    }
    // 5. No living hero.
    UnitHero* hero = m_hero.get();
    if (!hero || hero->m_bKilled)
        return m_op;
    AIStateManager& states = *m_aiSateManager;
    const bool waitingForEnergy = m_nGroup > 0 && m_aiPlaceAgainstCardState == AIPlaceCardResult::WaitForEnergy;
    // 6. The state machine.
    if (waitingForEnergy)
        states.ClearCurrentAiState();
    else
        states.logicUpdate();
    // 7. The card pass.
    placeCardAI(m_op);
    // 8. The first order.
    if (!m_listOperator.empty() && states.CanMove() && AIUnit::CanMove(*hero)) {
        const AIOperator& order = *m_listOperator.front();
        // The manager keeps a state it already has and drops a new one: the
        // walk is made only when it will be taken.
        if (states.CurrentAiState())
            return m_op;
        // A unit order without its unit walks nowhere (a move-to without a
        // unit would send the hero to the point zero); the map's rules
        // replace such orders.
        switch (order.Type()) {
        case AIOperatorType::PickTreasure:
            if (order.Target())
                states.SetCurrentAiState(
                    OrderWalk(order.Target(), FixVector3(), GameData::g_fixMoveCompletedThreshold, true, false));
            break;
        case AIOperatorType::AttackUnit:
            if (order.Target())
                states.SetCurrentAiState(
                    OrderWalk(order.Target(), FixVector3(), GameData::g_fixMoveCompletedThreshold, false, true));
            break;
        case AIOperatorType::Move:
            states.SetCurrentAiState(
                OrderWalk(nullptr, order.MoveTarget(), GameData::g_fixMoveCompletedThreshold, false, true));
            break;
        default:
            break;
        }
        return m_op;
    }
    // 9. Attack.
    if (states.CanAttack() && hero->CanAttack() && AIUnit::Attack(*hero, true)) {
        hero->m_fixCurrentMoveSpeed = Fix64::Zero;
        return m_op;
    }
    // 10.
    if (!states.CanMove() || !AIUnit::CanMove(*hero))
        return m_op;
    // 11. Chase.
    Fix64 threshold = hero->m_fixAttackDistance;
    if (!m_lockTarget || m_lockTarget->m_bKilled) {
        m_lockTarget = map.GetEnemyUnit(*hero);
        if (!m_lockTarget && !map.ForceGetEnemy()) {
            BattleUnitObject* paired = m_lockedAgainstCard ? m_lockedAgainstCard->m_unit : nullptr;
            if (paired && !paired->m_bKilled) {
                m_lockTarget = paired;
            } else if (m_troop) {
                const TargetObject nearest =
                    GameData::g_troopManager->getNearestTarget(*m_troop, hero->m_fixv3LogicPosition, {});
                if (!nearest.IsNull())
                    m_lockTarget = nearest.m_target;
            }
        }
    }
    if (!m_lockTarget && m_protectTarget &&
        FixVector3::Distance(m_protectTarget->m_fixv3LogicPosition, hero->m_fixv3LogicPosition) >
            GameData::g_fixPlaceCardSizeUnit) {
        m_lockTarget = m_protectTarget;
        threshold = kProtectThreshold;
    }
    if (!m_lockTarget || m_lockTarget->m_bKilled) {
        hero->m_fixCurrentMoveSpeed = Fix64::Zero;
        return m_op;
    }
    if (m_lockTarget->checkStatus(Status::Invisible)) {
        if (!waitingForEnergy)
            states.NoTargetAction();
        return m_op;
    }
    const AIUnit::MoveResult r =
        AIUnit::MoveToTarget(*hero, *m_lockTarget, threshold, !states.CanForceToPickTreasure());
    if (r == AIUnit::MoveResult::ARRIVED && m_lockTarget == m_protectTarget)
        m_lockTarget = nullptr;
    return m_op;
}

// ---- Orders ------------------------------------------------------------------------

void PlayerAI::AddOperator(std::shared_ptr<AIOperator> oprator) { m_listOperator.push_back(std::move(oprator)); }

void PlayerAI::AddLastOperator(std::shared_ptr<AIOperator> oprator) { m_listOperator.push_back(std::move(oprator)); }

void PlayerAI::AddFirstOperator(std::shared_ptr<AIOperator> oprator)
{
    m_listOperator.push_front(std::move(oprator));
    if (m_aiSateManager)
        m_aiSateManager->ClearCurrentAiState();
}

void PlayerAI::RemoveFirstOprator()
{
    if (!m_listOperator.empty())
        m_listOperator.pop_front();
}

AIOperator* PlayerAI::FirstOperator() const { return m_listOperator.empty() ? nullptr : m_listOperator.front().get(); }

} // namespace HotFix_Common
