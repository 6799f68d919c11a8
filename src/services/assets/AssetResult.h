#pragma once
// What an asynchronous load hands its callback: a shared asset (TextAsset,
// Texture, ObjectTemplate, ...) or, for Engine::GameObject, the new scene
// object built from an object template. None (null) when nothing was loaded.

#include <functional>
#include <memory>

namespace Engine {
class GameObject;
} // namespace Engine

template <class T>
struct AssetResult {
    using type = std::shared_ptr<T>;
};
template <>
struct AssetResult<Engine::GameObject> {
    using type = Engine::GameObject*;
};

template <class T>
using AssetCallback = std::function<void(typename AssetResult<T>::type)>;
