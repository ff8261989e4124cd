/*
 * Exercises the simulated fleet through the real client: device information, runs and their
 * points, refusals, errors and warnings, memories, cluster changes, injected faults and use from
 * several threads. The fixture tests bring devices to a state by client calls or by Simulator
 * methods, advance the manual clock where time matters, and check what the client decodes, often
 * against the simulator's own view. The tests at the end build their own simulator or clock,
 * because there real waiting, concurrent access or the clock itself is the subject.
 */
#include "SimFixture.h"
#include "protocol/SAssayInfo.h"
#include "protocol/SNvmInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace Quenrix::Sim {
namespace {

// The manual clock advances in milliseconds, while the client's run times are in seconds.
constexpr std::int64_t kMinute = 60'000;

bool Has(Flag flags, Flag bit)
{
    return HasFlag(flags, bit);
}

// --- Fleet, information, status ----------------------------------------------------------

TEST_F(SimFixture, FleetListsMastersAndDecodesDeviceInformation)
{
    SimConfig config;
    config.clusters = 3;
    Make(config);
    std::vector<std::string> serials;
    ASSERT_EQ(q.GetClusters(serials), 3);
    const auto plain = sim->ListSerials();
    std::set<std::uint64_t> deviceSerials;
    std::set<std::uint16_t> hardware;
    bool oldRevision = false, newRevision = false;
    for (std::size_t i = 0; i < serials.size(); ++i) {
        // The client's serial counts its trailing NUL as a character, so it is one longer than the
        // simulator's plain serial and the two never compare equal without it.
        EXPECT_EQ(serials[i], plain[i] + '\0');
        EXPECT_TRUE(std::all_of(plain[i].begin(), plain[i].end(),
                                [](char c) { return std::isupper(c) || std::isdigit(c); }));
        std::vector<SDevice> devices;
        int n = 0;
        ASSERT_EQ(q.Enumerate({serials[i], 0}, devices, n), Result::Success);
        ASSERT_EQ(n, 4);
        for (int a = 0; a < n; ++a) {
            EXPECT_EQ(devices[a].nAddress, a);
            SDeviceInfo di;
            ASSERT_EQ(q.GetDeviceInfo({serials[i], devices[a].nAddress}, di), Result::Success);
            EXPECT_EQ(di, sim->InfoOf(plain[i], a));
            EXPECT_EQ(di.nSerial, devices[a].nSerial);
            EXPECT_EQ(di.nCommandMaxSize, 64);
            EXPECT_EQ(di.nCntDetChannels, 4);
            EXPECT_GT(di.nCntHeatChannels, 0);
            // Eight printable characters and a NUL that counts in the size. The check below leaves
            // the NUL out of its range.
            ASSERT_EQ(di.szMfgSerial.size(), 9u);
            EXPECT_EQ(di.szMfgSerial.back(), '\0');
            EXPECT_TRUE(std::all_of(di.szMfgSerial.begin(), di.szMfgSerial.end() - 1,
                                    [](char c) { return c > ' ' && c < 0x7F; }));
            // Gathered over 3 masters of 4 devices and judged after the loop: all 12 serials must
            // differ, and both hardware versions and both sides of revision 5060 must occur
            // somewhere in the fleet.
            deviceSerials.insert(di.nSerial);
            hardware.insert(di.nHardwareVersion);
            (di.nRevision < 5060 ? oldRevision : newRevision) = true;
        }
    }
    EXPECT_EQ(std::set<std::string>(plain.begin(), plain.end()).size(), 3u);
    EXPECT_EQ(deviceSerials.size(), 12u);
    EXPECT_EQ(hardware, (std::set<std::uint16_t>{0x132, 0x305})); // no standalone in a cluster
    EXPECT_TRUE(oldRevision && newRevision);
}

// Standalone masters follow the clusters, each one device of the standalone type; a master
// added by a control line may be one too.
TEST_F(SimFixture, StandaloneMastersAreOneDeviceOfTheirOwnType)
{
    std::string error;
    // The URI is a valid constant, so the result is dereferenced without a check.
    Make(*SimConfig::FromUri("sim:2?devices=3&standalone=2", &error));
    ASSERT_EQ(sim->ApplyControl(R"({"op":"addMaster","standalone":true})"), "");
    ASSERT_EQ(sim->ApplyControl(R"({"op":"addMaster","devices":2})"), "");
    EXPECT_EQ(sim->ApplyControl(R"({"op":"addMaster","standalone":1})"),
              "'standalone' must be true or false");
    clock->Advance(10'000); // the added masters' devices power up
    const std::vector<std::string> plain = sim->ListSerials();
    ASSERT_EQ(plain.size(), 6u);
    // In fleet order: two clusters of three from the URI, its two standalone masters, then the
    // added standalone one and the added cluster of two. The refused line must not add a seventh.
    const std::vector<int> counts = {3, 3, 1, 1, 1, 2};
    const std::vector<bool> standalone = {false, false, true, true, true, false};
    for (std::size_t m = 0; m < plain.size(); ++m) {
        SCOPED_TRACE(plain[m]);
        std::vector<SDevice> devices;
        int n = 0;
        ASSERT_EQ(q.Enumerate({plain[m] + '\0', 0}, devices, n), Result::Success);
        EXPECT_EQ(n, counts[m]);
        // Bit 0x1000 of the hardware version marks the standalone type. The cluster versions 0x132
        // and 0x305 both have it clear.
        for (int a = 0; a < n; ++a)
            EXPECT_EQ((sim->InfoOf(plain[m], a)->nHardwareVersion & 0x1000) != 0, standalone[m]);
    }
}

TEST_F(SimFixture, DefaultDevicesAreAvailableWithAnInjectedCartridgeAndFullBattery)
{
    for (int a = 0; a < 4; ++a) {
        const SDeviceStatus ds = Status(a);
        EXPECT_EQ(ds.status, DeviceStatus::Available);
        EXPECT_EQ(ds.assayStatus, AssayStatus::Injected);
        EXPECT_EQ(ds.uPercentBatteryCharge, 100);
        EXPECT_EQ(ds.uCntPoints, 0);
    }
    // Four devices share three kinds, so one kind occurs twice, and a default fleet shows every
    // kind without any setup.
    std::set<CurveKind> kinds;
    for (int a = 0; a < 4; ++a)
        kinds.insert(sim->CurveOf(Plain(), a)->kind);
    EXPECT_EQ(kinds.size(), 3u) << "positives, negatives and an invalid one";
}

TEST_F(SimFixture, BufferedStatusEqualsTheSingleStatuses)
{
    // Addresses 1 to 3 are put in three different states and address 0 stays idle, so records in
    // the wrong order or copied from a neighbour would show.
    StartRun(1, 600);
    ASSERT_TRUE(sim->RaiseError(Plain(), 2, 0x302));
    ASSERT_TRUE(sim->RemoveCartridge(Plain(), 3));
    clock->Advance(95'000);

    std::vector<SDeviceStatus> buffered;
    // One request to the master returns four records starting at address 0. The clock stands still
    // until the single reads are done, so even the time fields must match.
    ASSERT_EQ(q.GetDeviceStatus(At(0), 4, buffered), Result::Success);
    ASSERT_EQ(buffered.size(), 4u);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(buffered[a], Status(a)) << "address " << a;
        EXPECT_EQ(buffered[a], sim->StatusOf(Plain(), a));
    }
    EXPECT_EQ(buffered[1].status, DeviceStatus::InProgress);
    EXPECT_EQ(buffered[2].status, DeviceStatus::Error);
    EXPECT_EQ(buffered[3].assayStatus, AssayStatus::Rejected);
}

// --- A run -------------------------------------------------------------------------------

TEST_F(SimFixture, RunGrowsOnePointPer30SecondsAndEndsFinished)
{
    StartRun(1, 3600);
    SDeviceStatus ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::InProgress);
    EXPECT_EQ(ds.assayStatus, AssayStatus::Ready);
    EXPECT_EQ(ds.uCntPoints, 1) << "point 0 is measured at the start";
    // Each step stops 1 ms short of the next point and then reaches it. In step 2, at 59,999 ms,
    // there are still 2 points; at 60,000 ms there are 3.
    for (int step = 1; step <= 4; ++step) {
        clock->Advance(29'999);
        EXPECT_EQ(Status(1).uCntPoints, step);
        clock->Advance(1);
        ds = Status(1);
        EXPECT_EQ(ds.uCntPoints, step + 1);
        EXPECT_EQ(ds.uSecFromStart, 30 * step);
        EXPECT_TRUE(ds.uTemp > 900 || (ds.uTemp > 550 && ds.uTemp < 650)) << ds.uTemp;
    }
    // The loop used 4 * 30,000 = 120,000 ms, so the subtraction lands exactly on 30 of the 60
    // minutes, which is 500 tenths.
    clock->Advance(30 * kMinute - 120'000);
    ds = Status(1);
    EXPECT_EQ(ds.uPercentComplete, 500) << "tenths of a percent";
    EXPECT_LT(ds.uPercentBatteryCharge, 100);

    clock->Advance(40 * kMinute); // one jump well past the end
    // The clock is at 70 minutes, yet the run is cut at its own 3600 s: 3600 / 30 + 1 = 121
    // points. Since nothing read the device in between, a single jump has to yield the same end as
    // small steps.
    ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::Finished);
    EXPECT_EQ(ds.assayStatus, AssayStatus::Used);
    EXPECT_EQ(ds.uCntPoints, 121);
    EXPECT_EQ(ds.uSecFromStart, 3600);
    EXPECT_EQ(ds.uPercentComplete, 1000);
    EXPECT_FALSE(Has(ds.Flags, Flag::UserInterrupted));
    EXPECT_EQ(AllPoints(1).rows, 121);
}

TEST_F(SimFixture, PointReadsAreClippedCountedAndBounded)
{
    StartRun(1, 3600);
    clock->Advance(10 * kMinute); // 21 points
    PointGrid grid;
    int n = 0;
    // Points 15 to 20 exist, so a request for 100 from 15 is clipped to 6 and still succeeds.
    ASSERT_EQ(q.GetPoints(At(1), 0, 15, 100, grid, n), GP_Result::Success);
    EXPECT_EQ(n, 6);
    // Starting at 21, one past the last point, is a valid empty read that still reports the
    // columns. Starting at 22 is out of bounds. A polling client can thus ask for the next point
    // before it exists.
    EXPECT_EQ(q.GetPoints(At(1), 0, 21, 5, grid, n), GP_Result::Success);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(q.GetPoints(At(1), 0, 22, 5, grid, n), GP_Result::OutOfBounds);

    const PointGrid all = AllPoints(1);
    // Sets where the next GetPointsRemains begins: points 18, 19 and 20 remain. That read moves
    // the counter on to 21, so the following one is empty. As with plain reads, 21 would be
    // allowed here and 22 is not.
    ASSERT_EQ(q.SetPointCounter(At(1), 0, 18), GP_Result::Success);
    ASSERT_EQ(q.GetPointsRemains(At(1), 0, 0xFFFF, grid, n), GP_Result::Success);
    ASSERT_EQ(n, 3);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.At(0, c), all.At(18, c));
    ASSERT_EQ(q.GetPointsRemains(At(1), 0, 0xFFFF, grid, n), GP_Result::Success);
    EXPECT_EQ(n, 0) << "the remains continue after what was handed out";
    EXPECT_EQ(q.SetPointCounter(At(1), 0, 22), GP_Result::OutOfBounds);
}

// Finds the first point at or above the threshold and turns its index into minutes at 30 s per
// point, so index 42 gives 21.0. A channel that never gets there gives -1, which is far from every
// expected time.
double CrossingMinutes(const PointGrid& grid, int channel, double threshold)
{
    for (int i = 0; i < grid.rows; ++i)
        if (grid.At(i, channel) >= threshold)
            return i * 0.5;
    return -1;
}

TEST_F(SimFixture, PositiveChannelsCrossNearTheirCqAndNegativesStayFlat)
{
    CurveModel positive = CurveModel::Make(CurveKind::Positive, 1);
    // One value per channel, in minutes, with 0 for a channel that does not amplify. Channel 3
    // rises on the negative device as well, so only its channels 0 to 2 are expected to be flat.
    positive.cq = {21, 0, 0, 27};
    CurveModel negative = CurveModel::Make(CurveKind::Negative, 1);
    negative.cq = {0, 0, 0, 25};
    ASSERT_TRUE(sim->SetCurve(Plain(), 1, positive));
    ASSERT_TRUE(sim->SetCurve(Plain(), 2, negative));
    StartRun(1, 3600);
    StartRun(2, 3600);
    clock->Advance(60 * kMinute);

    const PointGrid p = AllPoints(1);
    const PointGrid n = AllPoints(2);
    // The threshold lies halfway between the first and last reading of the channel itself, so it
    // needs no knowledge of baseline or height. It works only on a finished run, where the last
    // point lies after the rise.
    auto mid = [](const PointGrid& g, int c) { return (g.At(0, c) + g.At(g.rows - 1, c)) / 2.0; };
    // The tolerance of 1.5 minutes equals three points.
    EXPECT_NEAR(CrossingMinutes(p, 0, mid(p, 0)), 21, 1.5);
    EXPECT_NEAR(CrossingMinutes(p, 3, mid(p, 3)), 27, 1.5);
    EXPECT_NEAR(CrossingMinutes(n, 3, mid(n, 3)), 25, 1.5);
    for (int c : {0, 1, 2}) {
        // The extremes start inverted, so the first point replaces both.
        std::uint16_t low = 65535, high = 0;
        for (int i = 0; i < n.rows; ++i) {
            low = std::min(low, n.At(i, c));
            high = std::max(high, n.At(i, c));
        }
        EXPECT_LT(high - low, 800) << "channel " << c << " drifts, it does not amplify";
        EXPECT_GT(high - low, 0) << "a baseline carries noise";
    }
}

TEST_F(SimFixture, PointsAreDeterministicBySeed)
{
    // Make builds a new fleet on the same clock, so a later run begins at a later device time.
    // That the two runs with seed 7 are equal shows that the points depend on the seed and the
    // run, not on the absolute time.
    auto run = [this](std::uint64_t seed) {
        SimConfig config;
        config.seed = seed;
        Make(config);
        std::vector<PointGrid> grids;
        for (int a = 0; a < 4; ++a) {
            StartRun(a, 1800);
            grids.push_back({});
        }
        // The runs last 30 minutes, so one minute more ends all four before they are read.
        clock->Advance(31 * kMinute);
        for (int a = 0; a < 4; ++a)
            grids[a] = AllPoints(a);
        return grids;
    };
    const auto first = run(7);
    EXPECT_EQ(first, run(7));
    // One differing point on one device is enough to make the lists unequal.
    EXPECT_NE(first, run(8));
}

// --- Refusals ----------------------------------------------------------------------------

TEST_F(SimFixture, RefusalCodes)
{
    // One refusal: setup brings device 1 of a fresh fleet to a state, act makes the call and
    // returns its result as a number. The calls return different enums, so the same number means
    // different things in different rows; 2 from Start is not the 2 from ResetErrors.
    struct Case {
        const char* name;
        std::function<void(SimFixture&)> setup;
        std::function<int(SimFixture&)> act;
        int expected;
    };
    // Builds an act for a given run time. The inner lambda copies seconds, because the outer call
    // has long returned when the row is run.
    auto start = [](int seconds) {
        return [seconds](SimFixture& f) {
            return static_cast<int>(f.q.Start(f.At(1), seconds, 6700));
        };
    };
    // The rows with bad run times need this, since a device that is not ready is refused with 2
    // before its time would matter.
    auto ready = [](SimFixture& f) { f.q.SetAssayStatus(f.At(1), AssayStatus::Ready); };
    auto setReady = [](SimFixture& f) {
        return static_cast<int>(f.q.SetAssayStatus(f.At(1), AssayStatus::Ready));
    };
    const Case cases[] = {
        {"start when not ready", [](SimFixture&) {}, start(600), 2},
        {"start twice", [](SimFixture& f) { f.StartRun(1, 600); }, start(600), 3},
        {"start with time 0", ready, start(0), 5},
        {"start with an absurd time", ready, start(40000), 5},
        {"stop when idle", [](SimFixture&) {},
         [](SimFixture& f) { return static_cast<int>(f.q.Stop(f.At(1))); }, 4},
        {"ready without cartridge", [](SimFixture& f) { f.sim->RemoveCartridge(f.Plain(), 1); },
         setReady, 3},
        {"ready with a used cartridge",
         [](SimFixture& f) {
             // A run of 60 s followed by one minute is over, which leaves the cartridge Used.
             f.StartRun(1, 60);
             f.clock->Advance(kMinute);
         },
         setReady, 2},
        {"ready with an expired cartridge",
         [](SimFixture& f) { f.sim->InsertCartridge(f.Plain(), 1, AssayStatus::Expired); },
         setReady, 2},
        {"assay status Used by the host", [](SimFixture&) {},
         [](SimFixture& f) {
             return static_cast<int>(f.q.SetAssayStatus(f.At(1), AssayStatus::Used));
         },
         2},
        {"reset without error", [](SimFixture&) {},
         [](SimFixture& f) { return static_cast<int>(f.q.ResetErrors(f.At(1))); }, 2},
        {"assay read past the block", [](SimFixture&) {},
         [](SimFixture& f) {
             std::vector<std::uint8_t> bytes;
             int n = 0;
             // 52 + 4 = 56 reaches past the end of the block, whereas a later test reads bytes 0
             // to 51 with success.
             return static_cast<int>(f.q.GetAssayInfo(f.At(1), 52, 4, bytes, n));
         },
         2},
        {"assay write past the block", [](SimFixture&) {},
         [](SimFixture& f) {
             std::vector<std::uint8_t> bytes(10, 'x');
             int n = 0;
             // The start is inside the block but 48 + 10 = 58 is not, and the write is refused
             // instead of shortened.
             return static_cast<int>(f.q.WriteAssay(f.At(1), 48, 10, bytes, n));
         },
         3},
        {"nvm write past the region", [](SimFixture&) {},
         [](SimFixture& f) {
             std::vector<std::uint8_t> bytes(20, 1);
             int n = 0;
             // Again only the end is out of range: 250 + 20 = 270.
             return static_cast<int>(f.q.WriteNvm(f.At(1), NvmType::Raw, 250, 20, bytes, n));
         },
         2},
        {"heater channel out of range", [](SimFixture&) {},
         [](SimFixture& f) {
             SHeaterChannelData d;
             return static_cast<int>(f.q.GetHeaterData(f.At(1), 7, d));
         },
         2},
        {"display type out of range", [](SimFixture&) {},
         [](SimFixture& f) {
             return static_cast<int>(
                 f.q.SetDisplayedData(f.At(1), static_cast<DisplayType>(9), 0, 0, 0, 0));
         },
         3},
        {"address behind the master that does not exist", [](SimFixture&) {},
         [](SimFixture& f) {
             // A default cluster has addresses 0 to 3, so 4 is the first without a device.
             SDeviceStatus ds;
             return static_cast<int>(f.q.GetDeviceStatus(f.At(4), ds));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new fleet, so a cartridge used up or removed by one row cannot change
        // the next.
        Make(SimConfig{});
        c.setup(*this);
        EXPECT_EQ(c.act(*this), c.expected);
    }
}

TEST_F(SimFixture, UnknownCommandsAndWrongAddressesAnswerWithTheirErrorClass)
{
    auto port = sim->OpenPort();
    ASSERT_TRUE(port->Open(serial));
    // Writes a raw report past the client, so the bytes of an error answer can be looked at one by
    // one. The request is a bare command of one byte at offset 7, which makes both lengths 1, and
    // exactly one answer is read for it.
    auto ask = [&](std::uint8_t address, std::uint8_t command) {
        Report request{};
        request[2] = 1; // total length
        request[4] = 1; // chunk length
        request[5] = 1;
        request[6] = address;
        request[7] = command;
        EXPECT_TRUE(port->Write(request));
        Report answer{};
        EXPECT_TRUE(port->Read(answer));
        return answer;
    };
    Report a = ask(0, 99);
    EXPECT_EQ(a[5] & 0x80, 0x80);
    EXPECT_EQ(a[7], static_cast<int>(ERROR::UNKNOWN_COMMAND));
    EXPECT_EQ(a[9], 1);
    a = ask(9, static_cast<std::uint8_t>(COMMAND::GET_DEVICE_STATUS));
    EXPECT_EQ(a[5] & 0x80, 0x80);
    EXPECT_EQ(a[7], static_cast<int>(ERROR::WRONG_ADDRESS));
    // A correct request as a contrast: no error bit, the address echoed at byte 6 and a payload of
    // 22 bytes.
    a = ask(2, static_cast<std::uint8_t>(COMMAND::GET_DEVICE_STATUS));
    EXPECT_EQ(a[5], 0);
    EXPECT_EQ(a[6], 2);
    EXPECT_EQ(a[4], 22);

    Report stray{}; // a second chunk without its first
    // Byte 0 is the chunk's position in the payload. The numbers agree with each other, 57 + 3 =
    // 60, so the only thing wrong is that bytes 0 to 56 never came.
    stray[0] = 57;
    stray[2] = 60;
    stray[4] = 3;
    stray[5] = 1;
    ASSERT_TRUE(port->Write(stray));
    ASSERT_TRUE(port->Read(a));
    EXPECT_EQ(a[5] & 0x80, 0x80);
    EXPECT_EQ(a[7], static_cast<int>(ERROR::INVALID_PACKET_SEQUENCE));
    EXPECT_FALSE(port->Read(a)) << "one answer per request";
    EXPECT_FALSE(port->NextReplyDueMs().has_value());
}

// --- Stop, errors, warnings --------------------------------------------------------------

TEST_F(SimFixture, StopEndsTheRunAsInterruptedByTheUser)
{
    StartRun(1, 3600);
    clock->Advance(5 * kMinute);
    ASSERT_EQ(q.Stop(At(1)), S_Result::Success);
    const SDeviceStatus ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::Finished);
    EXPECT_EQ(ds.assayStatus, AssayStatus::Used);
    EXPECT_TRUE(Has(ds.Flags, Flag::UserInterrupted));
    // 5 minutes give 300 / 30 + 1 = 11 points. The count must stay there, however far the clock
    // goes on.
    EXPECT_EQ(ds.uCntPoints, 11);
    clock->Advance(10 * kMinute);
    EXPECT_EQ(Status(1).uCntPoints, 11);
}

TEST_F(SimFixture, ErrorsAreLoggedAndReset)
{
    StartRun(1, 3600);
    clock->Advance(2 * kMinute);
    ASSERT_TRUE(sim->RaiseError(Plain(), 1, 0x701));
    clock->Advance(1000);
    // A device already in Error still logs a further one. The status then shows the newest code,
    // while the log keeps both, oldest first.
    ASSERT_TRUE(sim->RaiseError(Plain(), 1, 0xB02));
    SDeviceStatus ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::Error);
    EXPECT_EQ(ds.uLastError, 0xB02);
    EXPECT_EQ(ds.uCntErrors, 2);
    EXPECT_TRUE(Has(ds.Flags, Flag::ErrorInterrupted));

    std::vector<SError> errors;
    int n = 0;
    ASSERT_EQ(q.GetErrors(At(1), 10, errors, n), Result::Success);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(errors[0].uErrorCode, 0x701);
    // Times are in seconds: 2 minutes give 120, and the added 1000 ms give 121.
    EXPECT_EQ(errors[0].uTime, 120u);
    EXPECT_EQ(errors[1].uErrorCode, 0xB02);
    EXPECT_EQ(errors[1].uTime, 121u);

    // Clears the error state, leaves a flag behind that it was done and returns the device to
    // Available. The second call finds nothing to reset and says so.
    ASSERT_EQ(q.ResetErrors(At(1)), E_Result::Success);
    ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::Available);
    EXPECT_EQ(ds.uLastError, 0);
    EXPECT_TRUE(Has(ds.Flags, Flag::ErrorReset));
    EXPECT_EQ(q.ResetErrors(At(1)), E_Result::NoErrors);

    // The log is emptied by its own call, separate from the reset of the state.
    ASSERT_EQ(q.SetErrorCounter(At(1), 0), Result::Success);
    EXPECT_EQ(Status(1).uCntErrors, 0);
    ASSERT_EQ(q.GetErrors(At(1), 10, errors, n), Result::Success);
    EXPECT_EQ(n, 0);
}

TEST_F(SimFixture, WarningsAreConfirmedOrRefused)
{
    // Starts at -1, so the 0 expected below must have been written by the call.
    std::int16_t reason = -1;
    ASSERT_EQ(q.Confirm(At(1), ConfirmType::GetReason, reason), Result::Success);
    EXPECT_EQ(reason, 0) << "no warning, no reason";

    // Two runs are held by a warning, because each answer ends the hold: device 1 is told to
    // proceed, device 2 is refused.
    StartRun(1, 3600);
    StartRun(2, 3600);
    clock->Advance(3 * kMinute);
    ASSERT_TRUE(sim->RaiseWarning(Plain(), 1, 0x303));
    ASSERT_TRUE(sim->RaiseWarning(Plain(), 2, 0x301));
    SDeviceStatus ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::Warning);
    EXPECT_TRUE(Has(ds.Flags, Flag::WarningTripped));
    ASSERT_EQ(q.Confirm(At(1), ConfirmType::GetReason, reason), Result::Success);
    EXPECT_EQ(reason, 0x303);

    clock->Advance(2 * kMinute); // a held run does not advance
    EXPECT_EQ(Status(1).uSecFromStart, 180);
    ASSERT_EQ(q.Confirm(At(1), ConfirmType::Proceed, reason), Result::Success);
    clock->Advance(kMinute);
    ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::InProgress);
    // 180 s before the warning plus 60 s after the confirmation. The two held minutes are not made
    // up for, although the clock stands at 6 minutes.
    EXPECT_EQ(ds.uSecFromStart, 240);

    // Refusing ends the run as a user stop would: Finished, cartridge used up and the interruption
    // flagged. The reason is cleared with it.
    ASSERT_EQ(q.Confirm(At(2), ConfirmType::Refuse, reason), Result::Success);
    ds = Status(2);
    EXPECT_EQ(ds.status, DeviceStatus::Finished);
    EXPECT_EQ(ds.assayStatus, AssayStatus::Used);
    EXPECT_TRUE(Has(ds.Flags, Flag::UserInterrupted));
    ASSERT_EQ(q.Confirm(At(2), ConfirmType::GetReason, reason), Result::Success);
    EXPECT_EQ(reason, 0);
}

// --- Memories ----------------------------------------------------------------------------

TEST_F(SimFixture, NvmRecordAndRawBytesRoundTrip)
{
    // Memory that was never written decodes as an empty record and is not an error, so a caller
    // can tell it by TimeUTC 0.
    SNvmInfo empty;
    ASSERT_EQ(q.GetNvmInfo(At(2), NvmType::Raw, empty), Result::Success);
    EXPECT_EQ(empty.TimeUTC, 0u);

    SNvmInfo record;
    record.TimeUTC = 1'700'000'123;
    record.ID = u"CARTRIDGE-42";
    record.QrCode = "1234567890123";
    record.QrAdditional = u"extra";
    ASSERT_EQ(q.WriteNvm(At(2), NvmType::Raw, record), Result::Success);
    SNvmInfo back;
    ASSERT_EQ(q.GetNvmInfo(At(2), NvmType::Raw, back), Result::Success);
    // The serialized bytes are compared, so every stored field counts, not only those set here.
    EXPECT_EQ(back.Serialize(), record.Serialize());

    // With 59 data bytes the request exceeds the 57 that one report carries.
    std::vector<std::uint8_t> bytes(59);
    // The 59 values all differ: index 36 gives 253, and index 37 gives 260, which wraps to 4. A
    // chunk written at the wrong place would therefore show.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    int written = 0;
    ASSERT_EQ(q.WriteNvm(At(2), NvmType::Raw, 150, 59, bytes, written), Result::Success);
    EXPECT_EQ(written, 59) << "a request of two chunks";
    std::vector<std::uint8_t> read;
    int n = 0;
    ASSERT_EQ(q.GetNvmInfo(At(2), NvmType::Raw, 150, 59, read, n), Result::Success);
    EXPECT_EQ(read, bytes);
    SNvmInfo other;
    ASSERT_EQ(q.GetNvmInfo(At(1), NvmType::Raw, other), Result::Success);
    EXPECT_EQ(other.TimeUTC, 0u) << "each device has its own memory";
}

TEST_F(SimFixture, AssayBlockWritesAndReadsBack)
{
    SAssayInfo ai;
    ai.szFinished = "1";
    ai.szResult = "POS";
    ai.szSampleId = "SAMPLE-0123456789ABC";
    ASSERT_EQ(q.WriteAssay(At(1), ai), WA_Result::Success);
    std::string result, sample;
    ASSERT_EQ(q.GetAssayInfo(At(1), result, sample), GAI_Result::Success);
    EXPECT_EQ(result, "POS");
    EXPECT_EQ(sample, "SAMPLE-0123456789ABC");
    std::vector<std::uint8_t> bytes;
    int n = 0;
    // The raw bytes show where the text fields end up: szFinished lands at offset 27.
    ASSERT_EQ(q.GetAssayInfo(At(1), 0, 52, bytes, n), GAI_Result::Success);
    ASSERT_EQ(n, 52);
    EXPECT_EQ(bytes[27], '1');
    EXPECT_NE(bytes[0], 0) << "the cartridge's own serial";
}

TEST_F(SimFixture, HeaterParametersAreStoredAndSensorsAnswer)
{
    // Every field has a value of its own and two are negative, so swapped fields or a lost sign
    // would break the equality.
    const SHeaterChannelParam param{11, -22, 33, 44, 555, 666, -7, 950};
    // Mind the argument order: the setter takes the data before the channel, the getter the
    // channel before the data.
    ASSERT_EQ(q.SetHeaterParam(At(1), param, 1), H_Result::Success);
    SHeaterChannelParam back;
    ASSERT_EQ(q.GetHeaterParam(At(1), 1, back), H_Result::Success);
    EXPECT_EQ(back, param);
    ASSERT_EQ(q.HeatControl(At(1), 0, ChannelControl::PID, 650, 0), H_Result::Success);
    SHeaterChannelData data;
    ASSERT_EQ(q.GetHeaterData(At(1), 0, data), H_Result::Success);
    EXPECT_EQ(data.tempControl, ChannelControl::PID);
    EXPECT_EQ(data.iTempSet, 650);

    SPowerInfo power;
    ASSERT_EQ(q.GetPowerInfo(At(1), power), Result::Success);
    EXPECT_GT(power.Voltage, 3000);
    EXPECT_GT(power.TotalMah, 0);
    SInclination incl;
    ASSERT_EQ(q.GetInclination(At(1), incl), Result::Success);
    EXPECT_GT(incl.AccelZ, 0);
    // Turns off channel 2 alone, so the lit channel 0 serves as the comparison in the same
    // reading.
    ASSERT_EQ(q.DetectorControl(At(1), 2, false), DC_Result::Success);
    std::int32_t v[4];
    ASSERT_EQ(q.GetRawDetectorData(At(1), v[0], v[1], v[2], v[3]), Result::Success);
    EXPECT_GT(v[0], 500);
    EXPECT_LT(v[2], 100) << "its LED is off";
    EXPECT_EQ(q.SetDisplayedData(At(1), DisplayType::Sound, 0, 0, 50, 3), SDD_Result::Success);
}

// --- Clusters ----------------------------------------------------------------------------

TEST_F(SimFixture, ClusterChangesFlagEveryStatusUntilEnumerated)
{
    // True when the flag is set in the single status of the master and in all four records of a
    // buffered read. Reading does not clear the flag; Enumerate does. The cluster has 4 or 5
    // devices throughout this test, so asking for four records stays within it.
    auto flagged = [this] {
        std::vector<SDeviceStatus> all;
        EXPECT_EQ(q.GetDeviceStatus(At(0), 4, all), Result::Success);
        return Has(Status(0).Flags, Flag::ClusterChanged)
               && std::all_of(all.begin(), all.end(),
                              [](auto& s) { return Has(s.Flags, Flag::ClusterChanged); });
    };
    std::vector<SDevice> devices;
    int n = 0;
    EXPECT_FALSE(flagged());

    // The new device is appended, so it gets address 4 and the others keep theirs.
    ASSERT_TRUE(sim->AddDevice(Plain()));
    EXPECT_TRUE(flagged());
    ASSERT_EQ(q.Enumerate(At(0), devices, n), Result::Success);
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(flagged());
    EXPECT_EQ(Status(4).status, DeviceStatus::Initialization) << "a device just powered up";
    clock->Advance(2000);
    EXPECT_EQ(Status(4).status, DeviceStatus::Available);

    // Remembered from address 3. Addresses are positions in the chain and shift when a device
    // before them goes, so only the serial identifies a device.
    const std::uint64_t third = devices[3].nSerial;
    ASSERT_TRUE(sim->RemoveDevice(Plain(), 2));
    EXPECT_TRUE(flagged());
    ASSERT_EQ(q.Enumerate(At(0), devices, n), Result::Success);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(devices[2].nSerial, third) << "the devices behind move up";
    EXPECT_FALSE(flagged());
    // Address 0 is the master, which links the others to the host.
    EXPECT_FALSE(sim->RemoveDevice(Plain(), 0));
}

TEST_F(SimFixture, UnpluggedMastersVanishAndComeBackWithTheirState)
{
    StartRun(1, 3600);
    ASSERT_TRUE(sim->Unplug(Plain()));
    EXPECT_TRUE(sim->ListSerials().empty());
    SDeviceStatus ds;
    EXPECT_EQ(q.GetDeviceStatus(At(1), ds), Result::ErrorIO);
    auto port = sim->OpenPort();
    EXPECT_FALSE(port->Open(serial));

    clock->Advance(10 * kMinute);
    ASSERT_TRUE(sim->Replug(Plain()));
    EXPECT_EQ(sim->ListSerials().size(), 1u);
    // Plugging in powers the device up again, so it reports Initialization for a while before the
    // run shows through.
    EXPECT_EQ(Status(1).status, DeviceStatus::Initialization);
    clock->Advance(2000);
    ds = Status(1);
    EXPECT_EQ(ds.status, DeviceStatus::InProgress);
    // The clock is at 602 s, and 602 / 30 rounded down is 20, plus the point at the start.
    EXPECT_EQ(ds.uCntPoints, 21) << "time kept running while unplugged";

    const std::string added = sim->AddMaster(2);
    EXPECT_EQ(sim->ListSerials().back(), added);
    std::vector<SDevice> devices;
    int n = 0;
    // AddMaster returns the plain serial, so the NUL has to be added for the client.
    EXPECT_EQ(q.Enumerate({added + '\0', 0}, devices, n), Result::Success);
    EXPECT_EQ(n, 2);
}

// --- Faults ------------------------------------------------------------------------------

TEST_F(SimFixture, InjectedFaultsOnlyEverFailTransactions)
{
    StartRun(1, 3600);
    clock->Advance(60 * kMinute); // 121 points: an answer of 18 reports
    // The reference is read before any fault is set. The clock stays put from here on, so each
    // later clean read must give exactly the same points. At 7 + 121 * 8 = 975 bytes the answer
    // spans many reports, while a status fits in one.
    const PointGrid points = AllPoints(1);
    const SDeviceInfo info = *sim->InfoOf(Plain(), 2);
    for (FaultKind kind : kAllFaultKinds) {
        SCOPED_TRACE(std::string(FaultKindName(kind)));
        // With probability 1 no transaction gets through. A delayed answer fails here like a lost
        // one, because nobody moves the manual clock to the moment it is due.
        sim->SetFaults(1, {kind});
        for (int round = 0; round < 5; ++round) {
            PointGrid grid;
            int n = 0;
            const GP_Result r = q.GetPoints(At(1), 0, 0, 0xFFFF, grid, n);
            EXPECT_NE(r, GP_Result::Success);
            EXPECT_EQ(n, 0);
            SDeviceInfo di;
            EXPECT_NE(q.GetDeviceInfo(At(2), di), Result::Success);
            SDeviceStatus ds;
            EXPECT_NE(q.GetDeviceStatus(At(0), ds), Result::Success);
        }
        // Turning the faults off must be enough to recover: no late or doubled answer left from
        // the failed rounds may be taken for the answer to the next request.
        sim->SetFaults(0);
        EXPECT_EQ(AllPoints(1), points);
        SDeviceInfo di;
        ASSERT_EQ(q.GetDeviceInfo(At(2), di), Result::Success);
        EXPECT_EQ(di, info);
    }
}

TEST_F(SimFixture, RareFaultsNeverDecodeWrongData)
{
    StartRun(1, 600);
    // The run is over at 600 s, so 21 points are final and any success can be checked against
    // them.
    clock->Advance(10 * kMinute);
    const PointGrid points = AllPoints(1);
    sim->SetFaults(0.2);
    int failures = 0;
    for (int round = 0; round < 60; ++round) {
        PointGrid grid;
        int n = 0;
        if (q.GetPoints(At(1), 0, 0, 0xFFFF, grid, n) == GP_Result::Success)
            EXPECT_EQ(grid, points);
        else
            ++failures;
        SDeviceStatus ds;
        if (q.GetDeviceStatus(At(1), ds) == Result::Success)
            EXPECT_EQ(ds.uCntPoints, 21);
        else
            ++failures;
    }
    // Out of 120 calls, 11 to 109 must fail. This proves that faults did occur and that good
    // answers were compared too.
    EXPECT_GT(failures, 10);
    EXPECT_LT(failures, 110);
}

// --- The in-process transport and threads -----------------------------------------------

TEST(SimTransacterTest, ReadsWaitForLateAnswersOnlyUnderARealClock)
{
    // At this speed 30 us of real time are 3 s of device time. The same fault fails under a manual
    // clock, where the due moment never comes by itself.
    auto clock = std::make_shared<RealClock>(100'000); // a delayed answer is due in ~30 us
    auto sim = std::make_shared<Simulator>(SimConfig{}, clock);
    QuenrixMobile q;
    q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
    const SAddress master{sim->ListSerials().front() + '\0', 0};
    SDeviceInfo expected;
    ASSERT_EQ(q.GetDeviceInfo(master, expected), Result::Success);
    sim->SetFaults(1, {FaultKind::Delay});
    SDeviceInfo late;
    EXPECT_EQ(q.GetDeviceInfo(master, late), Result::Success);
    EXPECT_EQ(late, expected);

    sim->SetFaults(1, {FaultKind::Stall});
    SimTransacter t(sim, std::chrono::microseconds(0));
    ASSERT_EQ(t.Open(0x1209, 0xB151, master.sSerial), 0);
    std::array<std::uint8_t, kHidReportSize> request{};
    // The buffer for Write has its extra zero byte in front of the report, so every field sits one
    // higher than in a Report: the total length at 3, not 2, and the command at 8, not 7.
    request[3] = 1; // total length
    request[5] = 1; // chunk length
    request[6] = 1;
    request[8] = static_cast<std::uint8_t>(COMMAND::GET_DEVICE_STATUS);
    ASSERT_EQ(t.Write(request), 0);
    Report answer;
    const auto before = std::chrono::steady_clock::now();
    // The time-out is in milliseconds. The bound of 25 below it leaves 5 ms of slack for timer
    // steps.
    EXPECT_EQ(t.Read(answer, 30), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(25))
        << "a stalled answer costs the whole time-out";
    // Reopening drops the stalled answer, so the next read starts with nothing pending. It must
    // then return at once instead of using its 5000 ms.
    t.Close();
    ASSERT_EQ(t.Open(0x1209, 0xB151, master.sSerial), 0);
    const auto idle = std::chrono::steady_clock::now();
    EXPECT_EQ(t.Read(answer, 5000), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - idle, std::chrono::milliseconds(500))
        << "nothing queued: no wait";
}

TEST(SimulatorThreadsTest, PortsAndControlWorkConcurrently)
{
    auto clock = std::make_shared<ManualClock>();
    SimConfig config;
    config.clusters = 3;
    auto sim = std::make_shared<Simulator>(config, clock);
    const auto serials = sim->ListSerials();
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            QuenrixMobile q;
            q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
            // Four threads share three masters: 3 % 3 = 0, so the first and the last use the same
            // device through separate ports.
            const std::string s = serials[static_cast<std::size_t>(t) % serials.size()] + '\0';
            // The results are ignored, because one of the two threads on the shared device may
            // find it already running and be refused. Either way a run is going when the polling
            // begins.
            q.SetAssayStatus({s, 1}, AssayStatus::Ready);
            q.Start({s, 1}, 600, 6700);
            for (int i = 0; i < 150; ++i) {
                std::vector<SDeviceStatus> all;
                PointGrid grid;
                int n = 0;
                if (q.GetDeviceStatus({s, 0}, 4, all) != Result::Success
                    || q.GetPoints({s, 1}, 0, 0, 0xFFFF, grid, n) != GP_Result::Success)
                    ++failures;
            }
        });
    threads.emplace_back([&] {
        for (int i = 0; i < 150; ++i) {
            clock->Advance(4000);
            // Device 2 is not one of those being run, so the warning holds none of the runs that
            // the threads poll.
            sim->RaiseWarning(serials[1], 2, 0x302);
            sim->ApplyControl(R"({"op":"battery","serial":"QXM0003","address":3,"percent":50})");
            sim->StatusOf(serials[2], 1);
            sim->ListSerials();
        }
    });
    // The threads hold references to locals of this test, so they must all have ended before it
    // goes on.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // The control thread moved the clock by 150 * 4 s = 600 s, but a run may have begun late in
    // that time. Another 600 s finishes it whenever it started.
    clock->Advance(600'000);
    EXPECT_EQ(sim->StatusOf(serials[0], 1)->status, DeviceStatus::Finished);
}

TEST(RealClockTest, SpeedChangesKeepDeviceTimeContinuous)
{
    // One real millisecond is a whole second of device time here.
    RealClock clock(1000);
    const std::int64_t before = clock.NowMs();
    // The new speed may count only from this moment. Applied to the time since construction as
    // well, it would throw device time back and break the first check.
    clock.SetSpeed(0.001);
    const std::int64_t after = clock.NowMs();
    EXPECT_GE(after, before);
    // 1000 ms at the old speed is 1 ms of real time, far more than the few calls in between need.
    EXPECT_LT(after - before, 1000);
    EXPECT_DOUBLE_EQ(clock.Speed(), 0.001);
    // A speed that is not positive is ignored and the old one stays in force.
    clock.SetSpeed(-1);
    EXPECT_DOUBLE_EQ(clock.Rate(), 0.001);
}

} // namespace
} // namespace Quenrix::Sim
