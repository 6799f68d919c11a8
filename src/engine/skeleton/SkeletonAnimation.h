#pragma once
// Skeletal animation components. SkeletonAnimation draws a skeleton in the
// world (a RenderComponent: one quad per slot with an attachment, in slot
// order); SkeletonGraphic draws one on a UI canvas (a Graphic). Both own a
// Skeleton and an AnimationState, advance them by the frame's scaled time in
// update(), and take new skeleton data at run time. Main thread only.

#include "engine/Vector3.h"
#include "engine/render/RenderComponent.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SkeletonPartsRenderer;
class Texture;

// Slots [begin, end) of a skeleton, in drawing order.
struct SlotRange {
    std::size_t begin = 0;
    std::size_t end = static_cast<std::size_t>(-1);
};

// The skeleton and state of one component, and what both components share.
class SkeletonPlayer {
public:
    // Null data empties the player (nothing drawn, no state).
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    [[nodiscard]] const std::shared_ptr<const SkeletonData>& skeletonData() const noexcept { return m_data; }
    [[nodiscard]] Skeleton* skeleton() noexcept { return m_skeleton.get(); }
    [[nodiscard]] const Skeleton* skeleton() const noexcept { return m_skeleton.get(); }
    [[nodiscard]] AnimationState* state() noexcept { return m_state.get(); }
    // The atlas texture the attachments' regions are cut from (none: the placeholder).
    void setAtlasTexture(std::shared_ptr<const Texture> texture) { m_atlas = std::move(texture); }
    [[nodiscard]] const std::shared_ptr<const Texture>& atlasTexture() const noexcept { return m_atlas; }

    // Advances the state, poses the skeleton and computes its world transforms.
    void advance(float deltaTime);
    // The quads of the posed skeleton's slots in `range` under `model`,
    // tinted by `tint`; slots marked in `skip` (when given, by slot index) are left out.
    void appendQuads(std::vector<DrawItem>& out, const Matrix4x4& model, const Color& tint, const DrawItem& base,
                     SlotRange range = {}, const std::vector<bool>* skip = nullptr) const;
    // The world box around those quads under `model`; none without a quad.
    [[nodiscard]] std::optional<Bounds> quadBounds(const Matrix4x4& model, SlotRange range = {}) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    std::shared_ptr<const Texture> m_atlas;
};

class SkeletonAnimation : public RenderComponent {
public:
    [[nodiscard]] SkeletonPlayer& player() noexcept { return m_player; }
    [[nodiscard]] const SkeletonPlayer& player() const noexcept { return m_player; }
    [[nodiscard]] Skeleton* skeleton() noexcept { return m_player.skeleton(); }
    [[nodiscard]] AnimationState* state() noexcept { return m_player.state(); }
    // Swaps the skeleton data; tracks are cleared, state listeners kept.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data) { m_player.setSkeletonData(std::move(data)); }
    [[nodiscard]] bool hasAnimation(std::string_view name) const;
    // The bone's position in world space; none without the bone.
    [[nodiscard]] std::optional<Vector3> boneWorldPosition(std::string_view bone);

    [[nodiscard]] Bounds worldBounds() const override;
    void emit(std::vector<DrawItem>& out) const override;

    // For a renderer that draws shadows; the draw list does not carry them.
    bool castShadows = true;
    bool receiveShadows = true;
    // Parts drawn by their own renderers (SkeletonPartsRenderer on a child
    // object) leave this renderer: it draws the slots no enabled part claims.
    [[nodiscard]] const std::vector<SkeletonPartsRenderer*>& parts() const noexcept { return m_parts; }

    // The animation an effect template names for this skeleton: what the
    // effect players start on track 0.
    std::string animationName;

protected:
    void update() override;
    void onDestroy() override;

private:
    friend class SkeletonPartsRenderer;
    SkeletonPlayer m_player;
    std::vector<SkeletonPartsRenderer*> m_parts; // enabled parts, in the order they were enabled
};

class SkeletonGraphic : public Graphic {
public:
    [[nodiscard]] SkeletonPlayer& player() noexcept { return m_player; }
    [[nodiscard]] Skeleton* skeleton() noexcept { return m_player.skeleton(); }
    [[nodiscard]] AnimationState* state() noexcept { return m_player.state(); }
    void setSkeletonData(std::shared_ptr<const SkeletonData> data) { m_player.setSkeletonData(std::move(data)); }
    [[nodiscard]] bool hasAnimation(std::string_view name) const;

    void emitGraphic(std::vector<DrawItem>& out, float alpha) const override;

protected:
    void update() override;

private:
    SkeletonPlayer m_player;
};

} // namespace Engine
