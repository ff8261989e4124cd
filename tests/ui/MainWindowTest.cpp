// The main window over a real desktop session on the simulated fleet, on virtual time:
// screenshots in a known state at the two monitor sizes, the log-in and a run followed to
// its end through the window, the keyboard state the presenters read, and repaints limited
// to what changed.
#include "ui/window/MainWindow.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "app/services/Localization.h"
#include "ui/cluster/ClusterGridWidget.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/screens/NewtestView.h"
#include "ui/screens/OptionsView.h"
#include "ui/screens/SelectedDeviceView.h"
#include "ui/window/LoginView.h"
#include "ui/window/SimulatorDock.h"
#include "ui/window/UsersHost.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/Accounts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Quenrix::UiTest {
namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject {
public:
    // One total over all the widgets watched; the class never sets it back, so a test has to read
    // it at the right moments.
    int paints = 0;

protected:
    // Only looks on: the base class answers false, so the event goes on to its widget. Answering
    // true would swallow the paint and change what is being measured.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Unlike a fixture with one standing fleet, this one opens nothing in SetUp: each test calls Open
// with the fleet and the number of columns it needs and then logs in. Shot sets the window's size
// and ExpectLayoutFits measures whatever size was set last.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui");
        ASSERT_TRUE(dir.isValid());
    }

    // The window closes before the session it shows, and the translations are released last, since
    // the window and the session may both hold on to them. GoogleTest calls this also after a test
    // that stopped at a failed ASSERT.
    void TearDown() override
    {
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    // With `language`, the window and the session translate through it.
    void Open(const std::string& uri, int numClusters, Localization* language = nullptr)
    {
        // Without a language an empty function is handed on and the tests compare plain English
        // texts. The fleet's data goes into the temporary folder, from which some tests read the
        // results and the stored settings again. When the fleet fails to open, no window is made.
        ASSERT_TRUE(fleet.Open(uri, dir.path(), numClusters,
                               language ? language->TranslateFunction() : nullptr));
        Ui::MainWindow::Options options;
        options.localization = language;
        ui.Open(*fleet.session, options);
    }

    void LogInDirectly() { ui.LogIn(QStringLiteral("Admin"), kPassword); }

    // The window at that size, rendered and saved; the image.
    QImage Shot(int width, int height, const QString& file)
    {
        // The panel's ring eases to its value frame by frame, as it would have on screen.
        for (int frame = 0; frame < 120; ++frame)
            fleet.session->Selected().Frame();
        // The size comes first, then the contents, then the events once more: a text that
        // RefreshNow has changed can ask for a new layout, which must be done before the picture
        // is taken.
        window->resize(width, height);
        QCoreApplication::processEvents();
        window->RefreshNow();
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // The grid must have a cell for the element. That holds also for elements in hidden columns,
    // whose cells exist without being visible.
    Ui::GadgetElementView& CellOf(const GadgetElement& el)
    {
        Ui::GadgetElementView* cell = window->Grid().ViewOf(el);
        EXPECT_TRUE(cell);
        return *cell;
    }

    // The modifiers go with the click, so a test can add a device to the selection with Control
    // held.
    void Click(const GadgetElement& el, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Ui::GadgetElementView& cell = CellOf(el);
        QTest::mouseClick(&cell, Qt::LeftButton, mods, cell.rect().center());
        QCoreApplication::processEvents();
    }

    // Everything a user must be able to read fits in the window: cells big enough for their
    // text, the header's buttons inside the bar.
    void ExpectLayoutFits(const QString& size)
    {
        SCOPED_TRACE(size.toStdString());
        for (const auto& [key, el] : fleet.session->Clusters().CurrentGadgets()) {
            const Ui::GadgetElementView& cell = CellOf(*el);
            // Cells in columns beyond the configured number exist but are hidden, and a hidden
            // cell's size says nothing about the layout.
            if (!cell.isVisible())
                continue;
            EXPECT_GE(cell.height(), 48) << key.toStdString();
            EXPECT_GE(cell.width(), 72) << key.toStdString();
        }
        // The confirmation button shows only after Stop all was pressed, so buttons out of sight
        // are passed over.
        for (QPushButton* b :
             {&window->StartAllButton(), &window->StopAllButton(), &window->ConfirmStopButton()}) {
            if (!b->isVisible())
                continue;
            // The button's own position is relative to its parent, so it is mapped to the window
            // before the two rectangles are compared.
            const QRect inWindow(b->mapTo(window.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << b->text().toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()));
        }
        const Ui::SelectedDeviceView& panel = window->Panel();
        // A layout short of space can squeeze a widget, and the panel is the one that must keep
        // its declared minimum beside the grid.
        EXPECT_GE(panel.width(), panel.minimumWidth());
    }

    // First among the members and so the last to be destroyed; the folder outlives the fleet that
    // writes into it.
    QTemporaryDir dir;
    VirtualFleet fleet;
    LoginWindow ui;
    // Short names for two pointers held by `ui`. They are references, so they follow when ui.Open
    // fills the pointers and ui.Close empties them; `ui` has to stay declared above them.
    std::unique_ptr<UsersManagementDesktop>& users = ui.users;
    std::unique_ptr<Ui::MainWindow>& window = ui.window;
    std::unique_ptr<Localization> localization; // outlives the window
};

// All faults are set up before the first picture, so both sizes show the same state. After that
// the test goes through a selection of two devices and the stopping of all runs, each building on
// the state before it.
TEST_F(MainWindowTest, ScreenshotsOfAFleetInAKnownStateAtBothMonitorSizes)
{
    // Every third simulated device is of the heated kind, which takes a column of its own:
    // three masters fill about seven columns.
    Open("sim:3?devices=4&seed=3", 8);
    LogInDirectly();
    std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 12u);

    // Column A runs; in B one device fails, one has a rejected cartridge; C raises a warning.
    const std::vector<std::string> masters = fleet.sim->ListSerials();
    // The columns are told apart by the simulator's own order of serials, not by the order of the
    // device list.
    ASSERT_EQ(masters.size(), 3u);
    std::vector<GadgetElement*> columnA;
    GadgetElement* failing = nullptr;
    GadgetElement* rejected = nullptr;
    GadgetElement* warning = nullptr;
    for (GadgetElement* el : els) {
        const std::string master = Unlisted(el->master_uid);
        // For the first master each device is taken whatever its address; for the other two only
        // the one address that gets a fault. The counts below confirm that the fleet had them all.
        if (master == masters[0])
            columnA.push_back(el);
        else if (master == masters[1] && el->nAddress == 1)
            failing = el;
        else if (master == masters[1] && el->nAddress == 2)
            rejected = el;
        else if (master == masters[2] && el->nAddress == 3)
            warning = el;
    }
    ASSERT_EQ(columnA.size(), 4u);
    ASSERT_TRUE(failing && rejected && warning);
    // Only these four are prepared, so Start all leaves the devices that get the faults out of it.
    ASSERT_TRUE(fleet.Prepare(columnA));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    // The slowest of the four decides: each must be running and have 30 points, so that the curves
    // and the progress are visible in the pictures.
    ASSERT_TRUE(fleet.Until([&] {
        for (const GadgetElement* el : columnA)
            if (!VirtualFleet::Running(*el) || el->deviceStatus.uCntPoints < 30)
                return false;
        return true;
    }));
    std::string error;
    // The simulator explains a refusal in `error`, which the message then prints; the same string
    // serves the next two calls.
    ASSERT_TRUE(
        fleet.sim->RaiseError(Unlisted(failing->master_uid), failing->nAddress, 0x503, &error))
        << error;
    ASSERT_TRUE(fleet.sim->InsertCartridge(Unlisted(rejected->master_uid), rejected->nAddress,
                                           AssayStatus::Rejected, &error))
        << error;
    ASSERT_TRUE(
        fleet.sim->RaiseWarning(Unlisted(warning->master_uid), warning->nAddress, 1, &error))
        << error;
    // The three faults are noticed in different cycles, so the test waits until all of them show.
    // A rejected cartridge is a sign on the cell, while the other two are device states.
    ASSERT_TRUE(fleet.Until([&] {
        return failing->deviceStatus.status == DeviceStatus::Error
               && rejected->GetView().cartridgeSign
               && warning->deviceStatus.status == DeviceStatus::Warning;
    }));
    Click(*columnA[1]);

    // What the screenshots must show.
    EXPECT_TRUE(window->OnWorkingScreen());
    // Three masters with four devices each; the header has to count all twelve, not only those
    // running.
    EXPECT_TRUE(window->ConnectionText().contains(QStringLiteral("3 masters, 12 devices")))
        << window->ConnectionText().toStdString();
    // Runs are in progress, so they can be stopped; no other device is ready, so there is nothing
    // to start.
    EXPECT_TRUE(window->StopAllButton().isEnabled());
    EXPECT_FALSE(window->StartAllButton().isEnabled());
    EXPECT_TRUE(columnA[1]->GetView().selectionFrame);
    EXPECT_EQ(window->Panel().Shown(), columnA[1]);
    EXPECT_TRUE(window->Panel().StateText().contains(QStringLiteral("In progress")));
    EXPECT_EQ(failing->GetView().background, GadgetElement::Colour::Red);
    EXPECT_EQ(columnA[0]->GetView().background, GadgetElement::Colour::Lime);
    EXPECT_TRUE(columnA[0]->GetView().progressVisible);
    // Columns beyond the configured eight are not shown.
    EXPECT_TRUE(CellOf(fleet.session->Clusters().Column(7).At(0)).isVisible());
    EXPECT_FALSE(CellOf(fleet.session->Clusters().Column(8).At(0)).isVisible());

    const QImage large = Shot(1920, 1080, QStringLiteral("main_1920x1080.png"));
    EXPECT_EQ(large.size(), QSize(1920, 1080));
    ExpectLayoutFits(QStringLiteral("1920x1080"));
    // The smaller size comes second, so the layout also has to shrink again from the large one.
    const QImage small = Shot(1366, 768, QStringLiteral("main_1366x768.png"));
    EXPECT_EQ(small.size(), QSize(1366, 768));
    ExpectLayoutFits(QStringLiteral("1366x768"));

    // Control-click adds a second run: the panel shows both together.
    Click(*columnA[2], Qt::ControlModifier);
    EXPECT_EQ(fleet.session->Clusters().Selected().size(), 2u);
    EXPECT_EQ(fleet.session->Clusters().GetView().screen, ClusterDesktop::Screen::Multi);
    // With several devices selected there is no single device on the panel, and Shown answers
    // null.
    EXPECT_EQ(window->Panel().Shown(), nullptr);
    Shot(1920, 1080, QStringLiteral("main_multi_1920x1080.png"));
    Shot(1366, 768, QStringLiteral("main_multi_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("several selected at 1366x768"));

    // Stop all asks first; the confirmation stops every run in progress.
    QTest::mouseClick(&window->StopAllButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The button's visibility is read right after this, so the window is refreshed now instead of
    // at its next cycle.
    window->RefreshNow();
    EXPECT_TRUE(window->ConfirmStopButton().isVisible());
    Shot(1366, 768, QStringLiteral("main_confirm_stop_1366x768.png"));
    QTest::mouseClick(&window->ConfirmStopButton(), Qt::LeftButton);
    ASSERT_TRUE(fleet.Until([&] {
        for (const GadgetElement* el : columnA)
            if (!VirtualFleet::Ended(*el))
                return false;
        return true;
    }));
    // Ended alone would also be true of a run that got to its natural end; the status proves that
    // the stop did it.
    for (const GadgetElement* el : columnA)
        EXPECT_EQ(el->CurTest()->status, TestStatus::user_aborted) << el->uid.toStdString();
}

// A full grid of twelve masters of sixteen devices, driven through the window: every run
// started by Start all reaches its end and is archived once, also those of a master unplugged
// in the middle of its runs and plugged back in.
TEST_F(MainWindowTest, AFullFleetRunsToTheEndAndEveryRunIsArchivedOnceThroughAnUnplug)
{
    Open("sim:12?devices=16&seed=4", 12);
    LogInDirectly();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    // Twelve masters times sixteen devices. The same 192 is expected of the archive at the end.
    ASSERT_EQ(els.size(), 192u);
    ASSERT_TRUE(fleet.Prepare(els));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    // All runs are well under way before the unplugging, so whichever master is taken away loses
    // its connection in the middle of its runs.
    ASSERT_TRUE(fleet.Until([&] {
        return std::all_of(els.begin(), els.end(), [](const GadgetElement* el) {
            return VirtualFleet::Running(*el) && el->deviceStatus.uCntPoints >= 20;
        });
    }));
    EXPECT_TRUE(window->ConnectionText().contains(QStringLiteral("12 masters, 192 devices")))
        << window->ConnectionText().toStdString();
    Shot(1920, 1080, QStringLiteral("fleet_running_1920x1080.png"));

    // One from the middle of the list; at() throws if the simulator should list fewer than six
    // masters.
    const std::string away = fleet.sim->ListSerials().at(5);
    const ClusterColumn* column = nullptr;
    for (std::size_t c = 0; c < fleet.session->Clusters().ColumnCount(); ++c)
        if (Unlisted(fleet.session->Clusters().Column(c).myParentSerial) == away)
            column = &fleet.session->Clusters().Column(c);
    ASSERT_TRUE(column);
    fleet.sim->Unplug(away);
    // The session has to keep working while the master is away, so that it notices the loss; the
    // mark is read only after these steps.
    for (int s = 0; s < 30; ++s)
        ASSERT_TRUE(fleet.Step());
    EXPECT_TRUE(column->GetView().masterLost);
    Shot(1920, 1080, QStringLiteral("fleet_master_lost_1920x1080.png"));
    // Plugged in again while the runs are unfinished. From here on the session must catch up on
    // its own, and no test step helps it.
    fleet.sim->Replug(away);

    ASSERT_TRUE(fleet.Until([&] {
        return std::all_of(els.begin(), els.end(),
                           [](const GadgetElement* el) { return VirtualFleet::Ended(*el); });
    }));
    Shot(1920, 1080, QStringLiteral("fleet_completed_1920x1080.png"));
    // A device and the time of its run identify an archived run. The set refuses a pair it already
    // holds, and `second` is then false, which reveals a run archived twice.
    std::set<std::pair<QString, int>> archived;
    for (const auto& test : fleet.store->progress.completedTests) {
        ASSERT_TRUE(test);
        EXPECT_EQ(test->status, TestStatus::completed) << test->id.toStdString();
        EXPECT_TRUE(archived.insert({test->deviceID, test->timeDateUnix}).second)
            << "archived twice: " << test->deviceID.toStdString();
    }
    // Together with the refusal of duplicates this proves both directions: 192 different runs,
    // hence none lost and none doubled.
    EXPECT_EQ(archived.size(), 192u);
    // The archive and the devices are checked apart, as a run could be archived rightly and still
    // be shown wrongly in its cell.
    for (const GadgetElement* el : els)
        EXPECT_EQ(el->CurTest()->status, TestStatus::completed) << el->uid.toStdString();
}

// A whole column of idle devices: the panel counts every selected device, drawn or not.
TEST_F(MainWindowTest, AWholeColumnSelectedIsCountedOnTheMultiDevicePanel)
{
    Open("sim:2?devices=4&seed=5", 4);
    LogInDirectly();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 8u);
    ClusterDesktop& cd = fleet.session->Clusters();
    const QString master = cd.Column(0).myParentSerial;
    // Counted instead of taken as four, because heated devices stand in a column of their own and
    // the first column need not hold all devices of its master.
    const auto inColumn = std::count_if(
        els.begin(), els.end(), [&](const GadgetElement* el) { return el->master_uid == master; });
    // With a single device in the column the panel would show that device and no count.
    ASSERT_GE(inColumn, 2);
    QTest::mouseClick(&window->Grid().ColumnHeader(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    window->RefreshNow();
    // The presenter's selection is checked first, so a wrong number in the title can be put down
    // to the panel.
    ASSERT_EQ(cd.Selected().size(), static_cast<std::size_t>(inColumn));
    ASSERT_TRUE(window->Panel().ShowingSeveral());
    EXPECT_EQ(window->Panel().MultiTitleText(),
              QStringLiteral("Selected devices: %1").arg(inColumn));
    Shot(1366, 768, QStringLiteral("multi_whole_column_1366x768.png"));
}

// One way through the program from the closed log-in screen to the verdict of a finished run. Each
// stage needs the one before it, and the failed log-in comes on purpose before the right one, in
// the same form.
TEST_F(MainWindowTest, SmokeLogInRunToCompletionAndShowTheResult)
{
    // With the application's texts, as an operator sees them, at a site that lets operators
    // create their own accounts.
    localization = std::make_unique<Localization>();
    // Set before Open, so that it is already in force when the log-in screen is built; the test of
    // the log-out leaves it alone and expects no such button.
    ui.usersOptions.selfRegistration = true;
    Open("sim:1?devices=2&seed=3", 2, localization.get());
    EXPECT_FALSE(window->OnWorkingScreen());
    EXPECT_TRUE(window->Login().NewAccountButton().isVisible());
    Shot(1366, 768, QStringLiteral("login_1366x768.png"));

    // Nothing has been typed yet, so there is nothing to submit; the button comes alive below once
    // a name and a password are there.
    EXPECT_FALSE(window->Login().LoginEnabled());
    // The new-account panel opens and closes through its presenter.
    users->NewLogin().ClickedShowPanel();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->Login().NewAccountShown());
    Shot(1366, 768, QStringLiteral("login_new_account_1366x768.png"));
    users->NewLogin().ClickedBack();
    // The panel leaves the screen only after a delay, and time is virtual: it passes only when the
    // test moves it. The extra 0.1 carries it just beyond the timer's end.
    fleet.timers->Advance(NewLoginUserUI::kHideDelaySeconds + 0.1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->Login().NewAccountShown());
    window->Login().SetUser(QStringLiteral("Admin"));
    window->Login().SetPassword(QStringLiteral("wrong"));
    EXPECT_TRUE(window->Login().LoginEnabled());
    // A wrong password must change nothing but the message: the window stays on the log-in screen
    // and the core stays logged out.
    window->Login().Submit();
    EXPECT_FALSE(window->OnWorkingScreen());
    EXPECT_FALSE(window->Login().Message().isEmpty());
    EXPECT_FALSE(fleet.session->Core().isLogged);
    // Set by hand before the log-in, since a flag that was off already could not show that the
    // log-in clears it.
    ChartRawFlag::isRaw = true; // left on by the previous operator
    // Only the password is typed again; the name must have survived the failed attempt.
    window->Login().SetPassword(kPassword);
    window->Login().Submit();
    ASSERT_TRUE(window->OnWorkingScreen());
    EXPECT_TRUE(fleet.session->Core().isLogged);
    EXPECT_FALSE(ChartRawFlag::isRaw) << "a login starts on smoothed curves";
    ASSERT_TRUE(fleet.store->progress.currentUser);
    EXPECT_EQ(fleet.store->progress.currentUser->username, QStringLiteral("Admin"));

    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 2u);
    // A single master takes the singular form here, where the larger fleets of other tests read
    // "masters".
    EXPECT_TRUE(window->ConnectionText().contains(QStringLiteral("Connected: 1 master, 2 devices")))
        << window->ConnectionText().toStdString();
    ASSERT_TRUE(fleet.Prepare(els));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    ASSERT_TRUE(fleet.Until([&] {
        return VirtualFleet::Ended(*els[0]) && VirtualFleet::Ended(*els[1]);
    })) << "the runs did not end";

    for (const GadgetElement* el : els) {
        SCOPED_TRACE(el->uid.toStdString());
        EXPECT_EQ(el->CurTest()->status, TestStatus::completed);
        EXPECT_EQ(el->GetView().labelKey, QStringLiteral("Completed"));
        // The cell already shows it: nothing left to repaint.
        EXPECT_FALSE(CellOf(*el).Refresh());
    }
    Click(*els[0]);
    EXPECT_EQ(window->Panel().Shown(), els[0]);
    EXPECT_TRUE(window->Panel().StateText().contains(QStringLiteral("Completed")))
        << window->Panel().StateText().toStdString();
    // The verdict of the run.
    const QString verdict = window->Panel().ResultText();
    EXPECT_TRUE(verdict.contains(localization->Translate(QStringLiteral("_result"))))
        << verdict.toStdString();
    EXPECT_FALSE(verdict.contains(QStringLiteral("_result"))) << verdict.toStdString();
    Shot(1920, 1080, QStringLiteral("smoke_completed_1920x1080.png"));
    Shot(1366, 768, QStringLiteral("smoke_completed_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("completed at 1366x768"));
}

// "Log out" locks the window for the next operator. The devices stay supervised meanwhile: a
// run that ends while nobody is logged in is collected and its files written at once.
TEST_F(MainWindowTest, LogOutLocksTheWindowTheRunEndingMeanwhileIsSavedAndAnotherOperatorLogsIn)
{
    localization = std::make_unique<Localization>();
    Open("sim:1?devices=1&seed=3", 1, localization.get());
    // Without self-registration (the site's default) the login screen offers no new account.
    EXPECT_FALSE(window->Login().NewAccountButton().isVisible());
    // Put directly into the store's list, next to the Admin account, and before the first log-in.
    // The account has no administrator's rights, which the end of the test relies on.
    fleet.store->progress.users.push_back(
        Testing::Account(QStringLiteral("nurse"), QStringLiteral("nurse!pw1")));
    LogInDirectly();
    EXPECT_TRUE(window->LogOutButton().isVisible());

    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 1u);
    ASSERT_TRUE(fleet.Prepare(els));
    // Started through the presenter, not through the button; the click on Start all is part of
    // other tests.
    fleet.session->Clusters().StartStop().ClickedStartAll();
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(*els[0]); }));
    // Left open on purpose, so that the log-out has a screen to close.
    window->ShowOptions();
    ASSERT_TRUE(window->OptionsShown());

    QTest::mouseClick(&window->LogOutButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->OnWorkingScreen());
    // The window and the session each keep track of the options, so both must have closed them;
    // otherwise the next operator could meet the last one's screen.
    EXPECT_FALSE(window->OptionsShown());
    EXPECT_FALSE(fleet.session->OptionsShown()) << "the options closed with the log-out";
    EXPECT_FALSE(fleet.session->Core().isLogged);
    EXPECT_TRUE(window->Login().LoginButton().isVisible());
    Shot(1366, 768, QStringLiteral("login_after_logout_1366x768.png"));

    const QDir results(dir.path() + QStringLiteral("/results"));
    // Reads the folder anew at each call, so the same lambda serves for the check before the run's
    // end and the one after it.
    const auto resultFiles = [&] {
        return results.entryList({QStringLiteral("IPCResult_*.csv")}, QDir::Files);
    };
    // No result file exists yet, so the one found later can only come from the run that ends while
    // nobody is logged in.
    EXPECT_TRUE(resultFiles().isEmpty());
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Ended(*els[0]); }))
        << "the run's end was not followed while logged out";
    EXPECT_EQ(els[0]->CurTest()->status, TestStatus::completed);
    // Exactly one: the result is neither left for the next log-in nor written twice.
    EXPECT_EQ(resultFiles().size(), 1) << "the result was not written while logged out";
    EXPECT_FALSE(window->OnWorkingScreen()) << "the window stays locked";

    // Another operator logs in, without the administrator's rights.
    ui.LogIn(QStringLiteral("nurse"), QStringLiteral("nurse!pw1"));
    EXPECT_TRUE(fleet.session->Core().isLogged);
    EXPECT_EQ(fleet.store->progress.currentUser->username, QStringLiteral("nurse"));
    // The rights belong to the operator and not to the window: after the administrator's session
    // the same options open with the export switched off.
    EXPECT_FALSE(fleet.session->OptionsHost().AdminRights());
    window->ShowOptions();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->OptionsScreen().Toggle(QStringLiteral("exportToLis"))->isEnabled());
}

// The panel shows the selected device's own run only: after a positive run on one device an
// idle one shows no sample name, curve or result; a run stopped mid-way shows as stopped, with
// its partial curves and no verdict.
TEST_F(MainWindowTest, PanelShowsOnlyTheSelectedDevicesOwnRun)
{
    localization = std::make_unique<Localization>();
    Open("sim:1?devices=3&seed=3", 3, localization.get());
    LogInDirectly();
    ASSERT_TRUE(window->OnWorkingScreen());
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 3u);
    GadgetElement& positive = *els[0];
    GadgetElement& stopped = *els[1];
    GadgetElement& idle = *els[2];
    // Both devices get the same positive curve. The stopped run would have become positive as
    // well, so a verdict missing from it is due to the stop and not to a flat curve. The curves
    // are set before the runs start.
    for (GadgetElement* el : {&positive, &stopped})
        ASSERT_TRUE(fleet.sim->SetCurve(Unlisted(el->master_uid), el->nAddress,
                                        Sim::CurveModel::Make(Sim::CurveKind::Positive, 7)));
    // The third device is left out, so it never has a run of its own to show.
    ASSERT_TRUE(fleet.Prepare({&positive, &stopped}));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);

    // Stopped after a quarter of its points, through the panel's two-step abort.
    ASSERT_TRUE(fleet.Until([&] { return stopped.deviceStatus.uCntPoints >= 20; }));
    Click(stopped);
    ASSERT_EQ(window->Panel().Shown(), &stopped);
    SelectedDeviceDesktop& presenter = fleet.session->Selected();
    // Both steps are called on the presenter, in the order of the two buttons; the request alone
    // does not stop a run.
    presenter.ClickedAbortTest();
    presenter.ClickedAbortConfirmed();
    // The stopped run is over soon while the positive one takes its full length, so this wait
    // lasts as long as the latter.
    ASSERT_TRUE(fleet.Until([&] {
        return VirtualFleet::Ended(positive) && VirtualFleet::Ended(stopped);
    })) << "the runs did not end";
    EXPECT_EQ(positive.CurTest()->status, TestStatus::completed);
    EXPECT_EQ(stopped.CurTest()->status, TestStatus::user_aborted);

    const auto tr = [this](const char* key) {
        return localization->Translate(QString::fromLatin1(key));
    };
    // The positive run goes on the panel first. Whatever the panel failed to clear would then be
    // seen on the idle device, which is selected next.
    Click(positive);
    ASSERT_EQ(window->Panel().Shown(), &positive);
    EXPECT_TRUE(window->Panel().ResultText().contains(tr("finalPlus")))
        << window->Panel().ResultText().toStdString();
    EXPECT_TRUE(window->Panel().CurvesShown());

    Click(idle);
    ASSERT_EQ(window->Panel().Shown(), &idle);
    EXPECT_TRUE(window->Panel().StateText().contains(tr("Available")))
        << window->Panel().StateText().toStdString();
    EXPECT_TRUE(window->Panel().AssayText().contains(tr("Not set")))
        << window->Panel().AssayText().toStdString();
    // Result, legends and curves are checked one by one, since each could be left over from the
    // device before.
    EXPECT_EQ(window->Panel().ResultText(), QString());
    EXPECT_EQ(window->Panel().LegendTexts(), QStringList());
    EXPECT_FALSE(window->Panel().CurvesShown());
    Shot(1366, 768, QStringLiteral("selected_idle_after_positive_1366x768.png"));

    Click(stopped);
    ASSERT_EQ(window->Panel().Shown(), &stopped);
    EXPECT_TRUE(window->Panel().StateText().contains(tr("error aborted")))
        << window->Panel().StateText().toStdString();
    EXPECT_FALSE(window->Panel().StateText().contains(tr("Completed")));
    const QString result = window->Panel().ResultText();
    // The whole text is compared, not a part of it, so nothing may be added to the notice. The
    // loop below then names the verdict that slipped in, if there is one.
    EXPECT_EQ(result, tr("Run stopped: partial curves"));
    for (const char* verdict : {"_result", "finalPlus", "finalMinus", "covid19invalid"})
        EXPECT_FALSE(result.contains(tr(verdict))) << verdict;
    EXPECT_TRUE(window->Panel().CurvesShown()) << "its partial curves";
    // The legends name the targets, without a Cq.
    QStringList names;
    const TestPtr& run = stopped.CurTest();
    // Builds the expected legends in channel order and leaves out channels without a target. The
    // equality of the lists also shows that no Cq was put after a name.
    for (AnalizType type : {run->type1, run->type2, run->type3, run->type4})
        if (type != AnalizType::none)
            names << localization->Translate(SelectedDeviceHelpers::TypeNameKey(type));
    EXPECT_EQ(window->Panel().LegendTexts(), names);
    Shot(1366, 768, QStringLiteral("selected_stopped_1366x768.png"));

    // "Why this result?" of the stopped run says how it ended and no verdict; the reasons stay
    // open over updates, close for another device, and give the positive run's rules.
    ASSERT_TRUE(window->Panel().WhyButton().isVisible());
    EXPECT_EQ(window->Panel().WhyButton().text(), tr("why.title"));
    QTest::mouseClick(&window->Panel().WhyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Panel().WhyText(), tr("why.run.aborted"));
    // Moves the virtual time on so that the panel gets its regular updates; the reasons must not
    // close by themselves.
    fleet.timers->Advance(2.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Panel().WhyText(), tr("why.run.aborted"));
    // The reasons belong to one device. Selecting another closes them, and they have to be asked
    // for again with the button.
    Click(positive);
    EXPECT_EQ(window->Panel().WhyText(), QString());
    QTest::mouseClick(&window->Panel().WhyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString why = window->Panel().WhyText();
    // The texts are written out in English, the language a new Localization starts with. The line
    // names the smoothing and its version, so a change of either has to be made here too.
    EXPECT_TRUE(why.contains(QStringLiteral("Smoothing: ChartSmoothQuest, version 1")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Verdict: positive, detected:"))) << why.toStdString();
    Shot(1366, 768, QStringLiteral("selected_why_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("the reasons open at 1366x768"));
}

// The presenters do not read the keyboard themselves but take the state of Control from the core's
// flags. The window has to keep these up to date, and to put them right when it missed a release.
TEST_F(MainWindowTest, ControlKeysReachTheCoreAndShortcutsSizeTheWindow)
{
    Open("sim:1?devices=1&seed=3", 1);
    LogInDirectly();
    CoreDesktop& core = fleet.session->Core();

    // Qt reports the same key code for the left and the right Control, and the window files it
    // under the left one. sendEvent delivers at once, so the flag can be read in the next line.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&window->Grid(), &press);
    EXPECT_TRUE(core.leftControl);
    EXPECT_FALSE(core.rightControl);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&window->Grid(), &release);
    EXPECT_FALSE(core.leftControl);

    // A click without Control clears a flag whose release went elsewhere.
    core.leftControl = true;
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 1u);
    // The click itself carries no Control, and that is what the window can go by.
    Click(*els[0]);
    EXPECT_FALSE(core.leftControl);
    EXPECT_TRUE(els[0]->isSelected);

    // Another size first, so that the call has something to change.
    window->resize(1200, 700);
    window->SetDefaultResolution();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1920, 1080));
    EXPECT_FALSE(window->isFullScreen());
}

// The wizard is walked through twice. On the first device it goes to the end and the run is
// started; on the second it takes a wrong code and the choice of the sample kind and is then left
// with Escape, while the first device runs.
TEST_F(MainWindowTest, NewTestWizardByKeyboardAndMouseStartsTheRun)
{
    localization = std::make_unique<Localization>();
    Open("sim:1?devices=2&seed=3", 2, localization.get());
    LogInDirectly();
    window->activateWindow();
    // The checks for the focus in the name field below need the window to be the active one.
    QApplication::setActiveWindow(window.get());
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 2u);
    GadgetElement& el = *els[0];
    Click(el);
    ASSERT_EQ(window->Panel().Shown(), &el);
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    QPushButton& newTest = window->Panel().NewTestButton();
    ASSERT_TRUE(newTest.isVisible());

    // Escape closes the wizard and the panel comes back.
    QTest::mouseClick(&newTest, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->WizardShown());
    QTest::keyClick(&window->Wizard(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->WizardShown());
    // The screen and its presenter are both asked, as a wizard only hidden would still be active.
    EXPECT_FALSE(fleet.session->Newtest().GetView().active);
    EXPECT_EQ(window->Panel().Shown(), &el) << "Escape in the wizard keeps the selection";

    QTest::mouseClick(&newTest, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->WizardShown());
    Ui::NewtestView& wizard = window->Wizard();
    // A reference and not a copy: the loops below read the presenter's state through it after each
    // step and would never see a change in a copy.
    const NewtestDesktop::View& v = fleet.session->Newtest().GetView();
    const auto shot = [&](const QString& kind) {
        Shot(1366, 768, QStringLiteral("wizard_%1_1366x768.png").arg(kind));
        ExpectWizardFits(*window, kind, 20);
    };
    const auto enter = [&](QWidget* target) {
        QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // Does two things: it lets a kind of slide be pictured once only, and at the end it tells
    // which kinds were met.
    std::set<QString> shots;
    bool started = false;
    // The loop follows the wizard's own state instead of a set list of slides. The limit of 20
    // rounds ends it when a slide will not go on; `started` then stays false and the test fails
    // instead of hanging.
    for (int guard = 0; guard < 20 && v.active; ++guard) {
        // insert answers true only the first time, so the pause is checked and pictured once
        // although many slides begin with one. Next has to be off meanwhile.
        if (v.pauseShown && shots.insert(QStringLiteral("pause")).second) {
            EXPECT_TRUE(wizard.PauseShown());
            EXPECT_FALSE(wizard.NextButton().isEnabled());
            shot(QStringLiteral("pause"));
        }
        // Past the pause and the double-click guard.
        ASSERT_TRUE(fleet.Until([&] { return !v.pauseShown; }, 10));
        // One step beyond the pause: a press that follows too soon is taken for the second half of
        // a double click and ignored.
        ASSERT_TRUE(fleet.Step());
        EXPECT_EQ(wizard.HeaderText(), localization->Translate(v.headerKey));
        if (v.isText) {
            ASSERT_TRUE(wizard.NameEdit().isVisible());
            EXPECT_TRUE(wizard.NameEdit().hasFocus());
            // An empty name must not be accepted, and the slide must stay, since the name is typed
            // into the same field next.
            enter(&wizard.NameEdit()); // nothing typed yet: the message line asks for a name
            EXPECT_FALSE(wizard.MessageText().isEmpty());
            shot(QStringLiteral("name_missing"));
            QTest::keyClicks(&wizard.NameEdit(), QStringLiteral("Sample A"));
            shots.insert(QStringLiteral("name"));
            shot(QStringLiteral("name"));
            enter(&wizard.NameEdit());
        } else if (v.isCodeParser) {
            ASSERT_TRUE(wizard.CodeEdit().isVisible());
            // The code is typed key by key, so the field's own input rules apply as they do for an
            // operator.
            QTest::keyClicks(&wizard.CodeEdit(), kCode);
            shots.insert(QStringLiteral("code"));
            shot(QStringLiteral("code"));
            QTest::mouseClick(&wizard.NextButton(), Qt::LeftButton);
        } else if (v.isSwabUtm) {
            // Whether this slide comes depends on the code. The list of kinds checked after the
            // loop therefore leaves it out, and the second device below makes sure of it.
            ASSERT_TRUE(wizard.SampleKindButton(0).isVisible());
            QTest::mouseClick(&wizard.SampleKindButton(0), Qt::LeftButton);
            EXPECT_TRUE(wizard.SampleKindButton(0).isChecked());
            shots.insert(QStringLiteral("kind"));
            shot(QStringLiteral("kind"));
            // The Enter goes to the wizard itself and not to a field; it has to work on slides
            // without any input too.
            enter(&wizard);
        } else if (v.isFinal) {
            EXPECT_TRUE(v.isAcceptParams);
            shots.insert(QStringLiteral("final"));
            shot(QStringLiteral("final"));
            QTest::mouseClick(&wizard.NextButton(), Qt::LeftButton);
            // Set only on the last slide, so it tells a wizard that was finished from one that
            // merely closed.
            started = true;
        } else {
            EXPECT_FALSE(wizard.BodyText().isEmpty());
            if (shots.insert(QStringLiteral("step")).second)
                shot(QStringLiteral("step"));
            // Alternately by key and by mouse.
            if (guard % 2 == 0)
                enter(&wizard);
            else
                QTest::mouseClick(&wizard.NextButton(), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(started);
    // Proves that the loop really went through these slides; a wizard that skipped one would
    // otherwise pass unnoticed.
    for (const char* kind : {"pause", "step", "name", "code", "final"})
        EXPECT_TRUE(shots.count(QString::fromLatin1(kind))) << kind;
    ASSERT_FALSE(v.active);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->WizardShown());
    ASSERT_TRUE(el.CurTest());
    // The name typed in the wizard must arrive in the device's test, where it is kept as the
    // cartridge ID.
    EXPECT_EQ(el.CurTest()->cartridgeID, QStringLiteral("Sample A"));

    // The desktop's start makes the device ready; Start all starts it.
    ASSERT_TRUE(fleet.Until([&] { return el.deviceStatus.status == DeviceStatus::Ready; }));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    ASSERT_TRUE(fleet.Until([&] { return VirtualFleet::Running(el); }));
    EXPECT_TRUE(window->Panel().StateText().contains(
        localization->Translate(QStringLiteral("In progress"))))
        << window->Panel().StateText().toStdString();

    // The other device with a code of four targets: a wrong code first, then the sample-kind
    // choice.
    Click(*els[1]);
    ASSERT_EQ(window->Panel().Shown(), els[1]);
    QTest::mouseClick(&window->Panel().NewTestButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->WizardShown());
    // Goes on only as far as the slide with the sample kinds; six rounds are the limit, and the
    // ASSERT after the loop fails if it was not reached.
    for (int guard = 0; guard < 6 && v.active && !v.isSwabUtm; ++guard) {
        ASSERT_TRUE(fleet.Until([&] { return !v.pauseShown; }, 10));
        ASSERT_TRUE(fleet.Step());
        if (v.isText) {
            QTest::keyClicks(&wizard.NameEdit(), QStringLiteral("Sample B"));
            enter(&wizard.NameEdit());
        } else if (v.isCodeParser) {
            QTest::keyClicks(&wizard.CodeEdit(), QStringLiteral("99"));
            // The wrong code must keep the wizard where it is and say so; it is tried in the same
            // round as the right one, without another pause between them.
            enter(&wizard.CodeEdit());
            EXPECT_FALSE(wizard.MessageText().isEmpty()) << "a wrong code says so";
            shot(QStringLiteral("code_wrong"));
            // Typed keys are added to what stands in the field, so the wrong digits have to go
            // before the right code is entered.
            wizard.CodeEdit().clear();
            QTest::keyClicks(&wizard.CodeEdit(), QStringLiteral("0213"));
            enter(&wizard.CodeEdit());
        } else {
            enter(&wizard);
        }
    }
    ASSERT_TRUE(v.isSwabUtm);
    // Again one step past the double-click guard. Otherwise the Enter below could be ignored for
    // that reason, and the check would prove nothing about the choice that is still to be made.
    ASSERT_TRUE(fleet.Step());
    enter(&wizard);
    EXPECT_TRUE(v.isSwabUtm) << "Next waits for a choice";
    QTest::mouseClick(&wizard.SampleKindButton(1), Qt::LeftButton);
    // Choosing one kind must release the other: the two buttons exclude each other.
    EXPECT_TRUE(wizard.SampleKindButton(1).isChecked());
    EXPECT_FALSE(wizard.SampleKindButton(0).isChecked());
    shot(QStringLiteral("kind"));
    QTest::mouseClick(&wizard.NextButton(), Qt::LeftButton);
    EXPECT_FALSE(v.isSwabUtm);
    // Leaves the wizard before its last slide, so the second device is not started.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->WizardShown());
    EXPECT_TRUE(VirtualFleet::Running(el)) << "closing the other wizard leaves the run alone";
}

// Twelve columns shown; the simulated fleet fills eleven of them (its heated devices take a
// column each).
TEST_F(MainWindowTest, IdleCyclesOfAFullGridRepaintNothingAndOneChangeRepaintsOneCell)
{
    Open("sim:3?devices=8&seed=2", 12);
    LogInDirectly();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    // Three masters times eight devices; spread over the columns they leave part of the
    // twelve-column grid empty.
    ASSERT_EQ(els.size(), 24u);
    // Let the last changes of the start-up settle.
    ASSERT_TRUE(fleet.Step());
    ASSERT_TRUE(fleet.Step());
    QCoreApplication::processEvents();

    PaintCounter counter;
    // One counter for all cells, so a repaint anywhere in the grid adds to the same number. Qt
    // drops the filters by itself when the counter is destroyed at the end of the test.
    for (const auto& [key, el] : fleet.session->Clusters().CurrentGadgets())
        CellOf(*el).installEventFilter(&counter);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fleet.Step());
    // A widget's update() only queues its repaint. The events are handled before the count is
    // read, so a queued paint cannot be missed.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    const GadgetElement& target = *els[7];
    std::string error;
    ASSERT_TRUE(fleet.sim->InsertCartridge(Unlisted(target.master_uid), target.nAddress,
                                           AssayStatus::Rejected, &error))
        << error;
    ASSERT_TRUE(fleet.Until([&] { return target.GetView().cartridgeSign; }));
    QCoreApplication::processEvents();
    // At least one, or the change is not on screen; two at most, over all cells together. A
    // repaint of the whole grid would bring one for each visible cell and go far beyond that.
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 2);
    // The pictures come after the counting, because a new size repaints every visible cell.
    Shot(1920, 1080, QStringLiteral("main_12x8_1920x1080.png"));
    Shot(1366, 768, QStringLiteral("main_12x8_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("12 columns at 1366x768"));
}

// Twelve columns taken and one standalone master more: the header says which master has no
// column and how many of its devices are followed off the grid.
TEST_F(MainWindowTest, TheHeaderNamesAMasterWithoutAColumn)
{
    Open("sim:12?devices=1&standalone=1&seed=3", 12);
    LogInDirectly();
    // The simulator lists the standalone master last. It is the thirteenth for twelve columns and
    // therefore the one left over.
    const std::string extra = fleet.sim->ListSerials().back();
    // Waits for the presenter to notice that no column is free; the header takes its text from
    // there on the next refresh.
    ASSERT_TRUE(fleet.Until([&] { return !fleet.session->Clusters().UnplacedMasters().empty(); }));
    QCoreApplication::processEvents();
    window->RefreshNow();
    EXPECT_TRUE(window->ConnectionText().contains(
        QStringLiteral("Master %1 has no free column: 1 devices followed off the grid")
            .arg(QString::fromStdString(extra))))
        << window->ConnectionText().toStdString();
    ExpectLayoutFits(QStringLiteral("a master without a column at 1366x768"));
}

// A master unplugged mid-run: its devices stay in their cells, greyed and marked, and the
// header says which master is missing and since when; once it is back the marks go.
TEST_F(MainWindowTest, ALostMastersColumnStaysMarkedAndTheHeaderNamesTheMaster)
{
    Open("sim:3?devices=4&seed=3", 8);
    LogInDirectly();
    std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 12u);
    const std::string master = fleet.sim->ListSerials().front();
    std::vector<GadgetElement*> away;
    // Collected by master and not by column, since a heated device of the same master stands in
    // another column. All four must be marked.
    for (GadgetElement* el : els)
        if (Unlisted(el->master_uid) == master)
            away.push_back(el);
    ASSERT_EQ(away.size(), 4u);
    ASSERT_TRUE(fleet.Prepare(away));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    QTest::mouseClick(&window->StartAllButton(), Qt::LeftButton);
    // Each of the four has to be in the middle of its run, because the label checked below puts
    // the lost connection before the state "In progress".
    ASSERT_TRUE(fleet.Until([&] {
        for (const GadgetElement* el : away)
            if (!VirtualFleet::Running(*el) || el->deviceStatus.uCntPoints < 20)
                return false;
        return true;
    }));

    ASSERT_TRUE(fleet.sim->Unplug(master));
    ASSERT_TRUE(fleet.Until([&] {
        return std::all_of(away.begin(), away.end(),
                           [](const GadgetElement* el) { return el->GetView().connectionLost; });
    }));
    // Some further cycles with the master away: the mark and the last known state have to stay and
    // not fade after the first report.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(fleet.Step());
    QCoreApplication::processEvents();
    Shot(1366, 768, QStringLiteral("lost_master_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("a lost master at 1366x768"));
    // Only the part before the time is compared, as the moment of the loss follows it.
    EXPECT_TRUE(window->ConnectionText().contains(
        QStringLiteral("Master %1 lost since ").arg(QString::fromStdString(master))))
        << window->ConnectionText().toStdString();
    for (const GadgetElement* el : away) {
        SCOPED_TRACE(el->uid.toStdString());
        EXPECT_TRUE(CellOf(*el).isVisible());
        // Two lines: the mark first, then the last state known before the loss, so the operator
        // still sees that a run was going on.
        EXPECT_EQ(CellOf(*el).Label(), QStringLiteral("Connection lost\nIn progress"));
    }

    ASSERT_TRUE(fleet.sim->Replug(master));
    // Running alone would be true already during the absence, because the old state is kept. Only
    // together with isOnline does it show that the device reports again.
    ASSERT_TRUE(fleet.Until([&] {
        // The last state is kept while away: back means online again.
        return std::all_of(away.begin(), away.end(), [](const GadgetElement* el) {
            return el->isOnline && VirtualFleet::Running(*el);
        });
    }));
    QCoreApplication::processEvents();
    window->RefreshNow();
    EXPECT_FALSE(window->ConnectionText().contains(QStringLiteral("lost since")));
    // The mark has to disappear completely and leave the plain state, as the runs went on without
    // the connection.
    for (const GadgetElement* el : away)
        EXPECT_EQ(CellOf(*el).Label(), QStringLiteral("In progress"));
    Shot(1366, 768, QStringLiteral("lost_master_back_1366x768.png"));
}

// The demo's panel steers the simulated fleet: the device selected in the grid becomes its
// target, and an error raised there shows in the grid and the panel.
TEST_F(MainWindowTest, SimulatorDockRaisesAnErrorOnTheSelectedDevice)
{
    Open("sim:2?devices=2&seed=3", 4);
    LogInDirectly();
    // The window is the dock's parent and deletes it, so the test keeps only a plain pointer.
    auto* dock = new Ui::SimulatorDock(fleet.sim, nullptr, window.get());
    // The dock does not know the grid and asks through this function when it needs the selected
    // device. Without a single selected device the answer is empty; otherwise it is the
    // simulator's serial and the address.
    dock->selectedDevice = [this]() -> std::optional<std::pair<std::string, int>> {
        const GadgetElement* el = fleet.session->Clusters().SingleSelected();
        if (!el)
            return std::nullopt;
        return std::make_pair(Unlisted(el->master_uid), static_cast<int>(el->nAddress));
    };
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 4u);
    GadgetElement& target = *els[1];
    Click(target);
    ASSERT_EQ(fleet.session->Clusters().SingleSelected(), &target);

    // Finds a button by its caption, as the dock offers no access to each of them. A caption that
    // does not exist gives false, so the ASSERT at the call fails instead of nothing being
    // pressed.
    const auto press = [dock](const QString& text) {
        for (QPushButton* b : dock->findChildren<QPushButton*>())
            if (b->text() == text) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
    // The order matters: the error goes to the dock's target, so the target must be taken over
    // from the grid before the error is raised.
    ASSERT_TRUE(press(QStringLiteral("Use selected device")));
    EXPECT_TRUE(dock->Outcome().contains(QString::fromStdString(Unlisted(target.master_uid))))
        << dock->Outcome().toStdString();
    ASSERT_TRUE(press(QStringLiteral("Raise error")));
    EXPECT_TRUE(dock->Outcome().startsWith(QStringLiteral("Error raised")))
        << dock->Outcome().toStdString();
    // The dock reports at once what it told the simulator; the session finds the error only in a
    // later cycle.
    ASSERT_TRUE(fleet.Until([&] { return target.deviceStatus.status == DeviceStatus::Error; }));
    EXPECT_EQ(target.GetView().background, GadgetElement::Colour::Red);
    EXPECT_TRUE(window->Panel().StateText().contains(QStringLiteral("Error")))
        << window->Panel().StateText().toStdString();
    Shot(1920, 1080, QStringLiteral("demo_dock_1920x1080.png"));
    Shot(1366, 768, QStringLiteral("demo_dock_1366x768.png"));
}

// The header's chooser switches the whole window to German and back at run time, and the
// choice is stored for the next start.
TEST_F(MainWindowTest, LanguageChooserRetranslatesTheWindowAndStoresTheChoice)
{
    localization = std::make_unique<Localization>();
    ASSERT_EQ(localization->Language(), Localization::kEnglish);
    Open("sim:2?devices=2&seed=3", 3, localization.get());
    LogInDirectly();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 4u);
    // Only the second device is prepared. The first stays untouched, so its cell and the panel
    // keep saying "Available", the state whose translations are compared below.
    ASSERT_TRUE(fleet.Prepare({els[1]}));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isEnabled(); }));
    Click(*els[0]);
    ASSERT_EQ(window->Panel().Shown(), els[0]);

    QComboBox* chooser = window->LanguageChooser();
    // The chooser comes as a pointer and may be missing, so it is checked before its first use.
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->count(), 5);
    EXPECT_EQ(chooser->currentData().toString(), QStringLiteral("en"));
    // Entries are looked up by the language code they carry, so their order in the list is free.
    // Each language is called by its own name, whatever language the window is in.
    EXPECT_EQ(chooser->itemText(chooser->findData(QStringLiteral("pt"))),
              QStringLiteral("Português"));
    EXPECT_EQ(chooser->itemText(chooser->findData(QStringLiteral("de"))),
              QStringLiteral("Deutsch"));
    EXPECT_EQ(chooser->itemText(chooser->findData(QStringLiteral("ja"))), QStringLiteral("日本語"));
    Ui::ClusterGridWidget& grid = window->Grid();
    const std::size_t emptyColumn = 2; // two masters fill the first two columns
    // Held through all the changes of language: the texts are exchanged in the same widget and the
    // grid does not build its cells anew.
    const Ui::GadgetElementView& cell = CellOf(*els[0]);
    // Takes one text from each area: the header, the log-in screen, the grid's corner, an empty
    // column, a cell, the panel and the connection line. An area left out of a language change
    // shows up here. The log-in screen counts although it is hidden, since a log-out brings it
    // back.
    const auto expectTexts = [&](const char* startAll, const char* logIn, const char* corner,
                                 const char* columnTip, const char* available,
                                 const char* connected) {
        EXPECT_EQ(window->StartAllButton().text(), QString::fromUtf8(startAll));
        EXPECT_EQ(window->Login().LoginButton().text(), QString::fromUtf8(logIn));
        EXPECT_EQ(grid.Corner().text(), QString::fromUtf8(corner));
        EXPECT_EQ(grid.ColumnHeader(emptyColumn).toolTip(), QString::fromUtf8(columnTip));
        EXPECT_EQ(cell.Label(), QString::fromUtf8(available));
        EXPECT_TRUE(window->Panel().StateText().contains(QString::fromUtf8(available)))
            << window->Panel().StateText().toStdString();
        EXPECT_TRUE(window->ConnectionText().contains(QString::fromUtf8(connected)))
            << window->ConnectionText().toStdString();
    };
    {
        SCOPED_TRACE("English");
        expectTexts("Start all", "Log in", "All", "Select this column", "Available",
                    "Connected: 2 masters, 4 devices");
    }

    // Setting the index emits currentIndexChanged but not activated, so the chooser has to act on
    // the change itself and not only on a pick by the user.
    chooser->setCurrentIndex(chooser->findData(QStringLiteral("de")));
    QCoreApplication::processEvents();
    EXPECT_EQ(localization->Language(), QStringLiteral("de"));
    {
        SCOPED_TRACE("German");
        expectTexts("Alle starten", "Anmelden", "Alle", "Diese Spalte auswählen", "Verfügbar",
                    "Verbunden: 2 Master, 4 Geräte");
        EXPECT_EQ(window->StopAllButton().text(), QStringLiteral("Alle stoppen"));
        // The name of a language does not change with the window's language, so an operator can
        // always find the way back.
        EXPECT_EQ(chooser->itemText(chooser->findData(QStringLiteral("en"))),
                  QStringLiteral("English"));
    }
    // The settings keep a word of their own for each language and not the code "de". The spelling
    // is part of the stored format: another one would no longer match what is on disk.
    EXPECT_EQ(fleet.store->basicParamsData.param_selectedLang, QStringLiteral("Deutch"));
    {
        // Saved: a new start reads it.
        MainDataStorage reread(
            {dir.path() + QStringLiteral("/data"), QuenrixUtils::GetMd5Hash(kPassword), true, {}});
        // A second storage opened on the same folder reads what was written to disk, which the
        // running one could not prove from its memory. The folder and the password's hash have to
        // be those of the fleet.
        ASSERT_TRUE(reread.Init());
        EXPECT_EQ(reread.basicParamsData.param_selectedLang, QStringLiteral("Deutch"));
    }
    Shot(1920, 1080, QStringLiteral("main_de_1920x1080.png"));
    ExpectLayoutFits(QStringLiteral("German at 1920x1080"));
    Shot(1366, 768, QStringLiteral("main_de_1366x768.png"));
    ExpectLayoutFits(QStringLiteral("German at 1366x768"));

    // A change from elsewhere reaches the chooser too.
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("ja")));
    EXPECT_EQ(chooser->currentData().toString(), QStringLiteral("ja"));
    EXPECT_EQ(window->StartAllButton().text(), QStringLiteral("すべて開始"));
    // The options in Japanese: every caption readable at both sizes.
    QTest::mouseClick(&window->OptionsButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->OptionsShown());
    EXPECT_EQ(window->OptionsScreen().HeaderTitle().text(), localization->Translate("Options"));
    // The size is set by Shot and then measured, the large one first. Japanese is the language
    // here because its captions differ most in shape from the English ones.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        Shot(width, height, QStringLiteral("options_ja_%1.png").arg(size));
        ExpectOptionsFits(*window, size);
    }
    QTest::mouseClick(&window->OptionsScreen().CloseButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->OptionsShown());
    // The options deselected the device and the next pass fills the cluster view again.
    ASSERT_TRUE(fleet.Until([&] {
        // The presenter and the cell are both awaited: the first gets its device back with the
        // pass, the second its text with the refresh that follows.
        return els[0]->GetView().labelKey == QStringLiteral("Available")
               && CellOf(*els[0]).Label() == localization->Translate("Available");
    }));
    Click(*els[0]);

    chooser->setCurrentIndex(chooser->findData(QStringLiteral("en")));
    QCoreApplication::processEvents();
    EXPECT_EQ(localization->Language(), QStringLiteral("en"));
    EXPECT_EQ(fleet.store->basicParamsData.param_selectedLang, QStringLiteral("English"));
    {
        SCOPED_TRACE("English again");
        // The same texts as at the start, so nothing may remain from German or Japanese after two
        // changes.
        expectTexts("Start all", "Log in", "All", "Select this column", "Available",
                    "Connected: 2 masters, 4 devices");
    }
}

// The options' "por" button switches the whole window to Portuguese and stores the choice; the
// grid, the options and the wizard's first slide keep their texts readable at both sizes.
TEST_F(MainWindowTest, PortugueseThroughTheOptionsPorButtonFitsAtBothMonitorSizes)
{
    localization = std::make_unique<Localization>();
    Open("sim:2?devices=2&seed=3", 3, localization.get());
    LogInDirectly();
    const std::vector<GadgetElement*> els = fleet.AllAvailable();
    ASSERT_EQ(els.size(), 4u);
    ASSERT_TRUE(fleet.Prepare({els[1]}));
    ASSERT_TRUE(fleet.Until([&] { return window->StartAllButton().isVisible(); }));
    Click(*els[0]);
    ASSERT_EQ(window->Panel().Shown(), els[0]);

    QTest::mouseClick(&window->OptionsButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->OptionsShown());
    Ui::OptionsView& options = window->OptionsScreen();
    QPushButton* por = nullptr;
    // The language buttons share one object name and differ in their property "button", so the
    // right one is picked by that and not by its caption.
    for (QPushButton* b : options.findChildren<QPushButton*>(QStringLiteral("languageButton")))
        if (b->property("button").toString() == QStringLiteral("por"))
            por = b;
    ASSERT_TRUE(por);
    EXPECT_EQ(por->text(), QStringLiteral("Português"));
    // Not chosen while the window is English. The same check after the click expects the opposite,
    // so the mark is shown to follow the language.
    EXPECT_FALSE(por->isChecked());
    QTest::mouseClick(por, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(localization->Language(), QStringLiteral("pt"));
    EXPECT_TRUE(por->isChecked());
    // The options stay open during the change, and their own title must turn over at once, like
    // the header's button behind them.
    EXPECT_EQ(options.HeaderTitle().text(), QStringLiteral("Opções"));
    EXPECT_EQ(window->OptionsButton().text(), QStringLiteral("Opções"));
    // The language was changed in the options, and the header's chooser has to follow it without
    // being touched.
    EXPECT_EQ(window->LanguageChooser()->currentData().toString(), QStringLiteral("pt"));
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        Shot(width, height, QStringLiteral("options_pt_%1.png").arg(size));
        ExpectOptionsFits(*window, size);
    }
    QTest::mouseClick(&options.CloseButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->OptionsShown());
    {
        MainDataStorage reread(
            {dir.path() + QStringLiteral("/data"), QuenrixUtils::GetMd5Hash(kPassword), true, {}});
        ASSERT_TRUE(reread.Init());
        // As with German, the stored word differs from the code: "Portuguese" on disk, "pt" in the
        // program.
        EXPECT_EQ(reread.basicParamsData.param_selectedLang, QStringLiteral("Portuguese"));
    }

    EXPECT_EQ(window->StartAllButton().text(), QStringLiteral("Iniciar todos"));
    EXPECT_EQ(window->Grid().Corner().text(), QStringLiteral("Todos"));
    // The cluster view was re-initialised by the language change: the next pass fills it.
    EXPECT_TRUE(fleet.Until([&] {
        return CellOf(*els[0]).Label() == QStringLiteral("Disponível");
    })) << CellOf(*els[0]).Label().toStdString();
    Click(*els[0]); // the options screen deselected it
    ASSERT_EQ(window->Panel().Shown(), els[0]);
    EXPECT_TRUE(window->ConnectionText().contains(QStringLiteral("Ligado")))
        << window->ConnectionText().toStdString();
    // Measured only now, with the device selected again, so that the panel is filled with its
    // Portuguese texts.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        Shot(width, height, QStringLiteral("main_pt_%1.png").arg(size));
        ExpectLayoutFits(QStringLiteral("Portuguese at ") + size);
    }

    QTest::mouseClick(&window->Panel().NewTestButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->WizardShown());
    // The wizard stays open on its first slide while the size changes, so the slide also has to
    // adapt from the large window to the small one.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        Shot(width, height, QStringLiteral("wizard_pt_first_%1.png").arg(size));
        ExpectWizardFits(*window, QStringLiteral("first slide at ") + size, 20);
    }
    EXPECT_EQ(window->Wizard().NextButton().text(), QStringLiteral("Seguinte"));
}

// F1 opens the about box: the product word and the version the window was given, in the
// operator's language; the window goes on working behind it.
TEST_F(MainWindowTest, F1ShowsTheAboutBoxWithTheVersion)
{
    localization = std::make_unique<Localization>();
    // Chosen before the window exists, so this also covers a window that starts in another
    // language and does not switch to it.
    ASSERT_TRUE(localization->SetLanguage(QStringLiteral("de")));
    // The fixture's Open has no place for a version, so its steps are repeated here with the
    // option added.
    ASSERT_TRUE(fleet.Open("sim:1?devices=2", dir.path(), 1, localization->TranslateFunction()));
    Ui::MainWindow::Options options;
    options.localization = localization.get();
    options.version = QStringLiteral("9.8.7");
    ui.Open(*fleet.session, options);
    // Nobody has logged in: the about box has to open from the log-in screen too.
    QTest::keyClick(window.get(), Qt::Key_F1);
    QCoreApplication::processEvents();
    // The box must not block, or the test would never get beyond the key press. It is found under
    // the window by its object name.
    auto* box = window->findChild<QMessageBox*>(QStringLiteral("about"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Über Quenrix"));
    EXPECT_EQ(box->text(), window->AboutText());
    // The start of the text is fully laid down, the product word and then the version on a line of
    // its own. The version is one made up for the test, so it can only have come through the
    // options.
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Quenrix\nVersion 9.8.7\n")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("Bedienanwendung für Quenrix-Testgeräte")));
    // Closed here, so that no box is open when TearDown closes the window.
    box->close();
}

} // namespace
} // namespace Quenrix::UiTest
