#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

// The 2D affine transform of a bone, as a 4x4 matrix of the object's space.
Matrix4x4 boneMatrix(const Bone& bone)
{
    Matrix4x4 m;
    m.at(0, 0) = bone.a;
    m.at(0, 1) = bone.b;
    m.at(1, 0) = bone.c;
    m.at(1, 1) = bone.d;
    m.at(0, 3) = bone.worldX;
    m.at(1, 3) = bone.worldY;
    return m;
}

Matrix4x4 attachmentMatrix(const RegionAttachment& a)
{
    return Matrix4x4::trs({a.x, a.y, 0.0f}, Quaternion::euler(0.0f, 0.0f, a.rotation), {a.scaleX, a.scaleY, 1.0f});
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
    m_state->update(deltaTime);
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonPlayer::appendQuads(std::vector<DrawItem>& out, const Matrix4x4& model, const Color& tint,
                                 const DrawItem& base) const
{
    if (!m_skeleton)
        return;
    const std::shared_ptr<const Texture> texture = m_atlas ? m_atlas : Texture::Placeholder();
    const float aw =
        m_data->atlasWidth() > 0 ? static_cast<float>(m_data->atlasWidth()) : static_cast<float>(texture->width());
    const float ah =
        m_data->atlasHeight() > 0 ? static_cast<float>(m_data->atlasHeight()) : static_cast<float>(texture->height());
    const Color& sc = m_skeleton->color;
    for (const Slot& slot : m_skeleton->slots()) {
        if (!slot.attachment)
            continue;
        const RegionAttachment& a = *slot.attachment;
        const Bone& bone = m_skeleton->bones()[static_cast<std::size_t>(slot.bone)];
        DrawItem item = base;
        item.kind = DrawItem::Kind::Quad;
        item.texture = texture;
        item.model = model * boneMatrix(bone) * attachmentMatrix(a);
        item.quad = {-a.width * 0.5f, -a.height * 0.5f, a.width, a.height};
        if (const AtlasRegion* r = m_data->findRegion(a.region); r && aw > 0.0f && ah > 0.0f)
            item.uv = {static_cast<float>(r->x) / aw, static_cast<float>(r->y) / ah, static_cast<float>(r->width) / aw,
                       static_cast<float>(r->height) / ah};
        item.color = {tint.r * sc.r * slot.color.r, tint.g * sc.g * slot.color.g, tint.b * sc.b * slot.color.b,
                      tint.a * sc.a * slot.color.a};
        out.push_back(std::move(item));
    }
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
    m_player.appendQuads(out, transform().localToWorldMatrix(), Color{1.0f, 1.0f, 1.0f, 1.0f}, base);
}

Bounds SkeletonAnimation::worldBounds() const
{
    std::vector<DrawItem> quads;
    emit(quads);
    if (quads.empty())
        return {transform().position(), {}};
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector3 hi = lo * -1.0f;
    for (const DrawItem& q : quads) {
        const Bounds local{{q.quad.x + q.quad.width * 0.5f, q.quad.y + q.quad.height * 0.5f, 0.0f},
                           {std::abs(q.quad.width) * 0.5f, std::abs(q.quad.height) * 0.5f, 0.0f}};
        const Bounds world = local.transformed(q.model);
        const Vector3 a = world.min();
        const Vector3 b = world.max();
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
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
    DrawItem base = quadItem({0.0f, 0.0f, 0.0f, 0.0f}, alpha);
    const Color tint = base.color;
    m_player.appendQuads(out, base.model, tint, base);
}

} // namespace Engine
