// The cluster updaters on a simulated fleet: the real firmware model behind the real
// multi-device layer (run pass by pass on a manual device clock), the UI side on a manual
// scheduler, the updater's worker on its own thread.
#include "app/services/Scheduler.h"
#include "app/supervision/ArtDesktopUpdater.h"
#include "app/supervision/Collectors.h"
#include "app/supervision/DesktopUpdater.h"
#include "app/supervision/MultiThreadDesktopUpdater.h"
#include "app/supervision/PrioritizedSender.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/ThreadDesktopUpdater.h"
#include "protocol/QuenrixMultiThread.h"
#include "records/store/MainDataStorage.h"
#include "sim/Simulator.h"
#include "support/RecordingTransacter.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace Testing;

using namespace std::chrono_literals;

constexpr auto kPassLimit = 10s;           // a pass over a cached layer takes milliseconds
// One record is 80 bytes, so it goes out as 59 + 21, two SET_NVM_DATA requests. The tests compare
// this with the growth of the wire's count, not with its total.
constexpr int kRequestsPerRecordWrite = 2; // 80 bytes in requests of at most 59

// The updater category's lines, from any thread.
class LogCapture {
public:
    // The handler is process-wide, so the previous one is kept and put back by the destructor.
    // While this object lives, messages end here and are not passed on to the previous handler.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::Handle); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // Counts lines that contain `part`, not occurrences, so a prefix matches longer lines too:
    // ":::End of enum!" also counts ":::End of enum! cntDevices after enum == 2". The lock is
    // needed because the updater's worker may log while the test thread counts.
    static int Count(const QString& part)
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(part);
        return n;
    }
    // The lines are static and outlive a fixture, so SetUp must clear them or the exact counts
    // would include lines of the test before.
    static void Clear()
    {
        std::lock_guard lock(mutex);
        lines.clear();
    }

private:
    // Qt takes a plain function pointer here, which is why this function and the data it fills are
    // static. The category pointer is tested first because it may be null.
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category
            && QLatin1String(context.category) == QLatin1String("quenrix.supervision.updater")) {
            std::lock_guard lock(mutex);
            lines.push_back(message);
        }
    }
    QtMessageHandler previous = nullptr;
    static inline std::mutex mutex; // guards lines
    static inline std::vector<QString> lines;
};

// One status as it was handed to a view, with the arguments that came along. For the panel
// `isLodrix` stays false, since that interface does not pass it.
struct Shown {
    QString master;
    std::uint8_t address = 0;
    SDeviceStatus status;
    bool isLodrix = false;
};

// The cluster view and the distribution panel in one, noting what reached each, and the
// order of the cycle's steps in `events` (shared with the start handler).
class FakeViews final : public IClusterStatusSink,
                        public IDistributionPanel,
                        public IConnectionIndicator {
public:
    // Keeps a reference to the caller's vector. The start handler appends to the same one, so the
    // order across both fakes can be compared in one list.
    explicit FakeViews(std::vector<std::string>& steps) : events(steps) {}

    // IClusterStatusSink
    void FlagAllDisconnected() override
    {
        ++clusterFlagged;
        // Forgetting the earlier statuses means that whatever the map holds after a tick was
        // delivered in that cycle. Without it a device that has gone would still seem to be shown.
        clusterShown.clear();
        events.push_back("cluster offline");
    }
    void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                       const SDeviceStatus& status, bool isLodrix) override
    {
        // Keyed by device, so a second delivery in the same cycle overwrites the first and the
        // map's size counts devices. A repeated delivery shows up in `events` instead.
        clusterShown[key] = {master, address, status, isLodrix};
        events.push_back("cluster status");
    }
    void DataCollectedManagingDevices() override
    {
        ++clusterCollected;
        events.push_back("cluster collected");
    }
    void ResetDeselectedEnlight() override { ++resetEnlight; }

    // IDistributionPanel (its own FlagAllDisconnected etc. through the adapter below)
    bool IsActive() const override { return panelActive; }
    // Counted as a rebuild of the panel. The tests use it as the visible trace of an enumeration.
    void Init() override { ++panelRebuilt; }
    void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                       const SDeviceStatus& status) override
    {
        panelShown[key] = {master, address, status, false};
    }

    void DisplayConnectionStatus() override { ++menuShown; }

    std::vector<std::string>& events;
    int clusterFlagged = 0, clusterCollected = 0, resetEnlight = 0, panelRebuilt = 0, menuShown = 0;
    bool panelActive = false;
    std::map<QString, Shown> clusterShown, panelShown;
};

// IDistributionPanel and IClusterStatusSink share two names; the panel's go through this.
class PanelAdapter final : public IDistributionPanel {
public:
    // Holds a reference to the views, where the panel's statuses, rebuilds and active flag are
    // kept. Just the two calls whose names clash are counted in the adapter itself.
    explicit PanelAdapter(FakeViews& views) : v(views) {}
    bool IsActive() const override { return v.panelActive; }
    void Init() override { ++v.panelRebuilt; }
    // FakeViews has one FlagAllDisconnected that overrides both interfaces, so a panel call made
    // on it directly would be booked as a cluster call. Going through the adapter keeps the two
    // counts apart.
    void FlagAllDisconnected() override
    {
        ++flagged;
        v.panelShown.clear();
    }
    void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                       const SDeviceStatus& status) override
    {
        v.UpdateElement(key, master, address, status);
    }
    void DataCollectedManagingDevices() override { ++collected; }
    FakeViews& v;
    int flagged = 0, collected = 0;
};

// Elements are only handles here: the sender passes them through, never into them.
GadgetElement* Element(int i)
{
    // Static storage gives the same address for the same index, so TestFor(1) and Element(1) meet
    // at one key in the handler's map. The index must be 0 to 7, and the pointer must not be
    // dereferenced because no GadgetElement lives there.
    static int tokens[8];
    return reinterpret_cast<GadgetElement*>(&tokens[i]);
}

// Stands in for the UI elements that own the tests: it notes which starts were reported and hands
// out the test stored for an element.
class FakeStartedHandler final : public IStartedTestHandler {
public:
    explicit FakeStartedHandler(std::vector<std::string>& steps) : events(steps) {}
    void TestStarted(GadgetElement* el) override
    {
        started.push_back(el);
        events.push_back("started");
    }
    const CompletedTests* TestOf(GadgetElement* el) const override
    {
        const auto it = tests.find(el);
        // An element without a test answers nullptr. The pointer into the map stays valid when
        // more tests are added, because std::map does not move its nodes.
        return it == tests.end() ? nullptr : &it->second;
    }
    std::vector<std::string>& events;
    std::vector<GadgetElement*> started;
    std::map<GadgetElement*, CompletedTests> tests;
};

// Listing throws; nothing else is reached.
class ThrowingListing final : public QuenrixMobile {
public:
    int GetClusters(std::vector<std::string>&) override
    {
        throw std::runtime_error("hid enumeration failed");
    }
};

// One master whose first enumerations fail with a scripted result.
class FailingEnumeration final : public QuenrixMobile {
public:
    explicit FailingEnumeration(Result first) : failure(first) {}
    int GetClusters(std::vector<std::string>& serials) override
    {
        // The explicit length 5 keeps the zero at the end of the serial. Built from the literal
        // alone, the string would stop after four characters and lose the form in which masters
        // are listed.
        serials = {std::string("QXM9\0", 5)};
        return 1;
    }
    Result Enumerate(const SAddress&, std::vector<SDevice>& records, int& cnt) override
    {
        ++calls;
        records.clear();
        cnt = 0;
        // Just the first call fails, with no records and a count of 0. From the second call on the
        // two devices are returned, so `calls` tells whether the updater asked again.
        if (calls == 1)
            return failure;
        // Address first, then serial number: the device at address 0 has serial 0xA0, and its key
        // in the views is DeviceKey(0xA0).
        records = {{0, 0xA0}, {1, 0xA1}};
        cnt = 2;
        return Result::Success;
    }
    Result failure;
    int calls = 0;
};

// One master of two devices whose status reads fail when told.
class FlakyStatus final : public QuenrixMobile {
public:
    int GetClusters(std::vector<std::string>& serials) override
    {
        serials = {std::string("QXM9\0", 5)};
        return 1;
    }
    Result Enumerate(const SAddress&, std::vector<SDevice>& records, int& cnt) override
    {
        records = {{0, 0xA0}, {1, 0xA1}};
        cnt = 2;
        return Result::Success;
    }
    Result GetDeviceInfo(const SAddress&, SDeviceInfo& info) override
    {
        info = SDeviceInfo{};
        return Result::Success;
    }
    Result GetDeviceStatus(const SAddress& adr, SDeviceStatus& status) override
    {
        // The record is blanked before the failure is decided, so a caller that used the output in
        // spite of the error would show an empty status and be caught by the test.
        status = SDeviceStatus{};
        if (failing[adr.nAddress])
            return Result::Error;
        status.status = DeviceStatus::InProgress;
        status.uSecFromStart = seconds;
        return Result::Success;
    }
    // Indexed by device address, which must be 0 or 1 because the master has two devices.
    bool failing[2] = {false, false};
    // Put into each successful status. Changing it between two ticks makes an old status
    // distinguishable from a fresh one.
    std::uint16_t seconds = 60;
};

// Names the updater to build, so that one test body can run over several of them through Make.
enum class Member { Thread, Desktop, Art, MultiThread };

// A test first calls Build for a simulated fleet, or Connect with a layer of its own. Then it
// gives `core` to an updater through Init, runs cycles with Tick and reads the fakes, the state
// and the log. The simulator changes at once, but the updater sees a change only after the layer
// has been refreshed, so a Refresh normally stands between the two.
class UpdatersTest : public ::testing::Test {
protected:
    void SetUp() override { LogCapture::Clear(); }

    void Build(int clusters, int devices)
    {
        Sim::SimConfig config;
        config.clusters = clusters;
        config.devicesPerCluster = devices;
        clock = std::make_shared<Sim::ManualClock>();
        sim = std::make_shared<Sim::Simulator>(config, clock);
        clock->Advance(10'000); // past the power-up Initialization
        // The factory captures the simulator and the wire as shared pointers, so both live as long
        // as the layer can still create transacters. Wrapping the simulated transacter in a
        // recording one is what lets tests count requests by command.
        layer = std::make_unique<QuenrixMultiThread>(
            [s = sim, w = wire] {
                return std::make_shared<RecordingTransacter>(
                    std::make_shared<Sim::SimTransacter>(s, std::chrono::microseconds(0)), w);
            },
            false);
        // Retries follow at once, so a failing request costs no real time.
        layer->RetryDelayMs = 0;
        // The layer reads the same manual clock as the simulator. Time stands still for both until
        // a test advances it.
        layer->nowMs = [c = clock] { return c->NowMs(); };
        // Fills the layer's cache before the collaborators are connected, so the first tick
        // already finds the whole fleet.
        Refresh();
        Connect(*layer);
    }

    // Collaborators over `access`.
    void Connect(IQuenrix& access)
    {
        MainDataStorage::Options options;
        options.dataFolder = dir.path();
        store = std::make_unique<MainDataStorage>(options);
        points = std::make_unique<PointsCollector>(access);
        nvm = std::make_unique<NvmCollector>(access);
        sender = std::make_unique<PrioritizedSender>(access, &handler);
        warnings = std::make_unique<WarningReasonCollector>(access, *sender);
        // The sender and the warning collector need each other. The sender is built first because
        // the collector takes it in its constructor, and then it receives the collector through
        // this setter.
        sender->SetWarningReasonCollector(warnings.get());
        sender->Init();
        points->Init();
        nvm->Init();
        warnings->Init();
        // Filled by position with plain pointers, so the order must match UpdaterCore. `views`
        // appears twice, as the cluster view and as the connection indicator, with the panel's
        // adapter between them. A later Connect replaces the collaborators, so an updater must be
        // initialized after it.
        core = {&access,        &state,       &scheduler, store.get(), points.get(), nvm.get(),
                warnings.get(), sender.get(), &views,     &panel,      &views};
    }

    // The layer catches up with the fleet: one discovery pass and one cycle per master.
    void Refresh()
    {
        // Discovery has to come first, because the loop below runs a worker cycle for the masters
        // that GetClusters lists. A failed ASSERT in a helper leaves just the helper and not the
        // test that called it.
        layer->RunDiscoveryPass();
        std::vector<std::string> serials;
        layer->GetClusters(serials);
        for (const std::string& serial : serials)
            ASSERT_TRUE(layer->RunWorkerCycle(serial, 1));
    }

    // Returns the updater already initialized, so Build or Connect must have filled `core` before.
    std::unique_ptr<IDesktopUpdater> Make(Member member)
    {
        std::unique_ptr<IDesktopUpdater> u;
        switch (member) {
        case Member::Thread:
            u = std::make_unique<ThreadDesktopUpdater>();
            break;
        case Member::Desktop:
            u = std::make_unique<DesktopUpdater>();
            break;
        case Member::Art:
            u = std::make_unique<ArtDesktopUpdater>();
            break;
        case Member::MultiThread:
            u = std::make_unique<MultiThreadDesktopUpdater>();
            break;
        }
        u->Init(core);
        return u;
    }

    // One tick and, for the threaded member, its pass and the frame that finishes it.
    void Tick(IDesktopUpdater& u)
    {
        // For the threaded updater this call just starts the pass. The test waits for the worker
        // and then advances the manual scheduler by a frame, so that the cycle is finished on the
        // test's own thread. After that the fakes can be read without a lock.
        u.UpdateDevice();
        if (auto* threaded = dynamic_cast<ThreadDesktopUpdater*>(&u)) {
            ASSERT_TRUE(threaded->WaitForPass(kPassLimit));
            scheduler.Advance(ThreadDesktopUpdater::kFrameSeconds);
            ASSERT_TRUE(threaded->IsReadyToUpdate());
        }
    }

    // The simulator names a master by its bare serial, the layer by the serial with a zero at the
    // end. Calls on `sim` take the bare form, calls on `layer` this one; mixing them up would name
    // no master.
    std::string Listed(std::size_t i) const { return sim->ListSerials().at(i) + '\0'; }
    QString Master(std::size_t i) const { return QString::fromStdString(Listed(i)); }
    QString KeyOf(std::size_t master, std::uint8_t address) const
    {
        // Dereferences the simulator's answer, so the device must still be there. Tests that
        // remove a device take its key beforehand or do without it.
        return DeviceKey(sim->InfoOf(sim->ListSerials().at(master), address)->nSerial);
    }
    // Fills in the command and the device it goes to. The element, time and count are left to the
    // caller, since they depend on the command.
    SendingQueueData Record(SendingCommand command, std::size_t master, std::uint8_t address)
    {
        SendingQueueData d;
        d.command = command;
        d.uid = Master(master);
        d.element_uid = KeyOf(master, address);
        d.nAddress = address;
        return d;
    }
    // Gives element `i` a test that can go into the device memory.
    CompletedTests& TestFor(int i, const QString& cartridge)
    {
        // Creates the entry on first use and reuses it afterwards. The returned reference stays
        // valid while tests for other elements are added, so a caller can go on changing the test.
        CompletedTests& test = handler.tests[Element(i)];
        test.cartridgeID = cartridge;
        test.timeDateUnix = 1'700'000'123;
        // The preset decides whether the test is written: with it reset, the write command sends
        // nothing to the device memory.
        test.preset = WizardSelectedPreset{};
        test.preset->code = QStringLiteral("1234567890123");
        return test;
    }

    // Declared first, so it is installed before the other members are built and removed after they
    // are destroyed. Lines logged while they shut down are still captured.
    LogCapture logs;
    QTemporaryDir dir;
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<QuenrixMultiThread> layer;
    // Must stay above `views` and `handler`, which keep references to it.
    std::vector<std::string> events;
    FakeViews views{events};
    PanelAdapter panel{views};
    FakeStartedHandler handler{events};
    ManualScheduler scheduler;
    SupervisionState state;
    std::unique_ptr<MainDataStorage> store;
    std::unique_ptr<PointsCollector> points;
    std::unique_ptr<NvmCollector> nvm;
    std::unique_ptr<PrioritizedSender> sender;
    std::unique_ptr<WarningReasonCollector> warnings;
    // Holds plain pointers to the members above and owns nothing.
    UpdaterCore core;
};

TEST_F(UpdatersTest, CycleHandsEveryStatusToTheViewThenRunsTheQueuedCommands)
{
    Build(3, 4);
    ASSERT_TRUE(sim->InsertCartridge(sim->ListSerials()[1], 2, AssayStatus::Ready));
    Refresh();
    ThreadDesktopUpdater updater;
    updater.Init(core);
    EXPECT_EQ(ThreadDesktopUpdater::Self(), &updater);
    SendingQueueData start = Record(SendingCommand::InitTestBT, 1, 2);
    start.el = Element(0);
    start.time = 1800;
    sender->Add(start);
    Tick(updater);

    // The order is the point of the check: offline first, then 3 masters x 4 devices = 12
    // statuses, then the end of collecting, and the queued start after that. A command that ran
    // between the statuses would break the sequence.
    std::vector<std::string> expected{"cluster offline"};
    expected.insert(expected.end(), 12, "cluster status");
    expected.insert(expected.end(), {"cluster collected", "started"});
    EXPECT_EQ(events, expected);
    EXPECT_EQ(views.menuShown, 1);
    EXPECT_EQ(views.panelRebuilt, 1); // first enumeration
    EXPECT_TRUE(state.isConnected);
    EXPECT_EQ(state.cntDevices, 12);
    ASSERT_EQ(views.clusterShown.size(), 12u);
    for (std::size_t m = 0; m < 3; ++m) {
        for (std::uint8_t a = 0; a < 4; ++a) {
            const QString key = KeyOf(m, a);
            SCOPED_TRACE(key.toStdString());
            const SDeviceInfo info = *sim->InfoOf(sim->ListSerials()[m], a);
            SDeviceStatus cached;
            // The view is compared with the layer's cached status, which is what the updater
            // reads, rather than with the simulator's current one.
            ASSERT_EQ(layer->GetDeviceStatus({Listed(m), a}, cached), Result::Success);
            const Shown& shown = views.clusterShown.at(key);
            EXPECT_EQ(shown.master, Master(m));
            EXPECT_EQ(shown.address, a);
            EXPECT_EQ(shown.status, cached);
            // The flag is bit 0x1000 of the hardware version: 0x1234 & 0x1000 gives 0x1000, so
            // true, while 0x0234 gives 0.
            EXPECT_EQ(shown.isLodrix, (info.nHardwareVersion & 0x1000) != 0);
            EXPECT_EQ(state.FirmwareOf(key), static_cast<int>(info.nRevision));
            // The whole fixed-size array is converted by its size and not up to the first zero, so
            // zeros inside it count in the comparison.
            EXPECT_EQ(state.ManufacturerOf(*store, key),
                      QString::fromLatin1(info.szMfgSerial.data(),
                                          static_cast<qsizetype>(info.szMfgSerial.size())));
            // The generation is the hardware version as upper-case hex without a prefix: 0x1a2b
            // becomes "1A2B".
            EXPECT_EQ(state.FirmwareGenerationOf(*store, key),
                      QString::number(info.nHardwareVersion, 16).toUpper());
            EXPECT_TRUE(nvm->GetNvm(key).has_value());
        }
    }
    // The start has left the sender's queue, but the layer has merely accepted it. The device runs
    // it after the next worker cycle.
    EXPECT_EQ(sender->Pending(), 0u);
    Refresh(); // the layer sends the start
    EXPECT_EQ(sim->StatusOf(sim->ListSerials()[1], 2)->status, DeviceStatus::InProgress);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("Thread started")), 1);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("Elapsed time = ")), 1);
    updater.Shutdown();
    EXPECT_EQ(LogCapture::Count(QStringLiteral("DeviceThread finished")), 1);
}

TEST_F(UpdatersTest, TickDuringACycleDoesNothingAndTheNextOneStartsANewCycle)
{
    Build(1, 3);
    ThreadDesktopUpdater updater;
    updater.Init(core);
    updater.UpdateDevice();
    // Holds however fast the worker is, because the updater becomes ready in a scheduler frame and
    // the scheduler has not advanced yet.
    EXPECT_FALSE(updater.IsReadyToUpdate());
    updater.UpdateDevice(); // dropped: the cycle has not been handed back
    ASSERT_TRUE(updater.WaitForPass(kPassLimit));
    updater.UpdateDevice(); // pass done, but the controller has not run yet
    scheduler.Advance(ThreadDesktopUpdater::kFrameSeconds);
    EXPECT_TRUE(updater.IsReadyToUpdate());
    // Gives the scheduler further time, so that a second cycle begun by one of the dropped ticks
    // would show in the counts below.
    scheduler.Advance(1);
    // Three calls of UpdateDevice, one cycle. The call made after the pass was done is dropped
    // too, because the cycle ends with the frame and not with the worker.
    EXPECT_EQ(views.clusterFlagged, 1);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("Elapsed time = ")), 1);

    Tick(updater);
    EXPECT_EQ(views.clusterFlagged, 2);
    EXPECT_EQ(views.clusterShown.size(), 3u);
}

TEST_F(UpdatersTest, UnpluggingAMasterEnumeratesAgainAndRebuildsThePanel)
{
    Build(3, 4);
    ThreadDesktopUpdater updater;
    updater.Init(core);
    const QString enumerated = QStringLiteral(":::End of enum!");
    Tick(updater);
    Tick(updater);
    EXPECT_EQ(LogCapture::Count(enumerated), 1); // same masters: no enumeration
    EXPECT_EQ(views.panelRebuilt, 1);

    // Taken before the unplug, since KeyOf needs the device's info from the simulator.
    const QString gone = KeyOf(1, 0);
    ASSERT_TRUE(sim->Unplug(sim->ListSerials()[1]));
    Refresh();
    views.panelActive = true;
    Tick(updater);
    EXPECT_EQ(LogCapture::Count(enumerated), 2);
    EXPECT_EQ(views.panelRebuilt, 2);
    EXPECT_EQ(state.curConnectedClusters, 2);
    // 12 devices less the 4 behind the unplugged master.
    EXPECT_EQ(state.cntDevices, 8);
    // The open panel takes the statuses instead of the cluster view.
    EXPECT_EQ(views.panelShown.size(), 8u);
    EXPECT_FALSE(views.panelShown.contains(gone));
    EXPECT_EQ(panel.flagged, 1);
    EXPECT_EQ(panel.collected, 1);
    // Still 2 from the first two ticks: with the panel active, the third cycle flagged the panel
    // and left the cluster view alone.
    EXPECT_EQ(views.clusterFlagged, 2);

    // No master at all: not connected, everything offline.
    views.panelActive = false;
    for (const std::string& serial : sim->ListSerials())
        sim->Unplug(serial);
    Refresh();
    Tick(updater);
    EXPECT_FALSE(state.isConnected);
    EXPECT_EQ(state.cntDevices, 0);
    // The fourth tick goes to the cluster view again, 2 + 1 = 3, and clears it although there is
    // no device to report.
    EXPECT_EQ(views.clusterFlagged, 3);
    EXPECT_TRUE(views.clusterShown.empty());
    // The end of collecting is announced even when no master is listed, so the view is not left
    // waiting in the middle of a cycle.
    EXPECT_EQ(views.clusterCollected, 3);
}

TEST_F(UpdatersTest, ANewDeviceBehindAMasterEnumeratesAgain)
{
    Build(2, 3);
    ThreadDesktopUpdater updater;
    updater.Init(core);
    const QString enumerated = QStringLiteral(":::End of enum!");
    Tick(updater);
    ASSERT_EQ(state.cntDevices, 6);
    ASSERT_TRUE(sim->AddDevice(sim->ListSerials()[0]));
    Refresh();
    // The master reports the changed cluster in its status; the pass after that enumerates.
    for (int i = 0; i < 3 && state.cntDevices == 6; ++i) {
        // One cycle sees the changed status and a later one enumerates, so up to three turns are
        // allowed. The loop stops as soon as the device count moves.
        Tick(updater);
        Refresh();
    }
    // However many turns the loop took, there must be two enumerations: the first one and a single
    // one for the new device.
    EXPECT_EQ(LogCapture::Count(enumerated), 2);
    EXPECT_EQ(state.cntDevices, 7);
    EXPECT_EQ(views.clusterShown.size(), 7u);
    EXPECT_EQ(views.panelRebuilt, 2);
}

TEST_F(UpdatersTest, PointsAreReadAgainFromPointZeroOnlyWhenTheCountGrows)
{
    Build(1, 2);
    const std::string serial = sim->ListSerials()[0];
    const SAddress adr{Listed(0), 1};
    const QString key = KeyOf(0, 1);
    ASSERT_TRUE(sim->InsertCartridge(serial, 1, AssayStatus::Ready));
    Refresh();
    // Started on the layer directly, because the updater and its queue play no part in getting
    // points produced.
    ASSERT_EQ(layer->Start(adr, 3600, 6500), S_Result::Success);
    Refresh();
    const auto produce = [&] { // until the device reports more points than it did
        const std::uint16_t before = sim->StatusOf(serial, 1)->uCntPoints;
        // At most 100 steps, so a device that yields no points ends the loop instead of hanging
        // the test. The count checks further down then fail.
        for (int i = 0; i < 100 && sim->StatusOf(serial, 1)->uCntPoints == before; ++i)
            clock->Advance(10'000);
        Refresh();
        Refresh();
    };
    produce();
    ThreadDesktopUpdater updater;
    updater.Init(core);
    Tick(updater);
    const std::uint16_t first = views.clusterShown.at(key).status.uCntPoints;
    ASSERT_GT(first, 0);
    PointGrid expected;
    int n = 0;
    layer->GetPoints(adr, 0, 0, 65535, expected, n);
    EXPECT_EQ(points->GetGadgetPoints(key), expected);
    EXPECT_EQ(points->GetGadgetPoints(key).rows, first);

    // A grid the test can recognize, put in place of the points read before. If it survives the
    // tick, nothing was read; if it is gone, the points were read again.
    const PointGrid marker{1, 4, {7, 7, 7, 7}};
    points->StoreData(key, marker);
    Tick(updater); // same count: not read
    EXPECT_EQ(points->GetGadgetPoints(key), marker);

    produce();
    Tick(updater);
    const std::uint16_t grown = views.clusterShown.at(key).status.uCntPoints;
    ASSERT_GT(grown, first);
    const PointGrid all = points->GetGadgetPoints(key);
    // Tells a full read from an append. With 3 points before and 5 now, adding the 2 new ones to
    // the marker's single row would give 3 rows; reading from point zero gives 5.
    EXPECT_EQ(all.rows, grown);
    layer->GetPoints(adr, 0, 0, 65535, expected, n);
    EXPECT_EQ(all, expected);
}

TEST_F(UpdatersTest, WarningReasonIsMinusOneFirstThenTheDevicesReason)
{
    Build(2, 3);
    ASSERT_TRUE(sim->RaiseWarning(sim->ListSerials()[1], 2, 0x303));
    Refresh();
    ThreadDesktopUpdater updater;
    updater.Init(core);
    Tick(updater);
    const QString key = KeyOf(1, 2);
    ASSERT_EQ(views.clusterShown.at(key).status.status, DeviceStatus::Warning);
    // No reason is stored yet, so the answer is -1 and one request waits in the sender. The next
    // tick runs that request, and from then on the real reason is returned.
    EXPECT_EQ(warnings->GetData(key, Master(1), 2), -1);
    EXPECT_EQ(sender->Pending(), 1u);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("Cant find warning data.")), 1);
    Tick(updater);
    EXPECT_EQ(warnings->GetData(key, Master(1), 2), 0x303);
    EXPECT_EQ(sender->Pending(), 0u);

    // Answered; the next warning has another reason, and is asked about afresh.
    std::int16_t reason = 0;
    ASSERT_EQ(layer->Confirm({Master(1).toStdString(), 2}, ConfirmType::Proceed, reason),
              Result::Success);
    Refresh();
    // A cycle in which the device is seen out of Warning, between the two warnings.
    Tick(updater);
    ASSERT_NE(views.clusterShown.at(key).status.status, DeviceStatus::Warning);
    ASSERT_TRUE(sim->RaiseWarning(sim->ListSerials()[1], 2, 0x301));
    Refresh();
    Tick(updater);
    ASSERT_EQ(views.clusterShown.at(key).status.status, DeviceStatus::Warning);
    // -1 again and not the old 0x303, which would explain the new warning with the reason of the
    // answered one.
    EXPECT_EQ(warnings->GetData(key, Master(1), 2), -1);
    Tick(updater);
    EXPECT_EQ(warnings->GetData(key, Master(1), 2), 0x301);
}

struct StartCase {
    const char* name;
    bool removeDevice; // the element's device left the cluster: the layer refuses the start
    bool started;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages. Without it
// the struct would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartTest : public UpdatersTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, OnlyAnAcceptedStartWritesTheTestIntoTheDeviceMemory)
{
    const StartCase& c = GetParam();
    Build(1, 4);
    const std::string serial = sim->ListSerials()[0];
    ASSERT_TRUE(sim->InsertCartridge(serial, 3, AssayStatus::Ready));
    if (c.removeDevice) {
        ASSERT_TRUE(sim->RemoveDevice(serial, 3));
        Refresh();
        Refresh();
    }
    Refresh();
    ThreadDesktopUpdater updater;
    updater.Init(core);
    TestFor(1, QStringLiteral("CART-0042"));
    SendingQueueData start;
    // Filled by hand instead of through Record, which looks up the device's key. In the refused
    // case device 3 is no longer there to be looked up.
    start.command = SendingCommand::InitTestBT;
    start.uid = Master(0);
    start.nAddress = 3;
    start.el = Element(1);
    start.time = 600;
    start.temperature = state.selectedTemperature;
    sender->Add(start);
    // The wire's count runs on from Build, so the test measures the growth over the tick.
    const int writesBefore = wire->Count(COMMAND::SET_NVM_DATA);
    Tick(updater);

    EXPECT_EQ(handler.started.size(), c.started ? 1u : 0u);
    EXPECT_EQ(LogCapture::Count(QStringLiteral(" Cant start test. Do something! NotReady")),
              c.started ? 0 : 1);
    // Writing follows acceptance: an accepted start adds 2 requests, a refused one adds none, so
    // the memory never describes a test that did not start.
    EXPECT_EQ(wire->Count(COMMAND::SET_NVM_DATA) - writesBefore,
              c.started ? kRequestsPerRecordWrite : 0);
    if (c.started) {
        // A second access straight to the simulator, past the layer and its cache, so the check
        // reads what really arrived in the device memory.
        QuenrixMobile direct;
        direct.SetTransacter(
            std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)));
        SNvmInfo info;
        ASSERT_EQ(direct.GetNvmInfo({Listed(0), 3}, NvmType::Raw, info), Result::Success);
        // The zeros are taken out of the ID so that its characters alone are compared.
        EXPECT_EQ(QString::fromStdU16String(info.ID).remove(QChar(0)), QStringLiteral("CART-0042"));
        EXPECT_EQ(info.TimeUTC, 1'700'000'123u);
        EXPECT_EQ(std::stoll(info.QrCode), 1234567890123LL);
    }
}

// The last argument makes the case's name part of the test name, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Starts, StartTest,
                         ::testing::Values(StartCase{"Accepted", false, true},
                                           StartCase{"Refused", true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdatersTest, MemoryIsWrittenOnlyForATestWithAPreset)
{
    Build(1, 2);
    ThreadDesktopUpdater updater;
    updater.Init(core);
    // The test for element 2 loses its preset while the one for element 3 keeps it. Both are
    // queued for the same device, so writing both would cost 4 requests instead of the 2 expected.
    TestFor(2, QStringLiteral("CART-7")).preset.reset();
    TestFor(3, QStringLiteral("CART-8"));
    for (int i : {2, 3}) {
        SendingQueueData write = Record(SendingCommand::WriteToDeviceIphoneBT, 0, 1);
        write.el = Element(i);
        sender->Add(write);
    }
    const int writesBefore = wire->Count(COMMAND::SET_NVM_DATA);
    Tick(updater);
    EXPECT_EQ(wire->Count(COMMAND::SET_NVM_DATA) - writesBefore, kRequestsPerRecordWrite);
}

struct EnumerationCase {
    Result result;
    const char* log;
};
void PrintTo(const EnumerationCase& c, std::ostream* os)
{
    *os << c.log;
}

class EnumerationFailureTest : public UpdatersTest,
                               public ::testing::WithParamInterface<EnumerationCase> {};

TEST_P(EnumerationFailureTest, IsLoggedByResultAndRetriedNextPass)
{
    FailingEnumeration access(GetParam().result);
    // Connect is used without Build, so `sim`, `layer` and `clock` stay null and helpers such as
    // Refresh or KeyOf must not be called here.
    Connect(access);
    ThreadDesktopUpdater updater;
    updater.Init(core);
    Tick(updater);
    EXPECT_EQ(LogCapture::Count(QString::fromLatin1(GetParam().log)), 1);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("::: ERROR ENUM MISMATCH! START REENUM")), 1);
    // The flag stays set after the failure and is what makes the next pass enumerate again. The
    // number of masters has not changed, so that alone would not trigger it.
    EXPECT_TRUE(state.isClusterChanged);
    EXPECT_EQ(access.calls, 1);
    Tick(updater); // same master count, but the failure asks for a new enumeration
    EXPECT_EQ(access.calls, 2);
    EXPECT_FALSE(state.isClusterChanged);
    EXPECT_EQ(state.cntDevices, 2);
    // One rebuild for each of the two enumerations, the failed one included.
    EXPECT_EQ(views.panelRebuilt, 2);
    EXPECT_EQ(LogCapture::Count(QStringLiteral(":::End of enum! cntDevices after enum == 2")), 1);
    updater.Shutdown();
}

// Five results have a log text of their own, and ErrorIO stands for those that fall to the default
// one. The test names use the numeric result, because the log texts contain characters a test name
// may not have.
INSTANTIATE_TEST_SUITE_P(
    Results, EnumerationFailureTest,
    ::testing::Values(EnumerationCase{Result::Error, "::::ENUMERATOR ERROR"},
                      EnumerationCase{Result::ClusterChanged, "::::ENUMERATOR CLUSTER CHANGED"},
                      EnumerationCase{Result::DeviceError, "::::ENUMERATOR DEVICE ERROR"},
                      EnumerationCase{Result::TransactError, "::::ENUMERATOR TRANSACT ERROR"},
                      EnumerationCase{Result::Disconnect, "::::ENUMERATOR DISCONNECT"},
                      EnumerationCase{Result::ErrorIO, "::::ENUMERATOR DEFAULT ERROR"}),
    [](const auto& p) { return "Result" + std::to_string(static_cast<int>(p.param.result)); });

// A status read that fails passes on the device's last status, never an empty record (which
// reads as a device starting up); a device never read yet is left out of the cycle.
TEST_F(UpdatersTest, AFailedStatusReadShowsTheLastStatusOrNothing)
{
    FlakyStatus access;
    // Stays set for the whole test, so device 1 never gives a status and must not appear in either
    // updater.
    access.failing[1] = true;
    Connect(access);
    for (Member m : {Member::Thread, Member::Desktop}) {
        SCOPED_TRACE(static_cast<int>(m));
        views.clusterShown.clear();
        access.failing[0] = false;
        access.seconds = 60;
        std::unique_ptr<IDesktopUpdater> updater = Make(m);
        Tick(*updater);
        ASSERT_EQ(views.clusterShown.count(DeviceKey(0xA0)), 1u);
        EXPECT_EQ(views.clusterShown.count(DeviceKey(0xA1)), 0u);
        // Now device 0 fails as well, while `seconds` moves from 60 to 90. A shown value of 60
        // therefore proves that the status of the first tick was passed on.
        access.failing[0] = true;
        access.seconds = 90;
        views.clusterShown.clear();
        Tick(*updater);
        ASSERT_EQ(views.clusterShown.count(DeviceKey(0xA0)), 1u);
        const SDeviceStatus& shown = views.clusterShown.at(DeviceKey(0xA0)).status;
        EXPECT_EQ(shown.status, DeviceStatus::InProgress);
        EXPECT_EQ(shown.uSecFromStart, 60);
        // Ends the worker thread before the next round uses the same collaborators with another
        // updater.
        if (auto* t = dynamic_cast<ThreadDesktopUpdater*>(updater.get()))
            t->Shutdown();
    }
}

TEST_F(UpdatersTest, FewerDevicesThanMastersIsLoggedAndEnumeratedAgain)
{
    Build(1, 1); // masters without devices behind them
    ThreadDesktopUpdater updater;
    updater.Init(core);
    Tick(updater);
    const std::string added = sim->AddMaster(1) + '\0';
    layer->RunDiscoveryPass(); // listed, but its worker has not enumerated yet
    Tick(updater);
    // Two masters are listed but one device is known. 1 < 2 counts as a mismatch, which sets the
    // flag for another enumeration.
    EXPECT_EQ(state.cntDevices, 1);
    EXPECT_EQ(LogCapture::Count(QStringLiteral("::: ERROR ENUM MISMATCH! START REENUM")), 1);
    EXPECT_TRUE(state.isClusterChanged);
    // The new master's worker now enumerates its device, so the next pass finds 2 devices behind 2
    // masters.
    ASSERT_TRUE(layer->RunWorkerCycle(added, 1));
    Tick(updater); // same master count: enumerated because of the mismatch
    EXPECT_EQ(state.cntDevices, 2);
    EXPECT_FALSE(state.isClusterChanged);
    EXPECT_EQ(views.clusterShown.size(), 2u);
    // Three in all: the first tick, the one that ended in the mismatch and the one that settled
    // it.
    EXPECT_EQ(LogCapture::Count(QStringLiteral(":::End of enum!")), 3);
}

TEST_F(UpdatersTest, ListingThatThrowsMeansNotConnectedAndEveryElementOffline)
{
    ThrowingListing access;
    Connect(access);
    state.isConnected = true; // as left by an earlier cycle
    state.cntDevices = 5;
    ThreadDesktopUpdater updater;
    updater.Init(core);
    Tick(updater);
    EXPECT_FALSE(state.isConnected);
    EXPECT_EQ(state.cntDevices, 0);
    EXPECT_EQ(state.curConnectedClusters, 0);
    EXPECT_EQ(views.clusterFlagged, 1);
    EXPECT_TRUE(views.clusterShown.empty());
    // The exception does not cut the cycle short: collecting is still reported as finished, and
    // Tick gets its hand-over frame.
    EXPECT_EQ(views.clusterCollected, 1);
}

struct ConfirmCase {
    const char* name;
    // The number queued with the command is the answer itself: 0 proceeds, 1 refuses, and the
    // third case shows that 2 sends nothing.
    int cnt;
    const char* log; // nullptr: nothing is sent
    DeviceStatus after;
};
void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfirmTest : public UpdatersTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, AnswersTheWarningAsAskedOrSendsNothing)
{
    const ConfirmCase& c = GetParam();
    Build(1, 2);
    ASSERT_TRUE(sim->RaiseWarning(sim->ListSerials()[0], 1, 0x303));
    Refresh();
    ThreadDesktopUpdater updater;
    updater.Init(core);
    SendingQueueData confirm = Record(SendingCommand::ConfirmBT, 0, 1);
    confirm.cnt = c.cnt;
    sender->Add(confirm);
    const int before = wire->Count(COMMAND::CONFIRM);
    Tick(updater);
    EXPECT_EQ(wire->Count(COMMAND::CONFIRM) - before, c.log ? 1 : 0);
    if (c.log) {
        EXPECT_EQ(LogCapture::Count(QString::fromLatin1(c.log)), 1);
    }
    // The common prefix counts both kinds of answer, so a second, wrong answer beside the expected
    // one would be noticed.
    EXPECT_EQ(LogCapture::Count(QStringLiteral("::preparing ConfirmType.")), c.log ? 1 : 0);
    // Read from the simulator with no Refresh in between: unlike a start, a confirmation reaches
    // the device within the tick itself.
    EXPECT_EQ(sim->StatusOf(sim->ListSerials()[0], 1)->status, c.after);
}

// Proceed and Refuse both leave the device Available, so the log line is what tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Counts, ConfirmTest,
    ::testing::Values(
        ConfirmCase{"Proceed", 0, "::preparing ConfirmType.Proceed", DeviceStatus::Available},
        ConfirmCase{"Refuse", 1, "::preparing ConfirmType.Refuse", DeviceStatus::Available},
        ConfirmCase{"Other", 2, nullptr, DeviceStatus::Warning}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UpdatersTest, CollectorsWithNothingStoredAnswerEmpty)
{
    Build(1, 2);
    EXPECT_EQ(points->GetGadgetPoints(QStringLiteral("ABC")).rows, 0);
    EXPECT_EQ(
        LogCapture::Count(QStringLiteral("Cant find any points at all! Didn't receive them.")), 1);
    EXPECT_FALSE(nvm->GetNvm(QStringLiteral("ABC")).has_value());
    EXPECT_EQ(LogCapture::Count(QStringLiteral("Cant find NVM data.")), 1);
    // The first call for a key counts as new even with 0 points and remembers the count. After
    // that 0 against 0 is not new, while 3 against 0 is.
    EXPECT_TRUE(points->CheckNewPointsCount(QStringLiteral("ABC"), 0)); // first sight
    EXPECT_FALSE(points->CheckNewPointsCount(QStringLiteral("ABC"), 0));
    EXPECT_TRUE(points->CheckNewPointsCount(QStringLiteral("ABC"), 3));
}

// The layer with its own discovery and worker threads, on a fast device clock, beside the
// updater's worker: the arrangement of the application.
TEST_F(UpdatersTest, FollowsAThreadedLayer)
{
    Sim::SimConfig config;
    config.clusters = 3;
    config.devicesPerCluster = 4;
    auto fast = std::make_shared<Sim::RealClock>(60.0);
    sim = std::make_shared<Sim::Simulator>(config, fast);
    // Built here instead of through Build, so the fixture's `layer` stays null and Refresh cannot
    // be used. The layer's own threads do that work.
    QuenrixMultiThread threaded(
        [s = sim] { return std::make_shared<Sim::SimTransacter>(s, std::chrono::microseconds(0)); },
        true);
    threaded.Interval = 5;
    threaded.RetryDelayMs = 5;
    Connect(threaded);
    // Declared after the layer, so it is destroyed first. It works on the layer through the plain
    // pointer in `core`.
    ThreadDesktopUpdater updater;
    updater.Init(core);
    // How long the layer's threads need is not known, so cycles are repeated until all 3 x 4 = 12
    // devices are shown, for 20 seconds at most.
    WaitUntil([&] { return views.clusterShown.size() >= 12; }, [&] { Tick(updater); }, 20s);
    EXPECT_EQ(views.clusterShown.size(), 12u);
    EXPECT_EQ(state.curConnectedClusters, 3);
    EXPECT_EQ(state.cntDevices, 12);
    updater.Shutdown();
    std::vector<std::string> serials;
    // Asked while the layer is still alive: shutting down the updater has emptied its list of
    // masters.
    EXPECT_EQ(threaded.GetClusters(serials), 0);
}

struct FamilyCase {
    const char* name;
    Member member;
    std::size_t shown;     // statuses the cluster view got in a cycle
    bool runsCommands;     // a queued start reaches the device
    bool enumeratesOnSwap; // one master replaced by another: the panel is rebuilt
};

void PrintTo(const FamilyCase& c, std::ostream* os)
{
    *os << c.name;
}

class FamilyTest : public UpdatersTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyTest, MembersDifferAsDesigned)
{
    const FamilyCase& c = GetParam();
    Build(3, 4);
    ASSERT_TRUE(sim->InsertCartridge(sim->ListSerials()[0], 1, AssayStatus::Ready));
    Refresh();
    std::unique_ptr<IDesktopUpdater> updater = Make(c.member);
    SendingQueueData start = Record(SendingCommand::InitTestBT, 0, 1);
    start.el = Element(4);
    start.time = 600;
    sender->Add(start);
    Tick(*updater);
    EXPECT_EQ(views.clusterShown.size(), c.shown);
    EXPECT_EQ(handler.started.size(), c.runsCommands ? 1u : 0u);
    Refresh();
    // Compares two truth values, so the case also fails when the device starts although this
    // updater should leave the queue alone.
    EXPECT_EQ(sim->StatusOf(sim->ListSerials()[0], 1)->status == DeviceStatus::InProgress,
              c.runsCommands);

    const int rebuiltBefore = views.panelRebuilt;
    // One master goes and another with 4 devices comes, so there are again 3 masters and 12
    // devices. An updater that compared just the numbers would miss the swap.
    ASSERT_TRUE(sim->Unplug(sim->ListSerials()[2]));
    sim->AddMaster(4);
    Refresh();
    Tick(*updater);
    // Asks whether the panel was rebuilt at all, not how often.
    EXPECT_EQ(views.panelRebuilt > rebuiltBefore, c.enumeratesOnSwap);
    updater->Shutdown();
    std::vector<std::string> serials;
    EXPECT_EQ(layer->GetClusters(serials), 0); // every member clears the layer at the end
}

// Desktop enumerates and shows statuses but leaves queued commands alone. MultiThread does none of
// the three, so its row expects 0 statuses, no start and no rebuild.
INSTANTIATE_TEST_SUITE_P(Members, FamilyTest,
                         ::testing::Values(FamilyCase{"Thread", Member::Thread, 12, true, true},
                                           FamilyCase{"Desktop", Member::Desktop, 12, false, true},
                                           FamilyCase{"Art", Member::Art, 12, true, true},
                                           FamilyCase{"MultiThread", Member::MultiThread, 0, false,
                                                      false}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace Quenrix
