/*
 * Carries pointer events from an engine component to the Lua object bound to it, and lets a Lua
 * override call back into the base step. Native events enter through forward, base calls from Lua
 * through forwardTable. Both look the method up by operation and share one running mark per
 * operation, which is what stops an override that calls its base from being entered again. attach
 * must have bound an instance first; until then events are dropped.
 */
#include "hotfix/EventTriggerAdapter.h"
#include "hotfix/detail/LuaEngineValues.h"
#include "hotfix/detail/RunningMark.h"

#include "engine/GameObject.h"

namespace {

using namespace HotfixDetail;

// Indexed by Operation, so the order must follow the enum: Click is 0 and gives "OnPointerClick",
// UpdateSelected is 6 and gives "OnUpdateSelected".
constexpr const char* kNames[] = {"OnPointerClick", "OnPointerDown", "OnPointerEnter",  "OnPointerExit",
                                  "OnPointerUp",    "OnSelect",      "OnUpdateSelected"};

template <EventTriggerAdapter::Adaptor::Operation Op>
int base(lua_State* L)
{
    auto* self = dynamic_cast<EventTriggerAdapter::Adaptor*>(LuaInterpreterDomain::of(L).componentAt(L, 1));
    if (self == nullptr)
        throw ScriptError(std::string("null reference: EventTrigger:") + kNames[Op] +
                          ": the trigger is on no scene object (or it has been destroyed)");
    self->forwardTable(Op, L, 2);
    return 0;
}

} // namespace

std::string EventTriggerAdapter::Adaptor::ToString() const { return m_instance ? m_instance->toString() : typeName(); }

void EventTriggerAdapter::Adaptor::forward(Operation operation, const Engine::PointerEventData& data)
{
    LuaInterpreterDomain* domain = m_instance ? m_instance->domain() : nullptr;
    if (domain == nullptr || m_running[operation])
        return; // the base trigger's step: nothing
    const auto* m = static_cast<const LuaMethod*>(domain->getMethod(m_instance->luaType(), kNames[operation], 1));
    if (m == nullptr)
        return;
    RunningMark mark(m_running[operation]);
    domain->callRaw(*m, m_instance.get(),
                    [&](lua_State* L) {
                        pushPointerEvent(L, data);
                        return 1;
                    },
                    0, {});
}

// The mark is per operation: a click override calling the click base returns here at once, while
// one calling the OnSelect base still runs the object's OnSelect override.
void EventTriggerAdapter::Adaptor::forwardTable(Operation operation, lua_State* L, int index)
{
    LuaInterpreterDomain* domain = m_instance ? m_instance->domain() : nullptr;
    if (domain == nullptr || m_running[operation])
        return;
    const auto* m = static_cast<const LuaMethod*>(domain->getMethod(m_instance->luaType(), kNames[operation], 1));
    if (m == nullptr)
        return;
    RunningMark mark(m_running[operation]);
    lua_pushvalue(L, index);
    // The base call may come from a coroutine with its own stack, so the event is moved to the
    // domain's state, where the method runs.
    lua_xmove(L, domain->state(), 1);
    domain->callRaw(*m, m_instance.get(),
                    [](lua_State* S) {
                        // With the stack at event, function, self, index -3 is the event.
                        lua_pushvalue(S, -3); // the event moved below the function and self
                        return 1;
                    },
                    0, {});
    lua_pop(domain->state(), 1);
}

void EventTriggerAdapter::openBase(lua_State* L) const
{
    using A = Adaptor;
    static const luaL_Reg functions[] = {{"OnPointerClick", guarded<base<A::Click>>},
                                         {"OnPointerDown", guarded<base<A::Down>>},
                                         {"OnPointerEnter", guarded<base<A::Enter>>},
                                         {"OnPointerExit", guarded<base<A::Exit>>},
                                         {"OnPointerUp", guarded<base<A::Up>>},
                                         {"OnSelect", guarded<base<A::Select>>},
                                         {"OnUpdateSelected", guarded<base<A::UpdateSelected>>},
                                         {nullptr, nullptr}};
    luaL_setfuncs(L, functions, 0);
}

Engine::Component* EventTriggerAdapter::attach(Engine::GameObject& object,
                                               const std::shared_ptr<LuaObject>& instance) const
{
    auto* adaptor = object.addComponent<Adaptor>();
    // An instance without a domain is still bound below; its events are then ignored.
    if (LuaInterpreterDomain* domain = instance->domain())
        domain->bindComponent(*instance, adaptor);
    adaptor->bind(instance);
    return adaptor;
}
