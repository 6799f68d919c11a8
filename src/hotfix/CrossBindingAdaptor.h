#pragma once
// A cross-binding adaptor class: lets hot-fix classes extend one native base
// class (or implement a set of native interfaces). Registered once per
// process with the domain (HotFixRegistrations); the domain asks it for the
// companion of every new object of a class whose chain ends at its key.
//
// Component adaptors (scene script, event trigger) make a plain companion;
// their component is added to a scene object by the AddComponent
// redirection, which calls attach.

#include "hotfix/Fwd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace Engine {
class Component;
class GameObject;
} // namespace Engine

class CrossBindingAdaptor {
public:
    virtual ~CrossBindingAdaptor() = default;

    // The key hot-fix classes name as their base ("Mediator").
    [[nodiscard]] virtual std::string_view key() const noexcept = 0;
    // The native base type, or the list of native interfaces, it stands for.
    [[nodiscard]] virtual std::vector<std::string> baseTypes() const = 0;
    // The type of its adaptor instances ("MediatorAdapter").
    [[nodiscard]] virtual std::string_view adaptorType() const noexcept = 0;

    // The companion of a new hot-fix object (the object already exists under `id`).
    [[nodiscard]] virtual std::shared_ptr<LuaObject> createInstance(LuaInterpreterDomain& domain, const LuaType& type,
                                                                    int id) const;
    // Fills the root table on top of the stack with the base operations that
    // hot-fix classes inherit and may call from their overrides.
    virtual void openBase(lua_State* L) const;

    // Component adaptors only: adds the adaptor component to `object`, binds
    // it to `instance` both ways and runs its creation step; null otherwise.
    virtual Engine::Component* attach(Engine::GameObject& object, const std::shared_ptr<LuaObject>& instance) const;
};
