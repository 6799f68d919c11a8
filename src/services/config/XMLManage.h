#pragma once
// The local settings file "UserDefault.xml" in the persistent data folder:
// text values under text keys, one child element of "userDefaultRoot" per key.
// Every read loads the file and every write loads, changes and saves it whole
// through a temporary file and a rename, so a crash mid-save leaves the
// previous file. A damaged file (unparseable, zero bytes, another root, a
// root without keys) is moved aside to "UserDefault.xml.damaged" with a log
// line and replaced by a new one with the defaults, so one bad save cannot
// block the settings for good. The account-deletion token ("deletetoken") is
// kept in the credential store, never in the file and never in a log line.
//
// Reached through Instance() (created on first use, under a lock); reads and
// writes run on the main thread.

#include "services/config/CredentialStore.h"

#include <memory>
#include <mutex>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class XMLManage {
public:
    static inline const std::string kFileName = "UserDefault.xml";
    static inline const std::string kTokenKey = "deletetoken";

    [[nodiscard]] static XMLManage& Instance();
    // Drops the instance; the next Instance() makes a new one for the persistent
    // data folder of that moment. Main thread, with no reference to it kept.
    static void ResetInstance();

    // Settings at `path`, token in `credentials`. Creates the file with its
    // defaults when there is none.
    XMLManage(std::string path, std::shared_ptr<CredentialStore> credentials);

    // The full path of `filename` in the persistent data folder.
    [[nodiscard]] static std::string PathForDocumentsFile(const std::string& filename);

    // Writes a new file: "versionCode" "1", "bgm" "on", "effect" "on" (replaces any file).
    void CreateXml();
    // Appends a child element `name` with text `value` to `parentNode`.
    static void CreateNode(pugi::xml_document& xmlDoc, pugi::xml_node& parentNode, const std::string& name,
                           const std::string& value);

    // Sets the value of a key. Throws std::invalid_argument when `nodeName` is
    // no XML name (or not UTF-8). A value the file could not hold as XML text
    // (bytes that are not UTF-8, a control character other than tab, line
    // feed and carriage return, NUL) is refused with a log line, the file
    // unchanged. An empty token value clears the token everywhere.
    void Change(const std::string& nodeName, const std::string& val);
    // The value with surrounding white space removed; empty when missing (an
    // unreadable file is logged).
    [[nodiscard]] std::string getVal(const std::string& nodeName);
    // `defaultValue` when the value is empty or not a number (the latter logged).
    [[nodiscard]] int getIntValue(const std::string& nodeName, int defaultValue);
    // Accepts "." or "," as the decimal separator; "nan" and "inf" are not numbers.
    [[nodiscard]] float getFloatValue(const std::string& nodeName, float defaultValue);

    [[nodiscard]] const std::string& filePath() const noexcept { return path; }

private:
    [[nodiscard]] bool save(pugi::xml_document& doc, std::string& error) const;
    // Loads the file into `doc`, replacing a damaged file by the defaults
    // first; false (logged) when there is no file or it cannot be replaced.
    [[nodiscard]] bool load(pugi::xml_document& doc);
    // Moves the token of an older file to the credential store (`keep`) or
    // drops it (a new token was stored, or the token was cleared).
    [[nodiscard]] std::string takeTokenFromFile(bool keep = true);

    static inline std::unique_ptr<XMLManage> _instance;
    static inline std::mutex _lock;
    std::string path;
    std::shared_ptr<CredentialStore> m_credentials;
};
