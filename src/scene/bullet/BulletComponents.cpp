/*
 * Enters the bullet components in the registry, each under a prefixed and a bare name, so that
 * either form finds the same class.
 */
#include "scene/bullet/BulletComponents.h"

#include "scene/bullet/BulletChangeColor.h"
#include "scene/bullet/ProjectileMover.h"
#include "scene/bullet/SceneBulletController.h"
#include "scene/bullet/SceneBulletViewManager.h"
#include "scene/pool/BulletHitViewCache.h"

#include "engine/ComponentRegistry.h"

#include <string>

namespace HotFix_Common {

void RegisterBulletComponents(Engine::ComponentRegistry& registry)
{
    for (const std::string prefix : {"HotFix_Common.", ""}) {
        // The keys of the first two leave out "Scene": "BulletViewManager" makes a
        // SceneBulletViewManager, so renaming a class must not change its key.
        registry.add<SceneBulletViewManager>(prefix + "BulletViewManager");
        registry.add<SceneBulletController>(prefix + "BulletController");
        registry.add<ProjectileMover>(prefix + "ProjectileMover");
        registry.add<BulletHitViewCache>(prefix + "BulletHitViewCache");
        registry.add<BulletChangeColor>(prefix + "BulletChangeColor");
    }
}

} // namespace HotFix_Common
