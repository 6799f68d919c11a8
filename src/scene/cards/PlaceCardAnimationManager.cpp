/*
 * Keeps finished card animations parked in a list and lends them out by object name, asking the
 * loader for a new one when no parked one matches. Start, a miss in GetAnimation and outside
 * callers share one creation path, and the callback decides whether its result is handed over or
 * parked. CacheAnimation closes the loop by hiding an object and listing it again. The callback
 * may run during the call or later, since a new object arrives through the loader's own callback.
 */
#include "scene/cards/PlaceCardAnimationManager.h"

#include "scene/cards/PlaceAnimation.h"
#include "scene/pool/PoolLoader.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/assets/ABManager.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

PoolLoader& PlaceCardAnimationManager::Loader()
{
    // Fetched on first use, so a loader set before start() also serves the animations made there.
    if (!m_loader)
        m_loader = PoolLoader::Bundles();
    return *m_loader;
}

void PlaceCardAnimationManager::start()
{
    m_instance = this;
    gameObject().setName("PlaceCardAnimationManager");
    // With a null callback each finished object goes into the parked list.
    for (int i = 0; i < kDefaultCount; ++i)
        CreateAnimation(DefaultAnimationName, nullptr);
}

void PlaceCardAnimationManager::GetAnimation(const std::string& animationName, Callback callback)
{
    // Parked objects that went with their scene are dropped on the way.
    std::erase_if(m_cachedAnimations, [](const auto& h) { return !h.alive(); });
    const auto found = std::find_if(m_cachedAnimations.begin(), m_cachedAnimations.end(),
                                    [&](const auto& h) { return h->name() == animationName; });
    if (found == m_cachedAnimations.end()) {
        CreateAnimation(animationName, std::move(callback));
        return;
    }
    // The object is taken out of its iterator and off the list before the callback runs, so a
    // callback that parks or requests animations cannot disturb this search or be given the same
    // object.
    Engine::GameObject& animation = **found;
    m_cachedAnimations.erase(found);
    if (callback)
        callback(animation);
}

void PlaceCardAnimationManager::CacheAnimation(Engine::GameObject& animation)
{
    if (auto* place = animation.getComponent<PlaceAnimation>()) {
        // The flash goes back under its animation first, so that it is hidden and lent out
        // together with it.
        if (Engine::GameObject* flash = place->muzzle.get())
            flash->transform().setParent(&place->transform(), false);
        // An animation that names its own parking place is hidden there and stays out of this
        // list.
        if (Engine::Transform* parking = place->Manager.get()) {
            animation.transform().setParent(parking);
            animation.setActive(false);
            return;
        }
    }
    animation.transform().setParent(&transform());
    animation.setActive(false);
    const Engine::Handle<Engine::GameObject> handle(&animation);
    // Parking the same object twice keeps one entry; two would lend it to two flights at once.
    if (std::find(m_cachedAnimations.begin(), m_cachedAnimations.end(), handle) == m_cachedAnimations.end())
        m_cachedAnimations.push_back(handle);
}

void PlaceCardAnimationManager::CreateAnimation(const std::string& animationName, Callback callback)
{
    // The loader may answer after this manager is gone, so the lambda holds a handle and not a
    // bare this.
    const Engine::Handle<PlaceCardAnimationManager> self(this);
    Loader().Instantiate(ABManager::TemplateBattle, animationName,
                         [self, animationName, callback = std::move(callback)](Engine::GameObject* made) {
                             PlaceCardAnimationManager* pool = self.get();
                             if (!made) {
                                 // Once per name: every placement asks again.
                                 if (pool && pool->m_missing.insert(animationName).second)
                                     EngineTools::LogError("PlaceCardAnimationManager: template \"" + animationName +
                                                           "\" of bundle \"" + ABManager::TemplateBattle +
                                                           "\" not found");
                                 return;
                             }
                             // With no manager left to own or park it, the new object is destroyed
                             // and the callback is not called.
                             if (!pool) {
                                 made->destroy();
                                 return;
                             }
                             // GetAnimation searches by object name, so the template name has to
                             // be set before the object is parked.
                             made->setName(animationName);
                             made->transform().setParent(&pool->transform(), false);
                             made->setActive(false);
                             if (callback)
                                 callback(*made);
                             else
                                 pool->m_cachedAnimations.emplace_back(made);
                         });
}

} // namespace HotFix_Common
