#pragma once

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

namespace Quenrix {

class ResetEvent;

// Blocks until one of `events` is set, like .NET's WaitHandle.WaitAny, and returns its index.
// When several are set, the lowest index wins and only that event is acquired (an auto-reset
// one is cleared, the others keep their signal). Returns -1 when `timeout` passes first
// (nullopt waits forever; zero only polls) and at once for an empty list. The pointers must
// be non-null and the events must outlive the call; the same event may appear twice. Any
// thread may call it, and any number of threads may wait on the same events.
int WaitAny(std::initializer_list<ResetEvent*> events,
            std::optional<std::chrono::milliseconds> timeout = std::nullopt);

// The common part of AutoResetEvent and ManualResetEvent: a signal that threads wait for.
// The device access layer's workers wait on "destroy or wake" pairs of them (see WaitAny).
// Every member function may be called from any thread at any time; only destroying an event
// while a thread is still waiting on it is forbidden (owners join their workers first).
// Not copyable or movable: waiters hold its address.
class ResetEvent {
public:
    ResetEvent(const ResetEvent&) = delete;
    ResetEvent& operator=(const ResetEvent&) = delete;
    ResetEvent(ResetEvent&&) = delete;
    ResetEvent& operator=(ResetEvent&&) = delete;

    // Signals the event. Setting an event that is already set changes nothing: signals do not
    // accumulate.
    void Set();
    // Clears the signal.
    void Reset();
    // Blocks until the event is set (and, for an auto-reset event, acquires it).
    void Wait();
    // As Wait, but gives up after `timeout`; false on time-out. Zero or negative only polls.
    bool WaitFor(std::chrono::milliseconds timeout);

protected:
    ResetEvent(bool autoReset, bool initiallySet);
    // Not virtual: nothing owns an event through this base.
    ~ResetEvent() = default;

private:
    friend int WaitAny(std::initializer_list<ResetEvent*>,
                       std::optional<std::chrono::milliseconds>);

    // One WaitAny call, registered with each event it waits on, so that a Set of any of them
    // wakes it. Lives on the waiting thread's stack; events only reach it while it is
    // registered, and it unregisters under each event's mutex before it goes away.
    struct MultiWaiter {
        // Guards `signalled`; taken after an event's mutex, never before.
        std::mutex mutex;
        std::condition_variable wake;
        // Sticky: set by any Set since the waiter last cleared it before scanning its events.
        bool signalled = false;
    };

    void AddWaiter(MultiWaiter& waiter);
    void RemoveWaiter(MultiWaiter& waiter);
    // Takes the signal if there is one; the caller holds `mutex`.
    bool TryAcquireLocked();

    const bool autoReset;
    // Guards `signalled` and `multiWaiters`.
    std::mutex mutex;
    std::condition_variable wake;
    bool signalled;
    std::vector<MultiWaiter*> multiWaiters;
};

// Releases one waiter per Set and clears itself on that release; a Set with nobody waiting
// stays until the next wait takes it. Used to wake a worker for one more pass.
class AutoResetEvent final : public ResetEvent {
public:
    explicit AutoResetEvent(bool initiallySet = false) : ResetEvent(true, initiallySet) {}
};

// Stays set, releasing every waiter present and to come, until Reset. Used for "destroy"
// requests that every worker must see.
class ManualResetEvent final : public ResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : ResetEvent(false, initiallySet) {}
};

} // namespace Quenrix
