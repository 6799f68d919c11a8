#pragma once
// Shared by the services tests: a stepped engine, and the process-wide hooks
// of the services put back after every test.

#include "services/ConfigDataUtils.h"
#include "services/DateFormatUtils.h"
#include "services/InterpreterDomain.h"
#include "services/UiRequestLoader.h"

#include "engine/Scene.h"
#include "engine/testing/SteppedRuntime.h"
#include "mvc/Facade.h"

#include <gtest/gtest.h>

#include <memory>

namespace ServicesTest {

class EngineFixture : public ::testing::Test {
protected:
    std::unique_ptr<Engine::SteppedRuntime> engine = std::make_unique<Engine::SteppedRuntime>();

    void TearDown() override
    {
        for (const char* name : registeredMediators)
            Mvc::Facade::getInstance().removeMediator(name);
        engine.reset();
        InterpreterDomain::setShared(nullptr);
        UiRequestLoader::setSceneLoader({});
        UiRequestLoader::setTemplateLoader({});
        ConfigDataUtils::SetProductQuery({});
        DateFormatUtils::SetTextSource({});
        Mvc::Facade::getInstance().setMainThread(nullptr, nullptr);
    }

    void registerMediator(const char* name)
    {
        Mvc::Facade::getInstance().registerMediator(std::make_shared<Mvc::Mediator>(name));
        registeredMediators.push_back(name);
    }

    Engine::Runtime& runtime() { return engine->runtime; }
    void step(double seconds = 0.1) { engine->step(seconds); }
    void steps(int n, double seconds = 0.1) { engine->steps(n, seconds); }

    std::vector<const char*> registeredMediators;
};

} // namespace ServicesTest
