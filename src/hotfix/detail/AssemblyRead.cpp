#include "hotfix/detail/AssemblyRead.h"
#include "hotfix/HotFixAssembly.h"

#include "engine/ThreadPool.h"
#include "services/util/MainThreadQueue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace HotfixDetail {

std::shared_ptr<AssemblyRead> AssemblyRead::Start(std::string url)
{
    MainThreadQueue::bindToCurrentRuntime();
    auto read = std::make_shared<AssemblyRead>(std::move(url));
    Engine::ThreadPool::shared().submit([read] {
        // Pool thread: the results are handed over with the completion.
        const std::string& url = read->m_url;
        const std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
        std::string error;
        std::string bytes;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Cannot read " + url + ": " + std::strerror(errno);
        } else {
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            in.seekg(0, std::ios::beg);
            if (size < 0 || static_cast<std::size_t>(size) > HotFixAssembly::kMaxBytes) {
                error = "Cannot read " + url + ": larger than a hot-fix assembly may be";
            } else {
                bytes.resize(static_cast<std::size_t>(size));
                if (!in.read(bytes.data(), size))
                    error = "Cannot read " + url + ": the read failed";
            }
        }
        MainThreadQueue::post([read, error = std::move(error), bytes = std::move(bytes)]() mutable {
            read->m_error = std::move(error);
            read->m_bytes = std::move(bytes);
            read->m_operation->complete(read->m_error.empty());
        });
    });
    return read;
}

} // namespace HotfixDetail
