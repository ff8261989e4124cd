#include "base/ResetEvent.h"

#include <algorithm>

namespace Quenrix {
namespace {

// Saturates, so that a "practically forever" time-out such as milliseconds::max() does not
// overflow the clock's nanoseconds; a negative one means "now".
std::chrono::steady_clock::time_point DeadlineAfter(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (timeout <= std::chrono::milliseconds::zero())
        return now;
    if (timeout
        >= std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max() - now))
        return Clock::time_point::max();
    return now + timeout;
}

} // namespace

ResetEvent::ResetEvent(bool isAutoReset, bool initiallySet)
    : autoReset(isAutoReset), signalled(initiallySet)
{
}

void ResetEvent::Set()
{
    std::lock_guard lock(mutex);
    signalled = true;
    // One release per Set for auto-reset; whoever is woken and finds the signal gone (taken by
    // a WaitAny or a newcomer) simply waits again.
    if (autoReset)
        wake.notify_one();
    else
        wake.notify_all();
    // Still under our mutex, so no registered waiter can unregister and vanish meanwhile.
    for (MultiWaiter* waiter : multiWaiters) {
        std::lock_guard waiterLock(waiter->mutex);
        waiter->signalled = true;
        waiter->wake.notify_one();
    }
}

void ResetEvent::Reset()
{
    std::lock_guard lock(mutex);
    signalled = false;
}

void ResetEvent::Wait()
{
    std::unique_lock lock(mutex);
    wake.wait(lock, [this] { return signalled; });
    TryAcquireLocked();
}

bool ResetEvent::WaitFor(std::chrono::milliseconds timeout)
{
    const auto deadline = DeadlineAfter(timeout);
    std::unique_lock lock(mutex);
    if (!wake.wait_until(lock, deadline, [this] { return signalled; }))
        return false;
    return TryAcquireLocked();
}

bool ResetEvent::TryAcquireLocked()
{
    if (!signalled)
        return false;
    if (autoReset)
        signalled = false;
    return true;
}

void ResetEvent::AddWaiter(MultiWaiter& waiter)
{
    std::lock_guard lock(mutex);
    multiWaiters.push_back(&waiter);
}

void ResetEvent::RemoveWaiter(MultiWaiter& waiter)
{
    std::lock_guard lock(mutex);
    // One entry per registration, so an event listed twice is also removed twice.
    const auto found = std::find(multiWaiters.begin(), multiWaiters.end(), &waiter);
    if (found != multiWaiters.end())
        multiWaiters.erase(found);
}

int WaitAny(std::initializer_list<ResetEvent*> events,
            std::optional<std::chrono::milliseconds> timeout)
{
    if (events.size() == 0)
        return -1;
    const auto deadline = DeadlineAfter(timeout.value_or(std::chrono::milliseconds::zero()));

    ResetEvent::MultiWaiter waiter;
    // Unregisters on every way out, including a registration that runs out of memory half-way.
    struct Registration {
        ResetEvent::MultiWaiter& waiter;
        std::vector<ResetEvent*> registered;
        ~Registration()
        {
            for (ResetEvent* event : registered)
                event->RemoveWaiter(waiter);
        }
    } registration{waiter, {}};
    registration.registered.reserve(events.size());
    for (ResetEvent* event : events) {
        event->AddWaiter(waiter);
        registration.registered.push_back(event);
    }

    for (;;) {
        // Cleared before the scan: a Set that the scan misses must come after this and will
        // raise the flag again, so the wait below cannot sleep through it.
        {
            std::lock_guard lock(waiter.mutex);
            waiter.signalled = false;
        }
        int index = 0;
        for (ResetEvent* event : events) {
            std::lock_guard lock(event->mutex);
            if (event->TryAcquireLocked())
                return index;
            ++index;
        }
        std::unique_lock lock(waiter.mutex);
        const auto raised = [&waiter] { return waiter.signalled; };
        if (!timeout)
            waiter.wake.wait(lock, raised);
        else if (!waiter.wake.wait_until(lock, deadline, raised))
            return -1;
    }
}

} // namespace Quenrix
