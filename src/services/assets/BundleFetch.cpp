#include "services/assets/BundleFetch.h"

#include "services/assets/BundleBudget.h"
#include "services/util/MainThreadQueue.h"

#include "engine/ThreadPool.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace ServicesDetail {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

} // namespace

BundleFetch::BundleFetch(std::string address) : m_address(std::move(address)) {}

std::shared_ptr<BundleFetch> BundleFetch::Start(std::string address)
{
    MainThreadQueue::bindToCurrentRuntime();
    auto fetch = std::make_shared<BundleFetch>(std::move(address));
    Engine::ThreadPool::shared().submit([fetch] { run(fetch); });
    return fetch;
}

float BundleFetch::progress() const noexcept
{
    if (isDone())
        return 1.0f;
    const std::int64_t size = m_size.load(std::memory_order_relaxed);
    return size > 0 ? static_cast<float>(static_cast<double>(downloadedBytes()) / static_cast<double>(size)) : 0.0f;
}

void BundleFetch::run(const std::shared_ptr<BundleFetch>& fetch)
{
    // Pool thread: only the atomic counters are written here; the results are
    // handed to the main thread with the completion.
    const std::string& address = fetch->m_address;
    std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    int code = 200;
    std::string error;
    std::shared_ptr<const AssetBundle> bundle;
    // The file's bytes and then its unpacked entries count as one open, whose
    // share is reserved whole before the file is read: its size and what the
    // archive's directory declares. The unpacking draws on that share; an
    // archive that declares more once read has changed meanwhile and fails.
    BundleBudget::Scope budget;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    std::error_code ec;
    const std::uint64_t size = file ? std::filesystem::file_size(path, ec) : 0;
    std::optional<std::uint64_t> declared;
    if (!file) {
        code = 404;
        error = "no bundle file at " + path;
    } else if (ec || size > AssetBundle::kMaxUnpackedBytes) {
        code = 500;
        error = "bundle " + path + (ec ? ": " + ec.message() : std::string(": larger than any bundle may be"));
    } else if (declared = AssetBundle::DeclaredUnpackedBytes(path, error); !declared) {
        code = 500;
    } else if (!budget.reserve(size, *declared)) {
        code = 500;
        error = "bundle " + path + ": its " + std::to_string(size + *declared) +
            " bytes do not fit the bytes bundle opens may hold";
    } else {
        fetch->m_size.store(static_cast<std::int64_t>(size), std::memory_order_relaxed);
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(size));
        char buffer[1 << 16];
        bool grew = false;
        for (;;) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
            // Read no further than the size counted: a file that grows
            // meanwhile is being written, not a bundle to open.
            if (bytes.size() + n > size) {
                grew = true;
                break;
            }
            bytes.append(buffer, n);
            fetch->m_read.store(static_cast<std::int64_t>(bytes.size()), std::memory_order_relaxed);
            if (n < sizeof buffer)
                break;
        }
        if (grew || std::ferror(file.get())) {
            code = 500;
            error = (grew ? "bundle changed while read: " : "read error in ") + path;
        } else {
            bundle = AssetBundle::LoadFromMemory(bytes, path, error);
            if (!bundle)
                code = 500;
        }
    }
    MainThreadQueue::post([fetch, code, error = std::move(error), bundle = std::move(bundle)]() mutable {
        fetch->m_responseCode = code;
        fetch->m_error = std::move(error);
        fetch->m_bundle = std::move(bundle);
        fetch->m_operation->complete(code == 200);
    });
}

} // namespace ServicesDetail
