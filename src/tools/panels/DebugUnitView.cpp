/*
 * Binds a tuning panel to one battle unit and keeps the slider values, the shown text and the
 * view's hit-point transform in step. Draw hands a slider change to SetHitPoint, which rebuilds
 * the text and moves the transform; DrawMarker finds the same transform anew each time. The unit
 * is held weakly, so the panel doesn't keep it alive.
 */
#include "tools/panels/DebugUnitView.h"

#include "tools/panels/DebugPanelText.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/DebugUi.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Transform.h"
#include "scene/unit/UnitControllerBase.h"

namespace HotFix_Common {

void DebugUnitView::SetUnit(const std::shared_ptr<BattleUnitObject>& unit)
{
    if (!unit)
        return;
    m_unit = unit;
    // Taken before the text is built, since HitPoint formats the value with this scale.
    m_fScale = unit->m_fScale;
    if (unit->m_unitBase) {
        m_hitPoint = static_cast<float>(static_cast<double>(unit->m_unitBase->m_unitY));
        m_hpPoint = static_cast<float>(static_cast<double>(unit->m_unitBase->m_unitHeight));
    }
    m_text = DebugPanelText::HitPoint(m_hitPoint, m_fScale);
}

void DebugUnitView::SetHitPoint(float value)
{
    m_hitPoint = value;
    // Value and text change even when the unit has gone; only the transform write below needs a
    // live view.
    m_text = DebugPanelText::HitPoint(value, m_fScale);
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // Gives null for a controller that is not a UnitControllerBase, which then counts as having no
    // view.
    auto* view = unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
    Engine::GameObject* object = view ? view->View() : nullptr;
    if (Engine::Transform* hit = object ? object->transform().findChild("HitPoint") : nullptr)
        hit->setLocalPosition({0.0F, value, 0.0F});
}

void DebugUnitView::DrawMarker(Engine::Gizmos& gizmos) const
{
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    auto* view = unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
    Engine::GameObject* object = view ? view->View() : nullptr;
    MarkHitPoint(object ? object->transform().findChild("HitPoint") : nullptr, gizmos);
}

void DebugUnitView::MarkHitPoint(const Engine::Transform* hitPoint, Engine::Gizmos& gizmos)
{
    if (!hitPoint || hitPoint->childCount() > 0)
        return;
    // A sphere of scale 0.2 under the hit point, at its local (0, 0, -0.1).
    const Engine::Matrix4x4 before = gizmos.matrix();
    gizmos.setMatrix(hitPoint->localToWorldMatrix());
    gizmos.drawWireSphere({0.0F, 0.0F, -0.1F}, 0.1F);
    // Put back so that whatever is drawn next through the same gizmos isn't placed relative to
    // this hit point.
    gizmos.setMatrix(before);
}

void DebugUnitView::Draw(Engine::DebugUi& ui)
{
    if (ui.begin("Unit view", {450.0F, 10.0F, 380.0F, true})) {
        // The slider edits a copy; m_hitPoint changes only through SetHitPoint, together with its
        // text and transform.
        float hit = m_hitPoint;
        if (ui.slider("HitPoint", hit, 0.0F, 5.0F))
            SetHitPoint(hit);
        ui.text(m_text);
        ui.slider("HpPoint", m_hpPoint, 0.0F, 5.0F);
        ui.slider("AttackTime", m_attackTime, 0.0F, 5.0F);
    }
    ui.end();
}

} // namespace HotFix_Common
