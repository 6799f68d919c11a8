#pragma once
// Reads one bundle file off the main thread (on the engine's shared pool) and
// completes `operation` on the main thread in a later frame. The address is a
// plain path or a "file://" one, as AssetbundleLoader::GetFilePath gives.

#include "services/assets/AssetBundle.h"

#include "engine/AsyncOperation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace ServicesDetail {

class BundleFetch {
public:
    // Starts reading `address` at once.
    [[nodiscard]] static std::shared_ptr<BundleFetch> Start(std::string address);

    [[nodiscard]] const std::string& address() const noexcept { return m_address; }
    // Completes on the main thread; co_await it in a routine.
    [[nodiscard]] const std::shared_ptr<Engine::AsyncOperation>& operation() const noexcept { return m_operation; }
    [[nodiscard]] bool isDone() const noexcept { return m_operation->isDone(); }
    // 0 to 1 while reading.
    [[nodiscard]] float progress() const noexcept;
    [[nodiscard]] std::int64_t downloadedBytes() const noexcept { return m_read.load(std::memory_order_relaxed); }

    // Valid once done: 200 with the bundle, 404 for a missing file, 500 for a damaged one.
    [[nodiscard]] int responseCode() const noexcept { return m_responseCode; }
    [[nodiscard]] const std::shared_ptr<const AssetBundle>& bundle() const noexcept { return m_bundle; }
    [[nodiscard]] const std::string& error() const noexcept { return m_error; }

    explicit BundleFetch(std::string address);

private:
    static void run(const std::shared_ptr<BundleFetch>& fetch);

    std::string m_address;
    std::shared_ptr<Engine::AsyncOperation> m_operation = std::make_shared<Engine::AsyncOperation>();
    std::atomic<std::int64_t> m_read{0};
    std::atomic<std::int64_t> m_size{0};
    int m_responseCode = 0;
    std::shared_ptr<const AssetBundle> m_bundle;
    std::string m_error;
};

} // namespace ServicesDetail
