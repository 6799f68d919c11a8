/*
 * Gives each test a fresh interpreter domain loaded with the built hot-fix assembly, beside a
 * runtime whose time moves when a test steps it. Tests reach script through call(), which finds a
 * function on HotFix_Common.Boundary by name and argument count; log() and clear() are built on
 * it. Work that script or delegates leave for the main thread needs frame() before its effects can
 * be read.
 */
#pragma once
// A domain holding the shipped assembly (its boundary module exercises every
// adaptor and delegate kind), with the registrations made, over a runtime on
// a stepped clock. Boundary.log is read back as texts.

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "hotfix/HotFixRegistrations.h"
#include "hotfix/LuaInterpreterDomain.h"
#include "mvc/Facade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace HotfixTest {

inline std::string shippedAssembly()
{
    // A file that cannot be opened raises nothing here; the result is then an empty string.
    std::ifstream in(std::filesystem::path(CLIENT_STREAMING_ASSETS_DIR) / "hotfix/HotFix_Common.dll", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class BoundaryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RuntimeConfig config;
        config.clock = std::make_shared<Engine::ManualClock>();
        runtime = std::make_unique<Engine::Runtime>(std::move(config));
        domain = std::make_shared<LuaInterpreterDomain>();
        domain->loadAssembly(shippedAssembly());
        HotFixRegistrations::Register(*domain);
    }
    void TearDown() override
    {
        // The facade is a singleton that outlives the fixture, so names a test registered would
        // otherwise still be there for the next one.
        for (const char* name : {"BoundaryMediator", "SecondMediator", "Plain", "Native", "Probed"})
            Mvc::Facade::getInstance().removeMediator(name);
        for (const char* name : {"BoundaryProxy", "PlainProxy", "Native", "Probed"})
            Mvc::Facade::getInstance().removeProxy(name);
        // The order is explicit because plain member destruction would run the other way round,
        // releasing the domain first.
        runtime.reset();
        domain.reset();
    }

    // Boundary.<name>(args...)
    ScriptValue call(const std::string& name, std::vector<ScriptValue> args = {})
    {
        const InterpreterMethod* method =
            domain->getMethod(domain->getType("HotFix_Common.Boundary"), name, static_cast<int>(args.size()));
        if (method == nullptr)
            throw std::invalid_argument("Boundary has no " + name + "/" + std::to_string(args.size()));
        return domain->invoke(*method, ScriptValue(), args);
    }
    std::vector<std::string> log()
    {
        std::vector<std::string> out;
        const ScriptValue list = call("Log");
        // A result that is no list gives an empty vector, and an item that is no text becomes "?",
        // so the positions of the other items hold.
        if (const ScriptValue::List* items = list.asList())
            for (const ScriptValue& item : *items)
                out.push_back(item.asText() ? *item.asText() : "?");
        return out;
    }
    void clear() { call("Clear"); }
    void frame()
    {
        // The clock moves before the frame runs, so the frame sees a sixtieth of a second gone by.
        // The cast relies on SetUp having installed a ManualClock.
        static_cast<Engine::ManualClock&>(runtime->clock()).advance(1.0 / 60.0);
        runtime->frame();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<LuaInterpreterDomain> domain;
};

} // namespace HotfixTest
