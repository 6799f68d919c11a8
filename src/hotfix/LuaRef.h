#pragma once
// A strong reference from native code to one Lua value (a registry slot of
// the domain's state). Dropping it on another thread is safe: the slot is
// freed on the main thread at the domain's next call. A reference that
// outlives its domain pushes nil. Move-only.

#include <memory>

struct lua_State;

namespace HotfixDetail {
class DomainCore;
}

class LuaRef {
public:
    LuaRef() noexcept = default;
    ~LuaRef();
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    LuaRef(const LuaRef&) = delete;
    LuaRef& operator=(const LuaRef&) = delete;

    // Takes (and pops) the value on top of the stack of `L`; nil gives an empty reference.
    [[nodiscard]] static LuaRef pop(const std::shared_ptr<HotfixDetail::DomainCore>& core, lua_State* L);

    [[nodiscard]] bool empty() const noexcept { return m_ref < 0; }
    [[nodiscard]] bool domainAlive() const noexcept;
    // Pushes the value (nil when empty or the domain is gone). Main thread.
    void push(lua_State* L) const;
    void reset() noexcept;

private:
    std::weak_ptr<HotfixDetail::DomainCore> m_core;
    int m_ref = -2; // LUA_NOREF
};
