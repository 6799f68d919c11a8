#pragma once
// sim-float: view values only (speeds, heights, gravity of the picture's flight)
// The flight of one bullet's picture (scene component on the bullet
// template, beside its rigid body and collider): started by its
// SceneBulletController, it plays the muzzle flash at the maker's flash
// point, flies toward the target's hit point on its own in the fixed steps
// (homing, or a parabola timed to land when the simulated bullet ends), and
// places the hit effect under the hit point when the bullet ends. It reads
// the simulation and never writes it. Main thread.
//
// Sections (ProjectileMover.cpp): start and flash | flight | hit

#include "scene/cards/ParabolaPath.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "lockstep/Fix64.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;
class BulletObject;
class PoolLoader;
class SceneBulletController;
class UnitControllerBase;

class ProjectileMover : public Engine::Component {
public:
    // The flash and hit templates come from the battle template bundle.
    static inline const std::string TemplateBundle = "prefab/battle";
    // A flash without a particle system to time it is put away after this.
    static constexpr float kFlashSecondsWithoutParticles = 0.15F;

    // ---- Started by the bullet view ----------------------------------------------
    // Nothing unless `maker` has a scene view with a flash point: the flash,
    // the flight, the picture's own animation or particles, the colour by the
    // maker's effect 4 and cleared trails.
    void ProjectileStart(BattleUnitObject& maker);
    // The flight target (a hit point, or none): the mover looks at it, its
    // collider is switched off and the target's position is remembered.
    void SetTarget(Engine::Transform* target);
    [[nodiscard]] Engine::Transform* Target() const noexcept { return m_target.get(); }
    // The hit effect under `hitPoint` (see the .cpp); the flight stops.
    void OnEnd(Engine::Transform& hitPoint);
    // The view moves by itself: the render interpolation is not used.
    void updateRenderPosition(float) {}
    // Destroys the flash and hit instances.
    void Remove();

    // The colour index of a maker's effect-4 multiplier `v`: 0 when absent
    // (infinite), else floor((v - 1) x 10) in fixed point (negative below 1).
    [[nodiscard]] static std::int32_t ColorIndex(LockStep::Fix64 v) noexcept;

    [[nodiscard]] bool Flying() const noexcept { return m_bFly; }
    [[nodiscard]] Engine::GameObject* FlashInstance() const noexcept { return m_flashInstance.get(); }
    [[nodiscard]] Engine::GameObject* HitInstance() const noexcept { return m_hitInstance.get(); }
    [[nodiscard]] const ParabolaPath& Path() const noexcept { return path; }

    // Template fields: "speed", "UseFirePointRotation", "rotationOffset"
    // [x, y, z], "hit" and "flash" (template names of TemplateBundle),
    // "UseCurve", "Rotate", "height", "gravity".
    void deserialize(const nlohmann::json& fields) override;

    float speed = 15.0F; // world units per second
    bool UseFirePointRotation = false;
    Engine::Vector3 rotationOffset{}; // Euler degrees of the hit effect
    std::string hit;                  // the hit-effect template; empty: none
    std::string flash;                // the muzzle-flash template; empty: none
    std::vector<Engine::Handle<Engine::GameObject>> Detached;
    std::weak_ptr<BulletObject> bullet;
    bool UseCurve = false;
    bool Rotate = true;
    float height = 6.0F;
    float height1 = 6.0F;
    float gravity = -9.8F;
    float gravity1 = -9.8F;
    // Set by the bullet view: its loader and itself (the hit cache's owner).
    std::shared_ptr<PoolLoader> loader;
    Engine::Handle<SceneBulletController> controller;

protected:
    void fixedUpdate() override;

private:
    void FlashPlay(BattleUnitObject& maker);
    void StartCurve();
    // Plays the particle systems of `root` with sorting order `order`: its
    // own with those below it, else those below it.
    static void PlayParticles(Engine::GameObject& root, int order);
    // Places and plays a hit instance under `hitPoint`.
    void PlaceHit(Engine::GameObject& instance, Engine::Transform& hitPoint,
                  const Engine::Handle<Engine::Transform>& makerView);

    Engine::Handle<Engine::Rigidbody> rb;
    Engine::Handle<Engine::Transform> m_target;
    Engine::Vector3 m_startTargetPosition{};
    std::vector<Engine::Handle<Engine::ParticleSystem>> ps;
    bool m_bFly = false;
    Engine::Handle<Engine::GameObject> m_flashInstance;
    Engine::Handle<Engine::GameObject> m_hitInstance;
    bool m_bStarted = false;
    bool m_bIsKinematic = false;
    float m_pathTime = 0.0F;
    ParabolaPath path;
};

} // namespace HotFix_Common
