/*
 * Drives the pictures of loaded buff templates. Renderers and skeletons are looked up in start and
 * kept as handles, so an update that finds its component gone does nothing for that frame. The
 * indicator scripts also wait for BuffView, which BuffViewBase fills in when the template has
 * arrived, and ask that view for the combined value or the live buff.
 */
#include "scene/buff/BuffScripts.h"

#include "scene/detail/SceneFind.h"
#include "scene/unit/UnitControllerBase.h"

#include "battle/model/buff/Buff.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace HotFix_Common {

// ---- Indicators --------------------------------------------------------------------------

void BuffHurtDecView::start() { m_spriteRenderer = gameObject().getComponent<Engine::SpriteRenderer>(); }

void BuffHurtDecView::update()
{
    Engine::SpriteRenderer* renderer = m_spriteRenderer.get();
    if (Sprites.empty() || !BuffView || !renderer)
        return;
    // A value of 0.8 gives level 1. m_currentIndex starts at -1, so the first level within the
    // list sets a sprite; a level beyond the list leaves the shown one.
    const int level = Level(static_cast<float>(BuffView->GetEffectValue(BuffViewBase::kHurtDecAttribute)));
    if (level < static_cast<int>(Sprites.size()) && level != m_currentIndex) {
        m_currentIndex = level;
        renderer->setSprite(Sprites[static_cast<std::size_t>(level)]);
    }
}

void BuffProgressView::start() { m_spriteRenderer = gameObject().getComponent<Engine::SpriteRenderer>(); }

void BuffProgressView::update()
{
    Engine::SpriteRenderer* renderer = m_spriteRenderer.get();
    // Null once the unit no longer lists the buff; the material then keeps its last progress.
    const Buff* buff = BuffView ? BuffView->LiveBuff() : nullptr;
    if (renderer && buff)
        renderer->instanceMaterial().properties().setFloat("_Progress", buff->Progress());
}

void BuffScaleConfig::deserialize(const nlohmann::json& fields) { Scale = fields.value("Scale", Scale); }

// ---- Following the unit ------------------------------------------------------------------

void BuffBindMainAnimation::start()
{
    // The search under the parent covers this object too, so both renderers can turn out to be the
    // same one; update then skips the copy.
    if (Engine::GameObject* parent = gameObject().parent())
        meshRenderer1 = FindInChildren<Engine::SkeletonAnimation>(*parent);
    skeletonAnimation = FindInChildren<Engine::SkeletonAnimation>(gameObject());
    meshRenderer2 = FindInChildren<Engine::RenderComponent>(gameObject());
}

void BuffBindMainAnimation::update()
{
    Engine::RenderComponent* from = meshRenderer1.get();
    Engine::RenderComponent* to = meshRenderer2.get();
    if (from && to && from != to)
        to->propertyBlock() = from->propertyBlock();
}

void BuffBindMainAnimation::SetAnimation(const std::string& name, bool loop)
{
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (name == currentAnimationName || !skeleton || !skeleton->state() || !skeleton->hasAnimation(name))
        return;
    // Stored only when the skeleton can play it, so a request made too early can be repeated with
    // the same name.
    currentAnimationName = name;
    skeleton->state()->setAnimation(0, name, loop);
}

void BuffGoatView::start()
{
    if (!skeletonAnimation.get())
        skeletonAnimation = FindInChildren<Engine::SkeletonAnimation>(gameObject());
    m_v3LastPosition = transform().position();
}

void BuffGoatView::update()
{
    const Engine::Vector3 now = transform().position();
    const bool moved = (now - m_v3LastPosition).magnitude() > 0.0F;
    Engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    if (skeleton && skeleton->state()) {
        // The track is set only on a change of state, since setting it every frame would restart
        // the animation each time.
        if (moved && m_bIdle) {
            m_bIdle = false;
            skeleton->state()->setAnimation(0, "run", true);
        } else if (!moved && !m_bIdle) {
            m_bIdle = true;
            skeleton->state()->setAnimation(0, "stand", true);
        }
    }
    m_v3LastPosition = now;
}

void BuffViewFaceScript::update()
{
    UnitControllerBase* view = controller.get();
    if (!view || view->CheckViewAnimationIsNull())
        return;
    Engine::Vector3 scale = transform().localScale();
    // The size comes from fabs and the sign from the unit: with GetScaleX at -1, 0.5 becomes -0.5
    // and stays there, where a plain product would flip it every frame.
    scale.x = view->GetScaleX() * std::fabs(scale.x);
    transform().setLocalScale(scale);
}

void BuildingAttachmentTransparent::start()
{
    if (auto* skeleton = gameObject().getComponent<Engine::SkeletonAnimation>())
        skeleton->propertyBlock().setColor("_Color", {1.0F, 1.0F, 1.0F, 0.2F});
}

} // namespace HotFix_Common
