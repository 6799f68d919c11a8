/*
 * Binds child paths to skeletons, particle systems and an optional drop, then starts or hides them
 * as a group. Binding happens once, from awake or from the first Play, whichever comes first,
 * because Play may be called on an object that has not yet been activated. The parts are held
 * through handles, so one destroyed in the meantime is skipped. Play sets the position before it
 * starts any part, and the played flag decides whether a later Play does anything.
 */
#include "scene/effect/AnimationPlay.h"

#include "scene/detail/SceneLog.h"
#include "scene/effect/EffectParts.h"
#include "scene/effect/ExtraDrop.h"

#include "battle/model/unit/SceneBoundObject.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

// The ground ray starts this far above the effect and reaches as far below.
constexpr float kGroundRayLift = 10.0F;
constexpr float kGroundRayLength = 20.0F;

} // namespace

void AnimationPlay::deserialize(const nlohmann::json& fields)
{
    m_skeletonPaths = ReadPartPaths(fields, "skeletonAnimations");
    m_particlePaths = ReadPartPaths(fields, "particleSystems");
    m_dropPath = fields.value("drop", m_dropPath);
    m_bBound = false; // bound again with these paths
    PlayAgain = fields.value("PlayAgain", PlayAgain);
    OnGround = fields.value("OnGround", OnGround);
}

void AnimationPlay::awake() { bind(); }

void AnimationPlay::bind()
{
    if (m_bBound)
        return;
    // Binding appends to the lists, so the flag keeps a second call from entering every part
    // twice.
    m_bBound = true;
    for (const std::string& path : m_skeletonPaths)
        if (auto* s = FindPart<Engine::SkeletonAnimation>(*this, path))
            skeletonAnimations.emplace_back(s);
    for (const std::string& path : m_particlePaths)
        if (auto* ps = FindPart<Engine::ParticleSystem>(*this, path))
            particleSystems.emplace_back(ps);
    if (!m_dropPath.empty())
        drop = FindPart<ExtraDrop>(*this, m_dropPath);
}

void AnimationPlay::Play(float speed)
{
    bind();
    if (!PlayAgain && m_bPlayed)
        return;
    gameObject().setActive(true);
    if (OnGround) {
        Engine::Vector3 at = transform().position();
        // The ray starts above the object so that ground higher than the effect is found as well.
        // At height 2 it runs from 12 down to -8. Only the height is taken from the hit; with no
        // hit the position stays.
        if (const auto hit = gameObject().runtime().physics().Raycast(
                at + Engine::Vector3{0, kGroundRayLift, 0}, {0, -1, 0}, kGroundRayLength, SceneBoundObject::mask)) {
            at.y = hit->point.y;
            transform().setPosition(at);
        }
        // The rotation is reset even when the ray finds no ground, so an effect under a tilted
        // parent still stands upright.
        transform().setRotation(Engine::Quaternion::identity());
    }
    m_bPlayed = true;
    for (const auto& handle : skeletonAnimations) {
        Engine::SkeletonAnimation* skeleton = handle.get();
        if (!skeleton)
            continue;
        skeleton->gameObject().setActive(true);
        if (Engine::AnimationState* state = skeleton->state()) {
            state->timeScale = speed;
            // Track 0 without looping. Setting the animation again restarts it when the effect is
            // reused.
            state->setAnimation(0, skeleton->animationName, false);
        }
    }
    for (const auto& handle : particleSystems) {
        Engine::ParticleSystem* ps = handle.get();
        if (!ps)
            continue;
        ps->gameObject().setActive(true);
        ps->main.simulationSpeed = speed;
        ps->play();
        // The systems below need the speed set on each of them, or they would run out of step with
        // the one above. Each is played without its children because the walk visits those itself.
        ForActiveSystems(ps->gameObject(), [speed](Engine::ParticleSystem& inner) {
            inner.main.simulationSpeed = speed;
            inner.play(false);
        });
    }
    if (ExtraDrop* falling = drop.get())
        falling->Play();
}

void AnimationPlay::Stop()
{
    for (const auto& handle : skeletonAnimations)
        if (Engine::SkeletonAnimation* skeleton = handle.get())
            skeleton->gameObject().setActive(false);
    for (const auto& handle : particleSystems) {
        Engine::ParticleSystem* ps = handle.get();
        if (!ps)
            continue;
        ps->gameObject().setActive(false);
        ps->stop(false);
        // Hiding the object already stopped the systems below it from
        // running; their emission is ended too, as the engine's stop would.
        std::vector<Engine::GameObject*> pending;
        // Children are pushed last to first, so the stack gives them back in their normal order,
        // depth-first.
        for (std::size_t i = ps->gameObject().childCount(); i-- > 0;)
            pending.push_back(ps->gameObject().child(i));
        while (!pending.empty()) {
            Engine::GameObject* o = pending.back();
            pending.pop_back();
            // This tests the object's own switch. The part above has just been hidden, so a test
            // of activity in the hierarchy would fail for everything below it. A child switched
            // off itself is skipped with its whole subtree.
            if (!o->activeSelf())
                continue;
            for (Engine::ParticleSystem* inner : o->getComponents<Engine::ParticleSystem>())
                inner->stop(false);
            for (std::size_t i = o->childCount(); i-- > 0;)
                pending.push_back(o->child(i));
        }
    }
}

} // namespace HotFix_Common
