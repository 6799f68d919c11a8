/*
 * Runs a skeletal effect through one cycle: loaded, parked inactive, played once, hidden, handed
 * back. Init stores the pool key and adds the hide timer, and OnSkeleton attaches the loaded
 * skeleton and reports the record ready. Play activates the object and arms the timer with the
 * track's end; when it fires, the object is deactivated and CacheBack returns a shared record to
 * the pool. The active flag doubles as the "still playing" state, so these steps depend on the
 * object being inactive between plays.
 */
#include "scene/pool/CachedSceneObject.h"

#include "scene/detail/SceneLayers.h"
#include "scene/detail/ZOrderUtils.h"
#include "scene/pool/LoadPreloadRes.h"

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/util/EngineTools.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

void CachedSceneObject::Init(Callback, const std::string& abName, const std::string& fileName, bool)
{
    m_strAbName = abName;
    m_strFileName = fileName;
}

void CachedSceneObject::Play(Callback, Engine::Transform*, Engine::Vector3 position, const std::string&, float, int)
{
    m_v3Position = position;
}

void AnimationRemoveSelfScript::deserialize(const nlohmann::json& fields)
{
    m_delay = fields.value("m_delay", m_delay);
}

void AnimationRemoveSelfScript::AutoHideInDelay(float delay)
{
    if (delay != -1.0F)
        m_delay = delay;
    // Without the cancel, an earlier pending hide could still fire and cut the new delay short.
    cancelInvoke("_hide");
    invoke("_hide", m_delay);
}

void AnimationRemoveSelfScript::_hide()
{
    gameObject().setActive(false);
    // Hidden first, then handed back. An object without a record is just hidden.
    if (auto* record = gameObject().getComponent<CachedSceneObject>())
        record->CacheBack();
}

bool AnimationRemoveSelfScript::receiveMessage(std::string_view method, const Engine::MessageArgument& argument)
{
    // Maps the name given to invoke onto the private method; other names go to the base.
    if (method != "_hide")
        return Component::receiveMessage(method, argument);
    _hide();
    return true;
}

void CachedSkeletonAnimation::Init(Callback onLoaded, const std::string& abName, const std::string& fileName,
                                   bool share)
{
    CachedSceneObject::Init(onLoaded, abName, fileName, share);
    m_onLoaded = std::move(onLoaded);
    m_bShare = share;
    script = gameObject().addComponent<AnimationRemoveSelfScript>();
}

void CachedSkeletonAnimation::OnSkeleton(Engine::GameObject* skeleton)
{
    if (!skeleton)
        return;
    m_skeletonAnimation = skeleton;
    skeleton->transform().setParent(&transform(), false);
    skeleton->setName(m_strFileName);
    skeleton->setLayerRecursively(kBattleViewLayer);
    skeleton->transform().setLocalRotation({});
    // Play drops requests on an active object, so the record must be inactive before anyone is
    // told it is ready.
    gameObject().setActive(false);
    if (Callback done = std::move(m_onLoaded))
        done(gameObject());
}

void CachedSkeletonAnimation::Play(Callback onPlayed, Engine::Transform* parent, Engine::Vector3 position,
                                   const std::string& animation, float scale, int scaleX)
{
    m_action = std::move(onPlayed);
    m_parent = parent;
    m_v3Position = position;
    m_strAnimationName = animation;
    m_fScale = scale;
    m_nScaleX = scaleX;
    Engine::GameObject* skeleton = m_skeletonAnimation.get();
    // Active means the last play has not reached its hide yet.
    if (!skeleton || gameObject().activeSelf())
        return;
    gameObject().setActive(true);
    if (parent)
        transform().setParent(parent, false);
    Engine::Runtime& runtime = gameObject().runtime();
    // A position at or near the origin skips the ground snap. Otherwise the ray starts 10 above
    // and is 20 long: for y = 2 it covers 12 down to -8, and with no hit y stays 2.
    if (position.x * position.x + position.y * position.y + position.z * position.z >= kZeroSquared)
        if (const auto hit =
                runtime.physics().Raycast(position + Engine::Vector3{0, 10, 0}, {0, -1, 0}, 20.0F, kGroundMask))
            position.y = hit->point.y;
    transform().setLocalPosition(position);
    skeleton->transform().setLocalPosition({});
    const Engine::Vector3 s{scale, 1.15F * scale, scale};
    // The sign of scaleX mirrors the skeleton: scale 2 with scaleX 1 gives (-2, 2.3, 2), with
    // scaleX -1 it gives (2, 2.3, 2).
    skeleton->transform().setLocalScale({-static_cast<float>(scaleX) * s.x, s.y, s.z});
    float end = 0.0F;
    if (auto* player = skeleton->getComponent<Engine::SkeletonAnimation>()) {
        // Uses the world z, so it has to come after the parent and the local position are set.
        player->setSortingOrder(ZOrderUtils::GetOrder(transform().position().z) + 1);
        if (Engine::AnimationState* state = player->state())
            if (Engine::TrackEntry* entry = state->setAnimation(0, animation, false))
                end = entry->animationEnd;
    }
    // If no track started, end is still 0 and the hide is due at once, so the record does not stay
    // active.
    if (AnimationRemoveSelfScript* hide = script.get())
        hide->AutoHideInDelay(end);
    if (m_action)
        m_action(gameObject());
}

void CachedSkeletonAnimation::CacheBack()
{
    // A record that is not shared just stays hidden under its current parent.
    if (!m_bShare)
        return;
    if (LoadPreloadRes* pool = LoadPreloadRes::getInstance())
        pool->CacheSkeletonAnimation(m_strAbName, m_strFileName, &gameObject(), nullptr);
}

} // namespace HotFix_Common
