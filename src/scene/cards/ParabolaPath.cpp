/*
 * Computes a flight as a start velocity plus a constant vertical acceleration, so a position at
 * any time is one closed formula. Both Init variants check their input and fall back to
 * InitStraight, which uses the same formula with zero gravity. Each of the three ends in Rewind,
 * and setTime then moves the path along.
 */
#include "scene/cards/ParabolaPath.h"

#include <algorithm>
#include <cmath>

namespace HotFix_Common {

namespace {

bool Finite(const Engine::Vector3& v) noexcept
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void ParabolaPath::Init(const Engine::Vector3& start, const Engine::Vector3& end, float height, float gravity)
{
    const float top = std::max(start.y, end.y) + height;
    // Downwards gravity and an apex at or above both ends, strictly above one
    // of them: otherwise a square root of a negative or a flight of no time.
    const bool usable = Finite(start) && Finite(end) && std::isfinite(height) && std::isfinite(gravity) &&
        gravity < 0.0F && height >= 0.0F && (top > start.y || top > end.y);
    if (!usable) {
        InitStraight(start, end, height, 0.0F);
        return;
    }
    m_straight = false;
    // Each half is a fall from rest, t = sqrt(2 * drop / g). With start.y 0, end.y 15, height 5
    // and gravity -10 the top is 20: 2 s up, 1 s down, and a vertical start speed of 20.
    m_upTime = std::sqrt(-2.0F * (top - start.y) / gravity);
    m_downTime = std::sqrt(-2.0F * (top - end.y) / gravity);
    m_totalTime = m_upTime + m_downTime;
    m_velocityStart = {(end.x - start.x) / m_totalTime, -gravity * m_upTime, (end.z - start.z) / m_totalTime};
    m_start = start;
    m_end = end;
    m_height = height;
    m_gravity = gravity;
    Rewind();
}

void ParabolaPath::InitWithTime(const Engine::Vector3& start, const Engine::Vector3& end, float height, float time)
{
    const float top = std::max(start.y, end.y) + height;
    const float a = top - start.y;
    const float b = top - end.y;
    // The rise must be strictly positive because m_upTime is a divisor below; a zero drop is fine
    // and gives a down time of 0.
    const bool usable = Finite(start) && Finite(end) && std::isfinite(height) && std::isfinite(time) && time > 0.0F &&
        a > 0.0F && b >= 0.0F;
    if (!usable) {
        InitStraight(start, end, height, std::isfinite(time) ? time : 0.0F);
        return;
    }
    m_straight = false;
    m_totalTime = time;
    m_upTime = time * a / (a + b);
    m_downTime = time - m_upTime;
    m_gravity = -a / (m_upTime * m_upTime);
    m_velocityStart = {(end.x - start.x) / time, a / m_upTime, (end.z - start.z) / time};
    m_start = start;
    m_end = end;
    m_height = height;
    Rewind();
}

void ParabolaPath::InitStraight(const Engine::Vector3& start, const Engine::Vector3& end, float height, float time)
{
    m_straight = true;
    m_start = start;
    m_end = end;
    m_height = height;
    m_gravity = 0.0F;
    const Engine::Vector3 span = end - start;
    const float distance = span.magnitude();
    // Without a usable time, 20 units take 2 s; a distance that is not finite gives 0 s, and the
    // velocity then stays zero.
    m_totalTime = time > 0.0F ? time : (std::isfinite(distance) ? distance / kStraightSpeed : 0.0F);
    m_velocityStart = m_totalTime > 0.0F ? span / m_totalTime : Engine::Vector3{};
    m_upTime = 0.0F;
    m_downTime = m_totalTime;
    Rewind();
}

void ParabolaPath::Rewind() noexcept
{
    // Needs m_start set beforehand.
    m_time = 0.0F;
    m_position = m_start;
}

Engine::Vector3 ParabolaPath::GetPosition(float t) const noexcept
{
    if (t == 0.0F)
        return m_start;
    if (t == m_totalTime)
        return m_end;
    // Times outside the flight are not clamped here but extrapolated, so CurveShot can still look
    // ahead of the end.
    return m_start + m_velocityStart * t + Engine::Vector3{0.0F, m_gravity * t * t / 2.0F, 0.0F};
}

void ParabolaPath::setTime(float t) noexcept
{
    // Overshoot becomes exactly m_totalTime, which makes GetPosition return m_end itself and
    // finished() true.
    if (isClampStartEnd)
        t = std::clamp(t, 0.0F, m_totalTime);
    m_time = t;
    m_position = GetPosition(t);
}

} // namespace HotFix_Common
