#pragma once
// A tween: a change of a value over time, run by the runtime's TweenManager
// once per frame after the routines. Made through the Tweens factory (which
// registers it) and held by shared pointer; the manager drops it when it has
// completed or been killed. Main thread only.
//
// Timeline: `delay` seconds of waiting, then `loops` passes of `duration`
// seconds each (-1: endless). Start values are read when the delay ends, so a
// tween made now and started later begins from wherever the value is then.
// A tween made during a frame is first advanced in the next frame; it reads
// its start values (zero delay) in the frame it was made.

#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace Engine {

class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class LoopType { Restart, Yoyo };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings (chainable) ------------------------------------------------
    Tween& setEase(Ease ease) noexcept
    {
        m_ease = ease;
        return *this;
    }
    // Seconds before the first pass; throws std::invalid_argument when negative or not finite.
    Tween& setDelay(float seconds);
    // Passes of the duration: -1 endless, else at least 1; Yoyo runs every
    // second pass backwards. Throws std::invalid_argument otherwise.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, ignoring the runtime's time scale (default: scaled game time).
    Tween& setUnscaledTime(bool unscaled = true) noexcept
    {
        m_unscaled = unscaled;
        return *this;
    }
    // The object that kill and complete by target find this tween by.
    Tween& setTarget(const void* target) noexcept
    {
        m_target = target;
        return *this;
    }
    // Ties the tween to an engine object's life: once it is gone the tween is
    // killed silently instead of writing to it.
    Tween& setLink(std::weak_ptr<const void> life) noexcept
    {
        m_life = std::move(life);
        m_linked = true;
        return *this;
    }
    // Called once when the last pass ends or complete() runs, never on kill().
    Tween& onComplete(std::function<void()> callback)
    {
        m_onComplete = std::move(callback);
        return *this;
    }

    // --- control -------------------------------------------------------------
    // Jumps to the end (of the current pass when endless), calls the
    // completion callback and ends the tween. Nothing once it has ended.
    void complete();
    // Ends the tween where it is; with `complete`, as complete() does.
    void kill(bool complete = false);
    void pause() noexcept { m_paused = true; }
    void play() noexcept { m_paused = false; }

    // --- state ---------------------------------------------------------------
    [[nodiscard]] bool isActive() const noexcept { return !m_ended; } // neither completed nor killed
    [[nodiscard]] bool isPlaying() const noexcept { return !m_ended && !m_paused; }
    [[nodiscard]] bool isComplete() const noexcept { return m_completed; }
    [[nodiscard]] float duration() const noexcept { return m_duration; } // one pass, seconds
    [[nodiscard]] float delay() const noexcept { return m_delay; }
    [[nodiscard]] int loops() const noexcept { return m_loops; }
    [[nodiscard]] Ease ease() const noexcept { return m_ease; }
    [[nodiscard]] double elapsed() const noexcept { return m_position; } // seconds, delay included
    [[nodiscard]] const void* target() const noexcept { return m_target; }
    [[nodiscard]] bool unscaledTime() const noexcept { return m_unscaled; }
    // Delay plus every pass; infinity when endless.
    [[nodiscard]] double fullDuration() const noexcept;
    // True when this tween or a tween inside it has that target.
    [[nodiscard]] virtual bool hasTarget(const void* target) const noexcept { return target && m_target == target; }

protected:
    explicit Tween(float duration);

    // Reads the start values; once, when the delay has passed.
    virtual void onFirstStart() {}
    // Shows the tween at `time` seconds into pass `loop` (0 to duration).
    virtual void goTo(int loop, double time) = 0;
    [[nodiscard]] bool targetGone() const noexcept { return m_linked && m_life.expired(); }
    [[nodiscard]] bool runsBackwards(int loop) const noexcept { return m_loopType == LoopType::Yoyo && loop % 2 == 1; }
    void setDuration(float seconds) noexcept { m_duration = seconds; }

private:
    friend class Sequence;
    friend class TweenManager;

    // Moves to `position` seconds from the start; true when the end is reached.
    bool render(double position);
    // Marks the tween ended as completed and runs its callback.
    void finish();

    std::function<void()> m_onComplete;
    std::weak_ptr<const void> m_life;
    const void* m_target = nullptr;
    const Sequence* m_parent = nullptr; // set when appended to a sequence, which then runs it
    double m_position = 0.0;
    float m_duration;
    float m_delay = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = kDefaultEase;
    bool m_unscaled = false;
    bool m_linked = false;
    bool m_paused = false;
    bool m_started = false;
    bool m_ended = false;
    bool m_completed = false;
    bool m_fresh = true; // not yet stepped by the manager
};

// A tween of a value read and written through two functions; the value type
// needs `a + (b - a) * t` (float, vectors, colours) or is int (rounded).
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Throws std::invalid_argument for a missing function or a negative or non-finite duration.
    ValueTween(Getter getter, Setter setter, T end, float duration);

    [[nodiscard]] const T& startValue() const noexcept { return m_start; }
    [[nodiscard]] const T& endValue() const noexcept { return m_end; }

private:
    void onFirstStart() override { m_start = m_getter(); }
    void goTo(int loop, double time) override;

    Getter m_getter;
    Setter m_setter;
    T m_start{};
    T m_end;
};

} // namespace Engine
