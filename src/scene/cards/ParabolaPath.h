#pragma once
// A flight from one point to another along a parabola in world units and
// seconds: the card-place flight, the curved placement line and the
// projectile views. A plain value, made per flight or per line refresh.
//
// Values that give no parabola (a gravity that is not downwards, an apex
// below the higher end, a flight time that is not positive, anything not
// finite) would give NaN times or a path that ends at once; such a path flies
// straight instead: a line from start to end over the given time, or at
// kStraightSpeed when there is no usable time. straight() tells which.

#include "engine/Vector3.h"

namespace HotFix_Common {

class ParabolaPath {
public:
    // World units a second of a straight path that has no usable time.
    static constexpr float kStraightSpeed = 10.0F;

    ParabolaPath() = default;
    ParabolaPath(const Engine::Vector3& start, const Engine::Vector3& end, float height, float gravity)
    {
        Init(start, end, height, gravity);
    }

    // The apex `height` above the higher end, under `gravity` (negative:
    // downwards); the times follow from the fall.
    void Init(const Engine::Vector3& start, const Engine::Vector3& end, float height, float gravity);
    // The flight takes `time` seconds; the gravity follows from the rise to
    // the apex. The highest point is start.y + a / 2 (a = apex - start.y) and
    // the path meets `end` at `time` only when both ends are at one height;
    // GetPosition(totalTime) is `end` itself.
    void InitWithTime(const Engine::Vector3& start, const Engine::Vector3& end, float height, float time);

    // The start at t = 0 exactly, the end at t = totalTime exactly.
    [[nodiscard]] Engine::Vector3 GetPosition(float t) const noexcept;

    [[nodiscard]] float time() const noexcept { return m_time; }
    // Clamped into [0, totalTime] when isClampStartEnd; position follows.
    void setTime(float t) noexcept;

    [[nodiscard]] const Engine::Vector3& start() const noexcept { return m_start; }
    [[nodiscard]] const Engine::Vector3& end() const noexcept { return m_end; }
    [[nodiscard]] float height() const noexcept { return m_height; }
    [[nodiscard]] float gravity() const noexcept { return m_gravity; }
    [[nodiscard]] float upTime() const noexcept { return m_upTime; }
    [[nodiscard]] float downTime() const noexcept { return m_downTime; }
    [[nodiscard]] float totalTime() const noexcept { return m_totalTime; }
    [[nodiscard]] const Engine::Vector3& velocityStart() const noexcept { return m_velocityStart; }
    [[nodiscard]] const Engine::Vector3& position() const noexcept { return m_position; }
    [[nodiscard]] Engine::Vector3 top() const noexcept { return GetPosition(m_upTime); }
    // The values gave no parabola: the path is a straight line.
    [[nodiscard]] bool straight() const noexcept { return m_straight; }
    // The time has reached the end of the flight.
    [[nodiscard]] bool finished() const noexcept { return m_time >= m_totalTime; }

    bool isClampStartEnd = false;

private:
    // A line from start to end over `time` (kStraightSpeed when not positive).
    void InitStraight(const Engine::Vector3& start, const Engine::Vector3& end, float height, float time);
    void Rewind() noexcept;

    Engine::Vector3 m_start{};
    Engine::Vector3 m_end{};
    float m_height = 0.0F;    // world units above the higher end
    float m_gravity = 0.0F;   // world units / s², negative: downwards
    float m_upTime = 0.0F;    // seconds from start to apex
    float m_downTime = 0.0F;  // seconds from apex to end
    float m_totalTime = 0.0F; // seconds
    Engine::Vector3 m_velocityStart{};
    Engine::Vector3 m_position{};
    float m_time = 0.0F; // seconds
    bool m_straight = false;
};

} // namespace HotFix_Common
