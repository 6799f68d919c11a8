#pragma once
// One team of a battle, in the least form the team manager's per-frame step
// needs: its players in the order added and the per-frame calls it passes on
// to them in that order. The team of the battle model replaces it.

#include "battle/view/RenderFraction.h"

#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace HotFix_Common {

class Player;

class Troop {
public:
    explicit Troop(std::int32_t troopId);
    ~Troop();
    Troop(const Troop&) = delete;
    Troop& operator=(const Troop&) = delete;

    // Takes ownership; the player's team becomes this one, and a local player
    // becomes the team manager's local player.
    Player* addPlayer(std::unique_ptr<Player> player);

    void updateLogic(LockStep::Fix64 dt);
    void LogicOnEnd(LockStep::Fix64 dt);
    void updateRenderPosition(RenderFraction interpolation);
    void recordLastPos();

    [[nodiscard]] std::int32_t troopId() const noexcept { return m_troopId; }

    std::vector<std::unique_ptr<Player>> m_listPlayer;
    std::int32_t m_troopId;
    bool m_bHasLocal = false;
};

} // namespace HotFix_Common
