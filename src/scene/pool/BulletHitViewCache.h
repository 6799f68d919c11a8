#pragma once
// The mark on a hit-effect instance of the bullet view that made it (scene
// component on hit-effect templates). A hit effect stays under its target's
// hit point after its bullet view is free; when the target's view is parked
// in the pool the effect goes back under its bullet view, whose next hit
// finds it again (SceneBulletController::getHitView). Main thread.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace HotFix_Common {

class BulletHitViewCache : public Engine::Component {
public:
    // The root object of the bullet view the effect belongs to, or none.
    Engine::Handle<Engine::GameObject> bulletController;

    // Moves every marked effect below `root` that names a live bullet view
    // back under that view, hidden.
    static void ReturnAll(Engine::GameObject& root);
};

} // namespace HotFix_Common
