/*
 * Leaves particles along the path of a moving object by comparing its position with the one stored
 * the frame before. start finds and configures the particle system and stores the first position;
 * without a system, update returns at once.
 */
#include "tools/scripts/DragTrail.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "scene/detail/SceneFind.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

void DragTrail::start()
{
    particleSystem = FindInChildren<Engine::ParticleSystem>(gameObject());
    if (!particleSystem) {
        EngineTools::LogError("DragTrail on \"" + gameObject().name() + "\": no particle system below it");
        return;
    }
    mainModule = &particleSystem->main;
    mainModule->startLifetime = 5.0f;
    mainModule->startSpeed = 0.0f;
    mainModule->startSize = 0.2f;
    mainModule->startColor = Engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    particleSystem->stop();
    lastPosition = transform().position();
}

void DragTrail::update()
{
    if (!particleSystem)
        return;
    const Engine::Vector3 now = transform().position();
    const Engine::Vector3 moved = now - lastPosition;
    // Compared as squares to spare a root: 1e-10 is a distance of 1e-5, so a step of 0.001 (1e-6
    // squared) counts as movement.
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z >= 1e-10f) {
        particleSystem->transform().setPosition(lastPosition);
        particleSystem->play();
    }
    lastPosition = transform().position();
}

} // namespace HotFix_Common
