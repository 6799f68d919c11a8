/*
 * Keeps a list of states, an index to the current one and the time since it started. Each late
 * update advances that time, shows the matching sprite, then fires the events the step passed
 * over. Event receivers may call back into the animator, so the code after an event counts on
 * neither the state list nor the current state being unchanged; a play counter reveals a restart.
 */
#include "engine/animation/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

// Everything is checked before the list is touched, so a rejected state leaves the animator as it
// was.
void Animator::addState(AnimatorState state)
{
    if (state.name.empty())
        throw std::invalid_argument("Animator: a state needs a name");
    if (!std::isfinite(state.length) || state.length < 0.0f)
        throw std::invalid_argument("Animator: state \"" + state.name + "\" has length " +
                                    std::to_string(state.length));
    for (const AnimationEvent& e : state.events)
        if (!std::isfinite(e.time) || e.time < 0.0f || e.time > state.length)
            throw std::invalid_argument("Animator: event \"" + e.function + "\" of \"" + state.name + "\" at " +
                                        std::to_string(e.time) + " lies outside the clip");
    // Stable, so events at the same time fire in the order they were given.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimatorState& existing : m_states)
        if (existing.name == state.name) {
            // Replaced in place, which keeps m_current pointing at the same entry.
            existing = std::move(state);
            return;
        }
    m_states.push_back(std::move(state));
}

bool Animator::hasState(std::string_view name) const noexcept
{
    return std::any_of(m_states.begin(), m_states.end(), [&](const AnimatorState& s) { return s.name == name; });
}

bool Animator::play(std::string_view name, float normalizedTime)
{
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name != name)
            continue;
        m_current = i;
        // std::clamp would let a NaN through, so non-finite values start the clip at 0.
        const float t = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
        m_time = t * m_states[i].length;
        m_fresh = true;
        // Counted even when the same state restarts, which comparing m_current would not show.
        ++m_plays;
        showFrame();
        return true;
    }
    if (std::find(m_unknownLogged.begin(), m_unknownLogged.end(), name) == m_unknownLogged.end()) {
        m_unknownLogged.emplace_back(name);
        Log::error("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(name) + "\"");
    }
    return false;
}

const std::string& Animator::currentState() const noexcept
{
    static const std::string none;
    const AnimatorState* s = current();
    return s ? s->name : none;
}

float Animator::normalizedTime() const noexcept
{
    const AnimatorState* s = current();
    if (!s)
        return 0.0f;
    // A clip of zero length counts as complete, which also avoids 0 / 0.
    return s->length > 0.0f ? m_time / s->length : 1.0f;
}

bool Animator::finished() const noexcept
{
    const AnimatorState* s = current();
    return s && !s->loop && m_time >= s->length;
}

const AnimatorState* Animator::current() const noexcept
{
    // The initial index is the largest size_t, so before the first play this yields null.
    return m_current < m_states.size() ? &m_states[m_current] : nullptr;
}

void Animator::awake()
{
    // The default state must have been added by now, otherwise play logs it as unknown.
    if (!m_default.empty())
        play(m_default);
}

void Animator::lateUpdate() { advance(gameObject().runtime().time().deltaTime * speed); }

void Animator::advance(float seconds)
{
    const AnimatorState* s = current();
    // A negative, NaN or infinite step (an infinite speed) moves nothing:
    // the pass loop below would never reach an infinite end.
    if (!s || !(seconds >= 0.0f) || !std::isfinite(seconds))
        return;
    // Cleared before any event fires, so that a play() from an event can set it again for the next
    // step.
    const bool fresh = m_fresh;
    m_fresh = false;
    const float length = s->length;
    const float from = m_time;
    if (!s->loop || length <= 0.0f) {
        // Time stops at the length. Later steps then run from the end to the end, an empty range
        // that fires nothing twice.
        m_time = std::min(from + seconds, length);
        showFrame();
        if (!fire(from, m_time, fresh))
            return;
        // Fetched again because an event may have added states and moved the vector's storage.
        s = current();
        // The next state starts at 0; time left over beyond the end is not carried into it.
        if (m_time >= length && !s->loop && !s->next.empty())
            play(s->next);
        return;
    }
    const float to = from + seconds;
    m_time = to;
    showFrame();
    // Pass by pass: the events of each pass the step runs through.
    for (float pass = std::floor(from / length) * length;; pass += length) {
        // Limits of the step within this pass. With length 1, a step from 0.8 to 2.3 covers 0.8 to
        // 1, then 0 to 1, then 0 to 0.3. A step ending exactly on 1 still enters the next pass,
        // with the range 0 to 0, and so fires its events at 0.
        const float a = std::max(from - pass, 0.0f);
        const float b = std::min(to - pass, length);
        // A pass that begins inside this step fires its events at 0 too.
        if (!fire(a, b, fresh || pass > from))
            return;
        if (to - pass < length) // the pass that holds the step's end
            break;
    }
}

bool Animator::fire(float from, float to, bool fromIncluded)
{
    const std::uint64_t plays = m_plays;
    // A copy: an event may add states or start one.
    const std::vector<AnimationEvent> events = current()->events;
    for (const AnimationEvent& e : events) {
        // The start is normally excluded because the previous step, which ended there, has already
        // fired those events.
        const bool after = fromIncluded ? e.time >= from : e.time > from;
        if (!after || e.time > to)
            continue;
        gameObject().sendMessage(e.function, {}, GameObject::SendMessageOptions::DontRequireReceiver);
        if (m_plays != plays)
            return false;
    }
    return true;
}

void Animator::showFrame() const
{
    const AnimatorState* s = current();
    if (!s || s->frames.empty())
        return;
    auto* renderer = gameObject().getComponent<SpriteRenderer>();
    if (!renderer)
        return;
    float local = m_time;
    // m_time keeps growing over the passes of a loop, so only the part within the current pass
    // picks the frame.
    if (s->loop && s->length > 0.0f)
        local = std::fmod(m_time, s->length);
    const float part = s->length > 0.0f ? local / s->length : 1.0f;
    const auto n = static_cast<std::ptrdiff_t>(s->frames.size());
    // With 4 frames over 2 seconds, time 1.5 gives part 0.75 and frame 3. At the very end part is
    // 1, which would give 4, so the clamp holds the last frame.
    const auto index =
        std::clamp(static_cast<std::ptrdiff_t>(std::floor(part * static_cast<float>(n))), std::ptrdiff_t{0}, n - 1);
    renderer->setSprite(s->frames[static_cast<std::size_t>(index)]);
}

// Missing fields take the fallbacks given here, and sprite frames are not read. An entry that
// addState rejects throws out of the loop, leaving the earlier ones added.
void Animator::deserialize(const nlohmann::json& fields)
{
    if (const auto states = fields.find("states"); states != fields.end() && states->is_array())
        for (const nlohmann::json& entry : *states) {
            AnimatorState state;
            state.name = entry.value("name", std::string());
            state.length = entry.value("length", 1.0f);
            state.loop = entry.value("loop", false);
            state.next = entry.value("next", std::string());
            if (const auto events = entry.find("events"); events != entry.end() && events->is_array())
                for (const nlohmann::json& e : *events)
                    state.events.push_back({e.value("time", 0.0f), e.value("function", std::string())});
            addState(std::move(state));
        }
    m_default = fields.value("default", m_default);
}

} // namespace Engine
