#pragma once
// A particle system simulated on the CPU and drawn as one quad per particle
// by the draw-list builder: facing each camera that draws it (billboard),
// in the x-y plane of its space (flat) or lying on the world's x-z plane
// (horizontal). Modules: main (duration, loop, delay, start lifetime, speed, size
// in its four modes and per axis, colour, gravity, simulation speed, space,
// stop action), emission (rate over time and bursts), shape (sphere,
// hemisphere, cone and box open along the local +y axis, circle on the
// local x-z plane), size and colour over lifetime, and the trail colour kept
// for effects that recolour it (particle trails are not drawn), and the
// Custom2 colour stream.
//
// Each system draws its random numbers from its own generator, seeded from
// `randomSeed`, or from the engine's generator when `useAutoRandomSeed` is
// set, at every start, so a fixed seed gives the same particles every run.
// Stepped in update() by the frame's scaled (or unscaled) time times the
// simulation speed. Main thread only.

#include "engine/PresentationRandom.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/effects/Curves.h"
#include "engine/render/RenderComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Texture;

class ParticleSystem : public RenderComponent {
public:
    enum class SimulationSpace { Local, World };
    enum class StopAction { None, Disable, Destroy, Callback };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class RenderMode { None, Billboard, Flat, Horizontal };
    enum class ShapeType { Sphere, Hemisphere, Cone, Circle, Box };

    struct MainModule {
        float duration = 5.0f; // seconds of one emission cycle, above 0
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        bool startSize3D = false; // then startSizeX/Y/Z, else startSize on all axes
        MinMaxCurve startSizeX{1.0f};
        MinMaxCurve startSizeY{1.0f};
        MinMaxCurve startSizeZ{1.0f};
        MinMaxGradient startColor;
        float gravityModifier = 0.0f; // times the physics gravity
        float simulationSpeed = 1.0f;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        StopAction stopAction = StopAction::None;
    };
    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f}; // particles per second, over the cycle
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shape = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f; // cone's half opening, degrees
        Vector3 boxSize{1.0f, 1.0f, 1.0f};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        bool separateAxes = false;
        MinMaxCurve size{1.0f}; // over the particle's normalised age
        MinMaxCurve x{1.0f};
        MinMaxCurve y{1.0f};
        MinMaxCurve z{1.0f};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;
    };
    struct TrailModule {
        bool enabled = false;
        MinMaxGradient colorOverLifetime;
    };
    // Per-particle data for the effect shaders. Only the Custom2 stream in
    // colour form is kept (the one the side recolouring writes): a colour
    // over the particle's normalised age, carried by each particle and drawn
    // as a second tint over its colour.
    struct CustomDataModule {
        bool enabled = false;
        MinMaxGradient custom2;
    };
    struct Particle {
        Vector3 position; // in the system's simulation space
        Vector3 velocity;
        Vector3 startSize;
        Vector3 size;
        Color startColor;
        Color color;
        Color custom2{1.0f, 1.0f, 1.0f, 1.0f}; // the Custom2 stream's colour now (white while it is off)
        float lifetime = 1.0f;                 // seconds
        float age = 0.0f;
        float random = 0.0f; // picks within the pairs of the over-lifetime curves
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    TrailModule trails;
    CustomDataModule customData;
    RenderMode renderMode = RenderMode::Billboard;
    std::shared_ptr<const Texture> texture; // none: plain white
    std::uint64_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    // Called when the system has stopped and its last particle has died, with StopAction::Callback.
    std::function<void()> onStopped;

    // --- control (each also on the systems below this object when asked) ---
    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Restarts (when `restart`) and runs `seconds` at once (in frames of at most 1/30 s), then pauses; play() resumes.
    void simulate(float seconds, bool withChildren = true, bool restart = true);
    // Emits `count` particles now, whether playing or not.
    void emitParticles(int count);
    // Advances by `seconds` of game time (times the simulation speed).
    void step(float seconds);

    // --- state ---------------------------------------------------------------
    [[nodiscard]] bool isPlaying() const noexcept { return m_state == State::Playing; }
    [[nodiscard]] bool isPaused() const noexcept { return m_state == State::Paused; }
    [[nodiscard]] bool isStopped() const noexcept { return m_state == State::Stopped; }
    [[nodiscard]] bool isEmitting() const noexcept { return m_emitting; }
    [[nodiscard]] bool isAlive() const noexcept { return m_emitting || !m_particles.empty(); }
    [[nodiscard]] std::size_t particleCount() const noexcept { return m_particles.size(); }
    [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return m_particles; }
    [[nodiscard]] float time() const noexcept { return m_time; } // seconds into the cycle

    [[nodiscard]] Bounds worldBounds() const override;
    // Without a camera a billboard faces along +z.
    void emit(std::vector<DrawItem>& out) const override;
    void emitFor(const Camera& camera, std::vector<DrawItem>& out) const override;
    // Template fields, in the forms of effects/EffectFields.h: "main" {"duration",
    // "loop", "playOnAwake", "startDelay", "startLifetime", "startSpeed",
    // "startSize", "startSize3D", "startSizeX", "startSizeY", "startSizeZ",
    // "startColor", "gravityModifier", "simulationSpeed", "maxParticles",
    // "useUnscaledTime", "simulationSpace" ("local", "world"), "stopAction"
    // ("none", "disable", "destroy", "callback")}; "emission" {"enabled",
    // "rateOverTime", "bursts": [[t, count], ...]}; "shape" {"enabled", "shape"
    // ("sphere", "hemisphere", "cone", "circle", "box"), "radius", "angle",
    // "boxSize"}; "sizeOverLifetime" {"enabled", "separateAxes", "size", "x",
    // "y", "z"}; "colorOverLifetime" {"enabled", "color"}; "trails" {"enabled",
    // "colorOverLifetime"}; "customData" {"enabled", "custom2" (colours)}; "renderMode" ("none", "billboard", "flat", "horizontal"); "randomSeed";
    // "useAutoRandomSeed"; "sortingOrder".
    void deserialize(const nlohmann::json& fields) override;

protected:
    void start() override;
    void update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void forTree(bool withChildren, F&& f);
    void restart();
    void spawn(int count);
    void finishIfDone();
    void emitFacing(std::vector<DrawItem>& out, const Quaternion& facing) const;
    [[nodiscard]] float cycle() const noexcept { return main.duration > 1e-4f ? main.duration : 1e-4f; }

    std::vector<Particle> m_particles;
    std::vector<bool> m_burstFired;
    PresentationRandom m_random;
    State m_state = State::Stopped;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    double m_emitDebt = 0.0; // fraction of a particle owed by the rate
    bool m_emitting = false;
};

} // namespace Engine
