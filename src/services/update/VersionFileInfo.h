#pragma once
// One entry of a version list: the file's digest and the server folder that
// holds this version of it.

#include <string>
#include <utility>

class VersionFileInfo {
public:
    VersionFileInfo(std::string md5, std::string version) : _md5(std::move(md5)), _version(std::move(version)) {}

    // MD5 digest as the list writes it (lower-case hex in a well-formed list).
    [[nodiscard]] const std::string& md5() const noexcept { return _md5; }
    [[nodiscard]] const std::string& version() const noexcept { return _version; }

    friend bool operator==(const VersionFileInfo&, const VersionFileInfo&) = default;

private:
    std::string _md5;
    std::string _version;
};
