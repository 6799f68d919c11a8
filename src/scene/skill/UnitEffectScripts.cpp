/*
 * Stages unit attack visuals by switching child objects and restarting their particle systems. The
 * scripts with template paths store them in deserialize and resolve them to handles in awake, so
 * deserialize has to run first for a path to take effect. Handles are checked at each use, so an
 * effect with an absent part still runs with the parts it has. Delayed steps run as routines that
 * hold a handle to their component and do nothing if it has gone by the time they wake.
 */
#include "scene/skill/UnitEffectScripts.h"

#include "scene/detail/SceneLog.h"
#include "scene/effect/EffectParts.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

// Resolves a template path to a part below `from`; `owner` only names the component in the log. A
// GameObject is returned directly because it is no component that getComponent could find. A
// missing child and a child without a T both give null and the same log entry.
template <class T>
T* PartAt(const Engine::Component& owner, Engine::Transform& from, const std::string& path)
{
    Engine::Transform* at = path.empty() || path == "." ? &from : from.find(path);
    T* part = nullptr;
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        part = at ? &at->gameObject() : nullptr;
    else
        part = at ? at->gameObject().getComponent<T>() : nullptr;
    if (!part)
        LogErrorOnce(owner.typeName() + ": \"" + path + "\" under " + from.gameObject().name() + " finds nothing");
    return part;
}

void Restart(Engine::ParticleSystem& ps)
{
    ps.stop();
    ps.play();
}

} // namespace

// ---- DDLHScript ------------------------------------------------------------------------

void DDLHScript::deserialize(const nlohmann::json& fields)
{
    // A field absent from the template keeps the path already held; a path left empty is skipped
    // in awake without a log entry.
    m_attackPath = fields.value("attackPS", m_attackPath);
    m_buildInPath = fields.value("buildIn", m_buildInPath);
}

void DDLHScript::awake()
{
    if (!m_attackPath.empty())
        attackPS = PartAt<Engine::ParticleSystem>(*this, transform(), m_attackPath);
    if (!m_buildInPath.empty())
        buildIn = PartAt<Engine::ParticleSystem>(*this, transform(), m_buildInPath);
}

void DDLHScript::SkillStart()
{
    if (Engine::ParticleSystem* attack = attackPS.get())
        attack->gameObject().setActive(false);
    if (Engine::ParticleSystem* build = buildIn.get()) {
        // The object is activated before the restart, so the particle system is played on an
        // active object.
        build->gameObject().setActive(true);
        Restart(*build);
    }
}

void DDLHScript::Attack()
{
    if (Engine::ParticleSystem* attack = attackPS.get()) {
        attack->gameObject().setActive(true);
        Restart(*attack);
    }
    if (buildIn.get()) {
        // The handle is passed as a parameter, not captured: parameters are copied into the
        // coroutine frame, while the lambda's captures would be gone with the temporary lambda
        // once the routine suspends.
        Engine::Handle<DDLHScript> self(this);
        startRoutine([](Engine::Handle<DDLHScript> script) -> Engine::Routine {
            co_await Engine::WaitForSeconds{1.0F};
            if (DDLHScript* s = script.get())
                s->StopBuildIn();
        }(self));
    }
}

void DDLHScript::StopBuildIn()
{
    if (Engine::ParticleSystem* build = buildIn.get()) {
        build->gameObject().setActive(false);
        build->stop();
    }
}

void DDLHScript::Stop()
{
    if (Engine::ParticleSystem* attack = attackPS.get())
        attack->gameObject().setActive(false);
    if (Engine::ParticleSystem* build = buildIn.get())
        build->gameObject().setActive(false);
}

// ---- SanTiScript -------------------------------------------------------------------------

void SanTiScript::deserialize(const nlohmann::json& fields)
{
    m_groundPath = fields.value("m_ground", m_groundPath);
    m_shockwavePath = fields.value("m_shockwave", m_shockwavePath);
    m_ballPath = fields.value("m_ball", m_ballPath);
}

void SanTiScript::awake()
{
    if (!m_groundPath.empty())
        m_ground = PartAt<Engine::ParticleSystem>(*this, transform(), m_groundPath);
    if (!m_shockwavePath.empty())
        m_shockwave = PartAt<Engine::ParticleSystem>(*this, transform(), m_shockwavePath);
    if (!m_ballPath.empty())
        m_ball = PartAt<Engine::ParticleSystem>(*this, transform(), m_ballPath);
    if (Engine::ParticleSystem* ground = m_ground.get())
        ground->play();
}

void SanTiScript::Attack()
{
    if (Engine::ParticleSystem* wave = m_shockwave.get())
        Restart(*wave);
}

// ---- SanTiCollision ----------------------------------------------------------------------

void SanTiCollision::start()
{
    rb = gameObject().getComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* body = rb.get())
        body->useGravity = false;
    Engine::Handle<SanTiCollision> self(this);
    // Non-trigger colliders get no handler. The handler holds a handle, so a contact reported
    // after this component is gone is dropped.
    for (Engine::Collider* collider : gameObject().getComponents<Engine::Collider>())
        if (collider->isTrigger)
            collider->onTriggerEnter = [self](Engine::Collider& other) {
                if (SanTiCollision* s = self.get())
                    s->OnEnter(other.gameObject().layer());
            };
}

void SanTiCollision::OnEnter(int layer)
{
    if (layer != kGroundLayer)
        return;
    // The layer changes at once while the return waits 0.5 s. Tweens are completed before the
    // velocity is cleared, so no tween goes on moving the ball during the wait.
    gameObject().setLayerRecursively(kHiddenLayer);
    Engine::Tweens::complete(&transform());
    if (Engine::Rigidbody* body = rb.get()) {
        body->useGravity = false;
        body->velocity = {};
    }
    Engine::Handle<SanTiCollision> self(this);
    startRoutine([](Engine::Handle<SanTiCollision> ball) -> Engine::Routine {
        co_await Engine::WaitForSeconds{0.5F};
        if (SanTiCollision* s = ball.get())
            s->ShowBall();
    }(self));
}

void SanTiCollision::ShowBall()
{
    // The ball is moved back up while still on the hidden layer, so it does not appear on the unit
    // layer at the spot where it landed.
    transform().setLocalPosition({0.0F, 4.0F, 0.0F});
    gameObject().setLayerRecursively(kUnitLayer);
}

// ---- ChargingStep ------------------------------------------------------------------------

void ChargingStep::deserialize(const nlohmann::json& fields)
{
    // An array replaces the old times completely; anything else leaves them. Skipped entries close
    // the gap: [0.5, "x", 1.2] becomes {0.5, 1.2}, so 1.2 ends step 1.
    if (const auto it = fields.find("stepTimes"); it != fields.end() && it->is_array()) {
        stepTimes.clear();
        for (const nlohmann::json& t : *it) {
            if (t.is_number())
                stepTimes.push_back(t.get<float>());
            else
                LogErrorOnce("ChargingStep: a step time that is no number is skipped");
        }
    }
    if (fields.contains("steps"))
        m_stepPaths = ReadPartPaths(fields, "steps");
}

void ChargingStep::awake()
{
    if (m_stepPaths.empty())
        return;
    steps.clear();
    // A path that finds nothing still adds an empty handle, which keeps the step indices in line
    // with stepTimes.
    for (const std::string& path : m_stepPaths)
        steps.emplace_back(PartAt<Engine::GameObject>(*this, transform(), path));
}

void ChargingStep::start()
{
    // Step 0 is left as the template has it; Play shows it.
    for (std::size_t i = 1; i < steps.size(); ++i)
        if (Engine::GameObject* step = steps[i].get())
            step->setActive(false);
}

void ChargingStep::Play()
{
    time = 0.0F;
    stepIndex = 0;
    if (!steps.empty())
        if (Engine::GameObject* step = steps[0].get())
            step->setActive(true);
}

void ChargingStep::update() { Advance(gameObject().runtime().time().deltaTime); }

// The step times are points on one running clock, not durations, since `time` is not reset between
// steps. The check comes before the addition and moves at most one step per call. With times {0.5,
// 1.0} and dt 0.25, the third call sees 0.5 and shows step 1, and the fifth sees 1.0 and shows
// step 2 if there is one. After the last time nothing switches any more.
void ChargingStep::Advance(float dt)
{
    if (stepIndex < stepTimes.size() && time >= stepTimes[stepIndex]) {
        if (stepIndex < steps.size())
            if (Engine::GameObject* step = steps[stepIndex].get())
                step->setActive(false);
        ++stepIndex;
        if (stepIndex < steps.size())
            if (Engine::GameObject* next = steps[stepIndex].get())
                next->setActive(true);
    }
    time += dt;
}

// ---- BartizanBowScript ---------------------------------------------------------------------

void BartizanBowScript::deserialize(const nlohmann::json& fields) { m_path = fields.value("AnimationMR", m_path); }

void BartizanBowScript::awake()
{
    // Searched from the root because the skeleton's renderer need not be below the bow.
    if (!m_path.empty())
        AnimationMR = PartAt<Engine::RenderComponent>(*this, *transform().root(), m_path);
}

void BartizanBowScript::update()
{
    const Engine::RenderComponent* skeleton = AnimationMR.get();
    if (!skeleton)
        return;
    // Copied each frame, so the bow follows whenever the skeleton's sorting order changes.
    if (auto* sprite = gameObject().getComponent<Engine::SpriteRenderer>())
        sprite->setSortingOrder(skeleton->sortingOrder());
}

} // namespace HotFix_Common
