// The desktop supervision end to end: the real session (access layer, threaded cluster
// updater, core, clusters, saving, error log) against the in-process simulated fleet, driven
// as the operator would drive it. Every scenario runs on a virtual clock: the UI's timers on
// a ManualScheduler and the devices on a ManualClock, moved together by the test, so a run
// of forty device minutes takes a fraction of a second and each step sees the same fleet.
// One scenario also runs on Qt's event loop against a fast real-time fleet, the timer path
// of the application itself.
#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/GadgetElement.h"
#include "app/core/WizardController.h"
#include "app/services/Scheduler.h"
#include "app/session/DesktopSession.h"
#include "app/supervision/SupervisionState.h"
#include "protocol/Enums.h"
#include "records/SiteSettings.h"
#include "records/codes/WizardCodeParser.h"
#include "records/samples/SampleSerializerCSV.h"
#include "records/store/MainDataStorage.h"
#include "sim/Framing.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "support/MarkedTransacter.h"
#include "support/QtWaitUntil.h"
#include "support/ScriptPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;

constexpr auto kGuard = 30s;                  // real-time path: how long the event loop may take
const QString kCode = QStringLiteral("0011"); // a 40-minute run
constexpr int kRunPoints = 40 * 60 / 30 + 1;  // one at the start, then one every 30 s

// Virtual path. Device time per second of UI time: less than the 30 s between two points, so
// the first point of a run is seen on its own as on a real fleet; a run then ends within
// about 120 ticks of the session (one a second).
constexpr std::int64_t kDeviceMsPerUiSecond = 20'000;
constexpr double kVirtualGuardSeconds = 600; // UI seconds a condition may take
// Real time a worker thread may take to hand its work over: a guard against a hang only.
constexpr auto kHandOverLimit = 10s;

enum class Timing { Virtual, Real };

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "test_app_end_to_end";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        static QCoreApplication app(argc, argv);
        // The session's own log would bury the test output.
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
    }
}

int CountFiles(const QString& folder, const QString& pattern)
{
    return static_cast<int>(QDir(folder).entryList({pattern}, QDir::Files).size());
}

bool Ended(const GadgetElement& el)
{
    const TestPtr& test = el.CurTest();
    return el.isFinished && test
           && (test->status == TestStatus::completed || test->status == TestStatus::error
               || test->status == TestStatus::user_aborted);
}

using Testing::MarkedTransacter;
using Testing::Markers;
using Testing::Unlisted;

// What a test looked like when its files were first written.
struct FirstSave {
    TestStatus status = TestStatus::ready;
    QString cartridgeID;
    int timeDateUnix = 0;
};

class DesktopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        if (session)
            session->Stop();
        session.reset();
        scheduler.reset();
        store.reset();
    }

    void Open(const std::string& uri, bool exportToLis, Timing mode = Timing::Virtual)
    {
        timing = mode;
        std::string error;
        const std::optional<Sim::SimConfig> config = Sim::SimConfig::FromUri(uri, &error);
        ASSERT_TRUE(config) << error;
        devices = config->clusters * config->devicesPerCluster;
        std::shared_ptr<Sim::SimClock> simClock;
        if (timing == Timing::Virtual) {
            deviceClock = std::make_shared<Sim::ManualClock>();
            simClock = deviceClock;
        } else {
            simClock = std::make_shared<Sim::RealClock>(config->speed);
        }
        sim = std::make_shared<Sim::Simulator>(*config, simClock);
        // On the virtual clock nothing is attached until the access layer runs on device
        // time: its discovery thread gives a worker the clock it has when it makes the worker.
        std::vector<std::string> attached;
        if (timing == Timing::Virtual) {
            attached = sim->ListSerials();
            for (const std::string& serial : attached)
                ASSERT_TRUE(sim->Unplug(serial));
        }
        auto transport = [fleet = sim, seen = markers]() -> std::shared_ptr<ITransacter> {
            return std::make_shared<MarkedTransacter>(fleet, seen);
        };

        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        store = std::make_unique<MainDataStorage>(MainDataStorage::Options{
            DataFolder(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
        ASSERT_TRUE(store->Init());
        store->basicParamsData.savePath = Results();
        store->basicParamsData.exportToLis = exportToLis;

        SiteSettings settings;
        settings.Set(QStringLiteral("build/productWord"), QStringLiteral("Quenrix"));
        if (archiveSetting)
            settings.Set(QStringLiteral("archive/desktopRuns"), *archiveSetting);
        for (const auto& [key, value] : siteExtra)
            settings.Set(key, value);
        if (timing == Timing::Virtual) {
            auto manual = std::make_unique<ManualScheduler>();
            timers = manual.get();
            scheduler = std::move(manual);
        } else {
            scheduler = std::make_unique<QtScheduler>();
        }
        session = std::make_unique<DesktopSession>(
            *scheduler, *store, transport, settings, QStringLiteral("9.9.9"),
            [](const QString& key) { return QStringLiteral("T:") + key; });
        if (timing == Timing::Virtual) {
            QuenrixMultiThread& layer = session->Access();
            layer.nowMs = [clock = deviceClock] { return clock->NowMs(); };
            // Real time does not move this fleet: a failed update is retried almost at once.
            layer.RetryDelayMs = 1;
            for (const std::string& serial : attached)
                ASSERT_TRUE(sim->Replug(serial));
        }
        session->Core().onTestFilesSaved = [this](const CompletedTests& test, bool ok) {
            if (++saves[test.id] == 1)
                firstSaves[test.id] = {test.status, test.cartridgeID, test.timeDateUnix};
            EXPECT_TRUE(ok) << test.id.toStdString();
        };
        session->Start();
        ASSERT_TRUE(session->LogIn(QStringLiteral("Admin")));
        if (timing == Timing::Virtual)
            timers->Advance(0.5); // the session's once-a-second tick then falls mid-step
    }

    // Until the condition holds: on the event loop, or step by step on the virtual clock
    // (at most `guardSeconds` of UI time). False when it did not come.
    bool Until(const std::function<bool()>& condition, double guardSeconds = kVirtualGuardSeconds)
    {
        if (timing == Timing::Real)
            return Testing::WaitOnEventLoop(condition, kGuard);
        for (double waited = 0; !condition(); waited += 1)
            if (waited >= guardSeconds || !Step())
                return false;
        return true;
    }

    // One second of UI time on the virtual clock.
    bool Step()
    {
        const char* why = nullptr;
        if (!Testing::StepSession(*session, *timers, *deviceClock, *sim, *markers,
                                  kDeviceMsPerUiSecond, kHandOverLimit, &why)) {
            ADD_FAILURE() << why;
            return false;
        }
        return true;
    }

    QString DataFolder() const { return dir.path() + QStringLiteral("/data"); }
    QString Results() const { return dir.path() + QStringLiteral("/results"); }

    std::vector<GadgetElement*> Online() const { return Testing::OnlineElements(*session); }

    GadgetElement* OnlineElement(const QString& uid) const
    {
        for (GadgetElement* el : Online())
            if (el->uid == uid)
                return el;
        return nullptr;
    }

    // Prepares a test on every device (each has a cartridge) and starts them with start-all.
    std::vector<GadgetElement*> PrepareAndStartAll()
    {
        std::vector<GadgetElement*> els;
        if (!session)
            return els;
        const bool found = Until([&] {
            els = Online();
            return Testing::AllReadyForATest(els, devices);
        });
        EXPECT_TRUE(found) << "online: " << Online().size() << " of " << devices;
        if (!found)
            return {};

        WizardCodeParser parser;
        parser.Init(store->basicCodes, store->basicParamsData.isManual);
        WizardSelectedPreset preset;
        EXPECT_TRUE(parser.ParseCode(kCode, preset));
        WizardController wizard(session->Core());
        for (GadgetElement* el : els) {
            EXPECT_TRUE(wizard.CheckPermissions(el)) << el->uid.toStdString();
            wizard.StartTest(el, QStringLiteral("Sample"), preset);
        }
        EXPECT_TRUE(Until([&] {
            for (const GadgetElement* el : els)
                if (el->deviceStatus.status != DeviceStatus::Ready)
                    return false;
            return true;
        })) << "not every device became Ready";
        session->Clusters().StartStop().ClickedStartAll();
        return els;
    }

    bool AllEnded(const std::vector<GadgetElement*>& els)
    {
        return Until([&] {
            for (const GadgetElement* el : els)
                if (!Ended(*el))
                    return false;
            return true;
        });
    }

    static bool Running(const GadgetElement& el)
    {
        return el.deviceStatus.status == DeviceStatus::InProgress && el.deviceStatus.uCntPoints > 0
               && el.CurTest() && el.CurTest()->status != TestStatus::ready;
    }

    // Two runs; the first device fails once it has points. Returns it when both runs ended.
    GadgetElement* FailOneOfTwoMidRun()
    {
        Open("sim:1?devices=2&speed=1000&seed=5", false);
        const std::vector<GadgetElement*> els = PrepareAndStartAll();
        if (els.size() != 2)
            return nullptr;
        GadgetElement& failing = *els[0];
        if (!Until([&] { return Running(failing); })) {
            ADD_FAILURE() << "the run did not start";
            return nullptr;
        }
        std::string error;
        if (!sim->RaiseError(failing.master_uid.toStdString(), failing.nAddress, 0x503, &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        const bool seen = Until([&] {
            return failing.deviceStatus.status == DeviceStatus::Error && failing.CurTest()
                   && failing.CurTest()->isErrorSaved;
        });
        EXPECT_TRUE(seen) << "the error was not seen";
        // Later reports of the same error go by while the other run ends.
        const bool ended = Until([&] { return Ended(failing) && Ended(*els[1]); });
        EXPECT_TRUE(ended) << "the runs did not end";
        return seen && ended ? &failing : nullptr;
    }

    QByteArray ErrorLogText() const
    {
        const QString logs = DataFolder() + QStringLiteral("/logs");
        QByteArray text;
        for (const QString& name : QDir(logs).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            QFile file(logs + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }

    int ErrorLogEntries() const { return static_cast<int>(ErrorLogText().count("End of error")); }

    std::optional<SampleStatus> CsvStatusOf(const GadgetElement& el) const
    {
        const QString manuf = session->Core().GetManuf(el.uid);
        for (const QString& name :
             QDir(Results()).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            if (!name.contains(manuf))
                continue;
            QFile file(Results() + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            QString error;
            const std::optional<Sample> sample =
                SampleSerializerCSV::ReadFrom(file.readAll(), &error);
            if (!sample)
                return std::nullopt;
            return sample->Status;
        }
        return std::nullopt;
    }

    void ExpectFilesOnce(int tests)
    {
        EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), tests);
        EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), tests);
        EXPECT_EQ(CountFiles(Results() + QStringLiteral("/JSON"), QStringLiteral("*.json")), tests);
    }

    QTemporaryDir dir;
    Timing timing = Timing::Virtual;
    std::shared_ptr<Markers> markers = std::make_shared<Markers>();
    std::shared_ptr<Sim::ManualClock> deviceClock; // virtual path only
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<MainDataStorage> store;
    std::unique_ptr<Scheduler> scheduler;
    ManualScheduler* timers = nullptr; // the scheduler, on the virtual path
    std::unique_ptr<DesktopSession> session;
    std::map<QString, int> saves;
    std::map<QString, FirstSave> firstSaves;
    int devices = 0;
    std::optional<QString> archiveSetting; // archive/desktopRuns; absent unless set
    std::map<QString, QString> siteExtra;  // further site settings
};

class StartAllEndToEnd : public DesktopEndToEnd, public ::testing::WithParamInterface<Timing> {};

TEST_P(StartAllEndToEnd, RunsEveryClusterToItsEndAndExportsEachTestOnce)
{
    Open("sim:3?devices=2&speed=2000&seed=3", true, GetParam());
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 6);
    ASSERT_TRUE(AllEnded(els)) << "not every run ended";

    std::vector<QString> keys;
    for (const GadgetElement* el : els) {
        keys.push_back(el->uid);
        EXPECT_EQ(el->CurTest()->status, TestStatus::completed) << el->uid.toStdString();
        EXPECT_GT(el->CurTest()->cntPoints, 0) << el->uid.toStdString();
        EXPECT_GE(saves[el->uid], 1) << el->uid.toStdString();
        EXPECT_EQ(CsvStatusOf(*el), SampleStatus::Finished) << el->uid.toStdString();
    }
    ExpectFilesOnce(6);

    // A second save of the same tests rewrites the sample file only.
    for (GadgetElement* el : els)
        session->Core().SaveTestFiles(*el->CurTest(), false);
    ExpectFilesOnce(6);
    EXPECT_EQ(ErrorLogEntries(), 0);

    // The export mark is in the store as written to disk, not only in memory.
    session->Stop();
    session.reset();
    store.reset();
    MainDataStorage reloaded(
        {DataFolder(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
    ASSERT_TRUE(reloaded.Init());
    for (const QString& key : keys) {
        const TestPtr* stored = reloaded.progress.gadgetDict.Find(key);
        ASSERT_TRUE(stored && *stored) << key.toStdString();
        EXPECT_TRUE((*stored)->isLisSaved) << key.toStdString();
        EXPECT_EQ((*stored)->status, TestStatus::completed) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, StartAllEndToEnd, ::testing::Values(Timing::Virtual, Timing::Real),
                         [](const ::testing::TestParamInfo<Timing>& param) {
                             return param.param == Timing::Virtual ? "Virtual" : "RealTime";
                         });

// The site's automatic exports: each finished run once in every format named (an unknown
// name is skipped), into the results folder's Exports, with the LIS export off.
TEST_F(DesktopEndToEnd, AutomaticExportsWriteEachRunOnceInEveryFormatNamed)
{
    siteExtra[QStringLiteral("exports/auto")] = QStringLiteral("hl7, FHIR,bogus");
    Open("sim:1?devices=2&speed=2000&seed=3", false);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(els.size(), 2u);
    ASSERT_TRUE(AllEnded(els)) << "not every run ended";
    const QString folder = Results() + QStringLiteral("/Exports");
    EXPECT_EQ(CountFiles(folder, QStringLiteral("*.hl7")), 2);
    EXPECT_EQ(CountFiles(folder, QStringLiteral("*.fhir.json")), 2);
    EXPECT_EQ(CountFiles(folder, QStringLiteral("*.rdml")), 0);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 0);
    for (GadgetElement* el : els)
        session->Core().SaveTestFiles(*el->CurTest(), false);
    EXPECT_EQ(CountFiles(folder, QStringLiteral("*.hl7")), 2) << "a second save exports nothing";
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.hl7")})) {
        QFile hl7(file.filePath());
        ASSERT_TRUE(hl7.open(QIODevice::ReadOnly));
        const QByteArray message = hl7.readAll();
        EXPECT_TRUE(message.startsWith("MSH|^~\\&|")) << message.left(40).toStdString();
        EXPECT_TRUE(message.contains("\rOBR|")) << file.fileName().toStdString();
    }
}

// A laboratory system on [astm]: each run archived reaches it once, as it ends, with the
// outbox's entry id in the header, while the supervision goes on.
TEST_F(DesktopEndToEnd, ArchivedRunsAreDeliveredToTheLaboratorysSystem)
{
    Testing::ScriptPeer peer(QX_PYTHON, {QX_ASTM_RECEIVER_SCRIPT, "--sessions", "2"});
    ASSERT_NE(peer.Port(), 0);
    siteExtra[QStringLiteral("astm/host")] = QStringLiteral("127.0.0.1");
    siteExtra[QStringLiteral("astm/port")] = QString::number(peer.Port());
    Open("sim:1?devices=2&speed=2000&seed=3", false);
    ASSERT_TRUE(session->Deliveries().Configured());
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(els.size(), 2u);
    ASSERT_TRUE(AllEnded(els)) << "not every run ended";
    ASSERT_TRUE(Testing::PollUntil([&] { return session->Deliveries().Counts().delivered == 2; },
                                   5ms, kHandOverLimit));
    std::set<QByteArray> ids;
    for (const QByteArray& line : peer.RemainingLines())
        if (line.startsWith("RECORD H|"))
            ids.insert(line.split('|').value(2));
    std::set<QByteArray> entries;
    for (const OutboxEntry& e : session->Deliveries().Entries())
        entries.insert(e.id.toUtf8());
    EXPECT_EQ(ids, entries);
    EXPECT_EQ(session->Deliveries().WorstState(), OutboxService::Worst::Delivered);
}

// The end of a desktop run puts it into the archive once, in the one store save the end makes
// anyway; with the site setting off only its files are written, as before.
class ArchiveEndToEnd : public DesktopEndToEnd,
                        public ::testing::WithParamInterface<std::optional<QString>> {};

TEST_P(ArchiveEndToEnd, FinishedRunIsArchivedOnceInTheSaveOfItsEnd)
{
    archiveSetting = GetParam();
    const bool archiving = !archiveSetting;
    Open("sim:1?devices=1&speed=1000&seed=3", false);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 1);
    GadgetElement& el = *els[0];
    // Past the first point, which rebuilds and saves the record.
    ASSERT_TRUE(Until([&] { return Running(el) && el.deviceStatus.uCntPoints >= 2; }));
    const int writesBefore = store->GameProgressWrites();
    ASSERT_TRUE(Until([&] { return Ended(el); })) << "the run did not end";
    EXPECT_EQ(store->GameProgressWrites(), writesBefore + 1);
    EXPECT_EQ(saves[el.uid], 1);

    // Later reports of the ended run change nothing.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Step());
    EXPECT_EQ(store->GameProgressWrites(), writesBefore + 1);
    const CompletedTests& run = *el.CurTest();
    const auto& archive = store->progress.completedTests;
    const auto sameRun = [&](const TestPtr& t) {
        return t && t->deviceID == run.deviceID && t->timeDateUnix == run.timeDateUnix;
    };
    ASSERT_EQ(std::count_if(archive.begin(), archive.end(), sameRun), archiving ? 1 : 0);
    ASSERT_EQ(archive.size(), archiving ? 1u : 0u);
    if (!archiving)
        return;
    const CompletedTests& copy = *archive.front();
    EXPECT_EQ(copy.status, TestStatus::completed);
    EXPECT_EQ(copy.cartridgeID, QStringLiteral("Sample"));
    EXPECT_TRUE(copy.showMarker);
    EXPECT_TRUE(copy.isLisSaved);
    ASSERT_TRUE(copy.sample && copy.sample->Points);
    EXPECT_EQ(static_cast<int>(copy.sample->Points->size()), run.cntPoints);

    // On disk as in memory.
    session->Stop();
    session.reset();
    store.reset();
    MainDataStorage reloaded(
        {DataFolder(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
    ASSERT_TRUE(reloaded.Init());
    ASSERT_EQ(reloaded.progress.completedTests.size(), 1u);
    EXPECT_EQ(reloaded.progress.completedTests.front()->cartridgeID, QStringLiteral("Sample"));
}

INSTANTIATE_TEST_SUITE_P(Setting, ArchiveEndToEnd,
                         ::testing::Values(std::nullopt, std::optional<QString>("false")),
                         [](const ::testing::TestParamInfo<std::optional<QString>>& param) {
                             return param.param ? "Off" : "Default";
                         });

// One device; the stop reaches it mid-run (the session polls once a second).
TEST_F(DesktopEndToEnd, OperatorStopEndsAsUserAbortedSavesOnceAndALaterErrorIsNotLogged)
{
    Open("sim:1?devices=1&speed=300&seed=4", true);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 1);
    GadgetElement& el = *els[0];
    ASSERT_TRUE(Until([&] { return Running(el); })) << "the run did not start";

    session->Core().StopTestDirect(el);
    ASSERT_TRUE(Until([&] {
        return Ended(el) && el.deviceStatus.status == DeviceStatus::Finished;
    })) << "the run did not end";
    EXPECT_EQ(el.CurTest()->status, TestStatus::user_aborted);
    EXPECT_TRUE(HasFlag(el.deviceStatus.Flags, Flag::UserInterrupted));
    const TestPtr* stored = session->Store().progress.gadgetDict.Find(el.uid);
    ASSERT_TRUE(stored && *stored);
    EXPECT_TRUE((*stored)->isLisSaved);

    // Saved at the stop and again at the end of the run: one export all the same.
    EXPECT_GE(saves[el.uid], 1);
    EXPECT_EQ(CsvStatusOf(el), SampleStatus::Cancelled);
    ExpectFilesOnce(1);

    // The firmware keeps the interrupt flag when it fails next: Error with UserInterrupted,
    // which is the operator's doing and no device failure to report.
    std::string error;
    ASSERT_TRUE(sim->RaiseError(el.master_uid.toStdString(), el.nAddress, 0x503, &error)) << error;
    ASSERT_TRUE(Until([&] {
        return el.deviceStatus.status == DeviceStatus::Error && el.CurTest()
               && el.CurTest()->isErrorSaved;
    })) << "the error was not seen";
    EXPECT_TRUE(HasFlag(el.deviceStatus.Flags, Flag::UserInterrupted));
    EXPECT_EQ(ErrorLogEntries(), 0);
    EXPECT_EQ(el.CurTest()->status, TestStatus::user_aborted);
    // Archived once, as the stopped run it is.
    const auto& archive = session->Store().progress.completedTests;
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive.front()->status, TestStatus::user_aborted);
    EXPECT_TRUE(HasFlag(archive.front()->deviceStatus.Flags, Flag::UserInterrupted));
}

TEST_F(DesktopEndToEnd, DeviceErrorMidRunEndsTheRunSavesItAndLogsOneReport)
{
    GadgetElement* failing = FailOneOfTwoMidRun();
    ASSERT_TRUE(failing);
    EXPECT_EQ(ErrorLogEntries(), 1);
    EXPECT_TRUE(ErrorLogText().contains("deviceStatus.uLastError = 503"));
    EXPECT_TRUE(ErrorLogText().contains(
        "Error tag =ErrorAssayRejectDuringTest T:ErrorAssayRejectDuringTest"))
        << "the tag and its text in the operator's language";
    EXPECT_GE(saves[failing->uid], 1);
    EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), 2);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 0);
}

// A run that fails after its first points is an error, not a completed result.
TEST_F(DesktopEndToEnd, DeviceErrorMidRunEndsTheTestAsError)
{
    GadgetElement* failing = FailOneOfTwoMidRun();
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->CurTest()->status, TestStatus::error);
    EXPECT_EQ(CsvStatusOf(*failing), SampleStatus::Error);
}

// A master unplugged mid-run while its devices go on measuring: once it is back, its
// elements take up the same tests (identity from the device memory) and each run is saved
// once, at its end.
TEST_F(DesktopEndToEnd, MasterUnpluggedMidRunIsPickedUpAgainAndEachTestSavedOnce)
{
    Open("sim:3?devices=2&seed=6", true);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 6);
    const QString master = els[0]->master_uid;
    std::vector<QString> away;
    for (const GadgetElement* el : els)
        if (el->master_uid == master)
            away.push_back(el->uid);
    ASSERT_EQ(away.size(), 2u);
    ASSERT_TRUE(Until([&] {
        for (const GadgetElement* el : els)
            if (!Running(*el) || el->deviceStatus.uCntPoints < 3)
                return false;
        return true;
    })) << "the runs did not start";
    struct Identity {
        QString cartridgeID;
        int timeDateUnix = 0;
        int points = 0;
    };
    std::map<QString, Identity> before;
    for (const QString& uid : away) {
        const GadgetElement& el = *OnlineElement(uid);
        before[uid] = {el.CurTest()->cartridgeID, el.CurTest()->timeDateUnix,
                       el.deviceStatus.uCntPoints};
    }

    ASSERT_TRUE(sim->Unplug(Unlisted(master)));
    const auto gone = [&] {
        for (const QString& uid : away)
            if (OnlineElement(uid))
                return false;
        return true;
    };
    ASSERT_TRUE(Until(gone)) << "the unplugged master's devices stayed online";
    // A while away (ten device minutes): the runs go on, nothing is ended or saved for them.
    ASSERT_FALSE(Until([&] { return !gone(); }, 30));
    for (const QString& uid : away)
        EXPECT_EQ(saves[uid], 0) << uid.toStdString();

    ASSERT_TRUE(sim->Replug(Unlisted(master)));
    ASSERT_TRUE(Until([&] {
        for (const QString& uid : away) {
            const GadgetElement* el = OnlineElement(uid);
            if (!el || !Running(*el))
                return false;
        }
        return true;
    })) << "the replugged master's runs were not picked up";
    for (const QString& uid : away) {
        const GadgetElement& el = *OnlineElement(uid);
        SCOPED_TRACE(uid.toStdString());
        EXPECT_EQ(el.CurTest()->cartridgeID, before[uid].cartridgeID);
        EXPECT_EQ(el.CurTest()->timeDateUnix, before[uid].timeDateUnix);
        const std::optional<SNvmInfo> memory = session->Core().GetNvm(uid);
        ASSERT_TRUE(memory);
        EXPECT_EQ(QString::fromStdU16String(memory->ID).remove(QChar(u'\0')),
                  before[uid].cartridgeID);
        EXPECT_EQ(static_cast<int>(memory->TimeUTC), before[uid].timeDateUnix);
        EXPECT_GE(el.deviceStatus.uCntPoints, before[uid].points + 20); // measured while away
    }

    std::vector<GadgetElement*> now;
    for (const GadgetElement* el : els)
        now.push_back(OnlineElement(el->uid));
    ASSERT_EQ(std::count(now.begin(), now.end(), nullptr), 0);
    ASSERT_TRUE(AllEnded(now)) << "not every run ended";
    for (const GadgetElement* el : now) {
        SCOPED_TRACE(el->uid.toStdString());
        EXPECT_EQ(el->CurTest()->status, TestStatus::completed);
        EXPECT_EQ(el->CurTest()->cntPoints, kRunPoints); // those measured while away as well
        EXPECT_GE(saves[el->uid], 1);
        EXPECT_EQ(firstSaves[el->uid].status, TestStatus::completed);
        EXPECT_EQ(CsvStatusOf(*el), SampleStatus::Finished);
        const TestPtr* stored = session->Store().progress.gadgetDict.Find(el->uid);
        ASSERT_TRUE(stored && *stored);
        EXPECT_TRUE((*stored)->isLisSaved);
    }
    for (const QString& uid : away) {
        SCOPED_TRACE(uid.toStdString());
        EXPECT_EQ(firstSaves[uid].cartridgeID, before[uid].cartridgeID);
        EXPECT_EQ(firstSaves[uid].timeDateUnix, before[uid].timeDateUnix);
    }
    ExpectFilesOnce(6);
    EXPECT_EQ(ErrorLogEntries(), 0);
}

// Twelve columns, thirteen masters: the last one waits for a column. The first master is
// unplugged mid-run for a while: its column is kept and its device marked, the waiting master
// does not take the column, and once it is back its run is followed to its end and saved once.
TEST_F(DesktopEndToEnd, LostMasterKeepsItsColumnFromAWaitingMasterAndItsRunIsSavedOnce)
{
    Open("sim:13?devices=1&seed=8", true);
    ClusterDesktop& cd = session->Clusters();
    ASSERT_EQ(cd.ColumnCount(), 12u);
    ASSERT_TRUE(Until([&] {
        for (std::size_t c = 0; c < cd.ColumnCount(); ++c)
            if (cd.Column(c).myParentSerial.isEmpty())
                return false;
        return static_cast<int>(Online().size()) == 12;
    })) << "the grid did not fill";
    QString waiting;
    for (const std::string& serial : sim->ListSerials()) {
        bool placed = false;
        for (std::size_t c = 0; c < cd.ColumnCount(); ++c)
            placed = placed || Unlisted(cd.Column(c).myParentSerial) == serial;
        if (!placed)
            waiting = QString::fromStdString(serial);
    }
    ASSERT_FALSE(waiting.isEmpty()) << "no master waits for a column";
    const auto waitingShown = [&] {
        for (const auto& [key, el] : cd.CurrentGadgets())
            if (Unlisted(el->master_uid) == waiting.toStdString())
                return true;
        return false;
    };

    GadgetElement& el = cd.Column(0).At(0);
    const QString uid = el.uid;
    const QString master = el.master_uid;
    ASSERT_TRUE(Until([&] {
        return el.deviceStatus.status == DeviceStatus::Available
               && el.deviceStatus.assayStatus == AssayStatus::Injected;
    }));
    WizardCodeParser parser;
    parser.Init(store->basicCodes, store->basicParamsData.isManual);
    WizardSelectedPreset preset;
    ASSERT_TRUE(parser.ParseCode(kCode, preset));
    WizardController wizard(session->Core());
    ASSERT_TRUE(wizard.CheckPermissions(&el));
    wizard.StartTest(&el, QStringLiteral("Sample"), preset);
    ASSERT_TRUE(Until([&] { return el.deviceStatus.status == DeviceStatus::Ready; }));
    cd.StartStop().ClickedStartAll();
    ASSERT_TRUE(Until([&] { return Running(el) && el.deviceStatus.uCntPoints >= 3; }))
        << "the run did not start";
    const QString cartridge = el.CurTest()->cartridgeID;
    const int started = el.CurTest()->timeDateUnix;

    ASSERT_TRUE(sim->Unplug(Unlisted(master)));
    ASSERT_TRUE(Until([&] { return el.GetView().connectionLost; })) << "not marked lost";
    const double lostAt = scheduler->UnixNow();
    // Thirty cycles away (ten device minutes): kept, marked, the column not given away.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(Step());
        ASSERT_EQ(cd.Bound(uid), &el);
        ASSERT_TRUE(el.GetView().connectionLost);
        ASSERT_FALSE(el.isOnline);
        ASSERT_EQ(cd.Column(0).myParentSerial, master);
        ASSERT_FALSE(waitingShown()) << "the waiting master took the lost master's column";
    }
    ASSERT_EQ(cd.LostMasters().size(), 1u);
    EXPECT_EQ(cd.LostMasters().front().serial, master);
    EXPECT_LE(cd.LostMasters().front().sinceUnix, lostAt);
    EXPECT_EQ(saves[uid], 0);

    ASSERT_TRUE(sim->Replug(Unlisted(master)));
    ASSERT_TRUE(Until([&] { return el.isOnline && Running(el); })) << "not followed again";
    EXPECT_FALSE(el.GetView().connectionLost);
    EXPECT_EQ(cd.Bound(uid), &el);
    EXPECT_TRUE(cd.LostMasters().empty());
    ASSERT_TRUE(Until([&] { return Ended(el); })) << "the run did not end";
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Step());

    EXPECT_EQ(el.CurTest()->status, TestStatus::completed);
    EXPECT_EQ(el.CurTest()->cntPoints, kRunPoints);
    EXPECT_EQ(el.CurTest()->cartridgeID, cartridge);
    EXPECT_EQ(el.CurTest()->timeDateUnix, started);
    EXPECT_EQ(saves[uid], 1);
    EXPECT_EQ(firstSaves[uid].status, TestStatus::completed);
    EXPECT_EQ(CsvStatusOf(el), SampleStatus::Finished);
    ExpectFilesOnce(1);
    const auto& archive = session->Store().progress.completedTests;
    EXPECT_EQ(std::count_if(archive.begin(), archive.end(),
                            [&](const TestPtr& t) {
                                return t && t->timeDateUnix == started
                                       && t->cartridgeID == cartridge;
                            }),
              1);
    EXPECT_EQ(archive.size(), 1u);
    EXPECT_FALSE(waitingShown()); // every column is still held
}

// A device added behind a running master: the cluster is enumerated again and the new
// device shows as one more element, the others staying as they were.
TEST_F(DesktopEndToEnd, DeviceAddedBehindAMasterAppearsOnline)
{
    Open("sim:2?devices=2&seed=7", false);
    ASSERT_TRUE(Until([&] { return static_cast<int>(Online().size()) == devices; }));
    std::vector<QString> uids;
    for (const GadgetElement* el : Online())
        uids.push_back(el->uid);
    const std::string master = sim->ListSerials().front();
    ASSERT_TRUE(sim->AddDevice(master));
    const QString added = DeviceKey(sim->InfoOf(master, 2)->nSerial);

    ASSERT_TRUE(Until([&] { return OnlineElement(added) != nullptr; })) << "not picked up";
    const GadgetElement& el = *OnlineElement(added);
    EXPECT_EQ(Unlisted(el.master_uid), master);
    EXPECT_EQ(el.nAddress, 2);
    EXPECT_EQ(el.deviceStatus.status, DeviceStatus::Available);
    EXPECT_EQ(static_cast<int>(Online().size()), devices + 1);
    for (const QString& uid : uids)
        EXPECT_TRUE(OnlineElement(uid)) << uid.toStdString();
}

} // namespace
} // namespace Quenrix
