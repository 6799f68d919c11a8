#pragma once
// The engine's scene loader over scene bundles: the scene "AlertScene" is the
// scene asset of the one-file bundle "scenes/alertscene.scene" (the scene-file
// extension is ".scene"), whose description is the engine's scene format.
// The client's start scene installs it (ClientScreens::BuildStartScene). A bundle already read
// (SimpleLoader::LoadSceneAsync reads it first) answers at once; otherwise it
// is read off the main thread. Main thread.

#include "engine/SceneLoader.h"

#include <string>

class BundleSceneLoader final : public Engine::SceneLoader {
public:
    static inline const std::string kSceneExtension = ".scene";

    // "scenes/" + sceneName + ".scene"
    [[nodiscard]] static std::string ScenePath(const std::string& sceneName);

    void load(const std::string& name, Done done) override;
};
