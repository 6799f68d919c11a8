#pragma once
// Built-in connection constants and the parking position of pooled scene
// objects. Set at start; the hot-fix side may overwrite Protocol and Server
// (main thread, before any connection starts).

#include "engine/Vector3.h"

#include <string>

class GameConfig {
public:
    // Scheme of the update address; only "https" is fetched, any other ends
    // the update check with an error.
    static inline std::string Protocol = "https";
    // Host of the update files, the receipt check and the native SDK's set-up.
    // The deployment names the real host; the built-in value keeps a
    // development build on this machine.
    static inline std::string Server = "localhost";
    // Host of the lobby connection and of the battle endpoint.
    static inline std::string TcpClient = "localhost";
    static inline int TcpPort = 7060;
    // Far-away point where pooled scene objects wait out of sight.
    static constexpr Engine::Vector3 InvalidPosition{1000.0f, 0.0f, 1000.0f};
};
