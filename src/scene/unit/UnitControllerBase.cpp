// Sections: binding | side rules | per frame | bars, colours and scale | states | removal
#include "scene/unit/UnitControllerBase.h"

#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLog.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/ChangeColor.h"
#include "scene/effect/ChangeMagicColor.h"
#include "scene/effect/ChangeMaterial.h"
#include "scene/pool/LoadPreloadRes.h"
#include "scene/pool/VisibleTrigger.h"
#include "scene/unit/DieView.h"
#include "scene/unit/FSMControl.h"
#include "scene/unit/SpawnView.h"

#include "battle/core/GameData.h"
#include "battle/model/card/CardBase.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/troop/TroopManager.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "battle/model/unit/UnitBase.h"
#include "battle/model/unit/UnitHero.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "lockstep/CardType.h"
#include "services/assets/ABManager.h"
#include "services/media/AudioManager.h"
#include "services/media/SkeletonAnimUtils.h"

namespace HotFix_Common {

namespace {

// Units whose view object stands a unit higher, its effects a unit lower.
bool RaisedView(const BattleUnitObject& unit)
{
    const std::int32_t id = unit.m_unitBase ? unit.m_unitBase->m_id : 0;
    return id == 622 || id == 605;
}

Engine::Slider* SliderAt(Engine::Transform& canvas, std::string_view path)
{
    Engine::Transform* t = canvas.find(path);
    return t ? t->gameObject().getComponent<Engine::Slider>() : nullptr;
}

// The bar's value, drawn through its fill image "Fill" where it has one,
// filled from the left (the kit's bars stretch it over the whole bar and
// draw nothing else by their value).
void ShowBarValue(Engine::Slider& bar, float value)
{
    // Set without notifying, so listeners on the slider do not take a view refresh for a change of
    // value. The fill amount is then read back from the bar, so the image shows what the slider
    // holds.
    bar.setValueWithoutNotify(value);
    if (Engine::Transform* fill = bar.transform().findChild("Fill"))
        if (auto* image = fill->gameObject().getComponent<Engine::Image>()) {
            if (image->type() != Engine::Image::Type::Filled) {
                image->setType(Engine::Image::Type::Filled);
                image->setFill(Engine::Image::FillMethod::Horizontal, 0);
            }
            image->setFillAmount(bar.value());
        }
}

} // namespace

// ---- Binding ----------------------------------------------------------------------

void UnitControllerBase::SetUnit(BattleUnitObject& unit)
{
    // Held weakly: the view does not keep the unit alive, and update removes the view once the
    // unit is gone.
    m_unit = unit.weak_from_this();
    // The original HP at binding is the mark that UpdateScaleStep measures growth against, so a
    // freshly bound unit starts at step 0.
    m_cacheOrignalHp = unit.m_fixOrignalHp;
    m_cacheAnimationIndex = 0;
}

void UnitControllerBase::LogMissing(const std::string& part) const
{
    // Before InitView has stored the view, the name of the controller's own object is used.
    const std::string name = m_view.get() ? m_view.get()->name() : gameObject().name();
    LogErrorOnce("UnitController: the view object " + name + " has no " + part + ": that step is skipped");
}

void UnitControllerBase::InitView(Engine::GameObject& view)
{
    // SetUnit must have run before, or nothing is bound. A derived class that draws a skeleton
    // sets skeletonAnimation before calling this, as SoldierController does, because the states
    // below receive the pointer as it is now. The local shared pointer keeps the unit alive
    // through the whole binding.
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    if (!unit)
        return;
    // 1. The state machine, bound to the skeleton (which may be none).
    fSMControl = gameObject().getComponent<FSMControl>();
    if (!fSMControl)
        fSMControl = gameObject().addComponent<FSMControl>();
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    fSMControl->AddState(StateType::IDLE, std::make_unique<IdleState>(*fSMControl, skeleton));
    fSMControl->AddState(StateType::MOVE, std::make_unique<MoveState>(*fSMControl, skeleton));
    // ATTACK and SKILL are added only when the unit has the matching skill, as their states need
    // its data.
    if (const SkillData* attack = unit->getNormalAttackSkill())
        fSMControl->AddState(StateType::ATTACK, std::make_unique<AttackState>(*fSMControl, skeleton, *attack));
    if (const SkillData* main = unit->getMainAttackSkill())
        fSMControl->AddState(StateType::SKILL, std::make_unique<SkillState>(*fSMControl, skeleton, *main));
    fSMControl->AddState(StateType::STUN, std::make_unique<StunState>(*fSMControl, skeleton));
    fSMControl->AddState(StateType::DEAD, std::make_unique<DeadState>(*fSMControl, skeleton));

    // 2. Shown only in battle.
    view.setActive(unit->m_bIsInBattle);
    // Stored before the bars are bound, so that the messages about missing parts name the view.
    // From here on update also treats the controller as having something to draw.
    m_view = &view;

    // 3. The bars.
    if (Engine::Transform* canvas = view.transform().findChild("Canvas");
        canvas && canvas->gameObject().getComponent<Engine::Canvas>()) {
        m_canvas = canvas->gameObject().getComponent<Engine::Canvas>();
        m_rtSliderList = canvas;
        // Zero stands for the unit's own height, see UpdateSliderPosition.
        UpdateSliderPosition(0.0F);
        m_slider = SliderAt(*canvas, "pnlSliderList/sliderHp");
        m_sliderDuration = SliderAt(*canvas, "pnlSliderList/sliderDuration");
        if (!m_slider.get())
            LogMissing("Canvas/pnlSliderList/sliderHp");
        if (!m_sliderDuration.get())
            LogMissing("Canvas/pnlSliderList/sliderDuration");
    } else {
        LogMissing("Canvas with a canvas");
    }

    // 4. The death and spawn effects.
    dieView = view.getComponent<DieView>();
    spawnView = view.getComponent<SpawnView>();
    if (DieView* die = dieView.get())
        die->Disable();
    // The view itself is raised by 1 in the last steps, so its death and spawn effects go down by
    // 1 and end up at the height they would have without the raise: 1 - 1 = 0.
    if (RaisedView(*unit)) {
        if (Engine::GameObject* effect = dieView.get() ? dieView.get()->View.get() : nullptr)
            effect->transform().setLocalPosition({0.0F, -1.0F, 0.0F});
        if (Engine::GameObject* effect = spawnView.get() ? spawnView.get()->View.get() : nullptr)
            effect->transform().setLocalPosition({0.0F, -1.0F, 0.0F});
    }

    // 5. Both bars hidden; the duration bar as the unit's life time says.
    ShowHpBar(false);
    if (Engine::Slider* duration = m_sliderDuration.get())
        duration->gameObject().setActive(false);
    UpdateDuration();

    // 6. The mini-map marker.
    if (Engine::Transform* box = view.transform().findChild("MiniMapBox"))
        m_mrMiniMapBox = box->gameObject().getComponent<Engine::MeshRenderer>();
    if (!m_mrMiniMapBox.get())
        LogMissing("MiniMapBox with a mesh renderer");

    // 7. Where hits land and bullets start.
    const float unitY = unit->m_unitBase ? static_cast<float>(unit->m_unitBase->m_unitY) : 0.0F;
    if (Engine::Transform* hit = view.transform().findChild("HitPoint")) {
        m_hitPoint = hit;
        // Whatever hangs under the hit point is switched off, so nothing left there from earlier
        // use of the view shows on this unit.
        for (std::size_t i = 0; i < hit->gameObject().childCount(); ++i)
            hit->gameObject().child(i)->setActive(false);
        hit->setLocalPosition({0.0F, unitY, 0.0F});
    } else {
        LogMissing("HitPoint");
    }
    if (Engine::Transform* flash = view.transform().findChild("BulletFlashPoint")) {
        BulletFlashPoint = flash;
        flash->setLocalPosition({0.0F, unitY, 0.0F});
    } else {
        LogMissing("BulletFlashPoint");
    }

    // 8. 9. The view's place.
    if (RaisedView(*unit))
        view.transform().setLocalPosition({0.0F, 1.0F, 0.0F});
    // The logic position goes on the controller's own object, while the raise above is on the view
    // object; ViewPosition therefore reports the unit's place without the raise.
    transform().setLocalPosition(unit->logicPosition().ToVector3<Engine::Vector3>());

    // 11. Extra animations, then the spawn of a unit already in battle.
    createAnimation();
    InitSkillHitView();
    if (unit->m_bIsInBattle)
        ShowSpawn();
}

std::optional<Engine::Vector3> UnitControllerBase::ViewPosition() const
{
    // The position is the controller's, but it is given only while a view is bound. OnRemove
    // clears the view, and callers such as TowerLookAtTarget then get none.
    if (!m_view.get())
        return std::nullopt;
    return transform().position();
}

std::optional<Engine::Vector3> UnitControllerBase::HitPoint() const
{
    if (const Engine::Transform* hit = m_hitPoint.get())
        return hit->position();
    return std::nullopt;
}

bool UnitControllerBase::CheckViewAnimationIsNull() const { return !skeletonAnimation.get() && !goAnimation.get(); }

bool UnitControllerBase::IsUnitInRender() const
{
    // A unit whose animation was hidden on purpose counts as in render whatever its tracker says,
    // as long as it has a tracker and its view is active.
    const VisibleTrigger* trigger = vt.get();
    // A view hidden in the fog is drawn by no camera, though its tracker
    // (inactive with it) was never told so.
    const Engine::GameObject* view = m_view.get();
    return trigger && (trigger->bIsVisible || m_bHideAnimation) && (!view || view->activeInHierarchy());
}

void UnitControllerBase::SetCameraFollow()
{
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    if (unit && unit->m_player && FollowPlayer)
        FollowPlayer(unit->m_player);
}

void UnitControllerBase::OnAnimationLoaded()
{
    // Called once the visual is known. It finds the visibility tracker, or adds one to a skeleton
    // that has none; a model without a tracker gets none, and IsUnitInRender then answers false
    // for it.
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton) {
        vt = FindInChildren<VisibleTrigger>(gameObject());
    } else if (!vt.get()) {
        vt = FindInChildren<VisibleTrigger>(skeleton->gameObject());
        // The tracker goes where the skeleton's renderer is: its own object.
        if (!vt.get())
            vt = skeleton->gameObject().addComponent<VisibleTrigger>();
    }
    // HideAnimation may have been called before there was anything to hide; the remembered wish is
    // carried out here.
    if (m_bHideAnimation) {
        if (skeleton)
            skeleton->gameObject().setActive(false);
        else if (Engine::GameObject* model = goAnimation.get())
            model->setActive(false);
    }
}

// ---- Side rules -----------------------------------------------------------------

ColorSide UnitControllerBase::SideOf(const Troop* troop, bool replay)
{
    // A unit without a troop is shown as red. In a replay the troop's number decides, so troop 1
    // is blue and troop 2 red; in a live battle blue is the troop that contains the local player.
    // A treasure troop is red in both cases.
    if (!troop)
        return ColorSide::Red;
    if (replay)
        return troop->troopId() == 1 && troop->troopId() != TroopManager::TreasureTroopId ? ColorSide::Blue
                                                                                          : ColorSide::Red;
    if (troop->IsTreasure())
        return ColorSide::Red;
    return troop->HasLocal() ? ColorSide::Blue : ColorSide::Red;
}

std::string UnitControllerBase::SkinMaterialOf(const Troop* troop, bool replay)
{
    // Follows the same cases as SideOf, except that treasure has a material of its own. A change
    // to one rule has to be made in the other too, or marker and skin would show different sides.
    if (!troop)
        return "EnemyMaterial";
    if (replay) {
        if (troop->troopId() == TroopManager::TreasureTroopId)
            return "TreasureMaterial";
        return troop->troopId() == 1 ? "FriendMaterial" : "EnemyMaterial";
    }
    if (troop->IsTreasure())
        return "TreasureMaterial";
    return troop->HasLocal() ? "FriendMaterial" : "EnemyMaterial";
}

ColorSide UnitControllerBase::GetColorSide() const
{
    const BattleUnitObject* unit = Unit();
    return SideOf(unit && unit->m_player ? unit->m_player->m_troop : nullptr, GameData::g_bReplayMode);
}

std::string UnitControllerBase::GetSkinMaterial() const
{
    const BattleUnitObject* unit = Unit();
    return SkinMaterialOf(unit && unit->m_player ? unit->m_player->m_troop : nullptr, GameData::g_bReplayMode);
}

void UnitControllerBase::SetMaterial(Engine::GameObject& root)
{
    // The work is done only when the side changes. The last side is remembered for the controller
    // and not per root, so a second call with another root and an unchanged side returns here.
    const ColorSide side = GetColorSide();
    if (side == currentColorSide)
        return;
    currentColorSide = side;
    std::vector<ChangeMaterial*> materials;
    FindAllInChildren(root, materials);
    for (ChangeMaterial* each : materials)
        each->SetMaterial(side);
    // Every colour component, the first one found depth-first among them.
    ChangeMagicColor::SetColorInChildren(root, side);
    // A model drawn as a skeleton (the kit's structures) takes the side's skin.
    std::vector<Engine::SkeletonAnimation*> skeletons;
    FindAllInChildren(root, skeletons);
    for (Engine::SkeletonAnimation* each : skeletons)
        if (Engine::Skeleton* pose = each->skeleton())
            pose->setSkin(SkinOf(side));
}

void UnitControllerBase::LoadSkinMaterial()
{
    // The callback captures the marker's handle and the name, not this controller, so a material
    // that arrives after the view's removal is simply dropped.
    const Engine::Handle<Engine::MeshRenderer> box = m_mrMiniMapBox;
    if (!box.get())
        return;
    const std::string name = GetSkinMaterial();
    ABManager::getInstance()->LoadResAsync<Engine::Material>(
        ABManager::Materials, name, [box, name](std::shared_ptr<Engine::Material> material) {
            if (!material) {
                LogErrorOnce("UnitController: side material \"" + name + "\" of bundle \"" + ABManager::Materials +
                             "\" not found");
                return;
            }
            if (Engine::MeshRenderer* marker = box.get())
                marker->setMaterial(std::move(material));
        });
}

// ---- Per frame ------------------------------------------------------------------

void UnitControllerBase::update()
{
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // A unit the model let go without removing its view takes the view along.
    if (!unit) {
        OnRemove();
        return;
    }
    // The canvas follows the battle flag only while the unit lives. OnDie hides it, and without
    // the test for a killed unit the next frame would show it again.
    if (Engine::Canvas* canvas = m_canvas.get(); canvas && !unit->m_bKilled)
        canvas->gameObject().setActive(unit->m_bIsInBattle);
    if (!m_view.get() || !unit->m_bIsInBattle)
        return;
    OnUpdate();
    // A killed unit's view stays until its current skill has ended and its death effect is no
    // longer playing. Without a die view only the skill holds it back.
    const DieView* die = dieView.get();
    if (unit->m_bKilled && !unit->m_currentSkill && (!die || !die->IsPlaying()))
        OnRemove();
}

void UnitControllerBase::OnUpdate()
{
    // With neither a skeleton nor a model there is nothing to animate, tint or sort, so the
    // frame's work is skipped.
    if (CheckViewAnimationIsNull())
        return;
    if (fSMControl)
        fSMControl->OnTick();
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    // Magic units skip the bars, facing and tint and only have their draw order refreshed. A unit
    // without a unit base is handled like a living one.
    if (unit && (!unit->m_unitBase || unit->m_unitBase->m_unitType != CardType::Magic))
        if (!UpdateLiving(*unit))
            return; // a killed unit keeps its draw order
    UpdateSortingOrder();
}

bool UnitControllerBase::UpdateLiving(BattleUnitObject& unit)
{
    // Animations run at attack speed times game speed: 1.5 at double game speed gives 3.
    SetTimeScale(static_cast<float>(unit.m_fixAttackSpeed) * GameData::g_fTimeScale);
    // A killed unit gets its HP bar set to zero and its tint reset to white, then stops here:
    // facing, state requests and scale no longer change.
    if (unit.m_bKilled) {
        UpdateBars(unit);
        SetColor({1.0F, 1.0F, 1.0F, m_fAlpha});
        return false;
    }
    UpdateBars(unit);
    UpdateInvisible(unit);
    // Facing: the local hero's predicted face, every other unit's own.
    LockStep::FixVector3 face = unit.m_v3CurrentFaceDirection;
    if (unit.type() == CardType::Hero && unit.m_player && unit.m_player->m_bLocal)
        if (const auto* hero = dynamic_cast<const UnitHero*>(&unit))
            face = hero->RenderFaceDirection();
    // A forced facing wins over the direction and leaves ScaleX alone. Otherwise only the sign of
    // x counts, and x = 0 keeps the last facing, so a unit going straight up or down does not
    // flip. Buildings turn only when their attack distance is above zero.
    if (unit.m_nFaceByForced != 0) {
        SetScaleX(static_cast<float>(unit.m_nFaceByForced));
    } else if (face.x != LockStep::Fix64::Zero &&
               (unit.type() != CardType::Building ||
                (unit.m_unitBase && unit.m_unitBase->m_unitAtkDistance > LockStep::Fix64::Zero))) {
        ScaleX = face.x > LockStep::Fix64::Zero ? 1.0F : -1.0F;
        SetScaleX(ScaleX);
    }
    UpdatePlaceTint(unit, false);
    OnRenderPositionUpdate();
    // Growth comes after the facing; it scales the skeleton's transform, while the facing is kept
    // in the skeleton's own scaleX, so neither overwrites the other.
    UpdateScaleStep(unit);
    return true;
}

void UnitControllerBase::UpdateSortingOrder()
{
    // The order comes from the z position and is written only when it changes. The canvas gets the
    // same number as the body, so the bars are sorted together with their unit.
    const int order = ZOrderUtils::GetOrder(transform().position().z);
    if (order == m_lastOrder)
        return;
    m_lastOrder = order;
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->setSortingOrder(order);
    else if (Engine::GameObject* model = goAnimation.get())
        if (auto* drawn = FindInChildren<Engine::SkeletonAnimation>(*model))
            drawn->setSortingOrder(order);
    if (Engine::Canvas* canvas = m_canvas.get())
        canvas->setSortingOrder(order);
}

// ---- Bars, colours and scale ----------------------------------------------------------

void UnitControllerBase::UpdateBars(const BattleUnitObject& unit)
{
    if (Engine::Slider* hp = m_slider.get()) {
        // The value stays 0 for a killed unit and for an original HP of zero, which also avoids
        // the division. 300 of 1200 HP gives 0.25.
        float value = 0.0F;
        if (!unit.m_bKilled && unit.m_fixOrignalHp != LockStep::Fix64::Zero)
            value = static_cast<float>(unit.m_fixHp / unit.m_fixOrignalHp);
        if (hp->value() != value)
            ShowBarValue(*hp, value);
    }
    // Units without a base duration have no time bar to fill. Otherwise the bar runs down: 3 of a
    // base duration of 12 gives 1 - 0.25 = 0.75.
    if (unit.m_bKilled || unit.m_fixBaseDuration <= LockStep::Fix64::Zero)
        return;
    if (Engine::Slider* duration = m_sliderDuration.get()) {
        const float value =
            static_cast<float>(LockStep::Fix64::One - unit.m_fixActuallyDuration / unit.m_fixBaseDuration);
        if (duration->value() != value)
            ShowBarValue(*duration, value);
    }
}

void UnitControllerBase::UpdateInvisible(const BattleUnitObject& unit)
{
    const bool invisible = unit.checkStatus(Status::Invisible);
    // m_bVisible remembers the state last shown, so the alpha is written only on the frame where
    // invisibility begins or ends.
    if (invisible && m_bVisible) {
        m_bVisible = false;
        SetAlpha(0.2F);
    } else if (!invisible && !m_bVisible) {
        m_bVisible = true;
        SetAlpha(1.0F);
    }
}

void UnitControllerBase::UpdatePlaceTint(const BattleUnitObject& unit, bool towerAccept)
{
    // White leaves the picture untinted, and the tints keep the current alpha so that colouring
    // does not undo a fade. The tower-accept zone turns green only on request; the per-frame call
    // passes false and leaves it white.
    Engine::Color tint{1.0F, 1.0F, 1.0F, m_fAlpha};
    switch (unit.m_bIsInPlaceRange) {
    case BattleUnitObject::InPlaceZone::FriendIn:
        tint = {0.0F, 1.0F, 0.0F, m_fAlpha};
        break;
    case BattleUnitObject::InPlaceZone::Enemery:
        tint = {1.0F, 0.0F, 0.0F, m_fAlpha};
        break;
    case BattleUnitObject::InPlaceZone::ArensalTowerAccept:
        if (towerAccept)
            tint = {0.0F, 1.0F, 0.0F, m_fAlpha};
        break;
    default:
        break;
    }
    SetColor(tint);
}

std::optional<float> UnitControllerBase::ScaleStep(LockStep::Fix64& cached, std::int32_t& steps, LockStep::Fix64 hp,
                                                   float baseScale, float unitScale)
{
    // One call adds at most one step, however far the HP rose. Falling HP changes nothing, and the
    // cached value stays at the highest seen, so regaining old HP adds no step. After 10 steps
    // growth ends at 1.5 times the base.
    if (!(cached < hp) || steps > 9)
        return std::nullopt;
    ++steps;
    cached = hp;
    // For a base scale of 1 and a unit scale of 1.2, the first step gives (1 / 20 + 1) x 1.2 =
    // 1.26.
    const float base = baseScale * unitScale;
    return (static_cast<float>(steps) / 20.0F + 1.0F) * base;
}

void UnitControllerBase::UpdateScaleStep(BattleUnitObject& unit)
{
    const std::optional<float> scale =
        ScaleStep(m_cacheOrignalHp, m_cacheAnimationIndex, unit.m_fixOrignalHp, unit.m_fBaseScale,
                  unit.m_unitBase ? unit.m_unitBase->m_unitScale : 1.0F);
    if (!scale)
        return;
    // The one value of the model a view writes: its render scale.
    unit.m_fScale = *scale;
    // m_fScale has to be written before these calls, because the bar height is computed from it.
    // SetLocalScale returns early for a model without a skeleton, so the bars are moved here as
    // well.
    SetLocalScale(*scale);
    UpdateSliderPosition(0.0F);
}

// The skeleton's own scale carries the file scale (its scaleY): the facing is
// the sign of its horizontal scale against it.
void UnitControllerBase::SetScaleX(float scaleX)
{
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->skeleton())
        skeleton->skeleton()->scaleX = scaleX * skeleton->skeleton()->scaleY;
}

float UnitControllerBase::GetScaleX() const
{
    // Undoes the factor SetScaleX put in: a scaleY of 0.5 with a scaleX of -0.5 reads as -1.
    // Without a skeleton, or with a scaleY of 0, the answer is 1, which also avoids the division.
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->skeleton())
        if (const float base = skeleton->skeleton()->scaleY; base != 0.0F)
            return skeleton->skeleton()->scaleX / base;
    return 1.0F;
}

void UnitControllerBase::SetColor(Engine::Color color)
{
    // A skeleton takes the colour directly and ends the call. The search through tint components
    // is for units drawn as models only.
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->skeleton()) {
        skeleton->skeleton()->color = color;
        return;
    }
    // A model: its tint components, and the skeletons it is drawn with.
    std::vector<ChangeColor*> tints;
    FindAllInChildren(gameObject(), tints);
    for (ChangeColor* each : tints)
        each->SetColor(color.r, color.g, color.b, color.a);
    if (Engine::GameObject* model = goAnimation.get()) {
        std::vector<Engine::SkeletonAnimation*> drawn;
        FindAllInChildren(*model, drawn);
        for (Engine::SkeletonAnimation* each : drawn)
            if (each->skeleton())
                each->skeleton()->color = color;
    }
}

void UnitControllerBase::SetAlpha(float alpha)
{
    // A skeleton gets its alpha through the material property block at once, and m_fAlpha stays as
    // it was. A model only stores the value, which shows with the next tint that uses m_fAlpha,
    // normally in the same or the next frame.
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
        skeleton->propertyBlock().setColor("_Color", {1.0F, 1.0F, 1.0F, alpha});
        return;
    }
    if (goAnimation.get())
        m_fAlpha = alpha;
}

void UnitControllerBase::SetTimeScale(float scale)
{
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get(); skeleton && skeleton->state())
        skeleton->state()->timeScale = scale;
    // Once the unit is killed, the death effect must run at the same speed as the rest, so the
    // scale is passed on to it.
    const BattleUnitObject* unit = Unit();
    if (unit && unit->m_bKilled)
        if (DieView* die = dieView.get())
            die->SetTimeScale(scale);
}

void UnitControllerBase::SetLocalScale(float scale)
{
    // Only a skeleton is scaled here; a model keeps its size.
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (!skeleton)
        return;
    skeleton->transform().setLocalScale({scale, scale, scale});
    UpdateSliderPosition(0.0F);
}

void UnitControllerBase::UpdateSliderPosition(float y)
{
    Engine::Transform* bars = m_rtSliderList.get();
    const BattleUnitObject* unit = Unit();
    if (!bars || !unit)
        return;
    // A y of 0 means "use the unit's height". The bars then sit at scale x height + 0.1, so a
    // height of 2 at scale 1.5 gives 3.1, and they rise as the unit grows.
    if (y == 0.0F && unit->m_unitBase)
        y = static_cast<float>(unit->m_unitBase->m_unitHeight);
    bars->setLocalPosition({0.0F, unit->m_fScale * y + 0.1F, 0.0F});
}

void UnitControllerBase::UpdateDuration()
{
    const BattleUnitObject* unit = Unit();
    Engine::Slider* duration = m_sliderDuration.get();
    if (!unit || !duration)
        return;
    // Only a unit with a limited life time, a base duration above zero, shows this bar. It is
    // placed by the unscaled height, unlike the bar root.
    const bool shown = unit->m_fixBaseDuration > LockStep::Fix64::Zero;
    if (shown && unit->m_unitBase)
        duration->transform().setLocalPosition(
            {0.0F, static_cast<float>(unit->m_unitBase->m_unitHeight) + 0.05F, 0.0F});
    duration->gameObject().setActive(shown);
}

void UnitControllerBase::ShowHpBar(bool shown)
{
    Engine::Slider* hp = m_slider.get();
    if (!hp)
        return;
    hp->gameObject().setActive(shown);
    // The height is the bar's size times its world scale, and it is 0 while the bar is hidden, so
    // GetSliderY leaves no room for a bar that is not drawn.
    m_fSliderHeight = 0.0F;
    if (shown)
        if (auto* rect = hp->gameObject().getComponent<Engine::RectTransform>())
            m_fSliderHeight = rect->sizeDelta().y * hp->transform().lossyScale().y;
}

float UnitControllerBase::GetSliderY() const
{
    const Engine::Transform* bars = m_rtSliderList.get();
    if (!bars)
        return 0.0F;
    const BattleUnitObject* unit = Unit();
    const std::int32_t id = unit && unit->m_unitBase ? unit->m_unitBase->m_id : 0;
    // The raised units get 1 more, because the bars' local position does not contain the raise of
    // their view. The ids must match those in RaisedView.
    return bars->localPosition().y + m_fSliderHeight + (id == 622 || id == 605 ? 1.0F : 0.0F);
}

void UnitControllerBase::HideSliderCanvas()
{
    if (Engine::Canvas* canvas = m_canvas.get())
        canvas->gameObject().setActive(false);
}

Engine::Transform* UnitControllerBase::HpCanvasRoot() const { return m_rtSliderList.get(); }

void UnitControllerBase::Hide()
{
    if (Engine::GameObject* view = m_view.get())
        view->setActive(false);
}

void UnitControllerBase::Show()
{
    Engine::GameObject* view = m_view.get();
    const BattleUnitObject* unit = Unit();
    // Lifting a hide does not reveal a unit that should not be seen yet or any more: it must be
    // alive, in battle and past its entry delay.
    if (view && unit && !unit->m_bKilled && unit->m_nDelayInBattle == 0 && unit->m_bIsInBattle)
        view->setActive(true);
}

void UnitControllerBase::HideAnimation()
{
    // The flag is kept even when there is no visual yet; OnAnimationLoaded applies it later, and
    // IsUnitInRender reads it.
    m_bHideAnimation = true;
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->gameObject().setActive(false);
    else if (Engine::GameObject* model = goAnimation.get())
        model->setActive(false);
}

void UnitControllerBase::ShowAnimation()
{
    m_bHideAnimation = false;
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->gameObject().setActive(true);
    else if (Engine::GameObject* model = goAnimation.get())
        model->setActive(true);
}

// ---- States -------------------------------------------------------------------------

bool UnitControllerBase::FSMControlSetState(std::int32_t stateType, bool forceSet)
{
    // Before InitView has made the state machine, requests are refused with false.
    if (!fSMControl)
        return false;
    const auto type = static_cast<StateType>(stateType);
    return forceSet ? fSMControl->ForceSetState(type) : fSMControl->SetState(type);
}

void UnitControllerBase::OnRenderPositionUpdate()
{
    const BattleUnitObject* unit = Unit();
    // While a skill runs, its own state owns the animation, so neither moving nor idling is
    // requested.
    if (!unit || unit->m_currentSkill)
        return;
    // Movement is judged by the model's last two logic positions, not by how far the drawn object
    // moved.
    const bool moved = unit->LastPosition() != unit->logicPosition();
    FSMControlSetState(static_cast<std::int32_t>(moved ? StateType::MOVE : StateType::IDLE), false);
}

void UnitControllerBase::ShowSpawn()
{
    Engine::GameObject* view = m_view.get();
    const BattleUnitObject* unit = Unit();
    if (!view || !unit)
        return;
    // The view is activated before the skin and the effect are set, since a unit bound before it
    // entered battle is still inactive here. InitView calls this itself for a unit already in
    // battle. The effect plays only when the unit asks for it, but idle state and voice follow in
    // both cases.
    view->setActive(true);
    UpdateSkin();
    if (SpawnView* spawn = spawnView.get(); spawn && unit->m_bShowSpawn)
        spawn->Show(GetColorSide());
    FSMControlSetState(static_cast<std::int32_t>(StateType::IDLE), false);
    PlaySpawnVoice();
}

// ---- Removal --------------------------------------------------------------------------

void UnitControllerBase::OnDie()
{
    // The tint goes back to opaque white, so a placement colour or a fade does not stay on the
    // dying body. DEAD is forced, so it is set through ForceSetState and not through the ordinary
    // request.
    HideSliderCanvas();
    SetColor({1.0F, 1.0F, 1.0F, 1.0F});
    FSMControlSetState(static_cast<std::int32_t>(StateType::DEAD), true);
}

void UnitControllerBase::OnRemoveAfterDieView()
{
    // The death effect stands in for the body: it starts at once, and the bars and skeleton are
    // hidden in the same call.
    if (DieView* die = dieView.get())
        die->Play(0.0F);
    HideSliderCanvas();
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->gameObject().setActive(false);
}

void UnitControllerBase::OnRemove()
{
    // Removal can be asked for more than once, by update or from outside; only the first call
    // returns the view to the pool.
    if (m_bDestroyed)
        return;
    // The skeleton goes back with normal speed, switched on and without running tracks, so that
    // death or a hidden animation does not carry over to the next unit that gets this view.
    SetTimeScale(1.0F);
    if (Engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
        skeleton->gameObject().setActive(true);
        if (skeleton->state())
            skeleton->state()->clearTracks();
    }
    const std::shared_ptr<BattleUnitObject> unit = m_unit.lock();
    Engine::GameObject* view = m_view.get();
    // Cleared before the view is handed over, so that this controller no longer reaches an object
    // that may soon belong to another unit.
    m_view = nullptr;
    if (view && unit)
        if (LoadPreloadRes* pool = LoadPreloadRes::getInstance())
            pool->CacheUnit(*unit, view, nullptr);
    // The unit keeps no link to a view that goes.
    if (unit) {
        // The links are cleared only if they still point here; a newer view the unit may have been
        // given stays linked.
        if (unit->m_viewController == this)
            unit->m_viewController = nullptr;
        if (unit->m_sceneObject == &gameObject())
            unit->m_sceneObject = nullptr;
    }
    // The mark is set before the object is destroyed, so a further call of OnRemove returns at its
    // first check.
    m_bDestroyed = true;
    MarkHoldersDestroyed();
    gameObject().destroy();
}

void UnitControllerBase::onDestroy()
{
    // Covers the object being destroyed without OnRemove, as well as after it; repeating the steps
    // changes nothing. The unit's links are cleared here too, or it would keep pointers to a
    // destroyed controller and object. The view is not returned to the pool on this path.
    m_bDestroyed = true;
    MarkHoldersDestroyed();
    if (const std::shared_ptr<BattleUnitObject> unit = m_unit.lock()) {
        if (unit->m_viewController == this)
            unit->m_viewController = nullptr;
        if (unit->m_sceneObject == &gameObject())
            unit->m_sceneObject = nullptr;
    }
}

} // namespace HotFix_Common
