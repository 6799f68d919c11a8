/*
 * Plays a named animation over a transform, reusing a finished object of that name when there is
 * one. Otherwise it creates an empty holder at once, and the loader's callback hangs the skeleton
 * under it, binds it, caches it and starts it. A holder enters the cache only in that callback, so
 * requests made during a load each start their own.
 */
#include "scene/text/FloatAnimationUtils.h"

#include "scene/pool/PoolLoader.h"
#include "scene/text/FloatAnimation.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/util/EngineTools.h"

namespace HotFix_Common {

void FloatAnimationUtils::Show(const std::string& animation, const std::string& skin, Engine::Transform* follow)
{
    auto [list, made] = m_cacheFloatAnimations.try_emplace(animation);
    // Handles of destroyed objects go first, so the loop below can use each one unchecked.
    std::erase_if(list->second, [](const auto& h) { return !h.alive(); });
    for (const Engine::Handle<FloatAnimation>& floating : list->second) {
        if (floating->Free()) {
            floating->Fly(follow, skin);
            return;
        }
    }
    Engine::GameObject* object = Engine::Runtime::current()->createObject("Float_" + animation);
    const Engine::Handle<FloatAnimation> self(object->addComponent<FloatAnimation>());
    // The target may vanish during the load; Fly then gets null and the clip plays without
    // following anything.
    const Engine::Handle<Engine::Transform> followed(follow);
    if (!s_loader)
        s_loader = PoolLoader::Bundles();
    s_loader->CreateSkeleton(Bundle, animation, [self, animation, skin, followed](Engine::GameObject* loaded) {
        FloatAnimation* floating = self.get();
        if (!floating) {
            if (loaded)
                loaded->destroy();
            return;
        }
        auto* skeleton = loaded ? loaded->getComponent<Engine::SkeletonAnimation>() : nullptr;
        if (!skeleton) {
            EngineTools::LogError("FloatAnimationUtils: skeleton \"" + animation + "\" of bundle \"" + Bundle +
                                  "\" not found");
            if (loaded)
                loaded->destroy();
            // The holder was made before the load, so a failed load has to remove it as well.
            floating->gameObject().destroy();
            return;
        }
        loaded->transform().setParent(&floating->transform(), false);
        loaded->transform().setLocalPosition({});
        floating->Bind(*skeleton);
        loaded->transform().setRotation(Engine::Quaternion::euler(40.0F, 0.0F, 0.0F));
        loaded->setLayerRecursively(kLayer);
        floating->gameObject().setName("Float_" + animation);
        // Looked up again by name, since Clear may have removed the entry made above while the
        // skeleton was loading.
        m_cacheFloatAnimations[animation].emplace_back(floating);
        floating->Fly(followed.get(), skin);
    });
}

void FloatAnimationUtils::Clear() { m_cacheFloatAnimations.clear(); }

} // namespace HotFix_Common
