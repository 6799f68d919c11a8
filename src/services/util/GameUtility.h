#pragma once
// Scene-tree and scene helpers. Main thread only.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string_view>

class GameUtility {
public:
    // The descendant of `root` at the slash-separated path of child names, or null.
    [[nodiscard]] static Engine::Transform* GetChild(Engine::Transform* root, std::string_view path);

    // The T of the descendant at `path`; null when the path is missing or it has no T.
    template <class T>
    [[nodiscard]] static T* GetChildComponent(Engine::Transform* root, std::string_view path)
    {
        Engine::Transform* child = GetChild(root, path);
        return child ? child->gameObject().getComponent<T>() : nullptr;
    }

    // Depth first: `transform` itself, then each child in order, each searched
    // the same way; the first T found (active or not), or null.
    template <class T>
    [[nodiscard]] static T* GetComponentInChildren(Engine::Transform* transform)
    {
        if (!transform)
            return nullptr;
        if (T* found = transform->gameObject().getComponent<T>())
            return found;
        for (std::size_t i = 0; i < transform->childCount(); ++i)
            if (T* found = GetComponentInChildren<T>(transform->child(i)))
                return found;
        return nullptr;
    }

    // The first ancestor of `transform` (not itself) that has a T, or null.
    template <class T>
    [[nodiscard]] static T* GetComponentInParent(Engine::Transform* transform)
    {
        for (Engine::Transform* t = transform ? transform->parent() : nullptr; t; t = t->parent())
            if (T* found = t->gameObject().getComponent<T>())
                return found;
        return nullptr;
    }

    // After `delay` game seconds (0 or less: the next frame), on the routine
    // host, sets the layer of `root` and of every descendant; nothing when
    // `root` is gone by then. Throws std::invalid_argument for a layer
    // outside 0..31.
    static void SetLayer(Engine::Transform* root, int layer, float delay);
    // The same at once; nothing for no root.
    static void DoSetLayer(Engine::Transform* root, int layer);
    // Activates or deactivates every direct child; nothing for no transform.
    static void SetChildSceneObjectActive(Engine::Transform* transform, bool active);

    // Starts unloading the named scene (a scene that is not loaded is logged).
    static void UnloadScene(std::string_view sceneName);
    // The same, only when a loaded scene has that name.
    static void UnloadSceneByExist(std::string_view sceneName);
    // From the last loaded scene to the first, unloads every scene whose name differs.
    static void UnloadOthersScene(std::string_view sceneName);
};
