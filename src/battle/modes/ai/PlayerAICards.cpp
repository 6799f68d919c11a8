// The computer player's card pass: counter and relation cards, drawing,
// changing the hand, the card choice rules, the placement point and the
// two-pass hold protocol.

#include "battle/core/GameData.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AIBase.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/nav/Node.h"
#include "battle/model/nav/PathRequestManager.h"
#include "battle/model/skill/TargetObject.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/modes/ai/AIMap.h"
#include "battle/modes/ai/PlayerAI.h"
#include "battle/modes/maps/MapObject.h"

#include "lockstep/SRandom.h"

#include <algorithm>

namespace HotFix_Common {

using LockStep::Fix64;
using LockStep::FixVector2;
using LockStep::FixVector3;
using LockStep::SRandom;

namespace {

// A card placed by the rules has been in the hand at least this long (s).
const Fix64 kMinInHandTime = Fix64(2);
// Starting value of the placement limit in placeCardAI. On catalog 6 maps it is lowered by the
// units' positions; elsewhere the search receives it unchanged.
const Fix64 kNoLimit = Fix64(100);

// Both masks match on a shared bit, not on equality, and a mask of 0 switches its test off. A row
// with m_nAICatalog 6 passes catalog 2 (6 & 2 = 2) but fails catalog 1 (6 & 1 = 0).
bool Passes(const CardBase& row, std::int32_t catalog, std::int32_t sort, const std::vector<std::int32_t>* cardIds)
{
    if (catalog != 0 && (row.m_nAICatalog & catalog) == 0)
        return false;
    if (sort != 0 && (row.m_nAISort & sort) == 0)
        return false;
    // A null or empty id list accepts every card that got past the masks.
    return !cardIds || cardIds->empty() || std::find(cardIds->begin(), cardIds->end(), row.m_nCardId) != cardIds->end();
}

// The candidate the order list selects (the first order id some candidate
// carries picks the first such candidate), else one drawn at random; none
// and no draw without candidates, no draw for one.
template <class List, class Id>
std::optional<std::size_t> Pick(const List& candidates, const std::vector<std::int32_t>* orders, Id id)
{
    if (candidates.empty())
        return std::nullopt;
    // Returning before the draw leaves the SRandom sequence untouched, so an extra draw here would
    // shift the results of later draws.
    if (candidates.size() == 1)
        return 0;
    // The order list outranks the candidates' own order. With candidates 7, 3, 3 and orders 9, 3,
    // the 9 matches nothing and the 3 selects index 1. If no order id matches, control falls
    // through to the draw.
    if (orders)
        for (const std::int32_t wanted : *orders)
            for (std::size_t i = 0; i < candidates.size(); ++i)
                if (id(candidates[i]) == wanted)
                    return i;
    return static_cast<std::size_t>(SRandom::Range(0, static_cast<std::int32_t>(candidates.size())));
}

bool IsAdventureMagic() { return GameData::g_map && GameData::g_map->Catalog == MapCatalog::AdventureMagic; }

// Coordinates beyond which a chosen point is too far out for a cell search.
constexpr std::int32_t kFarCoordinate = 32768;
// How far from its hero a placement may land (Player::CheckPlacePermit).
constexpr std::int32_t kPermitReach = 10;

} // namespace

// Puts the next card pass m_fixAiTime after now; until then placeCardAI returns at its first
// check.
void PlayerAI::wait() { m_fixNextPlaceCard = GameData::g_fixGameLogicTime + m_fixAiTime; }

// Tests one exact point without moving it. The permit is checked in every case; the cell tests
// follow when ontoCell is set. AllowedPlacePoint uses it both for the wanted point and for the
// cell centres it tries in its place.
bool PlayerAI::PlacePointAllowed(const CardData& card, Fix64 x, Fix64 z, bool ontoCell)
{
    if (!CheckPlacePermit(&card, x, z))
        return false;
    if (!ontoCell)
        return true;
    const bool adventureMagic = IsAdventureMagic();
    // The edge cell answers for points beyond the grid: such a point is off it.
    const Node* cell = PathRequestManager::NodeFromWorldPoint(FixVector3{x, Fix64::Zero, z});
    // Where no cell answers, the permit alone decides, except on catalog 6 maps, where the point
    // is refused.
    if (!cell)
        return !adventureMagic;
    const Fix64 r = PathRequestManager::GetNodeRadius();
    if (Fix64::Abs(x - cell->worldPosition.x) > r || Fix64::Abs(z - cell->worldPosition.z) > r || !cell->walkable)
        return false;
    if (!adventureMagic)
        return true;
    const FixVector2 band = AIMap::Current().GetPlaceRect(*this);
    // Both ends of the band are measured along x: band.x is the lower bound and band.y the upper,
    // and both bounds are included.
    return cell->buildable && x >= band.x && x <= band.y;
}

// Returns the point unchanged if it is allowed. Otherwise it returns the centre of the nearest
// allowed cell around it, or nothing when the search is not wanted or finds no such cell.
std::optional<FixVector2> PlayerAI::AllowedPlacePoint(const CardData& card, Fix64 x, Fix64 z, bool ontoCell)
{
    if (PlacePointAllowed(card, x, z, ontoCell))
        return FixVector2{x, z};
    // Points too far out to measure have no cell near them.
    const Fix64 far(kFarCoordinate);
    if (!ontoCell || Fix64::Abs(x) > far || Fix64::Abs(z) > far)
        return std::nullopt;
    // The search starts from the nearest point of the placeable area: drawn
    // onto the map's rectangle, then into the map's band on catalog 6 maps,
    // else into the hero's reach.
    const FixVector2 wanted{x, z};
    FixVector2 around = wanted;
    // A map size of zero means there is no rectangle to clamp to. With centre 0 and size 20, an x
    // of 14 becomes 10.
    if (const FixVector2 size = GameData::g_v2MapSize; size.x > Fix64::Zero && size.y > Fix64::Zero) {
        const FixVector2 centre = GameData::g_v2MapCenter;
        around.x = std::clamp(around.x, centre.x - size.x / 2, centre.x + size.x / 2);
        around.y = std::clamp(around.y, centre.y - size.y / 2, centre.y + size.y / 2);
    }
    if (IsAdventureMagic()) {
        const FixVector2 band = AIMap::Current().GetPlaceRect(*this);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. An inverted band therefore collapses to band.x.
        around.x = std::clamp(around.x, band.x, std::max(band.x, band.y));
    } else if (m_hero) {
        const FixVector2 hero{m_hero->m_fixv3LogicPosition.x, m_hero->m_fixv3LogicPosition.z};
        const FixVector2 out = around - hero;
        const Fix64 length = out.magnitude();
        const Fix64 reach(kPermitReach);
        // Shortens the offset from the hero but keeps its direction. With the hero at (0, 0) and
        // the point at (30, 40), the length is 50, the factor 10 / 50 = 0.2 and the result (6, 8).
        // A length above the reach also rules out a division by zero.
        if (length > reach)
            around = hero + out * (reach / length);
    }
    const Node* under = PathRequestManager::NodeFromWorldPoint(FixVector3{around.x, Fix64::Zero, around.y});
    if (!under)
        return std::nullopt;
    std::optional<FixVector2> best;
    Fix64 bestDistance;
    // Scans a square of cells, kPlaceSearchCells to each side of the starting cell, row by row.
    for (std::int32_t dy = -kPlaceSearchCells; dy <= kPlaceSearchCells; ++dy)
        for (std::int32_t dx = -kPlaceSearchCells; dx <= kPlaceSearchCells; ++dx) {
            const Node* cell = PathRequestManager::NodeFormXY(under->gridX + dx, under->gridY + dy);
            if (!cell)
                continue;
            const FixVector2 at{cell->worldPosition.x, cell->worldPosition.z};
            // Each centre goes through the same test as the wanted point, so clamping merely
            // chooses where to look and cannot let a forbidden point through.
            if (!PlacePointAllowed(card, at.x, at.y, true))
                continue;
            // Distance is measured to the point first asked for, not to the clamped start, so the
            // result stays as near as possible to the original choice.
            const Fix64 d = FixVector2::Distance(at, wanted);
            // The strict comparison keeps the first cell found when two are equally near, which
            // makes the scan order part of the result. bestDistance is read only once best holds a
            // value.
            if (!best || d < bestDistance) {
                best = at;
                bestDistance = d;
            }
        }
    return best;
}

// Runs one of two passes, depending on the HandleCard bit. With the bit down it raises it and sets
// a random delay; with the bit up it writes the card and lowers it. The result is true only when
// the card was written to op, so false covers both a hold and a refused point.
bool PlayerAI::HoldOrPlace(const CardData& card, Fix64 x, Fix64 z, Packet::GameOpToClient& op, bool fromSelect,
                           bool ontoCell)
{
    if (HandleCard()) {
        const std::optional<FixVector2> point = AllowedPlacePoint(card, x, z, ontoCell);
        if (!point) {
            // Nowhere near the chosen point may a card land: held.
            SetHandleCardBit(op, false);
            wait();
            return false;
        }
        // The operation carries raw fixed-point values, not rounded numbers, and its placecardy
        // field holds the world z coordinate.
        op.set_cardid(card.m_cardBase->m_nCardId);
        op.set_slotid(card.m_nSlotId);
        op.set_placecardx(point->x.RawValue());
        op.set_placecardy(point->y.RawValue());
        SetHandleCardBit(op, false);
        m_fixNextPlaceCard = GameData::g_fixGameLogicTime + m_fixAiTime;
        return true;
    }
    // The delay is drawn in frames and turned into time. A draw of 6 at a frame length of 0.05
    // holds the card for 0.3 seconds.
    const std::int32_t hold = SRandom::Range(m_nAiHoldMin, m_nAiHoldMax);
    m_fixNextPlaceCard = GameData::g_fixGameLogicTime + Fix64(hold) * GameData::g_fixFrameLen;
    SetHandleCardBit(op, true);
    // The mark makes the next placeCardAI pass skip the counter and relation cards, so the pass
    // that follows a hold goes on to the rules that began it.
    if (fromSelect)
        m_aiNextPlaceCardType = AINextPlaceCardType::Select;
    return false;
}

// Nothing is queued here: the values go straight into op and the HandleCard bit is lowered. x and
// y must already be raw fixed-point values, and neither the point check nor the hold of
// HoldOrPlace is applied. The unnamed third argument is ignored.
void PlayerAI::AppendCommandToDeferred(std::int32_t cardId, std::int32_t slotId, std::int32_t, std::int64_t x,
                                       std::int64_t y, Packet::GameOpToClient& op)
{
    op.set_cardid(cardId);
    op.set_slotid(slotId);
    op.set_placecardx(x);
    op.set_placecardy(y);
    SetHandleCardBit(op, false);
}

// Runs the steps in a fixed order, and the first one that acts or has to wait ends the pass.
// AIPlaceCardDebugText gains one character per step entered, so its tail shows where a pass
// stopped: "120-123" ended in step 5 of frame 120, and a pass that placed a card ends in "BC#".
void PlayerAI::placeCardAI(Packet::GameOpToClient& op)
{
    const Fix64 now = GameData::g_fixGameLogicTime;
    // 1.
    if (m_cardsInHands.m_listAllCard.empty() || now < m_fixNextPlaceCard)
        return;
    // 2.
    AIPlaceCardDebugText.assign(std::to_string(GameData::g_uGameLogicFrame)).append("-");
    // Tested before any card step, so this state suspends drawing and hand changes as well as
    // placing.
    if (m_aiSateManager && AIState::IsExactly(m_aiSateManager->CurrentAiState(), AIStateManager::kTreasureBotPurify))
        return;
    // 3. Counter and relation cards.
    if (m_nGroup > 0 && m_aiNextPlaceCardType != AINextPlaceCardType::Select) {
        AIPlaceCardDebugText += "1";
        // The relation card goes first; PlaceAgainstCard runs only if no relation claimed the
        // pass. The wait() that follows sets the next pass m_fixAiTime ahead, whatever time the
        // two calls set themselves.
        if (AIPlaceRelationCard(op) || PlaceAgainstCard(op)) {
            wait();
            return;
        }
    }
    // 4. Draw.
    AIPlaceCardDebugText += "2";
    if (canDrawCard() && Energy() >= GameData::g_nDrawCardEnergy) {
        // The field takes 2 for a draw here and 1 for a change of hand in step 5.
        op.set_changecard(2);
        wait();
        return;
    }
    // 5. Change a hand of magic cards only.
    AIPlaceCardDebugText += "3";
    const auto& slots = m_cardsInHands.m_listNormalCard;
    if (m_nChangeCardTimes < m_nMaxChangeCardTimes &&
        static_cast<std::int32_t>(slots.size()) == GameData::g_nMaxCards && !m_listDecks.empty()) {
        // An empty slot counts as not magic, so a hand with a hole in it is not changed by this
        // step.
        bool allMagic = true;
        for (const auto& card : slots)
            if (!card || card->m_cardBase->m_cardType != CardType::Magic) {
                allMagic = false;
                break;
            }
        if (allMagic && AICheckChangeCardsTimes()) {
            wait();
            op.set_changecard(1);
            return;
        }
    }
    // 6. A deferred operation waits for its frame.
    AIPlaceCardDebugText += "4";
    if (!m_deferredCommands.empty()) {
        // The next pass is moved to the frame of the first queued operation. Frame 300 at a frame
        // length of 0.05 gives the time 15.
        m_fixNextPlaceCard = Fix64(m_deferredCommands.front().ExecuteAtFrame()) * GameData::g_fixFrameLen;
        return;
    }
    // 7. The placement limit of catalog 6 maps.
    AIPlaceCardDebugText += "5";
    const bool adventureMagic = IsAdventureMagic();
    Fix64 limit = kNoLimit;
    if (adventureMagic && m_troop) {
        // Takes the lowest x that a unit of the troop can see, but no less than the start of the
        // band. Units at x 12 and 20 with vision 5 and 4 give 7 and 16, so 7; a band starting at 9
        // raises the limit to 9.
        for (const auto& player : m_troop->m_listPlayer)
            for (const auto& unit : player->m_listUnits)
                limit = std::min(limit, unit->m_fixv3LogicPosition.x - unit->m_fixVisionDistance);
        limit = std::max(limit, AIMap::Current().GetPlaceRect(*this).x);
    }
    // 8. The choice.
    AIPlaceCardDebugText += "6";
    // Cleared before choosing, so a Select mark lasts until the next choice. SelectCard runs
    // afresh after a hold as well: the HandleCard bit records that a hold took place, not which
    // card it was for.
    m_aiNextPlaceCardType = AINextPlaceCardType::None;
    const std::optional<HotFix_Common::AIPlaceCard> choice = SelectCard();
    if (!choice) {
        wait();
        // Lowers a bit left by an earlier hold; otherwise the next card chosen would be placed
        // without a hold of its own.
        SetHandleCardBit(op, false);
        return;
    }
    const CardData& card = *choice->card;
    const CardBase& row = *card.m_cardBase;
    // 9. Fresh cards wait.
    AIPlaceCardDebugText += "7";
    // A card that entered the hand at 10 is put off at 11.5, since 1.5 is below 2, and may go from
    // 12 on. A time of zero skips this test.
    if (card.m_fInListTime > Fix64::Zero && now - card.m_fInListTime < kMinInHandTime) {
        wait();
        return;
    }
    // 10, 11.
    AIPlaceCardDebugText += "8";
    if (!row.getUnitBase()) {
        wait();
        return;
    }
    AIPlaceCardDebugText += "9";
    if (Energy() < row.m_nCardEnergy) {
        wait();
        return;
    }
    // 12. The point.
    AIPlaceCardDebugText += "A";
    // Without a hero this counts as seeing nothing, so the cards that need a target wait.
    const auto nothingInVision = [&](Fix64 reach) {
        return !m_hero || GameData::g_troopManager->getNearestTargetInVision(*m_hero, reach).IsNull();
    };
    bool search = false;
    Fix64 x;
    Fix64 z;
    if (row.m_cardType == CardType::Magic) {
        if (!adventureMagic && nothingInVision(m_fixPlaceCardSizeMagic)) {
            wait();
            return;
        }
        // An infinite position means the selection rule names no point of its own, and the point
        // is then searched for with the card's AI data.
        if (choice->position == FixVector3::Infinity) {
            search = true;
        } else if (adventureMagic && choice->position.x < limit) {
            return; // tried again in the next frame
        } else {
            x = choice->position.x;
            z = choice->position.z;
        }
    } else if (!adventureMagic) {
        // Only buildings need a target in vision here; ordinary units may be placed with none
        // around.
        if (row.m_cardType == CardType::Building && nothingInVision(m_fixPlaceCardSizeUnit)) {
            wait();
            return;
        }
        if (choice->position == FixVector3::Infinity) {
            search = true;
        } else {
            x = choice->position.x;
            z = choice->position.z;
        }
    }
    if (search) {
        if (const std::shared_ptr<const AIBase> rule = AIManager::Instance().getAIById(row.m_nCardId)) {
            const std::optional<AITargetPositionNode> node = AIBase::getPlacePosition(
                *this, limit, rule->m_cardBase->m_cardType, rule->m_unitBase->m_unitAtkDistance,
                rule->m_unitBase->m_unitBodyWidth, rule->m_aiTargetList);
            // Leaves without wait(), so m_fixNextPlaceCard stays in the past and the search can
            // run again on the next call.
            if (!node)
                return;
            x = node->point.x;
            z = node->point.z;
        }
    }
    // 13. The hold protocol.
    AIPlaceCardDebugText += "B";
    AIPlaceCardDebugText += HoldOrPlace(card, x, z, op, true) ? "C" : "D";
    AIPlaceCardDebugText += "#";
}

// Walks the rules in list order and returns the first card that one yields, with that rule's
// target position. No result means that nothing is placed in this pass, though the hand may have
// been changed on the way.
std::optional<AIPlaceCard> PlayerAI::SelectCard()
{
    // The search for the cheapest card starts at 5, so a hand of dearer cards is still let through
    // at 5 plus the reserve. With a cheapest card of 3 and a reserve of 2, the pass needs 5
    // energy.
    std::int32_t lowest = 5;
    for (const auto& card : m_cardsInHands.m_listAllCard)
        if (card)
            lowest = std::min(lowest, card->m_cardBase->m_nCardEnergy);
    if (Energy() < lowest + AiEnergyRemain())
        return std::nullopt;
    AISelectCard::ClearCache();
    for (const auto& rule : m_listAISelectCard) {
        if (!rule->Check(*this))
            continue;
        // A rule whose single card id is -1 is a stop mark: once its check passes, the rules after
        // it are not looked at.
        if (rule->CardIds.size() == 1 && rule->CardIds.front() == -1)
            return std::nullopt;
        // Too little energy ends the selection instead of moving to the next rule, so a cheaper
        // card further down cannot spend what this rule is waiting for. The cost check below works
        // in the same way.
        if (rule->Energy > 0 && Energy() < rule->Energy)
            return std::nullopt;
        std::shared_ptr<CardData> card =
            AIGetCardFromNormal(rule->CardCatalog, rule->CardSort, &rule->CardIds, &rule->Orders);
        if (card) {
            if (Energy() < card->m_cardBase->m_nCardEnergy + AiEnergyRemain())
                return std::nullopt;
            return HotFix_Common::AIPlaceCard{std::move(card), rule->TargetPosition};
        }
        // After a successful exchange the new cards wait for a later pass. If ChangeCard returns
        // null, the next rule gets its turn, even though the wanted card may have moved to the top
        // of the deck.
        if (rule->ChangeCard == 1 && ChangeCard(rule->CardCatalog, rule->CardSort, &rule->CardIds, &rule->Orders))
            return std::nullopt;
    }
    // Reached when no rule gave a card or stopped the walk. If the last placement is more than
    // g_nPlaceCardSpace ago, the player is sent to pick treasure instead.
    if (m_nGroup > 0 && GameData::g_fixGameLogicTime - LastPlaceCardStamp > Fix64(GameData::g_nPlaceCardSpace) &&
        m_aiSateManager)
        m_aiSateManager->ForceToPickTreasure(Fix64(GameData::g_nPlaceCardSpace), true);
    SetHandleCardBit(m_op, false);
    return std::nullopt;
}

// Filters the hand into a scratch list owned by the player and picks from it. With several matches
// and no order hit this uses up a random number, even for a caller that only asks whether such a
// card exists.
std::shared_ptr<CardData> PlayerAI::AIGetCardFromNormal(std::int32_t catalog, std::int32_t sort,
                                                        const std::vector<std::int32_t>* cardIds,
                                                        const std::vector<std::int32_t>* orders)
{
    detail::PoolList<std::shared_ptr<CardData>>& candidates = m_listCardCandidates;
    candidates.clear();
    for (const auto& card : m_cardsInHands.m_listNormalCard) {
        if (!card)
            continue;
        // A card paired against an enemy unit is reserved for PlaceAgainstCard. It becomes free
        // for the rules once that unit is killed or the pairing is cleared.
        const AIAgainstCard* pairing = card->m_againstCardDataInAI.get();
        if (pairing && !(pairing->m_unit && pairing->m_unit->m_bKilled))
            continue;
        if (Passes(*card->m_cardBase, catalog, sort, cardIds))
            candidates.push_back(card);
    }
    const auto at = Pick(candidates, orders, [](const auto& c) { return c->m_cardBase->m_nCardId; });
    std::shared_ptr<CardData> chosen = at ? candidates[*at] : nullptr;
    // Emptied after the pick as well, so the scratch list does not keep cards alive between calls.
    candidates.clear();
    return chosen;
}

// The deck's counterpart of AIGetCardFromNormal. It is stricter, passing over a paired card even
// when the unit is dead, and it also returns the deck position, which holds only until the deck is
// reordered.
std::optional<CardDataIndex> PlayerAI::AIGetCardFromDecks(std::int32_t catalog, std::int32_t sort,
                                                          const std::vector<std::int32_t>* cardIds,
                                                          const std::vector<std::int32_t>* orders)
{
    detail::PoolList<CardDataIndex>& candidates = m_listDeckCandidates;
    candidates.clear();
    for (std::size_t i = 0; i < m_listDecks.size(); ++i) {
        const auto& card = m_listDecks[i];
        if (!card->m_againstCardDataInAI && Passes(*card->m_cardBase, catalog, sort, cardIds))
            candidates.emplace_back(card, static_cast<std::int32_t>(i));
    }
    const auto at = Pick(candidates, orders, [](const CardDataIndex& c) { return c.data->m_cardBase->m_nCardId; });
    std::optional<CardDataIndex> chosen;
    if (at)
        chosen = candidates[*at];
    candidates.clear();
    return chosen;
}

// Swaps the whole hand with the deck, making sure the wanted card comes in. Returns that card
// after an exchange, and null when no exchange took place.
std::shared_ptr<CardData> PlayerAI::ChangeCard(std::int32_t catalog, std::int32_t sort,
                                               const std::vector<std::int32_t>* cardIds,
                                               const std::vector<std::int32_t>* orders)
{
    // 1, 2.
    const auto n = static_cast<std::int32_t>(m_listDecks.size());
    if (n == 0)
        return nullptr;
    const std::optional<CardDataIndex> chosen = AIGetCardFromDecks(catalog, sort, cardIds, orders);
    if (!chosen)
        return nullptr;
    auto& hand = m_cardsInHands.m_listNormalCard;
    const auto handSize = static_cast<std::int32_t>(hand.size());
    // 3. An empty slot (maps that keep fixed slots) counts as a short hand:
    // exchanging with it would leave a hole in the deck.
    const bool shortHand =
        handSize < GameData::g_nMaxCards || std::any_of(hand.begin(), hand.end(), [](const auto& c) { return !c; });
    // With no change left or a short hand, the wanted card is put on top of the deck for a later
    // draw, and no change is used up.
    if (m_nChangeCardTimes >= m_nMaxChangeCardTimes || shortHand) {
        MoveDecksCardToTop(*chosen);
        return nullptr;
    }
    // 4. The chosen card into a random slot.
    ++m_nChangeCardTimes;
    // Marks the slots already filled, so that a card brought in on purpose is not swapped out
    // again by the steps below.
    std::vector<bool> used(static_cast<std::size_t>(handSize), false);
    std::int32_t usedCount = 0;
    // The outgoing card takes the deck place of the incoming one. The deck keeps its size, so n
    // stays valid through all the exchanges.
    const auto exchange = [&](std::int32_t slot, std::size_t deckIndex) {
        std::shared_ptr<CardData> incoming = m_listDecks[deckIndex];
        m_listDecks[deckIndex] = m_cardsInHands.ChangeCardInNormal(slot, incoming);
        used[static_cast<std::size_t>(slot)] = true;
        ++usedCount;
    };
    exchange(SRandom::Next(handSize), static_cast<std::size_t>(chosen->index));
    // 5. One card of each kept sort bit, when the hand has none and the deck one.
    for (const std::int32_t bit : {AIMask::CardSortKeepInHand1, AIMask::CardSortKeepInHand2}) {
        if (usedCount >= handSize)
            break;
        // Tests the hand as it now stands, so the card just swapped in can already satisfy the
        // bit.
        if (AIGetCardFromNormal(0, bit, nullptr, nullptr))
            continue;
        const std::optional<CardDataIndex> kept = AIGetCardFromDecks(0, bit, nullptr, nullptr);
        if (!kept)
            continue;
        std::int32_t p = SRandom::Next(handSize);
        // Redraws until a free slot comes up; the usedCount check above guarantees there is one.
        // With slot 2 used, the draws 2, 2, 0 end at slot 0.
        while (used[static_cast<std::size_t>(p)])
            p = SRandom::Next(handSize);
        exchange(p, static_cast<std::size_t>(kept->index));
    }
    // 6. Every other slot with a random deck card.
    for (std::int32_t i = 0; i < handSize; ++i)
        if (!used[static_cast<std::size_t>(i)])
            exchange(i, static_cast<std::size_t>(SRandom::Next(n)));
    // The index in chosen is stale by now, since that deck place holds a card from the old hand,
    // but the card pointer still names the wanted card.
    return chosen->data;
}

} // namespace HotFix_Common
