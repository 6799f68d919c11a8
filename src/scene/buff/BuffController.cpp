/*
 * Keeps the pictures on one battle unit in step with its buffs, halos, attribute and skill
 * effects. Refresh drives everything: it creates or shares views, lets go of holders that have
 * left the unit, removes views without users, then places and tints the rest. Holders whose skins
 * have the same name share one view, and its use count decides how long it stays. The passes share
 * m_buffViews, whose handles become null when a view is destroyed elsewhere, so each pass checks
 * them.
 */
#include "scene/buff/BuffController.h"

#include "scene/detail/ZOrderUtils.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/buff/Buff.h"
#include "battle/model/buff/Halo.h"
#include "battle/model/buff/HaloOnUnit.h"
#include "battle/model/skill/HitSkin.h"
#include "battle/model/skill/SkillEffectData.h"
#include "battle/model/skill/SkillTargetBase.h"
#include "battle/model/unit/Status.h"
#include "battle/model/unit/UnitBase.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/util/EngineTools.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

bool IsBuffSkin(const HitSkin& skin) { return skin.Type() == HitSkin::HitType::Buff && !skin.IsNull(); }

// Skins without a name share one static string, so the returned reference stays valid after the
// call.
const std::string& NameOf(const HitSkin& skin)
{
    static const std::string kNone;
    return skin.Skin() ? *skin.Skin() : kNone;
}

} // namespace

Engine::Color BuffController::ZoneTint(BattleUnitObject::InPlaceZone zone) noexcept
{
    using Z = BattleUnitObject::InPlaceZone;
    if (zone == Z::FriendIn)
        return {0.0F, 1.0F, 0.0F, 1.0F};
    if (zone == Z::Enemery)
        return {1.0F, 0.0F, 0.0F, 1.0F};
    return {1.0F, 1.0F, 1.0F, 1.0F};
}

// ---- The views ---------------------------------------------------------------------------

std::vector<BuffViewBase*> BuffController::BuffViews() const
{
    std::vector<BuffViewBase*> out;
    for (const auto& handle : m_buffViews)
        if (BuffViewBase* view = handle.get())
            out.push_back(view);
    return out;
}

// This lookup is what makes holders share: creation code asks here first and makes a new view only
// when no live one matches the name.
BuffViewBase* BuffController::GetSameBuffView(const std::string& name) const
{
    for (const auto& handle : m_buffViews)
        if (BuffViewBase* view = handle.get(); view && view->SameSkin(name))
            return view;
    return nullptr;
}

void BuffController::AddSkin(const HitSkin& skin)
{
    // Only Skin() is compared, so a skin that differs from a listed one in its other settings is
    // not added.
    const bool listed =
        std::any_of(buffSkins.begin(), buffSkins.end(), [&](const HitSkin& s) { return s.Skin() == skin.Skin(); });
    if (!listed)
        buffSkins.push_back(skin);
}

void BuffController::OnBuffViewRenderer() const
{
    const BattleUnitObject* unit = Unit();
    if (!unit)
        return;
    for (std::size_t i = 0; i < unit->m_listBuff.size(); ++i)
        EngineTools::Log(std::to_string(i) + ": " + std::to_string(unit->m_listBuff[i]->buffId()));
}

// Destroys the objects without restoring the unit's own animation or slider, unlike RemoveAndSort;
// Refresh uses it when the unit is dead or gone.
void BuffController::ClearAllView()
{
    for (const auto& handle : m_buffViews)
        if (BuffViewBase* view = handle.get())
            view->gameObject().destroy();
    m_buffViews.clear();
}

// ---- The refresh -------------------------------------------------------------------------

void BuffController::Refresh()
{
    // Locking keeps the unit alive for the whole refresh, as the steps below hold plain references
    // to it.
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // A unit that died or went takes its pictures with it.
    if (!unit || unit->bKilled()) {
        if (!m_buffViews.empty())
            ClearAllView();
        return;
    }
    // A unit that is alive but not in battle keeps its present views untouched.
    if (!unit->m_bIsInBattle)
        return;
    std::erase_if(m_buffViews, [](const Engine::Handle<BuffViewBase>& h) { return h.get() == nullptr; });
    // Null when the unit has no view controller or one of another type; the steps below all accept
    // that.
    auto* unitView = dynamic_cast<UnitControllerBase*>(unit->m_viewController);

    // 1. Buffs that have no view yet.
    for (const auto& buff : unit->m_listBuff) {
        // A buff that already has a view is passed over, so its skins are gone through only until
        // one of them has produced a view.
        if (buff->m_bIsEnd || !buff->View().empty() || buff->Skin().empty())
            continue;
        for (const HitSkin& skin : buff->Skin())
            if (IsBuffSkin(skin))
                if (BuffViewBase* view = ViewFor(*buff, skin, *unit, unitView))
                    buff->AddView(view);
    }
    // 2. Halo records that have no view yet.
    for (const auto& record : unit->m_listHalo) {
        Halo& halo = record->halo();
        if (halo.isEnd() || record->View() || halo.Skin().empty())
            continue;
        for (const HitSkin& skin : halo.Skin())
            if (IsBuffSkin(skin))
                if (BuffViewBase* view = ViewFor(halo, skin, *unit, unitView))
                    record->SetView(view);
    }
    // 3. and 4.
    RefreshAttributes(*unit, unitView);
    RefreshEffects(*unit, unitView);
    // Has to run before RemoveAndSort, so that references of lost holders are gone when the use
    // counts are read.
    DropLostHolders(*unit);
    // 5. to 8.
    RemoveAndSort(*unit, unitView);
    // Comes after the removal so that views just dropped take up no place in the top row.
    Layout(unitView);
    // The frame's passes walk the handles in place: building the list of
    // live views for each (four a frame per unit) cost an allocation each.
    const Engine::Color tint = ZoneTint(unit->m_bIsInPlaceRange);
    for (const auto& handle : m_buffViews)
        if (BuffViewBase* view = handle.get())
            view->ChangeColor(tint.r, tint.g, tint.b, tint.a);
    // Views stay inactive until the unit's view has an animation. The first refresh that finds one
    // activates them and sets the flag, and this block is skipped from then on.
    if (!m_bUnitViewControllerActive) {
        const bool noAnimation = !unitView || unitView->CheckViewAnimationIsNull();
        if (!noAnimation)
            m_bUnitViewControllerActive = true;
        for (const auto& handle : m_buffViews)
            if (BuffViewBase* view = handle.get())
                view->gameObject().setActive(!noAnimation);
    }
}

BuffViewBase* BuffController::ViewFor(Buff& holder, const HitSkin& skin, BattleUnitObject& unit,
                                      UnitControllerBase* unitView)
{
    // A shared view is returned without OnCreated, so its effect on the unit's view is applied
    // once, not once per holder. The caller adds the reference.
    if (BuffViewBase* shared = GetSameBuffView(NameOf(skin)))
        return shared;
    auto* view = dynamic_cast<BuffViewBase*>(holder.CreateView(skin, unit));
    if (!view)
        return nullptr;
    OnCreated(*view, unitView);
    m_buffViews.emplace_back(view);
    return view;
}

void BuffController::OnCreated(BuffViewBase& view, UnitControllerBase* unitView)
{
    if (!unitView)
        return;
    const HitSkin& skin = view.Skin();
    // A hiding skin takes the place of the unit's animation, so the hit point moves to the skin's
    // own height and the slider is shifted to match. RemoveAndSort reverses this when the view
    // goes.
    if (skin.Hide()) {
        unitView->HideAnimation();
        if (Engine::Transform* hit = unitView->HitPointTransform())
            hit->setLocalPosition({0.0F, static_cast<float>(skin.skinY()), 0.0F});
        unitView->UpdateSliderPosition(view.OffsetY());
    }
    if (skin.Disappear())
        unitView->Hide();
}

// Attribute 6 holds its view once for as long as the unit has the attribute,
// whatever values it takes on the way.
void BuffController::RefreshAttributes(BattleUnitObject& unit, UnitControllerBase* unitView)
{
    constexpr std::int32_t key = BuffViewBase::kHurtDecAttribute;
    BuffViewBase* view = GetSameBuffView(kHurtDecSkin);
    if (!unit.m_dicAttributes.contains(key)) {
        // Only the attribute's reference is released here; RemoveAndSort destroys the view later
        // in the same refresh if nobody else uses it.
        if (view)
            view->RemoveAttributeRefrence(key);
        return;
    }
    if (!view) {
        Engine::GameObject* object = unitView ? unitView->View() : nullptr;
        // Without a view object there is nothing to attach to; the next refresh tries again.
        if (!object)
            return;
        HitSkin skin(HitSkin::HitType::Buff);
        skin.Create(R"({"skin":["magic_hurt_dec"],"png":true,"valign":1})", kHurtDecSkin);
        view = BuffViewBase::CreateBuffView({.attribute = true}, skin, &object->transform(), unit, 1.0F);
        if (!view)
            return;
        m_buffViews.emplace_back(view);
    }
    // Reached on every refresh while the attribute is present, also when the view was found by
    // name, because another holder may have created it.
    view->AddAttributeRefrence(key);
}

void BuffController::RefreshEffects(BattleUnitObject& unit, UnitControllerBase* unitView)
{
    for (auto& [id, record] : unit.m_dicEffects) {
        const SkillTargetBase* target = record.GetActiveSkill();
        if (!target)
            continue;
        // An effect bound by an earlier refresh only needs its view updated; the rest of the loop
        // is for effects without one.
        if (auto* bound = dynamic_cast<BuffViewBase*>(record.View)) {
            bound->UpdateViewBySkillTarget(*target, record);
            continue;
        }
        const std::vector<HitSkin>& skins = target->HitSkinList();
        // Only the first skin of a skill target counts here, whereas buffs and halos go through
        // their whole list.
        if (skins.empty() || !IsBuffSkin(skins.front()))
            continue;
        BuffViewBase* view = GetSameBuffView(NameOf(skins.front()));
        if (!view) {
            Engine::GameObject* object = unitView ? unitView->View() : nullptr;
            if (!object)
                continue;
            view = BuffViewBase::CreateBuffView({.effect = &record}, skins.front(), &object->transform(), unit, 1.0F);
            if (!view)
                continue;
            view->EffectData(&record);
            m_buffViews.emplace_back(view);
        }
        // Set for found and new views alike, so that the next refresh takes the short path above.
        record.View = view;
        view->AddRefrence(record);
    }
}

// A buff can leave the unit's list without letting go of its view (one
// ended by a new target lock): its reference would keep the picture forever.
void BuffController::DropLostHolders(const BattleUnitObject& unit)
{
    // Holders are known by address: the buff object, the halo record or the effect record inside
    // the unit's map. The pointer is compared but never followed, so it may belong to an object
    // that no longer exists.
    const auto live = [&unit](const void* holder) {
        for (const auto& buff : unit.m_listBuff)
            if (buff.get() == holder)
                return true;
        for (const auto& record : unit.m_listHalo)
            if (record.get() == holder)
                return true;
        for (const auto& [id, record] : unit.m_dicEffects)
            if (&record == holder)
                return true;
        return false;
    };
    for (const auto& handle : m_buffViews)
        if (BuffViewBase* view = handle.get())
            view->KeepHolders(live);
}

void BuffController::RemoveAndSort(BattleUnitObject& unit, UnitControllerBase* unitView)
{
    const bool invisible = unit.checkStatus(Status::Invisible);
    const float z = unit.sceneObject() ? unit.sceneObject()->transform().position().z : 0.0F;
    // The views sort one step below the order computed from the unit's z, which counts as 0 when
    // it has no scene object.
    const std::int32_t order = ZOrderUtils::GetOrder(z) - 1;
    // Goes backwards so that an erase shifts only entries already handled: with A, B, C and B
    // unused, C is visited, B erased, then A visited.
    for (std::size_t i = m_buffViews.size(); i-- > 0;) {
        BuffViewBase* view = m_buffViews[i].get();
        if (!view) {
            m_buffViews.erase(m_buffViews.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        view->SetTransparent(invisible);
        if (view->UseCount() >= 1) {
            view->SetSortingOrder(order);
            continue;
        }
        const HitSkin& skin = view->Skin();
        if (unitView) {
            // Undoes what OnCreated did for a hiding skin: the animation returns, the hit point
            // goes back to the unit's base height and the slider loses its offset.
            if (skin.Hide())
                if (Engine::Transform* hit = unitView->HitPointTransform()) {
                    unitView->ShowAnimation();
                    const float y = unit.m_unitBase ? static_cast<float>(unit.m_unitBase->m_unitY) : 0.0F;
                    hit->setLocalPosition({0.0F, y, 0.0F});
                    unitView->UpdateSliderPosition(0.0F);
                }
            if (skin.Disappear())
                unitView->Show();
        }
        view->Destroy();
        m_buffViews.erase(m_buffViews.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BuffController::Layout(UnitControllerBase* unitView)
{
    // Top views form a row above the slider and the others sit at their parent's origin. The row
    // is counted first because TopX needs the total to place each member.
    const auto top = [](const BuffViewBase* v) { return v->Skin().Valign() == HitSkin::ValignType::Top; };
    int count = 0;
    for (const auto& handle : m_buffViews)
        if (const BuffViewBase* view = handle.get(); view && top(view))
            ++count;
    // With the slider at 1.5 the row sits at 1.7; without a unit view it sits at 0.2.
    const float y = (unitView ? unitView->GetSliderY() : 0.0F) + 0.2F;
    int k = 0;
    for (const auto& handle : m_buffViews) {
        BuffViewBase* view = handle.get();
        if (!view)
            continue;
        if (top(view))
            view->transform().setLocalPosition({TopX(count, k++), y, 0.0F});
        else
            view->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    }
}

} // namespace HotFix_Common
