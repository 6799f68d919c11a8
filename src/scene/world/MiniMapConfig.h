#pragma once
// On the battle canvas's child "miniMap": fits the mini map to the battle's
// map once the bootstrap has measured it (BattleLogicMB). Its size, the
// camera that draws it over the map centre with a square viewport, and the
// orthographic size of its three cameras (GameData::g_fMiniMapCameraSize).
// The cameras are set in the scene; one that is missing is skipped. Main
// thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class MiniMapConfig : public Engine::Component {
public:
    void SetSize();
    void deserialize(const nlohmann::json& fields) override;

    float m_fMaxWidth = 400.0F;
    float m_fMaxHeight = 370.0F;
    Engine::Handle<Engine::Transform> MiniMapCamera;
    Engine::Handle<Engine::Camera> MiniMapFogCamera;
    Engine::Handle<Engine::Camera> MiniMapRectCamera;

protected:
    void awake() override;

private:
    Engine::Handle<Engine::RectTransform> rt;
};

} // namespace HotFix_Common
