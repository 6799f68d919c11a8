#pragma once
// Shared helpers of the services tests: a scratch folder per test and a main
// thread pump that runs posted completions until a condition holds.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "services/MainThreadQueue.h"

namespace ServicesTest {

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

#include "engine/testing/SteppedRuntime.h"

namespace ServicesTest {

// Steps frames of `seconds` until `done` holds; bundle reads finish on pool
// threads, so each frame also gives them a moment. The frame bound only keeps
// a broken build from hanging; tests never depend on how many frames it took.
inline bool stepUntil(Engine::SteppedRuntime& engine, const std::function<bool()>& done, double seconds = 0.02,
                      int maxFrames = 5000)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        engine.step(seconds);
    }
    return done();
}

} // namespace ServicesTest
