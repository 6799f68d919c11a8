#pragma once
// The pool of place-card animations, on the map's "PlaceCardAnimationManager"
// object: the effect that flies from the hero's hand to where a card lands.
// It makes five of the default animation while the map loads; the hero view
// takes animations by name (inactive: the receiver places and activates
// them) and the flight gives them back when it lands. Main thread; one
// manager at a time (the latest started).

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace HotFix_Common {

class PoolLoader;

class PlaceCardAnimationManager : public Engine::Component {
public:
    using Callback = std::function<void(Engine::GameObject&)>;

    static inline const std::string DefaultAnimationName = "NormalAnimation";
    static constexpr int kDefaultCount = 5;

    // The started manager; null when there is none.
    [[nodiscard]] static PlaceCardAnimationManager* getInstance() noexcept { return m_instance.get(); }

    // A parked animation of that name to `callback`, first parked first, or
    // a new one made for it.
    void GetAnimation(const std::string& animationName, Callback callback);
    // Parks an animation that has finished.
    void CacheAnimation(Engine::GameObject& animation);
    // Instantiates the template `animationName` of the battle templates: named
    // so, under this manager, inactive; to `callback`, else parked. A missing
    // template is logged once per name.
    void CreateAnimation(const std::string& animationName, Callback callback);

    // Where templates come from (default: the shipped bundles); set before it starts.
    void SetLoader(std::shared_ptr<PoolLoader> loader) { m_loader = std::move(loader); }

    [[nodiscard]] const std::vector<Engine::Handle<Engine::GameObject>>& CachedAnimations() const noexcept
    {
        return m_cachedAnimations;
    }

protected:
    void start() override;

private:
    [[nodiscard]] PoolLoader& Loader();

    static inline Engine::Handle<PlaceCardAnimationManager> m_instance;
    std::vector<Engine::Handle<Engine::GameObject>> m_cachedAnimations;
    std::shared_ptr<PoolLoader> m_loader;
    std::set<std::string> m_missing; // template names logged as missing
};

} // namespace HotFix_Common
