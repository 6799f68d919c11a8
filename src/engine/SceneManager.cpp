/*
 * Turns load requests into built scenes and takes scenes down again. The loader's answer lands in
 * the arrivals list, and beginFrame builds from it. An unload removes the scene from the loaded
 * list at once but keeps it alive in the unloading list until finishUnloads, which has to follow
 * the frame's deferred destroys. Except inside a single load, the loaded list holds at least one
 * scene and the active pointer refers to one of them.
 */
#include "engine/SceneManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTemplates.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine {

// The persistent scene stays out of m_scenes, so a single load, the scene count and the lookups
// pass it by.
SceneManager::SceneManager(Runtime& runtime, std::string firstSceneName)
    : m_runtime(runtime), m_persistent(new Scene("DontDestroyOnLoad", true)),
      m_arrivals(std::make_shared<std::vector<Arrival>>())
{
    m_scenes.emplace_back(new Scene(std::move(firstSceneName), false));
    m_active = m_scenes.back().get();
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::sceneAt(std::size_t index) const noexcept
{
    return index < m_scenes.size() ? m_scenes[index].get() : nullptr;
}

Scene* SceneManager::sceneByName(std::string_view name) const noexcept
{
    for (const auto& scene : m_scenes)
        if (scene->name() == name)
            return scene.get();
    return nullptr;
}

// The pointer is only compared, so null, the persistent scene or one already unloading gives false
// and the active scene stays.
bool SceneManager::setActiveScene(Scene* scene) noexcept
{
    for (const auto& s : m_scenes)
        if (s.get() == scene) {
            m_active = scene;
            return true;
        }
    return false;
}

int SceneManager::addLoadedListener(LoadedListener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::removeLoadedListener(int id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    auto operation = std::make_shared<AsyncOperation>();
    // Without a loader an empty answer is queued, so the caller gets its operation back first and
    // the failure comes from the next beginFrame.
    if (!m_loader) {
        m_arrivals->push_back({name, mode, operation, std::nullopt});
        return operation;
    }
    // An answer that comes after the manager is gone finds no list and is dropped.
    std::weak_ptr<std::vector<Arrival>> arrivals = m_arrivals;
    m_loader->load(name, [arrivals, name, mode, operation](std::optional<nlohmann::json> description) {
        if (auto list = arrivals.lock())
            list->push_back({name, mode, operation, std::move(description)});
    });
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name)
{
    const auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [name](const auto& s) { return s->name() == name; });
    if (it == m_scenes.end()) {
        Log::error("SceneManager: cannot unload \"" + std::string(name) + "\": not loaded");
        return nullptr;
    }
    // Guarantees that a scene remains, so front() below is valid after the erase.
    if (m_scenes.size() == 1) {
        Log::error("SceneManager: cannot unload \"" + std::string(name) + "\": it is the only loaded scene");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    std::unique_ptr<Scene> scene = std::move(*it);
    m_scenes.erase(it);
    scene->m_loaded = false;
    if (m_active == scene.get())
        m_active = m_scenes.front().get();
    // destroy() is deferred, so the root list does not shrink while the index runs over it.
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        m_runtime.destroy(scene->root(i));
    m_unloading.push_back({std::move(scene), operation});
    return operation;
}

void SceneManager::beginFrame()
{
    if (m_loader)
        m_loader->update();
    if (m_arrivals->empty())
        return;
    // Swapped out first, because a callback run by build may start a load that answers at once;
    // that answer waits in the emptied list for the next frame.
    std::vector<Arrival> arrived;
    arrived.swap(*m_arrivals);
    for (Arrival& arrival : arrived)
        build(arrival);
}

void SceneManager::build(Arrival& arrival)
{
    if (!arrival.description) {
        Log::error("SceneManager: scene \"" + arrival.name + "\" could not be loaded");
        arrival.operation->complete(false);
        return;
    }
    // The whole description is checked before anything is destroyed, so a malformed one leaves the
    // current scenes as they are. An error "x" in the third node is logged as "objects[2].x".
    const nlohmann::json& description = *arrival.description;
    std::string error;
    if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array()) {
        error = "objects: missing or not an array";
    } else {
        const auto& objects = description["objects"];
        for (std::size_t i = 0; i < objects.size() && error.empty(); ++i)
            if (!ObjectTemplates::validate(objects[i], error))
                error = "objects[" + std::to_string(i) + "]." + error;
    }
    if (!error.empty()) {
        Log::error("SceneManager: scene \"" + arrival.name + "\": " + error);
        arrival.operation->complete(false);
        return;
    }

    if (arrival.mode == LoadSceneMode::Single) {
        // Old scenes go first, their objects told they are destroyed; objects
        // their callbacks create in them go with them.
        for (auto& scene : m_scenes)
            while (scene->rootCount() > 0)
                m_runtime.destroyImmediate(*scene->root(scene->rootCount() - 1));
        m_scenes.clear();
        m_active = nullptr;
    }
    m_scenes.emplace_back(new Scene(arrival.name, false));
    Scene* scene = m_scenes.back().get();
    if (!m_active)
        m_active = scene;

    const std::string source = "scene " + arrival.name;
    for (const auto& node : description["objects"])
        m_runtime.templates().instantiateInto(node, nullptr, scene, source);

    // A copy, since a listener may add or remove listeners: one added now waits for the next load,
    // one removed now still gets this call.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        if (!scene->isLoaded())
            break;
        // A listener's fault is logged; the others and the load's completion still run.
        try {
            listener(*scene, arrival.mode);
        } catch (const std::exception& e) {
            Log::error("scene " + arrival.name + ": a loaded listener failed: " + e.what());
        } catch (...) {
            Log::error("scene " + arrival.name + ": a loaded listener failed: an exception of unknown type");
        }
    }
    arrival.operation->complete(true);
}

void SceneManager::finishUnloads()
{
    if (m_unloading.empty())
        return;
    // An unload started by a destroy callback lands in the emptied list and finishes on the next
    // call.
    std::vector<Unloading> finished;
    finished.swap(m_unloading);
    for (Unloading& unloading : finished) {
        while (unloading.scene->rootCount() > 0)
            m_runtime.destroyImmediate(*unloading.scene->root(unloading.scene->rootCount() - 1));
        unloading.operation->complete(true);
    }
}

void SceneManager::destroyAll()
{
    // Destroy callbacks may create objects (a lazily made singleton, say):
    // repeat until every scene is empty, a few rounds at most.
    for (int round = 0; round < 8; ++round) {
        // If clearing the persistent scene creates an object in a loaded one, the second round
        // destroys it and the third finds nothing and stops.
        bool any = false;
        auto clear = [this, &any](Scene& scene) {
            while (scene.rootCount() > 0) {
                any = true;
                m_runtime.destroyImmediate(*scene.root(scene.rootCount() - 1));
            }
        };
        for (auto& scene : m_scenes)
            clear(*scene);
        for (auto& unloading : m_unloading)
            clear(*unloading.scene);
        clear(*m_persistent);
        if (!any)
            break;
    }
    for (Unloading& unloading : m_unloading)
        unloading.operation->complete(true);
}

} // namespace Engine
