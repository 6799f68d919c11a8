/*
 * Recolours a trail for a side and restarts it by switching its object off, then on again through
 * a routine on the shared host. While the kept routine handle is unfinished, another colour change
 * replaces the gradient but starts no second routine.
 */
#include "scene/effect/TrailRendererChangeColor.h"

#include "engine/GameObject.h"
#include "engine/effects/EffectFields.h"
#include "engine/effects/LineRenderer.h"
#include "services/util/RoutineManager.h"

namespace HotFix_Common {

namespace {

// On the routine host: the object's own routines stop while it is inactive.
Engine::Routine ActivateNextFrame(Engine::Handle<Engine::GameObject> object)
{
    co_await Engine::nextFrame;
    // The handle is resolved after the wait, because the object may have been destroyed during
    // that frame.
    if (Engine::GameObject* o = object.get())
        o->setActive(true);
}

} // namespace

void TrailRendererChangeColor::deserialize(const nlohmann::json& fields)
{
    ChangeMagicColor::deserialize(fields);
    Engine::readField(fields, "Blue", Blue, Engine::readGradient);
    Engine::readField(fields, "Red", Red, Engine::readGradient);
}

void TrailRendererChangeColor::SetColor(ColorSide side)
{
    auto* trail = gameObject().getComponent<Engine::TrailRenderer>();
    if (!trail)
        return;
    trail->colorGradient = IsBlue(side) ? Blue : Red;
    gameObject().setActive(false);
    if (!ReactivationPending())
        m_reactivate = RoutineManager::DoRoutine(ActivateNextFrame(&gameObject()));
}

} // namespace HotFix_Common
