/*
 * Holds one posable instance of shared skeleton data: it binds bones and slots to the data, turns
 * local bone values into world matrices, and resolves attachment names through the skin. Bones and
 * slots stand in the same order as in the data, so one index serves both. Changes to local bone
 * values or to the skeleton's own position and scale show in the world values only after
 * updateWorldTransform().
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
{
    if (!data)
        throw std::invalid_argument("Skeleton: null skeleton data");
    setData(std::move(data));
}

void Skeleton::setData(std::shared_ptr<const SkeletonData> data)
{
    if (!data)
        throw std::invalid_argument("Skeleton::setData: null skeleton data");
    // Copied before the data is replaced, because the skin belongs to the old data and may
    // disappear with it. The new data is then searched for a skin of the same name.
    const std::string skinName = m_skin ? m_skin->name : std::string();
    m_data = std::move(data);
    m_skin = skinName.empty() ? nullptr : m_data->findSkin(skinName);
    // Bones and slots are rebuilt, so pointers from findBone or findSlot must be fetched again
    // after this call.
    m_bones.assign(m_data->bones().size(), Bone{});
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        m_bones[i].data = &m_data->bones()[i];
        m_bones[i].parent = m_data->bones()[i].parent;
    }
    m_slots.assign(m_data->slots().size(), Slot{});
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].data = &m_data->slots()[i];
        m_slots[i].bone = m_data->slots()[i].bone;
    }
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (Bone& bone : m_bones) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose()
{
    for (Slot& slot : m_slots) {
        slot.color = slot.data->color;
        showAttachment(slot, slot.data->attachment);
    }
}

void Skeleton::updateWorldTransform()
{
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    for (Bone& bone : m_bones) {
        const float r = bone.rotation * toRadians;
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        const float la = cr * bone.scaleX;
        const float lb = -sr * bone.scaleY;
        const float lc = sr * bone.scaleX;
        const float ld = cr * bone.scaleY;
        // A root bone takes the skeleton's own scale and position: with scaleX -1 and x 100, a
        // bone at 10 lands at 90, so the figure is mirrored about its origin.
        if (bone.parent < 0) {
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        // Parents come first in the data, so theirs is already computed.
        const Bone& p = m_bones[static_cast<std::size_t>(bone.parent)];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The local position goes through the parent's matrix: a parent at 100 with plain scale 2
        // puts a bone at 5 on 110.
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

Bone* Skeleton::findBone(std::string_view name) noexcept
{
    const int i = m_data->findBone(name);
    return i < 0 ? nullptr : &m_bones[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) noexcept
{
    const int i = m_data->findSlot(name);
    return i < 0 ? nullptr : &m_slots[static_cast<std::size_t>(i)];
}

// An empty name leaves only the default skin; an unknown one returns false and changes nothing.
bool Skeleton::setSkin(std::string_view name)
{
    const Skin* skin = nullptr;
    if (!name.empty()) {
        skin = m_data->findSkin(name);
        if (!skin)
            return false;
    }
    // Must be set before the loop, since the lookups there read it.
    m_skin = skin;
    // Shown attachments follow the new skin under the same names.
    for (Slot& slot : m_slots)
        showAttachment(slot, std::string(slot.attachmentName));
    return true;
}

// The chosen skin wins and the default skin fills its gaps, name by name. The result is null if
// neither has the attachment.
const RegionAttachment* Skeleton::findAttachment(int slot, const std::string& name) const noexcept
{
    if (name.empty())
        return nullptr;
    if (m_skin)
        if (const RegionAttachment* a = m_skin->find(slot, name))
            return a;
    if (const Skin* def = m_data->defaultSkin())
        return def->find(slot, name);
    return nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, const std::string& attachment)
{
    const int index = m_data->findSlot(slotName);
    if (index < 0)
        return false;
    // An empty name is allowed and hides the attachment; an unknown one is refused and the slot
    // keeps what it shows.
    if (!attachment.empty() && !findAttachment(index, attachment))
        return false;
    showAttachment(m_slots[static_cast<std::size_t>(index)], attachment);
    return true;
}

void Skeleton::showAttachment(Slot& slot, const std::string& name)
{
    // The index comes from the slot's address, so the argument must be an element of m_slots,
    // never a copy.
    const int index = static_cast<int>(&slot - m_slots.data());
    // The name is kept even when no attachment is found, so a later setSkin can still resolve it.
    slot.attachmentName = name;
    slot.attachment = findAttachment(index, name);
}

} // namespace Engine
