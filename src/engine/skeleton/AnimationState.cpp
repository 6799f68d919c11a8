/*
 * Plays keyed animations over time and blends them into a skeleton's local pose. update() steps
 * each track's clock, reports events and completions, hands over to queued entries and releases
 * finished mixes; apply() only reads that state and layers the tracks from the lowest up. A track
 * slot owns its current entry, which in turn owns the entry it mixes from and the next one queued.
 * Listeners run inside update() and may change the tracks, so the code there holds its own
 * references and looks at the slot again afterwards. After apply(), the skeleton still needs
 * updateWorldTransform().
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/Log.h"
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace Engine {

namespace {

// Passes of a looping entry whose events one update reports at most, so a
// huge step (a paused client resuming) cannot stall the frame.
constexpr double kMaxPassesPerUpdate = 64.0;

// The largest speed of a track (the state's time scale times the entry's).
// Views play at an attack speed times the battle's presentation speed, a few
// times normal at most; larger factors come only from bad data and would
// leave float track times no precision.
constexpr float kMaxTimeScale = 1000.0f;

// The track time one update adds: the speed brought into 0..kMaxTimeScale
// (one that is not a number counts as 0), and a step that is not finite is
// none, so every track time stays finite.
float boundedStep(float deltaTime, float scale)
{
    // A NaN fails the comparison and so takes the 0 branch with the negative scales: -2 stops the
    // track instead of running it backwards, and 1500 becomes 1000.
    scale = scale >= 0.0f ? std::min(scale, kMaxTimeScale) : 0.0f;
    const float step = deltaTime * scale;
    return std::isfinite(step) ? step : 0.0f;
}

// Index of the first key later than t, which is also the number of keys at or before t. Keys must
// be sorted by time. For keys at 0, 0.5 and 1, t = 0.5 gives 2, t = -0.1 gives 0 and t = 2 gives
// 3.
template <class Key>
std::size_t keyAfter(const std::vector<Key>& keys, float t)
{
    return static_cast<std::size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; }) - keys.begin());
}

// Straight line between the two keys around t, with the first and last values held outside them.
// The keys must not be empty; applyEntry checks that. Values 10 at 0 s and 30 at 0.5 s give 20 at
// 0.25 s.
float sample(const std::vector<Animation::FloatKey>& keys, float t)
{
    const std::size_t i = keyAfter(keys, t);
    if (i == 0)
        return keys.front().value;
    if (i == keys.size())
        return keys.back().value;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    // The divisor cannot be 0, even with duplicate key times: the search leaves a.time <= t <
    // b.time.
    const float f = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// As above for two values sharing one factor. Outside the keys the result carries the end key's
// own time, not t, so read only x and y from it.
Animation::PairKey sample(const std::vector<Animation::PairKey>& keys, float t)
{
    const std::size_t i = keyAfter(keys, t);
    if (i == 0)
        return keys.front();
    if (i == keys.size())
        return keys.back();
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    const float f = (t - a.time) / (b.time - a.time);
    return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Color sample(const std::vector<Animation::ColorKey>& keys, float t)
{
    const std::size_t i = keyAfter(keys, t);
    if (i == 0)
        return keys.front().color;
    if (i == keys.size())
        return keys.back().color;
    const Color& a = keys[i - 1].color;
    const Color& b = keys[i].color;
    const float f = (t - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// A weight of 0 keeps the current value and 1 lands on the target; 10 toward 30 at 0.25 gives 15.
float mixToward(float current, float target, float weight) { return current + (target - current) * weight; }

// Keeps a throwing listener from ending the update: the error is logged, and the remaining
// listeners and tracks still get their turn.
template <class F>
void guardedCall(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("Skeleton ") + what + " listener failed: " + e.what());
    } catch (...) {
        Log::error(std::string("Skeleton ") + what + " listener failed: an exception of unknown type");
    }
}

} // namespace

const std::string& TrackEntry::animationName() const noexcept
{
    // The function returns a reference, so the fallback has to be static and outlive the call.
    static const std::string empty = "<empty>";
    return animation ? animation->name : empty;
}

// Maps the ever-growing track time into the played window. With a window from 1 to 3 and a track
// time of 5, a looping entry shows 1 + fmod(5, 2) = 2 and a play-once entry holds at 3. An entry
// still waiting, with negative track time, shows the start. The early return keeps fmod from a
// zero divisor.
float TrackEntry::animationTime() const noexcept
{
    const float window = animationEnd - animationStart;
    if (window <= 0.0f)
        return animationStart;
    const float t = std::max(trackTime, 0.0f);
    if (loop)
        return animationStart + std::fmod(t, window);
    return std::min(animationStart + t, animationEnd);
}

// A looping entry never counts as complete here, although its completion listeners are called as
// passes end.
bool TrackEntry::isComplete() const noexcept { return !loop && trackTime >= animationEnd - animationStart; }

// The slots are created once and their number stays fixed, so checkTrack is all the bounds
// checking the track index needs.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_tracks(kMaxTracks)
{
    setData(std::move(data));
}

void AnimationState::setData(std::shared_ptr<const SkeletonData> data)
{
    if (!data)
        throw std::invalid_argument("AnimationState: null skeleton data");
    // Entries hold bare Animation pointers found in the old data, so they must go before the last
    // reference to it might. The null check comes earlier still, so a refused call changes
    // nothing.
    clearTracks();
    m_data = std::move(data);
}

void AnimationState::checkTrack(int track) const
{
    if (track < 0 || track >= kMaxTracks)
        throw std::invalid_argument("AnimationState: track " + std::to_string(track));
}

const Animation* AnimationState::find(std::string_view name) const
{
    const Animation* animation = m_data->findAnimation(name);
    if (!animation)
        Log::warning("Skeleton \"" + m_data->name() + "\" has no animation \"" + std::string(name) + "\"");
    return animation;
}

// Makes the new entry current at once. A null animation gives the empty entry, whose window has no
// length.
TrackEntry* AnimationState::start(int track, const Animation* animation, bool loop)
{
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->animationEnd = animation ? animation->duration : 0.0f;
    entry->mixDuration = defaultMix;
    std::shared_ptr<TrackEntry>& slot = m_tracks[static_cast<std::size_t>(track)];
    // An entry still waiting out its delay has a negative track time and has shown nothing, so it
    // is dropped together with its queue instead of being mixed from.
    if (slot && slot->trackTime >= 0.0f) {
        // Mix from the entry shown now; older mixes are dropped.
        slot->mixingFrom.reset();
        slot->next.reset();
        entry->mixingFrom = slot;
    }
    slot = entry;
    return entry.get();
}

TrackEntry* AnimationState::queue(int track, const Animation* animation, bool loop, float delay)
{
    TrackEntry* last = m_tracks[static_cast<std::size_t>(track)].get();
    if (!last) {
        TrackEntry* entry = start(track, animation, loop);
        entry->delay = std::max(delay, 0.0f);
        // The delay is played as negative track time: a delay of 2 starts at -2, and the entry
        // poses and reports nothing until the clock reaches 0.
        entry->trackTime = -entry->delay;
        return entry;
    }
    while (last->next)
        last = last->next.get();
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->animationEnd = animation ? animation->duration : 0.0f;
    entry->mixDuration = defaultMix;
    // Counts back from the end of the previous entry's window: for a window of 2 s, 0 gives 2,
    // -0.5 gives 1.5, and -3 gives -1, which is then held to 0. The window is read now, so
    // changing it later does not move the start.
    if (delay <= 0.0f)
        delay += last->animationEnd - last->animationStart;
    entry->delay = std::max(delay, 0.0f);
    last->next = entry;
    return entry.get();
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop)
{
    checkTrack(track);
    const Animation* animation = find(name);
    // To start() a null animation means the empty one, so an unknown name has to stop here; the
    // track goes on with what it was playing.
    return animation ? start(track, animation, loop) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay)
{
    checkTrack(track);
    const Animation* animation = find(name);
    return animation ? queue(track, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration)
{
    checkTrack(track);
    TrackEntry* entry = start(track, nullptr, false);
    // Set after start(), which fills in defaultMix. During the mix apply() fades the old entry,
    // since the empty one has no pose of its own.
    entry->mixDuration = std::max(mixDuration, 0.0f);
    return entry;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay)
{
    checkTrack(track);
    TrackEntry* entry = queue(track, nullptr, false, delay);
    entry->mixDuration = std::max(mixDuration, 0.0f);
    return entry;
}

void AnimationState::clearTrack(int track)
{
    checkTrack(track);
    m_tracks[static_cast<std::size_t>(track)].reset();
}

void AnimationState::clearTracks()
{
    for (auto& t : m_tracks)
        t.reset();
}

// The pointer is borrowed from the track and null when the track is empty. The entry may still be
// waiting for its delay.
TrackEntry* AnimationState::current(int track) const
{
    checkTrack(track);
    return m_tracks[static_cast<std::size_t>(track)].get();
}

void AnimationState::update(float deltaTime)
{
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        // This reference keeps the entry alive while its listeners run, even if one of them clears
        // the track.
        const std::shared_ptr<TrackEntry> entry = m_tracks[t];
        if (!entry)
            continue;
        const float delta = boundedStep(deltaTime, timeScale * entry->timeScale);
        advance(*entry, delta);
        if (m_tracks[t] != entry)
            continue; // a listener replaced or cleared the track
        // The time past the start point is passed on: with a delay of 1.0 and a track time of 1.2,
        // the next entry begins with 0.2. One update makes at most one handover per track, so a
        // further queued entry waits for the next update.
        if (entry->next && entry->trackTime >= entry->next->delay) {
            const std::shared_ptr<TrackEntry> next = entry->next;
            const float over = entry->trackTime - next->delay;
            entry->next.reset();
            // Dropping the older mix keeps the chain to a single source entry.
            entry->mixingFrom.reset();
            next->mixingFrom = entry;
            // The slot must change before the advance below, which stops reporting events once its
            // entry is no longer the one in the slot.
            m_tracks[t] = next;
            advance(*next, over);
        }
        // Read again, because listeners of the entry just started may have replaced or cleared it.
        const std::shared_ptr<TrackEntry> now = m_tracks[t];
        if (!now)
            continue;
        if (now->mixingFrom && now->mixTime >= now->mixDuration)
            now->mixingFrom.reset();
        // An empty entry with nothing to fade, nothing queued and no delay left has no further
        // effect, so the track becomes free and current() returns null.
        if (now->isEmptyAnimation() && !now->mixingFrom && !now->next && now->trackTime >= 0.0f)
            m_tracks[t].reset();
    }
}

// Moves one entry's clock and then reports what lay in the stretch just played. The entry being
// mixed out moves by the same step, so it keeps animating, but it reports no events or
// completions.
void AnimationState::advance(TrackEntry& entry, float delta)
{
    const float prev = entry.trackTime;
    entry.trackTime += delta;
    if (entry.mixingFrom) {
        entry.mixingFrom->trackTime += delta;
        entry.mixTime += delta;
    }
    const float now = entry.trackTime;
    if (!entry.animation || now < 0.0f)
        return;
    const float window = entry.animationEnd - entry.animationStart;
    // The first reporting update includes its starting point, so a key at time 0 is not missed.
    // Later ones exclude it, because the update before already covered it.
    const bool first = !entry.startedEvents;
    entry.startedEvents = true;
    const double lo = std::max(prev, 0.0f);
    // A window without length completes once, looping or not, and must not reach the divisions
    // below.
    if (window <= 0.0f) {
        if (!entry.completedOnce) {
            entry.completedOnce = true;
            fireComplete(entry);
        }
        return;
    }
    const auto stillCurrent = [&] { return m_tracks[static_cast<std::size_t>(entry.trackIndex)].get() == &entry; };
    // Events whose place on the track lies in (lo, now], the first update from lo itself.
    const double last = entry.loop ? std::floor(now / window) : 0.0;
    // Example: a window of 2 played from 1.5 to 4.5 covers passes 0 to 2, and a key at 0.5 fires
    // at 2.5 and 4.5. When one step goes from 0 to 100 in a window of 1, the first pass is raised
    // to 36.
    const double firstPass = entry.loop ? std::max(std::floor(lo / window), last - kMaxPassesPerUpdate) : 0.0;
    // Counted, never stepped by adding 1.0: past 2^53 passes an added pass is
    // lost and such a loop would never end.
    const double span = last - firstPass;
    // A NaN span, such as from a quotient that overflowed to infinity, fails both comparisons and
    // gives no passes.
    const int passes = span >= 0.0 && span <= kMaxPassesPerUpdate ? static_cast<int>(span) + 1 : 0;
    const Animation& animation = *entry.animation;
    for (int i = 0; i < passes; ++i) {
        const double pass = firstPass + i;
        for (const Animation::EventKey& key : animation.events) {
            if (key.time < entry.animationStart || key.time > entry.animationEnd)
                continue;
            // Place of the key on the unlooped track: in pass 3 of a window from 0.5 to 2.5, a key
            // at 1.0 lies at 6.5.
            const double at = pass * window + (key.time - entry.animationStart);
            const bool after = first ? at >= lo : at > lo;
            if (!after || at > now)
                continue;
            const EventData& data = m_data->events()[static_cast<std::size_t>(key.event)];
            fireEvent(entry, SkeletonEvent{data.name, key.intValue, key.time});
            // A listener that replaced or cleared the track ends the reporting, including the
            // completion below.
            if (!stillCurrent())
                return;
        }
    }
    if (entry.loop) {
        // One call per update however many passes ended: going from 1.5 to 4.5 in a window of 2
        // reports a single completion.
        if (std::floor(now / window) > std::floor(lo / window))
            fireComplete(entry);
    } else if (now >= window && !entry.completedOnce) {
        entry.completedOnce = true;
        fireComplete(entry);
    }
}

void AnimationState::fireComplete(TrackEntry& entry)
{
    if (entry.onComplete)
        guardedCall("completion", [&] { entry.onComplete(entry); });
    // Iterates over a copy because a listener may add or remove listeners. One removed during the
    // round is still called in it.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners)
        if (l.complete)
            guardedCall("completion", [&] { l.complete(entry); });
}

void AnimationState::fireEvent(TrackEntry& entry, const SkeletonEvent& event)
{
    if (entry.onEvent)
        guardedCall("event", [&] { entry.onEvent(entry, event); });
    // Copied anew for each event, so a listener added while handling one event hears the next
    // event of the same update.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners)
        if (l.event)
            guardedCall("event", [&] { l.event(entry, event); });
}

std::uint64_t AnimationState::addCompleteListener(CompleteListener listener)
{
    // Both kinds share one list and one counter, so removeListener needs only the id.
    m_listeners.push_back({m_nextListener, std::move(listener), {}});
    return m_nextListener++;
}

std::uint64_t AnimationState::addEventListener(EventListener listener)
{
    m_listeners.push_back({m_nextListener, {}, std::move(listener)});
    return m_nextListener++;
}

void AnimationState::removeListener(std::uint64_t id)
{
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void AnimationState::apply(Skeleton& skeleton) const
{
    // Starting from the set-up values makes the result depend on the tracks alone; otherwise each
    // call would blend over the previous pose. Shown attachments are not reset and stay until
    // something changes them.
    skeleton.setBonesToSetupPose();
    for (Slot& slot : skeleton.slots())
        slot.color = slot.data->color;
    for (const std::shared_ptr<TrackEntry>& entry : m_tracks) {
        if (!entry)
            continue;
        const TrackEntry* from = entry->mixingFrom.get();
        // A waiting entry contributes nothing yet; only the entry it would mix from is shown.
        if (entry->trackTime < 0.0f) {
            if (from)
                applyEntry(*from, skeleton, from->alpha);
            continue;
        }
        const float mix = entry->mixDuration > 0.0f ? std::min(1.0f, entry->mixTime / entry->mixDuration) : 1.0f;
        // The old entry keeps its full weight under a normal new one, which is then blended over
        // it: with full alphas, a mix of 0.25 leaves 75% old and 25% new. Fading both would let
        // the set-up pose show through. Nothing covers it under an empty entry, so there it fades
        // itself.
        if (from && mix < 1.0f)
            applyEntry(*from, skeleton, from->alpha * (entry->isEmptyAnimation() ? 1.0f - mix : 1.0f));
        applyEntry(*entry, skeleton, entry->alpha * mix);
    }
}

void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton, float weight) const
{
    // Timeline indices are only meaningful for the data they came from, so a skeleton bound to
    // another data object is left alone. The negated comparison also turns away a NaN weight.
    if (!entry.animation || !(weight > 0.0f) || skeleton.data() != m_data)
        return;
    const float time = entry.animationTime();
    for (const Animation::BoneTimeline& tl : entry.animation->bones) {
        Bone& bone = skeleton.bones()[static_cast<std::size_t>(tl.bone)];
        const BoneData& setup = *bone.data;
        // Rotation keys are offsets from the set-up pose: set-up 30 and key 15 aim at 45.
        // Translation adds in the same way, while scale multiplies: set-up 2 and key 1.5 aim at 3.
        // A property without keys keeps what lower tracks gave it.
        if (!tl.rotate.empty())
            bone.rotation = mixToward(bone.rotation, setup.rotation + sample(tl.rotate, time), weight);
        if (!tl.translate.empty()) {
            const Animation::PairKey v = sample(tl.translate, time);
            bone.x = mixToward(bone.x, setup.x + v.x, weight);
            bone.y = mixToward(bone.y, setup.y + v.y, weight);
        }
        if (!tl.scale.empty()) {
            const Animation::PairKey v = sample(tl.scale, time);
            bone.scaleX = mixToward(bone.scaleX, setup.scaleX * v.x, weight);
            bone.scaleY = mixToward(bone.scaleY, setup.scaleY * v.y, weight);
        }
    }
    for (const Animation::SlotTimeline& tl : entry.animation->slots) {
        Slot& slot = skeleton.slots()[static_cast<std::size_t>(tl.slot)];
        if (!tl.color.empty()) {
            // Colour keys are absolute and replace the set-up colour instead of modifying it.
            const Color c = sample(tl.color, time);
            slot.color = {mixToward(slot.color.r, c.r, weight), mixToward(slot.color.g, c.g, weight),
                          mixToward(slot.color.b, c.b, weight), mixToward(slot.color.a, c.a, weight)};
        }
        // Attachments cannot blend: the stronger side of a mix shows its own.
        if (!tl.attachment.empty() && weight >= 0.5f) {
            // Takes the latest key at or before the time; ahead of the first key the slot keeps
            // what it shows. A key with an empty name hides the slot's attachment.
            const std::size_t i = keyAfter(tl.attachment, time);
            if (i > 0)
                skeleton.showAttachment(slot, tl.attachment[i - 1].name);
        }
    }
}

} // namespace Engine
