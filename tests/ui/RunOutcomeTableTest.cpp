// How a test's status and verdict come out in every view, one table over the presenters and
// writers: the grid cell, the details screen, the archive row, the .csv file's STATUS line and
// the certificate's result cell. A run the operator stopped or the device abandoned shows how
// it ended and never its partial verdict; an invalid test reads invalid everywhere.
#include "app/cluster/GadgetElement.h"
#include "app/screens/archive/ArchiveManager.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/screens/details/ReportPage.h"
#include "records/QuenrixUtils.h"
#include "records/exports/TestSaver.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"
#include "reports/PDFCreator.h"

#include "support/NullGadgetHost.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

// What the two channels found, as MakeTest builds it: Positive has covid and control positive,
// Negative the control alone, Invalid neither. A control that stays negative is what makes a test
// invalid.
enum class Kind { Positive, Negative, Invalid };

// One row of the table: a status and a verdict as input, then what each view must show for that
// pair. The instantiation fills the fields by position, so adding or moving one means changing all
// nine rows.
struct Case {
    TestStatus status;
    Kind verdict;
    QString cellLabel;  // the grid cell's key once the device has ended the run
    bool warningSign;   // the cell's "target detected" sign
    QString statusKey;  // the details' status line (keys shown as themselves)
    QString verdictKey; // the key the details' verdict ends with
    // Also the expected value of the details' foundVirus, since in this table both hold for a
    // completed positive test alone.
    bool cqShown;       // the details show the positive channel's Cq
    // Compared with the details' incomplete flag: true for the runs that were stopped or failed,
    // whatever their verdict.
    bool partialCurves;
    bool errorBadge;
    // Compared with the row's resultBadge. A stopped run sets this one and a failed run sets
    // errorBadge; no case sets both.
    bool abortedBadge;
    // For completed runs the table has {2, 2} for a positive test, {1, 2} for a negative one and
    // {3, 6} for an invalid one, so the control has its own code for failing.
    std::array<int, 2> res; // the archive row's covid and IPC codes (0: none shown)
    QString csvStatus;
    // The state of the covid channel by itself, which is why a completed invalid test has NEGATIVE
    // here while its certificate says Invalid.
    QString csvCovidWord; // the .csv covid line's state word
    QString pdfResult;
};

// Covid on channel 0, the control on channel 1; 80 rows, the Cq of a positive at 23 min.
TestPtr MakeTest(TestStatus status, Kind kind)
{
    // Builds the same test for each pair except for status, states and threshold times. A stopped
    // or failed run therefore carries complete data with a full verdict in it, and the views must
    // hold that verdict back because of the status alone.
    auto test = std::make_shared<CompletedTests>();
    // The id serves as the device's id as well, and the test later gives it to the grid element as
    // its uid.
    test->id = QStringLiteral("4A21");
    test->deviceID = test->id;
    test->cartridgeID = QStringLiteral("Patient");
    test->timeDateUnix = 1'700'000'000;
    test->status = status;
    test->type1 = AnalizType::covid;
    test->type2 = AnalizType::IPC;
    test->treshhold = 120;
    Sample s;
    // The two flags separate the three kinds: Positive gives true and true, Negative false and
    // true, Invalid false and false.
    const bool covid = kind == Kind::Positive;
    const bool ipc = kind != Kind::Invalid;
    s.States = {covid ? SampleState::Positive : SampleState::Negative,
                ipc ? SampleState::Positive : SampleState::Negative, SampleState::Negative,
                SampleState::Negative};
    for (auto& t : s.ThresholdTimes)
        t = ThresholdTimeAfter(0);
    // 1390 seconds, 23 minutes and 10 seconds, which the details are expected to show as plain
    // "23".
    if (covid)
        s.ThresholdTimes[0] = ThresholdTimeAfter(23 * 60 + 10);
    if (ipc)
        s.ThresholdTimes[1] = ThresholdTimeAfter(17 * 60);
    PointRows rows(80);
    // The curves do not depend on the kind: row 10 on channel 2 is {10, 20, 1010} in every case,
    // and channel 0 has a second coordinate of 0 throughout. A difference between two verdicts can
    // come only from the states and times set above.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            rows[r][c] = Point{double(r), double(r) * c, 1000.0 + double(r)};
    s.Points = rows;
    test->sample = s;
    // Equal to the number of rows filled above and to the count in the device's report later; the
    // three have to change together.
    test->cntPoints = 80;
    return test;
}

// The least an ArchiveManager needs around it: the store is real, while the calls that would touch
// a screen do nothing. The store is held by reference, so it has to outlive this object.
class Host final : public IArchiveHost {
public:
    explicit Host(MainDataStorage& s) : store(s) {}
    bool IsBluetooth() const override { return false; }
    MainDataStorage& Store() override { return store; }
    void SetScreenState(ScreenState) override {}
    void DeselectAll() override {}
    void HideDebugCurves() override {}
    void ShowDetails(const TestPtr&, bool) override {}
    MainDataStorage& store;
};

// Reports the archive tab as hidden and ignores requests to switch to it or recount, so rebuilding
// the rows has no effect outside the manager.
class Menu final : public IArchiveMenu {
public:
    bool ArchiveTabShown() const override { return false; }
    void SwitchToArchiveTab() override {}
    void RecalculateArchiveMarkButton() override {}
};

// Passed wherever a view asks for a translation. Keys come back unchanged, so the table can name
// keys and does not depend on the wording of any language.
QString Key(const QString& key)
{
    return key;
}

// Gives every case its own folder and store, so the search for the .csv file can't meet one
// written by an earlier case.
class RunOutcomeTable : public ::testing::TestWithParam<Case> {
protected:
    RunOutcomeTable()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        // EXPECT rather than ASSERT, because a constructor can't contain the return statement that
        // ASSERT expands to.
        EXPECT_TRUE(store.Init());
        // Lies inside the temporary folder, so the saved results disappear with it.
        store.basicParamsData.savePath = folder.path() + QStringLiteral("/results");
    }

    // Has to stay above the store: members are initialized in the order of declaration, and the
    // store's initializer already reads this folder's path. The reverse order of destruction also
    // keeps the folder until the store is gone.
    QTemporaryDir folder;
    MainDataStorage store;
};

// Takes one test through five outputs in turn. The comparisons use EXPECT, so a mismatch in one
// view still lets the others report; ASSERT is kept for conditions the following lines depend on,
// such as a row that is about to be indexed.
TEST_P(RunOutcomeTable, EveryViewTellsTheSameStory)
{
    const Case& c = GetParam();
    const TestPtr test = MakeTest(c.status, c.verdict);

    // The grid cell, as the device's report of the run's end reaches it.
    NullGadgetHost gadgetHost;
    // Set before the element is built on this host, so the element never sees the host without a
    // store.
    gadgetHost.store = &store;
    GadgetElement el(gadgetHost, false);
    el.uid = test->id;
    el.isRegisteredSave = true; // the test is this element's already
    el.isFinished = true;       // and its end has been handled
    el.SetCurTest(test);
    SDeviceStatus report;
    // An operator's stop is not a device status of its own: it arrives as Finished with the
    // UserInterrupted flag set below. For user_aborted the report is Finished plus the flag, for
    // completed Finished alone, and for error it is Error without the flag.
    report.status = c.status == TestStatus::error ? DeviceStatus::Error : DeviceStatus::Finished;
    report.uCntPoints = 80;
    if (c.status == TestStatus::user_aborted)
        report.Flags = Flag::UserInterrupted;
    // The one call that brings the report to the element; the view read below must already reflect
    // it.
    el.UpdateElement(report);
    EXPECT_EQ(el.GetView().labelKey, c.cellLabel);
    EXPECT_EQ(el.GetView().warningSign, c.warningSign);

    // The details screen.
    const DetailsDesktop::Content content = DetailsDesktop::FillContent(*test, true, false, 0, Key);
    // Only the beginning is compared, so text after the key does not matter. The verdict is
    // matched at its end for the same reason, with the other text in front.
    EXPECT_TRUE(content.status.startsWith(c.statusKey)) << content.status.toStdString();
    EXPECT_TRUE(content.verdict.endsWith(c.verdictKey)) << content.verdict.toStdString();
    // Comparing two booleans checks both directions: "23" has to be there for a completed
    // positive, and must be missing for a stopped or failed run although its sample holds the same
    // time.
    EXPECT_EQ(content.lines[0].result == QStringLiteral("23"), c.cqShown)
        << content.lines[0].result.toStdString();
    EXPECT_EQ(content.incomplete, c.partialCurves);
    EXPECT_EQ(content.foundVirus, c.cqShown);

    // The archive row.
    store.progress.completedTests = {test};
    Host host(store);
    Menu menu;
    ArchiveStorage storage;
    // Works on the host, the menu and the storage declared above, so they have to stay alive as
    // long as the manager is used.
    ArchiveManager archive(host, menu, storage);
    archive.Rebuild();
    // Stops the case before the row is indexed; exactly one row must come from the one stored
    // test.
    ASSERT_EQ(archive.Rows().size(), 1u);
    const TestPlaskDesktop& row = archive.Rows()[0];
    EXPECT_EQ(row.errorBadge, c.errorBadge);
    EXPECT_EQ(row.resultBadge, c.abortedBadge);
    EXPECT_EQ(row.res[0], c.res[0]);
    EXPECT_EQ(row.res[1], c.res[1]);

    // The .csv file the save writes.
    Samples workspace;
    // The context holds plain pointers to the settings and the workspace, so both must outlive the
    // saver that receives it.
    TestSaver::Context context;
    context.settings = &store.basicParamsData;
    context.samples = &workspace;
    TestSaver saver(context);
    // SaveTest gets a copy, so anything it changes in its argument can't reach the test that the
    // certificate is built from below.
    CompletedTests copy = *test;
    ASSERT_TRUE(saver.SaveTest(false, false, copy)) << saver.LastError().toStdString();
    QDirIterator files(store.basicParamsData.savePath, {QStringLiteral("*.csv")}, QDir::Files);
    // A missing file ends the case here; next() must not be called on an iterator that has nothing
    // left.
    ASSERT_TRUE(files.hasNext());
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is UTF-16: its first 16-bit unit is the byte order mark and is skipped, and the
    // length is counted in units, not bytes. A file of 202 bytes gives 202 / 2 - 1 = 100
    // characters, starting at byte 2.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
    const QStringList lines = text.split(u'\n');
    ASSERT_GT(lines.size(), 10);
    // Compared as a whole, including the tab that closes the line; a stray word after the status
    // would fail.
    EXPECT_EQ(lines[9], QStringLiteral("STATUS: ") + c.csvStatus + u'\t');
    // Trimmed first, because trailing white space such as a tab would otherwise stand behind the
    // word and defeat endsWith.
    EXPECT_TRUE(lines[5].trimmed().endsWith(c.csvCovidWord)) << lines[5].toStdString();

    // The certificate's result cell.
    const ReportPage page =
        BuildReportPage(*test, store.basicParamsData, nullptr, Key, false, 1'700'100'000);
    // The page holds the result in its own form and ResultWord turns that into the word for the
    // cell, so this covers both steps. On a failure the raw value is printed, which tells which of
    // them went wrong.
    EXPECT_EQ(PDFCreator(Key).ResultWord(page.corp_result), c.pdfResult)
        << page.corp_result.toStdString();
}

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of Case. A
// failing case then prints as two numbers, status and verdict, with Invalid as 2, instead of a
// dump of the structure's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << static_cast<int>(c.status) << '/' << static_cast<int>(c.verdict);
}

using S = TestStatus;
// Shared by the cases below: the three stopped ones expect this status key, and all six that did
// not complete expect the "no result" key, so a renamed key is changed in one place.
const QString kAborted = QStringLiteral("error aborted");
const QString kNoResult = QStringLiteral("details no result");

// All nine pairs of three statuses and three verdicts. The completed rows differ from one another,
// while the three stopped rows have equal expectations, as do the three failed ones: that equality
// is the point, since a partial verdict showing through in any view breaks the row of its kind.
// For a stopped positive, for instance, the grid says Stopped, the archive codes are {0, 0}, the
// .csv says CANCELLED with UNKNOWN for covid, and the certificate says Aborted. A new status needs
// three more rows.
INSTANTIATE_TEST_SUITE_P(StatusByVerdict, RunOutcomeTable,
                         ::testing::Values(Case{S::completed,
                                                Kind::Positive,
                                                "Completed",
                                                true,
                                                "Completed",
                                                "finalPlus",
                                                true,
                                                false,
                                                false,
                                                false,
                                                {2, 2},
                                                "FINISHED",
                                                "POSITIVE",
                                                "Positive"},
                                           Case{S::completed,
                                                Kind::Negative,
                                                "Completed",
                                                false,
                                                "Completed",
                                                "finalMinus",
                                                false,
                                                false,
                                                false,
                                                false,
                                                {1, 2},
                                                "FINISHED",
                                                "NEGATIVE",
                                                "Negative"},
                                           Case{S::completed,
                                                Kind::Invalid,
                                                "Completed",
                                                false,
                                                "Completed",
                                                "covid19invalid",
                                                false,
                                                false,
                                                false,
                                                false,
                                                {3, 6},
                                                "FINISHED",
                                                "NEGATIVE",
                                                "Invalid"},
                                           Case{S::user_aborted,
                                                Kind::Positive,
                                                "Stopped",
                                                false,
                                                kAborted,
                                                kNoResult,
                                                false,
                                                true,
                                                false,
                                                true,
                                                {0, 0},
                                                "CANCELLED",
                                                "UNKNOWN",
                                                "Aborted"},
                                           Case{S::user_aborted,
                                                Kind::Negative,
                                                "Stopped",
                                                false,
                                                kAborted,
                                                kNoResult,
                                                false,
                                                true,
                                                false,
                                                true,
                                                {0, 0},
                                                "CANCELLED",
                                                "UNKNOWN",
                                                "Aborted"},
                                           Case{S::user_aborted,
                                                Kind::Invalid,
                                                "Stopped",
                                                false,
                                                kAborted,
                                                kNoResult,
                                                false,
                                                true,
                                                false,
                                                true,
                                                {0, 0},
                                                "CANCELLED",
                                                "UNKNOWN",
                                                "Aborted"},
                                           Case{S::error,
                                                Kind::Positive,
                                                "Error",
                                                false,
                                                "Simply error",
                                                kNoResult,
                                                false,
                                                true,
                                                true,
                                                false,
                                                {0, 0},
                                                "ERROR",
                                                "UNKNOWN",
                                                "Error"},
                                           Case{S::error,
                                                Kind::Negative,
                                                "Error",
                                                false,
                                                "Simply error",
                                                kNoResult,
                                                false,
                                                true,
                                                true,
                                                false,
                                                {0, 0},
                                                "ERROR",
                                                "UNKNOWN",
                                                "Error"},
                                           Case{S::error,
                                                Kind::Invalid,
                                                "Error",
                                                false,
                                                "Simply error",
                                                kNoResult,
                                                false,
                                                true,
                                                true,
                                                false,
                                                {0, 0},
                                                "ERROR",
                                                "UNKNOWN",
                                                "Error"}));

} // namespace
} // namespace Quenrix
