#pragma once
// One posed instance of a SkeletonData: bones with local and world
// transforms, slots with colour and current attachment, the current skin.
// Animations pose it (AnimationState::apply); updateWorldTransform then
// computes every bone's world transform in skeleton space. Main thread only.

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // World transform in skeleton space: (a b; c d) and the origin.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;

    [[nodiscard]] const std::string& name() const noexcept { return data->name; }
    [[nodiscard]] Vector2 worldPosition() const noexcept { return {worldX, worldY}; }
    // A point of the bone's own space in skeleton space.
    [[nodiscard]] Vector2 localToWorld(Vector2 p) const noexcept
    {
        return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
    }
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color;
    std::string attachmentName;                   // empty: nothing shown
    const RegionAttachment* attachment = nullptr; // resolved through the skins
};

class Skeleton {
public:
    // Throws std::invalid_argument for null data.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    [[nodiscard]] const std::shared_ptr<const SkeletonData>& data() const noexcept { return m_data; }
    // Rebuilds the bones and slots from other data, in its set-up pose; the
    // skin of the same name is kept when the new data has it.
    void setData(std::shared_ptr<const SkeletonData> data);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    [[nodiscard]] std::vector<Bone>& bones() noexcept { return m_bones; }
    [[nodiscard]] const std::vector<Bone>& bones() const noexcept { return m_bones; }
    [[nodiscard]] std::vector<Slot>& slots() noexcept { return m_slots; }
    [[nodiscard]] const std::vector<Slot>& slots() const noexcept { return m_slots; }
    [[nodiscard]] Bone* findBone(std::string_view name) noexcept;
    [[nodiscard]] Slot* findSlot(std::string_view name) noexcept;

    // Attachments are looked up in the current skin, then in "default".
    // False (skin unchanged) when the data has no skin of that name; an
    // empty name leaves only the default skin.
    bool setSkin(std::string_view name);
    [[nodiscard]] const Skin* skin() const noexcept { return m_skin; }
    // Shows `attachment` (empty: nothing) in the slot; false when the slot or
    // the attachment does not exist in the skins.
    bool setAttachment(std::string_view slot, const std::string& attachment);
    [[nodiscard]] const RegionAttachment* findAttachment(int slot, const std::string& name) const noexcept;

    // Whole-skeleton placement: -1 in scaleX mirrors it horizontally.
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    friend class AnimationState;
    void showAttachment(Slot& slot, const std::string& name);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    const Skin* m_skin = nullptr;
};

} // namespace Engine
