#include "scene/cards/PlaceAnimation.h"

#include "scene/cards/CurveShot.h"
#include "scene/effect/AnimationPlay.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

#include <nlohmann/json.hpp>

namespace HotFix_Common {

namespace {

// The first CurveShot of the tree, the object's own first, depth first.
CurveShot* FindCurveShot(Engine::GameObject& object)
{
    if (auto* own = object.getComponent<CurveShot>())
        return own;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (CurveShot* found = FindCurveShot(*object.child(i)))
            return found;
    return nullptr;
}

} // namespace

void PlaceAnimation::deserialize(const nlohmann::json& fields)
{
    Component::deserialize(fields);
    m_muzzlePath = fields.value("muzzle", m_muzzlePath);
}

void PlaceAnimation::awake()
{
    if (!muzzle && !m_muzzlePath.empty())
        if (Engine::Transform* found = transform().find(m_muzzlePath))
            muzzle = &found->gameObject();
}

namespace {

// The object's own effect player plays at `speed`.
void PlayOwnAnimation(Engine::GameObject& object, float speed)
{
    if (auto* player = object.getComponent<AnimationPlay>())
        player->Play(speed);
}

} // namespace

void PlaceAnimation::Place(const Engine::Vector3& target, ColorSide colorSide)
{
    if (CurveShot* shot = FindCurveShot(gameObject()))
        shot->ShotOnTarget(target, colorSide);
    PlayOwnAnimation(gameObject(), 1.0F);
    Engine::GameObject* flash = muzzle.get();
    if (!flash)
        return;
    // The flash stays at the launch point while the effect flies on.
    Engine::Transform& root = transform();
    flash->transform().setParent(root.parent(), false);
    flash->transform().setPosition(root.position());
    flash->transform().setLocalScale(Engine::Vector3::one());
    flash->transform().setLocalRotation(Engine::Quaternion::identity());
    PlayOwnAnimation(*flash, 1.0F);
}

} // namespace HotFix_Common
