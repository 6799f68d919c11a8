#pragma once
// The hot update of data and code files. Fetches the server's update file and
// version list, finds the files whose MD5 differs from the local copies,
// downloads them one after the other into the persistent data folder (each one
// verified by its digest before it replaces anything) and keeps the local copy
// of the version list, which decides for every later load whether a file comes
// from the persistent data folder or from the built-in files.
//
// Main thread only. Downloads, digests and file writes run on background
// threads; every step of a check resumes on the main thread in a later frame.
// A check always ends in exactly one call of its callback, success or failure:
// every fetch is retried with a bounded back-off, and the whole check is
// bounded in time (DownloadConfig::settings). Only https addresses are
// fetched: any other address, from GameConfig or from the update file, ends
// the check with an error naming it, before anything is written.

#include "services/detail/BackgroundWorker.h"
#include "services/update/VersionFileModel.h"
#include "services/update/WebRequest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VersionMgr {
public:
    // The parsed update file "update.txt".
    struct VersionResultFromServer {
        std::string downloadBaseUrl;  // field 1 + "/Android/" + field 3 (percent-encoded)
        std::string appVersion;       // field 3
        std::string serverResVersion; // field 4
        // 0 = nothing to update, 1 = fetch the version list; -1 = the update
        // file could not be obtained (only CheckVersionFromServer reports it).
        std::int32_t versionType = 0;
    };

    using UpdateCallback = std::function<void(bool success)>;
    using UpdateCallback2 = std::function<void(bool success, bool hotfixUpdated)>;
    using UpdateFileCallback = std::function<void(const VersionResultFromServer&)>;

    // Becomes the instance (a later construction replaces it).
    VersionMgr();
    ~VersionMgr();
    VersionMgr(const VersionMgr&) = delete;
    VersionMgr& operator=(const VersionMgr&) = delete;

    // The newest VersionMgr still alive, or none.
    [[nodiscard]] static VersionMgr* Instance() noexcept { return instance; }

    // Loads the local version list (when not loaded yet) and sets the versions.
    void GetClientVersion();

    // Runs one check; `callback` gets (success, a downloaded path names the
    // hot-fix assembly or the streaming assets). A call while a check runs is
    // refused: its callback gets false.
    void StartCheckVersion(UpdateCallback2 callback);
    void StartCheckVersion(UpdateCallback callback);

    // Fetches and parses the update file only. The two versions are not sent.
    void CheckVersionFromServer(const std::string& appVersion, const std::string& resVersion,
                                UpdateFileCallback callback);

    // True when a local version list is loaded and lists exactly `path`.
    // Defined here: the asset loader asks it, and a battle that loads assets
    // then links no part of the update check (its downloads and requests).
    [[nodiscard]] bool CheckFileIsInVersionFile(std::string_view path) const
    {
        return _lastVersionFile && _lastVersionFile->contains(path);
    }

    // The local version list file for the current VersionConfig::app_version.
    [[nodiscard]] static std::string LocalVersionFilePath();

    [[nodiscard]] const std::string& resVersion() const noexcept { return _resVersion; }
    [[nodiscard]] const std::string& appVersion() const noexcept { return _appVersion; }
    [[nodiscard]] const VersionResultFromServer& serverResult() const noexcept { return _serverResult; }
    [[nodiscard]] const VersionFileModel* lastVersionFile() const noexcept
    {
        return _lastVersionFile ? &*_lastVersionFile : nullptr;
    }
    [[nodiscard]] const std::vector<std::string>& needUpdateFileList() const noexcept { return _needUpdateFileList; }
    [[nodiscard]] bool isChecking() const noexcept { return m_bChecking; }

private:
    enum class InstallOutcome { Installed, DigestMismatch, WriteFailed };

    void beginCheck();
    void requestUpdateFile(int attempt);
    void onUpdateFile(const VersionResultFromServer& result);
    void requestVersionList(int attempt);
    void onVersionList(const WebRequest& request, int attempt);
    void onFilesToFetch(std::vector<std::string> paths);
    void DownloadUpdateFiles(int index, int attempt);
    void onFileInstalled(int index, int attempt, InstallOutcome outcome, const std::string& error);
    void completeCheck();
    void finish(bool success);

    // Fetches `url` after the back-off of `attempt`. Nothing happens when this
    // manager or this check is gone by then; a failed fetch goes to
    // retryOrFail(what, ...), a fetched one to `onBody`.
    void fetch(const std::string& url, std::string what, int attempt, std::function<void(int)> retry,
               std::function<void(std::shared_ptr<WebRequest>)> onBody);
    // Retries `retry` with the next attempt's back-off, or ends the check.
    void retryOrFail(const std::string& what, int attempt, const std::function<void(int)>& retry);
    // Ends the running request with failure: CheckVersionFromServer's callback
    // gets type -1, a check's callback false.
    void failCheck();
    // Seconds the running check may still take; the bound starts with it.
    [[nodiscard]] double secondsLeft() const;
    // `step`, skipped when this manager is gone by the time it runs.
    [[nodiscard]] std::function<void()> whileAlive(std::function<void()> step) const;
    [[nodiscard]] static double delayForAttempt(int attempt);
    [[nodiscard]] std::string versionListUrl() const;
    [[nodiscard]] std::string fileUrl(const std::string& path) const;

    std::string _resVersion = "0.0";
    std::string _appVersion = "1.0";
    UpdateCallback m_actionUpdateSuccessed;
    UpdateCallback2 m_actionUpdateSuccessed2;
    UpdateFileCallback m_actionUpdateFileCallback;
    bool m_bHotfixUpdated = false;
    VersionResultFromServer _serverResult;
    static inline VersionMgr* instance = nullptr;
    std::optional<VersionFileModel> _lastVersionFile;
    std::optional<VersionFileModel> _versionFileOnServer;
    std::int32_t _downloadIndex = 0;
    std::vector<std::string> _needUpdateFileList;

    bool m_bChecking = false;
    bool m_bUpdateFileOnly = false;                               // the running request is CheckVersionFromServer's
    std::uint64_t m_checkId = 0;                                  // arrivals of an older check are ignored
    std::chrono::steady_clock::time_point m_checkStart;           // of the running check
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // arrivals after destruction are ignored
    ServicesDetail::BackgroundWorker m_worker;                    // digests and installs; last, stopped first
};
