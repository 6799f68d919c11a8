#pragma once
// The pool of bullet views by skin name (scene component "BulletViewManager",
// one per battle, on the object the battle scene makes under the map
// object). A request takes the first free view of its skin, in creation
// order, or builds a new one from the skin's template of the battle template
// bundle. The current manager is reached through getInstance; the scene's
// view set hands the model to it. Main thread.

#include "battle/view/BulletController.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace HotFix_Common {

class PoolLoader;
class SceneBulletController;

class SceneBulletViewManager final : public Engine::Component, public BulletViewManager {
public:
    static inline const std::string TemplateBundle = "prefab/battle";

    // The first free view of `skin` to `callback` at once, else a new one
    // when it is built (never after this manager is gone). Without a
    // callback only a new view is built when none of the skin is free.
    void GetBullet(std::string_view skin, std::function<void(BulletController&)> callback) override;
    // Forgets every view (the model destroyed the live bullets' roots).
    void Clear() override;
    // Builds a view of `skin`: root "skin" with this controller, its child
    // "view", the template instance under that; inactive and free.
    void CreateBullet(const std::string& skin, std::function<void(BulletController&)> callback);

    // The manager of the running battle, or none.
    [[nodiscard]] static SceneBulletViewManager* getInstance() noexcept { return m_instance.get(); }
    // Where the templates come from (default: the shipped bundles).
    void SetLoader(std::shared_ptr<PoolLoader> loader) { m_loader = std::move(loader); }
    [[nodiscard]] const std::shared_ptr<PoolLoader>& Loader();

    [[nodiscard]] const std::map<std::string, std::vector<Engine::Handle<SceneBulletController>>, std::less<>>& Cached()
        const noexcept
    {
        return CachedBullets;
    }
    [[nodiscard]] bool Destroyed() const noexcept { return m_bDestroied; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool m_bDestroied = false;
    std::map<std::string, std::vector<Engine::Handle<SceneBulletController>>, std::less<>> CachedBullets;
    std::shared_ptr<PoolLoader> m_loader;
    static inline Engine::Handle<SceneBulletViewManager> m_instance;
};

} // namespace HotFix_Common
