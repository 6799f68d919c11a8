#pragma once
// Plays an effect template's skeletal animations and particle systems at a
// speed (1 is natural speed; skill effects pass the unit's attack speed),
// optionally snapped to the ground, and stops them. Reused: Play may come
// many times, or, with PlayAgain off, once until Reset. Stop leaves the
// played flag. Called by the views and, by name, by the hot-fix assembly.
// Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>
#include <vector>

namespace Engine {
class ParticleSystem;
class SkeletonAnimation;
} // namespace Engine

namespace HotFix_Common {

class ExtraDrop;

class AnimationPlay : public Engine::Component {
public:
    // Shows the object, snaps it to the ground when OnGround, then plays
    // every skeleton once (track 0, its configured animation) and every
    // particle system (with the active systems below it) at `speed`, and
    // lets the drop fall. Nothing when PlayAgain is off and it has played.
    void Play(float speed);
    // Hides and stops every skeleton and particle system of the lists.
    void Stop();
    // Clears the played flag.
    void Reset() noexcept { m_bPlayed = false; }
    [[nodiscard]] bool Played() const noexcept { return m_bPlayed; }

    // Template fields: "skeletonAnimations" and "particleSystems" (lists of
    // child paths, "" or "." for this object), "drop" (a child path),
    // "PlayAgain", "OnGround". Paths are bound when the component first
    // runs, or at the first Play before that; a path that finds nothing is
    // logged and skipped.
    void deserialize(const nlohmann::json& fields) override;

    std::vector<Engine::Handle<Engine::SkeletonAnimation>> skeletonAnimations;
    std::vector<Engine::Handle<Engine::ParticleSystem>> particleSystems;
    Engine::Handle<ExtraDrop> drop;
    bool PlayAgain = true;
    bool OnGround = false;
    bool m_bPlayed = false;

protected:
    void awake() override;

private:
    void bind();

    std::vector<std::string> m_skeletonPaths;
    std::vector<std::string> m_particlePaths;
    std::string m_dropPath;
    bool m_bBound = false;
};

} // namespace HotFix_Common
