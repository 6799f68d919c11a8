#pragma once
// The buff pictures of one unit: a component on the unit's scene object
// (added with the unit's view) that once per rendered frame brings the
// unit's buff views up to date with its buffs, halo records, attribute 6 and
// stored effects. Views are shared by skin name (one view per name, one
// reference per holder), removed once no holder is left, laid out in a
// centred row above the health bar (top-aligned skins) or at the unit
// (the others), drawn just below the unit, tinted by the unit's place zone
// and kept hidden until the unit's own animation exists. A killed unit's
// views go at once, as do all views when the controller goes. Reads the
// model and writes only the view bindings of its holders. Main thread.

#include "scene/buff/BuffViewBase.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace HotFix_Common {

class HitSkin;
class UnitControllerBase;

class BuffController : public Engine::Component {
public:
    static constexpr const char* kHurtDecSkin = "magic_hurt_dec";

    void SetUnit(BattleUnitObject& unit) { m_unit = unit.weak_from_this(); }
    [[nodiscard]] BattleUnitObject* Unit() const noexcept { return m_unit.lock().get(); }

    // Destroys every view at once (no outro, nothing restored) and forgets them.
    void ClearAllView();
    // The first view of skin `name`, or none.
    [[nodiscard]] BuffViewBase* GetSameBuffView(const std::string& name) const;
    // The views, in creation order.
    [[nodiscard]] std::vector<BuffViewBase*> BuffViews() const;
    // Adds a skin whose name is not listed yet.
    void AddSkin(const HitSkin& skin);
    // One information line per buff of the unit: its index and buff id.
    void OnBuffViewRenderer() const;
    // The per-frame refresh.
    void Refresh();

    // The local x of the top-aligned view `index` of `count`: a centred row
    // of 0.15-wide icons 0.1 apart.
    [[nodiscard]] static float TopX(int count, int index) noexcept
    {
        const float a = static_cast<float>(count);
        return -0.5F * (0.15F * a + 0.1F * (a - 1.0F)) + 0.075F + 0.25F * static_cast<float>(index);
    }
    // The tint of a place-zone state: green in the friendly zone, red in the
    // enemy's, white otherwise.
    [[nodiscard]] static Engine::Color ZoneTint(BattleUnitObject::InPlaceZone zone) noexcept;

    bool m_bUnitViewControllerActive = false;
    std::vector<HitSkin> buffSkins;

protected:
    void update() override { Refresh(); }
    void onDestroy() override { ClearAllView(); }

private:
    // A new view's effect on the unit view: a hiding skin hides the unit's
    // animation, moves the hit point to the skin's height and lifts the bar;
    // a disappearing skin hides the whole view.
    void OnCreated(BuffViewBase& view, UnitControllerBase* unitView);
    // The view of `skin` for `holder` of the model (a buff or a halo), made
    // through the model when none is shared.
    BuffViewBase* ViewFor(Buff& holder, const HitSkin& skin, BattleUnitObject& unit, UnitControllerBase* unitView);
    void RefreshAttributes(BattleUnitObject& unit, UnitControllerBase* unitView);
    void RefreshEffects(BattleUnitObject& unit, UnitControllerBase* unitView);
    void DropLostHolders(const BattleUnitObject& unit);
    void RemoveAndSort(BattleUnitObject& unit, UnitControllerBase* unitView);
    void Layout(UnitControllerBase* unitView);

    std::weak_ptr<BattleUnitObject> m_unit;
    std::vector<Engine::Handle<BuffViewBase>> m_buffViews;
};

} // namespace HotFix_Common
