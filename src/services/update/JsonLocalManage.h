#pragma once
// The connection-failure records "link_timeout.json" in the persistent data
// folder: a JSON array of records, appended in order. Each record holds the
// error text (UTF-8, then standard Base64), the tips and command texts, the
// estimated server time as UTC+8 wall-clock time ("yyyy-MM-dd HH:mm:ss") and
// the application and resource versions of that moment. Every write replaces
// the file whole through a temporary file. Reached through Instance() (made
// on first use, under a lock); reads and writes on the main thread.

#include <memory>
#include <mutex>
#include <string>

class JsonLocalManage {
public:
    static inline const std::string kFileName = "link_timeout.json";

    [[nodiscard]] static JsonLocalManage& Instance();
    // Drops the instance; the next Instance() uses the persistent data folder
    // of that moment (tests, and a change of folder at start-up).
    static void ResetInstance();

    explicit JsonLocalManage(std::string filePath) : path(std::move(filePath)) {}

    // Appends one record, its keys in the order of the fields above. A file
    // that is not a JSON array (cut short by a crash, say) is logged, moved
    // to "link_timeout.json.damaged" and replaced by a new array. False
    // (logged, the file untouched) when a text other than `error` is not
    // UTF-8; false (logged) when the file cannot be read, moved or written.
    bool Change(const std::string& error, const std::string& tips, const std::string& mCommand);
    // Writes `newJson` as the whole file; false (logged) when it cannot be written.
    bool ResetJson(const std::string& newJson);
    // The file's text, or empty text when there is no file.
    [[nodiscard]] std::string GetJsonToString() const;
    // Deletes the file when there is one; a failure is logged.
    void DeleteJson();

    [[nodiscard]] const std::string& filePath() const noexcept { return path; }

    // Standard Base64 (with padding) of `bytes`.
    [[nodiscard]] static std::string Base64(const std::string& bytes);

private:
    static inline std::unique_ptr<JsonLocalManage> _instance;
    static inline std::mutex _lock;
    std::string path;
};
