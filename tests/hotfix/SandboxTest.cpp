/*
 * Checks the limits put on hot-fix code: which libraries it can see, how many instructions a call
 * may run, how much memory it may hold, and which assembly files are accepted at all. Most sandbox
 * tests hand a Lua body to run(), which loads it into the given domain and invokes it; fine() then
 * shows that the domain still works after a failure. The parser tests at the end need no script to
 * run. Broken limits surface as ScriptError in every case.
 */
#include "HotfixTestSupport.h"

#include "hotfix/HotFixAssembly.h"
#include "hotfix/LuaInterpreterDomain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HotfixTest::assembly;

// Runs `body` as the static method Probe.Run() of a fresh domain.
ScriptValue run(LuaInterpreterDomain& domain, const std::string& body)
{
    // The body becomes the inside of a function, so it needs its own return to give a value. A
    // domain refuses a second, different assembly, so each new body needs a new domain.
    domain.loadAssembly(assembly({{"Sandbox.Probe",
                                   "local P = hotfix.class('Sandbox.Probe')\nfunction P.Run()\n" + body +
                                       "\nend\nfunction P.Fine() return 'fine' end"}}));
    return domain.invoke(*domain.getMethod(domain.getType("Sandbox.Probe"), "Run", 0), ScriptValue());
}

// Needs an earlier run() on the same domain, which loads the probe. It also works when that run()
// threw from the body, since the load was complete by then.
ScriptValue fine(LuaInterpreterDomain& domain)
{
    return domain.invoke(*domain.getMethod(domain.getType("Sandbox.Probe"), "Fine", 0), ScriptValue());
}

TEST(Sandbox, ForbiddenLibrariesAndFunctionsAreAbsent)
{
    const char* forbidden[] = {"io",      "debug",      "package",        "load",        "loadfile",
                               "dofile",  "loadstring", "collectgarbage", "string.dump", "os.execute",
                               "os.exit", "os.getenv",  "os.remove",      "os.rename",   "os.tmpname"};
    for (const char* name : forbidden) {
        SCOPED_TRACE(name);
        LuaInterpreterDomain domain;
        const std::string path = name;
        const std::size_t dot = path.find('.');
        // A dotted name is split into library and member: "os.exit" becomes "return os['exit'] ==
        // nil". A plain name is tested as a global.
        const std::string expr = dot == std::string::npos
            ? "return " + path + " == nil"
            : "return " + path.substr(0, dot) + "['" + path.substr(dot + 1) + "'] == nil";
        EXPECT_EQ(run(domain, expr), ScriptValue(true));
    }
    LuaInterpreterDomain domain;
    // The counterpart to the loop above: the useful parts of the same libraries have to remain.
    EXPECT_EQ(run(domain,
                  "return type(os.clock()) == 'number' and type(os.time()) == 'number' and "
                  "string.format('%d', 3) == '3' and math.floor(2.5) == 2 and table.concat({1,2}) == '12'"),
              ScriptValue(true));
}

TEST(Sandbox, ByteCodeIsRefused)
{
    LuaInterpreterDomain domain;
    // An assembly file that is a binary chunk.
    EXPECT_THROW(domain.loadAssembly(std::string("\x1bLua\x54\x00", 6)), ScriptError);
    // A module whose text starts like one.
    try {
        // The assembly header is valid this time, so the file itself is accepted as text and the
        // refusal must come from looking at the module's source.
        domain.loadAssembly(assembly({{"Sandbox.Binary", "\x1bLuaT"}}));
        FAIL() << "loaded";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("binary"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(domain.hasAssembly());
}

TEST(Sandbox, RunawayLoopEndsWithScriptError)
{
    SandboxLimits limits;
    // A small budget lets the endless loop end quickly; the limit counts instructions, not time.
    limits.instructionsPerCall = 2'000'000;
    LuaInterpreterDomain domain(limits);
    try {
        run(domain, "while true do end");
        FAIL() << "returned";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("instructions"), std::string::npos) << e.what();
    }
    // The next call has its own budget.
    EXPECT_EQ(fine(domain), ScriptValue("fine"));
}

// Each body catches errors and starts over in an outer endless loop. If the abort could be caught
// like an ordinary Lua error, run() would not return, so getting a ScriptError at all is the
// proof. The bodies go through pcall, xpcall, a coroutine, and allocation inside pcall.
TEST(Sandbox, AScriptCannotCatchItsOwnAbort)
{
    const char* catchers[] = {
        "while true do pcall(function() while true do end end) end",
        "while true do xpcall(function() while true do end end, function(m) return m end) end",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "local t = {} while true do pcall(function() t[#t + 1] = string.rep('x', 4096) end) end",
    };
    for (const char* body : catchers) {
        SCOPED_TRACE(body);
        SandboxLimits limits;
        limits.instructionsPerCall = 2'000'000;
        limits.memoryBytes = 8u << 20;
        LuaInterpreterDomain domain(limits);
        EXPECT_THROW(run(domain, body), ScriptError);
    }
}

TEST(Sandbox, RunawayAllocationEndsWithScriptError)
{
    SandboxLimits limits;
    // 8u << 20 is 8,388,608 bytes. The strings below are a little over 65,536 bytes each and all
    // stay referenced, so fewer than 128 of them fit.
    limits.memoryBytes = 8u << 20;
    LuaInterpreterDomain domain(limits);
    try {
        run(domain, "local t = {} while true do t[#t + 1] = string.rep('x', 65536) .. #t end");
        FAIL() << "returned";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("memory"), std::string::npos) << e.what();
    }
    // Once the garbage is gone the domain works again.
    EXPECT_EQ(fine(domain), ScriptValue("fine"));
}

TEST(Sandbox, ModuleTopLevelRunawayLeavesAnEmptyDomain)
{
    SandboxLimits limits;
    limits.instructionsPerCall = 2'000'000;
    LuaInterpreterDomain domain(limits);
    // The instruction limit covers code at the top level of a module too. A.Entry has already
    // declared its class when A.Loop runs away, and the checks below show that this class is
    // withdrawn with the rest.
    EXPECT_THROW(
        domain.loadAssembly(assembly({{"A.Entry", "hotfix.class('A.Entry')"}, {"A.Loop", "while true do end"}})),
        ScriptError);
    EXPECT_EQ(domain.findType("A.Entry"), nullptr);
    EXPECT_FALSE(domain.hasAssembly());
}

TEST(HotFixAssembly, DamagedFilesAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one rule of the format. The nul byte is appended as a single character
    // because inside the literal it would end the string early.
    const Case cases[] = {
        {"empty", ""},
        {"other first line", "--hotfix-assembly 2\n--@module A.B\nreturn 1\n"},
        {"no module", "--hotfix-assembly 1\n\n"},
        {"text before a module", "--hotfix-assembly 1\nx = 1\n--@module A.B\n"},
        {"bad name", "--hotfix-assembly 1\n--@module A..B\n"},
        {"repeated name", "--hotfix-assembly 1\n--@module A.B\n--@module A.B\n"},
        {"nul byte", std::string("--hotfix-assembly 1\n--@module A.B\nreturn '") + '\0' + "'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)HotFixAssembly::parse(c.text), ScriptError);
    }
    const auto modules = HotFixAssembly::parse("--hotfix-assembly 1\r\n\n--@module A.B\r\nreturn 1\r\n--@module C\n");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].name, "A.B");
    EXPECT_EQ(modules[0].source, "return 1\n");
    EXPECT_EQ(modules[0].firstLine, 4);
    EXPECT_EQ(modules[1].name, "C");
}

TEST(HotFixAssembly, ASyntaxErrorNamesTheModuleAndTheFileLine)
{
    LuaInterpreterDomain domain;
    try {
        domain.loadAssembly("--hotfix-assembly 1\n--@module A.Good\nreturn 1\n--@module A.Bad\nlocal x = = 2\n");
        FAIL() << "loaded";
    } catch (const ScriptError& e) {
        // The number counts from the top of the file and not of the module: the faulty statement
        // is the first line of A.Bad but the fifth of the text. The sound module before it does
        // not save the load, which fails as a whole.
        EXPECT_NE(std::string(e.what()).find("A.Bad:5"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(domain.hasAssembly());
}

} // namespace
