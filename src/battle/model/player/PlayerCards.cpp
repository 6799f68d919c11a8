// The card side of Player: the local human's commands (which only fill the
// pending fields of the battle network manager), the operation applied in
// each frame, the hold and landing of placements, the deck and the hand.

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/core/PendingCommands.h"
#include "battle/detail/BlockPool.h"
#include "battle/model/ai/AIAgainstCard.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/ai/AICardRelation_Card.h"
#include "battle/model/ai/AITroopChange_AgainstCard.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/card/CardDataIndex.h"
#include "battle/model/card/CardManager.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/ArmorType.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitArsenalTower.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitCreateParams.h"
#include "battle/model/unit/UnitHero.h"
#include "battle/view/BattlePlayerStatusViewBase.h"
#include "battle/view/BattleViews.h"
#include "battle/view/UnitController.h"

#include "NetPacket.pb.h"
#include "engine/Vector3.h"
#include "lockstep/SRandom.h"
#include "services/util/EngineTools.h"

#include <algorithm>
#include <stdexcept>

namespace HotFix_Common {

namespace {

using LockStep::Fix64;
using LockStep::FixVector2;
using LockStep::FixVector3;

// Number of blank entries queued ahead of a placement when no hold is running.
// OnSyncLastLogicFrame takes one entry per call, starting with the call that queued them, so an
// operation applied in frame 100 uses frames 100 to 105 for the blanks and its card lands in frame
// 106.
constexpr std::int32_t kHoldFrames = 6;
// Handed to PlaceCardDataToBattle as the unit's delay in battle. It must stay above zero for the
// hero's card placement animation to be shown there.
constexpr std::int32_t kPlaceDelay = 4;

// Frame operations are applied for players other than the local one too, so the tip is dropped
// unless this player is the one at this screen.
void ShowTip(const Player& player, const char* name)
{
    if (!player.m_bLocal)
        return;
    BattleViews::Scene().ShowImageTips(name);
}

// True when the card answers another card or is answered by one. OnMapInited and ChangeCard sort
// the deck by this test.
bool Linked(const CardData& card) { return card.m_againstCardDataInPlayer || card.m_againstCardDataInAI; }

} // namespace

// ---- Commands ---------------------------------------------------------------

bool Player::CheckPlacePermit(const CardData* card, Fix64 x, Fix64 y) const
{
    // Checks run from cheap to costly and none of them changes state. The energy and bounds tests
    // are repeated by placeCard when the operation is applied, because the battle can change
    // between the command and its frame.
    if (!card)
        return false;
    const IMapObject* map = GameData::g_map.get();
    // On this kind of map the permit skips the hero, energy, bounds and distance tests altogether;
    // placeCard still applies its own bounds and energy tests.
    if (map && map->Catalog == MapCatalog::AdventureMagic)
        return true;
    if (!m_hero || m_hero->m_bKilled)
        return false;
    // Energy equal to the cost is enough: a card costing 3 passes with exactly 3.
    if (Energy() < card->m_cardBase->m_nCardEnergy)
        return false;
    // A point off the map is no placement (and its distance could overflow).
    if (!IsInsideMap(x, y))
        return false;
    const FixVector2 hero = m_hero->m_fixv3LogicPosition;
    // The limit is inclusive, so a point exactly 10 from the hero is accepted.
    return FixVector2::Distance(FixVector2{x, y}, hero) <= Fix64(10);
}

bool Player::PlaceCardCommand(const CardData* card, Fix64 x, Fix64 y)
{
    PendingCommands& manager = CommandTarget();
    // One placement can be pending at a time: while PlacedCard is filled, a further command is
    // refused rather than overwriting it.
    if (!CheckPlacePermit(card, x, y) || manager.PlacedCard)
        return false;
    // The coordinates are stored as raw fixed-point bits, matching the Fix64::FromRaw calls in
    // OnSyncLastLogicFrame, so no rounding enters. Returning true means the request was recorded,
    // not that the card was placed.
    manager.PlacedCard.emplace(card->m_nSlotId, card->m_cardBase.get(), x.RawValue(), y.RawValue());
    return true;
}

void Player::DrawCardCommand()
{
    // A full hand gets a tip of its own; the other refusals of canDrawCard pass silently here.
    // Energy is not looked at until DrawCard applies the operation.
    if (m_cardsInHands.GetNormalCardCount() >= GameData::g_nMaxCards) {
        BattleViews::Scene().ShowImageTips("bt_tips_5");
        return;
    }
    if (canDrawCard())
        CommandTarget().DrawCard = true;
}

void Player::ChangeCardCommand()
{
    // The same condition as in ChangeCard, tested early so that a hopeless request is not
    // recorded. ChangeCard tests it again when the frame is applied.
    if (m_nChangeCardTimes < m_nMaxChangeCardTimes && !m_listDecks.empty())
        CommandTarget().ChangedCard = true;
}

bool Player::canDrawCard() const
{
    const IMapObject* map = GameData::g_map.get();
    // Drawing is for a deck that has run out: while m_listDecks still holds a card, the draw is
    // refused even if the hand has room.
    return map && map->m_bCanDrawCard && m_listDecks.empty() &&
        m_cardsInHands.GetNormalCardCount() < GameData::g_nMaxCards;
}

// ---- The frame's operation --------------------------------------------------

void Player::OnSyncLastLogicFrame(const Packet::GameOpToClient*)
{
    // The parameter is ignored and m_lastOpt is read instead. With no operation this block is
    // skipped, but the queue below still moves on by one entry, so a hold keeps counting down
    // through frames without input.
    if (m_lastOpt) {
        const Packet::GameOpToClient& op = *m_lastOpt;
        // The m_bSurrender flag makes a repeated surrender command harmless: the hero is killed on
        // the first one.
        if ((op.command() & Packet::Surrender) != 0 && !m_bSurrender) {
            m_bSurrender = true;
            if (m_hero && !m_hero->m_bKilled)
                m_hero->killSelf();
        }
        if (op.cardid() > 0) {
            // The result may be null when the hand has no such card. The entry is queued anyway,
            // because its landing is what ends the hold.
            std::shared_ptr<CardData> card = getCardBySlotId(op.slotid(), op.cardid());
            // A hold already in progress gets no new blanks, so with an empty queue the card lands
            // in this same call. With the flag still set, a second card sent in frame 103 of a
            // hold begun in frame 100 joins behind the first: they land in frames 106 and 107.
            if (!m_bHandleCard)
                for (std::int32_t i = 0; i < kHoldFrames; ++i)
                    m_queuePlaceCard.push_back(PlaceCardData{});
            m_queuePlaceCard.push_back(
                PlaceCardData{std::move(card), Fix64::FromRaw(op.placecardx()), Fix64::FromRaw(op.placecardy()), true});
        }
        // This must follow the queueing above, so that a card operation starts the hold in its own
        // frame even when the HandleCard command bit is not set.
        HandleCard(!m_queuePlaceCard.empty() || (op.command() & Packet::HandleCard) != 0);
        // Bit 1 changes the hand and bit 2 draws, so a value of 3 asks for both, the change first.
        // Both run before the landing below, which is why the landing has to check the hand again.
        if ((op.changecard() & 1) != 0)
            ChangeCard(0, 0, nullptr, nullptr);
        if ((op.changecard() & 2) != 0)
            DrawCard();
    }
    if (!m_queuePlaceCard.empty()) {
        // The entry is taken out of the queue before it is acted on, so the local copy keeps the
        // card alive while placeCard removes it from the hand.
        const PlaceCardData entry = std::move(m_queuePlaceCard.front());
        m_queuePlaceCard.erase(m_queuePlaceCard.begin());
        // The card must still be in the hand when it lands: one that left it
        // (placed by an earlier entry, changed back into the deck) places
        // nothing, but the landing ends the hold all the same.
        if (entry.placement && entry.cardData && m_cardsInHands.Contains(*entry.cardData))
            placeCard(entry.cardData, entry.x, entry.y);
        // A blank entry keeps the hold on; a placement entry ends it, whether or not a card was
        // placed.
        HandleCard(!entry.placement);
    }
}

std::shared_ptr<CardData> Player::getCardBySlotId(std::int32_t slot, std::int32_t cardId) const
{
    // Slot and card id must both match. The slot alone is not unique, since AddRandomUnitToList
    // gives its card the slot id that the next deck card will also get.
    for (const auto& card : m_cardsInHands.m_listAllCard)
        if (card && card->m_nSlotId == slot && card->m_cardBase->m_nCardId == cardId)
            return card;
    return nullptr;
}

// ---- Placement --------------------------------------------------------------

void Player::placeCard(const std::shared_ptr<CardData>& card, Fix64 x, Fix64 y)
{
    // The order of steps matters: refusals come first, then the charge, then the unit or tower,
    // then the links, and the card leaves the hand near the end. A return before or at the charge
    // leaves the card in the hand.
    if (!card)
        return;
    IMapObject* map = GameData::g_map.get();
    const CardBase& row = *card->m_cardBase;
    // Off the map counts as the map's refusal: honest clients never send it.
    if (!IsInsideMap(x, y) || (map && !map->CanPlaceCard(*this, row))) {
        card->m_placed = false;
        ShowTip(*this, "bt_tips_2");
        return;
    }
    // This call is both the test and the payment. It comes after the map's refusal, so a refused
    // point costs no energy.
    if (!decEnergy(row.m_nCardEnergy, true)) {
        if (!m_bAiOpen)
            EngineTools::LogError("energy is not enough!");
        return;
    }
    m_listPlacedCards.push_back(row.m_nCardId);
    UnitCreateParams ucp(row.m_nCardId, row.m_cardType);
    // The second map coordinate becomes the world's z; height starts at zero.
    ucp.position = FixVector3{x, Fix64::Zero, y};
    ucp.UnitCreateType = UnitCreateType::Card;
    const std::shared_ptr<const CardLevelEffect> effects = card->getLevelEffect();

    UnitArsenalTower* tower = nullptr;
    // An arsenal tower of the treasure troop gets the first claim on the card. When one takes it,
    // no unit of this player is put on the field and `placed` stays null for the link code below.
    if (Troop* treasure = GameData::g_troopManager->GetTreasureTroop())
        tower = treasure->AcceptCard(this, ucp, effects, card->m_cardLevel, true);
    BattleUnitObject* placed = nullptr;
    if (tower) {
        if (card->m_againstCardDataInPlayer) {
            card->m_againstCardDataInPlayer->Unit(tower);
            card->m_againstCardDataInPlayer->m_placeType = AIAgainstCard::MovePlaceOrAIPlace;
        }
        // The card's ready-made unit is not needed once a tower has the card. Its view goes back
        // to the pool first, because the reset drops the card's reference to the unit.
        if (card->battleUnitObject && card->battleUnitObject->m_viewController)
            card->battleUnitObject->m_viewController->CacheInPool();
        card->battleUnitObject.reset();
        if (m_hero && m_hero->m_viewController)
            m_hero->m_viewController->ShowDefaultCardPlaceAnimation(ucp.position.ToVector3<Engine::Vector3>());
    } else {
        placed =
            PlaceCardDataToBattle(*card, ucp, effects, static_cast<std::int32_t>(UnitCreateType::Card), kPlaceDelay)
                .get();
        if (card->m_againstCardDataInPlayer)
            card->m_againstCardDataInPlayer->Unit(placed);
        if (m_bAiOpen) {
            // Only the first relation that finds its card in the deck follows.
            bool found = false;
            // The AI lines up a follow-up card: the first deck card matching a relation is tied to
            // the unit just placed and moved to the top. Relations are tried in list order, so an
            // earlier relation wins even if a later one matches a card nearer the top.
            for (const AICardRelation_Card& relation : card->m_cardRelationList) {
                for (std::size_t i = 0; i < m_listDecks.size() && !found; ++i) {
                    // Held by value on purpose: MoveCardToTop erases this element from the deck
                    // while the card is still in use.
                    const std::shared_ptr<CardData> deckCard = m_listDecks[i];
                    if (deckCard->m_cardBase->m_nCardId != relation.RelationCardId)
                        continue;
                    // Pins the card, since ChangeCardInPosition refuses to swap a card that cannot
                    // move.
                    deckCard->m_bCanMove = false;
                    deckCard->m_cardRelationData = std::make_shared<AICardRelationData>(
                        card, placed, deckCard, relation.distance, relation.position);
                    SetCurrentRelation(deckCard->m_cardRelationData);
                    MoveCardToTop(CardDataIndex(deckCard, static_cast<std::int32_t>(i)));
                    found = true;
                }
                if (found)
                    break;
            }
        }
    }
    if (!m_bAiOpen && card->m_againstCardDataInPlayer) {
        const std::shared_ptr<AIAgainstCard>& link = card->m_againstCardDataInPlayer;
        const auto& locks = GameData::g_listCheckLockUnit;
        // Cards in the lock list go to the front and the rest to the back: with [a, b] waiting, a
        // locked c gives [c, a, b] and an ordinary c gives [a, b, c]. A later locked card goes
        // ahead of earlier ones.
        if (std::find(locks.begin(), locks.end(), row.m_nCardId) != locks.end()) {
            link->m_bFixOnTop = true;
            m_listPlacedCardsToAgainst.insert(m_listPlacedCardsToAgainst.begin(), link);
        } else {
            m_listPlacedCardsToAgainst.push_back(link);
        }
        if (OnRefreshPlaceCardsToAgainstList)
            OnRefreshPlaceCardsToAgainstList();
    } else if (m_bAiOpen && card->m_againstCardDataInAI) {
        // The AI's card answers a unit of its opponent, so that unit is told which unit came
        // against it.
        if (BattleUnitObject* target = card->m_againstCardDataInAI->m_unit)
            target->m_AgainstUnitInPlayer = placed;
        else
            EngineTools::LogError("card.AgainstCardDataInAI.Unit is null");
    }
    m_cardsInHands.Remove(*card);
    if (map)
        map->OnPlayerPlaceCardEnd(*this, row.m_nCardId, card->m_level);
    LastPlaceCardStamp = GameData::g_fixGameLogicTime;
    if (playerStatusView)
        playerStatusView->ShowCardPlace(*card);
    if (m_hero && m_hero->m_viewController)
        m_hero->m_viewController->PlaySound(row.m_cardType == CardType::Magic ? "place_magic_card"
                                                                              : "place_building_card");
}

std::shared_ptr<BattleUnitObject> Player::PlaceCardDataToBattle(CardData& card, UnitCreateParams& ucp,
                                                                std::shared_ptr<const CardLevelEffect> levelEffect,
                                                                std::int32_t createType, std::int32_t delay)
{
    IMapObject* map = GameData::g_map.get();
    const bool building = card.m_cardBase->m_cardType == CardType::Building;
    // A card that already owns a unit, as PreCreateUnit is there to arrange, just has that unit
    // moved into the battle: of ucp only the position is then used, and levelEffect not at all.
    // Otherwise the unit is created from ucp and stored in the card.
    if (const std::shared_ptr<BattleUnitObject> unit = card.battleUnitObject) {
        unit->m_nDelayInBattle = delay;
        unit->m_bIsInPlaceRange = BattleUnitObject::InPlaceZone::None;
        // The two branches carry the map's building duration differently: a finished unit has it
        // added, a new one receives it through its creation parameters.
        if (building && map)
            unit->AddDuration(map->BuildingDuration());
        unit->SetLogicPosition(unit->RetrievePosition(ucp.position), true);
        AddUnit(unit);
    } else {
        ucp.DelayInBattle = delay;
        if (building && map)
            ucp.BaseDuration = map->BuildingDuration();
        const auto made = createUnit(ucp, 1, std::move(levelEffect), card.m_cardLevel, 0);
        // Creation may yield nothing; the card then holds null and null is returned, so callers
        // must allow for it.
        card.battleUnitObject = made.empty() ? nullptr : made.front();
    }
    const std::shared_ptr<BattleUnitObject>& unit = card.battleUnitObject;
    if (createType == static_cast<std::int32_t>(UnitCreateType::Card) && delay > 0 && unit && m_hero &&
        m_hero->m_viewController && unit->m_viewController) {
        // The view lifts the point onto the ground it finds below it.
        FixVector3 point = ucp.position;
        // Flying units have their own height added, so the animation aims at where they hover and
        // not at the ground point.
        if (unit->m_unitBase && (unit->m_unitBase->m_unitArmor & ArmorType::Flying) != 0)
            point.y = point.y + unit->m_unitBase->m_unitY;
        m_hero->m_viewController->ShowCardPlaceAnimation(*unit->m_viewController, point.ToVector3<Engine::Vector3>());
    }
    return unit;
}

UnitArsenalTower* Player::AcceptCard(Player* maker, const UnitCreateParams& ucp,
                                     std::shared_ptr<const CardLevelEffect> effect,
                                     std::shared_ptr<const CardLevel> cardLevel, bool accept)
{
    // Called on the player who owns the towers, while `maker` is the one who played the card. With
    // `accept` false this is a pure lookup that reports which tower would take the card.
    if (ucp.type != CardType::Soldier)
        return nullptr;
    for (const auto& unit : m_listUnits) {
        if (!unit->m_unitBase || unit->m_unitBase->m_unitType != CardType::ArsenalTower)
            continue;
        const FixVector3 point = unit->m_fixv3LogicPosition + GameData::g_fixAcceptCardOffset;
        // Measured from an offset point, not from the tower's own position, and a distance equal
        // to the limit is too far. If several towers are in reach, the first in m_listUnits takes
        // the card.
        if (FixVector3::Distance(point, ucp.position) >= GameData::g_fixAcceptCardDistance)
            continue;
        auto* tower = dynamic_cast<UnitArsenalTower*>(unit.get());
        if (!tower)
            continue;
        // Taking the card may move the tower to `maker`: nothing of this list
        // is read afterwards.
        if (accept)
            tower->AcceptCard(maker, ucp, std::move(effect), std::move(cardLevel));
        return tower;
    }
    return nullptr;
}

// ---- Deck and hand ----------------------------------------------------------

bool Player::DecksToCards()
{
    if (m_listDecks.empty())
        return false;
    // The copy of the pointer keeps the card valid past the erase below. The card leaves the deck
    // only after the hand has taken it, so a refusal leaves both unchanged.
    const std::shared_ptr<CardData> front = m_listDecks.front();
    if (!m_cardsInHands.AddToNormal(front))
        return false;
    front->m_fInListTime = GameData::g_fixGameLogicTime;
    front->PreCreateUnit(*this);
    m_listDecks.erase(m_listDecks.begin());
    return true;
}

void Player::DrawCard()
{
    // Every refusal is settled before decEnergy, so a draw that cannot happen costs nothing.
    if (Energy() < GameData::g_nDrawCardEnergy) {
        ShowTip(*this, "bt_tips_1");
        return;
    }
    if (!canDrawCard()) {
        ShowTip(*this, "bt_tips_5");
        return;
    }
    // The draw pile is used up from the front and refilled from the locked order when empty, so
    // draws repeat the same cycle: A, B, C, A, B and so on.
    if (m_listInitedDecks.empty())
        m_listInitedDecks = m_listLockedInitedDecks;
    if (m_listInitedDecks.empty())
        return;
    if (!decEnergy(GameData::g_nDrawCardEnergy, true))
        return;
    const std::shared_ptr<CardData> front = m_listInitedDecks.front();
    // A new CardData with its own slot id is made, because the listed card is shared with the deck
    // built at the start. The links are cleared so that the copy counts as an ordinary card.
    std::shared_ptr<CardData> copy = addCardToDecks(front->m_cardBase->m_nCardId, 0, 0, front->m_level, true);
    copy->m_againstCardDataInPlayer.reset();
    copy->m_againstCardDataInAI.reset();
    m_listInitedDecks.erase(m_listInitedDecks.begin());
    ShowDrawCard(*copy);
}

std::shared_ptr<CardData> Player::addCardToDecks(std::int32_t cardId, std::int32_t, std::int32_t, std::int32_t level,
                                                 bool inCards)
{
    // The two unnamed parameters are ignored. An unknown card id throws instead of returning null,
    // so the result can be used without a test.
    std::shared_ptr<const CardBase> row = CardManager::Instance().getCardById(cardId);
    if (!row)
        throw std::runtime_error("player " + std::to_string(m_nPlayerId) + ": card id " + std::to_string(cardId) +
                                 " is not in the card table");
    // Cards are drawn all battle long: they take recycled blocks.
    auto card =
        std::allocate_shared<CardData>(detail::PoolAllocator<CardData>(), m_nCardSlotIndex, std::move(row), level, 0);
    // When a full hand refuses the card, it is stored nowhere and its unit is not prepared, yet it
    // is still returned and still uses up a slot id.
    if (!inCards)
        m_listDecks.push_back(card);
    else if (m_cardsInHands.AddToNormal(card))
        card->PreCreateUnit(*this);
    ++m_nCardSlotIndex;
    return card;
}

std::shared_ptr<CardData> Player::ChangeCard(std::int32_t, std::int32_t, const std::vector<std::int32_t>*,
                                             const std::vector<std::int32_t>*)
{
    // Null is returned on refusal and on success alike, so the result tells the caller nothing.
    // The parameters are ignored.
    if (m_nChangeCardTimes >= m_nMaxChangeCardTimes || m_listDecks.empty())
        return nullptr;
    ++m_nChangeCardTimes;
    for (const auto& card : m_cardsInHands.m_listNormalCard) {
        if (!card)
            continue;
        card->m_fInListTime = Fix64::Zero;
        const BattleUnitObject* answered = card->m_againstCardDataInAI ? card->m_againstCardDataInAI->m_unit : nullptr;
        // A card answering a unit that is still alive with time left goes to the top, to be ready
        // again soon. Others get a random place; the deck is not empty here, so Next is not given
        // a bound of zero.
        if (answered && !answered->m_bKilled && answered->m_fixActuallyDuration > Fix64::Zero) {
            m_listDecks.insert(m_listDecks.begin(), card);
        } else {
            const std::int32_t at = LockStep::SRandom::Next(static_cast<std::int32_t>(m_listDecks.size()));
            m_listDecks.insert(m_listDecks.begin() + at, card);
        }
    }
    // The hand is emptied after the loop, which is still reading its list.
    m_cardsInHands.ClearNormalCards();
    // Linked cards first in their order, then the others reversed.
    for (std::size_t i = m_listDecks.size(); i-- > 0;) {
        if (Linked(*m_listDecks[i]))
            continue;
        std::shared_ptr<CardData> card = m_listDecks[i];
        m_listDecks.erase(m_listDecks.begin() + static_cast<std::ptrdiff_t>(i));
        m_listDecks.push_back(std::move(card));
    }
    if (IMapObject* map = GameData::g_map.get())
        map->OnPlayerChangedCard(*this);
    return nullptr;
}

void Player::OnMapInited()
{
    // Builds the order for later draws from the starting deck, which itself is left as it is.
    // Plain cards are appended in deck order and linked ones put in at a random place among those
    // already listed. The empty list is handled apart, so Next is not given a bound of zero.
    for (const auto& card : m_listDecks) {
        if (Linked(*card)) {
            const std::int32_t at = m_listLockedInitedDecks.empty()
                ? 0
                : LockStep::SRandom::Next(static_cast<std::int32_t>(m_listLockedInitedDecks.size()));
            m_listLockedInitedDecks.insert(m_listLockedInitedDecks.begin() + at, card);
        } else {
            m_listLockedInitedDecks.push_back(card);
        }
    }
    // Each draw cycle copies the draw order in: room for it up front.
    m_listInitedDecks.reserve(m_listLockedInitedDecks.size());
}

void Player::MoveCardToTop(const CardDataIndex& changedCardData)
{
    // Moves one card up and shifts those above it down by one: index 2 of [A, B, C, D] gives [C,
    // A, B, D]. The data must be the card at that index, because the erase goes by index and the
    // insert by data.
    const std::int32_t index = changedCardData.index;
    if (index == 0)
        return;
    if (index < 0 || index >= getDecksCount()) {
        EngineTools::LogWarning("Player::MoveCardToTop: player " + std::to_string(m_nPlayerId) + ": deck index " +
                                std::to_string(index) + " outside a deck of " + std::to_string(getDecksCount()));
        return;
    }
    m_listDecks.erase(m_listDecks.begin() + index);
    m_listDecks.insert(m_listDecks.begin(), changedCardData.data);
}

void Player::MoveDecksCardToTop(const CardDataIndex& changedCardData)
{
    const std::int32_t index = changedCardData.index;
    if (index == 0)
        return;
    if (index < 0 || index >= getDecksCount() || !changedCardData.data) {
        EngineTools::LogWarning("Player::MoveDecksCardToTop: player " + std::to_string(m_nPlayerId) + ": deck index " +
                                std::to_string(index) + " outside a deck of " + std::to_string(getDecksCount()));
        return;
    }
    // With the same card id already on top, a swap would change nothing that matters to the draw,
    // so the deck is left alone.
    if (changedCardData.data->m_cardBase->m_nCardId == m_listDecks.front()->m_cardBase->m_nCardId)
        return;
    // An exchange, unlike MoveCardToTop: index 2 of [A, B, C, D] gives [C, B, A, D]. The old top
    // must be saved into the slot before the front is overwritten.
    m_listDecks[static_cast<std::size_t>(index)] = m_listDecks.front();
    m_listDecks.front() = changedCardData.data;
}

void Player::ChangeCardInPosition(const std::shared_ptr<CardData>& cardData, std::int32_t position)
{
    if (position < 0 || position >= getDecksCount()) {
        EngineTools::LogWarning("Player::ChangeCardInPosition: player " + std::to_string(m_nPlayerId) +
                                ": deck position " + std::to_string(position) + " outside a deck of " +
                                std::to_string(getDecksCount()));
        return;
    }
    const auto it = std::find(m_listDecks.begin(), m_listDecks.end(), cardData);
    if (it == m_listDecks.end())
        return;
    const auto at = static_cast<std::int32_t>(it - m_listDecks.begin());
    std::shared_ptr<CardData>& other = m_listDecks[static_cast<std::size_t>(position)];
    // Both cards must be movable, so a pinned card can neither be moved nor be pushed out of its
    // place.
    if (at != position && cardData->m_bCanMove && other->m_bCanMove)
        std::swap(*it, other);
}

std::shared_ptr<CardData> Player::getAgainstCard(const std::vector<AITroopChange_AgainstCard>& list,
                                                 const std::shared_ptr<CardData>& cardData)
{
    if (!cardData)
        return nullptr;
    const std::int32_t answered = cardData->m_cardBase->m_nCardId;
    // The order of `list` outranks the order of the deck: with entries A then B and a deck of [B,
    // A], both answering this card, A is chosen. Deck cards that already answer something are
    // passed over. A match is linked at once, so a non-null result is more than a lookup.
    for (const AITroopChange_AgainstCard& entry : list) {
        for (const auto& deckCard : m_listDecks) {
            if (deckCard->m_cardBase->m_nCardId == entry.CardId && deckCard->m_againstCardId == answered &&
                !deckCard->m_againstCardDataInAI) {
                AIAgainstCard::Link(cardData, deckCard, entry.distance, entry.position, entry.type);
                return deckCard;
            }
        }
    }
    return nullptr;
}

std::int32_t Player::getAllCardAmount() const { return m_cardsInHands.GetNormalCardCount() + getDecksCount(); }

void Player::ClearCardsAndDecks()
{
    // The ready random card, the queued placements and the slot counter are not touched.
    m_cardsInHands.Clear();
    m_listDecks.clear();
    m_listInitedDecks.clear();
    m_listLockedInitedDecks.clear();
}

// ---- The ready random card --------------------------------------------------

void Player::AddRandomUnitToList()
{
    // Keeps at most one card ready, so repeated calls do nothing until GetRandomCardData takes it.
    // The treasure troop gets none.
    if (!m_listNextRandomCard.empty() || m_nPlayerId == TroopManager::TreasureTroopId)
        return;
    const std::int32_t race =
        GameData::g_GameType.load() == Packet::ROOM_SINGLE ? 0 : static_cast<std::int32_t>(m_raceType);
    std::shared_ptr<const CardBase> row = GetRandomCard(race, 1);
    if (!row)
        return;
    // The number of level entries serves as the level, which gives the card its highest one: five
    // entries mean level 5. It must be read before `row` is moved away below.
    const auto level = static_cast<std::int32_t>(row->m_cardLevelList.size());
    // The slot counter does not advance: the next deck card shares this slot id.
    // Cards are drawn all battle long: they take recycled blocks.
    auto card =
        std::allocate_shared<CardData>(detail::PoolAllocator<CardData>(), m_nCardSlotIndex, std::move(row), level, 0);
    m_listNextRandomCard.push_back(card);
    card->PreCreateUnit(*this);
}

std::shared_ptr<const CardBase> Player::GetRandomCard(std::int32_t race, std::int32_t type)
{
    // Race 4 stands for the player's own race.
    if (race == 4)
        race = static_cast<std::int32_t>(m_raceType);
    const CardManager& cards = CardManager::Instance();
    if (GameData::g_GameType.load() == Packet::ROOM_SINGLE) {
        // The counter advances on every single-room call, whatever the type. The special argument
        // therefore applies only if the very first call asks for type 1; a first call for another
        // type uses the chance up.
        const std::int32_t picks = m_nPickBoxTimes++;
        const bool first = picks == 0 && type == 1;
        if (m_bAiOpen)
            return cards.GetRandomCard(race, type, first ? 16384 : 0, 3, 5);
        return cards.GetRandomCard(race, type, first ? 8192 : 0, 0, 5);
    }
    return cards.GetRandomCard(race, type, 0, 0, 5);
}

std::shared_ptr<CardData> Player::GetRandomCardData()
{
    // Fills the list on demand and tries once. Null comes back for the treasure troop or when no
    // card row was found. The list is not refilled after the card is taken; that waits for the
    // next request or a separate AddRandomUnitToList call.
    if (m_listNextRandomCard.empty())
        AddRandomUnitToList();
    if (m_listNextRandomCard.empty())
        return nullptr;
    std::shared_ptr<CardData> card = m_listNextRandomCard.front();
    m_listNextRandomCard.erase(m_listNextRandomCard.begin());
    return card;
}

} // namespace HotFix_Common
