/*
 * Writes a scene's sun and ambient light into the runtime's render settings, once, from the
 * component's fields. Later changes to those fields have no effect, since start alone reads them.
 */
#include "tools/scripts/LightingMapUtils.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

void LightingMapUtils::start()
{
    Engine::RenderSettings& settings = gameObject().runtime().renderSettings();
    Engine::Transform* child = transform().findChild("Directional Light");
    Engine::Light* sun = child ? child->gameObject().getComponent<Engine::Light>() : nullptr;
    if (!sun)
        EngineTools::LogError("LightingMapUtils on \"" + gameObject().name() +
                              "\": no light on a child \"Directional Light\"");
    // Also reached with a null sun after the error above, which replaces any sun set before; the
    // ambient set-up still follows.
    settings.setSun(sun);
    settings.setAmbientMode(ambientMode);
    switch (ambientMode) {
    case Engine::RenderSettings::AmbientMode::Skybox:
        settings.setSkybox(skyBox);
        break;
    case Engine::RenderSettings::AmbientMode::Trilight:
        settings.setAmbientSkyColor(skyColor);
        settings.setAmbientGroundColor(groundColor);
        settings.setAmbientEquatorColor(equatorColor);
        break;
    case Engine::RenderSettings::AmbientMode::Flat:
        // The flat mode takes its single colour from the sky colour; the equator and ground fields
        // are ignored.
        settings.setAmbientSkyColor(skyColor);
        break;
    case Engine::RenderSettings::AmbientMode::Custom:
        break;
    }
}

} // namespace HotFix_Common
