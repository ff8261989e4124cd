// What an operator sees of a run that did not end with a result: Stop all in the middle of a
// run, then its cell, its details, Save and the file written; and an invalid test in the
// archive list. Screenshots of the aborted details and of the archive list.
#include "app/screens/details/DetailsDesktop.h"
#include "app/services/Localization.h"
#include "records/samples/SampleSerializerCSV.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix::UiTest {
namespace {

// Runs the real window over a virtual fleet of two devices, with a temporary folder as its store.
// Tests click as an operator would, let the fleet's time pass with Until, and then compare the
// window, the session and the files on disk.
class AbortedResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_results");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        // A failed assertion here leaves SetUp and the test body is skipped, but TearDown still
        // runs and has to cope with members that were never filled.
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=2&seed=3", dir.path(), 2, localization->TranslateFunction()));
        ASSERT_TRUE(fleet.session->LogIn(QStringLiteral("Admin")));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        window = std::make_unique<Ui::MainWindow>(*fleet.session, options);
        window->resize(1366, 768);
        window->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The order follows the dependencies: the window refers to the session and the
        // localization, and the fleet was opened with the translate function, so the localization
        // goes last.
        window.reset();
        fleet.Close();
        localization.reset();
    }

    QString T(const char* key) const { return localization->Translate(QString::fromUtf8(key)); }

    QImage Shot(const QString& file)
    {
        // Brings the widgets up to date and lets pending layout and paint events run, so that the
        // picture shows the current state.
        window->RefreshNow();
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // Selects the device by clicking the middle of its cell. A failed assertion returns from this
    // helper only, and the calling test goes on.
    void Click(const GadgetElement& el)
    {
        Ui::GadgetElementView* cell = window->Grid().ViewOf(el);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QCoreApplication::processEvents();
    }

    // The selected device panel's Results button.
    QPushButton* ResultsButton() const
    {
        // The button is found by its translated text, so this depends on the language in force. It
        // gives null when the panel has no such button.
        for (QPushButton* b : window->Panel().findChildren<QPushButton*>())
            if (b->text() == localization->Translate(QStringLiteral("Results")))
                return b;
        return nullptr;
    }

    // The .csv files in the results folder.
    QStringList CsvFiles() const
    {
        QStringList files;
        // Looks at the top level of the folder only, as no flag for subfolders is given.
        QDirIterator it(fleet.store->basicParamsData.savePath, {QStringLiteral("*.csv")},
                        QDir::Files);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // Gives nullopt both when the file cannot be opened and when its content does not parse; the
    // parser's message is dropped.
    static std::optional<Sample> Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QString error;
        return SampleSerializerCSV::ReadFrom(file.readAll(), &error);
    }

    QTemporaryDir dir;
    std::unique_ptr<Localization> localization;
    VirtualFleet fleet;
    std::unique_ptr<Ui::MainWindow> window;
};

TEST_F(AbortedResultTest, StopAllMidRunThenDetailsThenSaveKeepsItAborted)
{
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 2u);
    ASSERT_TRUE(fleet.Prepare(els));
    // Start all becomes available some time after the devices are prepared, so the click has to
    // wait for it.
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    // A quarter of the 40-minute run: 20 of its 81 points.
    ASSERT_TRUE(fleet.Until([&] {
        // 81 points over 40 minutes are 30 seconds apart, so 20 points are about ten minutes in.
        // The second device only has to be running, because both must be stopped in the middle of
        // a run.
        return VirtualFleet::Running(*els[0]) && els[0]->deviceStatus.uCntPoints >= 20
               && VirtualFleet::Running(*els[1]);
    }));
    QTest::mouseClick(&window->StopAllButton(), Qt::LeftButton);
    // Stop all asks for confirmation first. The events are handled so that the confirm button is
    // ready for the next click.
    QCoreApplication::processEvents();
    QTest::mouseClick(&window->ConfirmStopButton(), Qt::LeftButton);
    ASSERT_TRUE(
        fleet.Until([&] { return VirtualFleet::Ended(*els[0]) && VirtualFleet::Ended(*els[1]); }));
    fleet.Step();

    GadgetElement& el = *els[0];
    EXPECT_EQ(el.CurTest()->status, TestStatus::user_aborted);
    EXPECT_EQ(el.GetView().labelKey, QStringLiteral("Stopped"));
    EXPECT_EQ(el.GetView().background, GadgetElement::Colour::Amber);
    // The status bar counts both stopped runs as stopped, none as completed.
    window->RefreshNow();
    const QString summary = window->SummaryText();
    EXPECT_TRUE(summary.contains(T("Stopped") + QStringLiteral(": 2"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(T("Completed") + QStringLiteral(": 0"))) << summary.toStdString();

    // Nobody has pressed Save yet: stopping a run writes its file by itself, one for each device.
    const QStringList written = CsvFiles();
    ASSERT_EQ(written.size(), 2) << written.join(u',').toStdString();
    for (const QString& f : written) {
        const auto s = Read(f);
        ASSERT_TRUE(s) << f.toStdString();
        // The same outcome has two names: user_aborted in the test's status and Cancelled in the
        // file.
        EXPECT_EQ(s->Status, SampleStatus::Cancelled) << f.toStdString();
    }

    // The panel's Results button opens the details of the stopped run.
    Click(el);
    QPushButton* results = ResultsButton();
    ASSERT_TRUE(results && results->isVisible());
    QTest::mouseClick(results, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->DetailsShown());
    Ui::DetailsView& view = window->Details();
    EXPECT_EQ(view.StatusText(), T("error aborted"));
    EXPECT_TRUE(view.VerdictText().contains(T("details no result")))
        << view.VerdictText().toStdString();
    // None of the regular verdicts may appear beside the text for no result, or a stopped run
    // could be read as a finished one.
    for (const char* verdict : {"finalPlus", "finalMinus", "covid19invalid"})
        EXPECT_FALSE(view.VerdictText().contains(T(verdict))) << verdict;
    // Four channels, none of which may show a value for a run without a result.
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(view.Legend(c).text().endsWith(QStringLiteral("N/A")))
            << view.Legend(c).text().toStdString();
    EXPECT_EQ(view.PartialText(), T("details partial curves"));
    Shot(QStringLiteral("aborted_details_1366x768.png"));

    // Save writes the file again: still the stopped run.
    QTest::mouseClick(&view.SaveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fleet.session->Details().GetView().savedLabel);
    // The folder is listed again, so a file that Save added under a new name is checked as well.
    for (const QString& f : CsvFiles()) {
        const auto s = Read(f);
        ASSERT_TRUE(s) << f.toStdString();
        EXPECT_EQ(s->Status, SampleStatus::Cancelled) << f.toStdString();
    }
    EXPECT_EQ(view.StatusText(), T("error aborted"));
}

TEST_F(AbortedResultTest, AnInvalidTestShowsInvalidBadgesInTheArchiveList)
{
    auto invalid = std::make_shared<CompletedTests>();
    invalid->deviceID = QStringLiteral("40021");
    invalid->cartridgeID = QStringLiteral("Control not detected");
    invalid->timeDateUnix = 1'734'944'400;
    invalid->status = TestStatus::completed;
    invalid->type1 = AnalizType::covid;
    invalid->type2 = AnalizType::fluA;
    invalid->type3 = AnalizType::IPC;
    invalid->type4 = AnalizType::fluB;
    Sample s;
    // The third channel is the internal control, and a negative control makes the whole test
    // invalid. The other three negatives must therefore not be shown as negative results.
    s.States = {SampleState::Negative, SampleState::Negative, SampleState::Negative,
                SampleState::Negative};
    s.Points = PointRows(40);
    invalid->sample = s;
    // A copy of the whole test, sample included, so the changes below leave the invalid one as it
    // is.
    auto aborted = std::make_shared<CompletedTests>(*invalid);
    aborted->cartridgeID = QStringLiteral("Stopped run");
    // One hour later, which puts it first in the list although it is stored second.
    aborted->timeDateUnix += 3600;
    aborted->status = TestStatus::user_aborted;
    // A positive target with a positive control would read as a valid positive result. The status
    // has to win over these states, so the row shows no channel result.
    aborted->sample->States[0] = SampleState::Positive;
    aborted->sample->States[2] = SampleState::Positive;
    // Put straight into the store before the archive is opened, which builds its rows from there.
    fleet.store->progress.completedTests = {invalid, aborted};

    QTest::mouseClick(&window->ArchiveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->ArchiveShown());
    const auto& rows = fleet.session->Menu().Archive().Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Newest first: the stopped run shows how it ended, no per-channel result.
    EXPECT_TRUE(rows[0].resultBadge);
    EXPECT_EQ(rows[0].resultBadgeKey, QStringLiteral("error aborted"));
    EXPECT_EQ(rows[0].res, (std::array<int, 4>{0, 0, 0, 0}));
    // The invalid test: every target invalid and the control invalid, none negative.
    EXPECT_FALSE(rows[1].resultBadge || rows[1].errorBadge);
    // The codes follow the order of the channels: 3 for each invalid target, and 6 in third place
    // for the invalid control.
    EXPECT_EQ(rows[1].res, (std::array<int, 4>{3, 3, 6, 3}));
    const QImage shot = Shot(QStringLiteral("archive_invalid_aborted_1366x768.png"));
    // Pictures are measured in device pixels, so this holds at a scale factor of 1.
    EXPECT_EQ(shot.size(), QSize(1366, 768));
}

} // namespace
} // namespace Quenrix::UiTest
