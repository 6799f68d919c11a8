#pragma once
// The unit-view tuning panels of the bench's unit under test: the hit point
// (where hits land and bullets start) moved up and down its view by a
// slider, its value shown as view units and as table distance ("{0:0.00}
// ({1:0.00})", the distance ratio times the value over the render scale);
// the health-bar height and the attack time shown beside it, whose sliders
// change nothing. SetUnit binds them to a unit (the bench does on every new
// unit 1); a unit gone, or one without a view, leaves them as they were.
// Every frame the hit point is marked by a wire sphere of radius 0.1 at its
// local (0, 0, -0.1) while it has no child (drawn through the gizmos, not
// added to the view). Only the view's hit-point transform is written. Main
// thread.

#include <memory>
#include <string>

namespace Engine {
class DebugUi;
class Gizmos;
class Transform;
} // namespace Engine

namespace HotFix_Common {

class BattleUnitObject;

class DebugUnitView {
public:
    // Keeps the unit and its render scale; the hit-point slider takes the
    // definition's flying height, the health slider its height.
    void SetUnit(const std::shared_ptr<BattleUnitObject>& unit);
    // A hit-point slider change: the hit point to local (0, value, 0).
    void SetHitPoint(float value);
    void Draw(Engine::DebugUi& ui);
    // The hit-point marker, once per frame (a gizmo drawer).
    void DrawMarker(Engine::Gizmos& gizmos) const;
    // The marker of one hit point: none for no hit point or one with a child.
    static void MarkHitPoint(const Engine::Transform* hitPoint, Engine::Gizmos& gizmos);

    [[nodiscard]] float HitPointValue() const noexcept { return m_hitPoint; }
    [[nodiscard]] float HpPointValue() const noexcept { return m_hpPoint; }
    // "txtValue" of the hit-point panel.
    [[nodiscard]] const std::string& Text() const noexcept { return m_text; }

private:
    std::weak_ptr<BattleUnitObject> m_unit;
    float m_fScale = 1.0F;
    float m_hitPoint = 0.0F;
    float m_hpPoint = 0.0F;
    float m_attackTime = 0.0F;
    std::string m_text;
};

} // namespace HotFix_Common
