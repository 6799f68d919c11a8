#pragma once
// Plays animations of one SkeletonData on numbered tracks and poses a
// Skeleton from them. Each track has a current entry and a queue; a new
// entry set on a busy track mixes from the old one over its mixDuration.
// Tracks are applied in ascending order, each over what the tracks below
// left, weighted by its entry's alpha. Events and completions are reported
// from update(), to the entry's own listeners first, then the state's.
// Main thread only.

#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Skeleton;

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float time = 0.0f; // animation time of the key, seconds
};

// One playing (or queued) animation of a track. Owned by the state; valid
// until the track drops it (replaced and mixed out, cleared, or the data is swapped).
struct TrackEntry {
    const Animation* animation = nullptr; // null: the empty animation
    int trackIndex = 0;
    bool loop = false;
    float delay = 0.0f;     // seconds of the previous entry's track time before this one starts
    float trackTime = 0.0f; // seconds played, before the window is applied
    float timeScale = 1.0f; // speed of this entry, times the state's
    float alpha = 1.0f;     // weight over the tracks below, 0 to 1
    float animationStart = 0.0f;
    float animationEnd = 0.0f; // the played window of the animation, seconds; set to its duration
    float mixDuration = 0.0f;  // seconds to mix from the entry it replaced
    float mixTime = 0.0f;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    [[nodiscard]] bool isEmptyAnimation() const noexcept { return animation == nullptr; }
    [[nodiscard]] const std::string& animationName() const noexcept;
    // The animation time shown now: the track time in the window, looped or held at the end.
    [[nodiscard]] float animationTime() const noexcept;
    // True once a play-once entry has reached the end of its window.
    [[nodiscard]] bool isComplete() const noexcept;

private:
    friend class AnimationState;
    std::shared_ptr<TrackEntry> mixingFrom;
    std::shared_ptr<TrackEntry> next;
    bool completedOnce = false;
    bool startedEvents = false;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;
    using CompleteListener = std::function<void(TrackEntry&)>;
    using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;

    // Throws std::invalid_argument for null data.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Other data: every track is cleared; listeners stay.
    void setData(std::shared_ptr<const SkeletonData> data);
    [[nodiscard]] const std::shared_ptr<const SkeletonData>& data() const noexcept { return m_data; }

    // Replaces the track's current entry and its queue. Null, with a log
    // line, when the data has no animation of that name. A track outside
    // 0..kMaxTracks-1 throws std::invalid_argument.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track; it starts `delay` seconds
    // into that entry, or for a delay of 0 or less that many seconds before
    // its end (one pass when it loops). On an empty track it starts after `delay`.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    // Mixes the track out to nothing over `mixDuration` seconds; the track is
    // cleared once the mix is over.
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    void clearTrack(int track);
    void clearTracks();
    [[nodiscard]] TrackEntry* current(int track) const;

    // Advances every track by `deltaTime` × timeScale × the entry's timeScale,
    // that product held within 0 to 1000 (not a number: 0); a step that is
    // not finite advances nothing. One update reports the events of at most
    // the last 65 passes of a looping entry.
    void update(float deltaTime);
    // Poses `skeleton` (bones and slot colours from their set-up values, then each track).
    void apply(Skeleton& skeleton) const;

    // Listener ids are never reused; removal of an unknown id does nothing.
    std::uint64_t addCompleteListener(CompleteListener listener);
    std::uint64_t addEventListener(EventListener listener);
    void removeListener(std::uint64_t id);

    float timeScale = 1.0f;
    float defaultMix = 0.0f; // mix duration of entries set or queued on a busy track

private:
    TrackEntry* start(int track, const Animation* animation, bool loop);
    TrackEntry* queue(int track, const Animation* animation, bool loop, float delay);
    [[nodiscard]] const Animation* find(std::string_view name) const;
    void checkTrack(int track) const;
    void advance(TrackEntry& entry, float delta);
    void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float weight) const;
    void fireComplete(TrackEntry& entry);
    void fireEvent(TrackEntry& entry, const SkeletonEvent& event);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<std::shared_ptr<TrackEntry>> m_tracks;
    struct Listener {
        std::uint64_t id;
        CompleteListener complete;
        EventListener event;
    };
    std::vector<Listener> m_listeners;
    std::uint64_t m_nextListener = 1;
};

} // namespace Engine
