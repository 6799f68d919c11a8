/*
 * Turns the measuring objects of an instantiated map into the global values the battle reads, then
 * hides them. The map's centre and size come first, then the mini-map size and the fog grid, and
 * last the camera's bounds. MapLevel, and FogInit where there is a fog, must be set before Init
 * runs.
 */
#include "scene/flow/BattleLogicMB.h"

#include "scene/world/CameraFollow.h"
#include "scene/world/MiniMapCameraSize.h"

#include "battle/core/GameData.h"
#include "battle/loop/BattleSession.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "lockstep/Fix64.h"
#include "services/util/EngineTools.h"

namespace HotFix_View {

using HotFix_Common::GameData;

namespace {

Engine::GameObject* Child(Engine::GameObject& level, const char* name)
{
    Engine::Transform* t = level.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

} // namespace

void BattleLogicMB::Init()
{
    if (!MapLevel) {
        EngineTools::LogError("BattleLogicMB: no map level to read");
        return;
    }
    if (Engine::GameObject* view = Child(*MapLevel, "CameraView")) {
        if (const auto* box = view->getComponent<Engine::MeshRenderer>()) {
            const Engine::Bounds b = box->worldBounds();
            // The ground plane is x and z, so the box's z becomes the second coordinate. Extents
            // are half sizes and are doubled: 30 by 20 gives a map of 60 by 40.
            GameData::g_v2MapCenter = {LockStep::Fix64(b.center.x), LockStep::Fix64(b.center.z)};
            GameData::g_v2MapSize = {LockStep::Fix64(2 * b.extents.x), LockStep::Fix64(2 * b.extents.z)};
        } else {
            EngineTools::LogError("BattleLogicMB: \"CameraView\" of map \"" + MapLevel->name() +
                                  "\" has no mesh renderer: the map keeps its measures");
        }
        // After the map's measures: the fog grid lies around the map centre.
        if (const auto* size = view->getComponent<HotFix_Common::MiniMapCameraSize>()) {
            GameData::g_fMiniMapCameraSize = size->CameraSize;
            if (FogInit)
                FogInit(size->FogX, size->FogY);
        }
        // Hidden only after its bounds and its size component have been read.
        view->setActive(false);
    } else {
        EngineTools::LogError("BattleLogicMB: map \"" + MapLevel->name() +
                              "\" has no \"CameraView\": the map keeps its measures");
    }
    // Reached with or without a \"CameraView\", so no camera move of an earlier battle carries
    // over.
    GameData::g_v3CameraMoveTo = Engine::Vector3::zero();
    GameData::g_v3CameraForceMoveTo = Engine::Vector3::zero();
    if (Engine::GameObject* rect = Child(*MapLevel, "CameraFollowRect")) {
        // A camera step set by the owner wins; the main camera is searched only when there is
        // none. Without either, or without a mesh renderer on the rectangle, no bounds are set.
        HotFix_Common::CameraFollow* follow = Camera;
        if (!follow)
            if (Engine::Camera* main = MapLevel->runtime().rendering().mainCamera())
                follow = main->gameObject().getComponent<HotFix_Common::CameraFollow>();
        if (const auto* box = rect->getComponent<Engine::MeshRenderer>(); follow && box)
            follow->InitMoveBounds(*box);
        rect->setActive(false);
    }
}

HotFix_Common::BattleLogic* BattleLogicMB::getBattleLogic() const
{
    return m_session ? m_session->LogicOrNull() : nullptr;
}

} // namespace HotFix_View
