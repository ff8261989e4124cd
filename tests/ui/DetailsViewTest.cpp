// The result details screen in the main window over a session on the simulated fleet: an
// archived positive and negative result opened as the archive opens them, screenshots of
// both, and the screen's clicks (legends, delete with its confirm step, Escape).
#include "ui/screens/DetailsView.h"
#include "analysis/ChartSmooth.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/services/Localization.h"
#include "reports/ReportRenderer.h"
#include "ui/screens/ChartWidget.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace Quenrix::UiTest {
namespace {

// An archived 40-minute run: an amplification curve on the channels in `rising` (Cq at
// `cqMinutes`), flat baselines elsewhere.
TestPtr ArchivedRun(bool positive)
{
    auto t = std::make_shared<CompletedTests>();
    t->id = QStringLiteral("1A2B3C");
    // The run's id doubles as its device id. The certificate test uses it as the key for the
    // device number it expects in print.
    t->deviceID = t->id;
    // The two variants differ in sample name and lie one hour apart, so a test can tell from the
    // name which of them is open.
    t->cartridgeID = positive ? QStringLiteral("Patient 0412") : QStringLiteral("Patient 0413");
    t->status = TestStatus::completed;
    t->timeDateUnix = positive ? 1'700'000'000 : 1'700'003'600;
    // The four types belong to channels 0 to 3 in order. Channel 1 carries the internal control,
    // and channel 2 has no target.
    t->type1 = AnalizType::covid;
    t->type2 = AnalizType::IPC;
    t->type3 = AnalizType::none;
    t->type4 = AnalizType::fluA;
    // This sets the threshold of the run only. Tests that smooth the curve also set the sample's
    // own Threshold to the same 120.
    t->treshhold = 120;
    Sample s;
    // Rows are half a minute apart, so the last one, row 79, lies at 39.5 minutes.
    const int rows = 80;
    // Zero marks a channel without a curve. Only channel 0 depends on the argument; the control on
    // channel 1 rises at 18.5 minutes in both variants.
    const std::array<double, 4> cq{positive ? 23.2 : 0, 18.5, 0, 0};
    // The states are set by hand and not worked out from the points. The control stays positive in
    // both variants, which is what gives the negative run a valid verdict.
    s.States = {positive ? SampleState::Positive : SampleState::Negative, SampleState::Positive,
                SampleState::Negative, SampleState::Negative};
    // A flat channel keeps its default threshold time, which the legend shows as N/A. For channel
    // 0 of the positive run, 23.2 minutes become 1392 seconds.
    for (int c = 0; c < 4; ++c)
        if (cq[c] > 0)
            s.ThresholdTimes[c] = ThresholdTimeAfter(cq[c] * 60);
    PointRows points(rows);
    for (int r = 0; r < rows; ++r) {
        const double minute = r / 2.0;
        for (int c = 0; c < 4; ++c) {
            // A slow drift that is steeper on higher channels. By row 79 it reaches 11.95 on
            // channel 0 and 23.8 on channel 3, far below the threshold of 120.
            double y = 8 + 0.05 * r * (c + 1);
            // A logistic step of height 480 centred two minutes after the Cq, which puts the
            // crossing of 120 close to the Cq. On channel 1 the value is about 118.6 at 18.5
            // minutes and about 146.9 at 19 minutes.
            if (cq[c] > 0)
                y += 480 / (1 + std::exp(-(minute - cq[c] - 2) / 1.6));
            // The third value is a scaled copy of the second on a high offset, so a y of 8 gives
            // 2024.
            points[r][c] = Point{double(r), y, 2000 + 3 * y};
        }
    }
    s.Points = points;
    t->sample = s;
    return t;
}

// Text extracted from a PDF may have blanks between Japanese characters. With all whitespace
// removed, the phrase to look for must be written without blanks as well.
QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Each test gets its own folder, fleet, session and window, so a changed language, a deleted run
// or a resized window does not reach the next test.
class DetailsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_details");
        ASSERT_TRUE(dir.isValid());
        localization = std::make_unique<Localization>();
        // A failed assertion here ends SetUp and the test body is skipped, but TearDown still
        // runs, so it has to cope with members that were never filled.
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=2&seed=5", dir.path(), 2, localization->TranslateFunction()));
        // Logs in on the session directly, without going through a login screen, before the window
        // is built over it.
        ASSERT_TRUE(fleet.session->LogIn(QStringLiteral("Admin")));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        window = std::make_unique<Ui::MainWindow>(*fleet.session, options);
        window->resize(1920, 1080);
        window->show();
        fleet.AllAvailable();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // The window refers to the session and the localization, and the fleet uses the translate
        // function, so they are taken down in this order: window, fleet, localization.
        window.reset();
        fleet.Close();
        localization.reset();
    }

    // The presenter behind the screen. Tests read its state to check that a click reached the
    // model and not only the widgets. The reference is good only while the session is open.
    DetailsDesktop& Details() { return fleet.session->Details(); }

    // As the archive opens a result.
    void OpenFromArchive(const TestPtr& test)
    {
        fleet.session->MenuHost().ShowDetails(test, false);
        QCoreApplication::processEvents();
    }

    QImage Shot(const QString& file)
    {
        // The window is brought up to date first and the events are processed after it, so layout
        // changes caused by the refresh are already in the picture. The size is whatever the test
        // set before.
        window->RefreshNow();
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // Declared first and so destroyed last, because the fleet and the reports written by the tests
    // live in this folder.
    QTemporaryDir dir;
    std::unique_ptr<Localization> localization;
    VirtualFleet fleet;
    std::unique_ptr<Ui::MainWindow> window;
};

TEST_F(DetailsViewTest, PositiveAndNegativeResultsOpenOverTheGrid)
{
    const TestPtr positive = ArchivedRun(true);
    const TestPtr negative = ArchivedRun(false);
    fleet.store->progress.completedTests = {positive, negative};

    OpenFromArchive(positive);
    ASSERT_TRUE(window->DetailsShown());
    // The reference is kept across the second opening below, so the test also relies on the window
    // reusing one details view for every result.
    Ui::DetailsView& view = window->Details();
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.VerdictText().contains(QStringLiteral("SARS-CoV-2")))
        << view.VerdictText().toStdString();
    // The threshold time of 23.2 minutes ends the badge as the whole minute 23.
    EXPECT_EQ(view.Legend(0).text().right(2), QStringLiteral("23"));
    EXPECT_TRUE(view.SaveButton().isVisible());
    EXPECT_TRUE(view.PreviousButton().isVisible());
    const QImage pos = Shot(QStringLiteral("details_positive_1920x1080.png"));
    // An exact match shows that nothing in the layout forced the window beyond the size asked for.
    EXPECT_EQ(pos.size(), QSize(1920, 1080));

    OpenFromArchive(negative);
    // The sample name is the field to compare, since both runs share the same id and device.
    EXPECT_EQ(Details().MyTest()->cartridgeID, negative->cartridgeID);
    EXPECT_TRUE(view.Legend(0).text().endsWith(QStringLiteral("N/A")));
    window->resize(1024, 640); // the window's smallest
    QCoreApplication::processEvents();
    Shot(QStringLiteral("details_negative_1024x640.png"));
    // The screen fits its place (nothing of it cut off), and everything the operator acts on
    // stays inside the window at the small size.
    EXPECT_LE(view.minimumSizeHint().width(), view.width());
    for (QPushButton* b :
         {&view.BackButton(), &view.SaveButton(), &view.ReportButton(), &view.DeleteButton()}) {
        // Each button is placed in the window's coordinates, because its own position is relative
        // to its parent. contains() then demands the whole rectangle, not just a corner.
        const QRect inWindow(b->mapTo(window.get(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << b->text().toStdString();
    }

    // A report without a mail account: the picture is made, the line says why nothing went.
    ReportRenderer renderer(localization->TranslateFunction());
    // The session is given the address of a local object, so the pointer is set back to null
    // before the test ends and the renderer goes out of scope.
    fleet.session->SetReportRenderer(&renderer);
    // The test does not create this folder. An absent one would list no files, so the counts below
    // also show that the report made it.
    const QString reports = dir.filePath(QStringLiteral("reports"));
    fleet.session->DetailsHost().SetTempFolder(reports);
    QTest::mouseClick(&view.ReportButton(), Qt::LeftButton);
    // The button is disabled while the report is under way. The step on the fleet's timers then
    // completes it without a real wait of one second.
    EXPECT_FALSE(view.ReportButton().isEnabled());
    fleet.timers->Advance(1.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.ReportButton().isEnabled());
    EXPECT_TRUE(view.MessageText().startsWith(QStringLiteral("The report was not sent")))
        << view.MessageText().toStdString();
    // One picture and one table from a single click, found by pattern because the rest of each
    // file name is not fixed here.
    EXPECT_EQ(QDir(reports).entryList({QStringLiteral("graphs_*.png")}).size(), 1);
    EXPECT_EQ(QDir(reports).entryList({QStringLiteral("IPCResult_*.csv")}).size(), 1);
    Shot(QStringLiteral("details_report_not_sent_1024x640.png"));
    fleet.session->SetReportRenderer(nullptr);

    // Escape goes back to the grid.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The window and the presenter are both asked, so a screen hidden while the model still counts
    // it as shown would fail.
    EXPECT_FALSE(window->DetailsShown());
    EXPECT_FALSE(Details().GetView().shown);
}

// The certificate straight from the screen: offered for a finished run with a verdict, written
// where the operator chose (here through the presenter, as the save dialog hands it the path),
// and naming the run's sample and device.
TEST_F(DetailsViewTest, CertificateSavedAsPdfNamesTheSampleAndDevice)
{
    const TestPtr positive = ArchivedRun(true);
    fleet.store->progress.completedTests = {positive};
    // Links the run's device id to the number printed on the certificate. Without the link the PDF
    // could not be expected to name QX607535.
    fleet.store->progress.uidToManufact.Set(positive->deviceID, QStringLiteral("QX607535"));
    OpenFromArchive(positive);
    ASSERT_TRUE(window->DetailsShown());
    Ui::DetailsView& view = window->Details();
    EXPECT_TRUE(view.SavePdfButton().isVisible());
    EXPECT_TRUE(view.PrintButton().isVisible());
    EXPECT_EQ(view.SavePdfButton().text(), QStringLiteral("Save as PDF…"));
    EXPECT_EQ(view.PrintButton().text(), QStringLiteral("Print…"));

    ReportRenderer renderer(localization->TranslateFunction());
    fleet.session->SetReportRenderer(&renderer);
    const QString path = dir.filePath(QStringLiteral("certificates/Patient 0412.pdf"));
    // The subfolder is made here, before the presenter gets the path, as the target of a save
    // dialog would already exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The call's result decides whether the test goes on, and on failure the screen's own message
    // is printed as the reason.
    ASSERT_TRUE(Details().ClickedSaveCertificate(path)) << view.MessageText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.CertificateText().endsWith(path)) << view.CertificateText().toStdString();
    Shot(QStringLiteral("details_certificate_saved_1920x1080.png"));
    // The renderer is taken back here and not at the end, because the skip below returns from the
    // test at once.
    fleet.session->SetReportRenderer(nullptr);

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess process;
    // -layout keeps a label and its value on one line, which the searches below depend on, and the
    // final dash sends the text to standard output.
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Sample No.: Patient 0412"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Device No.: QX607535"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Positive"))) << text.toStdString();

    // A run without a verdict gets no certificate.
    const TestPtr invalid = ArchivedRun(false);
    // With the control negative as well, the run has no verdict. Only the states change; the
    // control's curve still rises in the points.
    invalid->sample->States = {SampleState::Negative, SampleState::Negative, SampleState::Negative,
                               SampleState::Negative};
    OpenFromArchive(invalid);
    EXPECT_FALSE(view.SavePdfButton().isVisible());
    EXPECT_FALSE(view.PrintButton().isVisible());
}

// "Export…" beside the certificate, also for a run without a verdict; the export is written
// where the operator chose (here through the presenter, as the dialog hands it the format and
// the path) and the screen says where it went.
TEST_F(DetailsViewTest, ExportOfferedForEveryRunAndSaysWhereTheFileWent)
{
    const TestPtr invalid = ArchivedRun(false);
    // Clearing the control's state turns a valid negative into a run without a verdict, the case
    // in which no certificate is offered but the export still is.
    invalid->sample->States = {SampleState::Negative, SampleState::Negative, SampleState::Negative,
                               SampleState::Negative};
    fleet.store->progress.completedTests = {invalid};
    OpenFromArchive(invalid);
    ASSERT_TRUE(window->DetailsShown());
    Ui::DetailsView& view = window->Details();
    EXPECT_TRUE(view.ExportButton().isVisible());
    EXPECT_EQ(view.ExportButton().text(), QStringLiteral("Export…"));
    const QString path = dir.filePath(QStringLiteral("run.hl7"));
    ASSERT_TRUE(Details().ClickedExportStandard(StandardFormat::Hl7, path))
        << view.MessageText().toStdString();
    QCoreApplication::processEvents();
    // The screen shows the path with the platform's separators, so the expected text is converted
    // in the same way.
    EXPECT_EQ(view.ExportText(), QStringLiteral("Exported: ") + QDir::toNativeSeparators(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An HL7 coded value: the code, its text and the coding system joined by carets. The run
    // without a verdict has to be exported as invalid and not as negative.
    EXPECT_TRUE(file.readAll().contains("455371000124106^Invalid result^SCT"));
}

TEST_F(DetailsViewTest, LegendsSwitchCurvesAndDeleteAsksFirst)
{
    const TestPtr kept = ArchivedRun(false);
    const TestPtr removed = ArchivedRun(true);
    fleet.store->progress.completedTests = {kept, removed};
    // The selected device's Results button opens it too; a new test's wizard puts it away.
    fleet.session->SelectedHost().ShowDetails(removed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->DetailsShown());
    fleet.session->Core().HideAllButMenuAndWorkingScreens();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->DetailsShown());

    OpenFromArchive(removed);
    Ui::DetailsView& view = window->Details();

    // Legend and line share an index, so a click on badge 3 must hide curve 3.
    QTest::mouseClick(&view.Legend(3), Qt::LeftButton);
    EXPECT_FALSE(Details().GetView().lines[3].curveShown);
    view.RawToggle().click();
    EXPECT_TRUE(Details().GetView().rawToggle);
    // The second click puts the raw toggle back, so the delete steps run on the screen as it was
    // opened.
    view.RawToggle().click();

    // A double click on Delete asks, and asks again: the confirmation opens elsewhere, and
    // Delete keeps its place.
    QPushButton& remove = view.DeleteButton();
    // The button's place is noted before the first click, to be compared once the confirmation has
    // opened.
    const QRect before(remove.mapTo(window.get(), QPoint(0, 0)), remove.size());
    const QPoint pointer = remove.rect().center();
    QTest::mouseClick(&remove, Qt::LeftButton, Qt::NoModifier, pointer);
    QCoreApplication::processEvents();
    // The double click goes to whatever widget now lies under the unmoved pointer, as it would for
    // a real hand. Aiming at the Delete button itself would miss a confirmation that had opened on
    // top of it.
    QWidget* under = window->childAt(remove.mapTo(window.get(), pointer));
    QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier,
                       under->mapFrom(window.get(), remove.mapTo(window.get(), pointer)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.ConfirmDeleteButton().isVisible());
    EXPECT_TRUE(remove.isVisible());
    EXPECT_EQ(QRect(remove.mapTo(window.get(), QPoint(0, 0)), remove.size()), before);
    const QRect confirm(view.ConfirmDeleteButton().mapTo(window.get(), QPoint(0, 0)),
                        view.ConfirmDeleteButton().size());
    // The confirmation must not touch the place where Delete was pressed, so that repeated clicks
    // there cannot confirm. Both runs are therefore still in the store.
    EXPECT_FALSE(confirm.intersects(before));
    EXPECT_EQ(fleet.store->progress.completedTests.size(), 2u);
    Shot(QStringLiteral("details_confirm_delete.png"));
    QTest::mouseClick(&view.ConfirmDeleteButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The count is asserted before the first entry is read.
    ASSERT_EQ(fleet.store->progress.completedTests.size(), 1u);
    // The two runs carry the same id, so it is the comparison of pointers that shows the right one
    // was deleted.
    EXPECT_EQ(fleet.store->progress.completedTests[0], kept);
    EXPECT_FALSE(window->DetailsShown());
}

} // namespace
} // namespace Quenrix::UiTest

namespace Quenrix::UiTest {
namespace {

// The chart names its axes with their units and the channel badges name their targets, in
// the language chosen, changed while the details are open; screenshots at both monitor sizes.
TEST_F(DetailsViewTest, ChartTitlesAndBadgesFollowTheLanguage)
{
    const TestPtr positive = ArchivedRun(true);
    fleet.store->progress.completedTests = {positive};
    OpenFromArchive(positive);
    ASSERT_TRUE(window->DetailsShown());
    Ui::DetailsView& view = window->Details();
    // The English titles are checked first, so the later change can only come from switching the
    // language.
    EXPECT_EQ(view.Chart().TimeTitle(), QStringLiteral("Time, min"));
    EXPECT_EQ(view.Chart().ValueTitle(), QStringLiteral("Fluorescence, a.u."));
    const QString badge = view.Legend(1).text();
    EXPECT_TRUE(badge.startsWith(QStringLiteral("IPC"))) << badge.toStdString();
    Shot(QStringLiteral("details_chart_en_1920x1080.png"));

    // The details stay open during the switch. Nothing reopens the result, so the titles and
    // badges have to renew themselves.
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("ru")));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Chart().TimeTitle(), QStringLiteral("Время, мин"));
    EXPECT_EQ(view.Chart().ValueTitle(), QStringLiteral("Флуоресценция, отн. ед."));
    EXPECT_NE(view.Legend(0).text(), QString()) << "badge";
    // The influenza badge is remembered because its text differs between the two languages. It is
    // compared only for being different, so the exact wording stays free.
    const QString ruBadge = view.Legend(3).text();
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    Shot(QStringLiteral("details_chart_ru_1366x768.png"));
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("en")));
    QCoreApplication::processEvents();
    EXPECT_NE(view.Legend(3).text(), ruBadge) << ruBadge.toStdString();
    Shot(QStringLiteral("details_chart_en_1366x768.png"));
}

// "Why this result?" opens the reasons in place of the curves, in the language chosen, and
// closes them again; screenshots in English and Japanese at the smaller monitor size.
TEST_F(DetailsViewTest, WhyThisResultNamesTheRuleAndItsFiguresInTheLanguageChosen)
{
    const TestPtr positive = ArchivedRun(true);
    // As the run's end smooths it: the states, times and curve follow from the raw counts.
    Sample& s = *positive->sample;
    s.Threshold = 120;
    // The smoothing works in place: it receives the editable points and overwrites the states and
    // threshold times that ArchivedRun had set by hand.
    ChartSmoothQuest().Smooth(s.Points.Edit(), s.States, s.ThresholdTimes, 120, s.Channels);
    // The reasons checked below are those of a positive result, so the test stops here if the
    // smoothing does not reach one.
    ASSERT_EQ(s.States[0], SampleState::Positive);
    fleet.store->progress.completedTests = {positive};
    window->resize(1366, 768);
    OpenFromArchive(positive);
    ASSERT_TRUE(window->DetailsShown());
    Ui::DetailsView& view = window->Details();
    ASSERT_TRUE(view.WhyButton().isVisible());
    EXPECT_EQ(view.WhyButton().text(), QStringLiteral("Why this result?"));
    // Empty text stands for closed reasons, and the later checks use the same sign.
    EXPECT_EQ(view.WhyText(), QString());

    view.WhyButton().click();
    QCoreApplication::processEvents();
    const QString why = view.WhyText();
    EXPECT_TRUE(why.contains(QStringLiteral("Smoothing: ChartSmoothQuest, version 1")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Channel 1 (SARS-CoV-2): Positive")));
    EXPECT_TRUE(why.contains(QStringLiteral("passed the threshold 120 at")));
    EXPECT_TRUE(why.contains(QStringLiteral("Internal control: channel 2 is positive")));
    EXPECT_TRUE(why.contains(QStringLiteral("Verdict: positive, detected: SARS-CoV-2")));
    // The reasons take the chart's place, so it must be hidden while they are open and come back
    // when they close.
    EXPECT_FALSE(view.Chart().isVisible());
    EXPECT_EQ(view.WhyButton().text(), QStringLiteral("Hide the reasons"));
    Shot(QStringLiteral("details_why_en_1366x768.png"));

    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("ja")));
    // The reasons are still open here, so their text has to change with the language without
    // another click.
    QCoreApplication::processEvents();
    const QString ja = view.WhyText();
    EXPECT_TRUE(ja.contains(QStringLiteral("しきい値 120"))) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("判定: 陽性")));
    Shot(QStringLiteral("details_why_ja_1366x768.png"));
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("en")));
    QCoreApplication::processEvents();

    view.WhyButton().click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.WhyText(), QString());
    EXPECT_TRUE(view.Chart().isVisible());
    // Another test opens with the reasons closed.
    view.WhyButton().click();
    // This run was never put in the store; it is opened only to replace the one on screen while
    // the reasons are showing.
    OpenFromArchive(ArchivedRun(false));
    EXPECT_EQ(view.WhyText(), QString());
}

// The site's certificate/explanationPage gives the certificate a second page with the reasons
// of its result, in the language of the screen; the page rendered in English and Japanese.
class DetailsExplainedCertificateTest : public DetailsViewTest {
protected:
    void SetUp() override
    {
        // The keys must be set before the base SetUp, because that is where the fleet opens and
        // the session starts.
        fleet.siteKeys = {{QStringLiteral("certificate/explanationPage"), QStringLiteral("yes")}};
        DetailsViewTest::SetUp();
    }

    // The text of `page` of the PDF, and that page rendered into the screenshots as `png`.
    QString PageOf(const QString& pdf, int page, const QString& png)
    {
        // The same number serves as first and last page, which limits the tools to that one page.
        const QString number = QString::number(page);
        QProcess text;
        text.start(
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(30000));
        // An empty name asks for the text only, as for the certificate's first page.
        if (!png.isEmpty()) {
            QProcess render;
            // With -singlefile pdftoppm adds no page number, but it does append .png itself. The
            // last four characters are therefore cut off, and certificate_why_en.png is passed as
            // certificate_why_en.
            render.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                          QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                          QStringLiteral("-singlefile"), pdf, OutputPath(png).chopped(4)});
            EXPECT_TRUE(render.waitForFinished(30000));
            EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        }
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

TEST_F(DetailsExplainedCertificateTest, SecondPageSaysWhyInTheLanguageOfTheScreen)
{
    // Both tools are checked before anything is set up, since PageOf starts them without looking
    // whether they were found.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
    const TestPtr positive = ArchivedRun(true);
    Sample& s = *positive->sample;
    s.Threshold = 120;
    // The explanation page quotes the threshold and the time it was passed, so the run is smoothed
    // as at its end and not left with the values set by hand.
    ChartSmoothQuest().Smooth(s.Points.Edit(), s.States, s.ThresholdTimes, 120, s.Channels);
    fleet.store->progress.completedTests = {positive};
    OpenFromArchive(positive);
    ASSERT_TRUE(window->DetailsShown());
    ReportRenderer renderer(localization->TranslateFunction());
    fleet.session->SetReportRenderer(&renderer);

    const QString english = dir.filePath(QStringLiteral("certificate-en.pdf"));
    ASSERT_TRUE(Details().ClickedSaveCertificate(english));
    // The first page must remain the certificate itself, with the reasons added after it.
    EXPECT_TRUE(PageOf(english, 1, {}).contains(QStringLiteral("Certificate of Testing")));
    const QString en = PageOf(english, 2, QStringLiteral("certificate_why_en.png"));
    // The heading carries the sample name, so the second page can be matched to its run.
    EXPECT_TRUE(en.contains(QStringLiteral("Why this result? (Patient 0412)"))) << en.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral("passed the threshold 120 at"))) << en.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral("Verdict: positive, detected: SARS-CoV-2")));

    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("ja")));
    QCoreApplication::processEvents();
    // A second file, so that the Japanese certificate is a new one written after the switch and
    // not the English one read again.
    const QString japanese = dir.filePath(QStringLiteral("certificate-ja.pdf"));
    ASSERT_TRUE(Details().ClickedSaveCertificate(japanese));
    const QString ja = PageOf(japanese, 2, QStringLiteral("certificate_why_ja.png"));
    // The screen's phrase has a blank before 120. It is left out here because WithoutBlanks strips
    // every blank from the page.
    EXPECT_TRUE(WithoutBlanks(ja).contains(QStringLiteral("しきい値120"))) << ja.toStdString();
    EXPECT_TRUE(WithoutBlanks(ja).contains(QStringLiteral("判定:陽性"))) << ja.toStdString();
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("en")));
    // The session lets go of the local renderer before it is destroyed at the end of the test.
    fleet.session->SetReportRenderer(nullptr);
}

} // namespace
} // namespace Quenrix::UiTest
