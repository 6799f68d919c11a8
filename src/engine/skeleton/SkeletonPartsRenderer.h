#pragma once
// A separately drawn part of a skeleton: it sits on a child object of a
// SkeletonAnimation and draws that skeleton's slots in `slots` with its own
// material, sorting order and shadow settings, while the skeleton itself
// leaves them out. Used to put a part of a figure (a weapon, a cape) in
// front of or behind other views. The skeleton is the one on the parent
// object when this component starts running; without one it draws nothing.
// Main thread only.

#include "engine/render/RenderComponent.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Engine {

class SkeletonPartsRenderer : public RenderComponent {
public:
    // The skeleton this part is cut from; null without one.
    [[nodiscard]] SkeletonAnimation* skeletonAnimation() const noexcept { return m_owner; }

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;
    // Template fields: "startSlot", "endSlot" (slot indices, the end not
    // drawn), "castShadows", "receiveShadows", "sortingOrder".
    void deserialize(const nlohmann::json& fields) override;

    SlotRange slots{0, 0};
    // For a renderer that draws shadows; the draw list does not carry them.
    bool castShadows = true;
    bool receiveShadows = true;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class SkeletonAnimation;
    SkeletonAnimation* m_owner = nullptr; // cleared by the skeleton when it goes first
};

} // namespace Engine
