#pragma once
// The hand's card slots of the battle canvas (the children "card (1)",
// "card (2)", ... of the local player's panel object): each gets its hand
// card component, told who the local player is. While that player has no
// local status panel of its own to fill them, the slots show the hand
// every rendered frame as the panel would: slot i shows the hand's normal
// card i (or nothing) and can be dragged exactly while the energy pays for
// its card. A replay leaves the slots empty. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace HotFix_Common {

class PlayerLocal;
class SceneBattleCard;

class HandCardSlots : public Engine::Component {
public:
    // The name of hand slot `slot` (1-based): "card (1)" to "card (4)", the
    // names the tutorial's pointers find the slots by.
    [[nodiscard]] static std::string SlotName(int slot) { return "card (" + std::to_string(slot) + ")"; }

    // The local player of the battle, or none yet.
    std::function<PlayerLocal*()> player;

    // The slots in order (after the component woke).
    [[nodiscard]] std::vector<SceneBattleCard*> Slots() const;
    // Shows the player's hand in the slots (the status panel's rule).
    void ShowCardList(PlayerLocal& player);

protected:
    void awake() override;
    void update() override;

private:
    std::vector<Engine::Handle<SceneBattleCard>> m_slots;
};

} // namespace HotFix_Common
