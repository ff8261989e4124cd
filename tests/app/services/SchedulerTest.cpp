// The virtual clock the timed logic is tested on, and the Qt scheduler it stands in for.
#include "app/services/Scheduler.h"
#include "support/QtWaitUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;

TEST(ManualScheduler, RunsDueTasksInTimeOrderAtTheirOwnTime)
{
    // The argument is the Unix time at which Now() is 0, so UnixNow() is 1000 plus Now(): 1002.4
    // once the clock stands at 2.4.
    ManualScheduler clock(1000.0);
    std::vector<std::string> log;
    // Each task reads the clock while it runs, so the log shows a task's own due time and not the
    // time Advance is heading for.
    auto note = [&](const char* what) {
        return [&log, &clock, what] {
            log.push_back(what + std::string("@") + std::to_string(clock.Now()));
        };
    };
    clock.RunOnce(QStringLiteral("late"), 2.0, note("late"));
    clock.RunOnce(QStringLiteral("soon"), 0.5, note("soon"));
    clock.RunEvery(QStringLiteral("tick"), 1.0, note("tick"));
    clock.RunOnce({}, 0.5, note("anonymous")); // same due time: in the order scheduled
    clock.Advance(0.4);
    EXPECT_TRUE(log.empty());
    // One step from 0.4 to 2.4 takes in the tick twice, at 1.0 and 2.0; at 2.0 "late" goes first,
    // and the tick due at 3.0 stays out.
    clock.Advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"soon@0.500000", "anonymous@0.500000", "tick@1.000000",
                                             "late@2.000000", "tick@2.000000"}));
    EXPECT_DOUBLE_EQ(clock.Now(), 2.4);
    EXPECT_DOUBLE_EQ(clock.UnixNow(), 1002.4);
}

TEST(ManualScheduler, SameNameReplacesAndCancelStops)
{
    ManualScheduler clock;
    int first = 0;
    int second = 0;
    int ticks = 0;
    clock.RunOnce(QStringLiteral("retry"), 1.0, [&] { ++first; });
    clock.RunOnce(QStringLiteral("retry"), 3.0, [&] { ++second; });
    clock.RunEvery(QStringLiteral("watch"), 0.2, [&] {
        if (++ticks == 3)
            clock.Cancel(QStringLiteral("watch")); // a task may end itself
    });
    clock.Advance(5.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(clock.IsScheduled(QStringLiteral("watch")));
    // A task that schedules itself again runs again, not twice in one step.
    int chained = 0;
    // The lambda refers to the variable it is stored in, so that variable must outlive every
    // pending run of the chain.
    std::function<void()> again = [&] {
        if (++chained < 4)
            clock.RunOnce(QStringLiteral("chain"), 0.3, again);
    };
    clock.RunOnce(QStringLiteral("chain"), 0.3, again);
    // The clock already stands at 5.0, so runs fall at 5.3 and 5.6 and the third, due at 5.9, lies
    // beyond 5.65.
    clock.Advance(0.65);
    EXPECT_EQ(chained, 2);
    clock.Advance(10);
    EXPECT_EQ(chained, 4);
    EXPECT_EQ(clock.Pending(), 0u);
}

TEST(QtScheduler, RunsOnTheEventLoop)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QtScheduler scheduler;
    int once = 0;
    int every = 0;
    int cancelled = 0;
    scheduler.RunOnce(QStringLiteral("once"), 0, [&] { ++once; });
    // Even with no delay the task waits for the event loop, which leaves Cancel time to stop it.
    scheduler.RunOnce(QStringLiteral("never"), 0, [&] { ++cancelled; });
    scheduler.Cancel(QStringLiteral("never"));
    scheduler.RunEvery(QStringLiteral("every"), 0.001, [&] {
        if (++every == 3)
            scheduler.Cancel(QStringLiteral("every"));
    });
    // The condition uses >= so that a surplus run also ends the wait and then fails the exact
    // counts below, as a timeout would.
    Testing::WaitOnEventLoop([&] { return once >= 1 && every >= 3; }, 5s, 50);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 3);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(scheduler.IsScheduled(QStringLiteral("once")));
    EXPECT_FALSE(scheduler.IsScheduled(QStringLiteral("every")));
    EXPECT_GT(scheduler.UnixNow(), 1.7e9);
}

} // namespace
} // namespace Quenrix
