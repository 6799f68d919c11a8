#pragma once
// Flies its object along a parabola to a landing point, one piece of path per
// fixed physics step, facing along the path. When the flight time is up the
// object lands: it goes back to the place-card animation pool, or is
// destroyed when there is none. Main thread.

#include "scene/cards/ParabolaPath.h"
#include "scene/detail/ColorSide.h"

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <optional>

namespace HotFix_Common {

class CurveShot : public Engine::Component {
public:
    // Flies from where the object is now to `target` (world); the colour
    // switchers of the object's tree take the placing player's side.
    void ShotOnTarget(const Engine::Vector3& target, ColorSide colorSide);
    // A new path from the own position to the target; faces along it.
    void StartCurve();
    // One step of `dt` seconds (fixedUpdate runs it with the fixed step).
    void UpdateCurve(float dt);

    [[nodiscard]] const std::optional<ParabolaPath>& path() const noexcept { return m_path; }
    [[nodiscard]] const Engine::Vector3& targetPosition() const noexcept { return m_targetPosition; }

    // Template fields: "height", "gravity", "Rotate".
    void deserialize(const nlohmann::json& fields) override;

    float height = 6.0F;   // world units of the apex above the higher end
    float gravity = -9.8F; // world units / s²
    bool Rotate = true;    // the object faces along its path

protected:
    void fixedUpdate() override;

private:
    void Land();

    std::optional<ParabolaPath> m_path;
    Engine::Vector3 m_targetPosition{};
    bool m_bLoggedStraight = false;
};

} // namespace HotFix_Common
