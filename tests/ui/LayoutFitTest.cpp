// The window's layout on the two monitor sizes, with and without the demo's simulator panel,
// in the languages with the longest captions: the header, the grid, the selected-device panel
// and the details screen fit without cutting a text. Also the grid's keyboard steps with
// their focus frame, and the file dialog in the dark style.
#include "app/cluster/ClusterDesktop.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/services/Localization.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/ChartWidget.h"
#include "ui/screens/DetailsView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SimulatorDock.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/Accounts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace Quenrix::UiTest {
namespace {

// An archived 30-minute run, positive on the first channel.
TestPtr ArchivedRun()
{
    auto t = std::make_shared<CompletedTests>();
    t->id = QStringLiteral("1A2B3C");
    // The run's id doubles as its device ID, so both read 1A2B3C wherever the details screen
    // prints them.
    t->deviceID = t->id;
    t->cartridgeID = QStringLiteral("Patient 0412");
    t->status = TestStatus::completed;
    t->timeDateUnix = 1'700'000'000;
    t->type1 = AnalizType::covid;
    t->type2 = AnalizType::IPC;
    t->type3 = AnalizType::none;
    t->type4 = AnalizType::fluA;
    t->treshhold = 120;
    Sample s;
    // The states run in channel order and agree with the curves built below: channels 0 and 1 get
    // a rising curve, channels 2 and 3 only a slow drift. Change one together with the other, or
    // the picture contradicts its result.
    s.States = {SampleState::Positive, SampleState::Positive, SampleState::Negative,
                SampleState::Negative};
    // Channel 1 gets the earlier threshold time, 18 times 60 against 21 times 60, in keeping with
    // its curve, which also rises earlier than channel 0's.
    s.ThresholdTimes[0] = ThresholdTimeAfter(21 * 60);
    s.ThresholdTimes[1] = ThresholdTimeAfter(18 * 60);
    // Sixty rows of two per minute give the half hour: the curve formula takes r / 2.0 as its
    // time, so the last row, r = 59, stands at 29.5.
    PointRows points(60);
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 4; ++c) {
            // The base line starts at 8 and drifts faster with the channel number. At r = 59
            // channel 3 reaches 8 + 0.05 * 59 * 4 = 19.8, which still looks flat beside the curves
            // that rise by 480.
            double y = 8 + 0.05 * r * (c + 1);
            // A logistic step of height 480, half way up where r / 2.0 equals 20 - 2 * c. Channel
            // 0 gets there at r = 40 with 8 + 2 + 240 = 250, channel 1 four rows earlier at r =
            // 36.
            if (c < 2)
                y += 480 / (1 + std::exp(-(r / 2.0 - 20 + 2 * c) / 1.6));
            // The third value follows the second on another scale: a y of 8, as channel 2 has at r
            // = 0, gives 2000 + 24 = 2024.
            points[r][c] = Point{double(r), y, 2000 + 3 * y};
        }
    s.Points = points;
    t->sample = s;
    return t;
}

// The widget's rectangle in the coordinates of one of its ancestors. Qt's mapTo needs `window` to
// be a parent of `w`, direct or further up; it need not be the top window, and ExpectHeaderFits
// passes the header bar to compare its children with each other.
QRect InWindow(const QWidget& w, const QWidget& window)
{
    return {w.mapTo(&window, QPoint(0, 0)), w.size()};
}

// Each test gets a fixture of its own with a temporary folder, a simulated fleet of twelve devices
// and a window where Admin is already logged in. The checks measure live widgets, so a test first
// brings the window to a size and a state with Shot and then calls the Expect helpers.
class LayoutFitTest : public ::testing::Test {
protected:
    // The order is forced: the application before the first widget, the translations before the
    // fleet that takes their function, the open session before the window that shows it. A failed
    // ASSERT here skips the test's body, but GoogleTest still runs TearDown.
    void SetUp() override
    {
        EnsureApplication("test_ui_layout");
        ASSERT_TRUE(dir.isValid());
        // One object serves both sides: the session gets its translate function and the window
        // gets its pointer. A single SetLanguage in a test therefore reaches the presenters' texts
        // and the widgets' captions.
        localization = std::make_unique<Localization>();
        // Three masters of four: the longest connection state the fleets of the tests show.
        ASSERT_TRUE(
            fleet.Open("sim:3?devices=4&seed=3", dir.path(), 8, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
        ui.LogIn(QStringLiteral("Admin"), kPassword);
        // Plain pointers without ownership, three masters times four devices. The tests pick their
        // devices by index from this list, so a shorter list has to stop the test here rather than
        // at an index further down.
        els = fleet.AllAvailable();
        ASSERT_EQ(els.size(), 12u);
    }

    // The reverse of SetUp: the window goes before the session it displays, and the translations
    // go last because both of the others were given access to them.
    void TearDown() override
    {
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    // Valid only between ui.Open and ui.Close, since it dereferences the window's pointer
    // unchecked.
    Ui::MainWindow& Window() { return *ui.window; }

    // Docks the simulator panel at the right, which takes width from everything else. The window
    // is the dock's Qt parent and deletes it; the member is only a way to reach it. Nothing here
    // removes a dock again, so the dock stays for the rest of the test.
    void AddDock()
    {
        dock = new Ui::SimulatorDock(fleet.sim, nullptr, &Window());
        Window().addDockWidget(Qt::RightDockWidgetArea, dock);
        // The main window lays its docks out when events are handled; measured before that, the
        // grid would still have its old width.
        QCoreApplication::processEvents();
    }

    // Clicks the middle of the device's cell as a user would. The ASSERT leaves only this helper
    // and not the calling test, which is why callers check the selection or the panel afterwards.
    void Click(const GadgetElement& el)
    {
        Ui::GadgetElementView* cell = Window().Grid().ViewOf(el);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        QCoreApplication::processEvents();
    }

    // Brings the window to the size, saves a picture of it and leaves it at that size, so the
    // Expect helpers called next measure the same layout the picture shows. The picture comes back
    // even when saving it failed, as that check is not a fatal one.
    QImage Shot(int width, int height, const QString& file)
    {
        // The panel's animation is stepped by hand instead of by a clock. A set number of frames
        // lets it come to rest, so the same state gives the same picture in each run.
        for (int frame = 0; frame < 120; ++frame)
            fleet.session->Selected().Frame();
        Window().resize(width, height);
        // Events are handled twice: first so the layout takes the new size, then, after RefreshNow
        // has set the contents, so that layout changes caused by new texts are carried out before
        // the picture is taken.
        QCoreApplication::processEvents();
        Window().RefreshNow();
        QCoreApplication::processEvents();
        const QImage image = Window().grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // Every shown child of `area` inside it and inside the window; buttons as wide as their
    // captions; one-line labels as wide as their texts.
    void ExpectAreaFits(const QWidget& area, const char* what)
    {
        SCOPED_TRACE(what);
        // The loop below passes over invisible widgets, so with a hidden area it would check
        // nothing and still succeed. This stops that case first.
        ASSERT_TRUE(area.isVisible());
        EXPECT_TRUE(Window().rect().contains(InWindow(area, Window())));
        // findChildren goes down through all levels, so a label deep in a nested layout is
        // measured as well.
        for (const QWidget* w : area.findChildren<QWidget*>()) {
            // A scroll area's direct children are its own parts, such as the viewport and the
            // scroll bar holders, and are left out. What is scrolled has the viewport as its
            // parent and not the scroll area, so it is still checked.
            if (!w->isVisible() || w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            ExpectChildFits(*w, area);
            // Only plain one-line labels can be measured this way. horizontalAdvance takes the
            // string as a single line and would count tags and both halves of a broken line as
            // width. A '<' is taken as a sign of rich text, because a label set to detect its
            // format does not report RichText.
            if (const auto* l = qobject_cast<const QLabel*>(w);
                l && !l->wordWrap() && l->textFormat() != Qt::RichText && !l->text().contains('<')
                && !l->text().contains('\n')) {
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                    << l->text().toStdString();
            }
        }
    }

    // The header across the window: the connection state and the operator's name whole,
    // every button and the chooser inside the bar and apart from each other, a button
    // without a caption an icon with its caption as tooltip; the status bar's counts whole.
    void ExpectHeaderFits()
    {
        const QWidget& bar = Window().HeaderBar();
        ASSERT_TRUE(bar.isVisible());
        EXPECT_TRUE(Window().rect().contains(InWindow(bar, Window())));
        // These two texts change in length with the language and the fleet. They are held against
        // the size hint, which covers the label's margins too, and an empty text fails as well
        // since it would fit anywhere.
        for (const QLabel* l : {&Window().ConnectionLabel(), &Window().OperatorLabel()}) {
            EXPECT_FALSE(l->text().isEmpty());
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            EXPECT_TRUE(bar.rect().contains(InWindow(*l, bar))) << l->text().toStdString();
        }
        // Only visible controls of these three kinds are collected. A plain container in the bar
        // would overlap the controls it holds and make the comparison of pairs below fail for no
        // reason.
        std::vector<const QWidget*> shown;
        for (const QWidget* w : bar.findChildren<QWidget*>())
            if (w->isVisible()
                && (qobject_cast<const QPushButton*>(w) || qobject_cast<const QComboBox*>(w)
                    || qobject_cast<const QLabel*>(w)))
                shown.push_back(w);
        for (const QWidget* w : shown) {
            const QRect r = InWindow(*w, bar);
            EXPECT_TRUE(bar.rect().contains(r)) << w->objectName().toStdString();
            // Each pair is compared from both sides, so one overlap is reported twice. Neighbours
            // may touch: a button 10 wide at x = 0 covers 0 to 9 and does not intersect one that
            // starts at 10.
            for (const QWidget* other : shown)
                if (other != w) {
                    EXPECT_FALSE(r.intersects(InWindow(*other, bar)))
                        << w->objectName().toStdString() << " / "
                        << other->objectName().toStdString();
                }
            if (const auto* b = qobject_cast<const QPushButton*>(w)) {
                // The header may drop a caption to save width, but then the button must still be
                // recognisable: an icon in its place and the words in the tooltip.
                if (b->text().isEmpty()) {
                    EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
                    EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
                } else {
                    // The 12 pixels come on top of the text's own width and leave room for the
                    // button's frame and padding. A caption 80 wide needs a button of at least 92.
                    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 12)
                        << b->text().toStdString();
                }
            }
            if (const auto* c = qobject_cast<const QComboBox*>(w)) {
                // Room for the drop-down arrow is added to the text. Only the language chosen at
                // the moment is measured, not the longer names that may stand in the list.
                EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->currentText()) + 20)
                    << c->currentText().toStdString();
            }
        }
        // The label named codeTableLine is exempt, so its text may be wider than the place it
        // gets; the other visible labels must show theirs whole.
        for (const QLabel* l : Window().statusBar()->findChildren<QLabel*>())
            if (l->isVisible() && l->objectName() != QStringLiteral("codeTableLine")) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
    }

    // Declared first and therefore destroyed last, after the fleet that was opened on this folder.
    // QTemporaryDir deletes the folder when it goes.
    QTemporaryDir dir;
    std::unique_ptr<Localization> localization; // outlives the window
    VirtualFleet fleet;
    LoginWindow ui;
    std::vector<GadgetElement*> els;
    // Null until AddDock is called; the window owns the dock.
    Ui::SimulatorDock* dock = nullptr;
};

// Two dock states, four languages and two sizes make 16 combinations, each pictured once with the
// grid and once with the details screen. The device running in the background keeps the panel at
// its fullest throughout.
TEST_F(LayoutFitTest, GridAndDetailsFitAtBothSizesWithAndWithoutTheDockInTheLongestLanguages)
{
    // Replaces the whole archive with the one known run, so that index 0 is the same run in each
    // of the details pictures below.
    fleet.store->progress.completedTests = {ArchivedRun()};
    // A run in progress: its panel shows the most (ring, time left, channels, chart).
    ASSERT_TRUE(fleet.Prepare({els[0]}));
    // A click on a disabled button does nothing, so the test waits until the window has seen the
    // prepared device and offers the start.
    ASSERT_TRUE(fleet.Until([&] { return Window().StartAllButton().isEnabled(); }));
    QTest::mouseClick(&Window().StartAllButton(), Qt::LeftButton);
    // Twenty points are enough for the panel's chart to have curves to draw.
    ASSERT_TRUE(fleet.Until([&] { return els[0]->deviceStatus.uCntPoints >= 20; }));

    // The dock cannot be taken away again, so the passes without it have to come first.
    for (const bool withDock : {false, true}) {
        if (withDock)
            AddDock();
        for (const char* language : {"en", "de", "ja", "pt"}) {
            ASSERT_TRUE(localization->SetLanguage(QString::fromLatin1(language)));
            QCoreApplication::processEvents();
            // A language change sets the cluster view up anew and the cells stay without a device
            // until the next pass. The steps in Until bring that pass; a click before it would
            // meet an empty cell.
            ASSERT_TRUE(fleet.Until([&] { return !els[0]->uid.isEmpty(); }));
            // The device is clicked again only when the language change has cost it the selection.
            // The ASSERT below also covers a click that gave up inside the helper.
            if (fleet.session->Clusters().SingleSelected() != els[0])
                Click(*els[0]);
            ASSERT_EQ(fleet.session->Clusters().SingleSelected(), els[0]);
            for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
                // Gives names such as dock_ja_1366x768, used for both picture files and as the
                // trace, so a failed check can be matched with its picture.
                const QString name =
                    QStringLiteral("%1_%2_%3x%4")
                        .arg(withDock ? QStringLiteral("dock") : QStringLiteral("plain"))
                        .arg(QString::fromLatin1(language))
                        .arg(width)
                        .arg(height);
                SCOPED_TRACE(name.toStdString());
                const QImage grid =
                    Shot(width, height, QStringLiteral("fit_grid_%1.png").arg(name));
                // Qt does not shrink a window below its minimum size. A layout that needs more
                // than 1366 pixels would therefore leave the picture larger than asked for, and
                // this comparison shows it.
                EXPECT_EQ(grid.size(), QSize(width, height));
                ExpectHeaderFits();
                ExpectAreaFits(Window().Panel(), "panel beside the grid");
                // A floor for each cell, 72 by 48, whatever it shows: with the dock in place the
                // columns have the least width to share.
                for (const auto& [key, el] : fleet.session->Clusters().CurrentGadgets()) {
                    const Ui::GadgetElementView* cell = Window().Grid().ViewOf(*el);
                    ASSERT_TRUE(cell);
                    EXPECT_GE(cell->width(), 72) << key.toStdString();
                    EXPECT_GE(cell->height(), 48) << key.toStdString();
                }

                fleet.session->MenuHost().ShowDetails(fleet.store->progress.completedTests[0],
                                                      false);
                QCoreApplication::processEvents();
                // Without the details screen open the checks below would measure the wrong screen,
                // so the test stops here.
                ASSERT_TRUE(Window().DetailsShown());
                const QImage details =
                    Shot(width, height, QStringLiteral("fit_details_%1.png").arg(name));
                EXPECT_EQ(details.size(), QSize(width, height));
                ExpectHeaderFits();
                ExpectAreaFits(Window().Details(), "details screen");
                // The panel is measured a second time because it now has a different neighbour to
                // share the window's width with.
                ExpectAreaFits(Window().Panel(), "panel beside the details");
                // Closed before the next size, as each pass starts with a picture of the grid.
                fleet.session->Details().CallHidePanel();
                QCoreApplication::processEvents();
                ASSERT_FALSE(Window().DetailsShown());
            }
        }
    }
}

// The selected-device panel in every state an operator meets (available, ready, running,
// completed, aborted, in error, with a warning), in Japanese and Portuguese at both monitor
// sizes: nothing cut, and each panel says its own state in the language chosen.
TEST_F(LayoutFitTest, PanelInEveryStateFitsInJapaneseAndPortuguese)
{
    // This run goes first and alone, because it has to reach its end. Started together with the
    // others, it would leave them ended too by the time the panel is looked at.
    GadgetElement& completed = *els[2];
    ASSERT_TRUE(fleet.Prepare({&completed}));
    ASSERT_TRUE(fleet.Until([&] { return Window().StartAllButton().isEnabled(); }));
    QTest::mouseClick(&Window().StartAllButton(), Qt::LeftButton);
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Ended(completed); }));

    GadgetElement& running = *els[0];
    GadgetElement& error = *els[3];
    GadgetElement& warning = *els[4];
    GadgetElement& aborted = *els[6];
    // Four devices start together and are then driven apart: one goes on running, two get a fault
    // from the simulator and one is aborted through the panel.
    ASSERT_TRUE(fleet.Prepare({&running, &error, &warning, &aborted}));
    ASSERT_TRUE(fleet.Until([&] { return Window().StartAllButton().isEnabled(); }));
    QTest::mouseClick(&Window().StartAllButton(), Qt::LeftButton);
    ASSERT_TRUE(fleet.Until([&] { return running.deviceStatus.uCntPoints >= 20; }));
    // The simulator knows a device by its master's serial and its address. Unlisted turns the
    // grid's master uid into that serial.
    ASSERT_TRUE(fleet.sim->RaiseError(Testing::Unlisted(error.master_uid), error.nAddress, 0x503));
    ASSERT_TRUE(
        fleet.sim->RaiseWarning(Testing::Unlisted(warning.master_uid), warning.nAddress, 0x301));
    // The panel shows the buttons of the selected device, so the device must be selected first.
    // Aborting takes two clicks, and events are handled between them so that the confirmation is
    // in place for the second.
    Click(aborted);
    QTest::mouseClick(&Window().Panel().AbortButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(&Window().Panel().ConfirmAbortButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The three changes reach the session in cycles of their own, so they are awaited together and
    // in no particular order.
    ASSERT_TRUE(fleet.Until([&] {
        return error.deviceStatus.status == DeviceStatus::Error
               && warning.deviceStatus.status == DeviceStatus::Warning
               && VirtualFleet::Ended(aborted);
    }));
    EXPECT_EQ(aborted.CurTest()->status, TestStatus::user_aborted);
    // The warning's reason is asked for while its device is shown.
    Click(warning);
    // The reason is not there at the moment of the click but arrives with a later pass. The code
    // 0x301 raised above comes back as the text key W301.
    ASSERT_TRUE(fleet.Until([&] {
        return Window().Panel().WarningText() == localization->Translate("W301");
    })) << Window().Panel().WarningText().toStdString();
    // Prepared only now, after the last click on Start all, which would otherwise have started
    // this device too. The available one is never prepared at all.
    GadgetElement& ready = *els[1];
    ASSERT_TRUE(fleet.Prepare({&ready}));
    GadgetElement& available = *els[5];

    // The names go into the picture files and the failure messages. Seven states in two languages
    // at two sizes give 28 pictures.
    const std::pair<const char*, GadgetElement*> states[] = {
        {"available", &available}, {"ready", &ready},     {"running", &running},
        {"completed", &completed}, {"aborted", &aborted}, {"error", &error},
        {"warning", &warning}};
    for (const char* language : {"ja", "pt"}) {
        ASSERT_TRUE(localization->SetLanguage(QString::fromLatin1(language)));
        QCoreApplication::processEvents();
        for (const auto& [state, el] : states) {
            Click(*el);
            ASSERT_EQ(Window().Panel().Shown(), el) << state;
            for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
                const QString name = QStringLiteral("panel_%1_%2_%3x%4")
                                         .arg(QString::fromLatin1(state))
                                         .arg(QString::fromLatin1(language))
                                         .arg(width)
                                         .arg(height);
                SCOPED_TRACE(name.toStdString());
                Shot(width, height, name + QStringLiteral(".png"));
                ExpectHeaderFits();
                ExpectAreaFits(Window().Panel(), "panel");
                // The cell says "Stopped"; the panel says who stopped it.
                const QString stateKey =
                    el == &aborted ? QStringLiteral("error aborted") : el->GetView().labelKey;
                // The expected key is read from the device at this moment rather than written in
                // the table, so the panel is always compared with what its device's own view says.
                EXPECT_TRUE(
                    Window().Panel().StateText().contains(localization->Translate(stateKey)))
                    << Window().Panel().StateText().toStdString();
                if (el == &warning) {
                    EXPECT_EQ(Window().Panel().WarningText(), localization->Translate("W301"));
                }
            }
        }
    }
    // The running device's chart names its axes in the language shown last.
    Click(running);
    // Checked for a running device, because the chart then has curves and axes to name.
    EXPECT_EQ(Window().Panel().Chart().TimeTitle(),
              localization->Translate(ChartPainter::TimeTitleKey()));
    // If a translation were absent and the key itself came back, the equality above would hold all
    // the same. Comparing with the bare key rules that out.
    EXPECT_NE(Window().Panel().Chart().TimeTitle(), ChartPainter::TimeTitleKey());
    EXPECT_EQ(Window().Panel().Chart().ValueTitle(),
              localization->Translate(ChartPainter::ValueTitleKey()));
    EXPECT_NE(Window().Panel().Chart().ValueTitle(), ChartPainter::ValueTitleKey());
}

// The arrow keys move the single selection to the neighbouring device, skipping empty cells;
// at an edge nothing moves; Enter changes nothing; the focus frame follows the selection.
TEST_F(LayoutFitTest, ArrowKeysStepTheSelectionThroughTheGridWithAFocusFrame)
{
    // Besides the picture, this gives the window its size and lays out the cells, so that clicks
    // and cell positions below are based on a settled grid.
    Shot(1366, 768, QStringLiteral("keys_before_1366x768.png"));
    ClusterDesktop& cd = fleet.session->Clusters();
    Ui::ClusterGridWidget& grid = Window().Grid();
    // Where each device is: column and row.
    const auto at = [&](std::size_t column, std::size_t row) -> GadgetElement* {
        GadgetElement& el = cd.Column(column).At(row);
        return el.uid.isEmpty() ? nullptr : &el;
    };
    // The steps below need the first device, one beneath it and one beside it; another fleet
    // layout would make them meaningless.
    ASSERT_TRUE(at(0, 0) && at(0, 1) && at(1, 0));
    // Qt gives keyboard focus only within the active window; without this, hasFocus below would
    // stay false.
    QApplication::setActiveWindow(&Window());
    Click(*at(0, 0));
    ASSERT_EQ(cd.SingleSelected(), at(0, 0));
    EXPECT_TRUE(grid.hasFocus()) << "a click on a cell gives the grid the keys";
    // Sends the key straight to the grid and refreshes at once, so that the selection and the
    // frame can be read without waiting for the next cycle.
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(&grid, k);
        QCoreApplication::processEvents();
        Window().RefreshNow();
    };
    // True when the frame encloses the device's cell. The margin between the two is left open, so
    // the frame may be drawn wider without breaking the test.
    const auto frameOn = [&](const GadgetElement& el) {
        const Ui::GadgetElementView* cell = grid.ViewOf(el);
        return cell && grid.FocusFrame().contains(cell->geometry());
    };
    EXPECT_TRUE(frameOn(*at(0, 0)));

    key(Qt::Key_Down);
    EXPECT_EQ(cd.SingleSelected(), at(0, 1));
    // The step must move the selection, not extend it: the device left behind is no longer
    // selected.
    EXPECT_EQ(cd.Selected().size(), 1u);
    EXPECT_EQ(Window().Panel().Shown(), at(0, 1));
    EXPECT_TRUE(frameOn(*at(0, 1)));
    Shot(1366, 768, QStringLiteral("keys_down_1366x768.png"));

    // Right: into the next column, on the same row when a device is there.
    key(Qt::Key_Right);
    // Read instead of assumed, since the cell at column 1, row 1 may be empty and the step then
    // lands on another row of that column.
    GadgetElement* right = cd.SingleSelected();
    ASSERT_TRUE(right);
    // Finds the column by comparing addresses over the whole grid; -1 means that the element
    // stands in no column.
    const auto columnOf = [&](const GadgetElement& el) {
        for (std::size_t c = 0; c < cd.ColumnCount(); ++c)
            for (std::size_t r = 0; r < cd.Column(c).Rows(); ++r)
                if (&cd.Column(c).At(r) == &el)
                    return static_cast<int>(c);
        return -1;
    };
    EXPECT_EQ(columnOf(*right), 1);
    if (at(1, 1)) {
        EXPECT_EQ(right, at(1, 1));
    }
    EXPECT_TRUE(frameOn(*right));

    // Both outcomes of the step to the right lead back to the first device. From row 1 the Up key
    // goes to row 0; from row 0 it stays at the edge; Left then reaches column 0 either way.
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(cd.SingleSelected(), at(0, 0));
    key(Qt::Key_Left); // the left edge
    EXPECT_EQ(cd.SingleSelected(), at(0, 0));
    key(Qt::Key_Up); // the top edge
    EXPECT_EQ(cd.SingleSelected(), at(0, 0));
    key(Qt::Key_Return);
    EXPECT_EQ(cd.SingleSelected(), at(0, 0));
    EXPECT_FALSE(Window().WizardShown());
    EXPECT_FALSE(Window().DetailsShown());
    Shot(1366, 768, QStringLiteral("keys_back_1366x768.png"));

    // Escape deselects; the next arrow starts again at the first device.
    QTest::keyClick(&grid, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cd.AnySelected());
    // With nothing selected the frame runs round the whole grid, two pixels inside on each side: a
    // grid of 1000 by 600 gets a frame of 996 by 596 at (2, 2).
    EXPECT_EQ(grid.FocusFrame(), grid.rect().adjusted(2, 2, -2, -2));
    // The first arrow after deselecting only chooses a place to start. It does not also step, so
    // Right gives column 0 and not column 1.
    key(Qt::Key_Right);
    EXPECT_EQ(cd.SingleSelected(), at(0, 0));

    // From several selected, a step leaves one.
    ASSERT_TRUE(cd.Column(0).At(1).uid.size() > 0);
    // A click on the column's header selects all its devices, and the check above made sure that
    // there are at least two.
    QTest::mouseClick(&grid.ColumnHeader(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_GT(cd.Selected().size(), 1u);
    key(Qt::Key_Down);
    EXPECT_EQ(cd.Selected().size(), 1u);
    // From a whole column the Down key ends on row 1, the same place as a step from the first
    // device alone.
    EXPECT_EQ(cd.SingleSelected(), at(0, 1));
}

// The file dialogs open in the window's dark style with their lists and buttons readable.
TEST_F(LayoutFitTest, FileDialogIsReadableInTheDarkStyle)
{
    Window().resize(1366, 768);
    QCoreApplication::processEvents();
    QTest::mouseClick(&Window().ImportButton(), Qt::LeftButton);
    // The dialog has to open without blocking: one run with exec() would hold the test inside the
    // click. It is looked for among the window's children, so it also has to be a Qt dialog with
    // the window as its parent.
    ASSERT_TRUE(fleet.Until([&] { return Window().findChild<QFileDialog*>() != nullptr; }));
    QCoreApplication::processEvents();
    auto* dialog = Window().findChild<QFileDialog*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    dialog->resize(900, 560);
    QCoreApplication::processEvents();
    const QImage image = dialog->grab().toImage();
    EXPECT_TRUE(image.save(OutputPath(QStringLiteral("file_dialog_import.png"))));
    // The difference in lightness on a scale of 0 to 255, without its sign, so dark on light
    // counts the same as light on dark. Values of 30 and 220 give 190 and pass the limit of 120;
    // 90 and 180 give 90 and fail.
    const auto contrast = [](const QColor& a, const QColor& b) {
        return std::abs(a.lightness() - b.lightness());
    };
    // Counts the lists that were really checked, since a dialog without a visible one would
    // otherwise pass the loop untested.
    int views = 0;
    for (const QAbstractItemView* v : dialog->findChildren<QAbstractItemView*>()) {
        if (!v->isVisible())
            continue;
        ++views;
        // The viewport is the part of the view on which the rows are drawn, so its palette is read
        // and not that of the frame around it.
        const QPalette p = v->viewport()->palette();
        EXPECT_GE(contrast(p.color(QPalette::Base), p.color(QPalette::Text)), 120)
            << v->metaObject()->className();
    }
    EXPECT_GE(views, 1);
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (l->isVisible()) {
            // A label normally lets the dialog show through, so its text colour is compared with
            // the dialog's background and not with one of its own.
            EXPECT_GE(contrast(l->palette().color(QPalette::WindowText),
                               dialog->palette().color(QPalette::Window)),
                      120)
                << l->text().toStdString();
        }
    // Closes the dialog without a file, so nothing is imported and no dialog is left open when the
    // window is taken down.
    dialog->reject();
}

} // namespace
} // namespace Quenrix::UiTest
