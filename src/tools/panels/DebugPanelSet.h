#pragma once
// The debug panels over a running battle as windows of the engine's debug
// widgets (drawn by ImGui in the window): the computer player's state,
// counter card, hero and placement spacing; its pairings; the forced
// treasure-pick timers; both sides' hands and decks; the human player's
// units; the computer player's intentions (its gizmo fields and orders);
// the protocol state; the camera and map-size sliders. The texts are
// DebugPanelText's. A first-match panel keeps the first computer (or human)
// player it finds while that player is in a team, a pair panel the last of
// each, and shows nothing until it has them. Only the camera sliders change anything: the
// main camera, the camera step's height offset and the map size the camera
// and the mini map use. The placement rules read that size as well, so its
// sliders write it only in a battle without a battle server (a local
// battle, the bench): elsewhere they would put this client out of step.
// While it lives, the runtime's gizmos draw the battle's (BattleGizmos)
// whenever they have a sink. Main thread.

#include "tools/gizmos/BattleDebugMessage.h"
#include "tools/gizmos/PlayerGizmos.h"
#include "tools/panels/DebugPanelText.h"

#include "engine/Fwd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class DebugUi;
}

namespace HotFix_Common {

class UDPManager;

class DebugPanelSet {
public:
    // `runtime` for the main camera; `net` the battle's network manager (none:
    // the protocol panel shows a battle without one).
    // `open` names the window that starts open (the others start folded).
    explicit DebugPanelSet(Engine::Runtime* runtime, std::function<const UDPManager*()> net = {},
                           std::string open = "AI");

    // Every panel, once per rendered frame.
    void Draw(Engine::DebugUi& ui);

    // The players the panels hold (after a Draw).
    [[nodiscard]] const DebugPlayers& Players() const noexcept { return m_players; }

private:
    void FindPlayers();
    void DrawComputerPlayer(Engine::DebugUi& ui);
    void DrawPairings(Engine::DebugUi& ui);
    void DrawTreasureTimes(Engine::DebugUi& ui);
    void DrawCards(Engine::DebugUi& ui);
    void DrawUnits(Engine::DebugUi& ui);
    void DrawIntentions(Engine::DebugUi& ui);
    void DrawProtocol(Engine::DebugUi& ui);
    void DrawCamera(Engine::DebugUi& ui);

    Engine::Runtime* m_runtime;
    std::function<const UDPManager*()> m_net;
    std::string m_open;
    DebugPlayers m_players;
    PlayerGizmos m_gizmos;
    BattleDebugMessage m_protocol;
    // Keeps the gizmo drawer running: the runtime may outlive the set.
    std::shared_ptr<const int> m_gizmosAlive = std::make_shared<const int>(0);
    std::optional<float> m_pitch;
    bool m_bMapSizeInited = false;
    float m_mapWidth = 0.0F;
    float m_mapHeight = 0.0F;
};

} // namespace HotFix_Common
