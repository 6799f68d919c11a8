#pragma once
// Component look-ups over a subtree, depth-first with the root first, as the
// views bind their parts.

#include "engine/GameObject.h"

#include <vector>

namespace HotFix_Common {

// The first T on `root` or below it, or none.
template <class T>
[[nodiscard]] T* FindInChildren(Engine::GameObject& root)
{
    if (T* own = root.getComponent<T>())
        return own;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (T* found = FindInChildren<T>(*root.child(i)))
            return found;
    return nullptr;
}

// Every T on `root` and below it, depth-first.
template <class T>
void FindAllInChildren(Engine::GameObject& root, std::vector<T*>& out)
{
    for (T* each : root.getComponents<T>())
        out.push_back(each);
    for (std::size_t i = 0; i < root.childCount(); ++i)
        FindAllInChildren<T>(*root.child(i), out);
}

} // namespace HotFix_Common
