/*
 * Drives the simulated Bluetooth central through scanning, connecting, answering, dropping out and
 * switching the adapter, then checks how simulator addresses are parsed and turned into a
 * transport. The central's callbacks record what arrives in the fixture's vectors, and the tests
 * compare those vectors at chosen moments. Time moves only when a test advances the manual
 * scheduler, so a result is read after an advance long enough to deliver it. The vectors collect
 * for the whole test, so one that needs a fresh view clears them first.
 */
#include "app/services/Scheduler.h"
#include "app/supervision/SupervisionState.h"
#include "sim/Simulator.h"
#include "transports/BleTransportAddress.h"
#include "transports/SimulatedBleCentral.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Quenrix {
namespace {

using Options = SimulatedBleCentral::Options;

// A fleet of three single-device masters on a manual device clock, seen through the
// simulated central on a virtual scheduler.
struct SimulatedCentralTest : ::testing::Test {
    // Declared ahead of the central, so that it is destroyed after the central that was built on
    // it.
    ManualScheduler scheduler;
    std::shared_ptr<Sim::ManualClock> clock = std::make_shared<Sim::ManualClock>();
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<SimulatedBleCentral> central;

    std::vector<std::pair<QString, QString>> found; // address, name
    std::vector<QString> characteristics;
    std::vector<QString> disconnects;
    std::vector<QByteArray> notifications;
    int subscribed = 0;

    void SetUp() override { Make(Options{}); }

    void Make(Options options)
    {
        // The old central goes before its replacement is built. Plain assignment would construct
        // the new one first, and for a moment two would share the scheduler. The recorded vectors
        // are left as they are, so a test that calls this again clears them itself.
        central.reset();
        Sim::SimConfig config;
        config.clusters = 3;
        config.devicesPerCluster = 1;
        sim = std::make_shared<Sim::Simulator>(config, clock);
        central = std::make_unique<SimulatedBleCentral>(scheduler, sim, options);
    }

    // Asks the live central, so it must not be called after a reset. Indexes 0 to 2 are the
    // fleet's devices and 3 is the foreign one.
    QString Address(int index) const { return central->Peripherals()[index].address; }

    void Scan()
    {
        central->ScanForPeripherals(
            {BleUuids::Service()},
            [this](const QString& a, const QString& n) { found.emplace_back(a, n); });
    }

    // Only starts the attempt: characteristics and later drops are recorded as the scheduler
    // advances.
    void Connect(int index)
    {
        central->ConnectToPeripheral(
            Address(index),
            [this](const QString&, const QString& service, const QString& characteristic) {
                EXPECT_EQ(service, BleUuids::Service());
                characteristics.push_back(characteristic);
            },
            [this](const QString& address) { disconnects.push_back(address); });
    }

    // Connected and subscribed to the device at `index`.
    void Link(int index)
    {
        Connect(index);
        // Long enough for the connection to complete, as it is reported between 0.35 and 0.45
        // seconds after the call. Subscribing comes after that.
        scheduler.Advance(0.5);
        central->SubscribeCharacteristic(
            Address(index), BleUuids::Service(), BleUuids::NotifyCharacteristic(),
            [this](const QString&) { ++subscribed; },
            [this](const QString& characteristic, const QByteArray& bytes) {
                EXPECT_EQ(characteristic, BleUuids::NotifyCharacteristic());
                notifications.push_back(bytes);
            });
        scheduler.Advance(0.1);
    }

    // GET_DEVICE_STATUS to address 0, as the engine writes it.
    void WriteStatusRequest(int index)
    {
        QByteArray buffer(65, '\0');
        const char request[] = {0, 0, 1, 0, 1, 1, 0, 3}; // header, then the command
        // The eight bytes go over the front of the buffer and the other 57 stay zero. The command,
        // 3, lands at offset 7, the same offset at which the answer carries it.
        std::copy(std::begin(request), std::end(request), buffer.begin());
        central->WriteCharacteristic(Address(index), BleUuids::Service(),
                                     BleUuids::WriteCharacteristic(), buffer, 20, true, nullptr);
    }

    bool Advertised(int index) const
    {
        // Looks through everything found so far, so a false result means the device has not been
        // seen since the vector was last cleared.
        return std::any_of(found.begin(), found.end(),
                           [&](const auto& f) { return f.first == Address(index); });
    }
};

TEST_F(SimulatedCentralTest, ScanReportsEveryAdvertiserEachPeriodUntilStopped)
{
    // The three devices of the fleet and one foreign advertiser.
    ASSERT_EQ(central->Peripherals().size(), 4u);
    Scan();
    scheduler.Advance(0.49);
    EXPECT_TRUE(found.empty());
    // Completes the first advertising period of half a second, which 0.49 left just short.
    scheduler.Advance(0.01);
    ASSERT_EQ(found.size(), 4u);
    const auto serials = sim->ListSerials();
    for (int i = 0; i < 3; ++i) {
        const QString key = DeviceKey(sim->InfoOf(serials[i], 0)->nSerial);
        // Names alternate by index: 0 and 2 carry the first prefix, 1 the second, each followed by
        // the key of the device's serial.
        const QString name =
            (i % 2 == 0 ? QStringLiteral("Quenrix ") : QStringLiteral("Tavrel ")) + key;
        EXPECT_EQ(found[i], std::make_pair(QStringLiteral("00:1A:7D:DA:71:0%1").arg(i), name));
        EXPECT_EQ(central->Peripherals()[i].masterSerial, serials[i]);
    }
    // The foreign device is reported with the rest although the scan names a service, so a caller
    // has to tell it apart itself.
    EXPECT_FALSE(found[3].second.contains(QStringLiteral("Quenrix")));
    EXPECT_FALSE(found[3].second.contains(QStringLiteral("Tavrel")));

    scheduler.Advance(0.5);
    EXPECT_EQ(found.size(), 8u) << "advertised again each period";
    central->StopScan();
    scheduler.Advance(5);
    EXPECT_EQ(found.size(), 8u);
}

TEST_F(SimulatedCentralTest, ConnectReportsBothCharacteristicsAfterTheDelay)
{
    Connect(1);
    // With the next advance this brackets the delay: nothing at 0.35 seconds, both characteristics
    // by 0.45.
    scheduler.Advance(0.35);
    EXPECT_TRUE(characteristics.empty());
    scheduler.Advance(0.1);
    // The order is part of the check: the write characteristic is reported before the notify one.
    EXPECT_EQ(characteristics,
              (std::vector{BleUuids::WriteCharacteristic(), BleUuids::NotifyCharacteristic()}));
    EXPECT_TRUE(central->IsConnected(Address(1)));

    Scan();
    scheduler.Advance(0.5);
    EXPECT_FALSE(Advertised(1)) << "a connected device does not advertise";
    EXPECT_TRUE(Advertised(0));

    // Empties what the first connection reported, so that the check below sees only the two
    // attempts that follow.
    characteristics.clear();
    Connect(3); // the foreign device
    // This unknown address has no callbacks to record anything. The empty vectors below therefore
    // speak for the foreign device alone.
    central->ConnectToPeripheral(QStringLiteral("00:00:00:00:00:00"), nullptr, nullptr);
    scheduler.Advance(10);
    EXPECT_TRUE(characteristics.empty());
    EXPECT_TRUE(disconnects.empty()) << "the caller's time-out deals with a silent attempt";

    QString done;
    central->DisconnectPeripheral(Address(1), [&](const QString& a) { done = a; });
    // The link counts as closed as soon as the call returns, while the completion callback waits
    // for the scheduler.
    EXPECT_FALSE(central->IsConnected(Address(1)));
    scheduler.Advance(0.1);
    EXPECT_EQ(done, Address(1));
    EXPECT_TRUE(disconnects.empty()) << "an asked-for disconnect is not a drop";
}

TEST_F(SimulatedCentralTest, StatusRequestIsAnsweredByOneNotification)
{
    Link(0);
    EXPECT_EQ(subscribed, 1);
    WriteStatusRequest(0);
    scheduler.Advance(0.02);
    EXPECT_TRUE(notifications.empty()) << "not before the answer delay";
    // Brings the total to 0.04 seconds, so the answer is due after more than 0.02 and by 0.04.
    scheduler.Advance(0.02);
    ASSERT_EQ(notifications.size(), 1u);
    const QByteArray& n = notifications.front();
    const auto status = *sim->StatusOf(sim->ListSerials()[0], 0);
    // Seven bytes of header and at least 18 of payload, checked before the fixed offsets below are
    // read.
    ASSERT_GE(n.size(), 7 + 18);
    // Byte 2 holds the payload length. The cast matters where char is signed, since a length above
    // 127 would otherwise turn negative.
    EXPECT_EQ(n.size(), 7 + static_cast<unsigned char>(n[2]));
    EXPECT_EQ(n[4], n[2]);
    EXPECT_EQ(n[5], 0);
    EXPECT_EQ(n[7], 3);
    EXPECT_EQ(static_cast<unsigned char>(n[8]), static_cast<unsigned char>(status.status));
    // The battery charge is byte 13 of the payload, hence offset 20 of the whole notification.
    EXPECT_EQ(static_cast<unsigned char>(n[7 + 13]), status.uPercentBatteryCharge);

    // Only the answers stop. The link stays up, so silence alone does not show as a disconnect.
    central->SetAnswering(false);
    WriteStatusRequest(0);
    scheduler.Advance(1);
    EXPECT_EQ(notifications.size(), 1u) << "a hung device sends nothing";
    EXPECT_TRUE(central->IsConnected(Address(0)));
}

TEST_F(SimulatedCentralTest, DroppedDeviceStaysAwayThenAdvertisesAgain)
{
    enum class Cause { RandomDrop, ForcedDrop };
    for (const Cause cause : {Cause::RandomDrop, Cause::ForcedDrop}) {
        SCOPED_TRACE(cause == Cause::RandomDrop ? "random drop" : "forced drop");
        Options options;
        // A rate of 1.0 makes the drop certain. It is set on the options directly, as the address
        // form accepts only rates below 1.
        options.drops = cause == Cause::RandomDrop ? 1.0 : 0.0;
        Make(options);
        // Both passes use the same fixture and scheduler, so the first pass's records would
        // otherwise count in the second.
        found.clear();
        disconnects.clear();
        notifications.clear();

        Link(0);
        // A random drop takes the place of the answer and so falls at the answer's time. A forced
        // drop happens at once, which makes this value late by the answer delay, and that only
        // lengthens the wait below.
        const double droppedAt = scheduler.Now() + options.answerDelay;
        if (cause == Cause::RandomDrop)
            WriteStatusRequest(0);
        else
            EXPECT_TRUE(central->DropLink(Address(0)));
        scheduler.Advance(0.1);
        EXPECT_EQ(disconnects, std::vector{Address(0)});
        EXPECT_TRUE(notifications.empty());
        EXPECT_FALSE(central->IsConnected(Address(0)));

        Scan();
        scheduler.Advance(1.0);
        EXPECT_FALSE(Advertised(0)) << "away";
        EXPECT_TRUE(Advertised(1));
        // Linking has already recorded two characteristics, which would hide whether the attempt
        // below stays silent.
        characteristics.clear();
        Connect(0);
        scheduler.Advance(0.45);
        EXPECT_TRUE(characteristics.empty()) << "an away device does not connect";

        // Advances to an absolute time: the end of the absence plus one advertising period of 0.5.
        // The checks above reach 1.55 seconds past the link, so the away time has to be longer
        // than that.
        scheduler.Advance(droppedAt + options.awayTime + 0.5 - scheduler.Now());
        EXPECT_TRUE(Advertised(0)) << "back in range";
        Connect(0);
        scheduler.Advance(0.45);
        EXPECT_EQ(characteristics.size(), 2u);
        central->StopScan();
    }
}

TEST_F(SimulatedCentralTest, AdapterOffFailsInitializationUntilSwitchedOn)
{
    central->SetAdapterEnabled(false);
    int initialized = 0;
    QStringList errors;
    auto initialize = [&] {
        central->Initialize(
            true, false, [&] { ++initialized; }, [&](const QString& text) { errors << text; });
    };
    initialize();
    Scan();
    scheduler.Advance(1);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Bluetooth adapter is off")});
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(found.empty()) << "nothing is found with the adapter off";

    central->EnableBluetooth();
    // Enabling only asks for the change; the state follows once the scheduler has advanced.
    EXPECT_FALSE(central->IsBluetoothEnabled()) << "the system takes a moment";
    scheduler.Advance(1);
    EXPECT_TRUE(central->IsBluetoothEnabled());
    initialize();
    scheduler.Advance(1);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(errors.size(), 1);
    // Scan was called once, while the adapter was off. That same scan goes on and finds devices
    // when the adapter is back.
    EXPECT_FALSE(found.empty());
}

TEST_F(SimulatedCentralTest, NothingArrivesAfterTheCentralIsGone)
{
    Link(0);
    WriteStatusRequest(0);
    Connect(1);
    Scan();
    // Destroyed with an answer, a connection and a scan all outstanding. Their callbacks write
    // into the fixture, so a late one would show up in the vectors.
    central.reset();
    const std::size_t before = found.size();
    scheduler.Advance(5);
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(characteristics.size(), 2u) << "only the first connect's";
    EXPECT_EQ(found.size(), before);
    // A scan repeats each period, so a timer it left behind would still be queued here.
    EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST(BleSimConfigTest, FromUri)
{
    struct Good {
        const char* uri;
        int devices;
        double speed;
        std::uint64_t seed;
        double drops;
    };
    // Parameters left out take the defaults speed 1, seed 1 and drops 0. The last row is the
    // largest fleet accepted, as 65 is refused below.
    for (const Good& g : {Good{"blesim:1", 1, 1.0, 1, 0},
                          Good{"blesim:3?speed=60&seed=7&drops=0.05", 3, 60, 7, 0.05},
                          Good{"blesim:64?drops=0", 64, 1.0, 1, 0}}) {
        std::string error;
        const auto config = BleSimConfig::FromUri(g.uri, &error);
        ASSERT_TRUE(config) << g.uri << ": " << error;
        EXPECT_EQ(config->devices, g.devices) << g.uri;
        EXPECT_EQ(config->speed, g.speed) << g.uri;
        EXPECT_EQ(config->seed, g.seed) << g.uri;
        EXPECT_EQ(config->drops, g.drops) << g.uri;
    }

    struct Bad {
        const char* uri;
        const char* reason;
    };
    // The rows sit on the edges of the ranges: 1 to 64 devices, speed above 0, drops from 0 up to
    // but not including 1. Trailing characters and unknown names are refused rather than ignored.
    for (const Bad& b :
         {Bad{"sim:2", "starts with blesim:"}, Bad{"blesim:", "number of devices"},
          Bad{"blesim:0", "number of devices"}, Bad{"blesim:65", "number of devices"},
          Bad{"blesim:2x", "number of devices"}, Bad{"blesim:2?speed=0", "speed"},
          Bad{"blesim:2?speed=-3", "speed"}, Bad{"blesim:2?drops=1", "drops"},
          Bad{"blesim:2?drops=-0.1", "drops"}, Bad{"blesim:2?seed=x", "seed"},
          Bad{"blesim:2?speed", "NAME=VALUE"},
          Bad{"blesim:2?faults=0.1", "unknown parameter 'faults'"}}) {
        std::string error;
        EXPECT_FALSE(BleSimConfig::FromUri(b.uri, &error)) << b.uri;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.uri << " -> " << error;
        // The reason has to stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(BleTransportTest, SimulatedChoiceBuildsTheFleetAndTheCentral)
{
    ManualScheduler scheduler;
    QString error;
    auto transport = ChooseBleTransport(QStringLiteral("blesim:2?seed=9&drops=0.2"), scheduler,
                                        &error, std::make_shared<Sim::ManualClock>());
    ASSERT_TRUE(transport) << error.toStdString();
    ASSERT_NE(transport->simulated, nullptr);
    // The simulated pointer is a second view of the object that central owns, not a separate one.
    EXPECT_EQ(transport->simulated, transport->central.get());
    EXPECT_EQ(&transport->simulated->Simulator(), transport->simulator.get());
    const auto serials = transport->simulator->ListSerials();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_TRUE(transport->simulator->InfoOf(serials[0], 0));
    EXPECT_FALSE(transport->simulator->InfoOf(serials[0], 1)) << "one device per master";
    // Two devices of the fleet and the foreign advertiser.
    EXPECT_EQ(transport->simulated->Peripherals().size(), 3u);

    for (const char* uri : {"usb", "blesim:0", ""}) {
        // Cleared on each pass, so that a message left by the previous address cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(ChooseBleTransport(QString::fromLatin1(uri), scheduler, &error)) << uri;
        EXPECT_FALSE(error.isEmpty()) << uri;
    }
}

} // namespace
} // namespace Quenrix
