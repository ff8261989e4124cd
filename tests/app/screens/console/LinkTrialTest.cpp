/*
 * Drives a link trial through scan, connect, subscribe and one command against a simulated
 * Bluetooth central, with time moving only when a test advances the scheduler. The central and the
 * trial share that scheduler, so step durations can be compared with the trial's constants to
 * within 0.02 s. A scan has to come first, because a try names its device by index in the scanned
 * list. The tests read the outcome from the trial's view and count its finished callbacks.
 */
#include "app/screens/console/LinkTrial.h"

#include "app/services/Scheduler.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "transports/SimulatedBleCentral.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quenrix {
namespace {

using State = LinkTrial::StepState;

// Two simulated masters advertising as peripherals (and the foreign device), on virtual time.
class LinkTrialTest : public ::testing::Test {
protected:
    LinkTrialTest()
        : clock(std::make_shared<Sim::ManualClock>()),
          sim(std::make_shared<Sim::Simulator>(Fleet(), clock)), central(scheduler, sim),
          trial(scheduler, central)
    {
        clock->Advance(10'000);
        trial.finished = [this] { ++finished; };
    }

    // One device per cluster makes the two masters that should pass the filter. It is static
    // because the constructor's initializer list calls it while the fixture is still being built.
    static Sim::SimConfig Fleet()
    {
        Sim::SimConfig config;
        config.clusters = 2;
        config.devicesPerCluster = 1;
        return config;
    }

    // Small steps let a timer set by an earlier timer start close to its due time, which keeps the
    // measured seconds within the 0.02 tolerance. The simulator's own clock is not moved here.
    void Advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.01)
            scheduler.Advance(0.01);
    }

    // Steps are numbered 0 scan, 1 connect, 2 subscribe and 3 command.
    State StepState(int i) const
    {
        return trial.CurrentView().steps[static_cast<std::size_t>(i)].state;
    }

    ManualScheduler scheduler;
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    SimulatedBleCentral central;
    LinkTrial trial;
    int finished = 0;
};

TEST_F(LinkTrialTest, ScanConnectSubscribeAndOneCommandEachWithItsTime)
{
    trial.ClickedScan();
    EXPECT_EQ(StepState(0), State::Running);
    Advance(LinkTrial::kScanSeconds + 0.1);
    // The view is held by reference on purpose: the later checks on its steps and info read it
    // after the trial has moved on.
    const LinkTrial::View& v = trial.CurrentView();
    ASSERT_EQ(StepState(0), State::Passed);
    EXPECT_EQ(v.steps[0].detail, QStringLiteral("2"));
    EXPECT_NEAR(v.steps[0].seconds, LinkTrial::kScanSeconds, 0.02);
    ASSERT_EQ(v.devices.size(), 3u); // the foreign device is listed, but not as ours
    int ours = 0;
    for (const LinkTrial::Advertised& d : v.devices) {
        ours += d.passesFilter ? 1 : 0;
        EXPECT_EQ(d.rssi, central.SignalStrength(d.address));
        EXPECT_LT(d.rssi, 0);
    }
    EXPECT_EQ(ours, 2);
    EXPECT_FALSE(central.IsScanning());
    EXPECT_FALSE(v.running);

    // The foreign device may stand anywhere in the list, so the first entry that passes the filter
    // is looked up.
    int index = 0;
    while (!v.devices[static_cast<std::size_t>(index)].passesFilter)
        ++index;
    trial.ClickedTry(index);
    Advance(2);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(StepState(i), State::Passed)
            << i << " " << v.steps[static_cast<std::size_t>(i)].detail.toStdString();
    EXPECT_NEAR(v.steps[1].seconds, 0.4, 0.02); // the central's connect delay
    EXPECT_GT(v.steps[3].seconds, 0);
    ASSERT_TRUE(v.info);
    EXPECT_NE(v.info->nSerial, 0u);
    EXPECT_EQ(v.info->szMfgSerial.size(), 9u);
    EXPECT_FALSE(central.IsConnected(v.devices[static_cast<std::size_t>(index)].address))
        << "the trial hands the link back";
    EXPECT_EQ(finished, 1);
}

TEST_F(LinkTrialTest, AStepThatFailsEndsTheTrialThere)
{
    trial.ClickedScan();
    Advance(LinkTrial::kScanSeconds + 0.1);
    const LinkTrial::View& v = trial.CurrentView();
    // There is a single foreign device, so if entry 0 is not ours, entry 1 is.
    const int first = v.devices[0].passesFilter ? 0 : 1;

    // A device that hangs: connected and subscribed, but the command is never answered.
    central.SetAnswering(false);
    trial.ClickedTry(first);
    Advance(3);
    EXPECT_EQ(StepState(1), State::Passed);
    EXPECT_EQ(StepState(2), State::Passed);
    EXPECT_EQ(StepState(3), State::Failed);
    EXPECT_EQ(v.steps[3].detail, QStringLiteral("trial timed out"));
    EXPECT_NEAR(v.steps[3].seconds, LinkTrial::kAnswerTimeout, 0.02);
    EXPECT_FALSE(v.info);
    EXPECT_EQ(finished, 1);

    // A device out of range: the connect times out and nothing after it runs.
    central.SetAnswering(true);
    ASSERT_TRUE(central.DropLink(v.devices[static_cast<std::size_t>(first)].address));
    trial.ClickedTry(first);
    Advance(LinkTrial::kConnectTimeout + 0.1);
    EXPECT_EQ(StepState(1), State::Failed);
    EXPECT_EQ(StepState(2), State::Waiting);
    EXPECT_EQ(StepState(3), State::Waiting);
    // The count rises once for each try that ends, passed or failed. A scan that completes does
    // not raise it, but the stopped scan below does.
    EXPECT_EQ(finished, 2);

    // Stopped while scanning.
    trial.ClickedScan();
    Advance(0.5);
    trial.ClickedStop();
    EXPECT_EQ(StepState(0), State::Failed);
    EXPECT_FALSE(central.IsScanning());
    EXPECT_EQ(finished, 3);
}

} // namespace
} // namespace Quenrix
