#pragma once
// The runtime's time source: a monotonic clock for frame times and the
// device's calendar clock. SystemClock reads the machine; ManualClock is
// stepped by hand, so tests drive frames, routines and delays exactly.

namespace Engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic clock from an arbitrary origin.
    [[nodiscard]] virtual double realtime() const = 0;
    // The device's current time in seconds since 1970-01-01 UTC.
    [[nodiscard]] virtual double utcNow() const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] double realtime() const override;
    [[nodiscard]] double utcNow() const override;
};

// Not thread-safe: step it on the thread that runs the frames.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double utcStart = 1'700'000'000.0) noexcept : m_utc(utcStart) {}

    // Moves both clocks forward by `seconds`.
    void advance(double seconds) noexcept
    {
        m_realtime += seconds;
        m_utc += seconds;
    }
    void setUtc(double secondsSince1970) noexcept { m_utc = secondsSince1970; }

    [[nodiscard]] double realtime() const override { return m_realtime; }
    [[nodiscard]] double utcNow() const override { return m_utc; }

private:
    double m_realtime = 0.0;
    double m_utc;
};

} // namespace Engine
