#pragma once
// Scheme and host of the update server, until the connection constants of the
// configuration layer exist; the hot-fix side and tests overwrite them.

#include <string>

namespace UpdateServerAddress {

inline std::string& protocolRef()
{
    static std::string value = "https";
    return value;
}
inline std::string& serverRef()
{
    static std::string value = "127.0.0.1";
    return value;
}
inline const std::string& protocol() { return protocolRef(); }
inline const std::string& server() { return serverRef(); }

} // namespace UpdateServerAddress
