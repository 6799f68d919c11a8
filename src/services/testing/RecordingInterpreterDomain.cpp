/*
 * Holds the declared types by name, each owning its methods, and answers lookups with plain
 * pointers into that storage. A type has to be declared before its methods; calling code then goes
 * from findType and getMethod to instantiate and invoke. These last two append to m_calls before
 * running the supplied constructor or body, so a call that throws there is still on record. The
 * counting queries read that list alone.
 */
#include "services/testing/RecordingInterpreterDomain.h"

#include <stdexcept>

struct RecordingInterpreterDomain::Method final : InterpreterMethod {
    // Points back to the Type whose `methods` list owns this object, so it stays valid as long as
    // the method does.
    const InterpreterType* owner = nullptr;
    std::string methodName;
    int parameters = 0;
    Body body;
    [[nodiscard]] const std::string& name() const override { return methodName; }
    [[nodiscard]] int parameterCount() const override { return parameters; }
    [[nodiscard]] const InterpreterType& declaringType() const override { return *owner; }
};

struct RecordingInterpreterDomain::Type final : InterpreterType {
    std::string name;
    Constructor constructor;
    std::vector<std::unique_ptr<Method>> methods;
    [[nodiscard]] const std::string& fullName() const override { return name; }
};

RecordingInterpreterDomain::RecordingInterpreterDomain() = default;
// Defined here because destroying m_types needs the complete Type, which the header only declares.
RecordingInterpreterDomain::~RecordingInterpreterDomain() = default;

void RecordingInterpreterDomain::defineType(const std::string& fullName, Constructor constructor)
{
    auto type = std::make_unique<Type>();
    type->name = fullName;
    type->constructor = std::move(constructor);
    // Replacing a type destroys the former one with its methods; pointers obtained earlier from
    // findType or getMethod must not be used afterwards.
    m_types[fullName] = std::move(type);
}

void RecordingInterpreterDomain::defineMethod(const std::string& typeName, const std::string& name, int parameterCount,
                                              Body body)
{
    const auto it = m_types.find(typeName);
    if (it == m_types.end())
        throw std::invalid_argument("RecordingInterpreterDomain::defineMethod: type \"" + typeName + "\" not declared");
    auto method = std::make_unique<Method>();
    method->owner = it->second.get();
    method->methodName = name;
    method->parameters = parameterCount;
    method->body = std::move(body);
    // The methods are held by pointer, so growth of the vector does not move those already handed
    // out.
    it->second->methods.push_back(std::move(method));
}

// Overloads are counted together, since a recorded call is matched by type and method name, not by
// parameter count.
int RecordingInterpreterDomain::callCount(std::string_view typeName, std::string_view method) const
{
    return static_cast<int>(callsOf(typeName, method).size());
}

int RecordingInterpreterDomain::instantiationCount(std::string_view typeName) const
{
    int n = 0;
    for (const Call& call : m_calls)
        if (call.kind == Call::Kind::Instantiate && call.typeName == typeName)
            ++n;
    return n;
}

std::vector<RecordingInterpreterDomain::Call> RecordingInterpreterDomain::callsOf(std::string_view typeName,
                                                                                  std::string_view method) const
{
    std::vector<Call> out;
    for (const Call& call : m_calls)
        if (call.kind == Call::Kind::Invoke && call.typeName == typeName && call.method == method)
            out.push_back(call);
    return out;
}

const InterpreterType* RecordingInterpreterDomain::findType(std::string_view fullName) const
{
    // The map's transparent comparator allows a search by string_view without building a string.
    const auto it = m_types.find(fullName);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::shared_ptr<ScriptObject> RecordingInterpreterDomain::instantiate(std::string_view fullName,
                                                                      std::span<const ScriptValue> args)
{
    const auto it = m_types.find(fullName);
    if (it == m_types.end())
        throw ScriptError("type \"" + std::string(fullName) + "\" is not loaded");
    auto instance = std::make_shared<Instance>(*it->second, std::vector<ScriptValue>(args.begin(), args.end()));
    // Only a plain pointer is recorded, which does not keep the object alive; it may be
    // dereferenced only while someone else holds the instance.
    m_calls.push_back({Call::Kind::Instantiate, it->second->name, {}, instance.get(), instance->constructorArgs()});
    if (it->second->constructor)
        it->second->constructor(*instance, args);
    return instance;
}

const InterpreterMethod* RecordingInterpreterDomain::getMethod(const InterpreterType& type, std::string_view name,
                                                               int parameterCount) const
{
    const auto it = m_types.find(type.fullName());
    if (it == m_types.end())
        return nullptr;
    // The first match wins, so declaring the same name and parameter count again does not replace
    // the earlier body.
    for (const auto& method : it->second->methods)
        if (method->methodName == name && method->parameters == parameterCount)
            return method.get();
    return nullptr;
}

ScriptValue RecordingInterpreterDomain::invoke(const InterpreterMethod& method, const ScriptValue& instance,
                                               std::span<const ScriptValue> args)
{
    // Checked before recording: a method declared with 5 parameters and called with 4 arguments
    // throws and leaves no entry in calls().
    if (static_cast<int>(args.size()) != method.parameterCount())
        throw ScriptError("method \"" + method.name() + "\" takes " + std::to_string(method.parameterCount()) +
                          " arguments, not " + std::to_string(args.size()));
    const auto* object = instance.asObject();
    m_calls.push_back({Call::Kind::Invoke, method.declaringType().fullName(), method.name(),
                       object ? object->get() : nullptr, std::vector<ScriptValue>(args.begin(), args.end())});
    // The cast is unchecked, so `method` must come from this class's getMethod. Without a body the
    // call returns a default ScriptValue.
    const auto& body = static_cast<const Method&>(method).body;
    return body ? body(instance, args) : ScriptValue{};
}
