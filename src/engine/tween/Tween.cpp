/*
 * Turns a position in seconds, delay included, into a pass number and a time within that pass,
 * which goTo() then shows. ValueTween does so by blending its start and end values along the ease
 * curve and handing the result to its setter. render() just reports that the end is reached; its
 * caller must follow with finish(), which sets the end flags and runs the completion callback.
 */
#include "engine/tween/Tween.h"

#include "engine/Color.h"
#include "engine/Log.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

float lerpValue(float a, float b, float t) noexcept { return a + (b - a) * t; }
int lerpValue(int a, int b, float t) noexcept
{
    // Worked in double so that the difference of two distant ints cannot overflow. Halves round
    // away from zero: 0 to 5 at t = 0.5 gives 3.
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    return static_cast<int>(std::lround(v));
}
Vector2 lerpValue(const Vector2& a, const Vector2& b, float t) noexcept { return a + (b - a) * t; }
Vector3 lerpValue(const Vector3& a, const Vector3& b, float t) noexcept { return a + (b - a) * t; }
Color lerpValue(const Color& a, const Color& b, float t) noexcept
{
    return {lerpValue(a.r, b.r, t), lerpValue(a.g, b.g, t), lerpValue(a.b, b.b, t), lerpValue(a.a, b.a, t)};
}

void checkSeconds(const char* what, float seconds)
{
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(seconds));
}

} // namespace

Tween::Tween(float duration) : m_duration(duration) { checkSeconds("Tween duration", duration); }

Tween& Tween::setDelay(float seconds)
{
    checkSeconds("Tween::setDelay", seconds);
    m_delay = seconds;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type)
{
    // -1 means endless; zero and lower counts are refused.
    if (loops == 0 || loops < -1)
        throw std::invalid_argument("Tween::setLoops: " + std::to_string(loops));
    m_loops = loops;
    m_loopType = type;
    return *this;
}

double Tween::fullDuration() const noexcept
{
    if (m_loops < 0)
        return std::numeric_limits<double>::infinity();
    // The delay is waited once, not per pass: 0.5 s and three passes of 2 s make 6.5 s.
    return static_cast<double>(m_delay) + static_cast<double>(m_duration) * m_loops;
}

bool Tween::render(double position)
{
    m_position = position;
    if (position < m_delay)
        return false;
    if (!m_started) {
        m_started = true;
        onFirstStart();
    }
    const double local = position - m_delay;
    const double pass = m_duration;
    if (pass <= 0.0) {
        // A zero-length tween shows its end at once; looping it would never advance.
        goTo(m_loops > 0 ? m_loops - 1 : 0, 0.0);
        return true;
    }
    // Holds the end on the last pass. With three passes of 2 s, a local time of 6 would otherwise
    // become the start of a fourth.
    if (m_loops > 0 && local >= pass * m_loops) {
        goTo(m_loops - 1, pass);
        return true;
    }
    // With passes of 2 s, a local time of 5 is pass 2 (counted from 0) at 1 s.
    const double loop = std::floor(local / pass);
    goTo(static_cast<int>(loop), local - loop * pass);
    return false;
}

void Tween::finish()
{
    if (m_ended)
        return;
    // Set before the callback, so that calling complete() or kill() from inside it does not run it
    // again.
    m_ended = true;
    m_completed = true;
    if (!m_onComplete)
        return;
    try {
        m_onComplete();
    } catch (const std::exception& e) {
        Log::error(std::string("Tween completion callback failed: ") + e.what());
    } catch (...) {
        Log::error("Tween completion callback failed: an exception of unknown type");
    }
}

void Tween::complete()
{
    if (m_ended)
        return;
    // With the target gone nothing is shown, but finish() below still runs the completion
    // callback.
    if (!targetGone()) {
        if (m_loops < 0) {
            // Endless: the end of the pass it is in.
            const double local = m_position > m_delay ? m_position - m_delay : 0.0;
            const double loop = m_duration > 0.0f ? std::floor(local / m_duration) : 0.0;
            // Stops just short of the boundary, where render() would move on to the next pass;
            // goTo() then shows the exact end. At 5 s into passes of 2 s, that is the end of pass
            // 2.
            render(m_delay + (loop + 1.0) * m_duration - 1e-9);
            goTo(static_cast<int>(loop), m_duration);
        } else {
            render(fullDuration());
        }
    }
    finish();
}

void Tween::kill(bool complete)
{
    if (complete)
        this->complete();
    // Without `complete` this alone ends the tween: no callback runs and the value stays where it
    // was.
    m_ended = true;
}

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, T end, float duration)
    : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(std::move(end))
{
    if (!m_getter || !m_setter)
        throw std::invalid_argument("ValueTween: a getter and a setter are needed");
}

template <class T>
void ValueTween<T>::goTo(int loop, double time)
{
    if (targetGone())
        return;
    // A zero-length tween takes its end value, which also avoids dividing by zero.
    float t = duration() > 0.0f ? static_cast<float>(time / duration()) : 1.0f;
    if (runsBackwards(loop))
        t = 1.0f - t;
    m_setter(lerpValue(m_start, m_end, evaluateEase(ease(), t)));
}

// The constructor and goTo() are defined in this source, so another value type needs a line here
// and a lerpValue() overload.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;

} // namespace Engine
