/*
 * Collects the marked hit effects under a root, then hides each one and moves it back under its
 * bullet view if that view still lives.
 */
#include "scene/pool/BulletHitViewCache.h"

#include "scene/detail/SceneFind.h"

#include "engine/Transform.h"

#include <vector>

namespace HotFix_Common {

void BulletHitViewCache::ReturnAll(Engine::GameObject& root)
{
    std::vector<BulletHitViewCache*> marked;
    // The whole list is gathered first, because the reparenting below changes the tree being
    // searched.
    FindAllInChildren(root, marked);
    for (BulletHitViewCache* each : marked) {
        Engine::GameObject* view = each->bulletController.get();
        if (!view || view->isPendingDestroy())
            continue;
        each->gameObject().setActive(false);
        each->transform().setParent(&view->transform(), false);
    }
}

} // namespace HotFix_Common
