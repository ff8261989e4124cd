// The Qt Bluetooth central against the real platform: it must answer once, from the event
// loop, whether or not the machine has an adapter (or a system bus), and never call back
// after it is gone. The only tests here that wait in real time, bounded by a guard.
#include "app/phone/QtBleCentral.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

namespace Quenrix {
namespace {

// Only a failing wait lasts this long, since the pump returns as soon as its condition holds.
constexpr int kGuardMs = 5'000;
// After the awaited callback, how long a second one would have to show up.
constexpr int kSettleMs = 200;

// Qt keeps references to argc and argv for the life of the application object, so they and the
// application are static. An instance that already exists is used as it is, because a process may
// hold only one.
void EnsureBleApplication()
{
    static int argc = 1;
    static char name[] = "test_app_ble_central";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QCoreApplication app(argc, argv);
}

// Runs the event loop until the condition holds or `guardMs` has passed; whether it held. The
// loop sleeps between events rather than spin.
bool PumpUntil(const std::function<bool()>& condition, int guardMs = kGuardMs)
{
    QTimer tick; // wakes the loop so the guard is checked
    // Waiting for events blocks while none arrive; without this tick a central that never answers
    // would hang the test past its guard.
    tick.start(10);
    const auto pass = [] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); };
    return Testing::WaitUntil(condition, pass, std::chrono::milliseconds(guardMs));
}

// The condition never holds, so the loop runs for the full time, which gives unwanted callbacks
// the chance to show up.
void Pump(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// The central delivers its answers through the event loop, so an application must exist before
// each test body runs. The packet tests further down need none and use no fixture.
class QtBleCentralTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureBleApplication(); }
};

// Success and failure are counted together because either is right, depending on the machine. What
// is fixed is the number of answers and that none comes before the call returns.
TEST_F(QtBleCentralTest, InitializeAnswersOnceFromTheEventLoop)
{
    QtBleCentral central;
    int initialized = 0;
    int failed = 0;
    QString text;
    central.Initialize(
        true, false, [&] { ++initialized; },
        [&](const QString& why) {
            ++failed;
            text = why;
        });
    // A caller can thus finish its own set-up after the call without being re-entered.
    EXPECT_EQ(initialized + failed, 0) << "answered from inside the call";

    ASSERT_TRUE(PumpUntil([&] { return initialized + failed > 0; }));
    // The wait above ends at the first answer, so a repeated one would go unseen without this
    // extra time.
    Pump(kSettleMs);
    EXPECT_EQ(initialized + failed, 1);
    if (failed) {
        EXPECT_FALSE(text.isEmpty());
        std::cout << "[          ] no Bluetooth here: " << text.toStdString() << '\n';
    } else {
        EXPECT_TRUE(central.IsBluetoothEnabled());
    }
}

// The second call is made while the first is still unanswered, so it must not replace the first
// one's callbacks.
TEST_F(QtBleCentralTest, EveryInitializeGetsItsOwnAnswer)
{
    QtBleCentral central;
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        central.Initialize(
            true, false, [&] { ++answers; }, [&](const QString&) { ++answers; });
    ASSERT_TRUE(PumpUntil([&] { return answers >= 2; }));
    Pump(kSettleMs);
    EXPECT_EQ(answers, 2);
}

// There is little to assert, as the result depends on the adapter; the test passes when no call
// crashes or blocks. Found devices are ignored because the surroundings are unknown.
TEST_F(QtBleCentralTest, ScanAndStopDoNotFailWithoutAnAdapter)
{
    QtBleCentral central;
    central.StopScan(); // before any scan
    central.ScanForPeripherals({BleUuids::Service()}, [](const QString&, const QString&) {});
    Pump(kSettleMs);
    central.StopScan();
    // A second stop in a row, with no scan left to end.
    central.StopScan();
    Pump(kSettleMs);
    // Whatever the adapter state, the queries answer without hanging.
    (void)central.IsBluetoothEnabled();
}

// A caller waiting for the disconnect would be stuck if an address that was never connected got no
// answer. Comparing the whole list checks both the address and that it came once.
TEST_F(QtBleCentralTest, DisconnectOfAnUnknownDeviceStillCallsBack)
{
    QtBleCentral central;
    QStringList done;
    central.DisconnectPeripheral(QStringLiteral("00:11:22:33:44:55"),
                                 [&](const QString& address) { done.append(address); });
    EXPECT_TRUE(done.isEmpty()) << "answered from inside the call";
    ASSERT_TRUE(PumpUntil([&] { return !done.isEmpty(); }));
    Pump(kSettleMs);
    EXPECT_EQ(done, QStringList{QStringLiteral("00:11:22:33:44:55")});
}

// Text that cannot be an address takes the same path as a lost link: the disconnect callback gets
// the text back unchanged, and no characteristic is reported.
TEST_F(QtBleCentralTest, ConnectToSomethingThatIsNoAddressReportsTheLinkDown)
{
    QtBleCentral central;
    int characteristics = 0;
    QStringList down;
    central.ConnectToPeripheral(
        QStringLiteral("no such device"),
        [&](const QString&, const QString&, const QString&) { ++characteristics; },
        [&](const QString& address) { down.append(address); });
    EXPECT_TRUE(down.isEmpty()) << "answered from inside the call";
    ASSERT_TRUE(PumpUntil([&] { return !down.isEmpty(); }));
    Pump(kSettleMs);
    EXPECT_EQ(down, QStringList{QStringLiteral("no such device")});
    EXPECT_EQ(characteristics, 0);
}

TEST_F(QtBleCentralTest, AnAttemptToAnAbsentDeviceEndsWithOneCallback)
{
    QtBleCentral central;
    const QString address = QStringLiteral("00:11:22:33:44:55");
    int characteristics = 0;
    int dropped = 0;
    int disconnected = 0;
    central.ConnectToPeripheral(
        address, [&](const QString&, const QString&, const QString&) { ++characteristics; },
        [&](const QString&) { ++dropped; });
    // Without an adapter the attempt fails by itself; with one it is still connecting.
    Pump(kSettleMs);
    // Disconnecting is only needed while the attempt is still open. Either path must end in one
    // callback, so the sum is checked rather than which of the two came.
    if (dropped == 0) {
        central.DisconnectPeripheral(address, [&](const QString&) { ++disconnected; });
        ASSERT_TRUE(PumpUntil([&] { return dropped + disconnected > 0; }));
    }
    // Catches an attempt that reports its own drop after the disconnect was already answered.
    Pump(kSettleMs);
    EXPECT_EQ(dropped + disconnected, 1);
    EXPECT_EQ(characteristics, 0);
}

// Unlike connect and disconnect, these calls give no answer at all without a link, so a caller
// cannot wait on their callbacks to learn that the link is missing.
TEST_F(QtBleCentralTest, TrafficWithoutALinkIsRefusedQuietly)
{
    QtBleCentral central;
    int callbacks = 0;
    const QString address = QStringLiteral("00:11:22:33:44:55");
    central.SubscribeCharacteristic(
        address, BleUuids::Service(), BleUuids::NotifyCharacteristic(),
        [&](const QString&) { ++callbacks; },
        [&](const QString&, const QByteArray&) { ++callbacks; });
    central.WriteCharacteristic(address, BleUuids::Service(), BleUuids::WriteCharacteristic(),
                                QByteArray(65, '\0'), 20, true,
                                [&](const QString&) { ++callbacks; });
    central.Log(QStringLiteral("a line for the layer's log"));
    Pump(kSettleMs);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(QtBleCentralTest, NoCallbackAfterTheCentralIsGone)
{
    // Declared outside the inner block so that it outlives the central and a late callback still
    // has something to count in.
    int callbacks = 0;
    {
        // The event loop does not run inside this block, so the answers are still pending when the
        // central is destroyed. Pumping afterwards would deliver any that were not dropped with
        // it.
        QtBleCentral central;
        central.Initialize(
            true, false, [&] { ++callbacks; }, [&](const QString&) { ++callbacks; });
        central.DisconnectPeripheral(QStringLiteral("00:11:22:33:44:55"),
                                     [&](const QString&) { ++callbacks; });
        central.ConnectToPeripheral(
            QStringLiteral("no such device"),
            [&](const QString&, const QString&, const QString&) { ++callbacks; },
            [&](const QString&) { ++callbacks; });
        central.ScanForPeripherals({BleUuids::Service()},
                                   [&](const QString&, const QString&) { ++callbacks; });
    }
    Pump(kSettleMs);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(QtBleCentralTest, ACallbackMayDestroyTheCentral)
{
    // Held by pointer so that a callback can destroy it while the central is still in the middle
    // of calling out.
    auto central = std::make_unique<QtBleCentral>();
    int callbacks = 0;
    central->DisconnectPeripheral(QStringLiteral("A"), [&](const QString&) {
        ++callbacks;
        central.reset();
    });
    // Still pending when the first callback destroys the central, so it must be dropped: one
    // callback is expected, not two.
    central->DisconnectPeripheral(QStringLiteral("B"), [&](const QString&) { ++callbacks; });
    ASSERT_TRUE(PumpUntil([&] { return callbacks > 0; }));
    Pump(kSettleMs);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(central, nullptr);
}

// Byte 4 of the header holds the chunk length, and buffers of four bytes or fewer have no such
// byte. The rest is non-zero filler, so a length read from the wrong place gives a wrong result.
QByteArray Request(int chunkLength, int size = 65)
{
    QByteArray buffer(size, '\x5a');
    if (size > 4)
        buffer[4] = static_cast<char>(chunkLength);
    return buffer;
}

// The packet is the seven header bytes plus the chunk: 13 gives 20, and 57 gives 64, the largest
// that still fits.
TEST(QtBleCentralPacket, TheHeaderAndTheWholeChunkAreSent)
{
    EXPECT_EQ(QtBleCentral::PacketLength(Request(0)), 7);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(13)), 20);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(46)), 53);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(53)), 60);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(57)), 64);
}

TEST(QtBleCentralPacket, NeverMoreThanOneReportOrTheBuffer)
{
    // 7 + 58 = 65 is one over the limit and is cut to 64. A chunk of 255 does not fit a signed
    // char, so the length has to be read as unsigned to reach the same limit.
    EXPECT_EQ(QtBleCentral::PacketLength(Request(58)), 64);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(255)), 64);
    // The header asks for 7 + 53 = 60 bytes but the buffer has 30, so the buffer wins. The two
    // cases after it are too short to hold a length byte at all.
    EXPECT_EQ(QtBleCentral::PacketLength(Request(53, 30)), 30);
    EXPECT_EQ(QtBleCentral::PacketLength(Request(0, 4)), 4);
    EXPECT_EQ(QtBleCentral::PacketLength(QByteArray()), 0);
}

} // namespace
} // namespace Quenrix
