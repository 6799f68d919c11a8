// Sections: start and flash | flight | hit
#include "scene/bullet/ProjectileMover.h"

#include "scene/bullet/BulletChangeColor.h"
#include "scene/bullet/SceneBulletController.h"
#include "scene/detail/SceneFind.h"
#include "scene/detail/SceneLayers.h"
#include "scene/detail/SceneLog.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/effect/AnimationPlay.h"
#include "scene/effect/EffectParts.h"
#include "scene/pool/BulletHitViewCache.h"
#include "scene/pool/PoolLoader.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/bullet/BulletObject.h"
#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace HotFix_Common {

namespace {

UnitControllerBase* SceneView(const BattleUnitObject& unit)
{
    // Null for a unit without a view and for a view that is not a scene view, so callers must test
    // the result.
    return dynamic_cast<UnitControllerBase*>(unit.m_viewController);
}

float Distance(const Engine::Vector3& a, const Engine::Vector3& b)
{
    const Engine::Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Puts `object` away after `seconds` of game time, unless it is gone.
void DeactivateAfter(Engine::GameObject& object, float seconds)
{
    // The kill comes before the new delay is set; in the other order it could end the delay just
    // started.
    Engine::Tweens::kill(&object.transform());
    AfterSeconds(object, seconds, [](Engine::GameObject& o) { o.setActive(false); });
}

} // namespace

// 1.25 gives 0.25 x 10 = 2.5 and so index 2; 0.95 gives -0.5 and so -1, which
// BulletChangeColor::SetColor turns into the first colour.
std::int32_t ProjectileMover::ColorIndex(LockStep::Fix64 v) noexcept
{
    // Tested before the arithmetic, since an infinite value stands for "no effect" and has no
    // meaningful index.
    if (LockStep::Fix64::IsInfinity(v))
        return 0;
    // The 64-bit conversion of the fixed-point value rounds toward minus infinity.
    return static_cast<std::int32_t>(static_cast<std::int64_t>((v - LockStep::Fix64::One) * LockStep::Fix64(10)));
}

void ProjectileMover::deserialize(const nlohmann::json& fields)
{
    // Each member is passed as its own default, so a key missing from the template leaves the
    // current value in place.
    speed = fields.value("speed", speed);
    UseFirePointRotation = fields.value("UseFirePointRotation", UseFirePointRotation);
    if (const auto it = fields.find("rotationOffset"); it != fields.end()) {
        // The size is checked before the three elements are read by position.
        if (!it->is_array() || it->size() != 3)
            throw std::invalid_argument("rotationOffset must be [x, y, z]");
        rotationOffset = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    hit = fields.value("hit", hit);
    flash = fields.value("flash", flash);
    UseCurve = fields.value("UseCurve", UseCurve);
    Rotate = fields.value("Rotate", Rotate);
    // A curved flight does not read height and gravity directly:
    // SceneBulletController::BulletStart copies them to height1 and gravity1, which StartCurve
    // uses.
    height = fields.value("height", height);
    gravity = fields.value("gravity", gravity);
}

// ---- Start and flash ----------------------------------------------------------------

void ProjectileMover::ProjectileStart(BattleUnitObject& maker)
{
    // Without a flash point the start ends here, before m_bFly is raised, so fixedUpdate does not
    // move the picture.
    UnitControllerBase* makerView = SceneView(maker);
    Engine::Transform* flashPoint = makerView ? makerView->BulletFlashPoint.get() : nullptr;
    if (!flashPoint)
        return;
    // The lookups run for the first start only; repeating them on a reused picture would append
    // the same particle systems to ps again.
    if (!m_bStarted) {
        m_bStarted = true;
        rb = gameObject().getComponent<Engine::Rigidbody>();
        if (Engine::Rigidbody* body = rb.get())
            m_bIsKinematic = body->isKinematic;
        std::vector<Engine::ParticleSystem*> found;
        FindAllInChildren(gameObject(), found);
        for (Engine::ParticleSystem* each : found)
            ps.emplace_back(each);
    }
    // 1. The flash: the flash point's own child, else a new instance.
    if (!flash.empty() && !m_flashInstance.get()) {
        // The first child is taken without looking at its name. A flash made by an earlier mover
        // stays under the flash point, so later bullets of the same maker share it instead of
        // adding their own.
        if (flashPoint->gameObject().childCount() > 0) {
            m_flashInstance = flashPoint->gameObject().child(0);
        } else if (loader) {
            // The callback may run after the mover or the flash point is gone, so it holds handles
            // and a copy of the name, not pointers into either.
            const Engine::Handle<ProjectileMover> self(this);
            const Engine::Handle<Engine::Transform> point(flashPoint);
            const std::string name = flash;
            loader->Instantiate(TemplateBundle, name, [self, point, name](Engine::GameObject* instance) {
                if (!instance)
                    return;
                ProjectileMover* mover = self.get();
                Engine::Transform* at = point.get();
                // A new instance is kept only if both ends still exist and the mover has not got a
                // flash in the meantime; otherwise nobody would hold it, so it is destroyed.
                if (!mover || !at || mover->m_flashInstance.get()) {
                    instance->destroy();
                    return;
                }
                instance->setName(name);
                instance->transform().setParent(at, false);
                instance->transform().setLocalPosition({});
                instance->transform().setLocalRotation(Engine::Quaternion::identity());
                instance->setLayerRecursively(kBattleViewLayer);
                // Kept hidden until FlashPlay shows it. If the template arrives after this start
                // has passed FlashPlay, the flash is first seen at the mover's next start.
                instance->setActive(false);
                mover->m_flashInstance = instance;
            });
        }
    }
    // 2. Flying from the view's own origin.
    m_bFly = true;
    // Undoes the kinematic state that OnEnd may have left, before fixedUpdate drives the body by
    // its velocity.
    if (Engine::Rigidbody* body = rb.get(); body && body->isKinematic)
        body->isKinematic = false;
    // Must come before StartCurve, which takes the current world position as the start of the
    // parabola.
    transform().setLocalPosition({});
    // 3. The flash, the parabola.
    FlashPlay(maker);
    // StartCurve reads m_target, so SetTarget has to be called before ProjectileStart.
    if (UseCurve)
        StartCurve();
    // 4. The picture's own animation, else its particles from the start.
    if (AnimationPlay* animation = FindInChildren<AnimationPlay>(gameObject())) {
        animation->Play(1.0F);
    } else {
        for (const auto& each : ps)
            if (Engine::ParticleSystem* system = each.get()) {
                // The false arguments leave out child systems, because ps lists those one by one
                // and they would otherwise be restarted repeatedly.
                system->simulate(0.0F, false, true);
                system->play(false);
            }
    }
    // 5. The colour by the maker's effect 4 (a combined multiplier).
    const std::int32_t index = ColorIndex(maker.getEffect(4));
    // One index serves all of them, and each clamps it to its own list: index 2 shows the last
    // colour of a component that has two.
    std::vector<BulletChangeColor*> colours;
    FindAllInChildren(gameObject(), colours);
    for (BulletChangeColor* each : colours)
        each->SetColor(index);
    // 6. No trail of an earlier flight.
    std::vector<Engine::TrailRenderer*> trails;
    // Cleared after the move to the origin; earlier, the jump from the old position could still
    // draw a streak.
    FindAllInChildren(gameObject(), trails);
    for (Engine::TrailRenderer* each : trails)
        each->clear();
}

void ProjectileMover::FlashPlay(BattleUnitObject& maker)
{
    // A split bullet shows no flash. If the bullet is already gone this test is passed over and
    // the flash still plays.
    const std::shared_ptr<BulletObject> shown = bullet.lock();
    Engine::GameObject* instance = m_flashInstance.get();
    UnitControllerBase* makerView = SceneView(maker);
    Engine::Transform* flashPoint = makerView ? makerView->BulletFlashPoint.get() : nullptr;
    if ((shown && shown->Splited()) || !instance || !flashPoint)
        return;
    // The world pose is kept on reparenting and then only the position is zeroed, so without a
    // target the flash keeps the rotation it had.
    instance->transform().setParent(flashPoint, true);
    instance->transform().setLocalPosition({});
    if (const Engine::Transform* target = m_target.get())
        instance->transform().lookAt(target->position());
    instance->setActive(true);
    const int order = ZOrderUtils::GetOrder(flashPoint->position().z) + 1;
    PlayParticles(*instance, order);
    const Engine::ParticleSystem* timed = FindInChildren<Engine::ParticleSystem>(*instance);
    // The first particle system found times the whole flash. The instance is only switched off,
    // not destroyed, so the next start can use it again.
    DeactivateAfter(*instance, timed ? timed->main.duration : kFlashSecondsWithoutParticles);
}

void ProjectileMover::PlayParticles(Engine::GameObject& root, int order)
{
    std::vector<Engine::ParticleSystem*> systems;
    FindAllInChildren(root, systems);
    for (Engine::ParticleSystem* each : systems) {
        each->setSortingOrder(order);
        each->play(false);
    }
}

void ProjectileMover::StartCurve()
{
    // Without a target the path ends where it starts, and without a bullet its time is 0.
    const Engine::Vector3 start = transform().position();
    const Engine::Vector3 end = m_target.get() ? m_target.get()->position() : start;
    const std::shared_ptr<BulletObject> shown = bullet.lock();
    const float time = shown ? static_cast<float>(shown->TotalTime()) : 0.0F;
    path = ParabolaPath(start, end, height1, gravity1);
    // The second set-up uses the same ends and height but takes the bullet's total time, so
    // picture and simulated bullet finish together.
    path.InitWithTime(start, end, height1, time);
    // Set after the assignment of path above, which replaces the whole object and this flag with
    // it.
    path.isClampStartEnd = true;
    m_pathTime = 0.0F;
    if (Rotate) {
        // Looks at the point one fixed step ahead, so the picture already faces along the curve
        // before the first step; the cap keeps a very short path from being read past its end.
        const float frame = gameObject().runtime().time().fixedDeltaTime;
        transform().lookAt(path.GetPosition(std::min(frame, path.totalTime())));
    }
}

void ProjectileMover::SetTarget(Engine::Transform* target)
{
    m_target = target;
    // The picture takes no part in collisions; its hit is announced by a call to OnEnd.
    if (Engine::Collider* collider = gameObject().getComponent<Engine::Collider>())
        collider->setEnabled(false);
    if (target) {
        transform().lookAt(target->position());
        // The reference from which fixedUpdate measures how far the target has moved. With no
        // target the old value stays, but it is not read then.
        m_startTargetPosition = target->position();
    }
}

// ---- Flight -----------------------------------------------------------------------

void ProjectileMover::fixedUpdate()
{
    // Raised by ProjectileStart and lowered by OnEnd; between flights the picture is left where it
    // is.
    if (!m_bFly)
        return;
    const float dt = gameObject().runtime().time().fixedDeltaTime;
    const Engine::Transform* target = m_target.get();
    if (UseCurve) {
        m_pathTime += dt;
        path.setTime(m_pathTime);
        Engine::Vector3 at = path.position();
        // The curve itself stays fixed and is shifted by the target's whole movement since
        // SetTarget. If the target went from x = 10 to x = 12, a path point at x = 5 is shown at 7
        // and the path's end at 12.
        if (target)
            at = at + (target->position() - m_startTargetPosition);
        transform().setPosition(at);
        if (Rotate)
            transform().lookAt(path.GetPosition(std::min(m_pathTime + dt, path.totalTime())) +
                               (target ? target->position() - m_startTargetPosition : Engine::Vector3{}));
    } else {
        Engine::Vector3 velocity{};
        // With zero speed or a lost target the velocity stays zero: the picture waits in place,
        // still counted as flying, until OnEnd.
        if (speed != 0.0F && target) {
            transform().lookAt(target->position());
            // At speed 15 and a step of 0.02 s the picture covers 0.3. With 0.2 left, the velocity
            // becomes 0.2 / 0.02 = 10, which ends on the target instead of beyond it.
            const float d = Distance(transform().position(), target->position());
            // Within one step the picture arrives exactly.
            velocity = speed * dt < d ? transform().forward() * speed : transform().forward() * (d / dt);
        }
        // With a body the physics step applies the velocity; setting the position here as well
        // would move the picture twice.
        if (Engine::Rigidbody* body = rb.get())
            body->velocity = velocity;
        else
            transform().setPosition(transform().position() + velocity * dt);
    }
    // Worked out anew in each step because the order depends on z, which changes during the
    // flight.
    const int order = ZOrderUtils::GetOrder(transform().position().z) + 1;
    for (const auto& each : ps)
        if (Engine::ParticleSystem* system = each.get(); system && system->isAlive())
            system->setSortingOrder(order);
}

// ---- Hit ------------------------------------------------------------------------------

void ProjectileMover::OnEnd(Engine::Transform& hitPoint)
{
    // 1. A body swept speculatively stops where it hit.
    if (Engine::Rigidbody* body = rb.get();
        body && body->collisionDetectionMode == Engine::Rigidbody::CollisionDetectionMode::ContinuousSpeculative)
        body->isKinematic = true;
    m_bFly = false;
    if (Engine::Rigidbody* body = rb.get())
        body->velocity = {};
    // The bullet, its maker or the maker's view may be missing by now. The handle is then empty,
    // and PlaceHit leaves out the turn toward the maker.
    const std::shared_ptr<BulletObject> shown = bullet.lock();
    const BattleUnitObject* maker = shown ? shown->Maker() : nullptr;
    const UnitControllerBase* makerView = maker ? SceneView(*maker) : nullptr;
    const Engine::Handle<Engine::Transform> makerAt(makerView ? &makerView->transform() : nullptr);
    if (!hit.empty()) {
        // 2. The hit point's own, the last one, the view's cached one, or new.
        Engine::GameObject* instance = nullptr;
        // New hit effects are named after their template below, so one that another bullet left
        // under this hit point is found by name and played again instead of a second being stacked
        // on it.
        for (std::size_t i = 0; i < hitPoint.gameObject().childCount() && !instance; ++i)
            if (hitPoint.gameObject().child(i)->name() == hit)
                instance = hitPoint.gameObject().child(i);
        // An effect from this mover's earlier hit comes next; PlaceHit moves it over to the new
        // hit point.
        if (!instance)
            instance = m_hitInstance.get();
        if (!instance)
            if (SceneBulletController* view = controller.get())
                instance = view->getHitView();
        if (instance) {
            PlaceHit(*instance, hitPoint, makerAt);
        } else if (loader) {
            // As with the flash, handles guard against a mover or hit point that is gone when the
            // instance arrives.
            const Engine::Handle<ProjectileMover> self(this);
            const Engine::Handle<Engine::Transform> point(&hitPoint);
            const std::string name = hit;
            loader->Instantiate(TemplateBundle, name, [self, point, name, makerAt](Engine::GameObject* made) {
                if (!made)
                    return;
                ProjectileMover* mover = self.get();
                Engine::Transform* at = point.get();
                if (!mover || !at) {
                    made->destroy();
                    return;
                }
                made->setName(name);
                // Done for a new instance only; a reused one must not be scaled again.
                made->transform().setLocalScale({0.5F, 0.5F, 0.5F});
                if (auto* cache = made->getComponent<BulletHitViewCache>())
                    if (SceneBulletController* view = mover->controller.get())
                        cache->bulletController = &view->gameObject();
                made->setLayerRecursively(kBattleViewLayer);
                mover->PlaceHit(*made, *at, makerAt);
            });
        }
    }
    // 7. Detached parts play on in the world.
    for (const auto& each : Detached)
        if (Engine::GameObject* part = each.get())
            part->transform().setParent(nullptr, true);
}

void ProjectileMover::PlaceHit(Engine::GameObject& instance, Engine::Transform& hitPoint,
                               const Engine::Handle<Engine::Transform>& makerView)
{
    // Remembered so that the next hit can reuse it and Remove can destroy it.
    m_hitInstance = &instance;
    // 3. Under the hit point, facing the maker.
    Engine::Transform& own = instance.transform();
    own.setParent(&hitPoint, true);
    own.setLocalPosition({});
    // This facing lasts only if neither case of step 5 applies, as both replace the rotation. With
    // UseFirePointRotation the effect takes the bullet's rotation plus a half turn about its own
    // vertical axis, so it points back along the flight.
    if (const Engine::Transform* maker = makerView.get())
        own.lookAt(maker->position());
    else
        EngineTools::LogError("ProjectileMover bullet maker is null");
    instance.setActive(true);
    // 4. Its own animation.
    if (AnimationPlay* animation = instance.getComponent<AnimationPlay>()) {
        // The instance may have played for an earlier hit, so it is reset before it is played.
        animation->Reset();
        animation->Play(1.0F);
    }
    // 5. Turned with the bullet, or by the template's angles.
    if (UseFirePointRotation)
        own.setRotation(transform().rotation() * Engine::Quaternion::angleAxis(180.0F, {0.0F, 1.0F, 0.0F}));
    else if (rotationOffset.x != 0.0F || rotationOffset.y != 0.0F || rotationOffset.z != 0.0F)
        own.setRotation(Engine::Quaternion::euler(rotationOffset.x, rotationOffset.y, rotationOffset.z));
    // 6. Drawn over the target.
    PlayParticles(instance, ZOrderUtils::GetOrder(own.position().z) + 1);
}

void ProjectileMover::Remove()
{
    if (Engine::GameObject* f = m_flashInstance.get())
        f->destroy();
    if (Engine::GameObject* h = m_hitInstance.get())
        h->destroy();
    // The handles are emptied at once, so a later ProjectileStart or OnEnd looks for new instances
    // and does not pick up the destroyed ones.
    m_flashInstance.reset();
    m_hitInstance.reset();
}

} // namespace HotFix_Common
