#pragma once
// The byte-code interpreter's domain that holds the loaded hot-fix assembly,
// as the native code uses it: the table of loaded types by full class name,
// instantiation of a class by name with constructor arguments, lookup of a
// method by name and parameter count, and invocation on an instance or
// statically. The application shell owns the real domain and installs it as
// the shared one (StartAppUI::appdomain); tests install a
// RecordingInterpreterDomain (services/testing). Main thread only.

#include "services/update/ScriptValue.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised by the interpreter: a type that is not loaded, a missing method, or
// an exception inside script code.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InterpreterType {
public:
    virtual ~InterpreterType() = default;
    [[nodiscard]] virtual const std::string& fullName() const = 0;
};

class InterpreterMethod {
public:
    virtual ~InterpreterMethod() = default;
    [[nodiscard]] virtual const std::string& name() const = 0;
    [[nodiscard]] virtual int parameterCount() const = 0;
    [[nodiscard]] virtual const InterpreterType& declaringType() const = 0;
};

// An object living in the interpreter (a hot-fix facade, say).
class ScriptObject {
public:
    virtual ~ScriptObject() = default;
    [[nodiscard]] virtual const InterpreterType& type() const = 0;
};

class InterpreterDomain {
public:
    virtual ~InterpreterDomain() = default;

    // The loaded type of that full class name ("HotFix_View.StartAppFacade"), or null.
    [[nodiscard]] virtual const InterpreterType* findType(std::string_view fullName) const = 0;
    // The same, raising ScriptError for a name that is not loaded.
    [[nodiscard]] const InterpreterType& getType(std::string_view fullName) const;

    // A new instance of the class, built with `args` (none: the parameterless
    // constructor). Raises ScriptError for a type not loaded or a failing constructor.
    virtual std::shared_ptr<ScriptObject> instantiate(std::string_view fullName,
                                                      std::span<const ScriptValue> args = {}) = 0;

    // The method of `type` with that name and parameter count, or null.
    [[nodiscard]] virtual const InterpreterMethod* getMethod(const InterpreterType& type, std::string_view name,
                                                             int parameterCount) const = 0;

    // Calls `method` on `instance` (nothing for a static method) with `args`.
    // Raises ScriptError when the script raises.
    virtual ScriptValue invoke(const InterpreterMethod& method, const ScriptValue& instance,
                               std::span<const ScriptValue> args = {}) = 0;

    // The one domain of the run, or null before the start scene has made it.
    [[nodiscard]] static InterpreterDomain* shared() noexcept;
    [[nodiscard]] static std::shared_ptr<InterpreterDomain> sharedPtr() noexcept;
    static void setShared(std::shared_ptr<InterpreterDomain> domain);
};
