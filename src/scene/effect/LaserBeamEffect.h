#pragma once
// sim-float: beam lengths, reach and particle speeds are view values
// A continuous beam from its object to a target unit's hit point, with a hit
// effect at the far end, texture tiling that follows the beam length and its
// own reach. The beam object's parent is turned towards the target. Setting a
// target shows the beam; the per-frame rule hides it when the maker cannot
// attack, the target is killed or gone, or the target is beyond the reach,
// and a hidden object gets no per-frame call, so it stays hidden until the
// next target is set. Reads the model only. Main thread.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class LineRenderer;
class ParticleSystem;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;

class LaserBeamEffect : public Engine::Component {
public:
    // The unit that owns the beam; while it is set the beam shows only while
    // that unit can attack.
    [[nodiscard]] BattleUnitObject* Maker() const noexcept { return m_maker.lock().get(); }
    void Maker(BattleUnitObject* maker);
    // None hides the beam object; a unit shows it and stops the circles.
    [[nodiscard]] BattleUnitObject* Target() const noexcept { return m_target.lock().get(); }
    void Target(BattleUnitObject* target);
    // Switches the line off, freezes the beam and stops its playing effects.
    void DisablePrepare();

    // Template fields: "HitOffset", "MainTextureLength", "NoiseTextureLength",
    // "speed", "maxDistance", "AttackDistance", "HitEffect" (a child path;
    // default "HitEffect") and "Circles" (child paths of particle systems).
    void deserialize(const nlohmann::json& fields) override;

    // The material that draws the line, with "_MainTex" and "_Noise" tiling,
    // when the line has none of its own.
    static constexpr const char* kShader = "Particles/Additive";

    Engine::Handle<Engine::GameObject> HitEffect;
    float HitOffset = 0.0F;
    Engine::Handle<Engine::LineRenderer> Laser;
    float MainTextureLength = 1.0F; // texture repeats per world unit of beam
    float NoiseTextureLength = 1.0F;
    std::array<float, 4> Length{1.0F, 1.0F, 1.0F, 1.0F}; // "_MainTex" x, y, "_Noise" x, y
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<Engine::Handle<Engine::ParticleSystem>> Effects;
    std::vector<Engine::Handle<Engine::ParticleSystem>> Circles;
    float speed = 1.0F;
    float maxDistance = 1.0F;
    Engine::Vector3 hitPoint{};
    float AttackDistance = 999.0F; // world units

protected:
    void start() override;
    void update() override;

private:
    void Bind();
    // The beam object hides; it stays so until the next target.
    void HideBeam();

    std::weak_ptr<BattleUnitObject> m_maker;
    std::weak_ptr<BattleUnitObject> m_target;
    bool m_bHasMaker = false;
    bool m_bHasTarget = false;
    bool m_bBound = false;
    std::string m_hitEffectPath = "HitEffect";
    std::vector<std::string> m_circlePaths;
};

} // namespace HotFix_Common
