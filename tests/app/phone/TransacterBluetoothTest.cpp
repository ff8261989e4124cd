/*
 * Drives the phone's Bluetooth link manager against a fake BLE central and a hand-advanced
 * scheduler, so that scans, connects, time-outs and drops run in order without a radio or real
 * waiting. Tests play the radio's side by firing the central's callbacks, move the clock by
 * fractions of a second, and read the outcome from the manager's view, the recording host, the
 * fake's call lists or the captured log. The fixture's helpers build on one another: scanning has
 * to start before devices are shown, and devices have to be shown before a connect can reach one.
 * Delays are mostly checked from both sides, just before and just after they are due.
 */
#include "app/phone/TransacterBluetooth.h"

#include "app/core/HostPlugins.h"
#include "app/services/Scheduler.h"
#include "support/FakeBleCentral.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <optional>

namespace Quenrix {
namespace {

using Testing::FakeBleCentral;

// Stands in for the host and records calls instead of acting on them. RestartConnectionAnimation
// only counts, so whatever opens the gate again afterwards is the link manager calling
// SetCanConnect.
class RecordingHost final : public IBleLinkHost {
public:
    bool CanConnect() const override { return canConnect; }
    void SetCanConnect(bool value) override { canConnect = value; }
    // The whole history is kept rather than the last value, so comparing it with {false} also
    // proves that there was exactly one call.
    void SetCoreConnected(bool value) override { coreConnected.push_back(value); }
    void ClearQueue() override { ++queueClears; }
    void ClearDevices() override { ++deviceClears; }
    void SetScreenState(ScreenState state) override { screens.push_back(state); }
    void RestartConnectionAnimation() override { ++animationRestarts; }
    void ShowNoLocationSign(bool shown) override { noLocationSign = shown; }
    void StartGeoCheck() override { ++geoChecks; }

    // Works in both directions: a test sets it to open the gate for the connect button, and the
    // link manager writes it through SetCanConnect when it uses the gate up or opens it again.
    bool canConnect = false;
    std::vector<bool> coreConnected;
    int queueClears = 0;
    int deviceClears = 0;
    std::vector<ScreenState> screens;
    int animationRestarts = 0;
    bool noLocationSign = false;
    int geoChecks = 0;
};

// The link manager's log lines while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The filter rules apply to the whole process. Info lines of this category have to be
        // switched on here, or the handler below may not receive them.
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.phone.link.info=true"));
        sink = &lines;
        // Qt takes a plain function pointer here, so the lambda cannot capture the object. That is
        // why the lines go through the static sink, which is set before the handler is installed.
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // The category is a C string. Turning one side into std::string compares the text
                // and not the two pointers.
                if (sink && context.category == std::string("quenrix.phone.link"))
                    sink->push_back(message);
            });
    }
    ~LogCapture()
    {
        // The old handler goes back first and the sink is cleared after it, while the lines still
        // exist, so no message can be written to a destroyed vector.
        qInstallMessageHandler(previous);
        sink = nullptr;
    }
    // A copy would put the handler back a second time and clear the sink that the first object
    // still uses.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(const QString& part) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(part); });
    }
    std::vector<QString> lines;

private:
    // There is one sink for the process, so only one capture can collect at a time; a second one
    // would take the lines over from the first.
    static inline std::vector<QString>* sink = nullptr;
    QtMessageHandler previous;
};

class TransacterBluetoothTest : public ::testing::Test {
protected:
    TransacterBluetoothTest()
    {
        // Built in the constructor body, when the other members, including the counter that the
        // callback raises, are already initialized. Changes made while the manager itself is being
        // constructed are not counted.
        link.emplace(scheduler, central, plugin, host);
        link->viewChanged = [this] { ++viewChanges; };
    }

    const TransacterBluetooth::View& View() const { return link->GetView(); }
    // Expects one entry whether or not a link exists: an empty string without one, "connected"
    // with one. The "?" makes an empty list fail the caller's comparison instead of reading the
    // front of an empty vector.
    QString ListSerial() const
    {
        std::vector<QString> serials;
        EXPECT_EQ(link->List(0x1209, 0xB151, serials), 0);
        EXPECT_EQ(serials.size(), 1u);
        return serials.empty() ? QStringLiteral("?") : serials.front();
    }

    // Initialized, and the first scan has started.
    void StartScanning()
    {
        link->FirstInit();
        link->Initialize();
        central.onInitialized();
        // Long enough for the delay between the central's report and the first scan.
        scheduler.Advance(0.3);
    }
    // Devices reported and the connect button shown.
    void ShowDevices(std::initializer_list<std::pair<QString, QString>> devices)
    {
        // Devices are reported before the gate opens, because the repeating check shows the button
        // only when the list has an entry and the gate is open. The 0.1 s gives that check time to
        // run.
        for (const auto& [address, name] : devices)
            central.Found(address, name);
        host.canConnect = true;
        scheduler.Advance(0.1);
    }
    // The click only schedules the attempt. The central is asked within 0.15 s, and the
    // characteristics report then completes the link. The address says who answers, not who is
    // chosen, so it has to be that of the selected device.
    void Connect(const QString& address)
    {
        link->ClickedConnect();
        scheduler.Advance(0.15);
        central.Characteristics(address);
    }
    // A connect that is never answered, past its time-out and the rescan after it.
    void TimeOut()
    {
        link->ClickedConnect();
        scheduler.Advance(7.0);
    }

    // Members are destroyed in reverse order, so the link goes before the log, host, plugin,
    // central and scheduler that are declared above it. Moving it up would leave it holding
    // references to destroyed objects.
    ManualScheduler scheduler;
    FakeBleCentral central;
    ScriptedHostPlugin plugin;
    RecordingHost host;
    LogCapture log;
    std::optional<TransacterBluetooth> link;
    int viewChanges = 0;
};

TEST_F(TransacterBluetoothTest, InitializedScansAfterDelayFilteredByService)
{
    link->FirstInit();
    link->Initialize();
    central.onInitialized();
    link->Initialize(); // already up: the layer is not initialized twice
    EXPECT_EQ(central.initializeCalls, 1);

    // No scan at 0.29 s and one at 0.31 s pin the delay to about 0.3 s without relying on an exact
    // floating-point match.
    scheduler.Advance(0.29);
    EXPECT_EQ(central.scanCalls, 0);
    scheduler.Advance(0.02);
    EXPECT_EQ(central.scanCalls, 1);
    EXPECT_EQ(central.scanServices, QStringList{BleUuids::Service()});
    EXPECT_TRUE(link->isScanning);
    EXPECT_EQ(View().scanningLabel, "Scanning");

    // While scanning the adapter is checked every second.
    central.adapterEnabled = false;
    scheduler.Advance(1.0);
    EXPECT_EQ(central.enableBluetoothCalls, 1);
}

TEST_F(TransacterBluetoothTest, InitErrorSwitchesAdapterOnAndRetriesAfterTwoSeconds)
{
    central.adapterEnabled = false;
    link->Initialize();
    central.onInitError(QStringLiteral("no adapter"));

    // The error is reported twice: in the central's own log and, with a prefix, in the manager's
    // logging category.
    EXPECT_TRUE(central.log.contains(QStringLiteral("BLE Error: no adapter")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Cant init! BLE Error: no adapter")));
    EXPECT_EQ(central.enableBluetoothCalls, 1);
    scheduler.Advance(1.99);
    EXPECT_EQ(central.initializeCalls, 1);
    scheduler.Advance(0.02);
    EXPECT_EQ(central.initializeCalls, 2);

    central.onInitialized();
    scheduler.Advance(0.3);
    EXPECT_EQ(central.scanCalls, 1);
}

TEST_F(TransacterBluetoothTest, ListsOnlyNamesOfOurDevices)
{
    StartScanning();
    // All five reports use the same address, yet two entries remain, so entries are told apart by
    // name. The match is case-sensitive, which is why "tavrel 7" and "QUENRIX 1" are left out.
    for (const char* name :
         {"Tavrel 00123", "Heart monitor", "tavrel 7", "QUENRIX 1", "Quenrix 42"})
        central.Found("AA:01", QString::fromLatin1(name));

    std::vector<QString> names;
    for (const auto& device : link->Found())
        names.push_back(device.name);
    EXPECT_EQ(names, (std::vector<QString>{"Tavrel 00123", "Quenrix 42"}));
}

TEST_F(TransacterBluetoothTest, SameNameKeepsOneEntryWithTheLaterAddress)
{
    StartScanning();
    central.Found("AA:01", "Tavrel 00123");
    central.Found("AA:02", "Tavrel 00123");

    // An assertion and not an expectation, because the next line reads element 0.
    ASSERT_EQ(link->Found().size(), 1u);
    EXPECT_EQ(link->Found()[0].address, "AA:02");
}

TEST_F(TransacterBluetoothTest, ConnectButtonWaitsForTheAnimationGate)
{
    StartScanning();
    central.Found("AA:01", "Tavrel 00123");
    scheduler.Advance(0.5);
    EXPECT_FALSE(View().connectButtonVisible);

    // Compared further down to show that the change of the view is also announced through
    // viewChanged.
    const int before = viewChanges;
    host.canConnect = true;
    scheduler.Advance(0.15);
    EXPECT_TRUE(View().connectButtonVisible);
    EXPECT_FALSE(host.canConnect); // consumed
    EXPECT_EQ(View().headerHint, "intro 2 found");
    EXPECT_EQ(View().scanningLabel, "Scan");
    EXPECT_EQ(View().connectingLabel, "Connect_bt");
    EXPECT_TRUE(View().nameLabelVisible);
    EXPECT_EQ(View().deviceName, "Tavrel 00123");
    EXPECT_FALSE(View().dotsVisible);
    EXPECT_GT(viewChanges, before);

    // The check has stopped: setting the gate again is not consumed.
    host.canConnect = true;
    scheduler.Advance(0.5);
    EXPECT_TRUE(host.canConnect);
}

TEST_F(TransacterBluetoothTest, ChangingSelectionCyclesThroughThreeDevices)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 1"}, {"AA:02", "Tavrel 2"}, {"AA:03", "Tavrel 3"}});
    EXPECT_TRUE(View().dotsVisible);

    std::vector<QString> shown;
    // The selection starts at index 0, "Tavrel 1". Three clicks give indexes 1, 2 and, wrapping
    // round, 0 again.
    for (int i = 0; i < 3; ++i) {
        link->ClickedChangeSelectedDevice();
        shown.push_back(View().deviceName);
    }
    EXPECT_EQ(shown, (std::vector<QString>{"Tavrel 2", "Tavrel 3", "Tavrel 1"}));
    EXPECT_EQ(link->curIndex, 0);

    // A fourth click selects index 1, so the attempt has to go to AA:02 and not to the first
    // device found.
    link->ClickedChangeSelectedDevice();
    Connect("AA:02");
    EXPECT_EQ(central.connects, std::vector<QString>{"AA:02"});
}

TEST_F(TransacterBluetoothTest, ConnectedUntilTheLinkDrops)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    EXPECT_EQ(ListSerial(), "");
    Connect("AA:01");

    EXPECT_TRUE(link->isConnected);
    EXPECT_FALSE(link->isConnecting);
    EXPECT_FALSE(View().zeroScreenVisible);
    ASSERT_NE(link->Selected(), nullptr);
    EXPECT_EQ(link->Selected()->address, "AA:01");
    EXPECT_EQ(link->last_addr, "AA:01");
    EXPECT_EQ(ListSerial(), "connected");
    scheduler.Advance(7.0); // the time-out leaves a made link alone
    EXPECT_EQ(ListSerial(), "connected");

    const int scans = central.scanCalls;
    central.Drop("AA:01");
    EXPECT_EQ(ListSerial(), "");
    EXPECT_EQ(host.queueClears, 1);
    EXPECT_EQ(host.deviceClears, 1);
    // One false and no true: making the link did not call SetCoreConnected, only losing it did.
    EXPECT_EQ(host.coreConnected, std::vector<bool>{false});
    EXPECT_EQ(host.screens, std::vector<ScreenState>{ScreenState::Connection});
    EXPECT_EQ(link->Selected(), nullptr);
    EXPECT_TRUE(View().zeroScreenVisible);
    EXPECT_FALSE(View().connectButtonVisible);
    EXPECT_EQ(View().headerHint, "intro 2 searching");
    EXPECT_EQ(host.animationRestarts, 1);
    // A drop leads to a new scan after the same delay of about 0.3 s as the first one.
    scheduler.Advance(0.29);
    EXPECT_EQ(central.scanCalls, scans);
    scheduler.Advance(0.02);
    EXPECT_EQ(central.scanCalls, scans + 1);
}

TEST_F(TransacterBluetoothTest, SecondPressWithinDelayKeepsOneAttemptAndItsTimeout)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    link->ClickedConnect();
    scheduler.Advance(0.1);
    link->ClickedConnect();
    scheduler.Advance(0.1);
    EXPECT_EQ(central.connects.size(), 1u);

    // Nothing answers: the first attempt's time-out still ends it.
    scheduler.Advance(6.9);
    EXPECT_TRUE(log.Contains("Disconnected by timeout!"));
    EXPECT_FALSE(link->isConnecting);
}

TEST_F(TransacterBluetoothTest, TimeoutAbandonsTheAttemptAndRescans)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    link->ClickedConnect();
    scheduler.Advance(0.15);
    EXPECT_EQ(View().connectingLabel, "trying to connect");
    // 6.95 s after the click the attempt is still open; the next step, to 7.05 s, ends it. The
    // time-out is therefore about 7 s counted from the click.
    scheduler.Advance(6.8);
    EXPECT_FALSE(log.Contains("Disconnected by timeout!"));
    scheduler.Advance(0.1);

    EXPECT_TRUE(log.Contains("Disconnected by timeout!"));
    EXPECT_FALSE(link->isConnecting);
    EXPECT_EQ(link->Selected(), nullptr);
    EXPECT_EQ(host.screens, std::vector<ScreenState>{ScreenState::Connection});
    EXPECT_EQ(host.deviceClears, 1);
    EXPECT_TRUE(View().zeroScreenVisible);
    EXPECT_EQ(View().connectingLabel, "Connect_bt");
    EXPECT_EQ(View().headerHint, "intro 2 searching");
    scheduler.Advance(0.3);
    EXPECT_EQ(central.scanCalls, 2);
    EXPECT_TRUE(link->isScanning);

    // The animation restarted; the gate opens 3 s later.
    EXPECT_EQ(host.animationRestarts, 1);
    EXPECT_FALSE(host.canConnect);
    scheduler.Advance(2.7);
    EXPECT_TRUE(host.canConnect);
}

// The characteristics of a timed-out attempt arrive before or after the rescan began: either
// way that device is dropped, and scanning starts anew once it is disconnected.
class LateCharacteristicsTest : public TransacterBluetoothTest,
                                public ::testing::WithParamInterface<double> {};

TEST_P(LateCharacteristicsTest, DropTheDeviceAndRescanWhenDisconnected)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    TimeOut();
    scheduler.Advance(GetParam());
    // The time-out has already pushed the Connection screen. Clearing the list leaves only what
    // the late report causes.
    host.screens.clear();

    central.Characteristics("AA:01");
    central.Characteristics("AA:01"); // one report per characteristic
    EXPECT_EQ(central.disconnects, std::vector<QString>{"AA:01"});
    EXPECT_FALSE(link->isConnected);
    EXPECT_EQ(ListSerial(), "");
    EXPECT_EQ(host.queueClears, 1);
    EXPECT_EQ(host.coreConnected, std::vector<bool>{false});
    EXPECT_EQ(host.screens, std::vector<ScreenState>{ScreenState::SelectedDevice});
    EXPECT_TRUE(View().zeroScreenVisible);
    EXPECT_FALSE(View().connectButtonVisible);

    const int scans = central.scanCalls;
    // The abandoned device has to be reported as disconnected before the Connection screen returns
    // and the delay for the new scan begins.
    central.DisconnectDone("AA:01");
    EXPECT_EQ(host.screens.back(), ScreenState::Connection);
    EXPECT_FALSE(link->isScanning);
    scheduler.Advance(0.3);
    EXPECT_EQ(central.scanCalls, scans + 1);
    EXPECT_TRUE(link->isScanning);
}

// The rescan starts about 0.3 s after the time-out, so 0.1 s falls before it and 0.5 s after it.
INSTANTIATE_TEST_SUITE_P(BeforeAndAfterRescan, LateCharacteristicsTest,
                         ::testing::Values(0.1, 0.5));

// An abandoned attempt to one device must not disturb the link made to another after it.
TEST_F(TransacterBluetoothTest, SupersededAttemptNeverTakesOverTheCurrentLink)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 1"}});
    TimeOut();
    scheduler.Advance(3.0); // rescan, and the animation gate opens
    // The rescan has emptied the found list, so this device is its only entry and the one that the
    // connect goes to.
    central.Found("AA:02", "Tavrel 2");
    scheduler.Advance(0.1);
    Connect("AA:02");
    ASSERT_TRUE(link->isConnected);

    // Both late reports name the old device. It is disconnected by its own address, and the host's
    // queue, which a drop of the current link would clear, stays untouched.
    central.Characteristics("AA:01");
    central.Drop("AA:01");
    EXPECT_EQ(central.disconnects, std::vector<QString>{"AA:01"});
    EXPECT_TRUE(link->isConnected);
    ASSERT_NE(link->Selected(), nullptr);
    EXPECT_EQ(link->Selected()->address, "AA:02");
    EXPECT_EQ(host.queueClears, 0);
    EXPECT_EQ(ListSerial(), "connected");
}

TEST_F(TransacterBluetoothTest, DisconnectClickClearsAndRescansWhenDone)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    Connect("AA:01");

    // The host and the view are cleared at the click itself. Only the rescan waits for the central
    // to report that the disconnect is done.
    link->ClickedDisconnect();
    EXPECT_EQ(central.disconnects, std::vector<QString>{"AA:01"});
    EXPECT_EQ(host.queueClears, 1);
    EXPECT_EQ(host.deviceClears, 1);
    EXPECT_EQ(host.coreConnected, std::vector<bool>{false});
    EXPECT_EQ(ListSerial(), "");
    EXPECT_EQ(link->Selected(), nullptr);
    EXPECT_TRUE(View().zeroScreenVisible);
    EXPECT_FALSE(View().connectButtonVisible);
    EXPECT_EQ(View().scanningLabel, "Scan");
    EXPECT_EQ(View().headerHint, "intro 2 searching");
    EXPECT_EQ(host.animationRestarts, 1);

    // The link's own drop report after the operator's disconnect changes nothing more.
    central.Drop("AA:01");
    EXPECT_EQ(host.queueClears, 1);

    const int scans = central.scanCalls;
    central.DisconnectDone("AA:01");
    scheduler.Advance(0.3);
    EXPECT_EQ(central.scanCalls, scans + 1);
}

TEST_F(TransacterBluetoothTest, LocationOffHoldsTheScanUntilResetAfterGps)
{
    plugin.locationEnabled = false;
    StartScanning();

    EXPECT_EQ(central.scanCalls, 0);
    EXPECT_TRUE(host.noLocationSign);
    EXPECT_GE(host.geoChecks, 1);
    EXPECT_TRUE(log.Contains("::ERROR! Location service is not enabled!!!"));
    // The flag is set although the central was never asked to scan. While it stays set, a click on
    // scan schedules nothing.
    EXPECT_TRUE(link->isScanning);
    link->OnScanClick();
    EXPECT_FALSE(scheduler.IsScheduled("TransacterBluetooth.DelayedScan"));

    plugin.locationEnabled = true;
    link->ResetAfterGPS();
    EXPECT_FALSE(link->isScanning);
    link->OnScanClick();
    scheduler.Advance(0.15);
    EXPECT_EQ(central.scanCalls, 1);
}

// The found list can be emptied by a rescan that stops at the location check while the
// check for the connect button still runs.
TEST_F(TransacterBluetoothTest, EmptiedListNeitherShowsNorSelectsADevice)
{
    link->ClickedChangeSelectedDevice();
    StartScanning();
    central.Found("AA:01", "Tavrel 00123");
    plugin.locationEnabled = false;
    // Clears the scanning flag, without which the next click would be ignored. The new scan then
    // empties the list and stops at the location check.
    link->ResetAfterGPS();
    link->OnScanClick();
    scheduler.Advance(0.15);
    ASSERT_TRUE(link->Found().empty());

    host.canConnect = true;
    scheduler.Advance(0.5);
    link->ClickedChangeSelectedDevice();
    EXPECT_FALSE(View().connectButtonVisible);
    // With no device to show, the check leaves the gate open for a later one instead of using it
    // up.
    EXPECT_TRUE(host.canConnect);
    EXPECT_EQ(link->curIndex, 0);
}

TEST_F(TransacterBluetoothTest, EmptyListAtConnectScansMore)
{
    StartScanning();
    link->ClickedConnect();
    scheduler.Advance(0.15);

    EXPECT_TRUE(central.connects.empty());
    EXPECT_TRUE(log.Contains("No device found! Scan more!"));
    EXPECT_FALSE(link->isConnecting);
    EXPECT_FALSE(View().connectButtonVisible);
    EXPECT_EQ(View().connectingLabel, "Connect_bt");
    // Within 0.3 s of the click a second scan has begun, the first being the one from
    // StartScanning.
    scheduler.Advance(0.15);
    EXPECT_EQ(central.scanCalls, 2);
}

TEST_F(TransacterBluetoothTest, SubscribeTargetsTheNotifyCharacteristicOfTheChosenDevice)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 1"}, {"AA:02", "Tavrel 2"}});
    link->ClickedChangeSelectedDevice();
    // No link is needed for this: the subscription goes to the selected entry, index 1 after one
    // change.
    link->ClickedSubscribe();
    EXPECT_EQ(central.subscriptions, std::vector<QString>{"AA:02"});
}

TEST_F(TransacterBluetoothTest, DestructionCancelsEveryTaskAndIgnoresLaterCallbacks)
{
    StartScanning();
    ShowDevices({{"AA:01", "Tavrel 00123"}});
    // Leaves a connect pending, so that the destructor has a scheduled task to cancel.
    link->ClickedConnect();
    link.reset();

    EXPECT_EQ(scheduler.Pending(), 0u);
    // The central outlives the link and its callbacks can still be called. An error handled by a
    // living manager would be written to the central's log, so an empty log shows that nothing
    // reached it.
    central.Found("AA:02", "Tavrel 2");
    central.onInitError("late");
    EXPECT_TRUE(central.log.isEmpty());
}

} // namespace
} // namespace Quenrix
