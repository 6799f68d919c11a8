#pragma once
// sim-float: the render placement works on the engine's float vectors; the simulation never reads it back
// The root of every simulated object: its logic position (the only position
// the simulation reads or writes), the logic position at the start of the
// current logic frame, the scene object that shows it, and three flags. Once
// per rendered frame it places the scene object between the two logic
// positions, on the ground under the current one.

#include "battle/view/RenderFraction.h"

#include "lockstep/FixVector3.h"

#include <cstdint>

namespace Engine {
class GameObject;
class RayCaster;
} // namespace Engine

namespace HotFix_Common {

class SceneBoundObject {
public:
    SceneBoundObject() = default;
    virtual ~SceneBoundObject() = default;
    SceneBoundObject(const SceneBoundObject&) = delete;
    SceneBoundObject& operator=(const SceneBoundObject&) = delete;

    // Places the scene object: nothing without one, once killed or before the
    // battle; a movable object with a fraction other than 0 between the last
    // and the current logic position (fraction clamped to 0..1), else on the
    // current one; its height from the ground ray under the current position,
    // or interpolated (or the current height) when the ray misses.
    virtual void updateRenderPosition(RenderFraction interpolation);
    // Stores the logic position; `stop` means nothing at this level.
    virtual void SetLogicPosition(LockStep::FixVector3 pos, bool stop);
    // Destroys the scene object.
    virtual void destroySceneObject();

    [[nodiscard]] bool IsInBattle() const noexcept { return m_bIsInBattle; }
    [[nodiscard]] bool bKilled() const noexcept { return m_bKilled; }
    [[nodiscard]] Engine::GameObject* sceneObject() const noexcept { return m_sceneObject; }
    [[nodiscard]] const LockStep::FixVector3& LastPosition() const noexcept { return m_fixv3LastLogicPosition; }
    [[nodiscard]] const LockStep::FixVector3& logicPosition() const noexcept { return m_fixv3LogicPosition; }

    // Layer mask of the ground ray: layer 9 only.
    static const std::uint32_t mask;
    // The scene's colliders for the ground ray, set by the battle scene; none
    // headless (the ray then misses).
    static const Engine::RayCaster* s_groundRayCaster;

    bool m_bIsInBattle = false; // takes part in the battle and is drawn
    bool m_bKilled = false;     // dead or spent
    bool m_movable = true;      // render interpolation runs only for movable objects
    Engine::GameObject* m_sceneObject = nullptr;
    LockStep::FixVector3 m_fixv3LastLogicPosition; // at the start of the current logic frame
    LockStep::FixVector3 m_fixv3LogicPosition;
};

} // namespace HotFix_Common
