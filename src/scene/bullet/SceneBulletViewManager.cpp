/*
 * Hands out bullet views by skin, reusing a free one or building a new object tree. A request
 * searches the cached handles first; when none is free it asks the loader for the template, whose
 * callback builds, caches and delivers the view. Nothing is handed back here: a cached view counts
 * as available again once its own Free() says so.
 */
#include "scene/bullet/SceneBulletViewManager.h"

#include "scene/bullet/SceneBulletController.h"
#include "scene/detail/SceneLog.h"
#include "scene/pool/PoolLoader.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace HotFix_Common {

void SceneBulletViewManager::awake()
{
    m_instance = this;
    gameObject().setName("BulletViewManager");
}

void SceneBulletViewManager::onDestroy()
{
    m_bDestroied = true;
    // A newer manager may already have registered itself in awake, and its entry must survive the
    // end of this one.
    if (m_instance.get() == this)
        m_instance.reset();
}

const std::shared_ptr<PoolLoader>& SceneBulletViewManager::Loader()
{
    if (!m_loader)
        m_loader = PoolLoader::Bundles();
    return m_loader;
}

void SceneBulletViewManager::GetBullet(std::string_view skin, std::function<void(BulletController&)> callback)
{
    if (const auto found = CachedBullets.find(skin); found != CachedBullets.end()) {
        // Handles of destroyed views go first, since the loop below dereferences them without a
        // check.
        std::erase_if(found->second, [](const auto& h) { return !h.alive(); });
        for (const Engine::Handle<SceneBulletController>& view : found->second) {
            if (view->Free()) {
                if (callback)
                    callback(*view.get());
                // Leaving at once matters: the callback may come back into this pool and change
                // the vector being walked.
                return;
            }
        }
    }
    CreateBullet(std::string(skin), std::move(callback));
}

void SceneBulletViewManager::Clear() { CachedBullets.clear(); }

void SceneBulletViewManager::CreateBullet(const std::string& skin, std::function<void(BulletController&)> callback)
{
    // The callback holds a handle instead of a bare this, so it can tell when the manager has gone
    // before the template arrives.
    const Engine::Handle<SceneBulletViewManager> self(this);
    Loader()->Instantiate(TemplateBundle, skin, [self, skin, callback](Engine::GameObject* instance) {
        if (!instance) {
            LogErrorOnce("BulletViewManager: bullet template \"" + skin + "\" of bundle \"" + TemplateBundle +
                         "\" not found: those bullets fly unseen");
            // The requester's callback is not called on this path.
            return;
        }
        SceneBulletViewManager* manager = self.get();
        if (!manager || manager->m_bDestroied) {
            // Nothing else will adopt the instance, so it would stay behind without this.
            instance->destroy();
            return;
        }
        Engine::Runtime& runtime = manager->gameObject().runtime();
        Engine::GameObject* root = runtime.createObject(skin, &manager->transform());
        auto* controller = root->addComponent<SceneBulletController>();
        controller->loader = manager->Loader();
        Engine::GameObject* view = runtime.createObject("view", &root->transform());
        view->transform().setLocalPosition({});
        view->transform().setLocalRotation(Engine::Quaternion::identity());
        instance->transform().setParent(&view->transform(), false);
        instance->transform().setLocalPosition({});
        instance->transform().setLocalRotation(Engine::Quaternion::identity());
        instance->setName(skin);
        controller->projectileParticle = instance;
        root->setActive(false);
        manager->CachedBullets[skin].emplace_back(controller);
        if (callback)
            callback(*controller);
    });
}

} // namespace HotFix_Common
