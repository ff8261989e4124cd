#include "base/ResetEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Long enough never to run out on a loaded machine unless a wake-up was really lost; the
// threaded tests then fail instead of hanging.
constexpr auto Patience = 5s;

// Waits with Patience as the time-out but counts only a prompt success: a waiter that nobody
// woke still finds the signal when its time-out expires, and that must fail the test rather
// than merely slow it down.
bool WaitPromptly(ResetEvent& event)
{
    const auto start = Clock::now();
    return event.WaitFor(Patience) && Clock::now() - start < Patience;
}

int WaitAnyPromptly(std::initializer_list<ResetEvent*> events)
{
    const auto start = Clock::now();
    const int index = WaitAny(events, Patience);
    return Clock::now() - start < Patience ? index : -1;
}

TEST(ResetEventTest, AutoResetIsConsumedByOneWaitManualStaysSet)
{
    AutoResetEvent autoEvent;
    ManualResetEvent manualEvent;
    ResetEvent* const events[] = {&autoEvent, &manualEvent};
    for (ResetEvent* event : events) {
        EXPECT_FALSE(event->WaitFor(0ms));
        // A Set with nobody waiting is kept; signals do not accumulate.
        event->Set();
        event->Set();
        EXPECT_TRUE(event->WaitFor(0ms));
    }
    EXPECT_FALSE(autoEvent.WaitFor(0ms));
    ASSERT_TRUE(manualEvent.WaitFor(0ms));
    manualEvent.Wait();
    EXPECT_TRUE(manualEvent.WaitFor(0ms));
    manualEvent.Reset();
    EXPECT_FALSE(manualEvent.WaitFor(0ms));
}

TEST(ResetEventTest, InitialStateIsHonoured)
{
    AutoResetEvent autoEvent(true);
    ManualResetEvent manualEvent(true);
    EXPECT_TRUE(autoEvent.WaitFor(0ms));
    EXPECT_FALSE(autoEvent.WaitFor(0ms));
    EXPECT_TRUE(manualEvent.WaitFor(0ms));
    EXPECT_TRUE(manualEvent.WaitFor(0ms));
}

TEST(ResetEventTest, WaitForTimesOutAfterTheGivenTime)
{
    AutoResetEvent event;
    const auto start = Clock::now();
    EXPECT_FALSE(event.WaitFor(30ms));
    EXPECT_GE(Clock::now() - start, 30ms);
}

TEST(ResetEventTest, ExtremeTimeOutsDoNotOverflow)
{
    AutoResetEvent event(true);
    EXPECT_TRUE(event.WaitFor(std::chrono::milliseconds::max()));
    EXPECT_FALSE(event.WaitFor(std::chrono::milliseconds::min()));
    ManualResetEvent manualEvent(true);
    EXPECT_EQ(WaitAny({&manualEvent}, std::chrono::milliseconds::max()), 0);
}

TEST(ResetEventTest, AutoResetReleasesOneWaiterPerSet)
{
    constexpr int waiters = 4;
    AutoResetEvent event;
    AutoResetEvent released;
    std::atomic<int> count{0};
    std::vector<std::jthread> threads;
    for (int i = 0; i < waiters; ++i) {
        threads.emplace_back([&, i] {
            // Half use the multi-event path, so both kinds of waiter compete for the signal.
            const bool woken = i % 2 == 0 ? WaitPromptly(event) : WaitAnyPromptly({&event}) == 0;
            if (woken)
                ++count;
            released.Set();
        });
    }
    event.Set();
    ASSERT_TRUE(WaitPromptly(released));
    // A second release would show up within this window.
    EXPECT_FALSE(released.WaitFor(30ms));
    EXPECT_EQ(count.load(), 1);
    for (int i = 1; i < waiters; ++i) {
        event.Set();
        ASSERT_TRUE(WaitPromptly(released));
    }
    threads.clear();
    EXPECT_EQ(count.load(), waiters);
}

TEST(ResetEventTest, ManualResetReleasesEveryWaiter)
{
    // Over many rounds some waiters are already blocked when Set comes, which is where
    // waking only one of them would show.
    constexpr int waiters = 4;
    constexpr int rounds = 300;
    ManualResetEvent event;
    std::barrier sync(waiters + 1);
    std::atomic<int> count{0};
    std::atomic<bool> failed{false};
    std::vector<std::jthread> threads;
    for (int i = 0; i < waiters; ++i) {
        threads.emplace_back([&, i] {
            for (int r = 0; r < rounds; ++r) {
                const bool woken =
                    i % 2 == 0 ? WaitPromptly(event) : WaitAnyPromptly({&event}) == 0;
                if (!woken)
                    failed = true;
                sync.arrive_and_wait(); // every waiter is through
                if (failed)
                    return;
                sync.arrive_and_wait(); // the event is reset
            }
        });
    }
    for (int r = 0; r < rounds; ++r) {
        event.Set();
        sync.arrive_and_wait();
        if (failed)
            break;
        ASSERT_TRUE(event.WaitFor(0ms)) << "a wait consumed the manual event";
        event.Reset();
        sync.arrive_and_wait();
    }
    threads.clear();
    EXPECT_FALSE(failed) << "a waiter was not released";
}

TEST(ResetEventTest, WaitAnyReturnsTheSetEvent)
{
    AutoResetEvent a, b, c;
    c.Set();
    EXPECT_EQ(WaitAny({&a, &b, &c}, 0ms), 2);
    EXPECT_FALSE(c.WaitFor(0ms)) << "the auto-reset event was not consumed";
}

TEST(ResetEventTest, WaitAnyPrefersTheLowestIndexAndConsumesOnlyThatEvent)
{
    ManualResetEvent destroy;
    AutoResetEvent wake;
    AutoResetEvent other;
    wake.Set();
    other.Set();
    EXPECT_EQ(WaitAny({&wake, &other}, 0ms), 0);
    EXPECT_EQ(WaitAny({&wake, &other}, 0ms), 1);
    EXPECT_EQ(WaitAny({&wake, &other}, 0ms), -1);

    // A set manual event keeps winning and keeps its signal.
    destroy.Set();
    wake.Set();
    EXPECT_EQ(WaitAny({&destroy, &wake}, 0ms), 0);
    EXPECT_EQ(WaitAny({&destroy, &wake}, 0ms), 0);
    EXPECT_TRUE(wake.WaitFor(0ms));
}

TEST(ResetEventTest, WaitAnyTimesOut)
{
    AutoResetEvent a;
    ManualResetEvent b;
    const auto start = Clock::now();
    EXPECT_EQ(WaitAny({&a, &b}, 30ms), -1);
    EXPECT_GE(Clock::now() - start, 30ms);
    EXPECT_EQ(WaitAny({}, 0ms), -1);
}

TEST(ResetEventTest, WaitAnyHandlesAnEventListedTwice)
{
    AutoResetEvent a, b;
    std::jthread setter([&] { b.Set(); });
    EXPECT_EQ(WaitAnyPromptly({&a, &b, &a}), 1);
    setter.join();
    // Both registrations of `a` must be gone: one left behind would be written through here.
    a.Set();
    EXPECT_EQ(WaitAny({&a}, 0ms), 0);
}

TEST(ResetEventTest, PingPongLosesNoWakeUp)
{
    constexpr int rounds = 10'000;
    AutoResetEvent ping, pong;
    std::atomic<bool> failed{false};
    std::jthread partner([&] {
        for (int i = 0; i < rounds && !failed; ++i) {
            if (!WaitPromptly(ping)) {
                failed = true;
                return;
            }
            pong.Set();
        }
    });
    for (int i = 0; i < rounds && !failed; ++i) {
        ping.Set();
        if (!WaitPromptly(pong))
            failed = true;
    }
    EXPECT_FALSE(failed);
}

// The setter reacts within moments of the worker finishing a pass, so its Set often lands
// while the worker is between scanning its events and going to sleep: the window in which a
// careless WaitAny loses a wake-up and then sleeps until its time-out.
TEST(ResetEventTest, SetDuringTheStartOfWaitAnyIsNotLost)
{
    constexpr int rounds = 10'000;
    ManualResetEvent destroy;
    AutoResetEvent wake;
    std::atomic<int> passes{0};
    std::atomic<bool> workerEnded{false};
    std::jthread worker([&] {
        while (WaitAnyPromptly({&destroy, &wake}) == 1)
            ++passes;
        workerEnded = true;
    });
    for (int r = 0; r < rounds && !workerEnded; ++r) {
        wake.Set();
        // Spinning instead of blocking keeps the next Set close behind the worker.
        while (passes.load() <= r && !workerEnded)
            std::this_thread::yield();
    }
    destroy.Set();
    worker.join();
    EXPECT_EQ(passes.load(), rounds);
}

// The shape of the device workers: each loops on WaitAny({destroy, wake}) while another
// thread wakes it; every wake must be seen and the destroy request must end it.
TEST(ResetEventTest, ManySettersWakeOneWaitAnyWorker)
{
    constexpr int setters = 4;
    constexpr int roundsPerSetter = 2'500;
    ManualResetEvent destroy;
    std::array<AutoResetEvent, setters> wake;
    std::array<AutoResetEvent, setters> done;
    int handled = 0;
    bool workerTimedOut = false;

    std::jthread worker([&] {
        for (;;) {
            const int index = WaitAnyPromptly({&destroy, &wake[0], &wake[1], &wake[2], &wake[3]});
            if (index == 0)
                return;
            if (index < 0) {
                workerTimedOut = true;
                return;
            }
            ++handled;
            done[static_cast<std::size_t>(index - 1)].Set();
        }
    });
    std::atomic<int> acknowledged{0};
    {
        std::vector<std::jthread> threads;
        for (std::size_t s = 0; s < setters; ++s) {
            threads.emplace_back([&, s] {
                for (int r = 0; r < roundsPerSetter; ++r) {
                    wake[s].Set();
                    if (!WaitPromptly(done[s]))
                        return;
                    ++acknowledged;
                }
            });
        }
    }
    destroy.Set();
    worker.join();
    EXPECT_FALSE(workerTimedOut);
    EXPECT_EQ(acknowledged.load(), setters * roundsPerSetter);
    EXPECT_EQ(handled, setters * roundsPerSetter);
}

} // namespace
} // namespace Quenrix
