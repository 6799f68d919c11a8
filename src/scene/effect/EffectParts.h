#pragma once
// The parts effect components name by child path in their template fields:
// the list of paths of a field, the part a path finds (logged once when it
// finds nothing), the active particle systems of a tree, and a timed step
// on an object. Main thread.

#include "scene/detail/SceneLog.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/tween/Tweens.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace HotFix_Common {

// The child paths of the list `key` of `fields`: none when it is no list; an
// entry that is no text is logged and skipped.
inline std::vector<std::string> ReadPartPaths(const nlohmann::json& fields, const char* key)
{
    std::vector<std::string> out;
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array())
        return out;
    for (const nlohmann::json& path : *it) {
        if (path.is_string())
            out.push_back(path.get<std::string>());
        else
            LogErrorOnce(std::string("effect field \"") + key + "\": " + path.dump() + " is no child path");
    }
    return out;
}

// The part `path` of `owner` ("" or "." its own object): a Transform is the
// object's transform, anything else its component of that type.
template <class T>
T* FindPart(const Engine::Component& owner, const std::string& path)
{
    Engine::Transform* at = path.empty() || path == "." ? &owner.transform() : owner.transform().find(path);
    T* part = nullptr;
    if constexpr (std::is_same_v<T, Engine::Transform>)
        part = at;
    else
        part = at ? at->gameObject().getComponent<T>() : nullptr;
    if (!part)
        LogErrorOnce(owner.typeName() + ": \"" + path + "\" under " + owner.gameObject().name() + " finds nothing");
    return part;
}

// The parts of `paths` that exist.
template <class T>
std::vector<Engine::Handle<T>> BindParts(const Engine::Component& owner, const std::vector<std::string>& paths)
{
    std::vector<Engine::Handle<T>> out;
    for (const std::string& path : paths)
        if (T* part = FindPart<T>(owner, path))
            out.emplace_back(part);
    return out;
}

// The particle systems of `root`'s tree (root included) whose objects are
// active, depth first in child order.
inline void ForActiveSystems(Engine::GameObject& root, const std::function<void(Engine::ParticleSystem&)>& f)
{
    std::vector<Engine::GameObject*> pending{&root};
    while (!pending.empty()) {
        Engine::GameObject* o = pending.back();
        pending.pop_back();
        if (!o->activeInHierarchy())
            continue;
        for (Engine::ParticleSystem* ps : o->getComponents<Engine::ParticleSystem>())
            f(*ps);
        for (std::size_t i = o->childCount(); i-- > 0;)
            pending.push_back(o->child(i));
    }
}

// Runs `then` on `object` after `seconds` of game time, unless the object
// went before. The wait is a tween with the object's transform as target
// (killing the transform's tweens ends it) and dies with the object.
inline void AfterSeconds(Engine::GameObject& object, float seconds, std::function<void(Engine::GameObject&)> then)
{
    const Engine::Handle<Engine::GameObject> held(&object);
    Engine::Transform& own = object.transform();
    auto sequence = Engine::Tweens::sequence();
    sequence->appendInterval(seconds);
    sequence->appendCallback([held, then = std::move(then)] {
        if (Engine::GameObject* o = held.get())
            then(*o);
    });
    sequence->setTarget(&own).setLink(own.lifeToken());
}

} // namespace HotFix_Common
