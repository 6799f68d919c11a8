#pragma once
// Whether a player a HUD view holds is still one of the running battle's:
// the battle canvas can outlive its battle (it stays up while the next one
// is set up), and a view lets go of a player that is gone. And the card of a
// hand-card slot.

#include "scene/hud/SceneBattleCard.h"

#include "battle/core/GameData.h"
#include "battle/model/troop/TroopManager.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <vector>

namespace HotFix_Common {

[[nodiscard]] inline bool IsBattlePlayer(const Player* player)
{
    if (!player)
        return false;
    const std::vector<Player*>& players = GameData::g_troopManager->getAllPlayer();
    return std::find(players.begin(), players.end(), player) != players.end();
}

// The card of a hand-card slot object, its hand card component added when
// missing; none while the component has not woken (an inactive slot).
[[nodiscard]] inline BattleCardUI* CardOfSlot(Engine::GameObject& slot)
{
    auto* card = slot.getComponent<SceneBattleCard>();
    if (!card)
        card = slot.addComponent<SceneBattleCard>();
    return card->Card();
}

} // namespace HotFix_Common
