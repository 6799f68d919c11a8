#pragma once
// Version-list text and file digests for the hot update.

#include "services/update/VersionFileModel.h"

#include <optional>
#include <string>
#include <string_view>

class VersionHelper {
public:
    // Parses a version list into `model`: one "path,md5,version" entry per line
    // (line feed separated, empty lines skipped, backslashes in paths read as
    // "/", further fields ignored), the resource version on the last line,
    // taken unchanged. A leading byte-order mark is skipped.
    // A line with fewer than three fields is logged and ends the parse: the
    // entries before it stay, the resource version stays "0.0", and the result
    // is false, so the caller never installs such a partial list.
    // An entry whose path is absolute or leaves its folder is logged and left
    // out; the rest of the list still counts. So is an entry naming one of
    // the client's own files in the persistent data folder, which an update
    // must never replace: the settings file, the connection records, the
    // credentials folder, the local version lists, and any temporary file
    // (".tmp") of the atomic writes.
    [[nodiscard]] static bool ParseVersionFile(std::string_view text, VersionFileModel& model);

    // The local version list: "path,md5,version\n" per entry in list order, then
    // the resource version without a line feed. No byte-order mark (the writer adds it).
    [[nodiscard]] static std::string ConvertVersionFileToString(const VersionFileModel& model);

    // MD5 of the file's bytes as 32 lower-case hex digits; empty text (logged)
    // when the file cannot be read, which matches no listed digest.
    [[nodiscard]] static std::string GetMd5Val(const std::string& path);

    // MD5 of `bytes` as 32 lower-case hex digits.
    [[nodiscard]] static std::string GetMd5OfBytes(std::string_view bytes);

    // Case-insensitive comparison of two digests written in hex.
    [[nodiscard]] static bool Md5Equals(std::string_view a, std::string_view b) noexcept;
};
