#include "services/util/GameUtility.h"

#include "services/util/EngineTools.h"
#include "services/util/RoutineManager.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

Engine::Routine setLayerLater(Engine::Handle<Engine::Transform> root, int layer, float delay)
{
    co_await Engine::WaitForSeconds{delay};
    GameUtility::DoSetLayer(root.get(), layer);
}

void checkLayer(int layer)
{
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("GameUtility: layer " + std::to_string(layer) + " outside 0..31");
}

} // namespace

Engine::Transform* GameUtility::GetChild(Engine::Transform* root, std::string_view path)
{
    return root ? root->find(path) : nullptr;
}

void GameUtility::SetLayer(Engine::Transform* root, int layer, float delay)
{
    checkLayer(layer);
    RoutineManager::DoRoutine(setLayerLater(Engine::Handle<Engine::Transform>(root), layer, delay));
}

void GameUtility::DoSetLayer(Engine::Transform* root, int layer)
{
    checkLayer(layer);
    if (root)
        root->gameObject().setLayerRecursively(layer);
}

void GameUtility::SetChildSceneObjectActive(Engine::Transform* transform, bool active)
{
    if (!transform)
        return;
    for (std::size_t i = 0; i < transform->childCount(); ++i)
        transform->child(i)->gameObject().setActive(active);
}

void GameUtility::UnloadScene(std::string_view sceneName)
{
    if (Engine::Runtime* runtime = Engine::Runtime::current())
        runtime->scenes().unloadSceneAsync(sceneName);
}

void GameUtility::UnloadSceneByExist(std::string_view sceneName)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime && runtime->scenes().sceneByName(sceneName))
        runtime->scenes().unloadSceneAsync(sceneName);
}

void GameUtility::UnloadOthersScene(std::string_view sceneName)
{
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (!runtime)
        return;
    // Names first: every unload takes its scene out of the loaded list at once.
    std::vector<std::string> names;
    for (std::size_t i = runtime->scenes().sceneCount(); i-- > 0;)
        names.push_back(runtime->scenes().sceneAt(i)->name());
    for (const std::string& name : names)
        if (name != sceneName)
            UnloadSceneByExist(name);
}
