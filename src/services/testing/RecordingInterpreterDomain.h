#pragma once
// A test double of the interpreter domain, for the tests of every layer that
// calls into the hot-fix assembly. Types and methods are declared by the test
// (a method body and a constructor may be given, and may throw ScriptError);
// every instantiation and invocation is recorded with its arguments.
//
//     auto domain = std::make_shared<RecordingInterpreterDomain>();
//     domain->defineType("HotFix_Common.BattleResultUpload");
//     domain->defineMethod("HotFix_Common.BattleResultUpload", "Save", 5);
//     InterpreterDomain::setShared(domain);
//     ... code under test ...
//     EXPECT_EQ(domain->callCount("HotFix_Common.BattleResultUpload", "Save"), 1);

#include "services/update/InterpreterDomain.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RecordingInterpreterDomain final : public InterpreterDomain {
public:
    // An instance made by this domain; keeps its constructor arguments.
    class Instance final : public ScriptObject {
    public:
        Instance(const InterpreterType& type, std::vector<ScriptValue> args) : m_type(&type), m_args(std::move(args)) {}
        [[nodiscard]] const InterpreterType& type() const override { return *m_type; }
        [[nodiscard]] const std::vector<ScriptValue>& constructorArgs() const noexcept { return m_args; }

    private:
        const InterpreterType* m_type;
        std::vector<ScriptValue> m_args;
    };

    using Constructor = std::function<void(Instance& self, std::span<const ScriptValue> args)>;
    using Body = std::function<ScriptValue(const ScriptValue& instance, std::span<const ScriptValue> args)>;

    struct Call {
        enum class Kind { Instantiate, Invoke };
        Kind kind;
        std::string typeName;
        std::string method;     // empty for Instantiate
        ScriptObject* instance; // the new object, or the invoked-on one (null: static)
        std::vector<ScriptValue> args;
    };

    RecordingInterpreterDomain();
    ~RecordingInterpreterDomain() override;

    // Declares (or replaces) a loaded type.
    void defineType(const std::string& fullName, Constructor constructor = {});
    // Declares a method of a declared type; throws std::invalid_argument for an undeclared type.
    void defineMethod(const std::string& typeName, const std::string& name, int parameterCount, Body body = {});

    [[nodiscard]] const std::vector<Call>& calls() const noexcept { return m_calls; }
    [[nodiscard]] int callCount(std::string_view typeName, std::string_view method) const;
    [[nodiscard]] int instantiationCount(std::string_view typeName) const;
    // The invocations of one method, in call order.
    [[nodiscard]] std::vector<Call> callsOf(std::string_view typeName, std::string_view method) const;
    void clearCalls() noexcept { m_calls.clear(); }

    [[nodiscard]] const InterpreterType* findType(std::string_view fullName) const override;
    std::shared_ptr<ScriptObject> instantiate(std::string_view fullName,
                                              std::span<const ScriptValue> args = {}) override;
    [[nodiscard]] const InterpreterMethod* getMethod(const InterpreterType& type, std::string_view name,
                                                     int parameterCount) const override;
    ScriptValue invoke(const InterpreterMethod& method, const ScriptValue& instance,
                       std::span<const ScriptValue> args = {}) override;

private:
    struct Type;
    struct Method;
    std::map<std::string, std::unique_ptr<Type>, std::less<>> m_types;
    std::vector<Call> m_calls;
};
