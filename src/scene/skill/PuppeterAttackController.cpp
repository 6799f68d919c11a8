/*
 * Throws a second skeleton from the skill's controller at a target, and draws a string between the
 * two while it is out. Init makes an empty holder object and requests the skeleton, and Arrived
 * completes the setup once that load delivers. OnStart shows the holder, starts both animations
 * and hands the flight to MoveTo, while update keeps the string's ends on the moving objects. The
 * end of the puppet's animation, not the end of the flight, hides everything again.
 */
#include "scene/skill/PuppeterAttackController.h"

#include "scene/unit/UnitControllerBase.h"

#include "battle/model/unit/BattleUnitObject.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "services/assets/ABManager.h"

#include <algorithm>

namespace HotFix_Common {

namespace {

Engine::SkeletonAnimation* SkeletonOf(UnitControllerBase* unit)
{
    return unit ? unit->skeletonAnimation.get() : nullptr;
}

} // namespace

void PuppeterAttackController::Init(SkillData& skill, UnitController* unitView)
{
    SkillControllerBase::Init(skill, unitView);
    // The holder exists from the first request on, so this one test stops a pooled reuse from
    // loading again and also stops a second request while the first is under way.
    if (m_sceneObject.get())
        return;
    Engine::GameObject* holder = gameObject().runtime().createObject("jiaren", &transform());
    holder->transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    m_sceneObject = holder;
    // The load can outlast this controller, so the callback keeps a handle and looks it up on
    // arrival instead of capturing `this`.
    Engine::Handle<PuppeterAttackController> self(this);
    loader->CreateSkeleton(ABManager::AniBullets, "jiaren", [self](Engine::SkeletonAnimation* puppet) {
        if (!puppet)
            return;
        PuppeterAttackController* c = self.get();
        // Nothing else holds the skeleton at this point, so one that comes too late is destroyed
        // here or it would stay in the scene.
        if (!c || c->Destroyed() || !c->m_sceneObject.get()) {
            puppet->gameObject().destroy();
            return;
        }
        c->Arrived(*puppet);
    });
}

void PuppeterAttackController::Arrived(Engine::SkeletonAnimation& puppet)
{
    Engine::GameObject& holder = *m_sceneObject.get();
    // The holder takes the flight and the unit's scale; the skeleton inside it stays at zero and
    // keeps only its tilt.
    puppet.transform().setParent(&holder.transform(), false);
    puppet.transform().setLocalPosition({0.0F, 0.0F, 0.0F});
    // Multiplied onto the rotation the skeleton came with, so the 40 degrees about x add to it
    // instead of replacing it.
    puppet.transform().setLocalRotation(puppet.transform().localRotation() *
                                        Engine::Quaternion::euler(40.0F, 0.0F, 0.0F));
    puppet.castShadows = false;
    // Drawn with the battle's views, not on the default layer.
    holder.setLayerRecursively(gameObject().layer());
    m_skeletonAnimationJiaren = &puppet;
    if (Engine::SkeletonAnimation* unit = SkeletonOf(UnitScene()))
        holder.transform().setLocalScale(unit->transform().localScale());
    Engine::Handle<PuppeterAttackController> self(this);
    // Added once per skeleton. In OnStart each run would add one more listener.
    if (Engine::AnimationState* state = puppet.state())
        state->addCompleteListener([self](Engine::TrackEntry& entry) {
            if (PuppeterAttackController* c = self.get())
                c->state_Complete(entry);
        });
    auto* line = gameObject().addComponent<Engine::LineRenderer>();
    line->setPositionCount(2);
    // Set only after the skeleton is in place, so OnStart can take a live line as the sign that
    // the puppet has arrived.
    m_lineRender = line;
    SetLine(false);
    loader->LoadMaterial(ABManager::Materials, "PuppeterLineMaterial",
                         [self](std::shared_ptr<Engine::Material> material) {
                             PuppeterAttackController* c = self.get();
                             Engine::LineRenderer* l = c ? c->m_lineRender.get() : nullptr;
                             if (!l || !material)
                                 return;
                             l->setMaterial(std::move(material));
                             l->startWidth = 0.1F;
                             l->endWidth = 0.2F;
                         });
    // Hidden until the next OnStart, even when the skeleton arrives in the middle of a run.
    holder.setActive(false);
}

void PuppeterAttackController::SetLine(bool enabled)
{
    // Enabling draws at once, since update would otherwise leave the old end points visible for a
    // whole interval.
    m_bLineEnabled = enabled;
    m_fLineTime = 0.0F;
    if (Engine::LineRenderer* line = m_lineRender.get()) {
        line->setEnabled(enabled);
        if (enabled)
            DrawLine();
    }
}

void PuppeterAttackController::DrawLine()
{
    Engine::LineRenderer* line = m_lineRender.get();
    Engine::GameObject* puppet = m_sceneObject.get();
    if (!line || !puppet)
        return;
    const Engine::Vector3 up{0.0F, kLineYOffset, 0.0F};
    line->setPositions({transform().position() + up, puppet->transform().position() + up});
}

void PuppeterAttackController::update()
{
    if (!m_bLineEnabled)
        return;
    // The time past the interval is dropped. With frames of 0.016 s the sum goes 0.016, 0.032,
    // 0.048, 0.064, so the string is redrawn on every fourth frame.
    m_fLineTime += gameObject().runtime().time().deltaTime;
    if (m_fLineTime < kLineInterval)
        return;
    m_fLineTime = 0.0F;
    DrawLine();
}

void PuppeterAttackController::OnStart(BattleUnitObject* target)
{
    SkillControllerBase::OnStart(target);
    // The base has already started the run, so without a living target the unit still changes
    // state but nothing is thrown.
    if (!target || target->bKilled())
        return;
    Engine::SkeletonAnimation* unit = SkeletonOf(UnitScene());
    if (unit && unit->state())
        unit->state()->setAnimation(0, "attack1", false);
    Engine::GameObject* holder = m_sceneObject.get();
    if (holder)
        holder->setActive(true);
    if (m_lineRender.get()) {
        SetLine(true);
        if (Engine::SkeletonAnimation* puppet = m_skeletonAnimationJiaren.get()) {
            if (Engine::AnimationState* state = puppet->state())
                if (Engine::TrackEntry* entry = state->setAnimation(0, "attack1", false))
                    entry->timeScale = AttackSpeed();
            // Over the unit that throws it.
            if (unit)
                puppet->setSortingOrder(unit->sortingOrder() + 1);
            if (unit && unit->skeleton() && puppet->skeleton()) {
                if (const Engine::Skin* skin = unit->skeleton()->skin())
                    puppet->skeleton()->setSkin(skin->name);
                // The skeleton's scale carries the file scale as well as
                // the facing: both follow the unit's.
                puppet->skeleton()->scaleX = unit->skeleton()->scaleX;
                puppet->skeleton()->scaleY = unit->skeleton()->scaleY;
            }
        }
    }
    // Ground position comes from the target's logic, height from its scene object. From x 2 to a
    // target at x 5, dx is 3; without a scene object y falls back to the controller's own, dy is 0
    // and the throw stays level.
    const Engine::Vector3 at = transform().position();
    const LockStep::FixVector3& logic = target->logicPosition();
    const Engine::GameObject* aimed = target->sceneObject();
    const float y = aimed ? aimed->transform().position().y : at.y;
    MoveTo(static_cast<float>(logic.x) - at.x, y - at.y, static_cast<float>(logic.z) - at.z);
}

void PuppeterAttackController::MoveTo(float dx, float dy, float dz)
{
    Engine::GameObject* holder = m_sceneObject.get();
    if (!holder)
        return;
    Engine::Transform& t = holder->transform();
    // A throw still in the air gives way to the new one.
    Engine::Tweens::kill(&t);
    // A unit slowed to a standstill still throws in finite time.
    const float d = 0.5F / std::max(AttackSpeed(), 0.01F);
    // Three legs of equal length: out, wait, back. At attack speed 1 each takes 0.5 s, at 2 each
    // takes 0.25 s, and at 0 the floor of 0.01 makes each 50 s.
    auto throwBack = Engine::Tweens::sequence();
    throwBack->append(Engine::Tweens::localMove(t, {dx, dy, dz}, d)->setEase(Engine::Ease::Linear));
    throwBack->appendInterval(d);
    throwBack->append(*Engine::Tweens::localMove(t, {0.0F, 0.0F, 0.0F}, d));
}

// Only hides. The tween is left running, so the holder still travels back to zero while unseen.
void PuppeterAttackController::state_Complete(Engine::TrackEntry&)
{
    if (Engine::GameObject* holder = m_sceneObject.get())
        holder->setActive(false);
    if (m_lineRender.get())
        SetLine(false);
}

} // namespace HotFix_Common
