#pragma once
// The shared, read-only description of a 2D skeleton: bones, slots, skins of
// region attachments, events, animations and the atlas regions its
// attachments draw. Parsed once from the engine's own JSON format and shared
// by every Skeleton and AnimationState made from it. Any thread once parsed.
//
// The format (every key but the bones' names optional; angles in degrees,
// counter-clockwise; lengths in skeleton units):
//
//   {
//     "name": "hero",
//     "atlas": { "texture": "hero.png", "width": 256, "height": 256,
//                "regions": { "body": [x, y, w, h], ... } },        // pixels
//     "bones": [ { "name": "root" },
//                { "name": "arm", "parent": "root", "x": 0, "y": 10,
//                  "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 8 } ],
//     "slots": [ { "name": "body", "bone": "root", "color": [r, g, b, a],
//                  "attachment": "body" } ],                // drawing order
//     "skins": { "default": { "body": { "body": { "region": "body",
//                  "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
//                  "width": 32, "height": 32 } } },         // slot -> name -> region
//                "blue": { ... }, "red": { ... } },
//     "events": { "loop": { "int": 0 } },
//     "animations": { "run": {
//         "bones": { "arm": { "rotate": [[t, degrees], ...],       // added to the setup value
//                             "translate": [[t, x, y], ...],       // added to the setup value
//                             "scale": [[t, x, y], ...] } },       // times the setup value
//         "slots": { "body": { "color": [[t, r, g, b, a], ...],
//                              "attachment": [[t, "name" or null], ...] } },
//         "events": [[t, "loop", 1], ...] } }                      // integer optional
//   }
//
// Keys of a timeline have non-decreasing times; values between keys are
// linear (attachments step). A bone's parent comes before it. An
// animation lasts until its last key unless "duration" says longer.

#include "engine/Color.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone; -1 for a root
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string attachment; // set-up attachment; empty for none
};

struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0; // pixels of the atlas texture
};

struct RegionAttachment {
    std::string name;
    std::string region; // key of the atlas's regions
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct Skin {
    std::string name;
    // (slot index, attachment name) -> attachment
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;
    [[nodiscard]] const RegionAttachment* find(int slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
};

struct Animation {
    struct FloatKey {
        float time = 0.0f;
        float value = 0.0f;
    };
    struct PairKey {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };
    struct ColorKey {
        float time = 0.0f;
        Color color;
    };
    struct AttachmentKey {
        float time = 0.0f;
        std::string name; // empty: no attachment
    };
    struct EventKey {
        float time = 0.0f;
        int event = 0; // index in SkeletonData::events
        int intValue = 0;
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<FloatKey> rotate;
        std::vector<PairKey> translate;
        std::vector<PairKey> scale;
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<ColorKey> color;
        std::vector<AttachmentKey> attachment;
    };

    std::string name;
    float duration = 0.0f; // seconds
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events; // by time
};

class SkeletonData {
public:
    // Limits on outside files, so a corrupt one cannot make the client allocate without bound.
    static constexpr std::size_t kMaxBones = 512;
    static constexpr std::size_t kMaxSlots = 512;
    static constexpr std::size_t kMaxKeys = 4096; // per timeline
    static constexpr std::size_t kMaxTextBytes = 8u << 20;

    // The data of `text`; none, with one log line naming `source` and the
    // field, when the text is not valid JSON or breaks the format.
    [[nodiscard]] static std::shared_ptr<SkeletonData> parse(std::string_view text, std::string_view source);
    // The same for a file (the file name is the source).
    [[nodiscard]] static std::shared_ptr<SkeletonData> load(const std::filesystem::path& file);

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const std::vector<BoneData>& bones() const noexcept { return m_bones; }
    [[nodiscard]] const std::vector<SlotData>& slots() const noexcept { return m_slots; }
    [[nodiscard]] const std::vector<Skin>& skins() const noexcept { return m_skins; }
    [[nodiscard]] const std::vector<EventData>& events() const noexcept { return m_events; }
    [[nodiscard]] const std::vector<Animation>& animations() const noexcept { return m_animations; }
    [[nodiscard]] const std::string& atlasTexture() const noexcept { return m_atlasTexture; }
    [[nodiscard]] int atlasWidth() const noexcept { return m_atlasWidth; }
    [[nodiscard]] int atlasHeight() const noexcept { return m_atlasHeight; }

    [[nodiscard]] int findBone(std::string_view name) const noexcept; // -1 when none
    [[nodiscard]] int findSlot(std::string_view name) const noexcept;
    [[nodiscard]] const Skin* findSkin(std::string_view name) const noexcept;
    [[nodiscard]] const Skin* defaultSkin() const noexcept { return findSkin("default"); }
    [[nodiscard]] const Animation* findAnimation(std::string_view name) const noexcept;
    [[nodiscard]] bool hasAnimation(std::string_view name) const noexcept { return findAnimation(name) != nullptr; }
    [[nodiscard]] const AtlasRegion* findRegion(const std::string& name) const noexcept;

private:
    friend class SkeletonDataReader;

    std::string m_name;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<Skin> m_skins;
    std::vector<EventData> m_events;
    std::vector<Animation> m_animations;
    std::map<std::string, AtlasRegion> m_regions;
    std::string m_atlasTexture;
    int m_atlasWidth = 0;
    int m_atlasHeight = 0;
};

} // namespace Engine
