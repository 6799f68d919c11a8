/*
 * Keeps a player's hand in three lists: normal cards, magic cards, and one list of both. Adding a
 * card enters it in its own list and in the all-card list, makes its unit and stamps its time;
 * removing it has to clear both entries. SlotsStay decides on each call whether normal positions
 * are fixed, with null for an empty slot, so code that walks the normal list must allow for null
 * entries.
 */
#include "battle/model/card/CardsInHand.h"

#include "battle/core/GameData.h"
#include "battle/core/IMapObject.h"
#include "battle/model/ai/AICardRelationData.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"

#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

bool SlotsStay()
{
    return GameData::g_map && GameData::g_map->playerCardRemoveType == PlayerCardRemoveType::SetCardNull;
}

// Compares addresses, not contents, and drops the first match. A card that is not in the list is
// ignored, which Remove relies on.
template <class List>
void Erase(List& list, const CardData& card)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &card; });
    if (it != list.end())
        list.erase(it);
}

} // namespace

CardsInHand::CardsInHand(Player& player) : m_player(player)
{
    // The clamp to 0 keeps a negative g_nMaxCards from turning into a huge unsigned size.
    if (SlotsStay())
        m_listNormalCard.resize(static_cast<std::size_t>(std::max(GameData::g_nMaxCards, 0)));
}

// With fixed slots holding A, none, C, none, a new card lands at position 1; in a hand that closes
// its gaps and holds two cards, it lands at position 2. A full hand returns false before the card
// or the all-card list is touched.
bool CardsInHand::AddToNormal(const std::shared_ptr<CardData>& cardData)
{
    std::int32_t position = 0;
    if (SlotsStay()) {
        // A hand made before the map switched to fixed slots gets its slots here.
        const auto slots = static_cast<std::size_t>(std::max(GameData::g_nMaxCards, 0));
        if (m_listNormalCard.size() < slots)
            m_listNormalCard.resize(slots);
        const auto slot = std::find(m_listNormalCard.begin(), m_listNormalCard.end(), nullptr);
        if (slot == m_listNormalCard.end())
            return false;
        *slot = cardData;
        position = static_cast<std::int32_t>(slot - m_listNormalCard.begin());
    } else {
        if (static_cast<std::int32_t>(m_listNormalCard.size()) >= GameData::g_nMaxCards)
            return false;
        m_listNormalCard.push_back(cardData);
        position = static_cast<std::int32_t>(m_listNormalCard.size()) - 1;
    }
    m_listAllCard.push_back(cardData);
    cardData->PreCreateUnit(m_player);
    cardData->m_fInListTime = GameData::g_fixGameLogicTime;
    // Comes last, so the player is told when the lists, the unit and the time are already in
    // place.
    m_player.ShowCardMove(position, *cardData);
    return true;
}

std::shared_ptr<CardData> CardsInHand::ChangeCardInNormal(std::int32_t pos, const std::shared_ptr<CardData>& cardData)
{
    if (pos < 0 || pos >= static_cast<std::int32_t>(m_listNormalCard.size()))
        return nullptr;
    const auto index = static_cast<std::size_t>(pos);
    // Taken out before the slot is overwritten, so the old card stays alive to be stamped,
    // searched for and returned.
    std::shared_ptr<CardData> old = std::move(m_listNormalCard[index]);
    m_listNormalCard[index] = cardData;
    if (cardData) {
        cardData->PreCreateUnit(m_player);
        cardData->m_fInListTime = GameData::g_fixGameLogicTime;
    }
    if (old)
        old->m_fInListTime = LockStep::Fix64::Zero;
    // Replacing the entry in place keeps the all-card order. A null cardData leaves a null entry
    // there, so readers of that list must test for it.
    const auto it = std::find(m_listAllCard.begin(), m_listAllCard.end(), old);
    if (!old || it == m_listAllCard.end())
        EngineTools::LogError("out of all cards!");
    else
        *it = cardData;
    return old;
}

void CardsInHand::RemoveFromNormal(const CardData& cardData)
{
    // A fixed slot is set to null instead of erased, so the other cards keep their positions.
    if (SlotsStay()) {
        for (auto& slot : m_listNormalCard)
            if (slot.get() == &cardData) {
                slot = nullptr;
                break;
            }
    } else {
        Erase(m_listNormalCard, cardData);
    }
    Erase(m_listAllCard, cardData);
}

void CardsInHand::RemoveAtFromNormal(std::int32_t n)
{
    if (n < 0 || n >= static_cast<std::int32_t>(m_listNormalCard.size()))
        return;
    // Held while removing: the list entry is the card's last owner in a test.
    const std::shared_ptr<CardData> card = m_listNormalCard[static_cast<std::size_t>(n)];
    if (card)
        RemoveFromNormal(*card);
}

void CardsInHand::Remove(const CardData& cardData)
{
    Erase(m_listMagicCard, cardData);
    // Also needed for a magic card: it finds no normal slot, but takes the card out of the
    // all-card list.
    RemoveFromNormal(cardData);
}

// Unlike AddToNormal, this has no size limit and does not call ShowCardMove.
void CardsInHand::AddToMagic(const std::shared_ptr<CardData>& cardData)
{
    m_listMagicCard.push_back(cardData);
    m_listAllCard.push_back(cardData);
    cardData->PreCreateUnit(m_player);
    cardData->m_fInListTime = GameData::g_fixGameLogicTime;
}

bool CardsInHand::RemoveRelationCardData(const BattleUnitObject& unit)
{
    // Stops at the first match, so a unit linked from two cards takes two calls.
    for (const auto& card : m_listAllCard)
        if (card && card->m_cardRelationData && card->m_cardRelationData->m_unit == &unit) {
            card->m_cardRelationData = nullptr;
            return true;
        }
    return false;
}

void CardsInHand::Clear()
{
    if (SlotsStay())
        std::fill(m_listNormalCard.begin(), m_listNormalCard.end(), nullptr);
    else
        m_listNormalCard.clear();
    m_listMagicCard.clear();
    m_listAllCard.clear();
}

void CardsInHand::ClearNormalCards()
{
    // Runs while the normal list still names the cards to take out; magic cards stay in the
    // all-card list.
    for (const auto& card : m_listNormalCard)
        if (card)
            Erase(m_listAllCard, *card);
    if (SlotsStay())
        std::fill(m_listNormalCard.begin(), m_listNormalCard.end(), nullptr);
    else
        m_listNormalCard.clear();
}

std::int32_t CardsInHand::GetNormalCardCount() const
{
    // Four fixed slots with two cards count as 2, while the size of the list would be 4.
    return static_cast<std::int32_t>(
        std::count_if(m_listNormalCard.begin(), m_listNormalCard.end(), [](const auto& c) { return c != nullptr; }));
}

bool CardsInHand::Contains(const CardData& cardData) const
{
    return std::any_of(m_listAllCard.begin(), m_listAllCard.end(), [&](const auto& c) { return c.get() == &cardData; });
}

} // namespace HotFix_Common
