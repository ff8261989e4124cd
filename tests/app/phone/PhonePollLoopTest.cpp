// The phone's poll loop against the simulated central on a virtual clock: the enumeration
// and its repeat, the poll period by the devices kept, the silent device, the re-sent stop,
// the switched-off location service and the changed cluster.
#include "PhoneRig.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>

namespace Quenrix {
namespace {

using Testing::PhoneRig;

// Command numbers as they stand in byte 7 of a written request, right behind the seven-byte
// header.
constexpr std::uint8_t kEnumerate = 53;
// Starting and stopping a test share this number and differ in the byte after it, so a count of it
// covers both.
constexpr std::uint8_t kSetTestState = 5;

// Counts over the whole life of the rig, so tests take a count first and compare the difference.
// The recorder stores a request before passing it on, so requests to a silent device count too.
int Requests(const PhoneRig& rig, std::uint8_t command)
{
    return static_cast<int>(std::count_if(
        rig.central.writes.begin(), rig.central.writes.end(), [&](const QByteArray& w) {
            // The size check keeps the index inside short buffers. The cast matters where char is
            // signed, since a command above 127 would otherwise never match.
            return w.size() > 7 && static_cast<std::uint8_t>(w[7]) == command;
        }));
}

class PhonePollLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
    }

    // Device time runs ten times faster than the scheduler here, so one 0.01 s step moves the
    // devices by 100 ms. The debug flag is set before Start so that it already holds for the first
    // enumeration.
    void Open(int devices, bool debug = false)
    {
        rig = std::make_unique<PhoneRig>(Sim::SimConfig{1, devices, 1.0, 3, 0, {}}, 10);
        rig->session->debug = debug;
        rig->Start();
    }

    // Nothing here clicks connect: the rig does so while it advances, as long as autoConnect is
    // on. The guard is virtual seconds, not real ones.
    bool Connected(double guard = 10)
    {
        return rig->RunUntil([&] { return rig->session->Link().isConnected; }, guard);
    }

    // Waits for both the device count and an online element with a serial, since tests go on to
    // use either.
    bool Enumerated(double guard = 10)
    {
        return rig->RunUntil([&] { return Core().state.cntDevices > 0 && rig->Element(); }, guard);
    }

    // The reference belongs to the current rig and dangles once Open replaces it.
    CoreDesktop& Core() { return rig->session->Core(); }

    std::unique_ptr<PhoneRig> rig;
};

// The expected periods fit half a second per kept device plus half a second: 1 kept gives 1.0, 3
// give 2.0, 5 give 3.0. Without debug only one of three devices is kept, so the period stays at
// 1.0.
TEST_F(PhonePollLoop, ThePollPeriodFollowsTheDevicesKept)
{
    struct Case {
        int devices;
        bool debug;
        int kept;
        double period;
    };
    for (const Case c : {Case{1, false, 1, 1.0}, Case{3, false, 1, 1.0}, Case{3, true, 3, 2.0},
                         Case{5, true, 5, 3.0}}) {
        SCOPED_TRACE(testing::Message() << c.devices << " devices, debug " << c.debug);
        Open(c.devices, c.debug);
        // The period before any device is known, which the enumeration then replaces.
        EXPECT_EQ(Core().currentUpdateTime, 3.0);
        ASSERT_TRUE(Connected());
        ASSERT_TRUE(Enumerated());
        EXPECT_EQ(Core().state.cntDevices, c.kept);
        EXPECT_EQ(Core().currentUpdateTime, c.period);
        EXPECT_EQ(Core().isSingleMobile, c.kept == 1);
        // Every kept device answers its status within a poll.
        ASSERT_TRUE(rig->RunUntil(
            [&] {
                // Counted afresh on every call, because a device may come online at any step. For
                // five kept devices the wait is at most 2 * 3.0 + 1 = 7 s.
                int online = 0;
                for (const auto& [uid, el] : rig->session->Clusters().CurrentGadgets())
                    online += el && el->isOnline && !uid.isEmpty();
                return online == c.kept;
            },
            2 * c.period + 1));
    }
}

TEST_F(PhonePollLoop, ADeviceThatStopsAnsweringIsDroppedOnTheThirtyFirstSilentPoll)
{
    Open(1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(Enumerated());
    // With the automatic click left on, the rig would reconnect after a drop and hide it.
    rig->autoConnect = false;
    int most = 0;
    // A thousand steps of 0.01 s make ten seconds of healthy polling. The counter is sampled at
    // each step because a peak between polls could be gone by the end.
    for (int i = 0; i < 1000; ++i) {
        rig->Advance(PhoneRig::kStep);
        most = std::max(most, Core().missedStatusCounter);
    }
    EXPECT_LE(most, 1);
    EXPECT_TRUE(rig->session->Link().isConnected);

    rig->simulated.SetAnswering(false);
    const double silentFrom = rig->scheduler.Now();
    ASSERT_TRUE(rig->RunUntil([&] { return !rig->session->Link().isConnected; }, 40));
    const double silent = rig->scheduler.Now() - silentFrom;
    // At one poll a second the thirty-first silent poll falls just past 30 s; the upper bound
    // leaves room for where in the period the silence began.
    EXPECT_GT(silent, 30.0);
    EXPECT_LT(silent, 33.0);
    std::vector<QString> serials;
    rig->session->Engine().GetClusters(serials);
    // After the drop the engine still lists one cluster, but with a blank serial.
    ASSERT_EQ(serials.size(), 1u);
    EXPECT_TRUE(serials.front().isEmpty());
}

TEST_F(PhonePollLoop, AnUnansweredEnumerationIsAskedAgainEverySixTenthsOfASecond)
{
    Open(1);
    ASSERT_TRUE(rig->RunUntil(
        [&] {
            // The device is silenced from inside the condition, which runs before every step, so
            // it is mute as soon as the link is seen up and the first enumeration stays
            // unanswered.
            if (rig->session->Link().isConnected)
                rig->simulated.SetAnswering(false);
            return Requests(*rig, kEnumerate) > 0;
        },
        10));
    const int first = Requests(*rig, kEnumerate);
    rig->Advance(3.0);
    // 3.0 s holds five intervals of 0.6 s; four are accepted because the window need not line up
    // with the repeats.
    EXPECT_GE(Requests(*rig, kEnumerate) - first, 4);
    EXPECT_LE(Requests(*rig, kEnumerate) - first, 5);
    EXPECT_EQ(Core().currentUpdateTime, 3.0);

    rig->simulated.SetAnswering(true);
    ASSERT_TRUE(Enumerated(5));
    const int answered = Requests(*rig, kEnumerate);
    // Long enough for five more repeats, so an unchanged count shows that the answer ended them.
    rig->Advance(3.0);
    EXPECT_EQ(Requests(*rig, kEnumerate), answered);
    EXPECT_EQ(Core().currentUpdateTime, 1.0);
}

TEST_F(PhonePollLoop, AnUnansweredStopGoesAgainEveryTwoSecondsUntilAnswered)
{
    Open(1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(Enumerated());
    // A run the device refuses to stop only while it is not running.
    Core().StartTestBT(600, nullptr);
    ASSERT_TRUE(rig->RunUntil(
        [&] { return Core().state.deviceStatus.status == DeviceStatus::InProgress; }, 5));
    rig->simulated.SetAnswering(false);
    // Taken after the start has gone out, because the start carries the same command number.
    const int before = Requests(*rig, kSetTestState);
    Core().StopTestBT(0);
    rig->Advance(5.0);
    EXPECT_EQ(Requests(*rig, kSetTestState) - before, 3); // at 0, 2 and 4 s
    EXPECT_TRUE(Core().isPendingStop);

    rig->simulated.SetAnswering(true);
    // The next repeat is due at 6 s, one second from here, and the device can answer that one.
    ASSERT_TRUE(rig->RunUntil([&] { return !Core().isPendingStop; }, 3));
    const int answered = Requests(*rig, kSetTestState);
    rig->Advance(5.0);
    EXPECT_EQ(Requests(*rig, kSetTestState), answered);
}

TEST_F(PhonePollLoop, WithLocationOffNothingIsScannedUntilItIsBack)
{
    // Built by hand instead of through Open, because the location service must be off before
    // Start.
    rig = std::make_unique<PhoneRig>(Sim::SimConfig{1, 1, 1.0, 3, 0, {}}, 10);
    rig->plugin.locationEnabled = false;
    rig->Start();
    rig->Advance(3.0);
    EXPECT_EQ(rig->central.scans, 0);
    // The link already reports scanning although the central was never asked to scan: the flag
    // shows the state wanted, not a running scan.
    EXPECT_TRUE(rig->session->Link().isScanning);
    EXPECT_FALSE(rig->session->Link().isConnected);

    rig->plugin.locationEnabled = true;
    ASSERT_TRUE(rig->RunUntil([&] { return rig->central.scans > 0; }, 1.0));
    EXPECT_TRUE(Connected());
}

TEST_F(PhonePollLoop, ADeviceFlaggingAChangedClusterIsEnumeratedAgain)
{
    Open(1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(Enumerated());
    const int before = Requests(*rig, kEnumerate);
    // A quiet stretch first, so that the later enumeration can only be put down to the added
    // device.
    rig->Advance(3.0);
    ASSERT_EQ(Requests(*rig, kEnumerate), before);
    ASSERT_TRUE(rig->sim->AddDevice(rig->MasterSerial(0)));
    ASSERT_TRUE(rig->RunUntil([&] { return Requests(*rig, kEnumerate) > before; }, 3.0));
}

TEST_F(PhonePollLoop, AStaleStatusAnswerEndsTheChainAndALostLinkDiscardsTheQueue)
{
    Open(1);
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(Enumerated());
    // Silenced so that no real status answer mixes with the one handed in below.
    rig->simulated.SetAnswering(false);
    CoreDesktop& core = Core();
    core.deviceIndex = 0;
    core.curDeviceGettingStatusUID = QStringLiteral("NOT-THIS-ONE");
    const std::size_t queued = core.queueList.size();
    // The awaited serial matches no device, so this answer must neither move the index on nor
    // queue another request.
    core.ResultDeviceStatusBT(Result::Success, SDeviceStatus{});
    EXPECT_EQ(core.deviceIndex, 0);
    EXPECT_EQ(core.queueList.size(), queued);

    core.StartTestBT(60, nullptr);
    EXPECT_FALSE(core.queueList.empty());
    rig->autoConnect = false;
    ASSERT_TRUE(rig->simulated.DropLink(0));
    rig->Advance(0.1);
    EXPECT_TRUE(core.queueList.empty());
    rig->Advance(2.0);
    // An absolute count works because no test was started earlier in this rig; the queued start
    // must have been discarded unsent.
    EXPECT_EQ(Requests(*rig, 5), 0) << "a test command went out after the link was lost";
}

} // namespace
} // namespace Quenrix
