// The options screen and the manual-distribution panel in the main window, over a real
// desktop session on the simulated fleet and virtual time: opened by mouse and keyboard,
// settings reaching the saved store, the results folder through the chooser seam, the
// administrator's account list, the hidden debug switch, and a master's column and a device
// dragged with real mouse events. Screenshots go to QX_UI_OUTPUT_DIR.
#include "ui/screens/OptionsView.h"
#include "app/cluster/OptionsManualDistrib.h"
#include "app/screens/options/OptionsDesktop.h"
#include "app/services/Localization.h"
#include "ui/cluster/GadgetElementView.h"
#include "ui/cluster/ManualDistributionView.h"
#include "ui/window/LoginView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/UsersHost.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/Accounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix::UiTest {
namespace {

// Any failed assertion here leaves only this helper, so the calling test carries on and its next
// check fails too. Pending events are processed before returning, so callers can assert on the
// result of the click straight away.
void ClickOn(QWidget& w)
{
    ASSERT_TRUE(w.isVisible()) << w.objectName().toStdString();
    // A check box takes clicks on its box and caption, not on the room beside them.
    const QPoint at = qobject_cast<QCheckBox*>(&w) ? QPoint(12, w.height() / 2) : w.rect().center();
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// The settings as a new start reads them.
BasicParamsData Reread(const QString& folder)
{
    // A second store is opened on the same data folder, so the values come from disk and not from
    // the memory of `fleet.store`. Tests compare the two to tell a setting that was merely changed
    // from one that was saved.
    MainDataStorage store(
        {folder + QStringLiteral("/data"), QuenrixUtils::GetMd5Hash(kPassword), true, {}});
    // EXPECT is needed because an ASSERT macro returns without a value and does not compile in a
    // function that returns data.
    EXPECT_TRUE(store.Init());
    return store.basicParamsData;
}

// Fixture for the options tests. `SetUp` opens no fleet, because each test picks its own simulated
// devices and column count; most call `Open` and then `LogIn`, and reach the screen through
// `Screen()`. Helpers that use `window` need `Open` to have succeeded first.
class OptionsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_options");
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // The window goes first because it was opened on the fleet's session, then the fleet, and
        // the localization last, since both were given access to it in `Open`.
        ui.Close();
        fleet.Close();
        localization.reset();
    }

    // The localization must exist before the rest: the fleet receives its translate function and
    // the window a raw pointer to it. If the fleet does not open, the assertion returns before a
    // window is made.
    void Open(const std::string& uri, int numClusters)
    {
        localization = std::make_unique<Localization>();
        ASSERT_TRUE(fleet.Open(uri, dir.path(), numClusters, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
    }

    // `users->Show()` comes before the credentials are entered, which lets a test change accounts
    // without pressing the log-out button, as the account test does when it goes from "Admin" to
    // "nurse".
    void LogIn(const QString& name, const QString& password)
    {
        users->Show();
        QCoreApplication::processEvents();
        ui.LogIn(name, password);
        QCoreApplication::processEvents();
    }

    Ui::OptionsView& Screen() { return window->OptionsScreen(); }

    // The new size stays in force after the picture is taken, so a following `ExpectFits` measures
    // the layout at that size. Events are processed between resize and grab so that the layout has
    // settled.
    QImage Shot(int width, int height, const QString& file)
    {
        window->resize(width, height);
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        EXPECT_TRUE(image.save(OutputPath(file))) << file.toStdString();
        return image;
    }

    // Everything shown on the options screen lies inside the window and its captions fit.
    void ExpectFits(const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        QWidget& screen = Screen();
        for (const QPushButton* b : screen.findChildren<QPushButton*>()) {
            // Widgets on closed pages or in hidden groups are skipped, since their sizes need not
            // reflect the current layout.
            if (!b->isVisible())
                continue;
            // The caption needs its text width plus 16 pixels: a text 100 pixels wide requires a
            // button of at least 116.
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16)
                << b->text().toStdString();
        }
        for (const QCheckBox* c : screen.findChildren<QCheckBox*>()) {
            if (!c->isVisible())
                continue;
            // A check box needs more room than its text because the box itself stands beside it; a
            // 100 pixel caption requires at least 120.
            EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 20)
                << c->text().toStdString();
        }
        // The screen's own rectangle starts at its own origin, so it is moved into window
        // coordinates before the two are compared. One edge outside the window is enough to fail.
        const QRect area(screen.mapTo(window.get(), QPoint(0, 0)), screen.size());
        EXPECT_TRUE(window->rect().contains(area));
    }

    // Declared first and therefore destroyed last, so the folder outlives the members that work
    // with files in it.
    QTemporaryDir dir;
    VirtualFleet fleet;
    std::unique_ptr<Localization> localization;
    LoginWindow ui;
    // Short names for the members of `ui`. They are references, so they follow whatever `ui` holds
    // at the moment, and they must stay declared after `ui` because they bind to it during
    // construction.
    std::unique_ptr<UsersManagementDesktop>& users = ui.users;
    std::unique_ptr<Ui::MainWindow>& window = ui.window;
};

// Covers when each kind of setting is saved: toggles at once, the smoothing algorithm, the column
// count and the language on closing. The steps build on each other, so the order matters.
TEST_F(OptionsViewTest, OpensByMouseAndKeyboardAndTheSettingsReachTheSavedStore)
{
    // Starting with two columns makes the later change to three visible in both the store and the
    // cluster view.
    Open("sim:1?devices=2&seed=3", 2);
    LogIn(QStringLiteral("Admin"), kPassword);

    ClickOn(window->OptionsButton());
    ASSERT_TRUE(window->OptionsShown());
    EXPECT_TRUE(fleet.session->OptionsShown());
    EXPECT_TRUE(fleet.session->SelectedHost().OptionsShown());

    // A toggle is saved at once.
    QCheckBox* saveAll = Screen().Toggle(QStringLiteral("saveAllTests"));
    ASSERT_TRUE(saveAll);
    // The click inverts the toggle, so the checks below only mean something if it starts off.
    ASSERT_FALSE(fleet.store->basicParamsData.saveAllTests);
    ClickOn(*saveAll);
    EXPECT_TRUE(saveAll->isChecked());
    EXPECT_TRUE(fleet.store->basicParamsData.saveAllTests);
    EXPECT_TRUE(Reread(dir.path()).saveAllTests);

    // The three-covid rule is saved at once; the algorithm lives for the process and is
    // stored when the screen closes.
    auto* threeCovid = Screen().findChild<QPushButton*>(QStringLiteral("threeCovidNew"));
    auto* algorithm = Screen().findChild<QPushButton*>(QStringLiteral("algSwitcher"));
    ASSERT_TRUE(threeCovid && algorithm);
    ClickOn(*threeCovid);
    EXPECT_EQ(Reread(dir.path()).isThreeCovidNew, 1);
    EXPECT_EQ(threeCovid->text(), localization->Translate(QStringLiteral("three covid 1")));
    ClickOn(*algorithm);
    // One click moves the algorithm from 0 to 1 in the running session, while the file still holds
    // 0. The file is read again after the screen closes, and then it must hold 1.
    EXPECT_EQ(fleet.session->OptionsHost().CurAlgor(), 1);
    EXPECT_EQ(algorithm->text(), localization->Translate(QStringLiteral("_math")));
    EXPECT_EQ(Reread(dir.path()).curSmoothAlg, 0);

    // A number that cannot be read keeps the screen open; a readable one is clamped and saved.
    QLineEdit* columns = Screen().NumberInput(QStringLiteral("numClusters"));
    ASSERT_TRUE(columns);
    // Selecting the old text makes the typed keys replace it; otherwise they would be added to the
    // number already there.
    columns->selectAll();
    QTest::keyClicks(columns, QStringLiteral("3x"));
    ClickOn(Screen().CloseButton());
    EXPECT_TRUE(window->OptionsShown());
    // The tooltip carries the complaint about the unreadable "3x". It has to disappear as soon as
    // the text becomes readable, before any attempt to close.
    EXPECT_FALSE(columns->toolTip().isEmpty());
    columns->selectAll();
    QTest::keyClicks(columns, QStringLiteral("3"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(columns->toolTip().isEmpty());
    ClickOn(Screen().CloseButton());
    EXPECT_FALSE(window->OptionsShown());
    EXPECT_TRUE(window->OnWorkingScreen());
    EXPECT_EQ(fleet.store->basicParamsData.numClusters, 3);
    EXPECT_EQ(Reread(dir.path()).numClusters, 3);
    EXPECT_EQ(Reread(dir.path()).curSmoothAlg, 1);
    // The cluster view follows the new count when the screen is left.
    EXPECT_TRUE(fleet.session->Clusters().Column(2).GetView().visible);
    // Column indexes start at 0, so a count of 3 shows columns 0 to 2 and leaves index 3 hidden.
    EXPECT_FALSE(fleet.session->Clusters().Column(3).GetView().visible);

    // Keyboard: Ctrl+O opens it, the focused close button closes it with Space.
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->OptionsShown());
    // `keyClick` sends the key straight to the widget it is given, so this focus check is what
    // shows that Space pressed by a real user would reach the close button.
    ASSERT_TRUE(Screen().CloseButton().hasFocus());
    QTest::keyClick(&Screen().CloseButton(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->OnWorkingScreen());

    // The language buttons retranslate the window; the choice is saved when it closes.
    ClickOn(window->OptionsButton());
    // The language buttons share one object name and are told apart by their "code" property.
    QPushButton* german = nullptr;
    for (QPushButton* b : Screen().findChildren<QPushButton*>(QStringLiteral("languageButton")))
        if (b->property("code").toString() == QStringLiteral("de"))
            german = b;
    ASSERT_TRUE(german);
    ClickOn(*german);
    EXPECT_EQ(localization->Language(), QStringLiteral("de"));
    // The German words are written out here because a comparison with `Translate` would also pass
    // if both sides had stayed in the old language.
    EXPECT_EQ(Screen().HeaderTitle().text(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(window->OptionsButton().text(), QStringLiteral("Einstellungen"));
    EXPECT_TRUE(german->isChecked());
    Shot(1920, 1080, QStringLiteral("options_admin_de_1920x1080.png"));
    ExpectFits(QStringLiteral("German at 1920x1080"));
    ClickOn(Screen().CloseButton());
    // The saved value is the name "Deutch", not the code "de" that the button and the localization
    // use.
    EXPECT_EQ(Reread(dir.path()).param_selectedLang, QStringLiteral("Deutch"));
}

// Replaces the folder dialog with a function, then tries a usable folder, a missing one and a
// cancelled choice. Only the first may alter the stored path.
TEST_F(OptionsViewTest, ResultsFolderIsChosenThroughTheSeamAndAnUnusableOneIsRefused)
{
    Open("sim:1?devices=1&seed=3", 1);
    LogIn(QStringLiteral("Admin"), kPassword);
    ClickOn(window->OptionsButton());
    const QString before = fleet.store->basicParamsData.savePath;
    QDir().mkpath(before);

    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    QString title, start;
    QString answer = chosen.path();
    // The function captures by reference: it records the title and start folder it was called
    // with, and returns whatever `answer` holds at that time. Changing `answer` is therefore
    // enough to prepare the next click.
    Screen().chooseFolder = [&](const QString& t, const QString& s) {
        title = t;
        start = s;
        return answer;
    };
    ClickOn(Screen().ChooseFolderButton());
    EXPECT_EQ(title, QStringLiteral("Quenrix Results"));
    EXPECT_EQ(start, before);
    // The store and the label hold the path in cleaned form, so the expected value is cleaned as
    // well before comparing.
    const QString clean = QDir::cleanPath(chosen.path());
    EXPECT_EQ(fleet.store->basicParamsData.savePath, clean);
    EXPECT_EQ(Reread(dir.path()).savePath, clean);
    EXPECT_EQ(Screen().FolderText().text(), clean);

    // A folder that does not exist is refused with a message; a cancelled chooser changes
    // nothing.
    answer = chosen.path() + QStringLiteral("/missing");
    ClickOn(Screen().ChooseFolderButton());
    EXPECT_EQ(fleet.store->basicParamsData.savePath, clean);
    const QString refused = localization->Translate(QStringLiteral("Folder not usable"));
    // The refusal is looked for by its text among the visible labels, so the test does not depend
    // on which label shows it.
    const auto labels = Screen().findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
        return l->isVisible() && l->text() == refused;
    }));
    answer.clear();
    ClickOn(Screen().ChooseFolderButton());
    EXPECT_EQ(fleet.store->basicParamsData.savePath, clean);
}

// Takes one account through its life: created by the administrator, refused as a duplicate, given
// a new password, then used to log in as an operator. The list order, "Admin" first and "nurse"
// second, is relied on by index throughout.
TEST_F(OptionsViewTest, AdministratorAddsAnAccountAndAnOperatorSeesNoAccountList)
{
    Open("sim:1?devices=2&seed=3", 2);
    LogIn(QStringLiteral("Admin"), kPassword);
    ClickOn(window->OptionsButton());
    ASSERT_TRUE(Screen().UsersButton().isVisible());
    Shot(1920, 1080, QStringLiteral("options_admin_1920x1080.png"));
    ExpectFits(QStringLiteral("admin at 1920x1080"));
    Shot(1366, 768, QStringLiteral("options_admin_1366x768.png"));
    ExpectFits(QStringLiteral("admin at 1366x768"));
    Shot(1024, 640, QStringLiteral("options_admin_1024x640.png"));
    ExpectFits(QStringLiteral("admin at the smallest window, one column"));
    // The pictures left the window at 1024x640, so it is enlarged again before the accounts page
    // is used.
    window->resize(1920, 1080);

    ClickOn(Screen().UsersButton());
    ASSERT_TRUE(Screen().AccountsPageShown());
    EXPECT_EQ(Screen().ListedAccounts(), QStringList{QStringLiteral("Admin")});
    ClickOn(Screen().NewUserButton());
    // Apply needs both a name and a password to become enabled. The length of the password is
    // judged only when Apply is pressed, which is why "pw123" enables the button and is still
    // refused.
    EXPECT_FALSE(Screen().ApplyUserButton().isEnabled());
    QTest::keyClicks(&Screen().UserNameEdit(), QStringLiteral("nurse"));
    EXPECT_FALSE(Screen().ApplyUserButton().isEnabled());
    QTest::keyClicks(&Screen().UserPasswordEdit(), QStringLiteral("pw123"));
    EXPECT_TRUE(Screen().ApplyUserButton().isEnabled());
    // An ordinary account unless ticked.
    EXPECT_FALSE(Screen().UserAdminToggle().isChecked());
    // Five characters are refused, and the message names the minimum.
    ClickOn(Screen().ApplyUserButton());
    EXPECT_EQ(Screen().UserMessage(),
              localization->Translate(QStringLiteral("Password too short")).arg(8));
    // Checked apart from the equality above, which would also hold if the translation had no
    // placeholder and `arg` had nothing to fill in.
    EXPECT_TRUE(Screen().UserMessage().contains(QLatin1Char('8')));
    EXPECT_EQ(fleet.store->progress.users.size(), 1u);
    // The refused text is still in the field, so these keys are added to it: "pw123" and "!abc"
    // make "pw123!abc", nine characters, which passes the minimum of eight.
    QTest::keyClicks(&Screen().UserPasswordEdit(), QStringLiteral("!abc"));
    Shot(1366, 768, QStringLiteral("options_accounts_1366x768.png"));
    ClickOn(Screen().ApplyUserButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(Screen().ListedAccounts(),
              (QStringList{QStringLiteral("Admin"), QStringLiteral("nurse")}));
    // A reference to the store's own list, so the later checks on its size and passwords see each
    // change without fetching it again.
    const auto& accounts = fleet.store->progress.users;
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[1]->username, QStringLiteral("nurse"));
    EXPECT_FALSE(accounts[1]->isAdmin);
    EXPECT_EQ(accounts[1]->userpassword, QuenrixUtils::GetMd5Hash(QStringLiteral("pw123!abc")));

    // The same name again is refused with the message.
    ClickOn(Screen().NewUserButton());
    QTest::keyClicks(&Screen().UserNameEdit(), QStringLiteral("nurse"));
    // Exactly eight characters, so the length rule is met and the refusal can only concern the
    // name.
    QTest::keyClicks(&Screen().UserPasswordEdit(), QStringLiteral("longer!1"));
    ClickOn(Screen().ApplyUserButton());
    EXPECT_EQ(Screen().UserMessage(),
              localization->Translate(QStringLiteral("Username already exists")));
    EXPECT_EQ(accounts.size(), 2u);

    // "Admin" cannot be deleted; the new account's password is changed through its row.
    const auto rowButtons = [&](const char* name) {
        // The buttons are searched for on each call, so the result reflects the rows shown at that
        // moment and not those of an earlier list.
        QList<QPushButton*> shown;
        for (QPushButton* b : Screen().findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisible())
                shown << b;
        return shown;
    };
    // Two accounts but one visible delete button: the row of "Admin" offers none, while both rows
    // can be modified.
    EXPECT_EQ(rowButtons("deleteAccount").size(), 1);
    ASSERT_EQ(rowButtons("modifyAccount").size(), 2);
    ClickOn(*rowButtons("modifyAccount")[1]);
    EXPECT_EQ(Screen().UserNameEdit().text(), QStringLiteral("nurse"));
    // The name is locked while an account is modified, so this form can change the password but
    // not rename the account.
    EXPECT_TRUE(Screen().UserNameEdit().isReadOnly());
    QTest::keyClicks(&Screen().UserPasswordEdit(), QStringLiteral("new42!ab"));
    ClickOn(Screen().ApplyUserButton());
    EXPECT_EQ(Screen().UserMessage(), localization->Translate(QStringLiteral("data updated")));
    // The hash is that of "new42!ab" alone, which also shows that the password field was empty
    // when the form opened.
    EXPECT_EQ(accounts[1]->userpassword, QuenrixUtils::GetMd5Hash(QStringLiteral("new42!ab")));
    EXPECT_TRUE(Screen().UserPasswordEdit().text().isEmpty());
    ClickOn(Screen().CloseButton());

    // The operator's login: no account section, and the presenter refuses the list.
    LogIn(QStringLiteral("nurse"), QStringLiteral("new42!ab"));
    ClickOn(window->OptionsButton());
    EXPECT_FALSE(Screen().UsersButton().isVisible());
    // Calls the presenter directly, past the hidden button, to show that the refusal does not
    // depend on the button being out of sight.
    fleet.session->Options().ShowUsers();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Screen().AccountsPageShown());
    Shot(1920, 1080, QStringLiteral("options_operator_1920x1080.png"));
    ExpectFits(QStringLiteral("operator at 1920x1080"));
    Shot(1366, 768, QStringLiteral("options_operator_1366x768.png"));
    ExpectFits(QStringLiteral("operator at 1366x768"));
}

// An operator sees the settings that change results or where they go disabled, with the note;
// after a log-out the administrator has them all again.
TEST_F(OptionsViewTest, AnOperatorSeesTheResultSettingsDisabled)
{
    using C = OptionsDesktop::Control;
    Open("sim:1?devices=2&seed=3", 2);
    // The account is put straight into the store, which exists only after `Open`, and must be
    // there before the log-in that uses it.
    fleet.store->progress.users.push_back(
        Testing::Account(QStringLiteral("nurse"), QStringLiteral("nurse!pw1")));
    // Switched on beforehand so that an operator's attempt to switch it off would leave a trace.
    fleet.store->basicParamsData.exportToLis = true;
    LogIn(QStringLiteral("nurse"), QStringLiteral("nurse!pw1"));
    ClickOn(window->OptionsButton());
    ASSERT_TRUE(window->OptionsShown());
    // Goes through every control by its number and expects it enabled for an administrator, or for
    // anyone if `AdminOnly` is false for it. A control added to the enumeration is covered once
    // `kControlCount` includes it, and needs a widget or the assertion fails.
    const auto expectRights = [&](bool admin) {
        for (std::size_t i = 0; i < OptionsDesktop::kControlCount; ++i) {
            const auto control = static_cast<C>(i);
            SCOPED_TRACE(static_cast<int>(i));
            QWidget* w = Screen().ControlWidget(control);
            ASSERT_TRUE(w);
            if (control == C::manualDistribution)
                continue; // also off while devices are placed automatically
            EXPECT_EQ(w->isEnabled(), admin || !OptionsDesktop::AdminOnly(control));
        }
    };
    expectRights(false);
    EXPECT_TRUE(Screen().RightsNote().isVisible());
    EXPECT_EQ(Screen().RightsNote().text(),
              localization->Translate(QStringLiteral("Administrators only note")));
    EXPECT_EQ(Screen().ChooseFolderButton().toolTip(),
              localization->Translate(QStringLiteral("Administrators only")));
    Shot(1366, 768, QStringLiteral("options_operator_rights_1366x768.png"));
    ExpectFits(QStringLiteral("operator rights at 1366x768"));
    // A click on a disabled toggle changes nothing.
    QTest::mouseClick(Screen().Toggle(QStringLiteral("exportToLis")), Qt::LeftButton);
    // The click only tests the disabled widget; this sends the same change to the presenter
    // itself, which has to refuse it too.
    fleet.session->Options().SetToggle(OptionsDesktop::Toggle::exportToLis, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fleet.store->basicParamsData.exportToLis);
    EXPECT_TRUE(Screen().Toggle(QStringLiteral("exportToLis"))->isChecked());
    // The language is everyone's.
    EXPECT_TRUE(Screen().ControlWidget(C::language)->isEnabled());

    ClickOn(Screen().CloseButton());
    ClickOn(window->LogOutButton());
    ASSERT_FALSE(window->OnWorkingScreen());
    // The log-out has already left the working screen, so the credentials are entered directly,
    // without the fixture's `LogIn` and its call to `Show`.
    ui.LogIn(QStringLiteral("Admin"), kPassword);
    ClickOn(window->OptionsButton());
    expectRights(true);
    EXPECT_FALSE(Screen().RightsNote().isVisible());
    EXPECT_TRUE(Screen().ChooseFolderButton().toolTip().isEmpty());
}

// The codes of the panels are checked against the site's digests; the screen is rendered
// alone over the session's host.
TEST_F(OptionsViewTest, DefaultCodeManualModeAndDebugCodeThroughTheirPanels)
{
    // This test makes no main window, so `Screen()` cannot be used; it builds its own presenter
    // and view, with digests of codes it knows.
    localization = std::make_unique<Localization>();
    ASSERT_TRUE(
        fleet.Open("sim:1?devices=1&seed=3", dir.path(), 1, localization->TranslateFunction()));
    OptionsDesktop::Settings settings;
    settings.productWord = QStringLiteral("Quenrix");
    settings.manualPanelCodeMd5 = QuenrixUtils::GetMd5Hash(QStringLiteral("12345678"));
    settings.debugCodeMd5 = QuenrixUtils::GetMd5Hash(QStringLiteral("4321"));
    // The default code and manual mode are an administrator's settings.
    ASSERT_TRUE(fleet.session->LogIn(QStringLiteral("Admin")));
    fleet.session->OptionsHost().SetAdminRights(true);
    // Both are locals: the view is destroyed before the presenter it refers to, and both are gone
    // before `TearDown` closes the fleet.
    OptionsDesktop presenter(fleet.session->OptionsHost(), settings);
    Ui::OptionsView view(presenter, fleet.session->Distribution(),
                         localization->TranslateFunction(), {});
    view.resize(1366, 768);
    view.show();
    presenter.Init();
    QCoreApplication::processEvents();
    // Finds a widget by name alone. The casts below are unchecked, so each name must belong to a
    // widget of the type it is cast to.
    const auto child = [&](const char* name) {
        QWidget* w = view.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    };

    // Default code: accepted with its check digit, shown after the label.
    ClickOn(*view.Toggle(QStringLiteral("isDefaultKey")));
    auto* code = static_cast<QLineEdit*>(child("defaultCodeEdit"));
    ASSERT_TRUE(code->isVisible());
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("0213"));
    ClickOn(*child("saveDefaultCode"));
    EXPECT_TRUE(fleet.store->basicParamsData.isDefaultKey);
    // The code is kept as text, so the leading zero of "0213" survives.
    EXPECT_EQ(fleet.store->basicParamsData.default_code, QStringLiteral("0213"));
    EXPECT_EQ(view.Toggle(QStringLiteral("isDefaultKey"))->text(),
              QStringLiteral("Default test code (0213)"));
    EXPECT_FALSE(code->isVisible());

    // Manual mode: a wrong code shows the error line, the right one turns the mode on.
    QWidget* manualGroup = child("groupManual");
    EXPECT_FALSE(manualGroup->isVisible());
    ClickOn(*view.Toggle(QStringLiteral("isManualMode")));
    auto* manual = static_cast<QLineEdit*>(child("manualCodeEdit"));
    ASSERT_TRUE(manual->isVisible());
    EXPECT_EQ(manual->echoMode(), QLineEdit::Password);
    // The digest of these digits differs from the one in `settings`, so the mode stays off and the
    // field stays open for another try.
    QTest::keyClicks(manual, QStringLiteral("11111111"));
    QTest::keyClick(manual, Qt::Key_Return);
    EXPECT_FALSE(fleet.store->basicParamsData.isManual);
    EXPECT_TRUE(manual->isVisible());
    manual->selectAll();
    QTest::keyClicks(manual, QStringLiteral("12345678"));
    QTest::keyClick(manual, Qt::Key_Return);
    EXPECT_TRUE(fleet.store->basicParamsData.isManual);
    EXPECT_TRUE(Reread(dir.path()).isManual);
    EXPECT_TRUE(manualGroup->isVisible());
    EXPECT_FALSE(view.Toggle(QStringLiteral("isDefaultKey"))->isVisible());
    auto* channel1 = static_cast<QPushButton*>(child("channel1"));
    const QString before = channel1->text();
    ClickOn(*channel1);
    // The test asks only that a click changes the channel's caption, not what it becomes.
    EXPECT_NE(channel1->text(), before);
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(shot.save(OutputPath(QStringLiteral("options_manual_mode_1366x768.png"))));

    // Debug: Control, Shift and A held while the header is clicked ask for the code.
    QLabel& title = view.HeaderTitle();
    QWidget* debugGroup = child("groupDebug");
    EXPECT_FALSE(debugGroup->isVisible());
    // A mouse event can carry Control and Shift but not a letter key, so A is pressed on the view
    // first and released only after the click.
    QTest::keyPress(&view, Qt::Key_A);
    QTest::mouseClick(&title, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                      title.rect().center());
    QTest::keyRelease(&view, Qt::Key_A);
    auto* debugCode = static_cast<QLineEdit*>(child("debugCode"));
    ASSERT_TRUE(debugCode->isVisible());
    QTest::keyClicks(debugCode, QStringLiteral("4321"));
    QTest::keyClick(debugCode, Qt::Key_Return);
    EXPECT_TRUE(presenter.IsDebug());
    EXPECT_TRUE(debugGroup->isVisible());
    EXPECT_FALSE(debugCode->isVisible());
}

// The second way to the debug switches: a long press on the header, with no code asked for. Time
// moves only through `fleet.Step`, so the test does not really wait.
TEST_F(OptionsViewTest, HoldingTheHeaderFiveSecondsRevealsTheDebugSwitches)
{
    Open("sim:1?devices=1&seed=3", 1);
    LogIn(QStringLiteral("Admin"), kPassword);
    ClickOn(window->OptionsButton());
    const auto debugGroup = [&] {
        return Screen().findChild<QGroupBox*>(QStringLiteral("groupDebug"));
    };
    ASSERT_TRUE(debugGroup());
    EXPECT_FALSE(debugGroup()->isVisible());
    QLabel& title = Screen().HeaderTitle();
    // Pressed without a release, because the button has to stay down while the virtual time
    // passes.
    QTest::mousePress(&title, Qt::LeftButton, Qt::NoModifier, title.rect().center());
    for (int s = 0; s < 4; ++s)
        ASSERT_TRUE(fleet.Step());
    EXPECT_FALSE(debugGroup()->isVisible()) << "four seconds are not enough";
    // The fifth step completes the hold, and the release comes only after it; letting go earlier
    // would end the press before its time.
    ASSERT_TRUE(fleet.Step());
    QTest::mouseRelease(&title, Qt::LeftButton, Qt::NoModifier, title.rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(debugGroup()->isVisible());
    EXPECT_TRUE(fleet.session->Options().IsDebug());
}

TEST_F(OptionsViewTest, MasterColumnAndDeviceAreDraggedWithRealMouseEvents)
{
    // Two masters with two devices each give the four devices expected below, and four columns
    // leave free places to move them to.
    Open("sim:2?devices=2&seed=3", 4);
    LogIn(QStringLiteral("Admin"), kPassword);
    ASSERT_EQ(fleet.AllAvailable().size(), 4u);
    ClickOn(window->OptionsButton());
    QCheckBox* automatic = Screen().Toggle(QStringLiteral("autoDistrib"));
    ASSERT_TRUE(automatic);
    ASSERT_TRUE(automatic->isChecked());
    EXPECT_FALSE(Screen().DistributionButton().isEnabled());
    // Devices can be placed by hand only once automatic distribution is off; until then the button
    // to the panel is disabled.
    ClickOn(*automatic);
    ASSERT_TRUE(Screen().DistributionButton().isEnabled());
    ClickOn(Screen().DistributionButton());
    ASSERT_TRUE(Screen().DistributionPageShown());

    OptionsManualDistrib& panel = fleet.session->Distribution();
    ASSERT_TRUE(panel.IsActive());
    ASSERT_TRUE(fleet.Until([&] { return panel.BoundCount() == 4; }));
    QCoreApplication::processEvents();
    // A reference to the panel's live columns, used again near the end to see where the second
    // master appears.
    const auto& bottom = panel.UnassignedColumns();
    ASSERT_TRUE(bottom[0].visible);
    ASSERT_TRUE(bottom[1].visible);
    // The serials are copied because the columns change their contents as soon as a master is
    // moved.
    const QString master = bottom[0].myParentSerial;
    const QString other = bottom[1].myParentSerial;
    ASSERT_FALSE(other.isEmpty());
    Ui::ManualDistributionView& view = Screen().Distribution();
    Shot(1920, 1080, QStringLiteral("distribution_unassigned_1920x1080.png"));

    // The first master's column, picked up by its header, goes onto column C.
    QWidget& handle = view.UnassignedHandle(0);
    QWidget& columnC = view.AssignedColumnWidget(2);
    const QPoint grab = handle.rect().center();
    // All the mouse events go to the handle where the drag began, so the centre of column C is
    // converted into the handle's coordinates.
    const QPoint over = handle.mapFromGlobal(columnC.mapToGlobal(columnC.rect().center()));
    QTest::mousePress(&handle, Qt::LeftButton, Qt::NoModifier, grab);
    // A short first move starts the drag and makes the drop areas visible; the area over column C
    // grows only when the pointer reaches it.
    QTest::mouseMove(&handle, grab + QPoint(20, -20));
    ASSERT_TRUE(view.Dragging());
    EXPECT_TRUE(panel.AssignedColumns()[2].dropSensorVisible);
    QTest::mouseMove(&handle, over);
    EXPECT_TRUE(panel.AssignedColumns()[2].dropSensorEnlarged);
    QTest::mouseRelease(&handle, Qt::LeftButton, Qt::NoModifier, over);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.Dragging());

    // Returns copies of the stored assignments, so it has to be called again after each change.
    const auto assignmentsOf = [&](const QString& m) {
        std::vector<GadgetData> out;
        for (const GadgetData& a : fleet.store->progress.assignedGadgets)
            if (a.master_uid == m)
                out.push_back(a);
        return out;
    };
    std::vector<GadgetData> placed = assignmentsOf(master);
    // Moving the column takes both of the master's devices along, each with cluster position 2,
    // which is column C when counting from 0.
    ASSERT_EQ(placed.size(), 2u);
    for (const GadgetData& a : placed)
        EXPECT_EQ(a.clusterPosition, 2);
    EXPECT_EQ(panel.AssignedColumns()[2].myParentSerial, master);

    // Once the devices report again they can be reordered inside column C.
    ASSERT_TRUE(fleet.Until([&] {
        const auto& cells = panel.AssignedColumns()[2].cells;
        return cells[0].draggable && cells[1].draggable;
    }));
    QCoreApplication::processEvents();
    // Noted before the drag, because afterwards the same two cells show each other's devices.
    const QString firstUid = panel.AssignedCell(2, 0).uid;
    const QString secondUid = panel.AssignedCell(2, 1).uid;
    Ui::GadgetElementView& cell = view.AssignedCellView(2, 0);
    Ui::GadgetElementView& below = view.AssignedCellView(2, 1);
    const QPoint from = cell.rect().center();
    const QPoint to = cell.mapFromGlobal(below.mapToGlobal(below.rect().center()));
    QTest::mousePress(&cell, Qt::LeftButton, Qt::NoModifier, from);
    // Twelve pixels down begin the drag, and the next move carries the cell onto the one below it.
    QTest::mouseMove(&cell, from + QPoint(0, 12));
    QTest::mouseMove(&cell, to);
    QTest::mouseRelease(&cell, Qt::LeftButton, Qt::NoModifier, to);
    QCoreApplication::processEvents();
    fleet.timers->Advance(0.1); // the element reports its new place after 0.05 s
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.AssignedCell(2, 0).uid, secondUid);
    EXPECT_EQ(panel.AssignedCell(2, 1).uid, firstUid);
    placed = assignmentsOf(master);
    ASSERT_EQ(placed.size(), 2u);
    // The two devices have swapped: the one that was first is now at position 1, and the other at
    // position 0.
    for (const GadgetData& a : placed)
        EXPECT_EQ(a.positionInCluster, a.uid == firstUid ? 1 : 0) << a.uid.toStdString();

    // The other master goes to the first free column by the automatic distribution.
    ASSERT_TRUE(fleet.Until([&] {
        // The second master may be listed in any of the lower columns by now, so all of them are
        // searched for its serial.
        return std::any_of(bottom.begin(), bottom.end(), [&](const auto& col) {
            return col.visible && col.myParentSerial == other;
        });
    }));
    ClickOn(view.AutoButton());
    // Column C is taken, so the first free column is index 0. The loop would pass on an empty
    // list, which is why the count is checked as well.
    for (const GadgetData& a : assignmentsOf(other))
        EXPECT_EQ(a.clusterPosition, 0);
    EXPECT_EQ(assignmentsOf(other).size(), 2u);
    ASSERT_TRUE(fleet.Until([&] { return panel.AssignedColumns()[0].cells[0].draggable; }));
    QCoreApplication::processEvents();
    Shot(1920, 1080, QStringLiteral("distribution_assigned_1920x1080.png"));
    Shot(1366, 768, QStringLiteral("distribution_assigned_1366x768.png"));

    // Removing column C sends its master back down.
    ClickOn(view.RemoveButton(2));
    // Only the assignments of the removed column's master disappear; the two of the other master
    // stay in the store.
    EXPECT_TRUE(assignmentsOf(master).empty());
    EXPECT_EQ(assignmentsOf(other).size(), 2u);
}

} // namespace
} // namespace Quenrix::UiTest
