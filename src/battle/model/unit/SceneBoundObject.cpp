// sim-float: the render placement works on the engine's float vectors; the simulation never reads it back
#include "battle/model/unit/SceneBoundObject.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/RayCaster.h"

#include <algorithm>
#include <optional>

namespace HotFix_Common {

const std::uint32_t SceneBoundObject::mask = Engine::RayCaster::LayerBit(9);
const Engine::RayCaster* SceneBoundObject::s_groundRayCaster = nullptr;

namespace {

// The ground height under `at`: a ray from 10 above, 20 long, downward.
std::optional<float> groundHeight(const Engine::Vector3& at)
{
    // Without a caster, or when the ray hits nothing, the ground is unknown and the caller falls
    // back on the logic height.
    const Engine::RayCaster* caster = SceneBoundObject::s_groundRayCaster;
    if (!caster)
        return std::nullopt;
    const auto hit =
        caster->Raycast(at + Engine::Vector3{0.0F, 10.0F, 0.0F}, Engine::kDown, 20.0F, SceneBoundObject::mask);
    if (!hit)
        return std::nullopt;
    return hit->point.y;
}

} // namespace

void SceneBoundObject::updateRenderPosition(RenderFraction interpolation)
{
    if (!m_sceneObject || m_bKilled || !m_bIsInBattle)
        return;
    const auto current = m_fixv3LogicPosition.ToVector3<Engine::Vector3>();
    Engine::Vector3 placed = current;
    const std::optional<float> ground = groundHeight(current);
    // A fraction of 0, or a unit that cannot move, is placed at the current logic position without
    // blending.
    if (interpolation != 0.0F && m_movable) {
        const float t = interpolation < 0.0F ? 0.0F : std::min(interpolation, 1.0F);
        const auto last = m_fixv3LastLogicPosition.ToVector3<Engine::Vector3>();
        // Blends between the last two logic positions: from 2 to 4 at t = 0.25 gives 2.5. A
        // fraction outside 0 to 1 was clamped, so the model does not overshoot.
        placed.x = last.x + t * (current.x - last.x);
        placed.z = last.z + t * (current.z - last.z);
        placed.y = ground ? *ground : last.y + t * (current.y - last.y);
    } else if (ground) {
        placed.y = *ground;
    }
    m_sceneObject->transform().setLocalPosition(placed);
}

// The last logic position stays as it was, so updateRenderPosition can still blend from it.
void SceneBoundObject::SetLogicPosition(LockStep::FixVector3 pos, bool) { m_fixv3LogicPosition = pos; }

void SceneBoundObject::destroySceneObject()
{
    if (m_sceneObject) {
        m_sceneObject->destroy();
        // Cleared so that a second call does nothing and updateRenderPosition returns early.
        m_sceneObject = nullptr;
    }
}

} // namespace HotFix_Common
