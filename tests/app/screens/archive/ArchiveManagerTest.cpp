// The archive list (order, texts, badges, markers kept in the store), stepping through it, and
// import for review of .csv and .qxd result files, against a fake menu host and a real store.
#include "app/screens/archive/ArchiveManager.h"
#include "app/screens/archive/MainMenuDesktop.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/samples/SampleSerializerCSV.h"
#include "records/samples/SampleSerializerQXD.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"
#include "support/LogCapture.h"
#include "support/TimeZoneGuard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Quenrix {
namespace {

using Testing::LogCapture;

constexpr int kTen = 1'700'042'400; // 2023-11-15 10:00:00 UTC

// The tests that reopen the folder in a second store pass the same value again, so both stores are
// set up alike.
QString Md5()
{
    return QStringLiteral("0123456789abcdef0123456789abcdef");
}

// The fixture is itself the menu's host: tests pass *this to the menu and read what it asked for
// from the recording fields. The lists of shown tests and external flags grow together, so entry i
// of one belongs to entry i of the other.
class Archive : public ::testing::Test, public IMainMenuHost {
protected:
    // An expectation is used because a fatal assertion returns from the function, which a
    // constructor does not allow.
    Archive() : store({folder.path(), Md5(), false, {}}) { EXPECT_TRUE(store.Init()); }

    // IArchiveHost
    bool IsBluetooth() const override { return phone; }
    MainDataStorage& Store() override { return store; }
    void SetScreenState(ScreenState state) override { states.push_back(state); }
    void DeselectAll() override { ++deselects; }
    void HideDebugCurves() override { ++debugHides; }
    void ShowDetails(const TestPtr& test, bool isExternal) override
    {
        shown.push_back(test);
        external.push_back(isExternal);
    }
    // IMainMenuHost
    bool IsMobile() const override { return false; }
    bool IsConnected() const override { return false; }
    int ConnectedDevices() const override { return 0; }
    double ScreenAspect() const override { return 16.0 / 9.0; }
    bool DetailsRaw() const override { return false; }
    void SetRawToggle(bool) override {}
    void ShowNewTest() override {}
    void DisplayArchive() override {}
    void DisconnectAndScan() override {}
    Scheduler& Timers() override { return timers; }
    Samples& SharedSamples() override { return samples; }
    int CurAlgor() const override { return algorithm; }
    void HideAllButMenuAndWorkingScreens() override { ++hides; }
    void OpenResultChooser(const QString& where) override { choosers.push_back(where); }

    // Appends straight to the store's list in memory, in call order and not by time, without
    // telling the menu. A test makes the menu notice through ShowArchive, TestArchived or
    // stepping. The returned pointer shares the object with the store, so fields set on it later
    // are seen there too.
    TestPtr AddTest(int unixTime, const QString& id = QStringLiteral("P-1"), bool marker = false)
    {
        auto test = std::make_shared<CompletedTests>();
        test->deviceID = QStringLiteral("DEV");
        test->cartridgeID = id;
        test->timeDateUnix = unixTime;
        test->showMarker = marker;
        test->status = TestStatus::completed;
        store.progress.completedTests.push_back(test);
        return test;
    }

    // The local QFile closes, and so flushes, when the function returns, so the caller can load
    // the path at once.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Declared before the store: the folder has to exist when the store is given its path, and it
    // is removed only after the store is destroyed.
    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler timers;
    Samples samples;
    bool phone = false;
    int algorithm = 0;
    std::vector<ScreenState> states;
    int deselects = 0;
    int debugHides = 0;
    int hides = 0;
    std::vector<TestPtr> shown;
    std::vector<bool> external;
    std::vector<QString> choosers;
};

// --- The list ------------------------------------------------------------------------------

TEST_F(Archive, ListsNewestFirstAndKeepsThatOrderInTheStore)
{
    // The tests are added out of order, with an empty entry between them, so that the sorted
    // result cannot come from the order of insertion.
    const TestPtr ten = AddTest(kTen);
    const TestPtr nine = AddTest(kTen - 3600);
    store.progress.completedTests.push_back(nullptr); // an empty entry is skipped
    const TestPtr eleven = AddTest(kTen + 3600);
    MainMenuDesktop menu(*this);
    menu.ShowArchive();

    const auto& rows = menu.Archive().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].test, eleven);
    EXPECT_EQ(rows[1].test, ten);
    EXPECT_EQ(rows[2].test, nine);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].counterNum, i);
    // The name is 99,999,999,999 minus the start time, here 98,299,957,599. A later start gives a
    // smaller number with the same count of digits, so sorting the names as text also puts the
    // newest first.
    EXPECT_EQ(rows[1].name, QString::number(99'999'999'999LL - kTen));
    EXPECT_LT(rows[0].name, rows[1].name); // by name, too, newest first
    // Showing the archive sorts the store's own list as well as the rows. Only the first three
    // places are compared; the empty entry is left out of the check.
    const std::vector<TestPtr> order(store.progress.completedTests.begin(),
                                     store.progress.completedTests.begin() + 3);
    EXPECT_EQ(order, (std::vector<TestPtr>{eleven, ten, nine}));
    // The storage maps a test's pointer to its row index, and this test is in the middle row.
    EXPECT_EQ(menu.Storage().GetElement(ten.get()), 1);
    EXPECT_EQ(states, std::vector<ScreenState>{ScreenState::Archive});
    EXPECT_EQ(deselects, 1);
    EXPECT_FALSE(menu.isBasicMenu);

    // Already showing: no rebuild.
    AddTest(kTen + 7200);
    menu.ShowArchive();
    EXPECT_EQ(menu.Archive().Rows().size(), 3u);
    // Back and in again: rebuilt, and the map holds only the new rows.
    menu.ClickedBackFromArchive();
    menu.ShowArchive();
    EXPECT_EQ(menu.Archive().Rows().size(), 4u);
    EXPECT_EQ(menu.Storage().Size(), 4u);
}

TEST_F(Archive, RowTextsAndDateAndNotSet)
{
    // Row dates are written in local time, so the zone is fixed to make the expected 10:00:00 hold
    // on every machine.
    const TimeZoneGuard utc("UTC");
    struct Case {
        bool phone;
        QStringList keys;
    };
    for (const Case& c : {Case{false, {QStringLiteral("assay id"), QStringLiteral("Not set")}},
                          Case{true, {QStringLiteral("Not set")}}}) {
        phone = c.phone;
        store.progress.completedTests.clear();
        // A test without an identifier gets an empty text and the keys of a replacement text
        // instead: two keys on the desktop, one on the phone. A test with an identifier gets the
        // text and no keys.
        AddTest(kTen, QString());
        AddTest(kTen - 60, QStringLiteral("Jane Roe"));
        MainMenuDesktop menu(*this);
        menu.ShowArchive();
        const auto& rows = menu.Archive().Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_TRUE(rows[0].identifier.isEmpty());
        EXPECT_EQ(rows[0].identifierKeys, c.keys);
        EXPECT_EQ(rows[0].date, QStringLiteral("15.11.2023 10:00:00"));
        EXPECT_EQ(rows[1].identifier, QStringLiteral("Jane Roe"));
        EXPECT_TRUE(rows[1].identifierKeys.isEmpty());
    }
    EXPECT_EQ(debugHides, 1); // the phone hides the selected device's debug curves
}

// Only the first two channels vary between cases. Channels 2 and 3 are fixed to Negative and
// Invalid, which accounts for the closing 1 and 3 in the desktop codes.
Sample WithStates(SampleState a, SampleState b)
{
    Sample sample;
    sample.States = {a, b, SampleState::Negative, SampleState::Invalid};
    return sample;
}

TEST_F(Archive, BadgesByStatusAndVerdict)
{
    using S = SampleState;
    using B = MiniPlashkaController::Badge;
    struct Case {
        bool phone;
        TestStatus status;
        Flag flags;
        std::optional<Sample> sample;
        bool errorBadge;
        bool resultBadge;
        B badge;
        QString key;
        // One code per channel, filled on the desktop only. Positive, Negative and Invalid give 2,
        // 1 and 3, as in {2, 1, 1, 3}. When the covid and IPC channels are both Negative, the
        // first two codes become 3 and 6. Runs that were stopped or aborted keep zeros even if
        // they have a sample.
        std::array<int, 4> res;
    };
    const Case cases[] = {
        // Phone: the verdict badge (covid on channel 0, IPC on channel 1).
        {true,
         TestStatus::completed,
         Flag::None,
         WithStates(S::Negative, S::Negative),
         false,
         true,
         B::Invalid,
         QStringLiteral("covid19invalid"),
         {}},
        {true,
         TestStatus::completed,
         Flag::None,
         WithStates(S::Positive, S::Positive),
         false,
         true,
         B::Bad,
         QStringLiteral("Virus detected plask"),
         {}},
        // A failed run has no verdict to show.
        {true,
         TestStatus::error,
         Flag::None,
         WithStates(S::Negative, S::Positive),
         false,
         true,
         B::Unknown,
         QStringLiteral("unknown"),
         {}},
        {true,
         TestStatus::completed,
         Flag::None,
         std::nullopt,
         false,
         true,
         B::Good,
         QStringLiteral("No virus detected plask"),
         {}},
        // Desktop: error and aborted badges, per-channel codes.
        {false,
         TestStatus::completed,
         Flag::None,
         WithStates(S::Positive, S::Negative),
         false,
         false,
         B::None,
         QString(),
         {2, 1, 1, 3}},
        {false, TestStatus::error, Flag::None, std::nullopt, true, false, B::None, QString(), {}},
        {false,
         TestStatus::error,
         Flag::UserInterrupted,
         std::nullopt,
         false,
         true,
         B::None,
         QString(),
         {}},
        {false,
         TestStatus::stopped,
         Flag::None,
         WithStates(S::Valid, S::IPC_Unknown),
         false,
         true,
         B::None,
         QString(),
         {0, 0, 0, 0}}, // a stopped run: no per-channel result
        // An operator's stop, and an invalid test (the control not detected): invalid, not
        // negative.
        {false,
         TestStatus::user_aborted,
         Flag::None,
         WithStates(S::Positive, S::Positive),
         false,
         true,
         B::None,
         QString(),
         {0, 0, 0, 0}},
        {false,
         TestStatus::completed,
         Flag::None,
         WithStates(S::Negative, S::Negative),
         false,
         false,
         B::None,
         QString(),
         {3, 6, 1, 3}},
    };
    for (const Case& c : cases) {
        phone = c.phone;
        store.progress.completedTests.clear();
        const TestPtr test = AddTest(kTen);
        test->status = c.status;
        // The flag separates two cases with the same status: an error alone sets the error badge,
        // while an error with UserInterrupted sets the result badge instead.
        test->deviceStatus.Flags = c.flags;
        // Makes channel 0 the covid channel and channel 1 the control, which the expected verdicts
        // rely on.
        test->type1 = AnalizType::covid;
        test->type2 = AnalizType::IPC;
        test->sample = c.sample;
        // A new menu for each case, since one that already shows the archive does not rebuild its
        // rows.
        MainMenuDesktop menu(*this);
        menu.ShowArchive();
        const TestPlaskDesktop& row = menu.Archive().Rows().at(0);
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(row.errorBadge, c.errorBadge);
        EXPECT_EQ(row.resultBadge, c.resultBadge);
        EXPECT_EQ(row.badge.badge, c.badge);
        EXPECT_EQ(row.badge.textKey, c.key);
        EXPECT_EQ(row.res, c.res);
        // This text key is filled only on the desktop, and there exactly when the result badge is
        // on. On the phone the text comes from the key inside the badge, checked above.
        EXPECT_EQ(row.resultBadgeKey.isEmpty(), phone || !c.resultBadge);
    }
}

// Each row carries the marks of its own test, found by the test's key; when the outbox moves
// on, only the rows whose marks changed are told.
TEST_F(Archive, RowsShowWhereEachResultWentAndFollowTheOutbox)
{
    using S = DeliveryMark::State;
    const TestPtr a = AddTest(kTen);
    const TestPtr b = AddTest(kTen + 60);
    const TestPtr c = AddTest(kTen + 120); // archived before any system was configured
    // The key is the device ID, a slash and the start time. The third entry has the right time but
    // another device, so it must not match the third test.
    DeliveryMarks marks{
        {QStringLiteral("DEV/%1").arg(kTen), {{"HL7", S::Delivered}, {"FHIR", S::Refused}}},
        {QStringLiteral("DEV/%1").arg(kTen + 60), {{"HL7", S::Waiting}, {"FHIR", S::Waiting}}},
        {QStringLiteral("OTHER/%1").arg(kTen + 120), {{"HL7", S::Delivered}}}};
    int reads = 0;
    MainMenuDesktop menu(*this);
    ArchiveManager& archive = menu.Archive();
    // The marks are captured by reference, so an edit made further down is seen at the next read
    // without setting the callback again.
    archive.deliveryMarks = [&] {
        ++reads;
        return marks;
    };
    std::vector<int> changed;
    // Set before the list is built and never cleared, so the later check for a single changed row
    // also shows that the rebuild itself reports no rows.
    archive.rowChanged = [&](int row) { changed.push_back(row); };
    menu.ShowArchive();
    EXPECT_EQ(reads, 1) << "one look at the outbox per rebuild";
    // A reference to the manager's own rows, so the effect of DeliveriesChanged can be read
    // through it afterwards.
    const auto& rows = archive.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // RowOf turns a test into its row, which is needed because the newest comes first: c is row 0,
    // b is row 1 and a is row 2.
    EXPECT_EQ(rows[archive.RowOf(a.get())].deliveries,
              (std::vector<DeliveryMark>{{"HL7", S::Delivered}, {"FHIR", S::Refused}}));
    EXPECT_EQ(rows[archive.RowOf(b.get())].deliveries,
              (std::vector<DeliveryMark>{{"HL7", S::Waiting}, {"FHIR", S::Waiting}}));
    EXPECT_TRUE(rows[archive.RowOf(c.get())].deliveries.empty())
        << "another device's test with the same start lends it nothing";

    marks[QStringLiteral("DEV/%1").arg(kTen + 60)] = {{"HL7", S::Delivered}, {"FHIR", S::Waiting}};
    archive.DeliveriesChanged();
    EXPECT_EQ(changed, std::vector<int>{archive.RowOf(b.get())});
    EXPECT_EQ(rows[archive.RowOf(b.get())].deliveries.front().state, S::Delivered);
    archive.DeliveriesChanged();
    EXPECT_EQ(changed.size(), 1u) << "nothing moved: no row is told";
}

TEST_F(Archive, StorageLogsDuplicatesAndMisses)
{
    LogCapture log;
    ArchiveStorage storage;
    CompletedTests a, b;
    storage.SetElement(&a, 0);
    // The second call for the same test is refused and logged: the index stays 0 and the 5 is
    // dropped.
    storage.SetElement(&a, 5);
    EXPECT_EQ(storage.GetElement(&a), 0);
    EXPECT_TRUE(log.Has(QStringLiteral("::Error! ArchiveStorage: SetElement().  Already added!")));
    // A miss is logged and gives an empty optional, so it cannot be mistaken for row 0.
    EXPECT_EQ(storage.GetElement(&b), std::nullopt);
    EXPECT_TRUE(log.Has(
        QStringLiteral("::Error! ArchiveStorage: GetElement().  Cant find element in the list!")));
    storage.ResetData();
    EXPECT_EQ(storage.Size(), 0u);
}

TEST_F(Archive, OpeningARowClearsItsMarkerForGood)
{
    const TestPtr older = AddTest(kTen, QStringLiteral("A"), true);
    const TestPtr newer = AddTest(kTen + 60, QStringLiteral("B"), true);
    MainMenuDesktop menu(*this);
    menu.Init();
    // The unopened results are counted at Init, before the list has ever been shown.
    EXPECT_EQ(menu.GetView().unopenedResults, 2);
    menu.ShowArchive();
    ASSERT_TRUE(menu.Archive().Rows()[1].marker);

    // Row 1 is the older test, since the newest comes first.
    menu.Archive().Clicked(1);
    EXPECT_EQ(menu.Archive().currentCounter, 1);
    EXPECT_FALSE(menu.Archive().Rows()[1].marker);
    EXPECT_TRUE(menu.Archive().Rows()[0].marker);
    EXPECT_EQ(shown, std::vector<TestPtr>{older});
    EXPECT_EQ(external, std::vector<bool>{false});
    EXPECT_EQ(menu.GetView().unopenedResults, 1);
    // The mark on the archive stays on because one result is still unopened.
    EXPECT_TRUE(menu.GetView().archiveMark);

    // After a restart the store remembers.
    MainDataStorage reloaded({folder.path(), Md5(), true, {}});
    ASSERT_TRUE(reloaded.Init());
    const auto& tests = reloaded.progress.completedTests;
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0]->cartridgeID, QStringLiteral("B"));
    EXPECT_TRUE(tests[0]->showMarker);
    EXPECT_EQ(tests[1]->cartridgeID, QStringLiteral("A"));
    EXPECT_FALSE(tests[1]->showMarker);
}

// --- Stepping ------------------------------------------------------------------------------

TEST_F(Archive, SteppingWrapsBothWaysAndClearsMarkers)
{
    const TestPtr a = AddTest(kTen + 120, QStringLiteral("A"), true);
    const TestPtr b = AddTest(kTen + 60, QStringLiteral("B"), true);
    const TestPtr c = AddTest(kTen, QStringLiteral("C"), true);
    MainMenuDesktop menu(*this);
    // Never opened (a result that came from a run or a file): next is the newest.
    for (int i = 0; i < 4; ++i)
        menu.CallNext();
    EXPECT_EQ(shown, (std::vector<TestPtr>{a, b, c, a}));
    EXPECT_EQ(menu.GetView().unopenedResults, 0);
    shown.clear();
    // The last step forward ended on A, the first row, so the first step back wraps to C, the
    // last.
    for (int i = 0; i < 4; ++i)
        menu.CallPrev();
    EXPECT_EQ(shown, (std::vector<TestPtr>{c, b, a, c}));
    // This list was not cleared along with the shown tests, so it covers all eight steps, four
    // each way.
    EXPECT_EQ(external, std::vector<bool>(8, false));

    // Reads the folder again to show that stepping saves the cleared markers just as opening a row
    // does.
    MainDataStorage reloaded({folder.path(), Md5(), true, {}});
    ASSERT_TRUE(reloaded.Init());
    for (const TestPtr& test : reloaded.progress.completedTests)
        EXPECT_FALSE(test->showMarker);
}

TEST_F(Archive, ANewResultJoinsAListOnShowAndSteppingGoesOnFromTheOpenedTest)
{
    const TestPtr a = AddTest(kTen + 60, QStringLiteral("A"));
    const TestPtr b = AddTest(kTen, QStringLiteral("B"));
    MainMenuDesktop menu(*this);
    menu.ShowArchive();
    menu.Archive().Clicked(0); // A
    const TestPtr fresh = AddTest(kTen + 120, QStringLiteral("new"), true);
    // AddTest only fills the store. This call tells the menu, which rebuilds the list because the
    // archive is on show.
    menu.TestArchived();
    ASSERT_EQ(menu.Archive().Rows().size(), 3u);
    EXPECT_EQ(menu.Archive().Rows()[0].test, fresh);
    EXPECT_TRUE(menu.Archive().Rows()[0].marker);
    EXPECT_EQ(menu.GetView().unopenedResults, 1);
    // The new test took row 0 and pushed A from 0 to 1. The counter has to move along with the
    // opened test; if it stayed at 0, the next step would show A again and not B.
    EXPECT_EQ(menu.Archive().currentCounter, 1); // still A
    menu.CallNext();
    EXPECT_EQ(shown.back(), b);
}

TEST_F(Archive, SteppingFollowsTheStoreAfterADeleteOrARunArchivedOutOfSight)
{
    const TestPtr a = AddTest(kTen + 120, QStringLiteral("A"));
    const TestPtr b = AddTest(kTen + 60, QStringLiteral("B"));
    const TestPtr c = AddTest(kTen, QStringLiteral("C"));
    MainMenuDesktop menu(*this);
    menu.ShowArchive();
    menu.Archive().Clicked(1); // B, then deleted from the details screen
    // Showing the archive has sorted the store to A, B, C, so index 1 is B. It is removed without
    // telling the menu, which has to notice by itself when stepping.
    store.progress.completedTests.erase(store.progress.completedTests.begin() + 1);
    menu.ShowMain();
    menu.CallNext();
    EXPECT_EQ(shown.back(), c) << "the one after the deleted test";
    // From C, the first step back shows A and the second wraps to C. The one showing of B that is
    // counted below comes from the click.
    menu.CallPrev();
    menu.CallPrev();
    EXPECT_EQ(shown.back(), c) << "wrapped past A; B never comes back";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), b), 1);

    // The newest test, so it becomes the first row. Stepping on from C, the last row, wraps round
    // to it.
    const TestPtr fresh = AddTest(kTen + 180, QStringLiteral("new"));
    menu.TestArchived(); // the archive tab is not showing
    menu.CallNext();
    EXPECT_EQ(shown.back(), fresh) << "past the last, the newest run";
}

TEST_F(Archive, SteppingAnEmptyArchiveDoesNothing)
{
    MainMenuDesktop menu(*this);
    menu.CallNext();
    menu.CallPrev();
    EXPECT_TRUE(shown.empty());
    // With no test to open, the counter is -1 and not 0, which would be a valid row.
    EXPECT_EQ(menu.Archive().currentCounter, -1);
}

// --- Import for review ---------------------------------------------------------------------

Sample RisingSample(std::optional<SampleStatus> status)
{
    Sample sample;
    sample.DateTimeStart = DateTime::FromParts(2023, 11, 15, 10, 0, 0, 0, DateTimeKind::Local);
    sample.Id = "12345";
    sample.Barcode = "Jane Roe";
    sample.Threshold = 120;
    sample.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::none,
                       ChannelType::none};
    for (int c = 0; c < kChannels; ++c)
        sample.ThresholdTimes[static_cast<std::size_t>(c)] = ThresholdTimeAfter(0);
    sample.Status = status;
    // Channel 0 climbs by 10 per row, from 1000 at row 0 to 1190 at row 19, while the other
    // channels stay at 1000. Against the threshold of 120, only channel 0 can cross.
    PointRows rows(20);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < kChannels; ++c)
            rows[r][c] = Point{double(r), 0, c == 0 ? 1000.0 + 10.0 * double(r) : 1000.0};
    sample.Points = rows;
    return sample;
}

TEST_F(Archive, LoadResultMapsTheStatusAndSmooths)
{
    const TimeZoneGuard utc("UTC");
    struct Case {
        const char* file;
        std::optional<SampleStatus> status;
        TestStatus expected;
    };
    // Each status written to the file maps to one archive status. Unknown has no counterpart of
    // its own and is taken as completed, like Finished.
    for (const Case& c : {Case{"cancelled.csv", SampleStatus::Cancelled, TestStatus::user_aborted},
                          Case{"error.csv", SampleStatus::Error, TestStatus::error},
                          Case{"progress.csv", SampleStatus::Progress, TestStatus::in_progress},
                          Case{"finished.csv", SampleStatus::Finished, TestStatus::completed},
                          Case{"unknown.csv", SampleStatus::Unknown, TestStatus::completed}}) {
        SCOPED_TRACE(c.file);
        shown.clear();
        external.clear();
        const QString path = WriteFile(QString::fromLatin1(c.file),
                                       SampleSerializerCSV::WriteTo(RisingSample(c.status)));
        MainMenuDesktop menu(*this);
        ASSERT_TRUE(menu.LoadResult(path));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(external, std::vector<bool>{true});
        const CompletedTests& test = *shown[0];
        EXPECT_EQ(test.status, c.expected);
        EXPECT_EQ(test.deviceID, QStringLiteral("12345"));
        EXPECT_EQ(test.cartridgeID, QStringLiteral("Jane Roe"));
        // The start is written as 10:00 local time, which equals this moment only because the zone
        // is fixed to UTC above.
        EXPECT_EQ(test.timeDateUnix, kTen);
        // The channel types in the sample, covid and IPC, are not carried over to the test's own
        // four types.
        for (AnalizType type : {test.type1, test.type2, test.type3, test.type4})
            EXPECT_EQ(type, AnalizType::none);
        ASSERT_TRUE(test.sample);
        // Re-smoothed (threshold crossing): +10 per step crosses 120 at row 13.
        EXPECT_EQ(test.sample->States[0], SampleState::Positive);
        EXPECT_EQ(test.sample->States[1], SampleState::Negative);
        // Row 13 holds 1000 + 10 * 13 = 1130, which is 130 above the flat start. Row 12 is 120
        // above it and so only reaches the threshold.
        EXPECT_EQ((*test.sample->Points)[13][0].Y, 130.0);
        EXPECT_TRUE(samples.Instances.empty());
        // Each load deselects once; the counter is set back because the fixture is shared by all
        // the cases in the loop.
        EXPECT_EQ(deselects, 1);
        deselects = 0;
    }
    EXPECT_TRUE(store.progress.completedTests.empty()); // review does not archive
}

TEST_F(Archive, LoadResultShowsAQxdFileAsStored)
{
    Sample stored = RisingSample(SampleStatus::Cancelled);
    // These states cannot come from recalculating, which in the CSV test gives Negative for
    // channel 1, so finding them again shows that they were read from the file.
    stored.States = {SampleState::Positive, SampleState::IPC_Valid, SampleState::None,
                     SampleState::None};
    stored.Points.Edit()[3][0].Y = 42; // a smoothed value that re-smoothing would change
    const QString path = WriteFile(QStringLiteral("r.qxd"), SampleSerializerQXD::WriteTo({stored}));
    MainMenuDesktop menu(*this);
    ASSERT_TRUE(menu.LoadResult(path));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->status, TestStatus::user_aborted);
    ASSERT_TRUE(shown[0]->sample);
    EXPECT_EQ(shown[0]->sample->States, stored.States);
    // Recalculating as for a CSV file would give 30 here, since row 3 lies 30 above the start. The
    // 42 shows that the stored value is kept.
    EXPECT_EQ((*shown[0]->sample->Points)[3][0].Y, 42.0);
}

TEST_F(Archive, BadFilesReportErrorLoadingFileAndNeverShow)
{
    const QString good = WriteFile(QStringLiteral("good.qxd"),
                                   SampleSerializerQXD::WriteTo({RisingSample(std::nullopt)}));
    QByteArray truncated = SampleSerializerCSV::WriteTo(RisingSample(SampleStatus::Finished));
    truncated.truncate(120); // inside the header
    Sample noStart = RisingSample(std::nullopt);
    // The file is well formed apart from the start time, so this case is about that one missing
    // value.
    noStart.DateTimeStart.reset();
    // Covers a missing file, empty files, unreadable bytes, a cut header, a valid list without a
    // sample, broken JSON, a sample without a start, a foreign extension and a folder in place of
    // a file. The garbage bytes are given with their length, 12, because they contain a zero byte
    // at which a plain C string would end.
    const QString paths[] = {
        folder.filePath(QStringLiteral("missing.csv")),
        WriteFile(QStringLiteral("empty.csv"), {}),
        WriteFile(QStringLiteral("garbage.csv"), QByteArray("\xff\xfe\x00\xd8garbage\n", 12)),
        WriteFile(QStringLiteral("truncated.csv"), truncated),
        WriteFile(QStringLiteral("empty.qxd"), {}),
        WriteFile(QStringLiteral("none.qxd"), "[]"),
        WriteFile(QStringLiteral("bad.qxd"), "[{\"Points\": 7}"),
        WriteFile(QStringLiteral("nostart.qxd"), SampleSerializerQXD::WriteTo({noStart})),
        WriteFile(QStringLiteral("result.txt"), "USER: x\n"),
        folder.path(),
    };
    MainMenuDesktop menu(*this);
    // A good file first, so that a later bad one cannot show what it left behind.
    ASSERT_TRUE(menu.LoadResult(good));
    shown.clear();
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A new capture for each path, so a message logged for an earlier file cannot satisfy the
        // check.
        LogCapture log;
        // Closes the panel that the previous bad file opened; otherwise the check below could pass
        // without this file having opened it.
        menu.ClickedHideInfo();
        EXPECT_FALSE(menu.LoadResult(path));
        EXPECT_TRUE(log.Has(QStringLiteral("Cant load file!")));
        EXPECT_TRUE(menu.GetView().infoPanel);
        EXPECT_EQ(menu.GetView().infoKey, QStringLiteral("errorLoadingFile"));
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(samples.Instances.empty());
    }
}

TEST_F(Archive, ImportOpensTheChooserAfterTheScreensHide)
{
    store.basicParamsData.savePath = QStringLiteral("/srv/results");
    MainMenuDesktop menu(*this);
    menu.ClickedLoadResult();
    // The screens hide at once, while the chooser follows about 0.3 s later: not yet at 0.29 s,
    // there at 0.31 s. It opens at the store's save path.
    EXPECT_EQ(hides, 1);
    timers.Advance(0.29);
    EXPECT_TRUE(choosers.empty());
    timers.Advance(0.02);
    EXPECT_EQ(choosers, std::vector<QString>{QStringLiteral("/srv/results")});

    // No choice, or a one-character one, loads nothing.
    LogCapture log;
    menu.ResultFileChosen(QString());
    menu.ResultFileChosen(QStringLiteral("/"));
    EXPECT_FALSE(log.Has(QStringLiteral("Cant load file!")));
    EXPECT_FALSE(menu.GetView().infoPanel);
}

// --- Standard exports ------------------------------------------------------------------

// Several archived tests into one file, newest first; without the session's context or a
// chosen row nothing is written.
TEST_F(Archive, ExportWritesTheChosenRowsIntoOneFile)
{
    // Gives the two tests to be exported a sample; the third has none and is never chosen. In the
    // list, "left out" is row 0, "newer" row 1 and "older" row 2.
    AddTest(kTen - 3600, QStringLiteral("older"))->sample = Sample{};
    AddTest(kTen, QStringLiteral("newer"))->sample = Sample{};
    AddTest(kTen + 3600, QStringLiteral("left out"));
    MainMenuDesktop menu(*this);
    menu.ShowArchive();
    ArchiveManager& archive = menu.Archive();
    const QString path = folder.filePath(QStringLiteral("two.hl7"));
    QString error;
    EXPECT_FALSE(archive.CanExport());
    // The chosen rows exist, so the refusal comes from the missing export context alone.
    EXPECT_FALSE(archive.ExportRows(StandardFormat::Hl7, {1, 2}, path, &error));
    EXPECT_FALSE(QFile::exists(path));

    archive.exportContext = [](QString*) { return std::optional<ExportContext>(ExportContext{}); };
    EXPECT_TRUE(archive.CanExport());
    store.basicParamsData.savePath = folder.filePath(QStringLiteral("results"));
    // Named after the first chosen test in list order (newest first).
    EXPECT_EQ(archive.ExportSuggestion(StandardFormat::Rdml, {2, 1}),
              store.basicParamsData.savePath + QStringLiteral("/IPCResult_newer_DEV_")
                  + QuenrixUtils::FileNameDateTime(QuenrixUtils::UnixToLocal(kTen))
                  + QStringLiteral("_and_1_more.rdml"));
    // Row 7 does not exist and is ignored, which leaves no row, and that is reported as an error
    // rather than written as an empty file.
    EXPECT_FALSE(archive.ExportRows(StandardFormat::Hl7, {7}, path, &error));
    EXPECT_EQ(error, QStringLiteral("no archived test is chosen"));
    // The repeated 2 is taken once and the 9, past the end, is skipped, so two tests are written.
    // The order of the choice does not matter either: the file follows the list.
    ASSERT_TRUE(archive.ExportRows(StandardFormat::Hl7, {2, 1, 2, 9}, path, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray messages = file.readAll();
    // Each HL7 message opens with one MSH segment, so this counts the messages in the file.
    EXPECT_EQ(messages.count("MSH|"), 2);
    EXPECT_LT(messages.indexOf("SPM|1|newer"), messages.indexOf("SPM|1|older"));
    EXPECT_FALSE(messages.contains("left out"));

    // A context can also fail when it is asked for. It then returns nothing and puts the reason in
    // the string, which has to reach the caller of ExportRows unchanged.
    archive.exportContext = [](QString* why) {
        *why = QStringLiteral("codes.json: not JSON");
        return std::optional<ExportContext>();
    };
    EXPECT_FALSE(archive.ExportRows(StandardFormat::Fhir, {1}, folder.filePath(QStringLiteral("x")),
                                    &error));
    EXPECT_EQ(error, QStringLiteral("codes.json: not JSON"));
}

} // namespace
} // namespace Quenrix
