// The multi-device access layer against the simulator's fleets. Most tests run discovery
// passes and worker cycles synchronously on a manual clock; the threaded ones wait for
// conditions with a deadline.
#include "protocol/QuenrixMultiThread.h"
#include "sim/Simulator.h"
#include "support/RecordingTransacter.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Quenrix {
namespace {

using namespace Testing;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Lists fixed serials and opens nothing.
class ListOnlyTransacter final : public ITransacter {
public:
    explicit ListOnlyTransacter(std::vector<std::string> serials) : _serials(std::move(serials)) {}
    int Init() override { return 0; }
    void Exit() override {}
    int List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials) override
    {
        serials = _serials;
        return static_cast<int>(serials.size());
    }
    // Nothing can be exchanged through this transport: Write and Read answer -1 whatever is sent.
    // A test that uses it can check what the layer makes of a list of serials, but has no device
    // to talk to in a worker cycle.
    int Open(std::uint16_t, std::uint16_t, const std::string&) override { return 1; }
    void Close() override {}
    int Write(std::span<const std::uint8_t>) override { return -1; }
    int Read(Report& bytes, std::uint32_t) override
    {
        bytes.fill(0);
        return -1;
    }

private:
    std::vector<std::string> _serials;
};

// Faults a test turns on and off under a running layer: every device information request to
// one address fails, and requests of one command are held until released.
struct Gate {
    // Address to fail, or -1 for none. The address in a report is an unsigned byte, so after
    // promotion to int it lies in 0 to 255 and cannot equal -1. The atomic lets a test switch the
    // fault while workers are writing.
    std::atomic<int> failInfoOf{-1};
    // Command byte to hold, with -1 as the idle value for the same reason as above. Tests store a
    // COMMAND cast to int here to arm the gate.
    std::atomic<int> holdCommand{-1};
    std::mutex lock; // guards held and released
    std::condition_variable changed;
    // Neither this flag nor released is set back to false, so a gate serves one hold. After
    // Release, a command armed again would set held and pass straight through the wait.
    bool held = false;
    bool released = false;

    // Blocks the writing thread itself, inside Write and before the request is handed on. The
    // worker behind that link is therefore stuck in its command until Release, as it would be on a
    // link that hangs.
    void HoldIfArmed(std::uint8_t command)
    {
        if (holdCommand.load() != command)
            return;
        std::unique_lock guard(lock);
        held = true;
        changed.notify_all();
        // The predicate covers spurious wake-ups and also a Release that came before this thread
        // got here: released is then already true and the wait returns at once.
        changed.wait(guard, [this] { return released; });
    }
    // Returns true if a command is or was held, even when it arrived before this call, and false
    // when the limit runs out first. Tests wait here so that what they do next happens with the
    // command in flight.
    bool WaitHeld(std::chrono::milliseconds limit)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, limit, [this] { return held; });
    }
    // Disarms before waking the held thread, so the commands that follow skip the gate without
    // taking the lock. The flag is set under the lock because a waiter could otherwise test it,
    // miss the notification and sleep on.
    void Release()
    {
        holdCommand.store(-1);
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
};

// Passes each call on to the inner transport and interferes in Write alone. A request failed here
// does not reach the inner transport, so with a recorder inside it leaves no trace in the recorded
// traffic either.
class GatedTransacter final : public ITransacter {
public:
    GatedTransacter(std::shared_ptr<ITransacter> inner, std::shared_ptr<Gate> gate)
        : _inner(std::move(inner)), _gate(std::move(gate))
    {
    }
    int Init() override { return _inner->Init(); }
    void Exit() override { _inner->Exit(); }
    int List(std::uint16_t v, std::uint16_t p, std::vector<std::string>& serials) override
    {
        return _inner->List(v, p, serials);
    }
    int Open(std::uint16_t v, std::uint16_t p, const std::string& serial) override
    {
        return _inner->Open(v, p, serial);
    }
    void Close() override { _inner->Close(); }
    int Write(std::span<const std::uint8_t> bytes) override
    {
        // 65-byte form: offset at 1-2, address at 7, command at 8.
        if (bytes.size() == kHidReportSize && bytes[1] == 0 && bytes[2] == 0) {
            // Reports with a nonzero offset skip these tests, because their bytes 7 and 8 are then
            // not the address and command of a request. A request is thus judged by the report at
            // offset 0.
            if (bytes[8] == static_cast<std::uint8_t>(COMMAND::GET_DEVICE_INFO)
                && bytes[7] == _gate->failInfoOf.load())
                return -1;
            _gate->HoldIfArmed(bytes[8]);
        }
        return _inner->Write(bytes);
    }
    int Read(Report& bytes, std::uint32_t timeout) override { return _inner->Read(bytes, timeout); }

private:
    std::shared_ptr<ITransacter> _inner;
    std::shared_ptr<Gate> _gate;
};

// Reads a little-endian 16-bit value: the bytes 0xB0, 0x04 give 0xB0 + 0x04 * 256 = 1200. A
// payload too short for both bytes makes at() throw, which fails the test instead of reading past
// the end.
std::uint16_t U16(const std::vector<std::uint8_t>& p, std::size_t at)
{
    return static_cast<std::uint16_t>(p.at(at) | (p.at(at + 1) << 8));
}

// Runs `f` on its own thread; a call that does not return within `limit` is a deadlock, and
// the binary ends rather than hang.
void ReturnsWithin(std::chrono::milliseconds limit, std::function<void()> f)
{
    // Shared with the thread, which may still be inside set_value when the caller has seen the
    // result and left. A promise on this stack frame could be gone by then.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // Detached because joining would wait for the very call that may hang, and destroying a
    // joinable std::thread ends the process. An exception that escapes f ends the process too, so
    // f should report through assertions or flags.
    std::thread([f = std::move(f), done] {
        f();
        done->set_value();
    }).detach();
    if (finished.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "no return within %lld ms: deadlock\n",
                     static_cast<long long>(limit.count()));
        // Returning a failure would not do: f may still be running on references to the caller's
        // locals and the fixture, which would be destroyed under it. The callers can capture by
        // reference because this function either returns after f has or does not return.
        std::abort();
    }
}

// Joins one simulator, one manual clock and one layer. Without threads a test drives the layer by
// hand: RunDiscoveryPass makes workers for the listed masters, Cycle lets one worker send its
// queue and poll its devices, and the test then reads the layer's cache or the recorded requests.
// Build has to come first, since the other helpers use the simulator and the layer it creates.
class MultiThreadTest : public ::testing::Test {
protected:
    // `beforeLayer` prepares the fleet before the layer (and its threads) exist.
    void Build(int clusters, int devices, bool threads = false, double faults = 0,
               const std::function<void()>& beforeLayer = {})
    {
        Sim::SimConfig config;
        config.clusters = clusters;
        config.devicesPerCluster = devices;
        config.faultProbability = faults;
        // Some tests call Build once per status mode. Clock, simulator and layer are then
        // replaced, but wire and gate live as long as the fixture, so recorded requests of the
        // earlier round are still there and have to be excluded with a mark.
        clock = std::make_shared<Sim::ManualClock>();
        sim = std::make_shared<Sim::Simulator>(config, clock);
        clock->Advance(10'000); // past any power-up Initialization
        if (beforeLayer)
            beforeLayer();
        // The factory captures the shared pointers by value, so each transport keeps its
        // simulator, recorder and gate alive whatever the fixture's members point to later. It may
        // run once for the layer and once per master, as the transport test further down shows.
        layer = std::make_unique<QuenrixMultiThread>(
            [s = sim, w = wire, g = gate] {
                // The order of the wrappers matters. With the gate outside the recorder, a held
                // request is not yet in the recorded traffic and a failed one never gets there,
                // while requests from the discovery side and from the workers land in the same
                // record.
                return std::make_shared<GatedTransacter>(
                    std::make_shared<RecordingTransacter>(
                        std::make_shared<Sim::SimTransacter>(s, std::chrono::microseconds(0)), w),
                    g);
            },
            threads);
        // Keeps a failed update from pausing the synchronous tests between retries. The test of
        // Clear during such a pause sets a long delay itself.
        layer->RetryDelayMs = 0;
        // With threads the layer keeps its own time source, so advancing the manual clock then
        // moves the devices' time but not the layer's.
        if (!threads) // read by the workers' threads: only settable before they exist
            layer->nowMs = [c = clock] { return c->NowMs(); };
    }

    // The serial of master `i` as the layer sees it (listed form, trailing NUL) and as the
    // simulator's controls take it.
    std::string Listed(std::size_t i) const { return sim->ListSerials().at(i) + '\0'; }
    std::string Plain(std::size_t i) const { return sim->ListSerials().at(i); }

    // A true result means that a worker exists for the serial, not that its update succeeded: the
    // tests with failing enumerations pass through here as well. The assertion leaves this helper
    // only; the calling test is marked as failed but goes on.
    void Cycle(const std::string& serial, int retries = 1)
    {
        ASSERT_TRUE(layer->RunWorkerCycle(serial, retries));
    }

    // A host of its own beside the layer, straight to the simulator.
    QuenrixMobile& Direct()
    {
        // Created on first use and kept, bound to the simulator of that moment, so a test that
        // rebuilds the fixture would go on talking to the old one. No recorder is in its chain,
        // which means its requests do not show up in wire and do not disturb the counts taken
        // there.
        if (!direct) {
            direct = std::make_unique<QuenrixMobile>();
            direct->SetTransacter(
                std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)));
        }
        return *direct;
    }

    // Makes the device ready and starts a run through the layer, completing both cycles.
    void StartRun(const SAddress& adr, int seconds)
    {
        // Success here says that the command was queued. It reaches the device in the Cycle that
        // follows, and the device's own answer to the start is what StartResult reports, which is
        // why that one is checked as well.
        ASSERT_EQ(layer->SetAssayStatus(adr, AssayStatus::Ready), SAS_Result::Success);
        Cycle(adr.sSerial);
        ASSERT_EQ(layer->Start(adr, seconds, 6500), S_Result::Success);
        Cycle(adr.sSerial);
        S_Result started;
        ASSERT_TRUE(layer->StartResult(adr, started));
        ASSERT_EQ(started, S_Result::Success);
    }

    // Returns the rows the layer holds by asking for more than there are; the answer is cut to the
    // cached rows. EXPECT is used because the ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    PointGrid Cached(const SAddress& adr)
    {
        PointGrid points;
        int n = 0;
        EXPECT_EQ(layer->GetPoints(adr, 0, 0, 65535, points, n), GP_Result::Success);
        EXPECT_EQ(n, points.rows);
        return points;
    }

    // One record for the whole life of the fixture. Tests note Size() before the step of interest
    // and look at Since(mark), so earlier cycles do not count.
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<QuenrixMultiThread> layer;
    std::unique_ptr<QuenrixMobile> direct;
};

TEST_F(MultiThreadTest, NewMasterIsEnumeratedByTheNextPassAndItsInfoIsCached)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));

    // AddMaster gives the plain serial, while the layer knows masters by the listed form with a
    // trailing NUL. The simulator's controls need the NUL cut off again, as in the InfoOf call
    // below.
    const std::string added = sim->AddMaster(3) + '\0';
    EXPECT_FALSE(layer->RunWorkerCycle(added)); // not listed yet: no worker
    layer->RunDiscoveryPass();
    std::vector<std::string> serials;
    EXPECT_EQ(layer->GetClusters(serials), 2);
    EXPECT_EQ(serials, (std::vector<std::string>{Listed(0), added}));
    Cycle(added);

    std::vector<SDevice> devices;
    int count = 0;
    ASSERT_EQ(layer->Enumerate({added, 0}, devices, count), Result::Success);
    ASSERT_EQ(count, 3);
    // Comparing with the simulator's own record for the same address shows that the cached entries
    // are not merely present but belong to the right device.
    for (std::uint8_t a = 0; a < 3; ++a) {
        SDeviceInfo info;
        ASSERT_EQ(layer->GetDeviceInfo({added, a}, info), Result::Success);
        EXPECT_EQ(info, *sim->InfoOf(added.substr(0, added.size() - 1), a));
        EXPECT_EQ(devices[a].nAddress, a);
        EXPECT_EQ(devices[a].nSerial, info.nSerial);
    }
}

TEST_F(MultiThreadTest, SettledOnceAPassRanAndEveryListedMasterHadACycle)
{
    // No threads run here, so waiting could not change the answer and a limit of zero simply asks
    // for the present state. With two masters the first cycle is not enough: 1 of 2 done is still
    // unsettled.
    Build(2, 2);
    EXPECT_FALSE(layer->WaitSettled(0ms)); // no pass yet
    layer->RunDiscoveryPass();
    EXPECT_FALSE(layer->WaitSettled(0ms)); // workers made, none has cycled
    Cycle(Listed(0));
    EXPECT_FALSE(layer->WaitSettled(0ms));
    Cycle(Listed(1));
    EXPECT_TRUE(layer->WaitSettled(0ms));
    layer->Clear();
    EXPECT_TRUE(layer->WaitSettled(0ms)); // nothing more will come
}

TEST_F(MultiThreadTest, MastersWithoutSerialAreListedButGetNoWorker)
{
    QuenrixMultiThread lister(
        [] {
            // The three entries are an empty serial, a lone NUL and a real serial with its NUL.
            // The explicit length 3 is needed because a string built from the literal alone would
            // stop at the NUL and hold two characters.
            return std::make_shared<ListOnlyTransacter>(
                std::vector<std::string>{"", std::string(1, '\0'), std::string("A1\0", 3)});
        },
        false);
    lister.RunDiscoveryPass();
    std::vector<std::string> serials;
    EXPECT_EQ(lister.GetClusters(serials), 3);
    std::vector<SDevice> devices;
    int count = 0;
    EXPECT_EQ(lister.Enumerate({"", 0}, devices, count), Result::Error);
    EXPECT_EQ(lister.Enumerate({std::string(1, '\0'), 0}, devices, count), Result::Error);
    // Success although no cycle has run: Enumerate answers Error for a master without a worker,
    // not for one whose cache is still empty.
    EXPECT_EQ(lister.Enumerate({std::string("A1\0", 3), 0}, devices, count), Result::Success);
}

TEST_F(MultiThreadTest, UnpluggedMasterAnswersFromCacheAndIsEnumeratedAgainOnReturn)
{
    Build(2, 3);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    Cycle(Listed(1));
    // Both names are saved while the two masters are plugged in. Positions in the simulator's list
    // need not mean the same after an unplug, so the later steps use these strings instead of
    // indexes.
    const std::string gone = Listed(0);
    const std::string stays = Listed(1);
    const SAddress adr{gone, 2};
    SDeviceInfo infoBefore;
    SDeviceStatus statusBefore;
    ASSERT_EQ(layer->GetDeviceInfo(adr, infoBefore), Result::Success);
    ASSERT_EQ(layer->GetDeviceStatus(adr, statusBefore), Result::Success);
    ASSERT_EQ(statusBefore.status, DeviceStatus::Available);

    ASSERT_TRUE(sim->Unplug(Plain(0)));
    layer->RunDiscoveryPass();
    std::vector<std::string> serials;
    layer->GetClusters(serials);
    EXPECT_EQ(serials, std::vector<std::string>{stays});

    SDeviceInfo info;
    SDeviceStatus status;
    std::vector<SDevice> devices;
    int count = 0;
    // The master has left the list of clusters, but its worker and cache remain. Without a cycle
    // in between, info, status and enumeration must be exactly those read before the unplug.
    EXPECT_EQ(layer->GetDeviceInfo(adr, info), Result::Success);
    EXPECT_EQ(info, infoBefore);
    EXPECT_EQ(layer->GetDeviceStatus(adr, status), Result::Success);
    EXPECT_EQ(status, statusBefore);
    EXPECT_EQ(layer->Enumerate({gone, 0}, devices, count), Result::Success);
    EXPECT_EQ(count, 3);

    ASSERT_TRUE(sim->Replug(gone.substr(0, gone.size() - 1)));
    layer->RunDiscoveryPass();
    // Taken after the discovery pass, so the count covers the worker's cycle alone. The return of
    // the master has to cause one fresh enumeration even though a complete cache is at hand,
    // because other devices could be attached by now.
    const std::size_t mark = wire->Size();
    Cycle(gone);
    EXPECT_EQ(wire->Since(mark, COMMAND::ENUMERATE).size(), 1u);
}

TEST_F(MultiThreadTest, PointsAreReadOnlyBeyondTheCache)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const SAddress adr{Listed(0), 1};
    StartRun(adr, 600);

    struct Step {
        std::int64_t advanceMs;
        std::vector<std::pair<int, int>> asked; // from, cnt of each points read
    };
    // Point 0 is measured at the start, then one every 30 s.
    const Step steps[] = {{0, {{0, 1}}}, {90'000, {{1, 3}}}, {0, {}}, {45'000, {{4, 1}}}};
    // Traced by device time: at 0 s point 0 exists, so 1 point is read from 0. At 90 s points 1 to
    // 3 have been added, giving from 1, count 3. Without an advance nothing is read. At 135 s
    // point 4, measured at 120 s, is new and the next is due at 150 s, giving from 4, count 1.
    for (const Step& step : steps) {
        clock->Advance(step.advanceMs);
        const std::size_t mark = wire->Size();
        Cycle(adr.sSerial);
        std::vector<std::pair<int, int>> asked;
        for (const Request& r : wire->Since(mark, COMMAND::GET_PD_DATA))
            if (r.address == 1 && r.payload.at(1) == 1)
                asked.emplace_back(U16(r.payload, 3), U16(r.payload, 5));
        EXPECT_EQ(asked, step.asked) << "after +" << step.advanceMs << " ms";
    }

    PointGrid expected;
    int n = 0;
    // Reads the whole sequence in one go from the device, past the layer. Equality with the cache
    // shows that the pieces read in three cycles were joined without a gap, a repeat or a wrong
    // order.
    ASSERT_EQ(Direct().GetPoints(adr, 0, 0, 100, expected, n), GP_Result::Success);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(Cached(adr), expected);
}

TEST_F(MultiThreadTest, PointsCacheRestartsWhenTheDeviceCountDrops)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const SAddress adr{Listed(0), 1};
    StartRun(adr, 120);
    // A run of 120 s with a point every 30 s, starting at 0, yields points at 0, 30, 60, 90 and
    // 120 s, so 5. The clock goes well past the end, and the extra 80 s must add none.
    clock->Advance(200'000); // the run ends with 5 points
    Cycle(adr.sSerial);
    ASSERT_EQ(Cached(adr).rows, 5);

    // A new run started past the layer: its point count (1) is below the cached one.
    ASSERT_TRUE(sim->InsertCartridge(Plain(0), 1, AssayStatus::Ready));
    // Started through the separate host, so the layer gets no notice and can learn of the new run
    // only from the device. The clock does not move afterwards, which leaves the run with just its
    // first point when the worker looks.
    ASSERT_EQ(Direct().Start(adr, 120, 6500), S_Result::Success);
    const std::size_t mark = wire->Size();
    Cycle(adr.sSerial);

    const auto reads = wire->Since(mark, COMMAND::GET_PD_DATA);
    // One read from 0 with count 1 means the old 5 rows were discarded. Had the cache been kept,
    // its next read would have begun at row 5, and the grid would mix two runs.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(U16(reads[0].payload, 3), 0);
    EXPECT_EQ(U16(reads[0].payload, 5), 1);
    PointGrid expected;
    int n = 0;
    ASSERT_EQ(Direct().GetPoints(adr, 0, 0, 100, expected, n), GP_Result::Success);
    EXPECT_EQ(Cached(adr), expected);
}

TEST_F(MultiThreadTest, GetPointsNeverAnswersPastTheCachedRows)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const SAddress adr{Listed(0), 1};

    // A device without points is not an error: the answer is Success with an empty grid. The count
    // starts at -1 so that the check also proves it was written.
    PointGrid none;
    int n = -1;
    EXPECT_EQ(layer->GetPoints(adr, 0, 0, 10, none, n), GP_Result::Success);
    EXPECT_EQ(none, PointGrid{});
    EXPECT_EQ(n, 0);

    StartRun(adr, 600);
    clock->Advance(120'000);
    Cycle(adr.sSerial); // 5 rows cached
    const PointGrid all = Cached(adr);
    ASSERT_EQ(all.rows, 5);

    // Requests are cut to the 5 cached rows. From 3 with count 10 leaves rows 3 and 4, so 2 rows;
    // from 5 starts just past the end and gives 0. Where rows is 0, firstRow is not used.
    const struct {
        int from, cnt, firstRow, rows;
    } cases[] = {{0, 3, 0, 3}, {0, 50, 0, 5}, {3, 10, 3, 2},
                 {4, 1, 4, 1}, {5, 1, 0, 0},  {0, 0, 0, 0}};
    for (const auto& c : cases) {
        PointGrid got;
        ASSERT_EQ(layer->GetPoints(adr, 0, c.from, c.cnt, got, n), GP_Result::Success);
        EXPECT_EQ(n, c.rows) << c.from << "+" << c.cnt;
        ASSERT_EQ(got.rows, c.rows);
        // Rows of the answer are numbered from 0 whatever the starting row was: for the request
        // from 3, row 1 of the answer is row 4 of the cached grid.
        for (int r = 0; r < c.rows; ++r)
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_EQ(got.At(r, ch), all.At(c.firstRow + r, ch));
    }
}

TEST_F(MultiThreadTest, StartIsSentNextCycleAndARefusalShowsOnlyInStartRes)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const SAddress adr{Listed(0), 1}; // Available: a start is refused as not ready

    const std::size_t mark = wire->Size();
    // The device is not ready, yet the call answers Success, because it reports queueing. A caller
    // that wants the device's verdict has to ask StartResult after the next cycle.
    EXPECT_EQ(layer->Start(adr, 1200, 6500), S_Result::Success);
    EXPECT_EQ(wire->Size(), mark); // nothing sent on the caller's thread

    Cycle(adr.sSerial);
    const auto starts = wire->Since(mark, COMMAND::SET_TEST_STATE);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].address, 1);
    // The last two bytes are the run time, low byte first: 0xB0 + 0x04 * 256 = 1200 seconds. The
    // third argument of Start, 6500, does not appear in this payload.
    EXPECT_EQ(starts[0].payload, (std::vector<std::uint8_t>{5, 1, 0xB0, 0x04}));
    S_Result res;
    ASSERT_TRUE(layer->StartResult(adr, res));
    EXPECT_EQ(res, S_Result::NotReady);
    EXPECT_EQ(sim->StatusOf(Plain(0), 1)->status, DeviceStatus::Available);

    const std::size_t again = wire->Size();
    Cycle(adr.sSerial);
    EXPECT_TRUE(wire->Since(again, COMMAND::SET_TEST_STATE).empty()); // sent once only
}

TEST_F(MultiThreadTest, QueuedCommandsReachTheDeviceInOrderAtTheNextCycle)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const std::string s = Listed(0);
    const std::size_t mark = wire->Size();

    PointGrid points;
    int n = -1;
    SPowerInfo power;
    // A value that differs from the default, so that the check below can tell a cleared result
    // from one left untouched.
    power.Voltage = 1;
    EXPECT_EQ(layer->ResetErrors({s, 1}), E_Result::Success);
    // The calls alternate between addresses 0 and 1 on purpose: commands for different devices of
    // one master share a queue, and their order has to hold across addresses too.
    EXPECT_EQ(layer->SetDisplayedData({s, 0}, DisplayType::Sound, 0, 0, 5, 2), SDD_Result::Success);
    EXPECT_EQ(layer->SetAssayStatus({s, 1}, AssayStatus::Ready), SAS_Result::Success);
    EXPECT_EQ(layer->GetPointsRemains({s, 1}, 0, 0xFFFF, points, n), GP_Result::Success);
    EXPECT_EQ(layer->GetPowerInfo({s, 0}, power), Result::Success);
    EXPECT_EQ(layer->DetectorControl({s, 1}, 4, false), DC_Result::Success);
    // Calls that would fetch data from a device cannot have it at this point. They hand back
    // emptied outputs together with Success, so Success must not be read as data having arrived.
    EXPECT_EQ(points, PointGrid{});
    EXPECT_EQ(n, 0);
    EXPECT_EQ(power, SPowerInfo{});
    EXPECT_EQ(wire->Size(), mark); // queued, not sent

    Cycle(s);
    std::vector<std::pair<COMMAND, int>> sent;
    // The cycle polls the devices' status on its own besides sending the queue. Those requests are
    // left out, so what remains is what the six calls caused, in the order it was sent.
    for (const Request& r : wire->Since(mark))
        if (r.Command() != COMMAND::GET_DEVICE_STATUS)
            sent.emplace_back(r.Command(), r.address);
    const std::vector<std::pair<COMMAND, int>> expected = {
        {COMMAND::ERROR_RESET, 1},      {COMMAND::SET_DISPLAYED_DATA, 0},
        {COMMAND::SET_ASSAY_STATUS, 1}, {COMMAND::GET_PD_DATA, 1},
        {COMMAND::GET_POWER_INFO, 0},   {COMMAND::DETECTOR_CONTROL, 1}};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(sim->StatusOf(Plain(0), 1)->status, DeviceStatus::Ready);
}

TEST_F(MultiThreadTest, UnknownMasterOrAddressAnswersErrorAndQueuesNothing)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    // Two ways to miss: a serial for which no worker exists, and address 2 on a known master whose
    // two devices have addresses 0 and 1.
    const SAddress unknown{"nobody", 0};
    const SAddress beyond{Listed(0), 2};

    using Call = std::function<int(QuenrixMultiThread&, const SAddress&)>;
    // The calls return different enumeration types. Converting each to int lets one table hold
    // them all, with 2 as the common expected value for an unknown master.
    const std::vector<std::pair<const char*, Call>> queued = {
        {"ResetErrors", [](auto& l, auto& a) { return int(l.ResetErrors(a)); }},
        {"SetErrorCounter", [](auto& l, auto& a) { return int(l.SetErrorCounter(a, 0)); }},
        {"SetAssayStatus",
         [](auto& l, auto& a) { return int(l.SetAssayStatus(a, AssayStatus::Ready)); }},
        {"Stop", [](auto& l, auto& a) { return int(l.Stop(a)); }},
        {"Start", [](auto& l, auto& a) { return int(l.Start(a, 60, 6500)); }},
        {"SetPointCounter", [](auto& l, auto& a) { return int(l.SetPointCounter(a, 0, 0)); }},
        {"GetInclination",
         [](auto& l, auto& a) {
             SInclination i;
             return int(l.GetInclination(a, i));
         }},
        {"WriteNvm raw",
         [](auto& l, auto& a) {
             const std::uint8_t b[2] = {1, 2};
             int w = -1;
             return int(l.WriteNvm(a, NvmType::Raw, 0, 2, b, w));
         }},
    };
    for (const auto& [name, call] : queued)
        EXPECT_EQ(call(*layer, unknown), 2) << name;
    EXPECT_EQ(layer->SetDisplayedData(unknown, DisplayType::PingTimeSec, 1, 0, 0, 0),
              SDD_Result::Success); // ignored
    // For a known master the address is checked against the device count before anything is
    // queued, and Start answers NotReady at once. The cycle at the end of the test would reveal a
    // request sent for it.
    EXPECT_EQ(layer->Start(beyond, 60, 6500), S_Result::NotReady);

    // These lambdas check two things in one number: they return the call's own result if the
    // output was reset, and -1 if it was not. Several outputs start with a filler value, such as
    // uCntPoints 7 or rows 1, so that an output left alone is noticed.
    const std::vector<std::pair<const char*, Call>> cached = {
        {"GetDeviceInfo",
         [](auto& l, auto& a) {
             SDeviceInfo d;
             const int r = int(l.GetDeviceInfo(a, d));
             return d == SDeviceInfo{} ? r : -1;
         }},
        {"GetDeviceStatus",
         [](auto& l, auto& a) {
             SDeviceStatus d;
             d.uCntPoints = 7;
             const int r = int(l.GetDeviceStatus(a, d));
             return d == SDeviceStatus{} ? r : -1;
         }},
        {"GetDeviceStatus cluster",
         [](auto& l, auto& a) {
             std::vector<SDeviceStatus> all(1);
             // The count reaches just far enough to include the address. For address 2 that asks
             // for 3 statuses of a master with 2 devices, which must give an empty list and not
             // the two that are known.
             const int r = int(l.GetDeviceStatus(a, a.nAddress + 1, all));
             return all.empty() ? r : -1;
         }},
        {"GetPoints",
         [](auto& l, auto& a) {
             PointGrid p;
             p.rows = 1;
             int n = 1;
             const int r = int(l.GetPoints(a, 0, 0, 10, p, n));
             return p == PointGrid{} && n == 0 ? r : -1;
         }},
        {"GetNvmInfo",
         [](auto& l, auto& a) {
             SNvmInfo i;
             i.TimeUTC = 5;
             const int r = int(l.GetNvmInfo(a, NvmType::Raw, i));
             return i.TimeUTC == 0 ? r : -1;
         }},
    };
    for (const auto& [name, call] : cached) {
        EXPECT_EQ(call(*layer, unknown), 2) << name;
        EXPECT_EQ(call(*layer, beyond), 2) << name << " beyond the device count";
    }
    std::vector<SDevice> devices(1);
    int count = 1;
    EXPECT_EQ(layer->Enumerate(unknown, devices, count), Result::Error);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(count, 0);

    // Nothing was queued for the known master either.
    const std::size_t mark = wire->Size();
    Cycle(Listed(0));
    for (const Request& r : wire->Since(mark))
        EXPECT_EQ(r.Command(), COMMAND::GET_DEVICE_STATUS);
}

// Devices that all stay in Initialization: in Array mode the fourth cycle on fails its update
// and so enumerates again (once per retry here), until one device reports another state.
TEST_F(MultiThreadTest, ArrayWatchDogReEnumeratesWhileEveryDeviceInitializes)
{
    // In Array mode the first cycle enumerates as usual, the next two pass, and the cycles at
    // index 3 and 4 each fail and enumerate once. From index 5 one device is Available and the
    // enumerations stop. Single mode has no such check, so only the first cycle enumerates.
    const struct {
        StatusMode mode;
        std::vector<std::size_t> enumerations; // per cycle; the last after a device came up
    } cases[] = {{StatusMode::Array, {1, 0, 0, 1, 1, 0, 0}},
                 {StatusMode::Single, {1, 0, 0, 0, 0, 0, 0}}};
    for (const auto& c : cases) {
        // Each mode gets a new simulator and layer. The mode is set before the discovery pass, so
        // the worker starts with it, and the count of stalled reads starts from nothing.
        Build(1, 3);
        layer->SetDefaultStatusMode(c.mode);
        for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(sim->SetStatus(Plain(0), a, DeviceStatus::Initialization));
        layer->RunDiscoveryPass();
        std::vector<std::size_t> enumerations;
        for (std::size_t cycle = 0; cycle < c.enumerations.size(); ++cycle) {
            if (cycle == 5) {
                ASSERT_TRUE(sim->SetStatus(Plain(0), 2, DeviceStatus::Available));
            }
            const std::size_t mark = wire->Size();
            // The number of retries matters for the table: a failing cycle enumerates once per
            // retry, so a larger value here would change the expected 1s.
            Cycle(Listed(0), 1);
            enumerations.push_back(wire->Since(mark, COMMAND::ENUMERATE).size());
        }
        EXPECT_EQ(enumerations, c.enumerations) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(MultiThreadTest, WrittenNvmRecordIsReadBackOnceItsCountdownRunsOut)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    const SAddress adr{Listed(0), 1};
    SNvmInfo record;
    // This time serves as the mark of the new record: the loop below compares the cached time with
    // it to tell whether the record has been read back.
    record.TimeUTC = 1'700'000'000;
    record.ID = u"CARTRIDGE-7";
    record.QrCode = "1234567890123456";
    ASSERT_EQ(layer->WriteNvm(adr, NvmType::Raw, record), Result::Success);

    // 900 ms: 500 elapse, then 500 more (overdue), then the next cycle reads it back.
    const struct {
        std::int64_t advanceMs;
        bool reread;
        bool cachedNew;
    } cycles[] = {{500, false, false}, {500, false, false}, {0, true, true}, {2000, false, true}};
    // The third cycle comes with no time passing and still reads, so an overdue countdown is acted
    // on in the cycle after the one that noticed it. The fourth, 2000 ms later, reads nothing: one
    // read-back ends the countdown. Until the read, GetNvmInfo goes on answering Success with the
    // old record.
    for (const auto& c : cycles) {
        clock->Advance(c.advanceMs);
        const std::size_t mark = wire->Size();
        Cycle(adr.sSerial);
        EXPECT_EQ(wire->Since(mark, COMMAND::GET_NVM_DATA).size(), c.reread ? 1u : 0u);
        SNvmInfo cached;
        ASSERT_EQ(layer->GetNvmInfo(adr, NvmType::Raw, cached), Result::Success);
        EXPECT_EQ(cached.TimeUTC == record.TimeUTC, c.cachedNew);
    }
}

TEST_F(MultiThreadTest, ClusterChangeMakesTheWorkerEnumerateAgain)
{
    for (StatusMode mode : {StatusMode::Single, StatusMode::Array}) {
        Build(1, 3);
        layer->SetDefaultStatusMode(mode);
        layer->RunDiscoveryPass();
        Cycle(Listed(0));
        // The device joins behind the layer's back, so the worker has to notice the change from
        // what its status reads return. Both modes are tried because they read the status with
        // different commands.
        ASSERT_TRUE(sim->AddDevice(Plain(0)));

        const std::size_t mark = wire->Size();
        Cycle(Listed(0), 1);
        // Noticing the change and enumerating again both fit in the single cycle with one retry,
        // which is why no further Cycle is needed before the four devices can be read.
        EXPECT_EQ(wire->Since(mark, COMMAND::ENUMERATE).size(), 1u);
        std::vector<SDevice> devices;
        int count = 0;
        ASSERT_EQ(layer->Enumerate({Listed(0), 0}, devices, count), Result::Success);
        EXPECT_EQ(count, 4);
        SDeviceInfo info;
        ASSERT_EQ(layer->GetDeviceInfo({Listed(0), 3}, info), Result::Success);
        EXPECT_EQ(info.nSerial, sim->InfoOf(Plain(0), 3)->nSerial);
    }
}

TEST_F(MultiThreadTest, FailedInformationReadKeepsTheLastCompleteCacheAndEnumeratesAgain)
{
    for (StatusMode mode : {StatusMode::Single, StatusMode::Array}) {
        Build(1, 3);
        layer->SetDefaultStatusMode(mode);
        layer->RunDiscoveryPass();
        Cycle(Listed(0));
        ASSERT_TRUE(sim->AddDevice(Plain(0)));

        // The re-enumeration after the change cannot read device 1: every listed device
        // must still answer from the last complete cache, none from a cache cut short.
        gate->failInfoOf.store(1);
        Cycle(Listed(0), 1);
        std::vector<SDevice> devices;
        int count = 0;
        // The count is still 3 although the simulator now has 4 devices. A new enumeration takes
        // the place of the old one only when the information of each device in it was read, so the
        // list and the information cannot disagree.
        ASSERT_EQ(layer->Enumerate({Listed(0), 0}, devices, count), Result::Success);
        ASSERT_EQ(count, 3);
        for (std::uint8_t a = 0; a < 3; ++a) {
            SDeviceInfo info;
            ASSERT_EQ(layer->GetDeviceInfo({Listed(0), a}, info), Result::Success) << int(a);
            EXPECT_EQ(info.nSerial, sim->InfoOf(Plain(0), a)->nSerial);
        }

        // Once the device answers again, the next cycle completes the enumeration.
        gate->failInfoOf.store(-1);
        // Nothing on the cluster changes between the two cycles except that device 1 answers
        // again. The single ENUMERATE shows that the worker remembered the unfinished enumeration
        // and did not wait for another change.
        const std::size_t mark = wire->Size();
        Cycle(Listed(0), 1);
        EXPECT_EQ(wire->Since(mark, COMMAND::ENUMERATE).size(), 1u);
        ASSERT_EQ(layer->Enumerate({Listed(0), 0}, devices, count), Result::Success);
        EXPECT_EQ(count, 4);
        SDeviceInfo info;
        ASSERT_EQ(layer->GetDeviceInfo({Listed(0), 3}, info), Result::Success);
        EXPECT_EQ(info.nSerial, sim->InfoOf(Plain(0), 3)->nSerial);
    }
}

TEST_F(MultiThreadTest, DefaultStatusModeReachesExistingAndNewWorkers)
{
    Build(1, 3);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    // Set when one worker already exists and another is still to be made, so the loop below tests
    // both ways in which a mode can reach a worker.
    layer->SetDefaultStatusMode(StatusMode::Array);
    EXPECT_EQ(layer->DefaultStatusMode(), StatusMode::Array);
    const std::string added = sim->AddMaster(2) + '\0';
    clock->Advance(10'000); // past the new devices' power-up
    layer->RunDiscoveryPass();

    for (const std::string& s : {Listed(0), added}) {
        Cycle(s); // the new master enumerates in this one
        // Marked after a first cycle, since that one also enumerates the new master. The second
        // shows plain polling: Array mode reads the cluster with one buffered request and sends no
        // single status reads.
        const std::size_t mark = wire->Size();
        Cycle(s);
        EXPECT_EQ(wire->Since(mark, COMMAND::GET_DEVICE_STATUS_BUFFERED).size(), 1u);
        EXPECT_TRUE(wire->Since(mark, COMMAND::GET_DEVICE_STATUS).empty());
        std::vector<SDeviceStatus> all;
        EXPECT_EQ(layer->GetDeviceStatus({s, 0}, s == added ? 2 : 3, all), Result::Success);
        for (const SDeviceStatus& status : all)
            EXPECT_EQ(status.status, DeviceStatus::Available);
    }
}

TEST_F(MultiThreadTest, ClearForgetsEveryMaster)
{
    Build(1, 2);
    layer->RunDiscoveryPass();
    Cycle(Listed(0));
    layer->Clear();
    layer->Clear(); // idempotent
    std::vector<std::string> serials;
    EXPECT_EQ(layer->GetClusters(serials), 0);
    SDeviceInfo info;
    // The same call answered from the cache for an unplugged master. After Clear the worker and
    // its cache are gone, so even a master still attached is unknown.
    EXPECT_EQ(layer->GetDeviceInfo({Listed(0), 0}, info), Result::Error);
    layer->RunDiscoveryPass(); // no new workers after Clear
    EXPECT_FALSE(layer->RunWorkerCycle(Listed(0)));
}

// Counts the lifecycle calls and the traffic of one transport.
struct Counts {
    // Held by shared pointer outside the transport, so a test can read the numbers after the layer
    // has destroyed the transport. Atomic because a transport may be used from another thread than
    // the one that checks.
    std::atomic<int> init{0}, exit{0}, opens{0};
};
// Counts Init, Exit and Open before forwarding them; the other calls just pass through. Opens
// serve as the sign that a transport was really used for traffic.
class CountingTransacter final : public ITransacter {
public:
    CountingTransacter(std::shared_ptr<ITransacter> inner, std::shared_ptr<Counts> counts)
        : _inner(std::move(inner)), _counts(std::move(counts))
    {
    }
    int Init() override
    {
        ++_counts->init;
        return _inner->Init();
    }
    void Exit() override
    {
        ++_counts->exit;
        _inner->Exit();
    }
    int List(std::uint16_t v, std::uint16_t p, std::vector<std::string>& serials) override
    {
        return _inner->List(v, p, serials);
    }
    int Open(std::uint16_t v, std::uint16_t p, const std::string& serial) override
    {
        ++_counts->opens;
        return _inner->Open(v, p, serial);
    }
    void Close() override { _inner->Close(); }
    int Write(std::span<const std::uint8_t> bytes) override { return _inner->Write(bytes); }
    int Read(Report& bytes, std::uint32_t timeout) override { return _inner->Read(bytes, timeout); }

private:
    std::shared_ptr<ITransacter> _inner;
    std::shared_ptr<Counts> _counts;
};

// Workers' transports are initialized once and never released (a HID exit would end the
// library for every worker); the layer's own one is released by Clear; the attached one
// is initialized and released but never used.
TEST_F(MultiThreadTest, TransportsAreInitializedOnceAndOnlyTheLayersOwnIsReleased)
{
    Build(2, 2);
    std::vector<std::shared_ptr<Counts>> made;
    // The factory notes each transport in the order of creation, so the index in made tells whose
    // it is. It refers to made, which is declared earlier and therefore outlives this layer. With
    // threads off the factory runs on the test's thread and the vector needs no lock.
    QuenrixMultiThread counted(
        [&, s = sim] {
            made.push_back(std::make_shared<Counts>());
            return std::make_shared<CountingTransacter>(
                std::make_shared<Sim::SimTransacter>(s, std::chrono::microseconds(0)), made.back());
        },
        false);
    auto attached = std::make_shared<Counts>();
    counted.SetTransacter(std::make_shared<CountingTransacter>(
        std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)), attached));
    counted.RunDiscoveryPass();
    ASSERT_TRUE(counted.RunWorkerCycle(Listed(0)));
    ASSERT_TRUE(counted.RunWorkerCycle(Listed(1)));
    std::int16_t reason = -1;
    // No worker cycle follows before the result is checked: Confirm is carried out during the
    // call, on the caller's thread, unlike the queued commands. That is why it needs a transport
    // that belongs to the layer and not to a worker.
    EXPECT_EQ(counted.Confirm({Listed(0), 1}, ConfirmType::GetReason, reason), Result::Success);

    ASSERT_EQ(made.size(), 3u);          // the layer's own, then one per master
    EXPECT_GT(made[0]->opens.load(), 0); // Confirm went through the layer's own
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_GT(made[i]->opens.load(), 0) << i;
    EXPECT_EQ(attached->init.load(), 1);
    EXPECT_EQ(attached->opens.load(), 0);
    // Attaching nothing detaches the previous transport, and that is the moment it is released.
    // Its Exit therefore has to be counted before Clear runs.
    counted.SetTransacter(nullptr);
    EXPECT_EQ(attached->exit.load(), 1);

    counted.Clear();
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->init.load(), 1) << i;
        EXPECT_EQ(made[i]->exit.load(), i == 0 ? 1 : 0) << i;
    }
}

// --- Threads -------------------------------------------------------------------------------

TEST_F(MultiThreadTest, ThreadsDiscoverEnumerateAndFollowTheDevices)
{
    Build(2, 3, true);
    layer->Interval = 10;
    const std::vector<std::string> masters = {Listed(0), Listed(1)};
    // The polling starts before the workers have finished, so a missing entry or a wrong serial
    // just means false and another try. An exception to this is time: after 5 s the assertion
    // fails.
    auto allCached = [&] {
        for (const std::string& s : masters) {
            for (std::uint8_t a = 0; a < 3; ++a) {
                SDeviceInfo info;
                if (layer->GetDeviceInfo({s, a}, info) != Result::Success
                    || info.nSerial != sim->InfoOf(s.substr(0, s.size() - 1), a)->nSerial)
                    return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(PollUntil(allCached, 1ms, 5s));

    // A queued command reaches its device without any call but the queueing one.
    ASSERT_EQ(layer->SetAssayStatus({masters[1], 2}, AssayStatus::Ready), SAS_Result::Success);
    // The status comes from the layer's cache, so this turns true only after the worker has both
    // sent the command and polled the device again.
    const auto commanded = [&] {
        SDeviceStatus status;
        return layer->GetDeviceStatus({masters[1], 2}, status) == Result::Success
               && status.status == DeviceStatus::Ready;
    };
    EXPECT_TRUE(PollUntil(commanded, 1ms, 5s));

    const auto begin = Clock::now();
    ReturnsWithin(5s, [&] { layer->Clear(); });
    // ReturnsWithin guards against a hang and would end the whole binary; this tighter bound is
    // the real expectation and fails just this test.
    EXPECT_LT(Clock::now() - begin, 1s);
}

// A command that hangs on its link must not hold up the next one being queued (the UI thread
// queues them); the next runs after it, in order.
TEST_F(MultiThreadTest, QueueingDoesNotWaitForACommandInFlight)
{
    Build(1, 2, true);
    layer->Interval = 10;
    const SAddress adr{Listed(0), 1};
    ASSERT_TRUE(PollUntil(
        [&] {
            SDeviceInfo info;
            return layer->GetDeviceInfo(adr, info) == Result::Success;
        },
        1ms, 5s));

    gate->holdCommand.store(static_cast<int>(COMMAND::SET_ASSAY_STATUS));
    ASSERT_EQ(layer->SetAssayStatus(adr, AssayStatus::Ready), SAS_Result::Success);
    // Without this wait the worker might not have taken the command yet, and queueing the next one
    // would prove nothing about a command in flight.
    ASSERT_TRUE(gate->WaitHeld(5s));
    // The held command is stopped ahead of the recorder, so it is recorded only after Release.
    // Both commands therefore fall behind this mark and their order can be compared.
    const std::size_t mark = wire->Size();
    ReturnsWithin(5s, [&] { layer->ResetErrors(adr); });
    gate->Release();
    const auto reset = [&] { return !wire->Since(mark, COMMAND::ERROR_RESET).empty(); };
    ASSERT_TRUE(PollUntil(reset, 1ms, 5s));
    const std::vector<Request> sent = wire->Since(mark);
    const auto status = std::find_if(sent.begin(), sent.end(), [](const Request& r) {
        return r.Command() == COMMAND::SET_ASSAY_STATUS;
    });
    const auto errors = std::find_if(sent.begin(), sent.end(), [](const Request& r) {
        return r.Command() == COMMAND::ERROR_RESET;
    });
    // The poll above made sure that the reset was found. If the status command were missing, its
    // iterator would be the end, which is not less than the other, so this one comparison checks
    // presence and order together.
    EXPECT_LT(status, errors);
    ReturnsWithin(5s, [&] { layer->Clear(); });
}

// Queueing no longer waits for the worker, so the queue can grow long; a worker being
// destroyed drops what is left of it instead of sending it all first.
TEST_F(MultiThreadTest, ClearDropsTheCommandsStillQueued)
{
    Build(1, 2, true);
    layer->Interval = 10;
    const SAddress adr{Listed(0), 1};
    ASSERT_TRUE(PollUntil(
        [&] {
            SDeviceInfo info;
            return layer->GetDeviceInfo(adr, info) == Result::Success;
        },
        1ms, 5s));
    gate->holdCommand.store(static_cast<int>(COMMAND::SET_ASSAY_STATUS));
    ASSERT_EQ(layer->SetAssayStatus(adr, AssayStatus::Ready), SAS_Result::Success);
    ASSERT_TRUE(gate->WaitHeld(5s));
    constexpr int kQueued = 1000;
    // The worker is stuck in the held command, so none of these can be sent while the loop runs
    // and they pile up behind it.
    for (int i = 0; i < kQueued; ++i)
        layer->ResetErrors(adr);
    ReturnsWithin(5s, [&] {
        // Clear has to wait for a worker that is blocked inside Write, so it could not return if
        // the same thread were to release the gate afterwards. The release comes from a second
        // thread once Clear has had 50 ms to begin.
        std::thread release([&] {
            std::this_thread::sleep_for(50ms); // Clear is waiting for the worker by then
            gate->Release();
        });
        layer->Clear();
        release.join();
    });
    EXPECT_LT(wire->Count(COMMAND::ERROR_RESET), kQueued);
}

TEST_F(MultiThreadTest, ClearEndsAWorkerPausingAfterAFailedUpdate)
{
    // The devices are put into Initialization before the layer exists. Done later, a running
    // worker could read another state first and the four stalled reads would not be the first
    // four.
    Build(1, 3, true, 0, [&] {
        for (int a = 0; a < 3; ++a)
            sim->SetStatus(Plain(0), a, DeviceStatus::Initialization);
    });
    layer->RetryDelayMs = 60'000;
    layer->Interval = 10;
    layer->SetDefaultStatusMode(StatusMode::Array);
    // The fourth buffered status read trips the watchdog: the worker then pauses 60 s.
    ASSERT_TRUE(PollUntil(
        [&] { return wire->Since(0, COMMAND::GET_DEVICE_STATUS_BUFFERED).size() >= 4; }, 1ms, 5s));
    // Counted while the worker sits in its pause. The enumeration of the retry comes after the
    // pause, so an unchanged number at the end shows that Clear cut the pause short without
    // letting the retry run.
    const std::size_t enumerations = wire->Since(0, COMMAND::ENUMERATE).size();

    const auto begin = Clock::now();
    ReturnsWithin(5s, [&] { layer->Clear(); });
    const auto took = Clock::now() - begin;
    std::printf("Clear() during the retry pause took %.3f ms\n",
                std::chrono::duration<double, std::milli>(took).count());
    EXPECT_LT(took, 1s);
    EXPECT_EQ(wire->Since(0, COMMAND::ENUMERATE).size(), enumerations); // no retry ran
}

// 12 masters x 16 devices with faults, while callers on several threads read, queue and
// start, masters come and go, device time runs and the status mode flips. Checks that every
// cached record belongs to its device and that cached points only ever extend one sequence.
TEST_F(MultiThreadTest, SoakWithFaultsAndUnplugs)
{
    constexpr int kMasters = 12;
    constexpr int kDevices = 16;
    Build(kMasters, kDevices, true, 0.02, [&] {
        // Half the devices can start at once, so runs and their points are under way.
        for (const std::string& serial : sim->ListSerials())
            for (int a = 0; a < kDevices; a += 2)
                sim->InsertCartridge(serial, a, AssayStatus::Ready);
    });
    layer->Interval = 5;
    layer->RetryDelayMs = 2;
    std::vector<std::string> masters;
    // The reference for the readers, taken from the simulator before any caller thread starts and
    // not altered afterwards.
    std::map<std::string, std::vector<std::uint64_t>> serialOf; // device serial per address
    for (int m = 0; m < kMasters; ++m) {
        masters.push_back(Listed(m));
        for (int a = 0; a < kDevices; ++a)
            serialOf[Listed(m)].push_back(sim->InfoOf(Plain(m), a)->nSerial);
    }

    std::atomic<bool> stop{false};
    std::mutex lockFailures; // guards failures
    // Failures are counted by kind and reported once after the threads have ended, so a fault that
    // repeats in thousands of reads gives one line with its number.
    std::map<std::string, int> failures;
    std::mutex lockLongest; // guards longest
    std::map<std::pair<std::string, int>, PointGrid> longest;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::lock_guard lock(lockFailures);
            ++failures[what];
        }
    };

    auto reader = [&](unsigned seed) {
        std::mt19937 rng(seed);
        while (!stop.load()) {
            const std::string& s = masters[rng() % kMasters];
            // Draws 0 to 17 with 16 devices, so two of the addresses have no device. A Success for
            // 16 or 17 is a failure, and testing the bound first keeps serialOf from being indexed
            // past its end.
            const auto a = static_cast<std::uint8_t>(rng() % (kDevices + 2));
            SDeviceInfo info;
            if (layer->GetDeviceInfo({s, a}, info) == Result::Success)
                check(a < kDevices && info.nSerial == serialOf[s][a], "info of its device");
            SDeviceStatus status;
            if (layer->GetDeviceStatus({s, a}, status) == Result::Success)
                check(a < kDevices, "status of a device");
            std::vector<SDevice> devices;
            int count = 0;
            // Holds even while the master is unplugged, since its worker stays. The count may be 0
            // before the first enumeration or 16, but a number in between would mean that a
            // half-built list became visible.
            check(layer->Enumerate({s, 0}, devices, count) == Result::Success, "known master");
            check(count == 0 || count == kDevices, "whole enumeration");
            for (int i = 0; i < count; ++i)
                check(devices[i].nAddress == i && devices[i].nSerial == serialOf[s][i],
                      "enumerated devices");
            std::vector<SDeviceStatus> all;
            if (layer->GetDeviceStatus({s, 0}, kDevices, all) == Result::Success)
                check(all.size() == kDevices, "cluster statuses");
            PointGrid points;
            int n = 0;
            layer->GetPoints({s, a}, 0, 0, 65535, points, n);
            check(n == points.rows && points.values.size() == std::size_t(n) * points.columns,
                  "points grid");
            // Held to the end of the pass through the loop, because best refers into the shared
            // map and other readers compare and replace the same entry.
            std::lock_guard lock(lockLongest);
            PointGrid& best = longest[{s, a}];
            // One run per device at most here: any cached grid is a prefix of every longer one.
            const PointGrid& shorter = points.rows < best.rows ? points : best;
            // The three-iterator form of std::equal runs through the whole first range, so the
            // first must be the shorter one. With 3 rows just read and 5 kept, the 3 are compared
            // with the start of the 5 and the 5 stay.
            const PointGrid& longer = points.rows < best.rows ? best : points;
            check(std::equal(shorter.values.begin(), shorter.values.end(), longer.values.begin()),
                  "points extend one sequence");
            if (points.rows > best.rows)
                best = points;
        }
    };
    auto commander = [&](unsigned seed) {
        std::mt19937 rng(seed);
        while (!stop.load()) {
            const SAddress adr{masters[rng() % kMasters],
                               static_cast<std::uint8_t>(rng() % kDevices)};
            // Values 0 to 7 pick the special commands. The other 56 of 64 take the default branch,
            // which starts a run only if the cached status is Ready. Results are ignored: with
            // faults and unplugs a refusal or an error is normal here.
            switch (rng() % 64) { // the mode (last) flips rarely, as a user would
            case 0:
                layer->SetAssayStatus(adr, AssayStatus::Ready);
                break;
            case 1:
            case 2:
            case 3:
                layer->Start(adr, 600, 6500);
                break;
            case 4:
                layer->ResetErrors(adr);
                break;
            case 5: {
                std::vector<SError> errors;
                int n = 0;
                layer->GetErrors(adr, 10, errors, n);
                break;
            }
            case 6: {
                std::int16_t reason = 0;
                // Runs on this thread through the layer's own transport, while the workers use
                // theirs, so the simulator is addressed from several links at once.
                layer->Confirm(adr, ConfirmType::GetReason, reason);
                break;
            }
            case 7:
                layer->SetDefaultStatusMode(rng() % 2 ? StatusMode::Array : StatusMode::Single);
                break;
            default: {
                SDeviceStatus status;
                if (layer->GetDeviceStatus(adr, status) == Result::Success
                    && status.status == DeviceStatus::Ready)
                    layer->Start(adr, 600, 6500);
            }
            }
            std::this_thread::sleep_for(200us);
        }
    };
    auto plugger = [&] {
        std::mt19937 rng(99);
        // The flag is tested only between rounds, so an unplugged master is plugged in again
        // before the thread ends, and the final comparison finds the devices attached. Each round
        // adds 3 s of device time; ten rounds give the 30 s between two points.
        while (!stop.load()) {
            const std::string serial = Plain(rng() % kMasters);
            sim->Unplug(serial);
            std::this_thread::sleep_for(3ms);
            sim->Replug(serial);
            clock->Advance(3'000);
            std::this_thread::sleep_for(2ms);
        }
    };

    // Every master has a worker and a full cache before the callers begin.
    const auto cached = [&] {
        for (const std::string& s : masters) {
            SDeviceInfo info;
            // Asking for the last address is enough, because the information of a cluster appears
            // as a whole once its enumeration is complete.
            if (layer->GetDeviceInfo({s, kDevices - 1}, info) != Result::Success)
                return false;
        }
        return true;
    };
    // Has to stay ahead of the threads: a failed ASSERT returns from the test, and leaving with
    // joinable threads in callers would end the process. From here to the joins there is no such
    // early return.
    ASSERT_TRUE(PollUntil(cached, 1ms, 5s));
    std::vector<std::thread> callers;
    for (unsigned i = 0; i < 3; ++i)
        callers.emplace_back(reader, 10 + i);
    for (unsigned i = 0; i < 2; ++i)
        callers.emplace_back(commander, 20 + i);
    callers.emplace_back(plugger);
    // The soak lasts 1.5 s, longer (up to 10 s) on a slow machine until some run's points
    // have reached the cache, so the prefix check below has something to check.
    auto anyPoints = [&] {
        std::lock_guard lock(lockLongest);
        return std::any_of(longest.begin(), longest.end(),
                           [](const auto& entry) { return entry.second.rows > 0; });
    };
    const auto soakStart = Clock::now();
    // The result is not checked. If no points turn up within 10 s, the test goes on and fails at
    // the count of devices with points at its end.
    PollUntil([&] { return Clock::now() - soakStart >= 1500ms && anyPoints(); }, 50ms, 10s);
    stop = true;
    // Once the callers are joined, failures and longest are read without their locks.
    for (std::thread& t : callers)
        t.join();

    const auto begin = Clock::now();
    ReturnsWithin(10s, [&] { layer->Clear(); });
    EXPECT_LT(Clock::now() - begin, 5s); // promptly, with room for a loaded sanitizer run
    // The text is put together only if the expectation fails, with one line per kind of failure
    // and how often it occurred.
    EXPECT_TRUE(failures.empty()) << [&] {
        std::string text;
        for (const auto& [what, n] : failures)
            text += std::string(what) + ": " + std::to_string(n) + "\n";
        return text;
    }();

    // The longest grids seen are prefixes of what the devices measured.
    sim->SetFaults(0);
    int withPoints = 0;
    for (const auto& [key, grid] : longest) {
        // Readers also made entries for addresses 16 and 17 and for devices without a run. Their
        // grids are empty, and skipping them keeps the direct host from asking addresses where no
        // device exists.
        if (grid.rows == 0)
            continue;
        ++withPoints;
        PointGrid measured;
        int n = 0;
        ASSERT_EQ(Direct().GetPoints({key.first, static_cast<std::uint8_t>(key.second)}, 0, 0,
                                     65535, measured, n),
                  GP_Result::Success);
        // Must be an assertion that stops the test: std::equal below reads as many values from
        // measured as grid has, which would run past the end if measured were shorter.
        ASSERT_GE(measured.rows, grid.rows);
        EXPECT_TRUE(std::equal(grid.values.begin(), grid.values.end(), measured.values.begin()));
    }
    std::printf("soak: %d devices with cached points\n", withPoints);
    EXPECT_GT(withPoints, 0); // runs started and their points reached the cache
}

} // namespace
} // namespace Quenrix
