#pragma once
// How the user-interface requests open their screens: an additive scene load
// without the loading overlay, and an asynchronous instantiation of an
// object template from a bundle. By default they go straight to the engine
// (the scene manager; the object templates by name, the bundle unused); the
// asset front installs its bundle loads in their place at start-up.
// Main thread only.

#include <functional>
#include <string>

namespace Engine {
class GameObject;
}

class UiRequestLoader {
public:
    using SceneDone = std::function<void(bool success)>;
    // Called on a later frame with the new object, or with null when the
    // template could not be loaded.
    using InstantiateDone = std::function<void(Engine::GameObject* object)>;
    using LoadScene = std::function<void(const std::string& sceneName, SceneDone done)>;
    using Instantiate =
        std::function<void(const std::string& bundle, const std::string& templateName, InstantiateDone done)>;

    static void loadSceneAdditive(const std::string& sceneName, SceneDone done = {});
    static void instantiateAsync(const std::string& bundle, const std::string& templateName, InstantiateDone done);

    // Empty functions restore the engine defaults.
    static void setSceneLoader(LoadScene loader);
    static void setTemplateLoader(Instantiate loader);
};
