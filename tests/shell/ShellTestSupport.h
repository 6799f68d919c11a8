#pragma once
// Shared by the shell's tests: a runtime on a stepped clock with the shell's
// components registered, the shared interpreter domain installed for the
// test and restored after it, and a capture of the engine log.

#include "engine/Log.h"
#include "engine/testing/SteppedRuntime.h"
#include "services/update/InterpreterDomain.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace ShellTest {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = InterpreterDomain::sharedPtr();
        InterpreterDomain::setShared(nullptr);
        engine = std::make_unique<Engine::SteppedRuntime>();
        RegisterShellComponents(engine->runtime.componentRegistry());
    }
    void TearDown() override
    {
        engine.reset();
        InterpreterDomain::setShared(m_previous);
    }
    Engine::Runtime& runtime() { return engine->runtime; }
    void frames(int n, double seconds = 1.0 / 60.0) { engine->steps(n, seconds); }

    Engine::LogCapture log;
    std::unique_ptr<Engine::SteppedRuntime> engine;

private:
    std::shared_ptr<InterpreterDomain> m_previous;
};

} // namespace ShellTest
