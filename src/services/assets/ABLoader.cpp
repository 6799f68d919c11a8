#include "services/assets/ABLoader.h"

#include "services/assets/ABManager.h"
#include "services/assets/AssetbundleLoader.h"
#include "services/config/LocaleCode.h"
#include "services/util/EngineTools.h"
#include "services/util/RelativePath.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <algorithm>

std::string ABLoader::ChildName(const std::string& abName)
{
    std::string name = abName;
    std::replace(name.begin(), name.end(), '/', '_');
    if (std::size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

ABLoader::ABLoaderRequest* ABLoader::LoadAB(const std::string& abName)
{
    std::lock_guard lock(m_lock);
    const std::string child = ChildName(abName);
    Engine::GameObject& manager = ABManager::getInstance()->gameObject();
    for (std::size_t i = 0; i < manager.childCount(); ++i) {
        Engine::GameObject* object = manager.child(i);
        if (object->name() == child && !object->isPendingDestroy())
            if (auto* loader = object->getComponent<ABLoaderRequest>())
                return loader;
    }
    Engine::GameObject* object = manager.runtime().createObject(child, &manager.transform());
    auto* loader = object->addComponent<ABLoaderRequest>();
    loader->ABName = abName;
    return loader;
}

Engine::WaitUntil ABLoader::untilReleased(const LoaderAsyncOperation* waiter)
{
    return Engine::WaitUntil{[waiter] { return !waiter->keepWaiting(); }};
}

bool ABLoader::ABLoaderRequest::CanLoad()
{
    std::lock_guard lock(m_lock);
    if (m_bLoading)
        return false;
    m_bLoading = true;
    return true;
}

std::shared_ptr<ABLoader::LoaderAsyncOperation> ABLoader::ABLoaderRequest::SendRequest()
{
    auto waiter = std::make_shared<LoaderAsyncOperation>();
    // Waiters released and no longer held by anyone are dropped here.
    std::erase_if(list_asyncOperation, [](const auto& w) { return !w->keepWaiting() && w.use_count() == 1; });
    list_asyncOperation.push_back(waiter);
    startRoutine(LoadAseetBundle(ABName, [this](std::shared_ptr<const AssetBundle> bundle) { notice(bundle); }));
    return waiter;
}

void ABLoader::ABLoaderRequest::notice(const std::shared_ptr<const AssetBundle>& bundle)
{
    LoadedBundle = bundle;
    for (const auto& waiter : list_asyncOperation)
        waiter->SetCompleted(false);
}

std::string ABLoader::ABLoaderRequest::fileName() const
{
    // The locale bundles exist once per locale; the current one is fetched.
    if (ABName.rfind("locale/images", 0) == 0)
        return "locale/images." + LocaleCode::Current;
    if (ABName.rfind("locale/voice", 0) == 0)
        return "locale/voice." + LocaleCode::Current;
    return ABName;
}

Engine::Routine ABLoader::ABLoaderRequest::LoadAseetBundle(
    std::string abName, std::function<void(std::shared_ptr<const AssetBundle>)> callback)
{
    const bool claimed = CanLoad();
    auto cached = abDic.find(abName);
    if (!claimed || cached != abDic.end()) {
        // A fetch was claimed before (its notice releases every waiter), or
        // another loader put the bundle in the cache.
        if (cached != abDic.end())
            callback(cached->second);
        co_await Engine::nextFrame;
        co_return;
    }
    if (const std::string name = fileName(); !ServicesDetail::isContainedRelativePath(name)) {
        // A name from the hot-fix side that would leave the data folders: no
        // fetch and no retry; the waiters are released with no bundle.
        EngineTools::LogError("bundle loader: refused bundle name that leaves the data folders: " + name);
        {
            std::lock_guard lock(m_lock);
            m_bLoading = false;
        }
        callback(nullptr);
        co_return;
    }
    const std::uint64_t generation = m_generation;
    const DownloadSettings& retry = DownloadConfig::settings;
    for (int attempt = 1;; ++attempt) {
        // Formed again for every attempt, so a locale switch in between counts.
        const std::string address = AssetbundleLoader::GetFilePath(fileName());
        ++m_fetches;
        request = ServicesDetail::BundleFetch::Start(address);
        std::shared_ptr<ServicesDetail::BundleFetch> fetch = request;
        co_await fetch->operation();
        if (generation != m_generation)
            co_return; // reloaded meanwhile: the newer fetch serves the waiters
        if (fetch->responseCode() == 200) {
            abDic[abName] = fetch->bundle();
            request = nullptr;
            callback(fetch->bundle());
            co_return;
        }
        EngineTools::LogError("add dependencies error: " + address + " (" + fetch->error() + ")");
        if (attempt >= retry.maxAttempts) {
            // Nothing is cached; the waiters are released with no bundle and
            // the fetch is freed, so a later request tries again.
            EngineTools::LogError("bundle " + abName + " not loaded after " + std::to_string(attempt) + " attempts");
            request = nullptr;
            {
                std::lock_guard lock(m_lock);
                m_bLoading = false;
            }
            callback(nullptr);
            co_return;
        }
        const double delay = std::min(retry.retryDelaySeconds * static_cast<double>(1 << std::min(attempt - 1, 20)),
                                      retry.retryMaxDelaySeconds);
        co_await Engine::WaitForSeconds{static_cast<float>(delay)};
        if (generation != m_generation)
            co_return;
    }
}

void ABLoader::ABLoaderRequest::RemoveAssetbundle()
{
    abDic.erase(ABName);
    LoadedBundle = nullptr;
    request = nullptr;
    ++m_generation;
    std::lock_guard lock(m_lock);
    m_bLoading = false;
}

float ABLoader::ABLoaderRequest::getProgress() const noexcept { return request ? request->progress() : 0.0f; }

std::int64_t ABLoader::ABLoaderRequest::getDownloadBytes() const noexcept
{
    return request ? request->downloadedBytes() : 0;
}
