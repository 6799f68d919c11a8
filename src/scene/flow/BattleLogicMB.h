#pragma once
// The bootstrap of a battle's map: once the map template is instantiated it
// reads the map's measures from it (the child "CameraView": the mini-map
// camera size, the fog grid, the map centre and size; the child
// "CameraFollowRect": the camera's move bounds), hides both measuring boxes
// and clears the pending camera moves. The battle logic itself is the battle
// session's (it starts it when the level is loaded), so getBattleLogic gives
// the session's logic once it exists. The battle flow, the card preview and
// the test bench use it the same way. Main thread.

#include <cstdint>
#include <functional>

namespace Engine {
class GameObject;
}

namespace HotFix_Common {
class BattleLogic;
class BattleSession;
class CameraFollow;
} // namespace HotFix_Common

namespace HotFix_View {

class BattleLogicMB {
public:
    explicit BattleLogicMB(HotFix_Common::BattleSession* session = nullptr) : m_session(session) {}

    // Reads the map template (MapLevel must be set). A missing "CameraView"
    // is logged and leaves the map measures as they are; a missing
    // "CameraFollowRect" leaves the camera unbounded.
    void Init();
    // The session's battle logic once the session has started it; else none.
    [[nodiscard]] HotFix_Common::BattleLogic* getBattleLogic() const;

    Engine::GameObject* MapLevel = nullptr;
    // The scene's fog: makes the fog grid of FogX by FogY cells around the
    // map centre just measured; none without a fog of war.
    std::function<void(std::int32_t, std::int32_t)> FogInit;
    // The main camera's camera step; none: looked up on the main camera.
    HotFix_Common::CameraFollow* Camera = nullptr;

private:
    HotFix_Common::BattleSession* m_session;
};

} // namespace HotFix_View
