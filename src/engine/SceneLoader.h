#pragma once
// Where scene contents come from. The engine asks the loader for a scene by
// name; the loader answers, at once or on a later frame, with the scene's
// description (the object-template format of ObjectTemplates: an object
// {"objects": [node, ...]}) or with nothing when it has no such scene. The
// asset layer implements it over its bundles; MemorySceneLoader serves tests.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace Engine {

class SceneLoader {
public:
    using Done = std::function<void(std::optional<nlohmann::json> description)>;

    virtual ~SceneLoader() = default;

    // Starts loading `name`. `done` must be called exactly once, on the main
    // thread (a loader working on another thread posts it through the
    // dispatcher); the engine builds the scene at the start of the next frame.
    virtual void load(const std::string& name, Done done) = 0;

    // Called at the start of every frame on the main thread.
    virtual void update() {}
};

} // namespace Engine
