/*
 * Works out world values by walking up the owners' parents, since only local values and one cached
 * matrix are stored. Reading the matrix fills the cache from the ancestors down; changing a local
 * value or the parent drops it for the subtree. World setters convert back to local values through
 * the parent. The tree itself is held by the GameObjects, which own their children, so
 * re-parenting moves that ownership.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <stdexcept>

namespace Engine {

std::weak_ptr<const void> Transform::lifeToken() const noexcept { return m_owner->lifeToken(); }

Transform* Transform::parent() const noexcept { return m_owner->m_parent ? &m_owner->m_parent->m_transform : nullptr; }

std::size_t Transform::childCount() const noexcept { return m_owner->m_children.size(); }

Transform* Transform::child(std::size_t index) const noexcept
{
    GameObject* c = m_owner->child(index);
    return c ? &c->m_transform : nullptr;
}

Transform* Transform::root() noexcept
{
    Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return t;
}

Transform* Transform::findChild(std::string_view name) const noexcept
{
    for (const auto& c : m_owner->m_children)
        if (c->name() == name)
            return &c->m_transform;
    return nullptr;
}

// Takes one name per round: "Panel/Title" looks up "Panel", drops six characters, then looks up
// "Title" and stops as no slash is left. A trailing slash leaves an empty rest and changes
// nothing, while a leading one asks for a child with an empty name.
Transform* Transform::find(std::string_view path) const noexcept
{
    const Transform* t = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        t = t->findChild(step);
        if (!t)
            return nullptr;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::isChildOf(const Transform& ancestor) const noexcept
{
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor)
            return true;
    return false;
}

const Matrix4x4& Transform::localToWorldMatrix() const noexcept
{
    if (!m_localToWorldValid) {
        const Matrix4x4 local = Matrix4x4::trs(m_localPosition, m_localRotation, m_localScale);
        const Transform* p = parent();
        // Asking the parent fills its cache first, so a valid matrix implies valid ones all the
        // way up. markWorldChanged relies on this when it stops at an invalid transform.
        m_localToWorld = p ? p->localToWorldMatrix() * local : local;
        m_localToWorldValid = true;
    }
    return m_localToWorld;
}

Matrix4x4 Transform::computeLocalToWorldMatrix() const noexcept
{
    const Matrix4x4 local = Matrix4x4::trs(m_localPosition, m_localRotation, m_localScale);
    const Transform* p = parent();
    return p ? p->computeLocalToWorldMatrix() * local : local;
}

void Transform::markWorldChanged() noexcept
{
    if (!m_localToWorldValid)
        return;
    m_localToWorldValid = false;
    for (const auto& c : m_owner->m_children)
        c->m_transform.markWorldChanged();
}

Vector3 Transform::position() const noexcept
{
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().multiplyPoint(m_localPosition) : m_localPosition;
}

Quaternion Transform::rotation() const noexcept
{
    const Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

Vector3 Transform::lossyScale() const noexcept
{
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), m_localScale) : m_localScale;
}

namespace {
// Divides per axis and gives 0 where the divisor is 0, so a parent flattened on an axis yields no
// infinity or NaN from that division.
Vector3 divideSafe(const Vector3& v, const Vector3& by) noexcept
{
    return {by.x != 0.0f ? v.x / by.x : 0.0f, by.y != 0.0f ? v.y / by.y : 0.0f, by.z != 0.0f ? v.z / by.z : 0.0f};
}
} // namespace

void Transform::setPosition(const Vector3& world) noexcept
{
    const Transform* p = parent();
    if (!p) {
        m_localPosition = world;
        markWorldChanged();
        return;
    }
    // Undoes the parent's translation, rotation and scale in that order. With an unrotated parent
    // at x = 10 and scale 2, world x = 16 becomes (16 - 10) / 2 = 3.
    m_localPosition = divideSafe(p->rotation().inverse() * (world - p->position()), p->lossyScale());
    markWorldChanged();
}

void Transform::setRotation(const Quaternion& world) noexcept
{
    const Transform* p = parent();
    m_localRotation = p ? p->rotation().inverse() * world : world;
    markWorldChanged();
}

void Transform::setParent(Transform* newParentTransform, bool worldPositionStays)
{
    GameObject& self = *m_owner;
    GameObject* newParent = newParentTransform ? &newParentTransform->gameObject() : nullptr;
    if (newParent == self.m_parent)
        return;
    // isChildOf also holds for the object itself, so this one test rejects both self-parenting and
    // cycles. Both checks throw before anything has been changed.
    if (newParent && newParentTransform->isChildOf(*this))
        throw std::invalid_argument("Transform::setParent: \"" + newParent->name() + "\" is \"" + self.name() +
                                    "\" or below it");
    if (newParent && newParent->m_runtime != self.m_runtime)
        throw std::invalid_argument("Transform::setParent: parent of another runtime");

    // Must be read before the move, because these walk up through the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    // With worldPositionStays false no setter below runs, so this is what drops the matrices built
    // on the old parent.
    markWorldChanged();
    // Ownership is held here between the two parents; one of the branches below must hand it on,
    // or the object would be destroyed at the end of this function.
    std::unique_ptr<GameObject> owned = self.takeFromOwner();
    if (newParent) {
        self.m_parent = newParent;
        newParent->m_children.push_back(std::move(owned));
        self.setSceneRecursive(newParent->m_scene);
    } else {
        self.m_parent = nullptr;
        self.m_scene->m_roots.push_back(std::move(owned));
    }

    // The parent link is already the new one, so the setters convert against it. A world scale of
    // 2 under a parent of scale 4 becomes a local scale of 0.5.
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Transform* p = parent();
        m_localScale = p ? divideSafe(worldScale, p->lossyScale()) : worldScale;
        markWorldChanged();
    }
    self.m_runtime->refreshActivation(self);
}

void Transform::lookAt(const Vector3& target, const Vector3& up) noexcept
{
    const Vector3 direction = target - position();
    // Written as a negated comparison so that a NaN distance is turned away as well as a zero one.
    if (!(direction.magnitude() > 1e-12f))
        return;
    setRotation(Quaternion::lookRotation(direction, up));
}

} // namespace Engine
