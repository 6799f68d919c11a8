// The hot update (VersionMgr.h has its contract and threads).
//
// Sections: local helpers | instance and the local version list | starting a check |
// fetching with retries | the update file | the version list |
// downloading the files | the end of a check

#include "services/update/VersionMgr.h"

#include "services/config/DownloadConfig.h"
#include "services/config/GameConfig.h"
#include "services/detail/TextFields.h"
#include "services/detail/UrlText.h"
#include "services/update/DownloadMgr.h"
#include "services/update/VersionConfig.h"
#include "services/update/VersionHelper.h"
#include "services/util/AtomicFile.h"
#include "services/util/EngineTools.h"
#include "services/util/MainThreadQueue.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

// ---- Local helpers ----------------------------------------------------------

namespace {

constexpr const char* kPlatformFolder = "Android";

std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// "update.txt": line breaks removed, then four comma-separated fields. A text
// that does not give four fields and a decimal update type is logged and read
// as "nothing to update".
VersionMgr::VersionResultFromServer parseUpdateFile(std::string_view body)
{
    std::string text;
    text.reserve(body.size());
    for (char c : body)
        if (c != '\r' && c != '\n')
            text.push_back(c);
    VersionMgr::VersionResultFromServer result;
    const std::vector<std::string_view> fields = ServicesDetail::splitCommas(text);
    std::int32_t type = 0;
    std::string_view typeText = fields.size() >= 4 ? trimSpaces(fields[1]) : std::string_view();
    auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
    // from_chars stops at the first character that does not belong to the number, so "1x" reads as
    // 1 but leaves `end` short of the text's end and is refused; a number too large for 32 bits
    // sets `ec`.
    if (fields.size() < 4 || ec != std::errc() || end != typeText.data() + typeText.size() || typeText.empty()) {
        EngineTools::LogError("Can not parse last update file with content " + text);
        return result;
    }
    result.versionType = type;
    result.appVersion = std::string(fields[2]);
    result.serverResVersion = std::string(fields[3]);
    // A body "B,1,1.38,251204.1" gives type 1 and the base "B/Android/1.38"; the resource folder
    // is added later for each request.
    result.downloadBaseUrl =
        std::string(fields[0]) + "/" + kPlatformFolder + "/" + ServicesDetail::encodeUrlSegment(fields[2]);
    return result;
}

std::string localPathOf(const std::string& relativePath) { return DownloadConfig::downLoadPath + "/" + relativePath; }

// Seconds as the shortest text that reads back the same ("1.5", "1800"),
// whatever the process locale.
std::string secondsText(double seconds)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

} // namespace

// ---- Instance and the local version list ------------------------------------

VersionMgr::VersionMgr() { instance = this; }

VersionMgr::~VersionMgr()
{
    m_worker.stop();
    // A manager made later has already put itself in `instance` and must stay there.
    if (instance == this)
        instance = nullptr;
}

std::string VersionMgr::LocalVersionFilePath()
{
    return DownloadConfig::downLoadPath + "/" + VersionConfig::app_version + "-" + VersionConfig::VersionFileName;
}

// Fills _appVersion and _resVersion. A list already in memory wins, then the list on disk, then
// the built-in resource version. The address of the update file is built from the _appVersion set
// here.
void VersionMgr::GetClientVersion()
{
    _appVersion = VersionConfig::app_version;
    if (_lastVersionFile) {
        _resVersion = _lastVersionFile->resVersion;
        return;
    }
    std::string text;
    const std::string path = LocalVersionFilePath();
    // An empty file counts as no list; parsed, it would pass as a list without entries and with an
    // empty resource version.
    if (ServicesDetail::readWholeFile(path, text) && !text.empty()) {
        VersionFileModel model;
        if (VersionHelper::ParseVersionFile(text, model)) {
            _lastVersionFile = std::move(model);
            _resVersion = _lastVersionFile->resVersion;
            VersionConfig::res_version = _resVersion;
            return;
        }
        // Built-in files are always whole; a list we cannot trust is not used.
        EngineTools::LogError("local version list " + path + " is damaged; using the built-in files");
    }
    _resVersion = VersionConfig::res_version;
}

// ---- Starting a check -------------------------------------------------------

void VersionMgr::StartCheckVersion(UpdateCallback2 callback)
{
    MainThreadQueue::bindToCurrentRuntime();
    if (m_bChecking) {
        EngineTools::LogWarning("version check already running; the new check is refused");
        // The refusal goes through the queue and leaves the running check's callback in place;
        // whileAlive drops it if the manager is destroyed first.
        if (callback)
            MainThreadQueue::post(whileAlive([callback] { callback(false, false); }));
        return;
    }
    // One of the two callback slots is filled and the other emptied, so finish() reports to the
    // latest accepted caller alone.
    m_actionUpdateSuccessed2 = std::move(callback);
    m_actionUpdateSuccessed = nullptr;
    beginCheck();
}

void VersionMgr::StartCheckVersion(UpdateCallback callback)
{
    MainThreadQueue::bindToCurrentRuntime();
    if (m_bChecking) {
        EngineTools::LogWarning("version check already running; the new check is refused");
        if (callback)
            MainThreadQueue::post(whileAlive([callback] { callback(false); }));
        return;
    }
    m_actionUpdateSuccessed = std::move(callback);
    m_actionUpdateSuccessed2 = nullptr;
    beginCheck();
}

// Resets what belongs to one check and takes its first step; from here each step starts the next
// from its completion until finish() ends the chain.
void VersionMgr::beginCheck()
{
    if (Engine::Runtime::current() == nullptr) {
        // Downloads need the running engine (their completions come in its frames).
        EngineTools::LogError("version check needs a running engine");
        finish(false);
        return;
    }
    m_bChecking = true;
    // Completions carry the id of the check that started them and are dropped when it no longer
    // matches.
    ++m_checkId;
    m_checkStart = std::chrono::steady_clock::now();
    m_bHotfixUpdated = false;
    m_actionUpdateFileCallback = [this](const VersionResultFromServer& result) { onUpdateFile(result); };
    requestUpdateFile(1);
}

// Runs the first step of a check alone and gives the parsed file to `callback`; a versionType of
// -1 stands for a refused or failed request. It shares m_bChecking with the full check, so the two
// exclude each other.
void VersionMgr::CheckVersionFromServer(const std::string&, const std::string&, UpdateFileCallback callback)
{
    MainThreadQueue::bindToCurrentRuntime();
    if (m_bChecking) {
        EngineTools::LogWarning("version check already running; the update-file request is refused");
        if (callback)
            MainThreadQueue::post(whileAlive([callback] { callback(VersionResultFromServer{{}, {}, {}, -1}); }));
        return;
    }
    if (Engine::Runtime::current() == nullptr) {
        EngineTools::LogError("update-file request needs a running engine");
        if (callback)
            callback(VersionResultFromServer{{}, {}, {}, -1});
        return;
    }
    m_bChecking = true;
    m_bUpdateFileOnly = true;
    ++m_checkId;
    m_checkStart = std::chrono::steady_clock::now();
    m_actionUpdateFileCallback = std::move(callback);
    requestUpdateFile(1);
}

// ---- Fetching with retries --------------------------------------------------

std::function<void()> VersionMgr::whileAlive(std::function<void()> step) const
{
    // m_alive is held weakly, so a waiting step does not prolong its life and can see that the
    // manager has gone.
    return [alive = std::weak_ptr<bool>(m_alive), step = std::move(step)] {
        if (!alive.expired())
            step();
    };
}

// Doubles the wait with each retry up to the cap. With a retry delay of 2 s and a cap of 10 s,
// attempts 2 to 5 wait 2, 4, 8 and 10 s.
double VersionMgr::delayForAttempt(int attempt)
{
    if (attempt <= 1)
        return -1.0; // first attempt: no wait
    const DownloadSettings& s = DownloadConfig::settings;
    const double delay = s.retryDelaySeconds * std::pow(2.0, attempt - 2);
    return std::min(delay, s.retryMaxDelaySeconds);
}

// Measured on the steady clock, so setting the system time does not shift it. With a limit of 100
// s and 30 s gone it gives 70; past the limit it is negative.
double VersionMgr::secondsLeft() const
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_checkStart).count();
    return DownloadConfig::settings.checkTimeoutSeconds - elapsed;
}

// Common path of the update file, the version list and the listed files. `retry` receives the
// number of the next attempt and repeats the whole step; `onBody` runs on the main thread with a
// finished request. A refused address and a spent time limit end the check at once, while a failed
// transfer goes to retryOrFail.
void VersionMgr::fetch(const std::string& url, std::string what, int attempt, std::function<void(int)> retry,
                       std::function<void(std::shared_ptr<WebRequest>)> onBody)
{
    if (!ServicesDetail::isHttpsUrl(url)) {
        // Hot-fix code and data never come over plain HTTP; no retry helps.
        EngineTools::LogError("hot update: refused " + what + ": only https addresses are fetched");
        failCheck();
        return;
    }
    const double left = secondsLeft();
    // Must be caught here: Download reads a limit of 0 or less as no limit of its own.
    if (left <= 0) {
        EngineTools::LogError("hot update: the check ran longer than " +
                              secondsText(DownloadConfig::settings.checkTimeoutSeconds) + " s; " + what +
                              " not fetched");
        failCheck();
        return;
    }
    DownloadMgr::getInstance()->Download(
        url,
        [this, alive = std::weak_ptr<bool>(m_alive), checkId = m_checkId, what = std::move(what), attempt,
         retry = std::move(retry), onBody = std::move(onBody)](std::shared_ptr<WebRequest> request) {
            // `alive` is tested first because m_checkId may be read only while the manager exists.
            if (alive.expired() || checkId != m_checkId)
                return;
            if (!request) {
                retryOrFail(what, attempt, retry);
                return;
            }
            onBody(std::move(request));
        },
        delayForAttempt(attempt), left);
}

// Attempts count from 1: with maxAttempts at 3, attempts 1 and 2 are followed by another and the
// third fails the check. Bad content (a list that does not parse, a wrong digest) comes through
// here as well and uses up the same count.
void VersionMgr::retryOrFail(const std::string& what, int attempt, const std::function<void(int)>& retry)
{
    if (attempt >= DownloadConfig::settings.maxAttempts) {
        EngineTools::LogError("hot update: " + what + " failed after " + std::to_string(attempt) + " attempts");
        failCheck();
        return;
    }
    // The check's start time is left alone, so waits and retries all draw on one time limit.
    retry(attempt + 1);
}

void VersionMgr::failCheck()
{
    if (m_bUpdateFileOnly) {
        // CheckVersionFromServer: its callback learns that nothing came.
        UpdateFileCallback callback = std::move(m_actionUpdateFileCallback);
        m_actionUpdateFileCallback = nullptr;
        // State is cleared before the callback runs, so the callback may start a new check.
        m_bChecking = false;
        m_bUpdateFileOnly = false;
        if (callback)
            callback(VersionResultFromServer{{}, {}, {}, -1});
        return;
    }
    finish(false);
}

// ---- The update file --------------------------------------------------------

void VersionMgr::requestUpdateFile(int attempt)
{
    const std::string url =
        GameConfig::Protocol + "://" + GameConfig::Server + "/" + kPlatformFolder + "/" + _appVersion + "/update.txt";
    fetch(
        url, "update file " + url, attempt, [this](int next) { requestUpdateFile(next); },
        [this](std::shared_ptr<WebRequest> request) {
            // A body that does not parse is not fetched again; parseUpdateFile has then logged it
            // and returned its default result.
            _serverResult = parseUpdateFile(request->body());
            // A copy is called, because finish() empties the member while onUpdateFile, reached
            // through it, is still running.
            UpdateFileCallback callback = m_actionUpdateFileCallback;
            if (m_bUpdateFileOnly) {
                // CheckVersionFromServer: this is the whole request.
                m_actionUpdateFileCallback = nullptr;
                m_bChecking = false;
                m_bUpdateFileOnly = false;
            }
            if (callback)
                callback(_serverResult);
        });
}

void VersionMgr::onUpdateFile(const VersionResultFromServer& result)
{
    _serverResult = result;
    switch (result.versionType) {
    case 0:
        finish(true);
        return;
    case 1:
        requestVersionList(1);
        return;
    default:
        EngineTools::LogError("hot update: unknown update type " + std::to_string(result.versionType));
        finish(false);
        return;
    }
}

// ---- The version list -------------------------------------------------------

std::string VersionMgr::versionListUrl() const
{
    // The list lies in the folder of the new resource version: base B and version 251204.1 give
    // "B/251204.1/VersionFile.txt".
    return _serverResult.downloadBaseUrl + "/" + ServicesDetail::encodeUrlSegment(_serverResult.serverResVersion) +
        "/" + VersionConfig::VersionFileName;
}

// Each file comes from the folder named in its own entry, which may differ from the list's, so a
// file unchanged since an older resource version can stay where it was. `path` must be one of the
// server list's paths.
std::string VersionMgr::fileUrl(const std::string& path) const
{
    const VersionFileInfo* info = _versionFileOnServer->find(path);
    return _serverResult.downloadBaseUrl + "/" + ServicesDetail::encodeUrlSegment(info->version()) + "/" +
        ServicesDetail::encodeUrlPath(path);
}

void VersionMgr::requestVersionList(int attempt)
{
    const std::string url = versionListUrl();
    fetch(
        url, "version list " + url, attempt, [this](int next) { requestVersionList(next); },
        [this, attempt](std::shared_ptr<WebRequest> request) { onVersionList(*request, attempt); });
}

void VersionMgr::onVersionList(const WebRequest& request, int attempt)
{
    _downloadIndex = 0;
    VersionFileModel model;
    if (!VersionHelper::ParseVersionFile(request.body(), model)) {
        // A list cut short is never used: fetch it again, within the bound.
        retryOrFail("version list " + request.url() + " (unparseable)", attempt,
                    [this](int next) { requestVersionList(next); });
        return;
    }
    _versionFileOnServer = std::move(model);
    _needUpdateFileList.clear();

    // Digests of the local copies are computed off the main thread.
    std::vector<std::pair<std::string, std::string>> entries; // local path, listed md5
    // Parallel to `entries`: the same index gives the list's own path. Both are built here and
    // moved into the worker's step, which then reads neither the model nor DownloadConfig.
    std::vector<std::string> paths;
    for (const auto& [path, info] : _versionFileOnServer->files()) {
        entries.emplace_back(localPathOf(path), info.md5());
        paths.push_back(path);
    }
    m_worker.post([this, entries = std::move(entries), paths = std::move(paths), alive = std::weak_ptr<bool>(m_alive),
                   checkId = m_checkId] {
        std::vector<std::string> differing;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (m_worker.cancelled())
                return;
            std::error_code ec;
            const bool exists = std::filesystem::is_regular_file(entries[i].first, ec);
            // A missing file is not opened, so GetMd5Val logs no error for it; one that cannot be
            // read gives empty text, which differs from a listed digest, and is fetched again.
            if (!exists || VersionHelper::GetMd5Val(entries[i].first) != entries[i].second)
                differing.push_back(paths[i]);
        }
        MainThreadQueue::post([this, alive, checkId, differing = std::move(differing)]() mutable {
            if (alive.expired() || checkId != m_checkId)
                return;
            onFilesToFetch(std::move(differing));
        });
    });
}

// ---- Downloading the files --------------------------------------------------

void VersionMgr::onFilesToFetch(std::vector<std::string> paths)
{
    _needUpdateFileList = std::move(paths);
    DownloadUpdateFiles(0, 1);
}

// Fetches and installs the files one after another: onFileInstalled calls it with the next index
// and attempt 1, so each file has its own count of attempts, while a retry keeps the index. An
// empty list goes straight to completeCheck.
void VersionMgr::DownloadUpdateFiles(int index, int attempt)
{
    _downloadIndex = index;
    if (index >= static_cast<int>(_needUpdateFileList.size())) {
        completeCheck();
        return;
    }
    const std::string path = _needUpdateFileList[static_cast<std::size_t>(index)];
    const std::string url = fileUrl(path);
    const std::string md5 = _versionFileOnServer->find(path)->md5();
    fetch(
        url, "file " + url, attempt, [this, index](int next) { DownloadUpdateFiles(index, next); },
        [this, index, attempt, path, md5](std::shared_ptr<WebRequest> request) {
            const std::weak_ptr<bool> alive = m_alive;
            const auto checkId = m_checkId;
            // Verify, then install: the bytes reach the file only when the
            // digest matches, through a temporary file renamed over the old copy.
            // Written only where the real location stays in the persistent
            // folder: a symbolic link inside it cannot lead the write out.
            m_worker.post(
                [this, request, root = DownloadConfig::downLoadPath, path, md5, index, attempt, alive, checkId] {
                    InstallOutcome outcome = InstallOutcome::Installed;
                    std::string error;
                    if (!VersionHelper::Md5Equals(VersionHelper::GetMd5OfBytes(request->body()), md5))
                        outcome = InstallOutcome::DigestMismatch;
                    else if (!ServicesDetail::writeFileAtomicallyInside(root, path, request->body(), error))
                        outcome = InstallOutcome::WriteFailed;
                    MainThreadQueue::post([this, alive, checkId, index, attempt, outcome, error] {
                        if (alive.expired() || checkId != m_checkId)
                            return;
                        onFileInstalled(index, attempt, outcome, error);
                    });
                });
        });
}

void VersionMgr::onFileInstalled(int index, int attempt, InstallOutcome outcome, const std::string& error)
{
    const std::string& path = _needUpdateFileList[static_cast<std::size_t>(index)];
    switch (outcome) {
    case InstallOutcome::DigestMismatch:
        EngineTools::LogWarning("hot update: digest mismatch for " + path + "; nothing written");
        retryOrFail("file " + path + " (digest mismatch)", attempt,
                    [this, index](int next) { DownloadUpdateFiles(index, next); });
        return;
    case InstallOutcome::WriteFailed:
        // A new download would not help a disk that refuses the write, so there is no retry. Files
        // installed so far stay, and the next check passes over those whose digests agree with its
        // list.
        EngineTools::LogError("write download file to disk exception " + error);
        finish(false);
        return;
    case InstallOutcome::Installed:
        // Matched anywhere in the path, with regard to case: "StreamingAssets/a.bin" sets the
        // flag. It stays set for the rest of the check, even when a later file fails.
        if (path.find("HotFix") != std::string::npos || path.find("StreamingAssets") != std::string::npos)
            m_bHotfixUpdated = true;
        DownloadUpdateFiles(index + 1, 1);
        return;
    }
}

// ---- The end of a check -----------------------------------------------------

void VersionMgr::completeCheck()
{
    // Reached also when no file differed. The list is written after the files are in place, so a
    // check broken off earlier leaves the old list on disk.
    _lastVersionFile = _versionFileOnServer;
    std::string text(ServicesDetail::kByteOrderMark);
    text += VersionHelper::ConvertVersionFileToString(*_lastVersionFile);
    std::string error;
    // The file name holds app_version, so the list goes under the version in force during the
    // check; the new versions are set below once the write has succeeded.
    if (!ServicesDetail::writeFileAtomically(LocalVersionFilePath(), text, error)) {
        EngineTools::LogError("hot update: cannot write the local version list: " + error);
        finish(false);
        return;
    }
    VersionConfig::app_version = _serverResult.appVersion;
    VersionConfig::res_version = _serverResult.serverResVersion;
    finish(true);
}

void VersionMgr::finish(bool success)
{
    m_bChecking = false;
    m_actionUpdateFileCallback = nullptr;
    // Both callbacks are moved out before either runs, so a callback may start a new check without
    // its own being wiped afterwards. A moved-from std::function has no specified content, hence
    // the explicit nullptr.
    UpdateCallback2 callback2 = std::move(m_actionUpdateSuccessed2);
    UpdateCallback callback = std::move(m_actionUpdateSuccessed);
    m_actionUpdateSuccessed2 = nullptr;
    m_actionUpdateSuccessed = nullptr;
    if (callback2)
        callback2(success, m_bHotfixUpdated);
    else if (callback)
        callback(success);
}
