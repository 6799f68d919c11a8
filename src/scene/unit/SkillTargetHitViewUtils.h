#pragma once
// Hit effects kept ready for one skill target (scene component on an object
// named by the target's id under the skill's view object; the unit view
// binds it once per target when the view is built). For every hit skin of
// the target it keeps one loaded object parked at the rest position, so a
// hit shows at once, and it asks the bullet-view pool for the views the
// target's shots will need. HitView marks a loaded hit effect. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace HotFix_Common {

class PoolLoader;
class SkillTargetData;

// Marks a loaded hit effect; no fields or behaviour.
class HitView : public Engine::Component {};

class SkillTargetHitViewUtils : public Engine::Component {
public:
    using Callback = std::function<void(Engine::GameObject&)>;
    static inline const std::string HitBundle = "ani/bullets";

    // Binds the target (both ways), loads a ready object per hit skin of type
    // Hit and asks the bullet pool for the target's views in advance: one
    // per split entry (else one), plus one per hit-split entry. Binding
    // anew clears the destroyed mark.
    void SetSkill(SkillTargetData& skillTargetData);
    // The ready object of `skin` to `callback` (it becomes the caller's) and a
    // replacement loaded; without one ready, a load for the callback.
    void GetHitView(const std::string& skin, Callback callback);
    // Every later load is destroyed when it arrives.
    void SetDestroy() noexcept { m_bDestroied = true; }

    // Where hit effects come from (default: the shipped bundles).
    void SetLoader(std::shared_ptr<PoolLoader> loader) { m_loader = std::move(loader); }

    [[nodiscard]] const SkillTargetData* Target() const noexcept { return m_skillTargetData; }
    [[nodiscard]] bool Destroyed() const noexcept { return m_bDestroied; }
    [[nodiscard]] const std::map<std::string, Engine::Handle<HitView>>& CacheHits() const noexcept
    {
        return m_CacheHits;
    }

protected:
    void onDestroy() override { m_bDestroied = true; }

private:
    void InitSkillHits();
    void InitSkillBulletView();
    void CreateObject(const std::string& bundle, const std::string& skin, Callback callback);
    [[nodiscard]] PoolLoader& Loader();

    std::map<std::string, Engine::Handle<HitView>> m_CacheHits;
    SkillTargetData* m_skillTargetData = nullptr;
    bool m_bDestroied = false;
    std::shared_ptr<PoolLoader> m_loader;
};

} // namespace HotFix_Common
