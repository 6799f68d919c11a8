// The computer player's counter and relation cards: answering the human
// player's placed cards with their linked cards, placing a relation partner
// next to the card placed before it, and the hand rebuilt around the
// counter cards. Both steps run at the start of the card pass with its hold
// protocol: a first pass raises the HandleCard bit and holds, a later pass
// writes the card.

#include "battle/core/GameData.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AIBase.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIStateMoveTo.h"
#include "battle/modes/ai/AIUnitActions.h"
#include "battle/modes/ai/PlayerAI.h"

#include "lockstep/SRandom.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

// Handed to getPlacePosition as the limit, since the cards in this file are placed without the x
// limit of catalog 6 maps.
const Fix64 kNoLimit = Fix64(100);
// Taken off the unit card range to get the distance at which the hero stops. With a range of 8 the
// hero walks until 6.5 from the unit, so that small movements do not carry it straight out of
// range again.
const Fix64 kCounterReachMargin = Fix64::FromRaw(6144); // 1.5

// Counter cards are played in single rooms only; PlaceAgainstCard gives up in other game types.
bool RoomSingle() { return GameData::g_GameType.load() == Packet::ROOM_SINGLE; }

} // namespace

const detail::PoolList<Player*>& PlayerAI::CounterEnemies() const
{
    // The function returns a reference, so the case without a troop needs a list that outlives the
    // call. This one is shared and stays empty.
    static const detail::PoolList<Player*> none;
    if (!m_troop)
        return none;
    return GameData::g_troopManager->getEnemyPlayer(*m_troop, false);
}

// True while a unit has a lock on the hero. PlaceAgainstCard compares the same positive value with
// a card id to learn which card's unit is the holder.
bool PlayerAI::HeroHeld() const { return m_hero && AIUnit::CheckLockedByUnit(*m_hero, nullptr) > 0; }

// Handles the one pending relation and reports whether it claims the pass. While it returns true,
// placeCardAI goes on to neither counter cards, drawing nor the rules.
bool PlayerAI::AIPlaceRelationCard(Packet::GameOpToClient& op)
{
    if (!m_aICardRelationData || HeroHeld())
        return false;
    // A local owner keeps the relation alive when the member is reset at the end. The card itself
    // is held weakly and may be gone, so its uses below test for null.
    const std::shared_ptr<AICardRelationData> relation = m_aICardRelationData;
    const std::shared_ptr<CardData> card = relation->m_relationCardData.lock();
    AIPlaceCardResult r = AIPlaceCardResult::Next;
    // With the earlier unit dead or missing there is nothing to stand beside, so the partner is
    // placed by its own AI rule. Otherwise the hero walks to the unit first, until it is within
    // the partner's attack distance.
    if (!relation->m_unit || relation->m_unit->m_bKilled) {
        r = AIPlaceCard(card, op);
    } else {
        const auto unitRow = card && card->m_cardBase ? card->m_cardBase->getUnitBase() : nullptr;
        r = AIMoveAndPlaceCardUnit(relation->m_unit, card, relation->m_distance, relation->m_position,
                                   unitRow ? unitRow->m_unitAtkDistance : Fix64::Zero, op);
    }
    // Success clears both ends of the link, the one on the card and the one on the player. After
    // other results the relation stays pending for the next pass.
    if (r == AIPlaceCardResult::PlaceSucceed) {
        if (card)
            card->m_cardRelationData.reset();
        m_aICardRelationData.reset();
    }
    // A pending relation and a free hero: the frame belongs to the relation.
    return true;
}

// First continues the locked pairing, then goes through the enemies' placed cards in sorted order.
// True ends the card pass; false lets it go on to drawing and the selection rules.
// m_lockedAgainstCard carries the entry being worked on from one pass to the next.
bool PlayerAI::PlaceAgainstCard(Packet::GameOpToClient& op)
{
    m_aiPlaceAgainstCardState = AIPlaceCardResult::Unknown;
    if (!RoomSingle())
        return false;
    // 2. The locked pairing.
    if (m_lockedAgainstCard && m_hero) {
        const std::int32_t holder = AIUnit::CheckLockedByUnit(*m_hero, nullptr);
        const auto human = m_lockedAgainstCard->CardData();
        // Drops the lock when the unit holding the hero came from another card. If the pairing
        // answers card 12 but a unit of card 30 holds the hero, the list below is free to choose
        // the answer anew.
        if (holder > 0 && (!human || !human->m_cardBase || human->m_cardBase->m_nCardId != holder))
            m_lockedAgainstCard.reset();
    }
    if (m_lockedAgainstCard) {
        // MoveAndPlaceAgainstCard takes the pairing by reference and resets the member on success.
        // Passing the member itself would leave that reference null in the middle of the call.
        const std::shared_ptr<AIAgainstCard> locked = m_lockedAgainstCard;
        m_aiPlaceAgainstCardState = MoveAndPlaceAgainstCard(locked->m_unit, locked, op);
        // The other results fall through, so the lists below still get their turn in the same
        // pass.
        if (m_aiPlaceAgainstCardState == AIPlaceCardResult::Break ||
            m_aiPlaceAgainstCardState == AIPlaceCardResult::PlaceSucceed)
            return true;
    }
    // 3. The enemies' placed-card pairings.
    for (Player* enemy : CounterEnemies()) {
        auto& list = enemy->m_listPlacedCardsToAgainst;
        // Goes backwards, so erasing an entry shifts only those already visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            const AIAgainstCard& e = *list[i];
            const auto linked = e.LinkedCardData();
            // What survives has its human card, its unit and a linked card that still points back.
            // The distance step below relies on this when it reads m_unit without a test.
            if (!e.CardData() || !e.m_unit || !e.m_unit->AgainstCardData() || !linked || !linked->m_againstCardDataInAI)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (const auto& e : list)
            e->Distance = m_hero ? FixVector3::Distance(m_hero->m_fixv3LogicPosition, e->m_unit->m_fixv3LogicPosition)
                                 : Fix64::Zero;
        // The stable sort keeps the order of entries that compare equal, for instance where
        // distances tie, so the result does not depend on the sort's inner workings.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
        // A copy: the steps below may clear links but never reorder the list.
        const std::vector<std::shared_ptr<AIAgainstCard>> entries = list;
        for (const std::shared_ptr<AIAgainstCard>& entry : entries) {
            // Locked before it is known how the entry turns out. The outcomes that give the entry
            // up reset the lock again, while a walk, a hold or a wait for energy keeps it for the
            // next pass.
            m_lockedAgainstCard = entry;
            AIPlaceCardResult& state = m_aiPlaceAgainstCardState;
            BattleUnitObject* unit = entry->m_unit;
            const std::shared_ptr<CardData> linked = entry->LinkedCardData();
            switch (entry->m_placeType) {
            case AIAgainstCard::AIPlace:
                if (!unit)
                    break;
                // This kind holds its card back until the enemy unit is dead, then plays it by the
                // card's own rule, provided the hero still sees a target. While the unit lives,
                // the lock is released and the next entry is tried.
                if (unit->m_bKilled) {
                    if (!m_hero ||
                        GameData::g_troopManager->getNearestTargetInVision(*m_hero, m_hero->m_fixVisionDistance)
                            .IsNull()) {
                        state = AIPlaceCardResult::Break;
                        return true;
                    }
                    state = AIPlaceCard(linked, op);
                } else {
                    state = AIPlaceCardResult::Continue;
                    m_lockedAgainstCard.reset();
                }
                break;
            case AIAgainstCard::MovePlaceOrClearCard:
                // This kind answers a living unit by walking up to it. Once the unit is dead the
                // answer has no purpose, so the links are cleared and the card is not played.
                if (unit && !unit->m_bKilled) {
                    state = MoveAndPlaceAgainstCard(unit, entry, op);
                } else if (unit) {
                    if (linked)
                        linked->m_againstCardDataInAI.reset();
                    entry->ClearCardData();
                }
                break;
            case AIAgainstCard::MovePlaceOrAIPlace:
                // Here the card is played in both cases: by its own AI rule once the unit is dead,
                // beside the unit while it lives.
                if (unit && unit->m_bKilled)
                    state = AIPlaceCard(linked, op);
                else if (unit)
                    state = MoveAndPlaceAgainstCard(unit, entry, op);
                break;
            default:
                break;
            }
            switch (state) {
            case AIPlaceCardResult::Unknown:
            case AIPlaceCardResult::Next:
                // The entry cannot be answered, so the card's link is removed. AIGetCardFromNormal
                // passes over cards with a live pairing, and without this the card would stay
                // closed to the selection rules.
                if (linked)
                    linked->m_againstCardDataInAI.reset();
                m_lockedAgainstCard.reset();
                continue;
            case AIPlaceCardResult::Continue:
                // Leaves the card reserved and moves on to the next entry in this same pass.
                continue;
            case AIPlaceCardResult::PlaceSucceed:
                entry->ClearCardData();
                if (linked)
                    linked->m_againstCardDataInAI.reset();
                m_lockedAgainstCard.reset();
                return true;
            case AIPlaceCardResult::WaitForEnergy:
                // The lock and the reservation stay while energy builds up, but the pass goes on,
                // so a draw or a rule may still act.
                return false;
            default:
                return true;
            }
        }
    }
    return false;
}

// Works on a living unit only; a missing or dead one gives Next, which sends the caller on to its
// other options. On success it unties the pairing from its card and its unit and releases the
// lock.
AIPlaceCardResult PlayerAI::MoveAndPlaceAgainstCard(BattleUnitObject* unit,
                                                    const std::shared_ptr<AIAgainstCard>& pairing,
                                                    Packet::GameOpToClient& op)
{
    if (!pairing || !unit || unit->m_bKilled)
        return AIPlaceCardResult::Next;
    const AIPlaceCardResult r =
        AIMoveAndPlaceCardUnit(unit, pairing->LinkedCardData(), pairing->m_targetDistance,
                               pairing->m_targetPositionType, m_fixPlaceCardSizeUnit - kCounterReachMargin, op);
    if (r == AIPlaceCardResult::Continue) {
        // Undoes the mark of 1 that AIMoveAndPlaceCardUnit sets on the unit's first record when
        // the hero starts walking to it.
        if (AIAgainstCard* first = unit->AgainstCardData())
            first->m_bFixOnTop = -1;
    } else if (r == AIPlaceCardResult::PlaceSucceed) {
        pairing->ClearCardData();
        pairing->Unit(nullptr);
        m_lockedAgainstCard.reset();
    }
    return r;
}

// Brings the hero within threshold of the unit, fetches the card from the deck if need be, then
// places it beside the unit. This takes several passes: Break says the work is under way, Continue
// that the card cannot be fetched now, and Next that a card, a hero or a living unit is missing.
AIPlaceCardResult PlayerAI::AIMoveAndPlaceCardUnit(BattleUnitObject* unit, const std::shared_ptr<CardData>& card,
                                                   std::int32_t distance, std::int32_t position, Fix64 threshold,
                                                   Packet::GameOpToClient& op)
{
    if (!card || !unit || unit->m_bKilled || !m_hero)
        return AIPlaceCardResult::Next;
    // A zero list time marks a card that is still in the deck; ChangeAgainstCard writes that zero
    // and stamps the cards it moves into the hand.
    const bool inDeck = card->m_fInListTime == Fix64::Zero;
    // Tested before any walking, so the hero does not set out for a card that cannot be fetched.
    if (inDeck && !AICheckChangeCardsTimes())
        return AIPlaceCardResult::Continue;
    if (FixVector3::Distance(m_hero->m_fixv3LogicPosition, unit->m_fixv3LogicPosition) <= threshold) {
        if (!inDeck)
            return AIPlaceCardAtUnit(*unit, card, distance, position, op);
        if (!ChangeAgainstCard(card))
            return AIPlaceCardResult::Continue;
        // The fetched card is not placed in this pass. A later pass finds it with a list time and
        // takes the direct branch above.
        m_fixNextPlaceCard = GameData::g_fixGameLogicTime + m_fixAiTime;
        return AIPlaceCardResult::Break;
    }
    if (AIAgainstCard* first = unit->AgainstCardData())
        first->m_bFixOnTop = 1;
    if (AIState* current = m_aiSateManager ? m_aiSateManager->CurrentAiState() : nullptr) {
        // A state that refuses to be cancelled is left to finish, and the walk is tried again on a
        // later pass.
        if (!current->CanCancel())
            return AIPlaceCardResult::Break;
        // If the hero is already walking to this unit, starting over would throw away the walk in
        // progress. The exact class test comes first because the static_cast depends on it.
        if (AIState::IsExactly(current, AIStateMoveTo::kClassName) &&
            static_cast<const AIStateMoveTo*>(current)->SameTarget(unit))
            return AIPlaceCardResult::Break;
        m_aiSateManager->ClearCurrentAiState();
    }
    if (m_aiSateManager)
        m_aiSateManager->SetCurrentAiState(std::make_shared<AIStateMoveTo>(*this, unit, threshold, true));
    return AIPlaceCardResult::Break;
}

// Places a card from the hand beside a given unit. The caller must have made sure that the card
// and the hero exist, since neither is tested here.
AIPlaceCardResult PlayerAI::AIPlaceCardAtUnit(BattleUnitObject& unit, const std::shared_ptr<CardData>& card,
                                              std::int32_t distance, std::int32_t position, Packet::GameOpToClient& op)
{
    const CardBase& row = *card->m_cardBase;
    // WaitForEnergy makes PlaceAgainstCard stop at this entry, whereas the Continue that
    // AIPlaceCard returns for the same shortage lets it try the next one.
    if (Energy() < row.m_nCardEnergy + AiEnergyRemain())
        return AIPlaceCardResult::WaitForEnergy;
    const Fix64 now = GameData::g_fixGameLogicTime;
    // Both the card's time in the hand and the unit's duration must reach one second. A card that
    // came in at 20 is put off at 20.6 and may go from 21 on.
    if (now - card->m_fInListTime < Fix64::One || unit.m_fixActuallyDuration < Fix64::One)
        return AIPlaceCardResult::Break;
    if (!HandleCard()) {
        // With the bit down HoldOrPlace reads no coordinates, so zeros will do, and the search for
        // a point is left to the pass that needs it.
        HoldOrPlace(*card, Fix64::Zero, Fix64::Zero, op, false);
        return AIPlaceCardResult::Break;
    }
    const auto unitRow = row.getUnitBase();
    const Fix64 atk = unitRow ? unitRow->m_unitAtkDistance : Fix64::Zero;
    const Fix64 body = unitRow ? unitRow->m_unitBodyWidth : Fix64::Zero;
    // Builds a rule on the spot whose target list holds just this unit, so the general placement
    // search looks around it and not around the card's usual targets.
    const std::vector<AITargetBase> rule{AITargetBase(1, 2, 0, 0, distance, position, {&unit})};
    FixVector3 point;
    if (const auto node = AIBase::getPlacePosition(*this, kNoLimit, row.m_cardType, atk, body, rule)) {
        point = node->point;
    } else {
        // No node: the point on the hero's side of the unit at the kind's
        // distance (the unit itself for the centre kind).
        Fix64 d;
        switch (static_cast<AITargetDistance>(distance)) {
        case AITargetDistance::Body_Width:
            d = unit.m_unitBase ? unit.m_unitBase->m_unitBodyWidth : Fix64::Zero;
            break;
        case AITargetDistance::Attack_Distance:
            d = atk;
            break;
        case AITargetDistance::Fixed_Distance1:
            d = GameData::g_fixDistance1;
            break;
        case AITargetDistance::Fixed_Distance2:
            d = GameData::g_fixDistance2;
            break;
        case AITargetDistance::Fixed_Distance3:
            d = GameData::g_fixDistance3;
            break;
        default:
            break;
        }
        const FixVector3 at = unit.m_fixv3LogicPosition;
        FixVector3 toHero = m_hero->m_fixv3LogicPosition - at;
        // Height is dropped so that the direction lies in the ground plane and the whole distance
        // d counts along x and z.
        toHero.y = Fix64::Zero;
        // With the unit at x 10, the hero at x 4 and d = 2, the direction is -1 and the point lies
        // at x 8. If both stand on the same spot there is no direction to normalise, so the unit's
        // own position is used.
        point = toHero.sqrMagnitude() > Fix64::Zero ? at + toHero.GetNormalized() * d : at;
    }
    HoldOrPlace(*card, point.x, point.z, op, false);
    return AIPlaceCardResult::PlaceSucceed;
}

// Places a card by its own AI rule, with no particular unit in mind. Next means it cannot be
// placed this way: there is no card, no rule or no point.
AIPlaceCardResult PlayerAI::AIPlaceCard(const std::shared_ptr<CardData>& card, Packet::GameOpToClient& op)
{
    if (!card || !card->m_cardBase)
        return AIPlaceCardResult::Next;
    if (Energy() < card->m_cardBase->m_nCardEnergy + AiEnergyRemain())
        return AIPlaceCardResult::Continue;
    const std::shared_ptr<const AIBase> rule = AIManager::Instance().getAIById(card->m_cardBase->m_nCardId);
    if (!rule)
        return AIPlaceCardResult::Next;
    const auto node =
        AIBase::getPlacePosition(*this, kNoLimit, rule->m_cardBase->m_cardType, rule->m_unitBase->m_unitAtkDistance,
                                 rule->m_unitBase->m_unitBodyWidth, rule->m_aiTargetList);
    if (!node)
        return AIPlaceCardResult::Next;
    // False covers both the hold and a point that was refused. Either way Break ends the pass and
    // leaves the pairing or relation in place for another try.
    return HoldOrPlace(*card, node->point.x, node->point.z, op, false) ? AIPlaceCardResult::PlaceSucceed
                                                                       : AIPlaceCardResult::Break;
}

// Lets the computer change its hand only while it has more changes left than its one opponent.
// Without exactly one enemy there is nobody to compare with, and the answer is yes.
bool PlayerAI::AICheckChangeCardsTimes() const
{
    const auto& enemies = CounterEnemies();
    if (enemies.size() != 1)
        return true;
    if (!m_deferredCommands.empty())
        return false;
    const Player& enemy = *enemies.front();
    // An enemy with 3 changes and 2 used has 1 left; with 3 unused of its own, 1 < 3 allows the
    // change. Equal numbers refuse it, so the computer does not use up its changes ahead of the
    // enemy.
    return enemy.m_nMaxChangeCardTimes - enemy.m_nChangeCardTimes < m_nMaxChangeCardTimes - m_nChangeCardTimes;
}

// Rebuilds the hand so that cards answering the enemy's cards come first, relation partners next
// and the rest after them. False tells the caller that no change was made, though the wanted card
// may have moved to the top of the deck.
bool PlayerAI::ChangeAgainstCard(const std::shared_ptr<CardData>& cardData)
{
    // 1.
    if (m_nChangeCardTimes >= m_nMaxChangeCardTimes || m_listDecks.empty() || !AICheckChangeCardsTimes())
        return false;
    // 2. A card still in the deck goes to its top while the hand has room.
    if (cardData) {
        const auto at = std::find(m_listDecks.begin(), m_listDecks.end(), cardData);
        if (at == m_listDecks.end())
            return false;
        // A short hand is filled by drawing, so the card is swapped with the top one for a later
        // draw. No change is used up, and the rest of the deck keeps its order.
        if (static_cast<std::int32_t>(m_cardsInHands.m_listNormalCard.size()) < GameData::g_nMaxCards) {
            if (at != m_listDecks.begin())
                std::iter_swap(at, m_listDecks.begin());
            return false;
        }
    }
    // 3.
    const auto& enemies = CounterEnemies();
    if (enemies.size() != 1)
        return true;
    // 4. The enemy's pairings: its units' first records, then its hand's and its deck's cards.
    ++m_nChangeCardTimes;
    // The order of collection sets the priority: answers to units already on the field come before
    // answers to cards in the enemy's hand, and those before its deck.
    const Player& enemy = *enemies.front();
    std::vector<AIAgainstCard*> pairings;
    for (const auto& unit : enemy.m_listUnits)
        if (AIAgainstCard* first = unit->AgainstCardData())
            pairings.push_back(first);
    for (const auto& card : enemy.m_cardsInHands.m_listNormalCard)
        if (card && card->m_againstCardDataInPlayer)
            pairings.push_back(card->m_againstCardDataInPlayer.get());
    for (const auto& card : enemy.m_listDecks)
        if (card && card->m_againstCardDataInPlayer)
            pairings.push_back(card->m_againstCardDataInPlayer.get());
    // 5. The hand goes back to the deck.
    std::int32_t count = 0;
    for (const auto& card : m_cardsInHands.m_listNormalCard)
        if (card) {
            // Each card is copied into the deck before the hand is cleared, so it always has an
            // owner. count remembers how many cards to deal back and leaves out empty slots.
            m_listDecks.push_back(card);
            ++count;
        }
    m_cardsInHands.ClearNormalCards();
    // 6. The counter cards first, in the enemy's order.
    std::vector<std::shared_ptr<CardData>> list;
    for (AIAgainstCard* pairing : pairings) {
        const std::shared_ptr<CardData> linked = pairing->LinkedCardData();
        // Two pairings may share one answer card, which must enter the new order once. The search
        // in the deck also covers the old hand, returned to it just above.
        if (!linked || std::find(list.begin(), list.end(), linked) != list.end())
            continue;
        const auto at = std::find(m_listDecks.begin(), m_listDecks.end(), linked);
        if (at == m_listDecks.end())
            continue;
        list.push_back(linked);
        m_listDecks.erase(at);
    }
    // 7. Relation partners at drawn places, the rest after them. A drawn place
    // beyond the end appends; a range of 0 or less draws nothing and appends.
    std::int32_t k = 0;
    for (const auto& card : m_listDecks) {
        if (card->m_cardRelationData) {
            // The range shrinks by one with each partner. With count 4 the first draws 0 to 3 and
            // the second 0 to 2, so a drawn place lies below count, among the cards the refill
            // takes first.
            const std::int32_t range = count - k;
            std::size_t at = list.size();
            if (range > 0)
                at = std::min(list.size(), static_cast<std::size_t>(SRandom::Next(range)));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), card);
            ++k;
        } else {
            list.push_back(card);
        }
    }
    m_listDecks.clear();
    // 8. The hand refilled.
    for (int attempt = 0; attempt < 50 && count > 0 && !list.empty(); ++attempt)
        if (m_cardsInHands.AddToNormal(list.front())) {
            // A card leaves the list only after the hand has accepted it. A refusal leaves the
            // same card in front for the next attempt, and the cap of 50 ends the loop if the hand
            // goes on refusing.
            list.erase(list.begin());
            --count;
        }
    // 9.
    for (const auto& card : list) {
        // The zero marks the card as in the deck for AIMoveAndPlaceCardUnit. Step 10 does the
        // reverse for the hand: a card that still has zero gets the current time, from which its
        // minimum time in the hand is counted.
        card->m_fInListTime = Fix64::Zero;
        m_listDecks.push_back(card);
    }
    // 10.
    for (const auto& card : m_cardsInHands.m_listNormalCard)
        if (card && card->m_fInListTime == Fix64::Zero)
            card->m_fInListTime = GameData::g_fixGameLogicTime;
    return true;
}

// Gives up the locked pairing so that the next card pass chooses among the enemies' cards afresh.
void PlayerAI::ActionRefreshPlaceCardsToAgainstList()
{
    if (!m_lockedAgainstCard)
        return;
    const BattleUnitObject* unit = m_lockedAgainstCard->m_unit;
    // An answer to an arsenal tower is kept, together with the walk towards it.
    if (unit && unit->m_unitBase && unit->m_unitBase->m_unitType == CardType::ArsenalTower)
        return;
    // The current state may be the walk to the locked unit, so it is cancelled along with the
    // lock; otherwise the hero could go on towards a unit it no longer means to answer.
    if (m_aiSateManager)
        m_aiSateManager->CancelCurrentAiState();
    m_lockedAgainstCard.reset();
}

} // namespace HotFix_Common
