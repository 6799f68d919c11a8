/*
 * Exercises the interpreter domain on its own, with small Lua modules put together in memory and
 * neither a runtime nor registrations. The usual path is to load an assembly, get a type by its
 * full name, look a method up by name and argument count, and invoke it with an instance or an
 * empty value. Each test builds its own domain, because a domain that holds one assembly refuses a
 * different one.
 */
#include "HotfixTestSupport.h"

#include "hotfix/LuaInterpreterDomain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HotfixTest::assembly;

// A colon declares an instance method and a dot a static one, which decides how parameters are
// counted. Child declares an Add with one parameter beside the inherited one with two, so the
// lookup has to tell them apart by count.
const std::string kPlain = assembly({{"HotFix_Common.Calc", R"(
local Calc = hotfix.class("HotFix_Common.Calc")
function Calc:__init(base) self.base = base end
function Calc:Add(a, b) return self.base + a + b end
function Calc.Twice(x) return 2 * x end
function Calc:Any(...) return 1 end
local Child = hotfix.class("HotFix_Common.Child", Calc)
function Child:Add(a) return -a end
return Calc
)"}});

TEST(LuaInterpreterDomain, TypesMethodsAndCalls)
{
    LuaInterpreterDomain domain;
    domain.loadAssembly(kPlain);
    ASSERT_NE(domain.findType("HotFix_Common.Calc"), nullptr);
    EXPECT_EQ(domain.findType("HotFix_Common.Missing"), nullptr);
    const InterpreterType& calc = domain.getType("HotFix_Common.Calc");
    const ScriptValue args[] = {ScriptValue(10)};
    // The argument goes to __init and is kept as base, so Add(1, 2) on this object gives 10 + 1 +
    // 2 = 13.
    std::shared_ptr<ScriptObject> object = domain.instantiate("HotFix_Common.Calc", args);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->type().fullName(), "HotFix_Common.Calc");

    // An instance method counts its parameters without self; a static one all of them.
    const InterpreterMethod* add = domain.getMethod(calc, "Add", 2);
    ASSERT_NE(add, nullptr);
    // The function really has three parameters in Lua once self is included, but asking for three
    // finds nothing.
    EXPECT_EQ(domain.getMethod(calc, "Add", 3), nullptr);
    const ScriptValue addArgs[] = {ScriptValue(1), ScriptValue(2)};
    EXPECT_EQ(domain.invoke(*add, ScriptValue(object), addArgs), ScriptValue(std::int64_t{13}));
    const InterpreterMethod* twice = domain.getMethod(calc, "Twice", 1);
    ASSERT_NE(twice, nullptr);
    const ScriptValue twiceArgs[] = {ScriptValue(21)};
    EXPECT_EQ(domain.invoke(*twice, ScriptValue(), twiceArgs), ScriptValue(std::int64_t{42}));
    // Variadic functions never match; lookups are cached, "not found" too.
    EXPECT_EQ(domain.getMethod(calc, "Any", 0), nullptr);
    EXPECT_EQ(domain.getMethod(calc, "Any", 0), nullptr);
    // The same pointer comes back, so the repeated lookup yields the same method object and not an
    // equal copy.
    EXPECT_EQ(domain.getMethod(calc, "Add", 2), add);

    // The chain: a child's own method first, then its base's.
    const InterpreterType& child = domain.getType("HotFix_Common.Child");
    EXPECT_NE(domain.getMethod(child, "Add", 1), nullptr);
    // Child's own Add takes one parameter and does not hide the base's: the count of 2 does not
    // match it, and the search goes on to Calc.
    const InterpreterMethod* inherited = domain.getMethod(child, "Add", 2);
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->declaringType().fullName(), "HotFix_Common.Calc");
    // An instance method without an instance is refused.
    EXPECT_THROW(domain.invoke(*add, ScriptValue(), addArgs), ScriptError);
}

TEST(LuaInterpreterDomain, MissingTypeIsAnError)
{
    LuaInterpreterDomain domain;
    domain.loadAssembly(kPlain);
    // Where findType answers null for an unknown name, instantiate raises a ScriptError.
    EXPECT_THROW((void)domain.instantiate("HotFix_View.StartAppFacade"), ScriptError);
}

TEST(LuaInterpreterDomain, SameAssemblyAgainDoesNothingAnotherIsRefused)
{
    LuaInterpreterDomain domain;
    domain.loadAssembly(kPlain);
    const InterpreterType* before = domain.findType("HotFix_Common.Calc");
    // Loading the identical text again is accepted and leaves existing type pointers valid, as the
    // next check shows. A different assembly is refused, and the loaded one stays in place.
    EXPECT_NO_THROW(domain.loadAssembly(kPlain));
    EXPECT_EQ(domain.findType("HotFix_Common.Calc"), before);
    EXPECT_THROW(domain.loadAssembly(assembly({{"A.B", "return 1"}})), ScriptError);
    EXPECT_EQ(domain.findType("HotFix_Common.Calc"), before);
}

TEST(LuaInterpreterDomain, RequireSeesOnlyTheAssemblysModules)
{
    LuaInterpreterDomain domain;
    // A.Main comes first but requires A.Util, which stands after it, so the order of modules in
    // the assembly does not limit what they can require.
    domain.loadAssembly(assembly({{"A.Main", R"(
local util = require("A.Util")
local M = hotfix.class("A.Main")
function M.Get() return util.value end
)"},
                                  {"A.Util", "return { value = 7 }"}}));
    const InterpreterMethod* get = domain.getMethod(domain.getType("A.Main"), "Get", 0);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(domain.invoke(*get, ScriptValue()), ScriptValue(std::int64_t{7}));

    LuaInterpreterDomain other;
    // The string library is available to scripts as a global, yet it is no module of the assembly,
    // so require refuses the name.
    EXPECT_THROW(other.loadAssembly(assembly({{"A.Main", "require('string')"}})), ScriptError);
    EXPECT_EQ(other.findType("A.Main"), nullptr);
}

TEST(LuaInterpreterDomain, ScriptErrorCarriesTheMessageAndTheDomainGoesOn)
{
    LuaInterpreterDomain domain;
    domain.loadAssembly(assembly({{"A.Fail", R"(
local F = hotfix.class("A.Fail")
function F.Boom() error("boom here") end
function F.Fine() return "fine" end
)"}}));
    const InterpreterType& type = domain.getType("A.Fail");
    try {
        domain.invoke(*domain.getMethod(type, "Boom", 0), ScriptValue());
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("boom here"), std::string::npos) << e.what();
        // The error also names the module it came from, which is what lets a failure in a large
        // assembly be located.
        EXPECT_NE(std::string(e.what()).find("A.Fail"), std::string::npos) << e.what();
    }
    EXPECT_EQ(domain.invoke(*domain.getMethod(type, "Fine", 0), ScriptValue()), ScriptValue("fine"));
}

TEST(LuaInterpreterDomain, ValuesRoundTrip)
{
    LuaInterpreterDomain domain;
    domain.loadAssembly(assembly({{"A.Echo", R"(
local E = hotfix.class("A.Echo")
function E.Echo(v) return v end
function E.Sum(list) local s = 0 for _, v in ipairs(list) do s = s + v end return s end
)"}}));
    const InterpreterType& type = domain.getType("A.Echo");
    const InterpreterMethod& echo = *domain.getMethod(type, "Echo", 1);
    // The values cover nil, boolean, integer, floating point and text. Each must come back equal
    // to what was sent.
    for (const ScriptValue& v :
         {ScriptValue(), ScriptValue(true), ScriptValue(std::int64_t{-5}), ScriptValue(2.5), ScriptValue("text")}) {
        const ScriptValue args[] = {v};
        EXPECT_EQ(domain.invoke(echo, ScriptValue(), args), v);
    }
    // The list reaches Lua as a sequence that ipairs can walk, giving 1 + 2 + 3 = 6.
    const ScriptValue list[] = {ScriptValue(ScriptValue::List{ScriptValue(1), ScriptValue(2), ScriptValue(3)})};
    EXPECT_EQ(domain.invoke(*domain.getMethod(type, "Sum", 1), ScriptValue(), list), ScriptValue(std::int64_t{6}));
    // A hot-fix object comes back as the same companion.
    std::shared_ptr<ScriptObject> object = domain.instantiate("A.Echo");
    const ScriptValue objectArg[] = {ScriptValue(object)};
    const ScriptValue back = domain.invoke(echo, ScriptValue(), objectArg);
    ASSERT_NE(back.asObject(), nullptr);
    // The pointers are compared, so the object must keep its identity on the way through Lua and
    // not be wrapped anew.
    EXPECT_EQ(back.asObject()->get(), object.get());
}

} // namespace
