#pragma once
// The loaded scenes: loading by name (single or additive) through the
// SceneLoader, unloading, the active scene that new objects go to, the
// persistent "DontDestroyOnLoad" scene, and the scene-loaded callbacks.
// Owned by the Runtime. Main thread only.
//
// A single load destroys every loaded scene (not the persistent one) when the
// new scene arrives; the new scene becomes the active one. An additive load
// adds the scene beside the others. Scenes arrive at the start of a frame:
// then the scene-loaded listeners run, then the operation completes.

#include "engine/AsyncOperation.h"
#include "engine/SceneLoader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;
class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;

    SceneManager(Runtime& runtime, std::string firstSceneName);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void setLoader(std::shared_ptr<SceneLoader> loader) { m_loader = std::move(loader); }
    [[nodiscard]] SceneLoader* loader() const noexcept { return m_loader.get(); }

    // Starts loading `name`. A scene the loader does not know is logged and
    // the operation completes unsuccessfully; nothing else changes.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadSceneMode mode);
    // Starts unloading the first loaded scene of that name: its objects are
    // destroyed at the end of the frame, when the operation completes. Null
    // (logged) when no such scene is loaded or it is the only loaded scene.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

    // Loaded scenes in load order (not the persistent one, not those unloading).
    [[nodiscard]] std::size_t sceneCount() const noexcept { return m_scenes.size(); }
    [[nodiscard]] Scene* sceneAt(std::size_t index) const noexcept;
    [[nodiscard]] Scene* sceneByName(std::string_view name) const noexcept;
    [[nodiscard]] Scene* activeScene() const noexcept { return m_active; }
    // False when `scene` is not loaded.
    bool setActiveScene(Scene* scene) noexcept;
    [[nodiscard]] Scene& persistentScene() noexcept { return *m_persistent; }

    int addLoadedListener(LoadedListener listener);
    void removeLoadedListener(int id);

private:
    friend class Runtime;

    struct Arrival {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        std::optional<nlohmann::json> description;
    };
    struct Unloading {
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    // Runtime's frame steps.
    void beginFrame();    // pump the loader, build the arrived scenes
    void finishUnloads(); // after the deferred destroys
    void destroyAll();    // shutdown
    void build(Arrival& arrival);

    Runtime& m_runtime;
    std::shared_ptr<SceneLoader> m_loader;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<Unloading> m_unloading;
    // Shared with the loaders' callbacks, which may outlive this manager.
    std::shared_ptr<std::vector<Arrival>> m_arrivals;
    std::vector<std::pair<int, LoadedListener>> m_listeners;
    Scene* m_active = nullptr;
    int m_nextListenerId = 1;
};

} // namespace Engine
