/*
 * Poses skeletons frame by frame and turns their slots into textured quads. Both components hand
 * the frame's delta to SkeletonPlayer::advance from update(); drawing, bounds and bone queries
 * later read the pose it left and compute none of their own. The player creates and drops its
 * skeleton and state together with the data, so a null skeleton means that there is nothing to
 * pose or draw. Drawing and bounds place a slot through the same slotMatrix, which keeps the box
 * in step with the quads.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonPartsRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// The 2D affine transform of a bone, as a 4x4 matrix of the object's space.
// The attachment's place (translate, turn about z, scale) under its bone's
// world transform, composed as 2D affine maps: one matrix per slot, no
// quaternion and no 4 x 4 product.
Matrix4x4 slotMatrix(const Bone& bone, const RegionAttachment& a)
{
    // With the bone unturned at (10, 0) and an attachment at x = 5 turned by 90 degrees, the 2x2
    // part is (0 -1; 1 0) and the origin (15, 0), so the attachment's point (1, 0) lands on (15,
    // 1).
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    const float cs = std::cos(a.rotation * kDegToRad);
    const float sn = std::sin(a.rotation * kDegToRad);
    const float a00 = cs * a.scaleX;
    const float a01 = -sn * a.scaleY;
    const float a10 = sn * a.scaleX;
    const float a11 = cs * a.scaleY;
    // Only the x and y rows are written; the other entries stay as Matrix4x4's default constructor
    // leaves them.
    Matrix4x4 m;
    m.at(0, 0) = bone.a * a00 + bone.b * a10;
    m.at(0, 1) = bone.a * a01 + bone.b * a11;
    m.at(1, 0) = bone.c * a00 + bone.d * a10;
    m.at(1, 1) = bone.c * a01 + bone.d * a11;
    m.at(0, 3) = bone.a * a.x + bone.b * a.y + bone.worldX;
    m.at(1, 3) = bone.c * a.x + bone.d * a.y + bone.worldY;
    return m;
}

float frameDelta(const Component& c) { return c.gameObject().runtime().time().deltaTime; }

} // namespace

void SkeletonPlayer::setSkeletonData(std::shared_ptr<const SkeletonData> data)
{
    m_data = std::move(data);
    if (!m_data) {
        m_skeleton.reset();
        m_state.reset();
        return;
    }
    // Existing objects are refilled rather than replaced, so pointers got from skeleton() and
    // state() survive a change from one data to another. Null data destroys both objects, and such
    // pointers with them.
    if (m_skeleton)
        m_skeleton->setData(m_data);
    else
        m_skeleton = std::make_unique<Skeleton>(m_data);
    if (m_state)
        m_state->setData(m_data);
    else
        m_state = std::make_unique<AnimationState>(m_data);
}

void SkeletonPlayer::advance(float deltaTime)
{
    if (!m_skeleton)
        return;
    // The order matters: apply writes local poses from the tracks' new times, and
    // updateWorldTransform derives from them the matrices that drawing reads. Swapping the last
    // two would draw the previous frame's pose.
    m_state->update(deltaTime);
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonPlayer::appendQuads(std::vector<DrawItem>& out, const Matrix4x4& model, const Color& tint,
                                 const DrawItem& base, SlotRange range, const std::vector<bool>* skip) const
{
    if (!m_skeleton)
        return;
    const std::shared_ptr<const Texture> texture = m_atlas ? m_atlas : Texture::Placeholder();
    // Regions are divided by the size the data declares, so a texture loaded at another resolution
    // still maps correctly: x = 256 in a declared width of 1024 gives u = 0.25 even if the texture
    // is 512 wide. The texture's own size serves only when none is declared.
    const float aw =
        m_data->atlasWidth() > 0 ? static_cast<float>(m_data->atlasWidth()) : static_cast<float>(texture->width());
    const float ah =
        m_data->atlasHeight() > 0 ? static_cast<float>(m_data->atlasHeight()) : static_cast<float>(texture->height());
    const Color& sc = m_skeleton->color;
    const std::vector<Slot>& slots = m_skeleton->slots();
    // The default range ends at the largest size_t, so the clamp to slots.size() is what makes it
    // mean every slot.
    for (std::size_t i = range.begin; i < std::min(range.end, slots.size()); ++i) {
        const Slot& slot = slots[i];
        if (!slot.attachment || (skip && i < skip->size() && (*skip)[i]))
            continue;
        const RegionAttachment& a = *slot.attachment;
        const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(slot.bone)];
        // Whatever is not overwritten below, such as the object name and material, comes from
        // `base`.
        DrawItem item = base;
        item.kind = DrawItem::Kind::Quad;
        item.texture = texture;
        item.model = model * slotMatrix(bone, a);
        item.quad = {-a.width * 0.5f, -a.height * 0.5f, a.width, a.height};
        // An attachment whose region is not in the atlas is still drawn, with the uv of `base`.
        if (const AtlasRegion* r = m_data->findRegion(a.region); r && aw > 0.0f && ah > 0.0f)
            item.uv = {static_cast<float>(r->x) / aw, static_cast<float>(r->y) / ah, static_cast<float>(r->width) / aw,
                       static_cast<float>(r->height) / ah};
        item.color = {tint.r * sc.r * slot.color.r, tint.g * sc.g * slot.color.g, tint.b * sc.b * slot.color.b,
                      tint.a * sc.a * slot.color.a};
        out.push_back(std::move(item));
    }
}

std::optional<Bounds> SkeletonPlayer::quadBounds(const Matrix4x4& model, SlotRange range) const
{
    if (!m_skeleton)
        return std::nullopt;
    constexpr float big = std::numeric_limits<float>::max();
    // The limits start inverted, so the first corner sets both. All four corners are tested
    // because a turned or mirrored quad can have its extreme at any of them.
    Vector3 lo{big, big, big};
    Vector3 hi{-big, -big, -big};
    bool any = false;
    const std::vector<Slot>& slots = m_skeleton->slots();
    for (std::size_t i = range.begin; i < std::min(range.end, slots.size()); ++i) {
        const Slot& slot = slots[i];
        if (!slot.attachment)
            continue;
        const RegionAttachment& a = *slot.attachment;
        const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(slot.bone)];
        const Matrix4x4 m = model * slotMatrix(bone, a);
        const float hw = a.width * 0.5f;
        const float hh = a.height * 0.5f;
        for (const Vector3 corner :
             {Vector3{-hw, -hh, 0.0f}, Vector3{hw, -hh, 0.0f}, Vector3{hw, hh, 0.0f}, Vector3{-hw, hh, 0.0f}}) {
            const Vector3 p = m.multiplyPoint(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        any = true;
    }
    if (!any)
        return std::nullopt;
    // Bounds takes a centre and half extents: x from 2 to 6 becomes 4 and 2.
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool SkeletonAnimation::hasAnimation(std::string_view name) const
{
    return m_player.skeletonData() && m_player.skeletonData()->hasAnimation(name);
}

std::optional<Vector3> SkeletonAnimation::boneWorldPosition(std::string_view name)
{
    Skeleton* s = m_player.skeleton();
    const Bone* bone = s ? s->findBone(name) : nullptr;
    if (!bone)
        return std::nullopt;
    return transform().localToWorldMatrix().multiplyPoint({bone->worldX, bone->worldY, 0.0f});
}

void SkeletonAnimation::update() { m_player.advance(frameDelta(*this)); }

void SkeletonAnimation::emit(std::vector<DrawItem>& out) const
{
    DrawItem base;
    base.objectName = gameObject().name();
    base.material = effectiveMaterial();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_parts.empty() || !m_player.skeleton()) {
        m_player.appendQuads(out, transform().localToWorldMatrix(), white, base);
        return;
    }
    // Ranges of parts may overlap or run past the last slot; a slot is marked once or more with
    // the same effect, and the end is clamped.
    std::vector<bool> claimed(m_player.skeleton()->slots().size(), false);
    for (const SkeletonPartsRenderer* part : m_parts)
        for (std::size_t i = part->slots.begin; i < std::min(part->slots.end, claimed.size()); ++i)
            claimed[i] = true;
    m_player.appendQuads(out, transform().localToWorldMatrix(), white, base, {}, &claimed);
}

void SkeletonAnimation::onDestroy()
{
    // Parts keep a raw pointer back to this component, which must be cleared before it dangles.
    for (SkeletonPartsRenderer* part : m_parts)
        part->m_owner = nullptr;
    m_parts.clear();
    RenderComponent::onDestroy();
}

Bounds SkeletonAnimation::worldBounds() const
{
    // No skip list is involved, so slots claimed by parts count towards the box too.
    const std::optional<Bounds> quads = m_player.quadBounds(transform().localToWorldMatrix());
    return quads ? *quads : Bounds{transform().position(), {}};
}

bool SkeletonGraphic::hasAnimation(std::string_view name) const
{
    return m_player.skeletonData() && m_player.skeletonData()->hasAnimation(name);
}

void SkeletonGraphic::update() { m_player.advance(frameDelta(*this)); }

void SkeletonGraphic::emitGraphic(std::vector<DrawItem>& out, float alpha) const
{
    if (!rectTransform())
        return;
    // The empty rectangle is a throwaway: the item supplies the model, colour and other settings,
    // and appendQuads sets a quad per slot. The colour is passed as the tint since appendQuads
    // replaces each item's colour with a product.
    DrawItem base = quadItem({0.0f, 0.0f, 0.0f, 0.0f}, alpha);
    const Color tint = base.color;
    m_player.appendQuads(out, base.model, tint, base);
}

} // namespace Engine
