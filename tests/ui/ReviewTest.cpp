// Result review in the main window over a real desktop session: the archive list opened from
// the header, a result opened with a double click and Enter, stepping through the archive from
// the details screen, and a result file imported through the file chooser's seam. Screenshots
// of the archive and of the imported result.
#include "app/screens/details/DetailsDesktop.h"
#include "app/services/Localization.h"
#include "records/samples/SampleSerializerCSV.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/DetailsView.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/TimeZoneGuard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix::UiTest {
namespace {

// A finished 40-minute run: covid rising on channel 0 from row 30, the IPC from row 20.
Sample FinishedRun(SampleState covid, SampleState ipc, int startUnix)
{
    // The channel types and states below always fill four slots, but channels 2 and 3 are typed
    // none and stay Negative whatever the caller asks for, so the two parameters decide the whole
    // outcome.
    Sample sample;
    sample.DateTimeStart = QuenrixUtils::UnixToLocal(startUnix);
    sample.Id = "40021";
    sample.Barcode = "Patient";
    sample.Threshold = 120;
    sample.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::none,
                       ChannelType::none};
    sample.States = {covid, ipc, SampleState::Negative, SampleState::Negative};
    // Every channel first gets the time of offset zero; the two conditions below then overwrite it
    // for a positive channel alone, so a negative one keeps zero.
    for (auto& t : sample.ThresholdTimes)
        t = ThresholdTimeAfter(0);
    // 23 * 60 + 10 is 1390 seconds. The time is set by hand and not derived from the curve below,
    // so changing a slope there does not move it.
    if (covid == SampleState::Positive)
        sample.ThresholdTimes[0] = ThresholdTimeAfter(23 * 60 + 10);
    if (ipc == SampleState::Positive)
        sample.ThresholdTimes[1] = ThresholdTimeAfter(17 * 60 + 30);
    // The status is Finished even when the archived test around it is marked as an error; the
    // import test overwrites it after the call.
    sample.Status = SampleStatus::Finished;
    PointRows rows(80);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double x = double(r);
        // The comparison is strict, so the rise starts from zero without a jump: row 30 gives 0,
        // row 31 gives 25 and the last row, 79, gives 49 * 25 = 1225. A channel that is not
        // positive stays at 0 throughout.
        const double rise0 = covid == SampleState::Positive && r > 30 ? (x - 30) * 25 : 0;
        const double rise1 = ipc == SampleState::Positive && r > 20 ? (x - 20) * 18 : 0;
        // The third coordinate is a fixed base plus the same rise. With both channels positive,
        // row 40 becomes {40, 250, 1750} on channel 0 and {40, 360, 1760} on channel 1, while the
        // last two channels stay flat.
        rows[r] = {Point{x, rise0, 1500 + rise0}, Point{x, rise1, 1400 + rise1}, Point{x, 0, 1300},
                   Point{x, 0, 1250}};
    }
    sample.Points = rows;
    return sample;
}

// Fixture that builds a fresh store, fleet and window for each test, so markers cleared or tests
// added by one never reach the next. The tests drive the window with mouse and keys, then compare
// what the widgets show with the session's own state and the store.
class ReviewTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so it may meet a window
    // or a language that was never made.
    void SetUp() override
    {
        // Comes first because Qt widgets can't be created without an application object.
        EnsureApplication("test_ui_review");
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fleet.Open("sim:1?devices=2", dir.path(), 2));
        // Four archived tests, stored oldest first; the list shows them newest first.
        const int start = 1'734'944'400; // 2024-12-23 09:00 UTC
        // One archived test to store. An empty id is allowed and leads to the placeholder text in
        // the list; marker says the result has not been opened yet.
        struct Row {
            const char* id;
            SampleState covid, ipc;
            TestStatus status;
            bool marker;
        };
        // Newest first, the list turns this order round: Max Mustermann is row 0, John Doe row 1,
        // the nameless test row 2 and Jane Roe row 3. The two true markers are what the header's
        // "Archive (2)" counts. The tests use these positions directly, so reordering or adding
        // entries changes their expectations.
        const Row rows[] = {
            {"Jane Roe", SampleState::Negative, SampleState::Positive, TestStatus::completed,
             false},
            {"", SampleState::Negative, SampleState::Negative, TestStatus::completed, true},
            {"John Doe", SampleState::Positive, SampleState::Positive, TestStatus::completed, true},
            {"Max Mustermann", SampleState::Negative, SampleState::Negative, TestStatus::error,
             false},
        };
        int i = 0;
        for (const Row& r : rows) {
            auto test = std::make_shared<CompletedTests>();
            test->deviceID = QStringLiteral("40021");
            test->cartridgeID = QString::fromUtf8(r.id);
            // The tests lie 2700 seconds, or 45 minutes, apart, so the sort order is unambiguous:
            // the first is at 09:00 UTC and the fourth at 09:00 plus 8100 seconds, 11:15 UTC.
            test->timeDateUnix = start + 2700 * i++;
            test->status = r.status;
            test->showMarker = r.marker;
            test->type1 = AnalizType::covid;
            test->type2 = AnalizType::IPC;
            // Uses the time set just above, so the sample and the test that holds it agree on
            // their start.
            test->sample = FinishedRun(r.covid, r.ipc, test->timeDateUnix);
            fleet.store->progress.completedTests.push_back(test);
        }
        ASSERT_TRUE(fleet.store->SaveGameProgress());
        // As after a start-up with this store.
        fleet.session->Menu().RecalculateArchiveMarkButton();

        // The options carry a plain pointer to this object, so it has to exist before the window
        // and be released after it.
        language = std::make_unique<Localization>();
        Ui::MainWindow::Options options;
        options.localization = language.get();
        // Stands in for the native file dialog, which a test can't operate. It records its
        // arguments for later checks and reads chosenFile at the moment of the call, so a test
        // sets that member before the import reaches this point, and can change it between two
        // imports.
        options.chooseResultFile = [this](const QString& title, const QString& folder,
                                          const QString& filter) {
            chooserTitle = title;
            chooserFolder = folder;
            chooserFilter = filter;
            return chosenFile;
        };
        window = std::make_unique<Ui::MainWindow>(*fleet.session, options);
        window->resize(1920, 1080);
        window->show();
        // Delivers the pending show and layout events, so that the widgets have their final
        // geometry before a test clicks on them.
        QCoreApplication::processEvents();
    }

    // Goes in reverse order of use: the window works on the fleet's session and on the language,
    // so it goes first. Resetting a pointer that SetUp never filled does nothing.
    void TearDown() override
    {
        window.reset();
        fleet.Close();
        language.reset();
    }

    // Pending events are handled first, so the picture shows the state after the last click and
    // not the one before it.
    QImage Shot(const QString& file)
    {
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        image.save(OutputPath(file));
        return image;
    }

    // Joins the text of all labels found under the status bar, at any depth, with '|'. Callers
    // search it with contains, so they need not know which label carries the message.
    QString StatusMessage() const
    {
        QStringList texts;
        for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    // Holds the store, the exported files and the import files. Being declared first it is
    // destroyed last, and QTemporaryDir then removes the folder with its content.
    QTemporaryDir dir;
    VirtualFleet fleet;
    std::unique_ptr<Localization> language;
    std::unique_ptr<Ui::MainWindow> window;
    QString chosenFile;
    QString chooserTitle, chooserFolder, chooserFilter;
};

// Export… in the archive's header: the selected rows go into one file, and the note under the
// header says how many and where (the dialog's choice is handed in directly).
TEST_F(ReviewTest, ArchiveExportsTheSelectedRowsIntoOneFile)
{
    QTest::mouseClick(&window->ArchiveButton(), Qt::LeftButton);
    ASSERT_TRUE(window->ArchiveShown());
    Ui::ArchiveView& archive = window->Archive();
    EXPECT_TRUE(archive.ExportButton().isVisible());
    EXPECT_EQ(archive.ExportButton().text(), QStringLiteral("Export…"));
    QListView& list = archive.List();
    // ClearAndSelect drops whatever was selected on opening; the next call uses plain Select,
    // which adds to the selection. With ClearAndSelect twice, one row would remain and the note
    // would count 1.
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select);
    const QString path = dir.filePath(QStringLiteral("two runs.rdml"));
    ASSERT_TRUE(archive.ExportSelected(StandardFormat::Rdml, path))
        << archive.ExportNote().toStdString();
    EXPECT_EQ(archive.ExportNote(),
              QStringLiteral("2 tests exported: ") + QDir::toNativeSeparators(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The four bytes are the signature that opens a ZIP archive, which is the container an RDML
    // file uses.
    EXPECT_TRUE(file.readAll().startsWith("PK\x03\x04"));
    Shot(QStringLiteral("review_archive_exported.png"));

    // The folder no/such does not exist, so the file can't be created. The call must return false
    // and replace the earlier success note; the rest of the message is left unchecked because only
    // its opening is fixed here.
    EXPECT_FALSE(
        archive.ExportSelected(StandardFormat::Hl7, dir.filePath(QStringLiteral("no/such/x.hl7"))));
    EXPECT_TRUE(
        archive.ExportNote().startsWith(QStringLiteral("The export could not be written: ")));
}

// Follows one archive session from the header to the details and back. currentCounter is the index
// of the open row, and it is checked after each move along with the marker that opening a result
// clears.
TEST_F(ReviewTest, ArchiveOpenStepAndBack)
{
    MainMenuDesktop& menu = fleet.session->Menu();
    // Counts the two results not opened yet, not the four stored.
    EXPECT_EQ(window->ArchiveButton().text(), QStringLiteral("Archive (2)"));
    QTest::mouseClick(&window->ArchiveButton(), Qt::LeftButton);
    ASSERT_TRUE(window->ArchiveShown());
    QListView& list = window->Archive().List();
    ASSERT_EQ(list.model()->rowCount(), 4);
    // Bound by reference, so the marker checks further down read the rows as they are after the
    // opening. The indexes match those of the list's model.
    const auto& rows = menu.Archive().Rows();
    EXPECT_EQ(rows[0].identifier, QStringLiteral("Max Mustermann"));
    EXPECT_TRUE(rows[0].errorBadge);
    EXPECT_EQ(rows[1].res[0], 2); // covid positive
    // The second test was stored with an empty cartridgeID, so the row shows a label and "Not set"
    // in the current language instead of a blank.
    EXPECT_EQ(window->Archive().Model().IdentifierText(rows[2]),
              language->Translate(QStringLiteral("assay id")) + QLatin1Char(' ')
                  + language->Translate(QStringLiteral("Not set")));
    Shot(QStringLiteral("review_archive.png"));

    // A double click opens the second row (John Doe, positive, not opened yet).
    const QRect second = list.visualRect(list.model()->index(1, 0));
    // An item that has not been laid out has an invalid rectangle, and a click at its centre would
    // miss the row and fail later with a less telling message.
    ASSERT_TRUE(list.isVisible() && second.isValid()) << second.width() << "x" << second.height();
    // A double click as the platform delivers it: the first click, then the second.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.Archive().currentCounter, 1);
    ASSERT_TRUE(fleet.session->Details().GetView().shown);
    EXPECT_TRUE(window->DetailsShown());
    EXPECT_TRUE(fleet.session->Details().GetView().userLine.contains(QStringLiteral("John Doe")));
    // The marker has to go from the row on the screen and from the test behind it; checking one
    // would not prove the other.
    EXPECT_FALSE(rows[1].marker);
    EXPECT_FALSE(rows[1].test->showMarker);
    Shot(QStringLiteral("review_details.png"));

    // Next and previous from the details screen, wrapping at both ends.
    QTest::mouseClick(&window->Details().NextButton(), Qt::LeftButton);
    EXPECT_EQ(menu.Archive().currentCounter, 2);
    EXPECT_FALSE(rows[2].test->showMarker);
    // Two more steps from row 2: the first reaches row 3, the last one, and the second wraps to
    // row 0. Previous from row 0 then wraps back to row 3, Jane Roe.
    QTest::mouseClick(&window->Details().NextButton(), Qt::LeftButton);
    QTest::mouseClick(&window->Details().NextButton(), Qt::LeftButton);
    EXPECT_EQ(menu.Archive().currentCounter, 0);
    QTest::mouseClick(&window->Details().PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(menu.Archive().currentCounter, 3);
    EXPECT_TRUE(fleet.session->Details().GetView().userLine.contains(QStringLiteral("Jane Roe")));
    QCoreApplication::processEvents();
    // John Doe and the nameless test carried the only markers and both have been opened by now, so
    // nothing is left to count.
    EXPECT_EQ(menu.GetView().unopenedResults, 0);

    // Closing the details returns to the archive; Enter opens the current row again.
    QTest::mouseClick(&window->Details().BackButton(), Qt::LeftButton);
    // The fleet's timers are moved on by the test, so the second that the change of screen is
    // given has to be granted explicitly before the window is read.
    fleet.timers->Advance(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->DetailsShown());
    EXPECT_TRUE(window->ArchiveShown());
    // Makes row 2 current without opening it, so the counter moving from 3 to 2 can come only from
    // the Return key.
    list.setCurrentIndex(list.model()->index(2, 0));
    list.setFocus();
    QTest::keyClick(list.viewport(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.Archive().currentCounter, 2);
    EXPECT_TRUE(window->DetailsShown());

    // Back to the cluster grid.
    QTest::mouseClick(&window->Details().BackButton(), Qt::LeftButton);
    fleet.timers->Advance(1);
    QTest::mouseClick(&window->Archive().BackButton(), Qt::LeftButton);
    EXPECT_FALSE(window->ArchiveShown());
    // With no unopened result left, the button drops the number altogether instead of showing a
    // zero.
    EXPECT_EQ(window->ArchiveButton().text(), QStringLiteral("Archive"));
}

// A run of the fleet ends: the archive lists it beside the stored tests, and opening it shows
// its own sample and device.
TEST_F(ReviewTest, AFinishedRunIsInTheArchiveAndOpens)
{
    ASSERT_TRUE(fleet.session->LogIn(QStringLiteral("Admin")));
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 2u);
    // The second device runs while the first stays idle, so a view that always took the first
    // device would show the wrong one.
    GadgetElement& el = *els[1];
    ASSERT_TRUE(fleet.Prepare({&el}));
    fleet.session->Clusters().StartStop().ClickedStartAll();
    // Until reports false when the run has not ended within its limit, which stops the test here
    // with a message.
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Ended(el); })) << "the run did not end";
    ASSERT_EQ(el.CurTest()->status, TestStatus::completed);
    const QString manuf = fleet.session->Core().GetManuf(el.uid);
    const QString sample = QStringLiteral("Sample ") + manuf;
    EXPECT_EQ(el.CurTest()->cartridgeID, sample);
    QCoreApplication::processEvents();
    // The two stored results with a marker plus the run that has just ended.
    EXPECT_EQ(window->ArchiveButton().text(), QStringLiteral("Archive (3)")); // a new result

    QTest::mouseClick(&window->ArchiveButton(), Qt::LeftButton);
    ASSERT_TRUE(window->ArchiveShown());
    QListView& list = window->Archive().List();
    ASSERT_EQ(list.model()->rowCount(), 5);
    const auto& rows = fleet.session->Menu().Archive().Rows();
    // The row is looked up by its identifier because its place depends on the run's date against
    // those of the stored tests.
    const auto run = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& row) { return row.identifier == sample; });
    ASSERT_NE(run, rows.end());
    // The lookup above stops at the first match, so this count is what would reveal a run listed
    // twice.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const auto& row) { return row.identifier == sample; }),
              1);
    EXPECT_TRUE(run->marker);
    Shot(QStringLiteral("review_archive_after_run.png"));

    // The distance from the start of the rows is the row number in the list's model, since both
    // keep the same order.
    const QRect cell = list.visualRect(list.model()->index(int(run - rows.begin()), 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
    const DetailsDesktop& details = fleet.session->Details();
    ASSERT_TRUE(details.GetView().shown);
    EXPECT_TRUE(window->DetailsShown());
    EXPECT_TRUE(details.GetView().userLine.contains(sample))
        << details.GetView().userLine.toStdString();
    EXPECT_TRUE(details.GetView().deviceLabel.contains(manuf));
    // Guards the two dereferences below. Device and date together tie the details to the element's
    // own test, beyond a matching name.
    ASSERT_TRUE(details.MyTest());
    EXPECT_EQ(details.MyTest()->deviceID, el.CurTest()->deviceID);
    EXPECT_EQ(details.MyTest()->timeDateUnix, el.CurTest()->timeDateUnix);
    EXPECT_TRUE(details.GetView().curves.has_value());
    Shot(QStringLiteral("review_details_after_run.png"));
}

TEST_F(ReviewTest, ImportACsvFileAndABadOne)
{
    // Held for the rest of the test, so the local time made from the start, 13:00 UTC, is the same
    // on a machine in any zone.
    const TimeZoneGuard utc("UTC");
    Sample sample = FinishedRun(SampleState::Positive, SampleState::Positive, 1'734'958'800);
    // A name that none of the archived tests has, so finding it in the details proves that the
    // file was shown.
    sample.Barcode = "Imported Patient";
    sample.Status = SampleStatus::Cancelled;
    chosenFile = dir.filePath(QStringLiteral("IPCResult_40021.csv"));
    QFile file(chosenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SampleSerializerCSV::WriteTo(sample));
    // Closing flushes the buffered bytes; the import would otherwise open a file that may still be
    // empty.
    file.close();

    QTest::mouseClick(&window->ImportButton(), Qt::LeftButton);
    EXPECT_TRUE(chooserTitle.isEmpty()); // after the screens have gone
    fleet.timers->Advance(0.3);
    QCoreApplication::processEvents();
    EXPECT_EQ(chooserTitle, QStringLiteral("Quenrix results"));
    EXPECT_EQ(chooserFolder, fleet.store->basicParamsData.savePath);
    EXPECT_TRUE(chooserFilter.contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(chooserFilter.contains(QStringLiteral("*.qxd")));
    DetailsDesktop& details = fleet.session->Details();
    ASSERT_TRUE(details.GetView().shown);
    EXPECT_TRUE(details.isExternal);
    EXPECT_TRUE(details.GetView().userLine.contains(QStringLiteral("Imported Patient")));
    EXPECT_FALSE(details.GetView().saveButton);
    EXPECT_EQ(fleet.store->progress.completedTests.size(), 4u); // review does not archive
    Shot(QStringLiteral("review_imported.png"));

    // A file that is not a result: the message, and nothing else changes.
    QTest::mouseClick(&window->Details().BackButton(), Qt::LeftButton);
    fleet.timers->Advance(1);
    chosenFile = dir.filePath(QStringLiteral("broken.csv"));
    QFile broken(chosenFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xff\xfe\x55\x00\x0a\x00");
    broken.close();
    QTest::mouseClick(&window->ImportButton(), Qt::LeftButton);
    fleet.timers->Advance(0.3);
    // Brings the window up to date at once, so the status bar is not read before the message has
    // reached it.
    window->RefreshNow();
    EXPECT_FALSE(details.GetView().shown);
    EXPECT_TRUE(StatusMessage().contains(language->Translate(QStringLiteral("errorLoadingFile"))))
        << StatusMessage().toStdString();
}

} // namespace
} // namespace Quenrix::UiTest
