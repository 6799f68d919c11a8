#pragma once
// The battle's object pool by name: unit views, skeletal hit animations and
// other battle objects are loaded once, parked (inactive, children of the
// pool object, at GameConfig::InvalidPosition, muted) and handed out again,
// oldest first, to whoever asks for the same name. A hit is handed over
// synchronously, inside the get call; only a miss waits for its load.
//
// Unit views are built the first time one of a skin is needed: the view
// template of the unit's kind, then its visual, placed under a holder named
// after the skin. m_nCachingAmount counts the unit-view loads in flight and
// falls on every path a load can end on (arrived, failed, dropped, the view
// destroyed meanwhile). A view whose template or visual does not load is
// still handed over, with a placeholder child, so that its unit has a view
// and the battle leaves its readiness wait.
//
// One pool object per runtime (SingletonAutoComponent), kept across scenes.
// Main thread.

#include "scene/pool/PoolLoader.h"

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "services/util/SingletonAutoComponent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class BattleUnitObject;
class UnitBase;

class LoadPreloadRes : public SingletonAutoComponent<LoadPreloadRes> {
public:
    using Callback = std::function<void(Engine::GameObject&)>;
    using ProgressCallback = std::function<void(float)>;

    // The bundle of the unit view templates and of the structure models.
    static inline const std::string kTemplateBundle = "templates/battle";
    // The view template of each unit kind, in kTemplateBundle.
    static inline const std::string kUnitTemplate = "unit";
    static inline const std::string kBuildingTemplate = "unit-building";
    static inline const std::string kCrystalTemplate = "unit-crystal";
    static inline const std::string kMagicTemplate = "unit-magic";
    static inline const std::string kTreasureTemplate = "unit-treasure";

    // A unit-view load is in flight.
    [[nodiscard]] bool Caching() const noexcept { return m_nCachingAmount > 0; }
    [[nodiscard]] std::int32_t CachingAmount() const noexcept { return m_nCachingAmount; }

    // Calls `callback` with 1 at once, then warms the pool with the shared
    // bullet animations "copy1" and "copy2" of "ani/bullets".
    void InitMagic(Engine::Transform* parent, ProgressCallback callback);

    // A view of the unit's skin: the oldest parked one, activated, at once;
    // else a new one (CacheUnit).
    void GetCachedUnit(const BattleUnitObject& unit, Callback callback);
    void GetCachedUnit(const UnitBase& definition, const std::string& skin, Callback callback);
    // With `object`: parks it under the unit's skin (or hands it to
    // `callback`); without: builds a view of the unit's kind.
    void CacheUnit(const BattleUnitObject& unit, Engine::GameObject* object, Callback callback);
    void CacheUnit(const UnitBase& definition, const std::string& skin, Engine::GameObject* object, Callback callback);

    // The oldest parked record of `name` (left inactive), else a new one.
    void GetCachedSkeletonAnimation(const std::string& bundle, const std::string& name, Callback callback);
    void CacheSkeletonAnimation(const std::string& bundle, const std::string& name, Engine::GameObject* object,
                                Callback callback);
    // The oldest parked instance of template `name`, activated, else a new one.
    void GetCachedSceneObject(const std::string& bundle, const std::string& name, Callback callback);
    void CacheSceneObject(const std::string& bundle, const std::string& name, Engine::GameObject* object,
                          Callback callback);

    [[nodiscard]] bool HasCached(const std::string& name) const;
    [[nodiscard]] std::size_t ParkedCount(const std::string& name) const;

    // The end of every caching operation: `object` deactivated, then handed
    // to `callback`, or parked under `name` without one.
    void _CacheSceneObject(const std::string& name, Engine::GameObject* object, Callback callback);

    // Destroys every parked object.
    void Clear();

    // Where the pieces come from (default: PoolLoader::Bundles()).
    void SetLoader(std::shared_ptr<PoolLoader> loader) { m_loader = std::move(loader); }
    // The loader in use; the unit views load their own parts (shadows,
    // lights, the tower's figures) through it.
    [[nodiscard]] PoolLoader& Loader();
    // That loader, for the views' own loads.
    [[nodiscard]] std::shared_ptr<PoolLoader> SharedLoader()
    {
        (void)Loader();
        return m_loader;
    }

private:
    class CachingToken;
    enum class Kind { Soldier, Building, Crystal, Magic, Treasure };

    void BuildUnitView(Kind kind, const std::string& skin, Callback callback);
    void PlaceVisual(Kind kind, const std::string& skin, Engine::GameObject& view, Engine::GameObject* visual);
    // A parked object taken out (activated when `activate`), or none.
    [[nodiscard]] Engine::GameObject* TakeParked(const std::string& name, bool activate);

    std::map<std::string, std::vector<Engine::Handle<Engine::GameObject>>> CachedMagicList;
    ProgressCallback m_callback;
    std::int32_t m_nCachingAmount = 0;
    std::shared_ptr<PoolLoader> m_loader;
};

} // namespace HotFix_Common
