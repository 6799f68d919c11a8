/*
 * Connects a scene component with the hot-fix object that scripts its behaviour. attach adds the
 * Adaptor to a scene object and binds the instance; from then on engine callbacks go through a
 * slot to the script method of that name, and a method the class lacks gives a default. In the
 * other direction, scripts reach their component through the base functions, which look the
 * Adaptor up in the domain on each call. The Adaptor shares ownership of the instance, so the
 * script object lives at least as long as it stays bound.
 */
#include "hotfix/SceneScriptAdapter.h"
#include "hotfix/IEnumeratorAdapter.h"
#include "hotfix/detail/LuaEngineValues.h"
#include "hotfix/detail/LuaHandles.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace {

using namespace HotfixDetail;

struct SlotName {
    const char* name;
    int parameters;
};
// Indexed by Slot, so the entries must stand in the order of that enumeration. The number is the
// parameter count used in the lookup: an OnDrag declared with another count than 1 is not what
// this asks for.
constexpr SlotName kSlotNames[] = {{"Awake", 0},      {"Start", 0},           {"Update", 0},
                                   {"LateUpdate", 0}, {"OnBecameVisible", 0}, {"OnBecameInvisible", 0},
                                   {"IsLocal", 0},    {"OnDrag", 1},          {"OnBeginDrag", 1},
                                   {"OnEndDrag", 1},  {"OnPointerClick", 1},  {"IsRaycastLocationValid", 2}};

SceneScriptAdapter::Adaptor& selfComponent(lua_State* L, const char* what)
{
    // The cast also turns a null component into null, so a script object without a component and
    // one whose component is of another type end in the same error.
    auto* adaptor = dynamic_cast<SceneScriptAdapter::Adaptor*>(LuaInterpreterDomain::of(L).componentAt(L, 1));
    if (adaptor == nullptr)
        throw ScriptError(std::string("null reference: ") + what +
                          ": the scene script is on no scene object (or it has been destroyed)");
    return *adaptor;
}

int getGameObject(lua_State* L)
{
    pushHandle(L, &selfComponent(L, "SceneScript:GetGameObject").gameObject());
    return 1;
}

int startCoroutine(lua_State* L)
{
    SceneScriptAdapter::Adaptor& self = selfComponent(L, "SceneScript:StartCoroutine");
    std::shared_ptr<ScriptEnumerator> enumerator = IEnumeratorAdapter::enumeratorAt(L, 2);
    self.startRoutine(RunScriptEnumerator(std::move(enumerator)));
    return 0;
}

int stopAllCoroutines(lua_State* L)
{
    selfComponent(L, "SceneScript:StopAllCoroutines").stopAllRoutines();
    return 0;
}

int getEnabled(lua_State* L)
{
    lua_pushboolean(L, selfComponent(L, "SceneScript:GetEnabled").enabled());
    return 1;
}

int setEnabled(lua_State* L)
{
    // Lua truth applies: nil or a missing argument disables the component, while any other value
    // than false enables it, even 0.
    selfComponent(L, "SceneScript:SetEnabled").setEnabled(lua_toboolean(L, 2) != 0);
    return 0;
}

} // namespace

// --- adaptor instance ----------------------------------------------------------------

void SceneScriptAdapter::Adaptor::bind(std::shared_ptr<LuaObject> instance)
{
    m_instance = std::move(instance);
    // The slots cache lookups made for the former instance, whose class may differ. They are
    // emptied before Awake is forwarded, so that the new instance's methods are looked up afresh.
    for (LuaObject::CachedMethod& slot : m_methods)
        slot = {};
    if (m_instance && !m_awoken) {
        // Set before the call, so neither a nested bind nor an Awake that raises leads to a second
        // run. Binding another instance later does not run Awake again either.
        m_awoken = true;
        forward(Awake);
    }
}

std::string SceneScriptAdapter::Adaptor::ToString() const { return m_instance ? m_instance->toString() : typeName(); }

// Null stands both for no bound instance and for a method the class does not have. A non-null
// result therefore also tells the callers that m_instance may be used.
const LuaMethod* SceneScriptAdapter::Adaptor::method(Slot slot) const
{
    if (!m_instance)
        return nullptr;
    return m_instance->lookup(m_methods[slot], kSlotNames[slot].name, kSlotNames[slot].parameters);
}

void SceneScriptAdapter::Adaptor::forward(Slot slot)
{
    if (const LuaMethod* m = method(slot))
        m_instance->call(*m);
}

void SceneScriptAdapter::Adaptor::forwardPointer(Slot slot, const Engine::PointerEventData& data)
{
    const LuaMethod* m = method(slot);
    if (m == nullptr)
        return;
    LuaInterpreterDomain* domain = m_instance->domain();
    if (domain == nullptr)
        return;
    // Goes through callRaw because the event is pushed straight onto the Lua stack and not passed
    // as a ScriptValue. The callback returns the number of arguments it pushed; 0 asks for no
    // results, so there is no reader.
    domain->callRaw(*m, m_instance.get(),
                    [&](lua_State* L) {
                        pushPointerEvent(L, data);
                        return 1;
                    },
                    0, {});
}

void SceneScriptAdapter::Adaptor::awake()
{
    // The engine runs this when the component is added, before the object is bound.
    if (m_instance && !m_awoken) {
        m_awoken = true;
        forward(Awake);
    }
}

void SceneScriptAdapter::Adaptor::start() { forward(Start); }
void SceneScriptAdapter::Adaptor::update() { forward(Update); }
void SceneScriptAdapter::Adaptor::lateUpdate() { forward(LateUpdate); }
void SceneScriptAdapter::Adaptor::onBecameVisible() { forward(Visible); }
void SceneScriptAdapter::Adaptor::onBecameInvisible() { forward(Invisible); }

bool SceneScriptAdapter::Adaptor::IsLocal()
{
    const LuaMethod* m = method(Local);
    if (m == nullptr)
        return false;
    const ScriptValue result = m_instance->call(*m);
    // Only a missing method means false. An IsLocal that exists but returns nothing, nil or a
    // number is an error.
    if (result.asBool() == nullptr)
        throw ScriptError(m_instance->luaType().fullName() + ".IsLocal returned no bool");
    return *result.asBool();
}

void SceneScriptAdapter::Adaptor::onDrag(Engine::PointerEventData& data) { forwardPointer(Drag, data); }
void SceneScriptAdapter::Adaptor::onBeginDrag(Engine::PointerEventData& data) { forwardPointer(BeginDrag, data); }
void SceneScriptAdapter::Adaptor::onEndDrag(Engine::PointerEventData& data) { forwardPointer(EndDrag, data); }
void SceneScriptAdapter::Adaptor::onPointerClick(Engine::PointerEventData& data) { forwardPointer(Click, data); }

bool SceneScriptAdapter::Adaptor::isRaycastLocationValid(Engine::Vector2 screen,
                                                         const Engine::Camera* eventCamera) const
{
    const LuaMethod* m = method(Raycast);
    if (m == nullptr)
        return true;
    LuaInterpreterDomain* domain = m_instance->domain();
    if (domain == nullptr)
        return true;
    // True is also the answer without a method or a domain, so a script that does not filter
    // raycasts leaves its object open to hits.
    bool valid = true;
    domain->callRaw(
        *m, m_instance.get(),
        [&](lua_State* L) {
            pushVector2(L, screen);
            pushHandle(L, const_cast<Engine::Camera*>(eventCamera));
            return 2;
        },
        1,
        [&](lua_State* L) {
            // Stricter than lua_toboolean alone, which would take a forgotten return (nil) as
            // false and quietly make the object unhittable.
            if (!lua_isboolean(L, -1))
                throw ScriptError(m_instance->luaType().fullName() + ".IsRaycastLocationValid returned no bool");
            valid = lua_toboolean(L, -1) != 0;
        });
    return valid;
}

// --- adaptor class --------------------------------------------------------------------

std::vector<std::string> SceneScriptAdapter::baseTypes() const
{
    return {"Engine.Component",        "IUnitIsLocal",          "Engine.DragHandler",
            "Engine.BeginDragHandler", "Engine.EndDragHandler", "Engine.PointerClickHandler",
            "Engine.RaycastFilter"};
}

void SceneScriptAdapter::openBase(lua_State* L) const
{
    static const luaL_Reg base[] = {{"GetGameObject", guarded<getGameObject>},
                                    {"StartCoroutine", guarded<startCoroutine>},
                                    {"StopAllCoroutines", guarded<stopAllCoroutines>},
                                    {"GetEnabled", guarded<getEnabled>},
                                    {"SetEnabled", guarded<setEnabled>},
                                    {nullptr, nullptr}};
    luaL_setfuncs(L, base, 0);
}

Engine::Component* SceneScriptAdapter::attach(Engine::GameObject& object,
                                              const std::shared_ptr<LuaObject>& instance) const
{
    auto* adaptor = object.addComponent<Adaptor>(); // its creation step: nothing bound yet
    // The link in the domain comes before bind, because bind may run the script's Awake, and that
    // may already call GetGameObject or StartCoroutine, which find the component through the
    // domain.
    if (LuaInterpreterDomain* domain = instance->domain())
        domain->bindComponent(*instance, adaptor);
    adaptor->bind(instance); // the creation step again, now with the object
    return adaptor;
}
