/*
 * Fits the mini map's rectangles and cameras to the battle map. awake keeps the object's own
 * rectangle, deserialize may replace the default size, and SetSize applies that size together with
 * the map centre and camera size from GameData, so those globals must be filled before the call.
 * Calling it again applies the values of that moment.
 */
#include "scene/world/MiniMapConfig.h"

#include "battle/core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void MiniMapConfig::awake() { rt = gameObject().getComponent<Engine::RectTransform>(); }

void MiniMapConfig::deserialize(const nlohmann::json& fields)
{
    m_fMaxWidth = fields.value("m_fMaxWidth", m_fMaxWidth);
    m_fMaxHeight = fields.value("m_fMaxHeight", m_fMaxHeight);
}

void MiniMapConfig::SetSize()
{
    const Engine::Vector2 size{m_fMaxWidth, m_fMaxHeight};
    if (Engine::RectTransform* own = rt.get())
        own->setSizeDelta(size);
    // The child is optional; if there is one, it takes the same size as the mini map itself.
    if (Engine::Transform* frame = transform().findChild("frame"))
        if (auto* r = frame->gameObject().getComponent<Engine::RectTransform>())
            r->setSizeDelta(size);
    // The mini map's picture is an image over the whole camera texture: the
    // engine's images always show the whole texture, so there is no UV
    // rectangle to widen here.
    const float mapX = static_cast<float>(GameData::g_v2MapCenter.x);
    const float mapZ = static_cast<float>(GameData::g_v2MapCenter.y);
    if (Engine::Transform* eye = MiniMapCamera.get()) {
        // Only x and z move to the map centre; the camera keeps the height it already has.
        const Engine::Vector3 at = eye->position();
        eye->setPosition({mapX, at.y, mapZ});
        if (auto* camera = eye->gameObject().getComponent<Engine::Camera>()) {
            Engine::Rect view = camera->viewport();
            // A viewport 0.5 wide and 1 high becomes 0.5 by 0.5, with its corner unchanged.
            view.height = view.width;
            camera->setViewport(view);
            camera->setOrthographicSize(GameData::g_fMiniMapCameraSize);
        }
    }
    for (Engine::Camera* camera : {MiniMapFogCamera.get(), MiniMapRectCamera.get()})
        if (camera)
            camera->setOrthographicSize(GameData::g_fMiniMapCameraSize);
}

} // namespace HotFix_Common
