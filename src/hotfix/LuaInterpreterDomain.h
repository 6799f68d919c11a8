#pragma once
// The interpreter domain of the hot-fix assembly over Lua 5.4: one sandboxed
// state (detail/LuaCore.h) holding the assembly's modules and classes, seen
// by native code through services' InterpreterDomain. Main thread only:
// every entry point raises ScriptError on another thread.
//
// Classes come from hotfix.class(fullName, base) in the assembly; `base` is
// the key of a cross-binding adaptor ("Facade", "Mediator", "Proxy",
// "SceneScript", "Enumerator", "WireMessage", "EventTrigger", "Equatable"),
// another class, or nothing. An instance is a Lua table whose metatable is
// its class; its native companion is a LuaObject (an adaptor instance for
// adaptor classes), made before the class's __init runs.
//
// Ownership across the two heaps: a companion is kept alive by its Lua
// object (a record in a weak-keyed table), and native holders get it through
// handOut, whose pointer also keeps the Lua object alive; so whichever side
// still holds the object keeps both, and neither forms a cycle.
//
// Sections: assembly; InterpreterDomain; registrations; for the host's own
// code (adaptors, bindings); data.

#include "hotfix/Fwd.h"
#include "hotfix/LuaRef.h"
#include "hotfix/NativeClass.h"

#include "engine/Handle.h"
#include "services/update/InterpreterDomain.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct lua_State;

namespace Engine {
class Component;
class GameObject;
} // namespace Engine

namespace HotfixDetail {
class DomainCore;
}

class LuaType final : public InterpreterType {
public:
    LuaType(std::string fullName, std::string adaptorKey, const LuaType* parent, LuaRef classTable)
        : m_fullName(std::move(fullName)), m_adaptorKey(std::move(adaptorKey)), m_parent(parent),
          m_classTable(std::move(classTable))
    {}
    [[nodiscard]] const std::string& fullName() const override { return m_fullName; }
    // The adaptor key of the root of its chain; empty for a plain class.
    [[nodiscard]] const std::string& adaptorKey() const noexcept { return m_adaptorKey; }
    [[nodiscard]] const LuaType* parent() const noexcept { return m_parent; }
    [[nodiscard]] const LuaRef& classTable() const noexcept { return m_classTable; }
    // This type or one of its ancestors is `other`.
    [[nodiscard]] bool derivesFrom(const LuaType& other) const noexcept;

private:
    std::string m_fullName;
    std::string m_adaptorKey;
    const LuaType* m_parent;
    LuaRef m_classTable;
};

class LuaMethod final : public InterpreterMethod {
public:
    LuaMethod(std::string name, int parameterCount, const LuaType& declaringType, LuaRef function, bool instance)
        : m_name(std::move(name)), m_parameterCount(parameterCount), m_declaringType(&declaringType),
          m_function(std::move(function)), m_instance(instance)
    {}
    [[nodiscard]] const std::string& name() const override { return m_name; }
    [[nodiscard]] int parameterCount() const override { return m_parameterCount; }
    [[nodiscard]] const InterpreterType& declaringType() const override { return *m_declaringType; }
    [[nodiscard]] const LuaRef& function() const noexcept { return m_function; }
    // Declared with a first parameter named self (function C:Name(...)).
    [[nodiscard]] bool isInstance() const noexcept { return m_instance; }

private:
    std::string m_name;
    int m_parameterCount;
    const LuaType* m_declaringType;
    LuaRef m_function;
    bool m_instance;
};

// The native companion of one hot-fix object. Adaptor instances derive from it.
class LuaObject : public ScriptObject, public std::enable_shared_from_this<LuaObject> {
public:
    LuaObject(LuaInterpreterDomain& domain, const LuaType& type, int id);
    ~LuaObject() override;

    [[nodiscard]] const InterpreterType& type() const override { return *m_type; }
    [[nodiscard]] const LuaType& luaType() const noexcept { return *m_type; }
    // The domain, or null once it is gone.
    [[nodiscard]] LuaInterpreterDomain* domain() const noexcept;
    // Pushes the bound hot-fix object (nil once it is gone).
    void push(lua_State* L) const;
    [[nodiscard]] int id() const noexcept { return m_id; }

    // The text form: what the class's own "ToString" (0 parameters) returns,
    // else the class's full name.
    // (Enumerator and wire-message adaptors keep the native text: their adaptor type.)
    [[nodiscard]] virtual std::string toString() const;

    // A per-instance lookup: the method is looked up once, found or not.
    struct CachedMethod {
        const LuaMethod* method = nullptr;
        bool looked = false;
    };
    // Looks up `name` with `parameterCount` parameters on this object's
    // class chain, then `secondName` when given; once per slot.
    const LuaMethod* lookup(CachedMethod& slot, std::string_view name, int parameterCount,
                            std::string_view secondName = {}) const;
    // Invokes `method` on this object; raises ScriptError.
    ScriptValue call(const LuaMethod& method, std::span<const ScriptValue> args = {}) const;

    // The companion of the hot-fix object at `index`, or null.
    [[nodiscard]] static LuaObject* at(lua_State* L, int index);

private:
    LuaInterpreterDomain* m_domain;
    std::weak_ptr<HotfixDetail::DomainCore> m_core;
    const LuaType* m_type;
    int m_id;
};

struct SandboxLimits {
    std::size_t memoryBytes = std::size_t{64} << 20; // what the state may hold in all
    std::uint64_t instructionsPerCall = 200'000'000; // per call from native code
};

class LuaInterpreterDomain final : public InterpreterDomain {
public:
    explicit LuaInterpreterDomain(SandboxLimits limits = {});
    ~LuaInterpreterDomain() override;
    LuaInterpreterDomain(const LuaInterpreterDomain&) = delete;
    LuaInterpreterDomain& operator=(const LuaInterpreterDomain&) = delete;

    // --- assembly --------------------------------------------------------------------
    // Loads the assembly's text (HotFixAssembly): every module is compiled as
    // text before any runs, then each runs once, in file order (require runs
    // one earlier). Raises ScriptError for a damaged assembly, a module that
    // does not compile or fails, and for an assembly other than the one this
    // domain already holds; the same bytes again do nothing. After a failure
    // the domain holds no types.
    void loadAssembly(std::string_view bytes);
    [[nodiscard]] bool hasAssembly() const noexcept { return !m_digest.empty(); }
    // MD5 of the loaded assembly's bytes; empty when none is loaded.
    [[nodiscard]] const std::string& assemblyDigest() const noexcept { return m_digest; }

    // --- InterpreterDomain -----------------------------------------------------------
    [[nodiscard]] const InterpreterType* findType(std::string_view fullName) const override;
    // The companion of a new instance (an adaptor instance for adaptor
    // classes: request it as its base, std::dynamic_pointer_cast<Mvc::Facade>).
    std::shared_ptr<ScriptObject> instantiate(std::string_view fullName,
                                              std::span<const ScriptValue> args = {}) override;
    // Walks the class chain; a function whose first parameter is self is an
    // instance method of nparams - 1 parameters, others static; variadic
    // functions never match. Cached, "not found" included.
    [[nodiscard]] const InterpreterMethod* getMethod(const InterpreterType& type, std::string_view name,
                                                     int parameterCount) const override;
    ScriptValue invoke(const InterpreterMethod& method, const ScriptValue& instance,
                       std::span<const ScriptValue> args = {}) override;

    // --- registrations ----------------------------------------------------------------
    // Adaptors by key; a key registered twice keeps the first (false).
    bool registerCrossBindingAdaptor(std::unique_ptr<CrossBindingAdaptor> adaptor);
    [[nodiscard]] const CrossBindingAdaptor* adaptor(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> adaptorKeys() const; // in registration order

    // A convertor turns a hot-fix function into a native delegate (a
    // std::function of the target type, held in the std::any).
    using Convertor = std::function<std::any(LuaInterpreterDomain&, LuaRef function)>;
    void registerDelegateConvertor(std::string nativeType, Convertor convertor);
    [[nodiscard]] bool hasDelegateConvertor(std::string_view nativeType) const;
    [[nodiscard]] std::vector<std::string> delegateConvertors() const; // in registration order
    // The delegate of `nativeType` for the hot-fix function held by `function`
    // (as pulled from Lua). Throws std::invalid_argument for a type without a
    // convertor. Calling the delegate raises ScriptError "null reference" when
    // `function` is empty and "invalid cast" when it is not a function.
    [[nodiscard]] std::any convertDelegate(std::string_view nativeType, const ScriptValue& function);
    // The same for the Lua value at `index`.
    [[nodiscard]] std::any convertDelegateAt(std::string_view nativeType, lua_State* L, int index);

    // Named groups of bindings of native classes into the hot-fix side's
    // globals; each opens once.
    using BindingOpener = void (*)(lua_State* L);
    void registerBinding(std::string name, BindingOpener open);
    [[nodiscard]] const std::vector<std::string>& bindings() const noexcept { return m_bindings; }

    // Native classes the hot-fix side makes and reads by name (NativeClass.h);
    // a name registered twice keeps the first. The domain keeps the class.
    void registerNativeClass(std::shared_ptr<const NativeClass> nativeClass);
    [[nodiscard]] std::vector<std::string> nativeClasses() const; // in registration order

    // The component redirections: GameObject:AddComponent and :GetComponent
    // run these functions (StartAppUI's) before any binding of the scene object.
    using Redirection = int (*)(lua_State* L);
    void registerComponentRedirections(Redirection addComponent, Redirection getComponent);
    [[nodiscard]] bool componentRedirections() const noexcept { return m_redirections; }

    // --- for the host's own code (adaptors, bindings) ---------------------------------
    [[nodiscard]] lua_State* state() const noexcept;
    [[nodiscard]] const std::shared_ptr<HotfixDetail::DomainCore>& core() const noexcept { return m_core; }
    [[nodiscard]] static LuaInterpreterDomain& of(lua_State* L);

    // Calls `method` with `self` (null: none) and the values `pushArgs`
    // pushes (it returns how many), keeping `nresults` results for
    // `readResults`; raises ScriptError.
    void callRaw(const LuaMethod& method, const LuaObject* self, const std::function<int(lua_State*)>& pushArgs,
                 int nresults, const std::function<void(lua_State*)>& readResults);
    // Calls the function on top of the stack below `nargs` arguments.
    void pcall(int nargs, int nresults);

    void pushValue(lua_State* L, const ScriptValue& value);
    [[nodiscard]] ScriptValue pullValue(lua_State* L, int index, int depth = 0);

    // A native holder's pointer to the companion of the hot-fix object at
    // `index` (null when the value is none); it keeps the Lua object alive.
    [[nodiscard]] std::shared_ptr<LuaObject> handOut(lua_State* L, int index);
    [[nodiscard]] std::shared_ptr<LuaObject> handOut(const LuaObject& object);
    // The type of the class table at `index`, or null.
    [[nodiscard]] const LuaType* classAt(lua_State* L, int index) const;
    // A new hot-fix object of `type` with its companion; `runInit` runs the
    // class's __init with `pushArgs`' values. Leaves nothing on the stack.
    std::shared_ptr<LuaObject> newObject(const LuaType& type, bool runInit,
                                         const std::function<int(lua_State*)>& pushArgs = {});
    // Binds the hot-fix object of `object` to the component that stands for it.
    void bindComponent(const LuaObject& object, Engine::Component* component);
    // The component bound to the hot-fix object at `index`, or null.
    [[nodiscard]] Engine::Component* componentAt(lua_State* L, int index);
    // Pushes the root table of an adaptor key ("Facade"): its base operations.
    void pushRoot(lua_State* L, std::string_view key);

    // Budget as configured.
    [[nodiscard]] const SandboxLimits& limits() const noexcept { return m_limits; }

private:
    friend class LuaObject;
    struct MethodKey {
        const LuaType* type;
        std::string name;
        int parameterCount;
        bool operator<(const MethodKey& o) const
        {
            return std::tie(type, name, parameterCount) < std::tie(o.type, o.name, o.parameterCount);
        }
    };
    void openHost();
    void clearTypes();
    void pushObjectById(lua_State* L, int id) const;
    const LuaType& defineClass(lua_State* L, std::string fullName, int baseIndex);

    static int luaClass(lua_State* L);
    static int luaNew(lua_State* L);
    static int luaRequire(lua_State* L);
    static int luaSeconds(lua_State* L);
    static int luaTypeOf(lua_State* L);
    static int luaToString(lua_State* L);
    static int recordGc(lua_State* L);

    SandboxLimits m_limits;
    std::shared_ptr<HotfixDetail::DomainCore> m_core;
    std::string m_digest;
    std::map<std::string, std::unique_ptr<LuaType>, std::less<>> m_types;
    std::vector<std::unique_ptr<LuaType>> m_retired;                   // of failed loads
    mutable std::map<MethodKey, std::unique_ptr<LuaMethod>> m_methods; // null: looked up, not found
    std::vector<std::unique_ptr<CrossBindingAdaptor>> m_adaptors;
    std::vector<std::pair<std::string, Convertor>> m_convertors;
    std::vector<std::string> m_bindings;
    std::vector<std::shared_ptr<const NativeClass>> m_nativeClasses;
    bool m_redirections = false;
    int m_nextObjectId = 1;
};
