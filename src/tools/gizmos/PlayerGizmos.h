#pragma once
// The editor's view of one player while its scene object is selected: the
// hero's own gizmos (its path), and for a computer player its intentions
// (the current behaviour state and where it leads, the first queued order)
// mirrored into inspector fields and drawn as icons, spheres, cubes and
// lines. Selecting a player makes it the one whose computer-player trace is
// logged (Player::s_nDebugPlayer, process-wide, kept across battles). It
// reads the battle and writes nothing else of it. Main thread (the editor's
// drawing callback runs there too).

#include "engine/Color.h"
#include "engine/Fwd.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HotFix_Common {

class Player;
class PlayerAI;

class PlayerGizmos {
public:
    // An editor icon by name at a world position.
    struct Icon {
        std::string name;
        Engine::Vector3 position;
    };

    // The editor draws the gizmos of the selected player: refreshes the
    // fields, draws through `gizmos` and keeps the icons of this drawing.
    void OnDrawGizmosSelected(Engine::Gizmos& gizmos);

    // The computer player's queued orders (PlayerAI::DrawGizmos): a cube of
    // edge 0.2 one unit above each drawn point, a line between consecutive
    // drawn points raised the same, in `color`; the text of its orders.
    static std::string DrawOrders(PlayerAI& ai, Engine::Gizmos& gizmos, const Engine::Color& color);

    // The id of the player whose trace is logged; 0 until one is selected.
    [[nodiscard]] static std::int32_t DebugPlayer() noexcept;

    Engine::Color color{1.0F, 1.0F, 1.0F, 1.0F};
    Player* player = nullptr;
    std::int32_t Energy = 0;
    bool CanMove = false;
    std::string CurrentAiState;
    std::int32_t UnitAmount = 0;
    std::int32_t CardAmount = 0;
    std::int32_t DecksAmount = 0;
    std::string AIOperator;
    std::string AIPlaceCardDebugText;
    std::string Cards;
    std::vector<Icon> icons;
};

} // namespace HotFix_Common
