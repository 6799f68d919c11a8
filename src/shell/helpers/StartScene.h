#pragma once
// Sends the application to the start scene when it was launched in another:
// run once by the client when its first scene has loaded.

#include <string_view>

namespace Engine {
class Runtime;
}

class StartScene {
public:
    static constexpr std::string_view kStartScene = "StartAppScene";

    // Loads "StartAppScene" in place of the active scene (single mode) unless
    // it is the active one. True when it started the load.
    static bool Initialize(Engine::Runtime& runtime);
};
