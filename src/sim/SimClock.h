#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace Quenrix::Sim {

// The device time the simulator runs on, in milliseconds since the simulator's start.
// Thread-safe: read by every transport and worker thread.
class SimClock {
public:
    virtual ~SimClock() = default;
    virtual std::int64_t NowMs() const = 0;
    // Device milliseconds per real millisecond; 0 when device time moves only when it is
    // told to (then nothing is gained by waiting for it in real time).
    virtual double Rate() const { return 0; }
};

// Test clock: time moves only when the test advances it.
class ManualClock final : public SimClock {
public:
    std::int64_t NowMs() const override;
    void Advance(std::int64_t ms);

private:
    mutable std::mutex _lock; // guards _now
    std::int64_t _now = 0;
};

// Wall-clock time running `speed` times faster than real time; changing the speed keeps the
// device time continuous.
class RealClock final : public SimClock {
public:
    explicit RealClock(double speed = 1.0);
    std::int64_t NowMs() const override;
    // Ignores a speed that is not above 0.
    void SetSpeed(double speed);
    double Speed() const;
    double Rate() const override { return Speed(); }

private:
    using Steady = std::chrono::steady_clock;
    mutable std::mutex _lock; // guards the three fields below
    Steady::time_point _anchorReal;
    double _anchorDeviceMs = 0;
    double _speed;
};

} // namespace Quenrix::Sim
