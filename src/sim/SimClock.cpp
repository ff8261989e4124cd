/*
 * Device time comes either from a counter moved by hand or from a steady clock scaled by a speed,
 * counted from a pair of real and device time that each speed change renews.
 */
#include "sim/SimClock.h"

#include <cmath>

namespace Quenrix::Sim {

std::int64_t ManualClock::NowMs() const
{
    std::lock_guard guard(_lock);
    return _now;
}

void ManualClock::Advance(std::int64_t ms)
{
    std::lock_guard guard(_lock);
    _now += ms;
}

RealClock::RealClock(double speed) : _anchorReal(Steady::now()), _speed(speed > 0 ? speed : 1.0)
{
}

std::int64_t RealClock::NowMs() const
{
    std::lock_guard guard(_lock);
    const std::chrono::duration<double, std::milli> real = Steady::now() - _anchorReal;
    return static_cast<std::int64_t>(std::floor(_anchorDeviceMs + real.count() * _speed));
}

void RealClock::SetSpeed(double speed)
{
    if (!(speed > 0))
        return;
    std::lock_guard guard(_lock);
    // Re-anchor at the current device time so the new rate applies from now on only.
    const auto now = Steady::now();
    const std::chrono::duration<double, std::milli> real = now - _anchorReal;
    // Ten real seconds at speed 60 add 600000 ms here; later readings add only the time since the
    // new anchor.
    _anchorDeviceMs += real.count() * _speed;
    _anchorReal = now;
    _speed = speed;
}

double RealClock::Speed() const
{
    std::lock_guard guard(_lock);
    return _speed;
}

} // namespace Quenrix::Sim
