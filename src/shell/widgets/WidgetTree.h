#pragma once
// Scene-tree walks shared by the shell's widgets: the components of a kind
// on an object and its active descendants in hierarchy order, a descendant
// found by name at any depth, a copy of an object's subtree, and moves
// that the canvas layout keeps.

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string_view>
#include <vector>

namespace WidgetTree {

// Every T on `root`'s object and on the descendants active in the
// hierarchy, depth first in child order; an inactive object hides its subtree.
template <class T>
void CollectActive(const Engine::Transform& root, std::vector<T*>& out)
{
    const Engine::GameObject& object = root.gameObject();
    for (T* found : object.getComponents<T>())
        out.push_back(found);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const Engine::GameObject* child = object.child(i);
        if (child->activeSelf())
            CollectActive(child->transform(), out);
    }
}

template <class T>
[[nodiscard]] std::vector<T*> CollectActive(const Engine::Transform& root)
{
    std::vector<T*> out;
    CollectActive(root, out);
    return out;
}

// The first descendant of `root` (not itself) named `name`, depth first; null when none.
[[nodiscard]] Engine::Transform* FindDescendant(const Engine::Transform& root, std::string_view name);

// A copy of `source` and its subtree under `parent`: names, active flags,
// layers, local placement, rectangles, images and texts. Other components
// are not copied.
Engine::GameObject* CopySubtree(const Engine::GameObject& source, Engine::Transform* parent);

// Sets the anchored position of the object's rectangle, when it has one,
// so that the canvas layout keeps its current local position.
void KeepLocalPosition(Engine::Transform& transform);

// Moves the object to `world`, kept by the canvas layout (KeepLocalPosition).
void SetWorldPosition(Engine::Transform& transform, const Engine::Vector3& world);

} // namespace WidgetTree
