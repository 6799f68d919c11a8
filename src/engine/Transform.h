#pragma once
// Position, rotation and scale of a scene object relative to its parent, and
// the hierarchy seen through transforms (parent, children, lookup by name and
// slash path). Every GameObject has exactly one; it lives and dies with it.
// Main thread only.

#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) noexcept : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const noexcept { return *m_owner; }
    [[nodiscard]] std::weak_ptr<const void> lifeToken() const noexcept; // the owner's: for Handle<Transform>

    // --- hierarchy ---------------------------------------------------------
    [[nodiscard]] Transform* parent() const noexcept;
    // Moves the object under `parent` (null: root of its scene). With
    // `worldPositionStays` the world position, rotation and scale are kept.
    // Throws std::invalid_argument when `parent` is this object or below it.
    void setParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t childCount() const noexcept;
    [[nodiscard]] Transform* child(std::size_t index) const noexcept; // null past the end
    [[nodiscard]] Transform* root() noexcept;
    // First direct child with that name, or null.
    [[nodiscard]] Transform* findChild(std::string_view name) const noexcept;
    // Descendant by a slash-separated path of child names ("Panel/Title"); an
    // empty path is this transform; null when any step is missing.
    [[nodiscard]] Transform* find(std::string_view path) const noexcept;
    [[nodiscard]] bool isChildOf(const Transform& ancestor) const noexcept; // true for itself too

    // --- local values --------------------------------------------------------
    [[nodiscard]] const Vector3& localPosition() const noexcept { return m_localPosition; }
    [[nodiscard]] const Quaternion& localRotation() const noexcept { return m_localRotation; }
    [[nodiscard]] const Vector3& localScale() const noexcept { return m_localScale; }
    void setLocalPosition(const Vector3& value) noexcept
    {
        m_localPosition = value;
        markWorldChanged();
    }
    void setLocalRotation(const Quaternion& value) noexcept
    {
        m_localRotation = value;
        markWorldChanged();
    }
    void setLocalScale(const Vector3& value) noexcept
    {
        m_localScale = value;
        markWorldChanged();
    }

    // --- world values --------------------------------------------------------
    // Cached until its or an ancestor's local values or parent change.
    [[nodiscard]] const Matrix4x4& localToWorldMatrix() const noexcept;
    // The same product computed afresh up the hierarchy, bypassing every cache.
    [[nodiscard]] Matrix4x4 computeLocalToWorldMatrix() const noexcept;
    [[nodiscard]] Vector3 position() const noexcept;
    [[nodiscard]] Quaternion rotation() const noexcept;
    // Product of the scales up the hierarchy (exact without rotated non-uniform scale).
    [[nodiscard]] Vector3 lossyScale() const noexcept;
    void setPosition(const Vector3& world) noexcept;
    void setRotation(const Quaternion& world) noexcept;
    // Turns the world rotation so that forward (+z) points at `target`, +y
    // as near `up` as it can go; nothing when the target is at the position.
    void lookAt(const Vector3& target, const Vector3& up = {0.0f, 1.0f, 0.0f}) noexcept;
    // The world directions of the local axes.
    [[nodiscard]] Vector3 forward() const noexcept { return rotation() * Vector3{0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] Vector3 up() const noexcept { return rotation() * Vector3{0.0f, 1.0f, 0.0f}; }
    [[nodiscard]] Vector3 right() const noexcept { return rotation() * Vector3{1.0f, 0.0f, 0.0f}; }

private:
    // Drops the cached matrix of this transform and of every one below it.
    // A transform without a cache has none below it either, so the walk
    // stops there: a change costs only the transforms read since the last one.
    void markWorldChanged() noexcept;

    GameObject* m_owner;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    mutable Matrix4x4 m_localToWorld;
    mutable bool m_localToWorldValid = false;
};

} // namespace Engine
