#pragma once
// Reads the assembly file off the main thread (on the engine's shared pool)
// and completes on the main thread in a later frame: the engine request of
// the load routine. The address is a plain path or a "file://" one, as
// AssetbundleLoader::GetFilePath gives.

#include "engine/AsyncOperation.h"

#include <memory>
#include <string>

namespace HotfixDetail {

class AssemblyRead {
public:
    [[nodiscard]] static std::shared_ptr<AssemblyRead> Start(std::string url);
    explicit AssemblyRead(std::string url) : m_url(std::move(url)) {}

    [[nodiscard]] const std::string& url() const noexcept { return m_url; }
    [[nodiscard]] const std::shared_ptr<Engine::AsyncOperation>& operation() const noexcept { return m_operation; }
    // Valid once done: the failure (empty when the bytes came), the bytes.
    [[nodiscard]] const std::string& error() const noexcept { return m_error; }
    [[nodiscard]] std::string takeBytes() noexcept { return std::move(m_bytes); }

private:
    std::string m_url;
    std::shared_ptr<Engine::AsyncOperation> m_operation = std::make_shared<Engine::AsyncOperation>();
    std::string m_error;
    std::string m_bytes;
};

} // namespace HotfixDetail
