/*
 * Prepares both decks in steps that depend on each other. Pairing walks the human deck and puts an
 * answering card at the same index of the computer deck; the later steps sort by the links on the
 * cards, so they must come after it. Countered cards move forward, cards without a link sink, and
 * one unlinked opener is then raised to the computer deck's front.
 */
#include "battle/modes/ai/AICounterDeck.h"

#include "battle/core/GameData.h"
#include "battle/model/ai/AIEnums.h"
#include "battle/model/ai/AIManager.h"
#include "battle/model/ai/AITroopChange.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/Player.h"
#include "battle/modes/ai/PlayerAI.h"

#include "lockstep/SRandom.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

using Deck = decltype(Player::m_listDecks);

// Takes its own hold on the card before erase destroys the slot. The cards in front shift back by
// one and keep their order: A B C D with `at` 2 becomes C A B D.
void ToFront(Deck& deck, std::size_t at)
{
    std::shared_ptr<CardData> card = deck[at];
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
    deck.insert(deck.begin(), std::move(card));
}

// From the last position down to `lowest`: a card without its link goes to the end.
template <class Linked>
void UnlinkedToTheEnd(Deck& deck, std::size_t lowest, Linked linked)
{
    // Walking downwards keeps the unvisited indices valid, since erasing at i shifts only later
    // cards. The sunk cards end up in reverse order: A b C d, with b and d unlinked, becomes A C d
    // b.
    for (std::size_t i = deck.size(); i-- > lowest;)
        if (!linked(*deck[i])) {
            std::shared_ptr<CardData> card = deck[i];
            deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(i));
            deck.push_back(std::move(card));
        }
}

bool HumanLinked(const CardData& c) { return c.m_againstCardDataInPlayer != nullptr; }
bool AILinked(const CardData& c) { return c.m_againstCardDataInAI != nullptr; }

} // namespace

bool AICounterDeck::Applies(const PlayerAI& ai)
{
    return GameData::g_GameType.load() == Packet::ROOM_SINGLE && ai.m_nGroup > 0;
}

// The callback keeps a reference to `ai`, so `ai` must outlive its use by `human`. It is bound
// before the rules are looked up and so stays bound when the group has none.
void AICounterDeck::Prepare(PlayerAI& ai, Player& human)
{
    // 1.
    human.OnRefreshPlaceCardsToAgainstList = [&ai] { ai.ActionRefreshPlaceCardsToAgainstList(); };
    // 2.
    const AIManager::RaceMap* rules = AIManager::Instance().getGroupTroopChange(ai.m_nGroup);
    if (!rules)
        return;
    // 3. Pairing, position by position.
    const auto entry = rules->find(human.m_raceType);
    // A race without an entry skips only the pairing; the steps below still run on the links the
    // cards already have.
    for (std::size_t i = 0; i < human.m_listDecks.size() && entry != rules->end() && entry->second; ++i) {
        const std::shared_ptr<CardData>& card = human.m_listDecks[i];
        const auto* answers =
            entry->second->getAgainstCardList(static_cast<std::int32_t>(ai.m_raceType), card->m_cardBase->m_nCardId);
        if (!answers)
            continue;
        if (const std::shared_ptr<CardData> answer = ai.getAgainstCard(*answers, card);
            answer && i < ai.m_listDecks.size())
            ai.ChangeCardInPosition(answer, static_cast<std::int32_t>(i));
    }
    Deck& humanDeck = human.m_listDecks;
    Deck& aiDeck = ai.m_listDecks;
    // 4. The first countered soldier leads both decks.
    const auto soldier = std::find_if(humanDeck.begin(), humanDeck.end(), [](const auto& c) {
        return c->m_cardBase->m_cardType == CardType::Soldier && HumanLinked(*c);
    });
    // The same index is moved in both decks so that a soldier and the card facing it stay opposite
    // each other.
    if (soldier != humanDeck.end() && soldier != humanDeck.begin()) {
        const auto at = static_cast<std::size_t>(soldier - humanDeck.begin());
        ToFront(humanDeck, at);
        if (at < aiDeck.size())
            ToFront(aiDeck, at);
    }
    // 5, 6.
    UnlinkedToTheEnd(humanDeck, 1, HumanLinked);
    // The lower bound is 0 here but 1 for the human deck, whose front card stays in place even
    // without a link.
    UnlinkedToTheEnd(aiDeck, 0, AILinked);
    // 7. The opening card; the draw never picks the last of several.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < aiDeck.size(); ++i)
        if (!AILinked(*aiDeck[i]) && (aiDeck[i]->m_cardBase->m_nAICatalog & AIMask::CardCatalogFirstDeckCard) != 0)
            candidates.push_back(i);
    if (candidates.empty())
        return;
    // A lone candidate is taken without a draw, so the random stream advances only for two or
    // more. With three candidates, only the first two can be chosen.
    const std::size_t pick = candidates.size() == 1 ? candidates.front()
                                                    : candidates[static_cast<std::size_t>(LockStep::SRandom::Next(
                                                          static_cast<std::int32_t>(candidates.size()) - 1))];
    // Behind a linked front card, inserting keeps the linked cards in order. An unlinked front
    // means that no linked card is left after the sinking step, so a plain swap disturbs no
    // pairing.
    if (AILinked(*aiDeck.front()))
        ToFront(aiDeck, pick);
    else
        std::swap(aiDeck.front(), aiDeck[pick]);
}

} // namespace HotFix_Common
