#pragma once
// The mark on a hit-effect instance of the bullet view that made it (scene
// component on hit-effect templates): the view finds its hit effect again
// through it (SceneBulletController::getHitView). Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

namespace HotFix_Common {

class SceneBulletController;

class BulletHitViewCache : public Engine::Component {
public:
    Engine::Handle<SceneBulletController> bulletController;
};

} // namespace HotFix_Common
