// The result details screen's presenter on a virtual clock: what it shows of a test, the
// save, report and mail sequences with a recording renderer and mail sender, and delete.
#include "app/screens/details/DetailsDesktop.h"

#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"
#include "support/LogCapture.h"
#include "support/TimeZoneGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Quenrix;

namespace {

// One request to send, with the virtual time it was made at, so tests can check order as well as
// content.
struct MailCall {
    double at;
    QString file1;
    QString file2;
    bool corporate;
};

// Keeps what it is asked to mail and sends nothing. A request stays open until the test ends it
// through EndAll or by calling finished itself, which lets a test look at the presenter while mail
// is still out.
class RecordingMail final : public IMailSender {
public:
    void SetDeviceName(const QString& name) override { deviceName = name; }
    void SetResultFields(const ResultFields& f) override { fields = f; }
    void SendEmail(const QString& a, const QString& b, bool corporate) override
    {
        // The call is stored before finished runs, so it is on record even when the mail fails
        // inside this very function.
        calls.push_back({clock ? clock->Now() : 0, a, b, corporate});
        // A mail that cannot be composed ends at once, as not sent.
        if (failAtOnce && finished)
            finished(false, QStringLiteral("no recipient address"));
    }
    void SendEmailErrorDesktop(const QString&, const QString&) override {}
    void SetFinished(Finished f) override { finished = std::move(f); }

    // Ends the requests that no earlier EndAll has ended. Only this method moves `ended`; calling
    // finished directly, or failing at once, leaves it where it was. The size is read again on
    // each pass, so a mail requested from inside finished is ended too.
    void EndAll(bool sent)
    {
        for (std::size_t i = ended; i < calls.size(); ++i)
            finished(sent, sent ? QString() : QStringLiteral("server said no"));
        ended = calls.size();
    }

    // Not owned. FakeHost points it at its scheduler; without one, calls are stamped 0.
    const Scheduler* clock = nullptr;
    bool failAtOnce = false;
    QString deviceName;
    ResultFields fields;
    std::vector<MailCall> calls;
    std::size_t ended = 0;
    Finished finished;
};

// Records what it is asked to draw and returns made-up paths without creating the files. Checks on
// images and report PDFs can therefore look at names alone, while the .csv files come from real
// code and do exist on disk.
class RecordingRenderer final : public IReportRenderer {
public:
    // Shared by the image and PDF records. For an image curName holds the page's corp_name; for a
    // PDF it holds the test's start time as decimal text.
    struct Capture {
        double at;
        bool first;
        QString curName;
    };
    QString PrepareImage(const ReportPage& page, const QString& folder, std::int64_t t) override
    {
        captures.push_back({clock->Now(), page.firstScreen, page.corp_name});
        // The file prefix tells the two screens apart: graphs_ for the first, blank_ for the
        // second.
        return folder + (page.firstScreen ? QStringLiteral("/graphs_") : QStringLiteral("/blank_"))
               + QString::number(t) + QStringLiteral(".png");
    }
    QString CreatePDF(const ReportPage& page, const UserData*, std::int64_t testStart,
                      std::int64_t t, const QString& folder) override
    {
        pdfs.push_back({clock->Now(), page.firstScreen, QString::number(testStart)});
        return folder + QStringLiteral("/IPCResult_result_") + QString::number(t)
               + QStringLiteral(".pdf");
    }
    // The page is held by value, so the checks see it as it was when the certificate was
    // requested, even if the presenter has since shown another test.
    struct Certificate {
        ReportPage page;
        QString user;
        std::int64_t testStart;
        std::int64_t now;
        QString path;               // "" when printed
        QPagedPaintDevice* printer; // null when written
    };
    bool WriteCertificate(const ReportPage& page, const UserData* user, std::int64_t testStart,
                          std::int64_t now, const QString& path, QString* error) override
    {
        // Recorded before the error is considered, so the list counts requests, including those
        // that fail.
        certificates.push_back(
            {page, user ? user->fullName : QString(), testStart, now, path, nullptr});
        if (certificateError.isEmpty())
            return true;
        *error = certificateError;
        return false;
    }
    bool PrintCertificate(const ReportPage& page, const UserData* user, std::int64_t testStart,
                          std::int64_t now, QPagedPaintDevice& device, QString* error) override
    {
        // A print request leaves the path empty and keeps the device's address, which is how a
        // test tells it from a written one.
        certificates.push_back(
            {page, user ? user->fullName : QString(), testStart, now, QString(), &device});
        if (certificateError.isEmpty())
            return true;
        *error = certificateError;
        return false;
    }
    // Must be set before an image or PDF is requested, as it is used here without a null check.
    const Scheduler* clock = nullptr;
    std::vector<Capture> captures;
    std::vector<Capture> pdfs;
    std::vector<Certificate> certificates;
    QString certificateError; // "" the certificate is made
};

// Everything the details presenter asks of its surroundings, with real storage and samples but
// recorded mail, rendering and navigation. Tests change its public fields to pose a situation,
// then read back what the presenter did.
class FakeHost final : public IDetailsHost {
public:
    explicit FakeHost(const QString& folder)
        : store({folder, QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}}),
          temp(folder + QStringLiteral("/tmp"))
    {
        // Mail and renderer read the same scheduler that the presenter gets from Timers(), so
        // their recorded times can be compared with the steps of a report.
        mail.clock = &scheduler;
        renderer.clock = &scheduler;
        // Saved results go to their own folder, apart from the temporary one used for reports, so
        // a test can count the files of a save alone.
        store.basicParamsData.savePath = folder + QStringLiteral("/results");
    }

    bool IsBluetooth() const override { return ble; }
    Scheduler& Timers() override { return scheduler; }
    MainDataStorage& Store() override { return store; }
    // The prefix marks each text that went through translation. An expected "T:Simply error.
    // T:ErrorOverheatHeater" thus shows two separate keys, while device names and file paths carry
    // no mark of their own.
    QString Translate(const QString& key) const override { return QStringLiteral("T:") + key; }
    // Device A1B2 is therefore shown, mailed and used in file names as MA1B2.
    QString GetManuf(const QString& uid) const override { return QStringLiteral("M") + uid; }
    // The same number for any device. It comes back as "351" in the mail fields, the phone's
    // diagnostic line and the exported bundle.
    std::optional<int> FirmwareOf(const QString&) const override { return 351; }
    int SmoothingAlgorithm() const override { return algorithm; }
    int ThreeCovidRule() const override { return 0; }
    Samples& SampleWorkspace() override { return samples; }
    QString TempFolder() const override { return temp; }
    IMailSender& Mail() override { return mail; }
    // Null means that this host has no renderer, a case the presenter must get through without
    // stalling its report.
    IReportRenderer* Renderer() override { return withRenderer ? &renderer : nullptr; }
    // Points at the host's own user, so it is never null. Until a test sets fullName the name is
    // empty.
    const UserData* CurrentUser() const override { return &user; }
    QString CurrentUserName() const override { return QStringLiteral("op"); }
    QString LocationText() const override { return {}; }
    // The callbacks and pointers handed out refer to this host, so the context must not outlive
    // it. Its isBle answers false whatever the `ble` field says.
    TestSaver::Context SaverContext() override
    {
        TestSaver::Context c;
        c.settings = &store.basicParamsData;
        c.isBle = [] { return false; };
        c.currentUserName = [] { return QStringLiteral("op"); };
        c.manufacturerName = [this](const QString& uid) { return GetManuf(uid); };
        c.clock = [this] { return static_cast<std::int64_t>(scheduler.UnixNow()); };
        c.samples = &samples;
        return c;
    }
    std::optional<ExportContext> StandardExportContext(QString* error) override
    {
        // A non-empty problem takes the failure path: the reason goes to the caller's string and
        // no context is returned.
        if (!exportsProblem.isEmpty()) {
            *error = exportsProblem;
            return std::nullopt;
        }
        ExportContext context;
        context.productWord = QStringLiteral("QXW");
        context.sendingApplication = QStringLiteral("QXW");
        return context;
    }
    QString AppVersion() const override { return QStringLiteral("2.1"); }
    QString ConnectedDeviceName() const override { return {}; }
    void ReturnToMenu(bool toMain) override { returns.push_back(toMain); }
    void DetailsLeft() override { ++left; }
    IShareSheet* ShareSheet() override { return share; }
    void SwipeDetectionOff() override { ++swipeOffs; }
    void StepArchive(bool next) override { steps.push_back(next); }

    // Declared before mail and renderer, which keep pointers to it, so it is destroyed after them.
    ManualScheduler scheduler;
    MainDataStorage store;
    Samples samples;
    QString temp;
    RecordingMail mail;
    RecordingRenderer renderer;
    bool withRenderer = true;
    bool ble = false;
    int algorithm = 0;
    QString exportsProblem; // "" the site's export settings are usable
    UserData user;
    std::vector<bool> returns;
    int left = 0;
    // Null is a device without a share sheet. The test that sets it keeps the sheet as a local
    // variable.
    IShareSheet* share = nullptr;
    int swipeOffs = 0;
    std::vector<bool> steps;
};

// A finished covid/IPC run of `rows` points a channel.
CompletedTests FinishedRun(int rows = 10)
{
    CompletedTests t;
    t.id = QStringLiteral("A1B2");
    t.deviceID = QStringLiteral("A1B2");
    t.cartridgeID = QStringLiteral("Patient 7");
    t.status = TestStatus::completed;
    t.timeDateUnix = 1'700'000'000;
    // The four types make the channels differ: 0 is the virus looked for, 1 the control, 2 is
    // unused and 3 is a second virus.
    t.type1 = AnalizType::covid;
    t.type2 = AnalizType::IPC;
    t.type3 = AnalizType::none;
    t.type4 = AnalizType::fluA;
    t.treshhold = 120;
    Sample s;
    // Channel 2 is positive although its type is none, to show that an unused channel's state must
    // not reach the screen. Channel 1 is positive with no threshold time, and channel 3 is
    // negative.
    s.States = {SampleState::Positive, SampleState::Positive, SampleState::Positive,
                SampleState::Negative};
    // 23 × 60 + 10 is 1390 s, shown as minute 23 with the seconds dropped. Index 1 is left unset
    // on purpose, for the tests of a missing time.
    s.ThresholdTimes[0] = ThresholdTimeAfter(23 * 60 + 10);
    s.ThresholdTimes[2] = ThresholdTimeAfter(5 * 60);
    PointRows points(static_cast<std::size_t>(rows));
    // A point is time, smoothed value and raw count. With ten rows the last one has r = 9, so the
    // smoothed peaks are 90, 180, 270 and 360 for channels 0 to 3, while the raw counts end at
    // 1009 in all four. Zero rows leave the series empty.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            points[r][c] = Point{double(r), 10.0 * r * (c + 1), 1000.0 + r};
    s.Points = points;
    t.sample = s;
    return t;
}

class DetailsDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The raw flag is a global that a click can switch on, so each test starts by clearing it.
        ChartRawFlag::isRaw = false;
    }
    const DetailsDesktop::View& V() const { return details.GetView(); }

    // The order of these three members matters. The host takes its paths from the folder and the
    // presenter takes the host, so they are built in that sequence and destroyed in reverse, with
    // the folder removed last.
    QTemporaryDir dir;
    FakeHost host{dir.path()};
    // The default layout is the desktop one. PhoneDetails below adds a second presenter on the
    // same host.
    DetailsDesktop details{host, DetailsDesktop::Layout{}};
};

TEST_F(DetailsDesktopTest, DesktopLinesShowTheCqOfPositivesAndNaOtherwise)
{
    // The capture has to exist before Init, since the missing threshold time is logged while the
    // lines are being built.
    const Testing::LogCapture log;
    details.Init(FinishedRun(), true);
    const auto& lines = V().lines;
    // A positive without a threshold time keeps its word.
    EXPECT_EQ(lines[1].result, "T:positive");
    EXPECT_TRUE(log.Has("::ERROR - cant display treshhold data"));
    EXPECT_EQ(lines[0].typeName, "T:covid");
    EXPECT_EQ(lines[0].result, "23");  // 23 min 10 s
    EXPECT_EQ(lines[3].result, "N/A"); // negative
    // Type none: "N/A" although the channel is positive, curve hidden and background dimmed.
    EXPECT_EQ(lines[2].result, "N/A");
    EXPECT_FALSE(lines[2].curveShown);
    EXPECT_DOUBLE_EQ(lines[2].backgroundAlpha, DetailsDesktop::kDimmedAlpha);
    ASSERT_TRUE(V().curves);
    EXPECT_FALSE(V().curves->curves[2].visible);
    EXPECT_TRUE(V().curves->curves[0].visible);
    EXPECT_TRUE(V().saveButton);
    // The second line of the text is the record's cartridgeID, which the certificate later carries
    // as its sample name.
    EXPECT_EQ(V().userLine, "T:tested user name: \nPatient 7");
    EXPECT_EQ(V().deviceLabel, "T:device id: MA1B2");
    EXPECT_TRUE(V().shown);
    // The verdict: covid found.
    EXPECT_EQ(V().verdict, "T:_result\nT:covid19plus\nT:finalPlus");
    EXPECT_TRUE(details.generalFoundVirus);
    EXPECT_TRUE(V().thresholdShown);
    EXPECT_EQ(V().maxLabel, "360.0"); // green: 10 × 9 × 4; the dimmed channel does not count
}

TEST_F(DetailsDesktopTest, StatusLines)
{
    struct Case {
        TestStatus status;
        bool userInterrupted;
        const char* expected;
    };
    // Finished, completed and started share one text. An error shows its reason unless the
    // device's flag says the user interrupted it, in which case it reads as aborted.
    const Case cases[] = {
        {TestStatus::user_aborted, false, "T:error aborted"},
        {TestStatus::finished, false, "T:Completed"},
        {TestStatus::completed, false, "T:Completed"},
        {TestStatus::in_progress, false, "T:In progress"},
        {TestStatus::error, false, "T:Simply error. T:ErrorOverheatHeater"},
        {TestStatus::error, true, "T:error aborted"},
        {TestStatus::started, false, "T:Completed"},
    };
    for (const Case& c : cases) {
        CompletedTests t = FinishedRun();
        t.status = c.status;
        // Set in all cases, so the rows other than the plain error also show that a code is not
        // displayed when the status does not call for it.
        t.errorCode = 0x302;
        if (c.userInterrupted)
            t.deviceStatus.Flags = Flag::UserInterrupted;
        // The same presenter is opened again for each row, which also checks that nothing of the
        // previous status stays behind.
        details.Init(t, true);
        EXPECT_EQ(V().status, c.expected) << static_cast<int>(c.status);
    }
}

TEST_F(DetailsDesktopTest, ALoadedCancelledCsvReadsAbortedAndCannotBeSavedOrDeleted)
{
    Sample s = *FinishedRun().sample;
    s.Status = SampleStatus::Cancelled;
    // The types travel with the sample's channels. The record built below sets none, so the covid
    // type checked later can only have come from here.
    s.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::none, ChannelType::none};
    s.Threshold = 90;
    s.Id = "77";
    s.DateTimeStart = QuenrixUtils::UnixToLocal(1'700'000'000);
    host.samples.Clear();
    host.samples.Add(s);
    host.samples.FilePath = dir.filePath(QStringLiteral("loaded.csv"));
    // A real round trip through the file: what is shown later is what the reader returned, not the
    // object built above.
    ASSERT_TRUE(host.samples.Serialize()) << host.samples.LastError().toStdString();
    ASSERT_TRUE(host.samples.Deserialize()) << host.samples.LastError().toStdString();
    // One instance, not two: reading has to replace the list that was just written, not add to it.
    ASSERT_EQ(host.samples.Instances.size(), 1u);

    // Status says completed while the sample says cancelled. The screen has to believe the sample,
    // or a stopped run would look like a full one.
    CompletedTests loaded;
    loaded.sample = host.samples.Instances.front();
    loaded.status = TestStatus::completed;
    // Set before Init so that opening already knows the record is external. Hide clears it again,
    // so the next test shown is not treated as a loaded file.
    details.isExternal = true;
    details.Init(loaded, true);
    EXPECT_EQ(V().status, "T:error aborted");
    EXPECT_FALSE(V().saveButton);
    EXPECT_FALSE(V().deleteButton);
    EXPECT_EQ(details.MyTest()->type1, AnalizType::covid);
    // The file's threshold, not the record's default.
    ASSERT_TRUE(V().curves);
    EXPECT_DOUBLE_EQ(V().curves->threshold.RawData().front(), 90.0);
    details.Hide();
    EXPECT_FALSE(details.isExternal);
}

TEST_F(DetailsDesktopTest, AnErrorWithNothingFoundHasNoVerdictAndNoSampleHasNone)
{
    CompletedTests t = FinishedRun();
    t.status = TestStatus::error;
    // The control is positive and the viruses are negative, which would normally be a valid
    // negative result. Any difference in the verdict below therefore comes from the status alone.
    t.sample->States = {SampleState::Negative, SampleState::Positive, SampleState::Negative,
                        SampleState::Negative};
    details.Init(t, true);
    // A failed run has no result: the screen says so rather than judging its partial curves.
    EXPECT_EQ(V().verdict, "T:_result\n\nT:details no result");
    EXPECT_TRUE(V().partialCurves);

    // The same sample with a completed status gets the negative verdict, which confirms that the
    // curves were not what withheld it.
    t.status = TestStatus::completed;
    details.Init(t, true);
    EXPECT_EQ(V().verdict, "T:_result\n\nT:finalMinus");

    // No sample at all: no verdict, nothing to save, the chart area hidden.
    CompletedTests empty = FinishedRun();
    empty.sample.reset();
    details.Init(empty, true);
    EXPECT_EQ(V().verdict, "");
    EXPECT_FALSE(V().chartArea);
    EXPECT_EQ(V().maxLabel, "");
    // Started after Init, so the message it finds must come from the save click.
    const Testing::LogCapture log;
    details.ClickedSaveResults(true);
    EXPECT_TRUE(log.Has("Can't save file! no sample data"));
    EXPECT_TRUE(QDir(host.store.basicParamsData.savePath).isEmpty());
}

// "Why this result?": closed on every opening; the reasons never invent a rule the points do
// not give; a run without a result is explained by how it ended alone.
TEST_F(DetailsDesktopTest, WhyThisResultOpensTheReasonsOfTheShownRun)
{
    CompletedTests run = FinishedRun();
    // This is the sample's own threshold, a different field from the record's treshhold that
    // FinishedRun fills in. The reasons need this one to work the states out again.
    run.sample->Threshold = 120; // what its run was smoothed with
    details.Init(run, true);
    EXPECT_TRUE(V().whyButton);
    EXPECT_FALSE(V().whyShown);
    EXPECT_EQ(V().whyButtonKey, "why.title");
    EXPECT_EQ(V().whyText, "");
    details.ClickedWhy();
    EXPECT_TRUE(V().whyShown);
    EXPECT_EQ(V().whyButtonKey, "why.hide");
    const QStringList lines = V().whyText.split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), "T:why.algorithm");
    // Channel 0 is stored positive, but its slow rise never passes the threshold 120.
    EXPECT_EQ(lines.at(2).trimmed(), "T:why.rule.mismatch");
    EXPECT_EQ(lines.back(), "T:why.verdict.detected");
    details.ClickedWhy();
    EXPECT_FALSE(V().whyShown);
    EXPECT_EQ(V().whyText, "");
    // Without the threshold its smoother took, the states can only be shown as stored.
    details.Init(FinishedRun(), true);
    details.ClickedWhy();
    EXPECT_TRUE(V().whyText.startsWith("T:why.algorithm.stored\n")) << V().whyText.toStdString();

    CompletedTests failed = FinishedRun();
    failed.status = TestStatus::error;
    details.ClickedWhy();
    details.Init(failed, true);
    EXPECT_FALSE(V().whyShown);
    details.ClickedWhy();
    // The whole text is this one line, with no algorithm and no channel rules in it.
    EXPECT_EQ(V().whyText, "T:why.run.error");
    details.Hide();
    EXPECT_FALSE(V().whyButton);
    EXPECT_FALSE(V().whyShown);
}

TEST_F(DetailsDesktopTest, LegendsAndRawRedrawTheCurves)
{
    details.Init(FinishedRun(), true);
    // Taken as a number before the clicks, because the curves are rebuilt and the old maximum
    // would be gone when it is compared.
    const double smoothedMax = V().curves->curves[3].MaxData();
    details.ClickedLegend(QStringLiteral("green"));
    EXPECT_FALSE(V().lines[3].curveShown);
    EXPECT_DOUBLE_EQ(V().lines[3].backgroundAlpha, DetailsDesktop::kDimmedAlpha);
    // A legend is a toggle: the second click brings back the curve the first one hid.
    details.ClickedLegend(QStringLiteral("green"));
    EXPECT_TRUE(V().lines[3].curveShown);

    // Changed after Init, so the redraw has to ask the host again instead of using the answer from
    // opening.
    host.algorithm = 1; // no threshold line
    details.ClickedRawData(true);
    EXPECT_TRUE(ChartRawFlag::isRaw);
    EXPECT_FALSE(V().thresholdShown);
    EXPECT_NE(V().curves->curves[3].MaxData(), smoothedMax);
    EXPECT_EQ(V().maxLabel, "1009.0"); // raw counts 1000 + row
    // Put back at once because the flag is global and tests outside this fixture may not clear it.
    ChartRawFlag::isRaw = false;
}

TEST_F(DetailsDesktopTest, DeleteRemovesExactlyOneOfTwoTestsSharingDeviceAndStart)
{
    // `a` and `b` are separate objects with equal contents, and `other` starts 60 s later. This
    // makes it visible whether deleting goes by content and how many entries it takes.
    auto a = std::make_shared<CompletedTests>(FinishedRun());
    auto b = std::make_shared<CompletedTests>(FinishedRun());
    auto other = std::make_shared<CompletedTests>(FinishedRun());
    other->timeDateUnix += 60;
    host.store.progress.completedTests = {other, a, b};
    // The presenter is given the contents of `b`, not its place in the list. The first equal
    // entry, `a`, is the one removed and `b` stays, so the list keeps one of the two.
    details.Init(*b, true);
    // Delete asks first; the question goes away by itself.
    details.ClickedDelete();
    EXPECT_TRUE(V().confirmDeleteButton);
    // Once the time is up the confirm button is gone and the list is untouched, so the delete has
    // to be asked for a second time.
    host.scheduler.Advance(ConfirmButtonScript::kShownSeconds);
    EXPECT_FALSE(V().confirmDeleteButton);
    EXPECT_EQ(host.store.progress.completedTests.size(), 3u);
    details.ClickedDelete();
    details.ClickedDeleteConfirmed();
    ASSERT_EQ(host.store.progress.completedTests.size(), 2u);
    EXPECT_EQ(host.store.progress.completedTests[0], other);
    EXPECT_EQ(host.store.progress.completedTests[1], b);
    // The single entry is true: leaving after a delete goes to the main menu.
    EXPECT_EQ(host.returns, std::vector<bool>{true});
    EXPECT_EQ(host.left, 1);
    EXPECT_FALSE(V().shown);
    // The view stops being shown at once, while `active` is checked after the closing animation's
    // time has passed.
    host.scheduler.Advance(DetailsDesktop::kTweeningTime);
    EXPECT_FALSE(V().active);
}

TEST_F(DetailsDesktopTest, SaveShowsWhereTheFileWent)
{
    details.Init(FinishedRun(), true);
    details.ClickedSaveResults(true);
    EXPECT_TRUE(V().savedLabel);
    // Just the start is compared, since the file name that follows the folder depends on the run.
    EXPECT_TRUE(V().savedText.startsWith("T:Saved: " + host.store.basicParamsData.savePath))
        << V().savedText.toStdString();
    EXPECT_EQ(QDir(host.store.basicParamsData.savePath).entryList({"*.csv"}).size(), 1);

    // No results folder: the label and the message say it did not work.
    host.store.basicParamsData.savePath.clear();
    details.ClickedSaveResults(true);
    EXPECT_EQ(V().savedText, "T:Error");
    EXPECT_EQ(V().message, "T:details save failed");
}

TEST_F(DetailsDesktopTest, ReportStepsRunEveryTenthOfASecondAndMailTheImageAndCsv)
{
    details.Init(FinishedRun(), true);
    // The click sets the flag and schedules the first step; nothing is captured inside the call.
    // The chain that follows is choose at 0.1 s, capture at 0.2 s, write at 0.3 s and mail at 0.4
    // s.
    details.ClickedPDF();
    EXPECT_TRUE(V().isEmailing);
    EXPECT_TRUE(host.renderer.captures.empty());
    host.scheduler.Advance(0.1); // first screen chosen
    EXPECT_TRUE(host.renderer.captures.empty());
    host.scheduler.Advance(0.1); // captured
    ASSERT_EQ(host.renderer.captures.size(), 1u);
    EXPECT_TRUE(host.renderer.captures[0].first);
    EXPECT_DOUBLE_EQ(host.renderer.captures[0].at, 0.2);
    host.scheduler.Advance(0.1); // .csv written
    EXPECT_TRUE(host.mail.calls.empty());
    host.scheduler.Advance(0.1); // mailed
    ASSERT_EQ(host.mail.calls.size(), 1u);
    // A reference into the list of calls, which another mail could invalidate, so it is used
    // before the next report is requested.
    const MailCall& m = host.mail.calls[0];
    EXPECT_FALSE(m.corporate);
    EXPECT_TRUE(m.file1.endsWith(".png"));
    EXPECT_TRUE(m.file2.endsWith(".csv"));
    EXPECT_TRUE(QFile::exists(m.file2));
    EXPECT_EQ(host.mail.deviceName, "MA1B2");
    EXPECT_EQ(host.mail.fields.firmware, "351");
    EXPECT_EQ(host.mail.fields.timestamp, details.Page().timeLabel);

    // A second request while the mail is out is ignored; the mail's end clears the flag.
    details.ClickedPDF();
    // One second is more than twice what a full report takes, so a second one would have shown up
    // as another capture.
    host.scheduler.Advance(1.0);
    EXPECT_EQ(host.renderer.captures.size(), 1u);
    EXPECT_TRUE(V().isEmailing);
    host.mail.EndAll(true);
    EXPECT_FALSE(V().isEmailing);
    EXPECT_EQ(V().message, "");
}

TEST_F(DetailsDesktopTest, AReportMailsTheFilesOfItsOwnTestWhenTheOperatorMovesOn)
{
    details.Init(FinishedRun(), true);
    details.ClickedPDF();
    // A quarter of a second falls between the capture at 0.2 s and the .csv at 0.3 s. The shown
    // test is thus replaced when the image exists but the file has yet to be written.
    host.scheduler.Advance(0.25);
    CompletedTests other = FinishedRun();
    other.deviceID = QStringLiteral("C3D4");
    other.timeDateUnix += 86'400;
    details.Init(other, true); // Next in the archive while the report runs
    host.scheduler.Advance(1.0);
    ASSERT_EQ(host.mail.calls.size(), 1u);
    // The .csv is written after the switch, yet its name has to carry the first device. A
    // presenter that read the current test at each step would write MC3D4 here.
    EXPECT_TRUE(QFileInfo(host.mail.calls[0].file2).fileName().startsWith("IPCResult_MA1B2_"))
        << host.mail.calls[0].file2.toStdString();
    EXPECT_EQ(host.mail.deviceName, "MA1B2");

    // The first mail must end before the next click, or the new request would be ignored as one
    // already in progress.
    host.mail.EndAll(true);
    details.ClickedPDF();
    host.scheduler.Advance(0.25);
    details.Hide(); // and closed while it runs: the file still goes
    host.scheduler.Advance(1.0);
    ASSERT_EQ(host.mail.calls.size(), 2u);
    EXPECT_TRUE(QFile::exists(host.mail.calls[1].file2));
    // By now the second test is the shown one, so its report carries MC3D4 even though the screen
    // was closed halfway.
    EXPECT_TRUE(QFileInfo(host.mail.calls[1].file2).fileName().startsWith("IPCResult_MC3D4_"));
}

TEST_F(DetailsDesktopTest, CorporateReportMailsCertificateThenTheServiceMail)
{
    // Set before Init, which decides whether the email button is offered.
    host.store.basicParamsData.isCorporate = true;
    host.user.fullName = QStringLiteral("Hana Sato");
    details.Init(FinishedRun(), true);
    EXPECT_TRUE(V().emailButton);
    details.ClickedPDF();
    // Long enough for the whole chain of steps, whose single times this test does not check.
    host.scheduler.Advance(2.0);
    ASSERT_EQ(host.renderer.pdfs.size(), 1u);
    EXPECT_EQ(host.renderer.pdfs[0].curName, "1700000000"); // the test's start
    // Order matters: the corporate mail with the certificate goes first and the service mail
    // second.
    ASSERT_EQ(host.mail.calls.size(), 2u);
    EXPECT_TRUE(host.mail.calls[0].corporate);
    EXPECT_TRUE(host.mail.calls[0].file2.endsWith(".pdf"));
    EXPECT_FALSE(host.mail.calls[1].corporate);
    EXPECT_EQ(host.renderer.captures[0].curName, "Hana Sato");
    // Both mails must end before another report may start.
    host.mail.finished(true, {});
    EXPECT_TRUE(V().isEmailing);
    host.mail.finished(true, {});
    EXPECT_FALSE(V().isEmailing);
}

TEST_F(DetailsDesktopTest, EmailCapturesBothScreensAndAFailedCompositionFreesTheButton)
{
    host.store.basicParamsData.isCorporate = true;
    // The refusal arrives inside SendEmail, so the presenter has to cope with a mail that ends
    // before the call that sent it returns.
    host.mail.failAtOnce = true; // e.g. no doctor's address
    details.Init(FinishedRun(), true);
    details.ClickedEmail();
    // Email needs two steps for two captures, one per screen, and a third for the mail. The report
    // path above had a single capture by the same time.
    host.scheduler.Advance(0.1);
    host.scheduler.Advance(0.1);
    ASSERT_EQ(host.renderer.captures.size(), 2u);
    EXPECT_TRUE(host.renderer.captures[0].first);
    EXPECT_FALSE(host.renderer.captures[1].first);
    host.scheduler.Advance(0.1);
    ASSERT_EQ(host.mail.calls.size(), 1u);
    // The second attachment is the image of the second screen, where a report would attach the
    // .csv.
    EXPECT_TRUE(host.mail.calls[0].file2.contains("blank_"));
    // No EndAll was called: the failure alone has to clear the flag, or the button would stay
    // locked.
    EXPECT_FALSE(V().isEmailing);
    EXPECT_EQ(V().message, "T:details mail failed: no recipient address");

    // Without a renderer the captures are "" and the report still ends.
    host.withRenderer = false;
    // Switched off so that the next mails stay open until EndAll ends them with the server's
    // refusal.
    host.mail.failAtOnce = false;
    details.ClickedPDF();
    host.scheduler.Advance(2.0);
    // The last call is the service mail, whose image name is empty because there was nothing to
    // capture it with. It is still sent.
    EXPECT_TRUE(host.mail.calls.back().file1.isEmpty());
    host.mail.EndAll(false);
    EXPECT_FALSE(V().isEmailing);
    EXPECT_EQ(V().message, "T:details mail failed: server said no");
}

TEST_F(DetailsDesktopTest, ReportPageOfAStoredTest)
{
    host.user.fullName = QStringLiteral("Hana Sato");
    details.Init(FinishedRun(), true);
    const ReportPage& page = details.Page();
    // The page puts the word and the minute together, where the desktop line shows the minute
    // alone.
    EXPECT_EQ(page.channels[0].result, "T:positive - 23");
    EXPECT_EQ(page.channels[3].result, "N/A");
    EXPECT_FALSE(page.channels[2].shown);
    EXPECT_EQ(page.corp_result, "T:positive");
    EXPECT_FALSE(page.noPoints);

    // Pins the zone for the date texts checked below. The presenter's page was made before this,
    // so the two pages are compared on fields without a time.
    const TimeZoneGuard zone("UTC");
    const auto tr = [](const QString& key) { return QStringLiteral("T:") + key; };
    // Builds the page straight from the record, without a presenter. Both ways must agree, or a
    // report could differ from what the screen showed.
    const ReportPage built = BuildReportPage(FinishedRun(), host.store.basicParamsData, &host.user,
                                             tr, false, 1'700'000'000);
    EXPECT_EQ(built.channels[0].result, page.channels[0].result);
    EXPECT_EQ(built.finalResult, page.finalResult);
    EXPECT_EQ(built.maxLabel, page.maxLabel);
    EXPECT_EQ(built.corp_name, "Hana Sato");
    EXPECT_EQ(built.corp_curtime, "2023/11/14"); // today, local
    // 1'700'000'000 is 14 November 2023, 22:13:20 in UTC. The run's start and the current time
    // passed in are the same here, hence the same day in both fields.
    EXPECT_EQ(built.corp_time_swab, "14.11.2023 22:13:20");

    // One row does hold a point, yet it counts as no points, as a single one cannot make a curve.
    // The null user must give an empty name.
    const ReportPage few = BuildReportPage(FinishedRun(1), host.store.basicParamsData, nullptr, tr,
                                           false, 1'700'000'000);
    EXPECT_TRUE(few.noPoints);
    EXPECT_TRUE(few.corp_name.isEmpty());
}

TEST_F(DetailsDesktopTest, ChannelTypesAndMinuteStrings)
{
    EXPECT_EQ(DetailsDesktop::GetChannelType(ChannelType::Covid19), AnalizType::covid);
    EXPECT_EQ(DetailsDesktop::GetChannelType(ChannelType::MG), AnalizType::MG);
    EXPECT_EQ(DetailsDesktop::GetChannelType(ChannelType::none), AnalizType::none);
    const CompletedTests t = FinishedRun();
    // 1390 s divided by 60 is 23, and the separator is part of the returned text so that it can be
    // appended to a word.
    EXPECT_EQ(DetailsDesktop::GetMinuteString(t, 0), " - 23");
    EXPECT_EQ(DetailsDesktop::GetMinuteString(t, 1), ""); // not set
    CompletedTests zero = t;
    // 40 s gives minute 0, which is treated like a time that was never set.
    zero.sample->ThresholdTimes[1] = ThresholdTimeAfter(40); // minute 0
    EXPECT_EQ(DetailsDesktop::GetMinuteString(zero, 1), "");
}

TEST_F(DetailsDesktopTest, CompleteTestArchivesTheCurrentTest)
{
    // The running test has to move, not be copied: afterwards the current slot is empty and the
    // finished list holds one entry.
    host.store.progress.currentTest = std::make_shared<CompletedTests>(FinishedRun());
    details.CompleteTest();
    EXPECT_FALSE(host.store.progress.currentTest);
    EXPECT_EQ(host.store.progress.completedTests.size(), 1u);
}

} // namespace

namespace {

// The certificate is offered only where it tells the truth: a finished run whose verdict holds.
TEST_F(DetailsDesktopTest, CertificateOfferedOnlyForAFinishedRunWithAVerdict)
{
    struct Case {
        const char* name;
        std::array<SampleState, 4> states;
        TestStatus status;
        Flag flags;
        bool sample;
        bool ble;
        bool offered;
    };
    constexpr auto P = SampleState::Positive;
    constexpr auto N = SampleState::Negative;
    // The control decides about a negative: with channel 1 positive it stands, and with all four
    // negative the run is invalid and gets no certificate. The other refused rows keep states that
    // would pass, so it is the status, the flag, the missing sample or the phone that refuses
    // them.
    const Case cases[] = {
        {"positive", {P, P, P, N}, TestStatus::completed, Flag::None, true, false, true},
        {"valid negative", {N, P, N, N}, TestStatus::completed, Flag::None, true, false, true},
        {"loaded file", {N, P, N, N}, TestStatus::finished, Flag::None, true, false, true},
        {"invalid", {N, N, N, N}, TestStatus::completed, Flag::None, true, false, false},
        {"error", {P, P, P, N}, TestStatus::error, Flag::None, true, false, false},
        {"aborted", {N, P, N, N}, TestStatus::user_aborted, Flag::None, true, false, false},
        {"stopped on the device",
         {N, P, N, N},
         TestStatus::completed,
         Flag::UserInterrupted,
         true,
         false,
         false},
        {"in progress", {N, P, N, N}, TestStatus::in_progress, Flag::None, true, false, false},
        {"no sample", {P, P, P, N}, TestStatus::completed, Flag::None, false, false, false},
        {"phone", {P, P, P, N}, TestStatus::completed, Flag::None, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Init, which decides about the buttons when the test is opened.
        host.ble = c.ble;
        CompletedTests test = FinishedRun();
        test.sample->States = c.states;
        test.status = c.status;
        test.deviceStatus.Flags = c.flags;
        if (!c.sample)
            test.sample.reset();
        details.Init(test, true);
        EXPECT_EQ(V().certificateButtons, c.offered);
        // Emptied for each row so that the count below belongs to this row's click.
        host.renderer.certificates.clear();
        const QString path = dir.filePath(QStringLiteral("c.pdf"));
        // The click is tried even where the button is hidden: the presenter itself must refuse,
        // and without reaching the renderer.
        EXPECT_EQ(details.ClickedSaveCertificate(path), c.offered);
        EXPECT_EQ(host.renderer.certificates.size(), c.offered ? 1u : 0u);
    }
}

TEST_F(DetailsDesktopTest, CertificateSavedAndPrintedNamesTheRunsSampleAndDevice)
{
    host.user.fullName = QStringLiteral("Taro Yamada");
    // Far from the run's start at 1'700'000'000, so a mix-up of the two times would show in the
    // checks below.
    host.scheduler.SetUnixNow(1'735'000'000);
    details.Init(FinishedRun(), true);
    ASSERT_TRUE(V().certificateButtons);
    // The suggested name carries the current time, not the start of the run.
    EXPECT_EQ(details.CertificateSuggestion(),
              host.store.basicParamsData.savePath
                  + QStringLiteral("/IPCResult_result_1735000000.pdf"));

    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    ASSERT_TRUE(details.ClickedSaveCertificate(path));
    // A QPdfWriter is a paged paint device, so it can take the printer's place without any
    // hardware.
    QPdfWriter printer(dir.filePath(QStringLiteral("printer.pdf")));
    ASSERT_TRUE(details.ClickedPrintCertificate(printer));
    ASSERT_EQ(host.renderer.certificates.size(), 2u);
    // Saving and printing must describe the same run in the same words, so both records go through
    // one set of checks.
    for (const RecordingRenderer::Certificate& c : host.renderer.certificates) {
        EXPECT_EQ(c.page.sampleName, QStringLiteral("Patient 7"));
        EXPECT_EQ(c.page.deviceName, QStringLiteral("MA1B2"));
        EXPECT_EQ(c.page.corp_result, QStringLiteral("T:positive"));
        EXPECT_TRUE(c.page.firstScreen);
        EXPECT_EQ(c.page.corp_name, QStringLiteral("Taro Yamada"));
        EXPECT_EQ(c.user, QStringLiteral("Taro Yamada"));
        EXPECT_EQ(c.testStart, 1'700'000'000);
        EXPECT_EQ(c.now, 1'735'000'000);
    }
    EXPECT_EQ(host.renderer.certificates[0].path, path);
    EXPECT_EQ(host.renderer.certificates[0].printer, nullptr);
    EXPECT_EQ(host.renderer.certificates[1].printer, &printer);
    // The note tells of the latest certificate, the printed one, while the counter has gone up for
    // both.
    EXPECT_EQ(V().certificateNote,
              QStringLiteral("T:details certificate made: T:details certificate printer"));
    EXPECT_EQ(V().certificateNotes, 2);
    EXPECT_TRUE(V().message.isEmpty());
    // Neither the report's mails nor its files.
    EXPECT_TRUE(host.mail.calls.empty());
    EXPECT_TRUE(host.renderer.pdfs.empty());
    EXPECT_FALSE(details.isEmailing);

    // A certificate that could not be made says why; without a renderer none is made.
    host.renderer.certificateError = QStringLiteral("disk full");
    EXPECT_FALSE(details.ClickedSaveCertificate(path));
    EXPECT_EQ(V().message, QStringLiteral("T:details certificate failed: disk full"));
    EXPECT_FALSE(details.ClickedPrintCertificate(printer));
    host.withRenderer = false;
    // Counted after the two failed requests, which the renderer did record. With no renderer the
    // number must not move any more.
    const std::size_t made = host.renderer.certificates.size();
    EXPECT_FALSE(details.ClickedSaveCertificate(path));
    EXPECT_EQ(V().message, QStringLiteral("T:details certificate failed"));
    EXPECT_EQ(host.renderer.certificates.size(), made);
    // An empty path is how a cancelled file dialog arrives, and it makes no certificate.
    EXPECT_FALSE(details.ClickedSaveCertificate(QString())); // the dialog was cancelled
}

// The shown test in a standard format: named as the sample file, written with the device's
// firmware, and a stopped run goes out without results.
TEST_F(DetailsDesktopTest, ExportWritesTheShownTestInTheChosenStandardFormat)
{
    host.scheduler.SetUnixNow(1'735'000'000);
    details.Init(FinishedRun(), true);
    ASSERT_TRUE(V().exportButton);
    const QString results = host.store.basicParamsData.savePath;
    // The name is built from the sample, the device and then a part that depends on time, which is
    // why just its start is compared.
    const QString stem = results + QStringLiteral("/IPCResult_Patient 7_MA1B2_");
    EXPECT_TRUE(details.ExportSuggestion(StandardFormat::Rdml).startsWith(stem));
    EXPECT_TRUE(details.ExportSuggestion(StandardFormat::Rdml).endsWith(QStringLiteral(".rdml")));
    EXPECT_TRUE(
        details.ExportSuggestion(StandardFormat::Fhir).endsWith(QStringLiteral(".fhir.json")));

    const QString fhir = dir.filePath(QStringLiteral("t.fhir.json"));
    ASSERT_TRUE(details.ClickedExportStandard(StandardFormat::Fhir, fhir));
    QFile file(fhir);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bundle = file.readAll();
    EXPECT_TRUE(bundle.contains("\"value\": \"351\"")) << bundle.toStdString();
    EXPECT_TRUE(bundle.contains("\"serialNumber\": \"MA1B2\""));
    // The bundle is read back from disk, so this checks what was written and not just what the
    // presenter reports.
    EXPECT_TRUE(bundle.contains("Positive: covid detected"));
    EXPECT_EQ(V().exportNote,
              QStringLiteral("T:details export made: ") + QDir::toNativeSeparators(fhir));
    EXPECT_EQ(V().exportNotes, 1);

    CompletedTests stopped = FinishedRun();
    stopped.status = TestStatus::user_aborted;
    details.Init(stopped, true);
    EXPECT_TRUE(V().exportButton);
    // Opening another test clears the note, so a message about the previous file is not taken for
    // this one.
    EXPECT_TRUE(V().exportNote.isEmpty());
    const QString hl7 = dir.filePath(QStringLiteral("t.hl7"));
    ASSERT_TRUE(details.ClickedExportStandard(StandardFormat::Hl7, hl7));
    QFile message(hl7);
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    const QByteArray er7 = message.readAll();
    EXPECT_TRUE(er7.contains("No result: the run was stopped before its end"));
    // The stored states are still positive here. They must not leak into the message of a run that
    // was stopped.
    EXPECT_FALSE(er7.contains("Detected")) << er7.toStdString();

    // Failures say why and write nothing.
    EXPECT_FALSE(details.ClickedExportStandard(StandardFormat::Hl7,
                                               dir.filePath(QStringLiteral("no/such/x.hl7"))));
    EXPECT_TRUE(V().message.startsWith(QStringLiteral("T:details export failed: ")))
        << V().message.toStdString();
    // The failure now comes from the host's settings. It must be noticed before the file is
    // created, as the check on the missing file confirms.
    host.exportsProblem = QStringLiteral("codes.json: not JSON");
    const QString off = dir.filePath(QStringLiteral("off.rdml"));
    EXPECT_FALSE(details.ClickedExportStandard(StandardFormat::Rdml, off));
    EXPECT_EQ(V().message, QStringLiteral("T:details export failed: codes.json: not JSON"));
    EXPECT_FALSE(QFile::exists(off));
    EXPECT_FALSE(details.ClickedExportStandard(StandardFormat::Rdml, QString())); // cancelled

    host.ble = true;
    details.Init(FinishedRun(), true);
    EXPECT_FALSE(V().exportButton);
}

} // namespace

namespace {

// Accepts any files, reports success and keeps the lists, so a test can see how many times sharing
// was asked for and with what.
class RecordingShare final : public IShareSheet {
public:
    Result Share(const QStringList& files) override
    {
        calls.push_back(files);
        return {true, files, {}};
    }
    std::vector<QStringList> calls;
};

// The phone's screen: charts behind a button, the diagnostic line, no save button.
class PhoneDetails : public DetailsDesktopTest {
protected:
    // The presenter below is constructed before this body runs, so the phone setting takes effect
    // from Init onwards and not in its constructor.
    PhoneDetails() { host.ble = true; }
    DetailsDesktop phone{host, DetailsDesktop::Layout{true, true, true}};
    const DetailsDesktop::View& P() const { return phone.GetView(); }
};

TEST_F(PhoneDetails, InitShowsResultWordsAndKeepsTheChartsBehindTheirButton)
{
    phone.Init(FinishedRun(), true);
    EXPECT_TRUE(P().chartsButtonShown);
    EXPECT_EQ(P().chartsButtonKey, "Show charts");
    EXPECT_FALSE(P().chartArea);
    EXPECT_FALSE(P().saveButton);
    EXPECT_EQ(P().status, "");
    // On the phone the minute goes with the type name and the result is a word, also for a
    // negative, where the desktop shows the minute or N/A in the result.
    EXPECT_EQ(P().lines[0].typeName, "T:covid - 23");
    EXPECT_EQ(P().lines[0].result, "T:positive");
    EXPECT_EQ(P().lines[3].result, "T:negative");
    EXPECT_FALSE(P().lines[2].legendEnabled); // type none
    // The line begins with the host's app version and firmware.
    EXPECT_EQ(P().diagnostic, "2.1  351 t2103");
    // Init also fills the numeric results in the presenter's test: 2 for the positive channel 0
    // and 1 for the negative channel 3.
    EXPECT_EQ(phone.MyTest()->res1, 2);
    EXPECT_EQ(phone.MyTest()->res4, 1);
}

TEST_F(PhoneDetails, ChartsButtonTogglesTheChartsAndTellsOfMissingPoints)
{
    struct Case {
        int rows;
        bool noPointsWhenOpen;
    };
    // Ten rows draw curves. With none the chart area still opens, but shows the note in place of
    // the curves.
    for (const Case c : {Case{10, false}, Case{0, true}}) {
        SCOPED_TRACE(c.rows);
        phone.Init(FinishedRun(c.rows), true);
        phone.ChartsButtonClicked();
        EXPECT_TRUE(P().chartArea);
        EXPECT_EQ(P().chartsButtonKey, "Hide charts");
        EXPECT_EQ(P().noPointsNote, c.noPointsWhenOpen);
        EXPECT_EQ(P().curves.has_value(), !c.noPointsWhenOpen);
        phone.ChartsButtonClicked();
        EXPECT_FALSE(P().chartArea);
        EXPECT_EQ(P().chartsButtonKey, "Show charts");
        EXPECT_FALSE(P().noPointsNote);
    }
}

TEST_F(PhoneDetails, TheReportKeepsACertificateAndMailsTheImageAndCsv)
{
    std::vector<DetailsDesktop::ReportFiles> written;
    // The files are copied out of the callback so they can be compared with the mail after the
    // report has ended.
    phone.reportWritten = [&](const DetailsDesktop::ReportFiles& f) { written.push_back(f); };
    phone.Init(FinishedRun(), true);
    phone.ClickedPDF();
    host.scheduler.Advance(1);
    // The certificate is made in this mode too, but stays in the temporary folder: the one mail
    // sent carries the image and the .csv.
    ASSERT_EQ(host.renderer.pdfs.size(), 1u);
    ASSERT_EQ(written.size(), 1u);
    const DetailsDesktop::ReportFiles& f = written[0];
    EXPECT_TRUE(f.certificate.startsWith(host.temp + QStringLiteral("/IPCResult_result_")));
    EXPECT_TRUE(f.image.startsWith(host.temp + QStringLiteral("/graphs_")));
    EXPECT_TRUE(QFileInfo::exists(f.csv));
    ASSERT_EQ(host.mail.calls.size(), 1u); // the service mail only, outside corporate mode
    EXPECT_EQ(host.mail.calls[0].file1, f.image);
    EXPECT_EQ(host.mail.calls[0].file2, f.csv);
    EXPECT_FALSE(host.mail.calls[0].corporate);
    EXPECT_EQ(phone.LastReport().certificate, f.certificate);
}

TEST_F(PhoneDetails, ShareHandsTheImageAndCsvOrTheCsvAloneAfterTheFrame)
{
    RecordingShare sheet;
    phone.Init(FinishedRun(), true);
    EXPECT_FALSE(P().shareButtons); // offered only where there is a sheet
    // The button is hidden, but the click still has to end with a reason. The failure arrives with
    // the delayed step, so the message is empty until then.
    phone.ClickedShareMobile();
    EXPECT_EQ(P().message, "");
    host.scheduler.Advance(DetailsDesktop::kReportStep + 0.01);
    EXPECT_EQ(P().message, "T:details share failed: no share sheet");

    // Init is called again because it decides whether the share buttons are offered.
    host.share = &sheet;
    phone.Init(FinishedRun(), true);
    EXPECT_TRUE(P().shareButtons);
    phone.ClickedShareMobile();
    EXPECT_TRUE(sheet.calls.empty()); // after the frame is drawn
    // A hundredth over the step's length makes sure that the delayed share has run despite
    // rounding.
    host.scheduler.Advance(DetailsDesktop::kReportStep + 0.01);
    ASSERT_EQ(sheet.calls.size(), 1u);
    ASSERT_EQ(sheet.calls[0].size(), 2);
    EXPECT_TRUE(sheet.calls[0][0].contains(QStringLiteral("graphs_")));
    EXPECT_TRUE(sheet.calls[0][1].endsWith(QStringLiteral(".csv")));
    EXPECT_TRUE(QFileInfo::exists(sheet.calls[0][1]));
    EXPECT_EQ(P().message, "");
    EXPECT_EQ(P().shareNotes, 1);

    phone.ClickedSharPointsMobile();
    host.scheduler.Advance(DetailsDesktop::kReportStep + 0.01);
    ASSERT_EQ(sheet.calls.size(), 2u);
    // The points alone go out under the same path as before, as the same test is still shown.
    EXPECT_EQ(sheet.calls[1], QStringList({sheet.calls[0][1]}));
}

// A swipe steps through the archive with a brief white flash; one gesture, one step.
TEST_F(PhoneDetails, SwipesStepThroughTheArchiveWithAFlash)
{
    phone.Swiped(true); // not shown: nothing
    EXPECT_TRUE(host.steps.empty());
    phone.Init(FinishedRun(), true);
    phone.Swiped(true);
    EXPECT_EQ(host.steps, std::vector<bool>{true});
    EXPECT_EQ(host.swipeOffs, 1);
    EXPECT_TRUE(P().whiteFlash);
    // First to 0.01 s before the flash and its linger are over, then 0.02 s on, which lands 0.01 s
    // past the end. This pins the moment from both sides.
    host.scheduler.Advance(DetailsDesktop::kFlashSeconds + DetailsDesktop::kFlashLinger - 0.01);
    EXPECT_TRUE(P().whiteFlash);
    host.scheduler.Advance(0.02);
    EXPECT_FALSE(P().whiteFlash);
    phone.Swiped(false);
    EXPECT_EQ(host.steps, (std::vector<bool>{true, false}));
    EXPECT_EQ(P().flashPlays, 2);

    // Leaving switches the detection off too; the desktop has no swipes.
    phone.Hide();
    // Two swipes and the leaving make three.
    EXPECT_EQ(host.swipeOffs, 3);
    host.ble = false;
    // This is the desktop presenter on the same host. Its swipe must add no step, so the two from
    // the phone remain.
    details.Init(FinishedRun(), true);
    details.Swiped(true);
    EXPECT_EQ(host.steps.size(), 2u);
}

} // namespace
