/*
 * Collects the hand's slot objects once on waking, then tells their cards each frame who the local
 * player is. It also fills them from that player's hand, unless the player has a local status view
 * that does so.
 */
#include "scene/hud/HandCardSlots.h"

#include "scene/hud/SceneBattleCard.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/card/CardData.h"
#include "battle/model/player/PlayerLocal.h"
#include "battle/view/BattlePlayerStatusViewLocal.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string>

namespace HotFix_Common {

void HandCardSlots::awake()
{
    // The search ends at the first missing number: with "card (1)", "card (2)" and "card (4)"
    // present, only the first two become slots.
    for (int i = 1;; ++i) {
        Engine::Transform* slot = transform().findChild(SlotName(i));
        if (!slot)
            break;
        auto* card = slot->gameObject().getComponent<SceneBattleCard>();
        if (!card)
            card = slot->gameObject().addComponent<SceneBattleCard>();
        m_slots.emplace_back(card);
    }
}

std::vector<SceneBattleCard*> HandCardSlots::Slots() const
{
    std::vector<SceneBattleCard*> out;
    // Slots that are gone are left out, so a place in the result can differ from the hand
    // position. ShowCardList walks m_slots itself to keep the two aligned.
    for (const auto& slot : m_slots)
        if (SceneBattleCard* card = slot.get())
            out.push_back(card);
    return out;
}

void HandCardSlots::update()
{
    // A replay has no hand to play: its slots stay empty.
    PlayerLocal* me = player && !GameData::g_bReplayMode ? player() : nullptr;
    // Null stands for a replay, an unset callback or no local player yet. The callback is tested
    // before the call because calling an empty std::function throws.
    if (!me)
        return;
    for (const auto& slot : m_slots)
        if (SceneBattleCard* card = slot.get(); card && card->Card())
            card->Card()->playerLocal = me;
    // A local status panel fills its slots itself.
    if (dynamic_cast<BattlePlayerStatusViewLocal*>(me->playerStatusView))
        return;
    ShowCardList(*me);
}

void HandCardSlots::ShowCardList(PlayerLocal& me)
{
    const auto& hand = me.m_cardsInHands.m_listNormalCard;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        SceneBattleCard* slot = m_slots[i].get();
        BattleCardUI* card = slot ? slot->Card() : nullptr;
        if (!card)
            continue;
        if (i < hand.size() && hand[i] && hand[i]->m_cardBase) {
            card->SetCardData(&me, hand[i]);
            // With 3 energy a card costing 4 is shown but cannot be dragged; at 4 it can.
            card->CanDrag(hand[i]->m_cardBase->m_nCardEnergy <= me.Energy());
        } else {
            card->SetCardData(&me, nullptr);
        }
    }
}

} // namespace HotFix_Common
