/*
 * Instantiates one template, passes the lightmap store found on the new object to the static
 * loader, and then sets the runtime's lightmap mode, a step outside the branch so that a failed
 * load does not skip it.
 */
#include "tools/scripts/TestScript.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/quality/Lightmaps.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

void TestScript::start()
{
    Engine::Runtime& runtime = gameObject().runtime();
    // The template's absence is logged by the templates.
    if (Engine::GameObject* made = runtime.templates().instantiate(obj1)) {
        if (const auto* store = made->getComponent<Engine::LightmapStore>())
            Engine::LightmapStore::Load({store});
        else
            EngineTools::LogError("TestScript: \"" + obj1 + "\" carries no saved lightmaps");
    }
    runtime.lightmaps().setMode(Engine::Lightmaps::Mode::NonDirectional);
}

} // namespace HotFix_Common
