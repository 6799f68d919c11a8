#pragma once
// Loads an effect's skeletal animation after the effect is placed: the
// animation `FileName` of the bundle "ani/bullets" arrives as a child named
// "Animation" at the set place, turned to the camera, in its side's skin
// (through `Script`, else "blue" when the skeleton has it) and playing
// `Animation`. Loads once per component life; what arrives after the
// component (or its object) is gone is destroyed. Main thread.

#include "scene/effect/EffectLoader.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace Engine {
class SkeletonAnimation;
}

namespace HotFix_Common {

class AnimationSkinChange;

class AnimationReload : public Engine::Component {
public:
    static inline const std::string BundleName = "ani/bullets";

    // Template fields: "FileName", "Position", "Rotation", "Scale" ([x, y, z]),
    // "Animation", "Loop", "Script" (a child path to an AnimationSkinChange;
    // "" or "." for this object).
    void deserialize(const nlohmann::json& fields) override;
    // The skeleton has arrived (none: the load failed).
    void OnLoaded(Engine::SkeletonAnimation* animation);

    std::string FileName;
    Engine::Vector3 Position{};
    Engine::Vector3 Rotation{}; // Euler angles, degrees
    Engine::Vector3 Scale{1.0F, 1.0F, 1.0F};
    std::string Animation = "animation";
    bool Loop = true;
    Engine::Handle<AnimationSkinChange> Script;
    Engine::Handle<Engine::SkeletonAnimation> m_skeletonAnimation;
    bool m_bDestroy = false;
    // Where the skeleton comes from (tests give their own before the first frame).
    std::shared_ptr<EffectLoader> loader = EffectLoader::Bundles();

protected:
    void start() override;
    void onDestroy() override;

private:
    std::string m_scriptPath;
    bool m_bHasScriptPath = false;
};

} // namespace HotFix_Common
