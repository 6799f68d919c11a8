#pragma once
// A state animator: named states, each a clip of a length in seconds that
// plays once (then holds its end, or goes on to its next state) or loops,
// with optional sprite frames shown through the SpriteRenderer on its object
// and animation events: at its time in the clip an event sends its function
// name to the object's components (GameObject::sendMessage, no receiver
// needed). Time advances after every frame's updates by the scaled frame
// time times `speed`. Events fire once each time the clip's time passes
// them (on every loop), in time order, those at 0 on the first step after
// the state starts; a play() from inside an event ends that step's events
// of the old state. Template fields: "states" ([{"name", "length", "loop",
// "next", "events": [{"time", "function"}]}]) and "default" (the state
// played when created). Main thread only.

#include "engine/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Sprite;

struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string function;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds; 0: ends at once
    bool loop = false;
    std::string next; // played when a clip that does not loop ends; empty: hold its end
    std::vector<std::shared_ptr<const Sprite>> frames; // spread evenly over the length
    std::vector<AnimationEvent> events;
};

class Animator : public Component {
public:
    // Adds or replaces the state of that name. Throws std::invalid_argument
    // for an empty name, a negative or non-finite length, or an event time
    // outside the clip.
    void addState(AnimatorState state);
    [[nodiscard]] bool hasState(std::string_view name) const noexcept;

    // Starts `name` from `normalizedTime` (0..1 of its length). An unknown
    // state is logged once per name and changes nothing (false).
    bool play(std::string_view name, float normalizedTime = 0.0f);

    // The playing state's name; empty before the first play.
    [[nodiscard]] const std::string& currentState() const noexcept;
    // Seconds into the current clip; its part of the length (looping clips
    // count their passes: 2.5 is half way through the third).
    [[nodiscard]] float time() const noexcept { return m_time; }
    [[nodiscard]] float normalizedTime() const noexcept;
    // A clip that does not loop has reached its end.
    [[nodiscard]] bool finished() const noexcept;

    float speed = 1.0f;

    void deserialize(const nlohmann::json& fields) override;

    // Moves the current clip on by `seconds` (what each frame does, after the updates).
    void advance(float seconds);

protected:
    void awake() override;
    void lateUpdate() override;

private:
    [[nodiscard]] const AnimatorState* current() const noexcept;
    void showFrame() const;
    // Fires the current state's events with from < time <= to (from <= time
    // with `fromIncluded`) of one pass; false when an event started a state.
    bool fire(float from, float to, bool fromIncluded);

    std::vector<AnimatorState> m_states; // events sorted by time
    std::string m_default;
    std::size_t m_current = static_cast<std::size_t>(-1);
    float m_time = 0.0f;       // seconds since the current state started, passes included
    bool m_fresh = false;      // no step since the state started
    std::uint64_t m_plays = 0; // counts play(), so that a play from an event is seen
    std::vector<std::string> m_unknownLogged;
};

} // namespace Engine
