/*
 * Puts one bullet's view in the scene, starts its picture and hides it when the bullet ends. Bind
 * has to come first: it stores the bullet and places the root, and BulletStart then hands the
 * bullet, loader and target to the ProjectileMover, which flies by itself. The view is shown a
 * frame later by a routine, unless OnEnd or Remove has set m_bFree by then. The bullet is held
 * weakly, so the view does not keep it alive and each use must check it.
 */
#include "scene/bullet/SceneBulletController.h"

#include "scene/bullet/ProjectileMover.h"
#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/bullet/BulletObject.h"
#include "battle/model/player/Player.h"
#include "battle/model/troop/Troop.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "services/util/GameUtility.h"
#include "services/util/RoutineManager.h"

namespace HotFix_Common {

namespace {

UnitControllerBase* SceneView(const BattleUnitObject* unit)
{
    return unit ? dynamic_cast<UnitControllerBase*>(unit->m_viewController) : nullptr;
}

} // namespace

void SceneBulletController::Bind(BulletObject& bullet)
{
    // The bullet must be owned by a shared_ptr; otherwise this stays empty and BulletStart returns
    // early.
    m_bulletObject = bullet.weak_from_this();
    BattleUnitObject* maker = bullet.Maker();
    const BulletSkin* skin = bullet.Skin();
    const BulletSkin::Offset offset = skin ? skin->GetOffset() : BulletSkin::Offset{};
    // 1. The maker's facing.
    UnitControllerBase* makerView = SceneView(maker);
    // Mirrors the skin's sideways offset for a maker that faces left; it does not touch the height
    // offset.
    float facing = 1.0F;
    if (makerView)
        facing = makerView->GetScaleX();
    else if (maker)
        facing = maker->m_v3CurrentFaceDirection.x > LockStep::Fix64::Zero ? 1.0F : -1.0F;
    // 2. 3. The maker's scene height and the skin's offsets at its scale.
    const Engine::GameObject* makerObject = maker ? maker->sceneObject() : nullptr;
    const float base = makerObject ? makerObject->transform().position().y : 0.0F;
    const float scale = maker ? maker->m_fScale : 1.0F;
    const LockStep::FixVector3 p = bullet.LogicPosition();
    Engine::Transform& root = transform();
    // With facing -1, offset.x 0.5, scale 2 and a logic x of 10, the view stands at -1 x 0.5 x 2 +
    // 10 = 9. The height comes from the maker's scene object, not from the bullet's logic
    // position.
    root.setPosition(
        {facing * offset.x * scale + static_cast<float>(p.x), base + offset.y * scale, static_cast<float>(p.z)});
    // 4. Toward the target, or along the flight.
    if (bullet.Target().m_target && maker) {
        root.lookAt(bullet.TargetPosition().ToVector3<Engine::Vector3>());
        // The maker's flash point is moved to the bullet's start, so the flash that
        // ProjectileStart plays there appears where the bullet does.
        if (Engine::Transform* flashPoint = makerView ? makerView->BulletFlashPoint.get() : nullptr)
            flashPoint->setPosition(root.position());
    } else {
        const Engine::Vector3 d = bullet.Direction().ToVector3<Engine::Vector3>();
        // A zero direction gives nothing to look along, so the rotation stays as it is.
        if (d.x != 0.0F || d.y != 0.0F || d.z != 0.0F) {
            root.lookAt(root.position() + d);
            // Level: only the turn about the vertical axis is kept.
            const Engine::Vector3 f = root.forward();
            // A flight straight up or down has no horizontal part to keep, so the rotation from
            // lookAt stands.
            if (f.x != 0.0F || f.z != 0.0F)
                root.setRotation(Engine::Quaternion::lookRotation({f.x, 0.0F, f.z}));
        }
    }
}

void SceneBulletController::BulletStart()
{
    // Lowered first, because OnEnd further down may raise it again within this same call.
    m_bFree = false;
    Engine::GameObject* instance = projectileParticle.get();
    const std::shared_ptr<BulletObject> bullet = m_bulletObject.lock();
    if (!instance || !bullet)
        return;
    // 2. The instance at the view's origin, its mover bound.
    instance->transform().setLocalRotation(Engine::Quaternion::identity());
    instance->transform().setLocalPosition({});
    if (bullet->Skin() && bullet->Skin()->Skin())
        instance->setName(*bullet->Skin()->Skin());
    m_mover = instance->getComponent<ProjectileMover>();
    // Bound before ProjectileStart, which needs the loader for the flash and the bullet for the
    // flight time.
    if (ProjectileMover* mover = m_mover.get()) {
        mover->bullet = bullet;
        mover->loader = loader;
        mover->controller = this;
    }
    if (auto* particles = instance->getComponent<Engine::ParticleSystem>())
        particles->play();
    // 3. Shown one rendered frame later.
    m_showCorutine = RoutineManager::DoRoutine(ShowLater(Engine::Handle<SceneBulletController>(this)));
    // 4. Nothing to fly to: ended at once (the show then stays away).
    ProjectileMover* mover = m_mover.get();
    if (!mover || !bullet->CanShowAnimation()) {
        // A null unit has no hit point, so no hit effect is made; the call only hides the view and
        // sets m_bFree, which stops the pending show.
        OnEnd(nullptr);
        return;
    }
    // 5. The flight toward the target's hit point.
    const BattleUnitObject* target = bullet->Target().m_target;
    const UnitControllerBase* targetView = SceneView(target);
    // Comes before ProjectileStart, since a curved path is laid out toward this target.
    mover->SetTarget(targetView ? targetView->HitPointTransform() : nullptr);
    // Zero or a negative value means no override: the mover keeps the speed it has.
    if (m_fMoverSpeed > 0.0F)
        mover->speed = m_fMoverSpeed;
    if (mover->UseCurve) {
        mover->height1 = mover->height;
        mover->gravity1 = mover->gravity;
    }
    if (BattleUnitObject* maker = bullet->Maker())
        mover->ProjectileStart(*maker);
}

Engine::Routine SceneBulletController::ShowLater(Engine::Handle<SceneBulletController> self)
{
    // The view may be destroyed during this wait, which is why the routine holds a handle and
    // looks the view up only afterwards.
    co_await Engine::nextFrame;
    SceneBulletController* view = self.get();
    if (!view)
        co_return;
    view->m_showCorutine = {};
    const std::shared_ptr<BulletObject> bullet = view->m_bulletObject.lock();
    // The bullet may have ended within that frame; showing the view now would leave a finished
    // bullet on screen.
    if (view->m_bFree || !bullet || bullet->m_bKilled)
        co_return;
    GameUtility::SetLayer(&view->transform(), kBattleViewLayer, 0.0F);
    view->gameObject().setActive(true);
}

void SceneBulletController::OnEnd(BattleUnitObject* unit)
{
    // 1. The hit effect, only where the target is seen.
    const UnitControllerBase* targetView = SceneView(unit);
    // The stored mover counts only while the projectile instance it was taken from still exists.
    ProjectileMover* mover = projectileParticle.get() ? m_mover.get() : nullptr;
    Engine::Transform* hitPoint = targetView ? targetView->HitPointTransform() : nullptr;
    if (mover && hitPoint && targetView->IsUnitInRender())
        mover->OnEnd(*hitPoint);
    // 2. Hidden and free.
    gameObject().setActive(false);
    // From here update does no more sorting and a waiting ShowLater gives up.
    m_bFree = true;
}

void SceneBulletController::Remove()
{
    // Unlike OnEnd this plays no hit effect, and the object is kept; DestroySceneObject is what
    // destroys it.
    m_bFree = true;
    gameObject().setActive(false);
}

void SceneBulletController::UpdateRenderPosition(RenderFraction interpolation)
{
    if (ProjectileMover* mover = m_mover.get())
        mover->updateRenderPosition(interpolation);
}

Engine::GameObject* SceneBulletController::SceneObject() const { return &gameObject(); }

void SceneBulletController::DestroySceneObject() { gameObject().destroy(); }

bool SceneBulletController::IsLocal()
{
    const std::shared_ptr<BulletObject> bullet = m_bulletObject.lock();
    const BattleUnitObject* maker = bullet ? bullet->Maker() : nullptr;
    // Any missing link from maker to troop makes the bullet not local; otherwise troop id 1
    // decides.
    return maker && maker->m_player && maker->m_player->m_troop && maker->m_player->m_troop->troopId() == 1;
}

Engine::GameObject* SceneBulletController::getHitView() const
{
    // Finds the mark below this view, the last place ProjectileMover::OnEnd looks before it makes
    // a new hit effect.
    auto* found = FindInChildren<BulletHitViewCache>(gameObject());
    return found ? &found->gameObject() : nullptr;
}

void SceneBulletController::update()
{
    if (m_bFree)
        return;
    // Repeated in each update because the order follows the view's depth.
    if (Engine::ParticleSystem* particles = ProjectileSystem())
        particles->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z) + 1);
}

Engine::ParticleSystem* SceneBulletController::ProjectileSystem()
{
    Engine::GameObject* instance = projectileParticle.get();
    if (!instance)
        return nullptr;
    // A system added later comes after the first, which stays the one found;
    // so the lookup is repeated only for another instance or without one.
    if (m_systemOf.get() != instance || !m_system.alive()) {
        m_systemOf = instance;
        m_system = instance->getComponent<Engine::ParticleSystem>();
    }
    return m_system.get();
}

void SceneBulletController::onDestroy()
{
    // A pending show finds no view and stops.
    m_showCorutine = {};
}

} // namespace HotFix_Common
