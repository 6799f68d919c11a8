#pragma once
// The card of a hand-card slot; and, through the scene's one check, whether
// a player a HUD view holds is still one of the running battle's.

#include "scene/detail/BattlePlayers.h"
#include "scene/hud/SceneBattleCard.h"

#include "engine/GameObject.h"

namespace HotFix_Common {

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
