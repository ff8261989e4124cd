#pragma once

// Waiting in tests for what other threads, processes or an event loop bring about: a condition
// checked with a step between the checks, until it holds or a wall-clock limit passes. No Qt
// here (the device SDK's tests build without it); QtWaitUntil.h has the event-loop step.
// Virtual-clock rigs do not wait: their own loops advance the clock a step at a time.
#include <chrono>
#include <thread>

namespace Quenrix::Testing {

// Runs `step` until `condition` holds or `limit` has passed; whether it held. The condition is
// checked before the first step and after each one, never once the limit is seen passed, so a
// condition with a side effect (reaping a child, say) runs once more than the steps do.
template <typename Condition, typename Step>
bool WaitUntil(Condition&& condition, Step&& step, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        step();
    }
    return true;
}

// Checks `condition` every `interval` until it holds or `limit` has passed; whether it held.
template <typename Condition>
bool PollUntil(Condition&& condition, std::chrono::milliseconds interval,
               std::chrono::milliseconds limit)
{
    return WaitUntil(
        condition, [interval] { std::this_thread::sleep_for(interval); }, limit);
}

} // namespace Quenrix::Testing
