// The console over an access layer whose discovery and workers run on their own threads, as
// in the window: answers come back from two masters' workers while they poll and record the
// trace, collected on this (the UI) thread.
#include "app/screens/console/ConsolePresenter.h"

#include "app/services/Scheduler.h"
#include "protocol/QuenrixMultiThread.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;

TEST(ConsoleThreaded, AnswersFromWorkersThreadsWhileTheyPollAndTrace)
{
    // Two clusters of three devices give the six that the discovery wait below counts before it
    // lets the test go on.
    Sim::SimConfig config;
    config.clusters = 2;
    config.devicesPerCluster = 3;
    auto clock = std::make_shared<Sim::ManualClock>();
    auto sim = std::make_shared<Sim::Simulator>(config, clock);
    clock->Advance(10'000);
    // The factory hands out a new transacter on each call, and they share the one simulator, which
    // the captured pointer keeps alive.
    QuenrixMultiThread threaded(
        [sim] { return std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)); },
        true);
    threaded.Interval = 20;
    LayerConsoleLink link(threaded);
    ASSERT_TRUE(Testing::PollUntil([&] { return link.Devices().size() == 6; }, 5ms, 10s));

    ManualScheduler scheduler;
    ConsolePresenter console(scheduler, link);
    console.Show();
    console.ClickedTrace(true);
    // With three devices to a cluster, indexes 1 and 4 are meant to land on different masters, so
    // both workers have to answer.
    for (const int device : {1, 4}) {
        ASSERT_TRUE(console.SelectDeviceKey(link.Devices()[static_cast<std::size_t>(device)].key));
        ASSERT_TRUE(console.SelectCommandName("GET_DEVICE_INFO"));
        console.ClickedSend();
        // Between checks the pump sleeps 2 ms so the workers can run, then moves the presenter's
        // virtual time by a fiftieth of its poll interval. One poll therefore takes about 50
        // passes, or at least 100 ms of real time.
        ASSERT_TRUE(Testing::WaitUntil([&] { return !console.CurrentView().busy; },
                                       [&] {
                                           std::this_thread::sleep_for(2ms);
                                           scheduler.Advance(ConsolePresenter::kAnswerPollSeconds
                                                             / 50);
                                       },
                                       10s));
        ASSERT_TRUE(console.LastOutcome());
        EXPECT_EQ(console.LastOutcome()->result, 0);
        EXPECT_EQ(console.LastOutcome()->fields.size(), 12u);
        EXPECT_GE(console.LastOutcome()->reports.size(), 2u);
    }
    ASSERT_TRUE(
        Testing::PollUntil([] { return ReportTrace::Global().Links().size() == 2; }, 5ms, 10s));
    // The trace is global to the process, so it is switched off and emptied at the end. Links left
    // in it would count in another test that checks its size.
    console.ClickedTrace(false);
    threaded.Clear();
    ReportTrace::Global().Clear();
}

} // namespace
} // namespace Quenrix
