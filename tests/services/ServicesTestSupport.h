#pragma once
// Shared by the services tests: a stepped engine, the process-wide hooks of
// the services put back after every test, a scratch folder per test, and
// pumps that run posted completions until a condition holds.

#include "engine/Scene.h"
#include "engine/testing/SteppedRuntime.h"
#include "mvc/Facade.h"
#include "services/config/ConfigDataUtils.h"
#include "services/locale/DateFormatUtils.h"
#include "services/ui/UiRequestLoader.h"
#include "services/update/InterpreterDomain.h"
#include "services/util/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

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

namespace ServicesTest {

// Puts a process-wide value back when the test ends, however it ends: a failed
// ASSERT leaves the test early, and the tests after it must still find the
// value as it was.
template <class T>
class Restore {
public:
    explicit Restore(T& value) : m_value(value), m_saved(value) {}
    ~Restore() { m_value = std::move(m_saved); }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_value;
    T m_saved;
};

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "svc-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (made == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

inline void writeFile(const std::string& path, const std::string& data)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs posted main-thread actions until `done` holds. The limit only keeps a
// broken build from hanging the suite; no test depends on timing.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (MainThreadQueue::runPending() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ServicesTest

namespace ServicesTest {

// Steps frames of `seconds` until `done` holds; bundle reads finish on pool
// threads, so each frame also gives them a moment. The bounds (frames, and a
// minute of wall time) only keep a broken build from hanging: a loaded machine
// may take any number of frames, and tests never depend on how many it took.
inline bool stepUntil(Engine::SteppedRuntime& engine, const std::function<bool()>& done, double seconds = 0.02,
                      int maxFrames = 1000000, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        engine.step(seconds);
    }
    return done();
}

} // namespace ServicesTest
