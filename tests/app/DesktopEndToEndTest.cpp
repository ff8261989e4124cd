// The desktop supervision end to end: the real session (access layer, threaded cluster
// updater, core, clusters, saving, error log) against the in-process simulated fleet, driven
// on the Qt event loop as the operator would drive it.
#include "app/DesktopSession.h"
#include "app/GadgetElement.h"
#include "app/Scheduler.h"
#include "app/WizardController.h"
#include "protocol/Enums.h"
#include "records/SampleSerializerCSV.h"
#include "records/SiteSettings.h"
#include "records/WizardCodeParser.h"
#include "records/store/MainDataStorage.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;

// Limit for a single wait in real time, not in the simulated time that passes faster by the
// `speed` of the URI.
constexpr int kGuardMs = 30'000;
const QString kCode = QStringLiteral("0011");

// A process may have only one QCoreApplication, so an existing one is reused. The object keeps
// references to argc and argv, which is why they are static, and it lives until the process exits
// so that later tests find it.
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

// Runs the event loop until the condition holds; false after the guard time.
bool WaitFor(const std::function<bool()>& condition, int guardMs = kGuardMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested first: if it already holds, no event is processed, and the time is
    // looked at only while it is false.
    while (!condition()) {
        if (timer.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Looks at the folder itself and not below it, so counting in Results() leaves out the LIMS and
// JSON subfolders. A folder that does not exist counts as 0.
int CountFiles(const QString& folder, const QString& pattern)
{
    return static_cast<int>(QDir(folder).entryList({pattern}, QDir::Files).size());
}

// Needs both the element's finished flag and a final status on its test, so a run that has only
// one of the two is still waited for. Without a current test the answer is false.
bool Ended(const GadgetElement& el)
{
    const TestPtr& test = el.CurTest();
    return el.isFinished && test
           && (test->status == TestStatus::completed || test->status == TestStatus::error
               || test->status == TestStatus::user_aborted);
}

// Each test calls Open() first, which builds simulator, store, scheduler and session in that
// order, and then PrepareAndStartAll() to get runs going. From there WaitFor() has to keep the
// event loop turning, because the session makes its progress on it. The GadgetElement pointers
// handed out come from the session and must not be used once it is reset.
class DesktopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // The session holds references to the scheduler and the store, so it is stopped and
        // destroyed before them. A test may have reset it already, hence the check.
        if (session)
            session->Stop();
        session.reset();
        scheduler.reset();
        store.reset();
    }

    // The ASSERTs in here leave only this function and the calling test goes on, so
    // PrepareAndStartAll() checks for itself whether a session exists.
    void Open(const std::string& uri, bool exportToLis)
    {
        std::string error;
        const std::optional<Sim::SimConfig> config = Sim::SimConfig::FromUri(uri, &error);
        ASSERT_TRUE(config) << error;
        // For example "sim:3?devices=2" gives 3 * 2 = 6, the number of devices
        // PrepareAndStartAll() waits for.
        devices = config->clusters * config->devicesPerCluster;
        sim = std::make_shared<Sim::Simulator>(*config,
                                               std::make_shared<Sim::RealClock>(config->speed));
        // The lambda holds its own reference to the simulator. Every transacter it makes talks to
        // this one fleet, so an error raised through `sim` reaches the session as a device report.
        std::shared_ptr<Sim::Simulator> fleet = sim;
        auto transport = [fleet]() -> std::shared_ptr<ITransacter> {
            return std::make_shared<Sim::SimTransacter>(fleet, 0us);
        };

        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        store = std::make_unique<MainDataStorage>(MainDataStorage::Options{
            DataFolder(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
        ASSERT_TRUE(store->Init());
        // Set before the session is built, so that the result folder and the export switch are in
        // place for its first save.
        store->basicParamsData.savePath = Results();
        store->basicParamsData.exportToLis = exportToLis;

        SiteSettings settings;
        settings.Set(QStringLiteral("build/productWord"), QStringLiteral("Quenrix"));
        scheduler = std::make_unique<QtScheduler>();
        session = std::make_unique<DesktopSession>(*scheduler, *store, transport, settings,
                                                   QStringLiteral("9.9.9"));
        // Installed before Start() so that no save goes uncounted. It writes to `saves` through
        // `this`; that member is declared after `session` and would be destroyed before it, but
        // TearDown() has reset the session by then.
        session->Core().onTestFilesSaved = [this](const CompletedTests& test, bool ok) {
            ++saves[test.id];
            EXPECT_TRUE(ok) << test.id.toStdString();
        };
        session->Start();
        ASSERT_TRUE(session->LogIn(QStringLiteral("Admin")));
    }

    QString DataFolder() const { return dir.path() + QStringLiteral("/data"); }
    QString Results() const { return dir.path() + QStringLiteral("/results"); }

    std::vector<GadgetElement*> Online() const
    {
        std::vector<GadgetElement*> out;
        for (const auto& [key, el] : session->Clusters().CurrentGadgets())
            if (el && el->isOnline && !el->uid.isEmpty())
                out.push_back(el);
        return out;
    }

    // Prepares a test on every device (each has a cartridge) and starts them with start-all.
    std::vector<GadgetElement*> PrepareAndStartAll()
    {
        std::vector<GadgetElement*> els;
        // Reached with no session when an ASSERT in Open() failed; an empty list makes the
        // caller's size check fail instead of a null pointer being used.
        if (!session)
            return els;
        // `els` is collected anew on each pass, so what remains is the list from the pass in which
        // every device was online, available and injected.
        const bool found = WaitFor([&] {
            els = Online();
            if (static_cast<int>(els.size()) != devices)
                return false;
            for (const GadgetElement* el : els)
                if (el->deviceStatus.status != DeviceStatus::Available
                    || el->deviceStatus.assayStatus != AssayStatus::Injected)
                    return false;
            return true;
        });
        EXPECT_TRUE(found) << "online: " << Online().size() << " of " << devices;
        if (!found)
            return {};

        WizardCodeParser parser;
        parser.Init(store->basicCodes, store->basicParamsData.isManual);
        WizardSelectedPreset preset;
        EXPECT_TRUE(parser.ParseCode(kCode, preset));
        WizardController wizard(session->Core());
        // StartTest() only prepares the device here. The run itself begins with the start-all
        // click below, once the devices have reported Ready.
        for (GadgetElement* el : els) {
            EXPECT_TRUE(wizard.CheckPermissions(el)) << el->uid.toStdString();
            wizard.StartTest(el, QStringLiteral("Sample"), preset);
        }
        EXPECT_TRUE(WaitFor([&] {
            for (const GadgetElement* el : els)
                if (el->deviceStatus.status != DeviceStatus::Ready)
                    return false;
            return true;
        })) << "not every device became Ready";
        // Clicked only after the wait for Ready, since one click has to start every device.
        session->Clusters().StartStop().ClickedStartAll();
        return els;
    }

    // Looks at the device and at its test: the device must be in progress with at least one point,
    // and the test must have moved on from `ready`. Stops and errors are injected after this, so
    // they hit a run that has data.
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
        // Returning null on every early exit lets the callers end with a single
        // ASSERT_TRUE(failing).
        if (els.size() != 2)
            return nullptr;
        GadgetElement& failing = *els[0];
        if (!WaitFor([&] { return Running(failing); })) {
            ADD_FAILURE() << "the run did not start";
            return nullptr;
        }
        std::string error;
        // The simulator finds the device by its master and its address there. The code is
        // hexadecimal, and the error log shows it with the same digits, 503.
        if (!sim->RaiseError(failing.master_uid.toStdString(), failing.nAddress, 0x503, &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        // Waits for isErrorSaved as well as the Error status, so the error has been handled before
        // the test looks at the log and the files.
        const bool seen = WaitFor([&] {
            return failing.deviceStatus.status == DeviceStatus::Error && failing.CurTest()
                   && failing.CurTest()->isErrorSaved;
        });
        EXPECT_TRUE(seen) << "the error was not seen";
        // Later reports of the same error go by while the other run ends.
        const bool ended = WaitFor([&] { return Ended(failing) && Ended(*els[1]); });
        EXPECT_TRUE(ended) << "the runs did not end";
        return seen && ended ? &failing : nullptr;
    }

    // Joins all text files of the log folder, so an entry is found whichever file it went to. With
    // no folder or no files the text is empty and the entry count 0.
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

    // Counts the closing line of the reports, which makes one per entry.
    int ErrorLogEntries() const { return static_cast<int>(ErrorLogText().count("End of error")); }

    // Finds the device's file by the GetManuf() text in its name and reads the status back from
    // the file, not from memory. A missing, unreadable or unparsable file gives nullopt, which
    // equals no status and so fails the comparison. Needs a live session for GetManuf().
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

    QTemporaryDir dir;
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<MainDataStorage> store;
    std::unique_ptr<QtScheduler> scheduler;
    std::unique_ptr<DesktopSession> session;
    // Finished saves by test id. The tests look them up by the device's uid, so the two have to be
    // the same text.
    std::map<QString, int> saves;
    int devices = 0;
};

TEST_F(DesktopEndToEnd, StartAllRunsEveryClusterToItsEndAndExportsEachTestOnce)
{
    Open("sim:3?devices=2&speed=2000&seed=3", true);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 6);
    ASSERT_TRUE(WaitFor([&] {
        for (const GadgetElement* el : els)
            if (!Ended(*el))
                return false;
        return true;
    })) << "not every run ended";

    std::vector<QString> keys;
    for (const GadgetElement* el : els) {
        // The uids are copied because they are needed after the session is gone, when the elements
        // can no longer be read.
        keys.push_back(el->uid);
        EXPECT_EQ(el->CurTest()->status, TestStatus::completed) << el->uid.toStdString();
        EXPECT_GT(el->CurTest()->cntPoints, 0) << el->uid.toStdString();
        // At least one, because a test may be saved more than once in its run. That the export
        // happens once is shown by the file counts.
        EXPECT_GE(saves[el->uid], 1) << el->uid.toStdString();
        EXPECT_EQ(CsvStatusOf(*el), SampleStatus::Finished) << el->uid.toStdString();
    }
    EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), 6);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 6);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/JSON"), QStringLiteral("*.json")), 6);

    // A second save of the same tests rewrites the sample file only.
    for (GadgetElement* el : els)
        session->Core().SaveTestFiles(*el->CurTest());
    // Still 6 each: an export repeated under new file names would bring the two export folders to
    // 12.
    EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), 6);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 6);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/JSON"), QStringLiteral("*.json")), 6);
    EXPECT_EQ(ErrorLogEntries(), 0);

    // The export mark is in the store as written to disk, not only in memory.
    session->Stop();
    // Session and store are released before a second store opens the same folder, so what it finds
    // can only have come from disk.
    session.reset();
    store.reset();
    MainDataStorage reloaded(
        {DataFolder(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
    ASSERT_TRUE(reloaded.Init());
    for (const QString& key : keys) {
        // Find() gives a pointer to a TestPtr, so the entry may be missing or may hold no test;
        // both are checked before use.
        const TestPtr* stored = reloaded.progress.gadgetDict.Find(key);
        ASSERT_TRUE(stored && *stored) << key.toStdString();
        EXPECT_TRUE((*stored)->isLisSaved) << key.toStdString();
        EXPECT_EQ((*stored)->status, TestStatus::completed) << key.toStdString();
    }
}

// One device, slow enough that the stop reaches it mid-run (the session polls once a second).
TEST_F(DesktopEndToEnd, OperatorStopEndsAsUserAbortedSavesOnceAndALaterErrorIsNotLogged)
{
    Open("sim:1?devices=1&speed=300&seed=4", true);
    const std::vector<GadgetElement*> els = PrepareAndStartAll();
    ASSERT_EQ(static_cast<int>(els.size()), 1);
    GadgetElement& el = *els[0];
    ASSERT_TRUE(WaitFor([&] { return Running(el); })) << "the run did not start";

    session->Core().StopTestDirect(el);
    // The test and the device are waited for separately, because the stop can settle the test's
    // status before the device reports Finished.
    ASSERT_TRUE(WaitFor([&] {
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
    EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), 1);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 1);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/JSON"), QStringLiteral("*.json")), 1);

    // The firmware keeps the interrupt flag when it fails next: Error with UserInterrupted,
    // which is the operator's doing and no device failure to report.
    std::string error;
    ASSERT_TRUE(sim->RaiseError(el.master_uid.toStdString(), el.nAddress, 0x503, &error)) << error;
    // isErrorSaved turns true here although no report is written. It says the error has been dealt
    // with, and the entry count of 0 below shows that nothing was logged.
    ASSERT_TRUE(WaitFor([&] {
        return el.deviceStatus.status == DeviceStatus::Error && el.CurTest()
               && el.CurTest()->isErrorSaved;
    })) << "the error was not seen";
    EXPECT_TRUE(HasFlag(el.deviceStatus.Flags, Flag::UserInterrupted));
    EXPECT_EQ(ErrorLogEntries(), 0);
    // The late error must not replace the outcome of the run, which had already ended.
    EXPECT_EQ(el.CurTest()->status, TestStatus::user_aborted);
}

TEST_F(DesktopEndToEnd, DeviceErrorMidRunEndsTheRunSavesItAndLogsOneReport)
{
    GadgetElement* failing = FailOneOfTwoMidRun();
    ASSERT_TRUE(failing);
    // One entry although the device went on reporting the error until the other run ended;
    // isErrorSaved keeps a test from being logged again.
    EXPECT_EQ(ErrorLogEntries(), 1);
    EXPECT_TRUE(ErrorLogText().contains("deviceStatus.uLastError = 503"));
    EXPECT_GE(saves[failing->uid], 1);
    // Both runs leave a sample file, the failed one included. The astm count is 0 because
    // FailOneOfTwoMidRun() opens the session with the export switched off.
    EXPECT_EQ(CountFiles(Results(), QStringLiteral("*.csv")), 2);
    EXPECT_EQ(CountFiles(Results() + QStringLiteral("/LIMS"), QStringLiteral("*.astm")), 0);
}

// A run that fails after its first points is an error, not a completed result.
TEST_F(DesktopEndToEnd, DeviceErrorMidRunEndsTheTestAsError)
{
    GadgetElement* failing = FailOneOfTwoMidRun();
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->CurTest()->status, TestStatus::error);
    // The status has to be right in the saved file as well as in memory, so it is read back from
    // the csv.
    EXPECT_EQ(CsvStatusOf(*failing), SampleStatus::Error);
}

} // namespace
} // namespace Quenrix
