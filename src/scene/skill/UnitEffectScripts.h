#pragma once
// Small components of unit templates that stage a unit's attack: the
// build-up and attack particles (DDLHScript) and the ground glow with a
// shock wave (SanTiScript), called by their skill view controllers; a ball
// that drops, vanishes on the ground and comes back (SanTiCollision); a
// charge that advances through visual steps (ChargingStep); a bow sprite
// kept in its tower skeleton's draw order (BartizanBowScript); a marker with
// a UI rectangle (Below). Template fields name child objects by path ("" or
// "." for the own object); a path that finds nothing is logged once and the
// part stays empty. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>
#include <vector>

namespace Engine {
class RenderComponent;
class ParticleSystem;
class RectTransform;
class Rigidbody;
} // namespace Engine

namespace HotFix_Common {

class DDLHScript : public Engine::Component {
public:
    // Hides the attack; shows the build-up and restarts it.
    void SkillStart();
    // Shows the attack and restarts it; the build-up stops 1 s later.
    void Attack();
    // Hides the build-up and stops it.
    void StopBuildIn();
    // Hides both (a pending StopBuildIn still comes).
    void Stop();

    // Template fields: "attackPS", "buildIn".
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::ParticleSystem> attackPS;
    Engine::Handle<Engine::ParticleSystem> buildIn;

protected:
    void awake() override;

private:
    std::string m_attackPath, m_buildInPath;
};

class SanTiScript : public Engine::Component {
public:
    // Restarts the shock wave.
    void Attack();

    // Template fields: "m_ground", "m_shockwave", "m_ball".
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::ParticleSystem> m_ground;
    Engine::Handle<Engine::ParticleSystem> m_shockwave;
    Engine::Handle<Engine::ParticleSystem> m_ball;

protected:
    // Binds the parts and plays the ground glow.
    void awake() override;

private:
    std::string m_groundPath, m_shockwavePath, m_ballPath;
};

// On the ball: gravity off; touching the ground layer (9) it goes to layer
// 14 at once, its tweens complete, it stops, and 0.5 s later ShowBall puts it
// back at (0, 4, 0) on layer 15. Other layers are ignored.
class SanTiCollision : public Engine::Component {
public:
    static constexpr int kGroundLayer = 9;
    static constexpr int kHiddenLayer = 14;
    static constexpr int kUnitLayer = 15;

    void ShowBall();
    // What the trigger reports: an object entered on `layer`.
    void OnEnter(int layer);

    Engine::Handle<Engine::Rigidbody> rb;

protected:
    void start() override;
};

class ChargingStep : public Engine::Component {
public:
    // Restarts the sequence: time and step 0, step 0 shown.
    void Play();

    // Template fields: "stepTimes" (seconds), "steps" (child paths).
    void deserialize(const nlohmann::json& fields) override;

    std::vector<float> stepTimes;
    std::vector<Engine::Handle<Engine::GameObject>> steps;
    float time = 0.0F;
    std::size_t stepIndex = 0;

    // One rendered frame of `dt` seconds.
    void Advance(float dt);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    std::vector<std::string> m_stepPaths;
};

class BartizanBowScript : public Engine::Component {
public:
    // Template field: "AnimationMR" (a path from this object's root).
    void deserialize(const nlohmann::json& fields) override;

    Engine::Handle<Engine::RenderComponent> AnimationMR; // the skeleton's renderer

protected:
    void awake() override;
    void update() override;

private:
    std::string m_path;
};

class Below : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> below;
};

} // namespace HotFix_Common
