#pragma once
// One loader per named bundle: a component on a child object of the bundle
// manager's object that owns the fetch of its bundle and the list of its
// waiters. Fetched bundles go into one process-wide cache shared by all
// loaders; any number of callers may wait for one bundle at a time and only
// the first fetches it. Main thread only (the locks are a precaution the
// bundle manager's contract keeps).

#include "services/assets/AssetBundle.h"
#include "services/assets/BundleFetch.h"

#include "engine/Component.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ABLoader {
public:
    // A wait object: keepWaiting stays true until the loader's bundle has
    // arrived (despite the field's name, m_bCompleted true means "not yet").
    class LoaderAsyncOperation {
    public:
        [[nodiscard]] bool keepWaiting() const noexcept { return m_bCompleted; }
        void SetCompleted(bool value) noexcept { m_bCompleted = value; }

    private:
        bool m_bCompleted = true;
    };

    class ABLoaderRequest final : public Engine::Component {
    public:
        // The cache of fetched bundles by loader name, shared by all loaders.
        static inline std::map<std::string, std::shared_ptr<const AssetBundle>> abDic;

        // Under m_lock: claims the fetch when it is free.
        [[nodiscard]] bool CanLoad();
        // A new waiter; starts the fetch routine, whose first step runs before
        // this returns (so a cached bundle releases the waiter at once).
        std::shared_ptr<LoaderAsyncOperation> SendRequest();
        // The fetch routine of `abName`; `callback` receives the bundle (none
        // when every attempt failed).
        Engine::Routine LoadAseetBundle(std::string abName,
                                        std::function<void(std::shared_ptr<const AssetBundle>)> callback);
        // Drops the cached bundle and frees the fetch, so the next request
        // fetches again (assets already taken survive). A fetch still running
        // is superseded: its result is dropped.
        void RemoveAssetbundle();

        // Progress and bytes of the fetch in flight; 0 without one.
        [[nodiscard]] float getProgress() const noexcept;
        [[nodiscard]] std::int64_t getDownloadBytes() const noexcept;

        std::string ABName;
        std::shared_ptr<const AssetBundle> LoadedBundle;
        // Every waiter handed out and not yet released and dropped by its holder.
        std::vector<std::shared_ptr<LoaderAsyncOperation>> list_asyncOperation;
        std::shared_ptr<ServicesDetail::BundleFetch> request;
        // Fetches started, for the tests of "fetched once".
        [[nodiscard]] int fetchCount() const noexcept { return m_fetches; }

    private:
        void notice(const std::shared_ptr<const AssetBundle>& bundle);
        [[nodiscard]] std::string fileName() const;

        std::mutex m_lock;
        bool m_bLoading = false;
        std::uint64_t m_generation = 0; // raised by RemoveAssetbundle
        int m_fetches = 0;
    };

    // Finds or makes the loader of `abName` (see the child-name rule in the
    // source); a loader keeps the name it was made with.
    static ABLoaderRequest* LoadAB(const std::string& abName);
    // For a routine: resumes once `waiter` is released. Its holder keeps it alive.
    // (The condition holds a plain pointer: a co_await operand that owns a
    // shared pointer is destroyed twice by the compiler this builds with.)
    [[nodiscard]] static Engine::WaitUntil untilReleased(const LoaderAsyncOperation* waiter);
    // The child name for a bundle name: "/" replaced by "_", cut before the first ".".
    [[nodiscard]] static std::string ChildName(const std::string& abName);

    static inline std::mutex m_lock;
};
