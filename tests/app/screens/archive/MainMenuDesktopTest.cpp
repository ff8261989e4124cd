// The main menu's indicators, tabs and message panel, the phone's screen-state tracker and
// the desktop start-up (first screen, login, corporate panel), against fake hosts.
#include "app/screens/archive/MainMenuDesktop.h"
#include "app/screens/users/IntroController.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace Quenrix {
namespace {

// The order matters: PrintTo uses the value as an index into its name table. The fixture turns the
// setting into two host answers: Phone makes only IsBluetooth true, Handheld makes only IsMobile
// true, and Desktop leaves both false.
enum class Setting { Desktop, Handheld, Phone };

// The fixture is itself the host that each menu under test is built on. A test sets fields such as
// setting, connected and devices to choose what the menu is told, then reads the counters and
// vectors to see what the menu asked for. GoogleTest builds a new fixture per test, so the records
// start empty.
class MainMenu : public ::testing::Test, public IMainMenuHost {
protected:
    MainMenu()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
    }

    // IMainMenuHost
    bool IsBluetooth() const override { return setting == Setting::Phone; }
    bool IsMobile() const override { return setting == Setting::Handheld; }
    bool IsConnected() const override { return connected; }
    int ConnectedDevices() const override { return devices; }
    double ScreenAspect() const override { return aspect; }
    MainDataStorage& Store() override { return store; }
    bool DetailsRaw() const override { return raw; }
    // Keeps each value in call order, so a test can check how often the toggle was set as well as
    // to what.
    void SetRawToggle(bool value) override { rawToggle.push_back(value); }
    void ShowNewTest() override { ++newTests; }
    void DisplayArchive() override { ++archives; }
    // Drops only the connected flag and leaves devices as it was, so a menu that refreshes
    // afterwards has to go offline on the flag alone.
    void DisconnectAndScan() override
    {
        ++disconnects;
        connected = false;
    }
    void SetScreenState(ScreenState state) override { states.push_back(state); }
    // The empty overrides here only satisfy the interface; these tests make no checks on them.
    void DeselectAll() override {}
    void HideDebugCurves() override {}
    void ShowDetails(const TestPtr&, bool) override {}
    Scheduler& Timers() override { return timers; }
    Samples& SharedSamples() override { return samples; }
    int CurAlgor() const override { return 0; }
    void HideAllButMenuAndWorkingScreens() override {}
    void OpenResultChooser(const QString&) override {}

    // Must stay declared before store. Members are built in declaration order and the constructor
    // passes folder.path() to the store; the reverse order on destruction also means the directory
    // outlives the store.
    QTemporaryDir folder;
    ManualScheduler timers;
    Samples samples;
    MainDataStorage store;
    Setting setting = Setting::Desktop;
    bool connected = false;
    int devices = 0;
    double aspect = 16.0 / 9.0;
    bool raw = false;
    std::vector<bool> rawToggle;
    int newTests = 0;
    int archives = 0;
    int disconnects = 0;
    std::vector<ScreenState> states;
};

// --- Connection indicators -------------------------------------------------------------------

struct ConnectionCase {
    Setting setting;
    bool connected;
    int devices;
    // The disconnected button has no column of its own, because the test expects it to be the
    // exact opposite of this one.
    bool connectedButton;
    bool newConnected;
    bool newDisconnected;
    bool battery;
    bool scan;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to live
// in the same namespace as ConnectionCase. A phone row with connected true and no devices prints
// as "phone_connected_0".
void PrintTo(const ConnectionCase& c, std::ostream* os)
{
    static const char* const names[] = {"desktop", "handheld", "phone"};
    *os << names[static_cast<int>(c.setting)] << (c.connected ? "_connected_" : "_offline_")
        << c.devices;
}

// Adds only the parameter interface. MainMenu already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class MainMenuConnection : public MainMenu, public ::testing::WithParamInterface<ConnectionCase> {};

// Runs once per table row. The host fields are filled in before the menu is built, and Init is not
// called, so the view shows the result of construction and DisplayConnectionStatus alone.
TEST_P(MainMenuConnection, IndicatorsFollowTheConnection)
{
    const ConnectionCase& c = GetParam();
    setting = c.setting;
    connected = c.connected;
    devices = c.devices;
    MainMenuDesktop menu(*this);
    // Through the interface the updaters know it by.
    IConnectionIndicator& indicator = menu;
    indicator.DisplayConnectionStatus();

    const auto& view = menu.GetView();
    EXPECT_EQ(view.connectedButton, c.connectedButton);
    EXPECT_EQ(view.disconnectedButton, !c.connectedButton);
    EXPECT_EQ(view.newBtnConnected, c.newConnected);
    EXPECT_EQ(view.newBtnDisconnected, c.newDisconnected);
    EXPECT_EQ(view.battery, c.battery);
    EXPECT_EQ(view.btnScan, c.scan);
    // Taken from the expected button and not from c.connected, because a phone that reports a
    // connection with zero devices counts as offline too and must show the scanning texts.
    const bool phoneOffline = c.setting == Setting::Phone && !c.connectedButton;
    EXPECT_EQ(view.scanningLabel, phoneOffline ? MainMenuDesktop::kScan : QString());
    EXPECT_EQ(view.headerHintBottom, phoneOffline ? MainMenuDesktop::kSearching : QString());
}

// A connection counts only when the flag is set and at least one device is present: desktop rows
// {true, 0} and {false, 2} both expect the button off. The two "new" buttons stay off on the
// desktop, and the battery disappears only for an offline phone. The scan button is on in every
// row, handheld included, since it is Init that hides it there.
INSTANTIATE_TEST_SUITE_P(
    Table, MainMenuConnection,
    ::testing::Values(
        // setting, connected, devices -> connected button, new on, new off, battery, scan
        ConnectionCase{Setting::Desktop, true, 3, true, false, false, true, true},
        ConnectionCase{Setting::Desktop, true, 0, false, false, false, true, true},
        ConnectionCase{Setting::Desktop, false, 2, false, false, false, true, true},
        ConnectionCase{Setting::Desktop, false, 0, false, false, false, true, true},
        ConnectionCase{Setting::Handheld, true, 1, true, true, false, true, true},
        ConnectionCase{Setting::Handheld, false, 0, false, false, true, true, true},
        ConnectionCase{Setting::Phone, true, 1, true, true, false, true, true},
        ConnectionCase{Setting::Phone, false, 0, false, false, true, false, true},
        ConnectionCase{Setting::Phone, true, 0, false, false, true, false, true}));

// One menu is switched on, off and on again, so the view must be worked out afresh each time and
// keep nothing from the previous state. The callback is attached after construction, so the count
// of 3 means exactly one notification per DisplayConnectionStatus call.
TEST_F(MainMenu, IndicatorsSwitchBackAndForth)
{
    MainMenuDesktop menu(*this);
    int changes = 0;
    menu.viewChanged = [&] { ++changes; };
    for (const bool on : {true, false, true}) {
        connected = on;
        devices = on ? 2 : 0;
        menu.DisplayConnectionStatus();
        EXPECT_EQ(menu.GetView().connectedButton, on);
        EXPECT_EQ(menu.GetView().disconnectedButton, !on);
    }
    EXPECT_EQ(changes, 3);
}

// --- Message panel, tabs, hooks ----------------------------------------------------------------

TEST_F(MainMenu, MessagePanelShowsItsKeyUntilHidden)
{
    MainMenuDesktop menu(*this);
    EXPECT_FALSE(menu.GetView().infoPanel);
    menu.ShowInfoPanel(QStringLiteral("errorLoadingFile"));
    EXPECT_TRUE(menu.GetView().infoPanel);
    EXPECT_EQ(menu.GetView().infoKey, QStringLiteral("errorLoadingFile"));
    menu.ClickedHideInfo();
    EXPECT_FALSE(menu.GetView().infoPanel);
    // A second message after hiding must replace the first key.
    menu.ShowInfoPanel(QStringLiteral("other"));
    EXPECT_EQ(menu.GetView().infoKey, QStringLiteral("other"));
}

// The raw flag is set before the menu exists, and the whole vector is compared, so the host's
// value has to be passed on exactly once by the end of Init.
TEST_F(MainMenu, InitShowsTheBasicMenuAndTheRawToggleFollowsTheDetails)
{
    raw = true;
    MainMenuDesktop menu(*this);
    menu.Init();
    const auto& view = menu.GetView();
    EXPECT_TRUE(view.active);
    EXPECT_TRUE(menu.isBasicMenu);
    EXPECT_TRUE(view.firstTab);
    EXPECT_FALSE(view.notFirstTab);
    EXPECT_EQ(view.firstTabFadeIns, 1);
    EXPECT_EQ(rawToggle, std::vector<bool>{true});
    EXPECT_TRUE(view.btnScan);
    EXPECT_TRUE(view.headerHintBottom.isEmpty());
}

TEST_F(MainMenu, ArchiveAndBackOnTheDesktop)
{
    MainMenuDesktop menu(*this);
    menu.Init();
    menu.ShowArchive();
    EXPECT_FALSE(menu.isBasicMenu);
    EXPECT_FALSE(menu.GetView().firstTab);
    EXPECT_TRUE(menu.GetView().notFirstTab);
    EXPECT_EQ(archives, 1);

    menu.ClickedBackFromArchive();
    EXPECT_TRUE(menu.isBasicMenu);
    // Stays set after the return to the basic menu, so it records that the archive was visited and
    // not that it is open.
    EXPECT_TRUE(menu.wasInArchive);
    EXPECT_TRUE(menu.GetView().firstTab);
    EXPECT_FALSE(menu.GetView().notFirstTab);
    // The archive sets its screen state; leaving it on the desktop sets none.
    EXPECT_EQ(states, std::vector<ScreenState>{ScreenState::Archive});
}

// The device count stays 0 throughout, so the choice between SelectedDevice and Connection rests
// on the connected flag alone, unlike the indicators, which also need a device. The loop ends
// offline, which is why the searching texts are expected afterwards.
TEST_F(MainMenu, LeavingTheArchiveOnThePhoneSetsTheScreenState)
{
    setting = Setting::Phone;
    MainMenuDesktop menu(*this);
    for (const bool on : {true, false}) {
        connected = on;
        menu.ClickedBackFromArchive();
    }
    EXPECT_EQ(states,
              (std::vector<ScreenState>{ScreenState::SelectedDevice, ScreenState::Connection}));
    EXPECT_EQ(menu.GetView().headerHintBottom, MainMenuDesktop::kSearching);
    EXPECT_EQ(menu.GetView().connecting, MainMenuDesktop::kConnectBt);
}

// Init is what takes the scan button away here; a plain DisplayConnectionStatus on a handheld
// leaves it on, as the connection table shows.
TEST_F(MainMenu, HandheldHidesTheScanButton)
{
    setting = Setting::Handheld;
    MainMenuDesktop menu(*this);
    menu.Init();
    EXPECT_FALSE(menu.GetView().btnScan);
    EXPECT_EQ(menu.GetView().headerHintBottom, MainMenuDesktop::kSearching);
}

TEST_F(MainMenu, StartTestOpensTheWizard)
{
    MainMenuDesktop menu(*this);
    menu.ClickedStartTest();
    EXPECT_EQ(newTests, 1);
}

// The host is connected with one device for both menus, so the setting is the only thing that can
// stop the desktop click from reaching DisconnectAndScan.
TEST_F(MainMenu, DisconnectActsOnThePhoneOnly)
{
    connected = true;
    devices = 1;
    MainMenuDesktop desktop(*this);
    desktop.ClickedDisconnect();
    EXPECT_EQ(disconnects, 0);

    setting = Setting::Phone;
    MainMenuDesktop phone(*this);
    phone.DisplayConnectionStatus();
    // Makes sure the button was on beforehand; otherwise the false expected after the click would
    // prove nothing.
    ASSERT_TRUE(phone.GetView().connectedButton);
    phone.ClickedDisconnect();
    EXPECT_EQ(disconnects, 1);
    // The fake host only changes its own fields and the test does not ask for a refresh, so
    // ClickedDisconnect itself must bring the indicators up to date.
    EXPECT_FALSE(phone.GetView().connectedButton);
    EXPECT_TRUE(phone.GetView().newBtnDisconnected);
}

// One result with showMarker set is enough to show the mark, wherever it stands in the list:
// {false, true} gives true, {false, false} gives false. The desktop row shows that the mark is not
// limited to the phone.
TEST_F(MainMenu, ArchiveMarkFollowsUnopenedResults)
{
    struct Case {
        Setting setting;
        std::vector<bool> markers;
        bool mark;
    };
    for (const Case& c :
         {Case{Setting::Phone, {}, false}, Case{Setting::Phone, {false, false}, false},
          Case{Setting::Phone, {false, true}, true}, Case{Setting::Desktop, {true}, true}}) {
        setting = c.setting;
        // The store is shared by all the cases, so results from the previous one have to go first.
        store.progress.completedTests.clear();
        for (const bool marker : c.markers) {
            auto test = std::make_shared<CompletedTests>();
            test->showMarker = marker;
            store.progress.completedTests.push_back(test);
        }
        // Every list ends with a null entry, which Init has to step over. In the first case it is
        // the only entry and the mark must stay off.
        store.progress.completedTests.push_back(nullptr);
        MainMenuDesktop menu(*this);
        menu.Init();
        EXPECT_EQ(menu.GetView().archiveMark, c.mark) << c.markers.size();
    }
}

// --- Battery and window ------------------------------------------------------------------------

TEST_F(MainMenu, BatteryPictureByPercent)
{
    struct Case {
        int percent;
        int picture;
    };
    MainMenuDesktop menu(*this);
    // The values sit on both sides of each step. Pictures change just above 90, 70, 50 and 30, so
    // 91 gives picture 0 while 90 already gives 1, and 30 down to 0 gives 4.
    for (const Case& c : {Case{100, 0}, Case{91, 0}, Case{90, 1}, Case{71, 1}, Case{70, 2},
                          Case{51, 2}, Case{50, 3}, Case{31, 3}, Case{30, 4}, Case{0, 4}}) {
        menu.SetBattery(static_cast<std::uint8_t>(c.percent));
        EXPECT_EQ(menu.GetView().batteryPicture, c.picture) << c.percent;
    }
    // The loop ended at 0 percent, so a known value is set again before the label is checked.
    menu.SetBattery(91);
    menu.ClickedBattery();
    EXPECT_EQ(menu.GetView().batteryLabel, QStringLiteral("91%"));
    EXPECT_EQ(menu.GetView().batteryLabelFades, 1);
}

TEST_F(MainMenu, WindowFitsTheAspect)
{
    struct Case {
        double aspect;
        double scale;
        double y;
    };
    // The bounds are inclusive: 16/9 itself keeps full scale, while 1.7777, slightly below it,
    // drops to 0.9 and moves y from 20 to 70. In the same way 1.54 still gets 0.9, but 1.5399 gets
    // 0.88 with y unchanged.
    for (const Case& c : {Case{16.0 / 9.0, 1.0, 20.0}, Case{2.0, 1.0, 20.0},
                          Case{1.7777, 0.9, 70.0}, Case{1.6, 0.9, 70.0}, Case{1.54, 0.9, 70.0},
                          Case{1.5399, 0.88, 70.0}, Case{4.0 / 3.0, 0.88, 70.0}}) {
        aspect = c.aspect;
        MainMenuDesktop menu(*this);
        menu.Init();
        EXPECT_DOUBLE_EQ(menu.GetView().windowScale, c.scale) << c.aspect;
        EXPECT_DOUBLE_EQ(menu.GetView().windowY, c.y) << c.aspect;
    }
}

// --- Screen-state tracker ----------------------------------------------------------------------

TEST(MainMenuStateTracker, RoutesASwipeToTheScreenShown)
{
    struct Case {
        ScreenState state;
        const char* routedTo; // "" : nowhere
    };
    CurrentStateManager tracker;
    // Init makes this tracker the one that Self returns and starts it in the Connection state.
    tracker.Init();
    EXPECT_EQ(CurrentStateManager::Self(), &tracker);
    EXPECT_EQ(tracker.CurrentState(), ScreenState::Connection);
    std::string routed;
    // The handlers append instead of assigning, so a swipe delivered twice or to two screens would
    // show up as a longer string.
    tracker.onSelectedDeviceSwipe = [&](CurrentStateManager::Swipe) { routed += "selected"; };
    tracker.onDetailsSwipe = [&](CurrentStateManager::Swipe) { routed += "details"; };
    tracker.onNewTestSwipe = [&](CurrentStateManager::Swipe) { routed += "wizard"; };
    // Only three states have a handler; the rest, including a value cast from 42, must swallow the
    // swipe without calling any.
    for (const Case& c :
         {Case{ScreenState::Connection, ""}, Case{ScreenState::Archive, ""},
          Case{ScreenState::SelectedDevice, "selected"}, Case{ScreenState::Details, "details"},
          Case{ScreenState::Options, ""}, Case{ScreenState::NewTest, "wizard"},
          Case{ScreenState::Other, ""}, Case{ScreenState::WhatNext, ""},
          Case{static_cast<ScreenState>(42), ""}}) {
        routed.clear();
        tracker.SetCurrentState(c.state);
        tracker.Swiped(CurrentStateManager::Swipe::Left);
        EXPECT_EQ(routed, c.routedTo) << static_cast<int>(c.state);
    }
}

// The inner scope destroys the tracker while the test goes on. Self must then be null, or callers
// would hold a pointer to a dead object. The assertion inside proves the pointer was set first.
TEST(MainMenuStateTracker, SelfIsClearedWithTheTracker)
{
    {
        CurrentStateManager tracker;
        tracker.Init();
        ASSERT_EQ(CurrentStateManager::Self(), &tracker);
    }
    EXPECT_EQ(CurrentStateManager::Self(), nullptr);
}

// --- Start-up ----------------------------------------------------------------------------------

class Intro : public ::testing::Test, public IIntroHost {
protected:
    // As in the menu fixture, folder has to be declared before store because its path is used
    // here.
    Intro() : store({folder.path(), QuenrixUtils::GetMd5Hash(QStringLiteral("x")), false, {}})
    {
        store.progress = GameProgressData::Default(QuenrixUtils::GetMd5Hash(QStringLiteral("x")));
    }

    // IIntroHost
    bool IsBluetooth() const override { return phone; }
    bool IsMobile() const override { return mobile; }
    QString AppVersion() const override { return QStringLiteral("2.1"); }
    MainDataStorage& Store() override { return store; }
    Scheduler& Timers() override { return scheduler; }
    void ShowLogin() override { calls.push_back("login"); }
    void HideWorkingScreens() override { calls.push_back("hide"); }
    void ShowMainMenu(bool showArchive) override
    {
        // The two outcomes get different names, so the call log also reveals the showArchive
        // argument.
        calls.push_back(showArchive ? "menu+archive" : "menu");
    }
    void StartCodeTableCheck() override { calls.push_back("codes"); }
    void RestartConnectionAnimation() override { calls.push_back("restart"); }
    bool CheckPermissions() override
    {
        // Logged whatever the answer is, so a refused request can still be told from one never
        // made.
        calls.push_back("permissions");
        return granted;
    }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler scheduler;
    bool phone = false;
    bool mobile = false;
    bool granted = false;
    // One log for all host calls, which lets the tests compare their order as well as their
    // presence.
    std::vector<std::string> calls;
};

// The elements are shown first so that FirstSetup has something to hide; without that, false could
// simply be the starting value.
TEST_F(Intro, FirstSetupHidesTheIntroductionElements)
{
    IntroController intro(*this);
    intro.ShowLaunchElements();
    intro.FirstSetup();
    EXPECT_FALSE(intro.GetView().introElement1);
    EXPECT_FALSE(intro.GetView().introElement2);
}

// Working screens are hidden in both layouts, and the login, when there is one, comes before that.
// The log is cleared before the controller is built, so a host call from its constructor would
// count too.
TEST_F(Intro, LoginScreenUnlessTheLayoutIsMobile)
{
    for (const bool isMobile : {false, true}) {
        mobile = isMobile;
        calls.clear();
        IntroController intro(*this);
        intro.ManageIntro();
        const std::vector<std::string> expected =
            isMobile ? std::vector<std::string>{"hide"} : std::vector<std::string>{"login", "hide"};
        EXPECT_EQ(calls, expected);
        EXPECT_TRUE(intro.GetView().firstScreen);
        EXPECT_FALSE(intro.GetView().redLight);
        EXPECT_FALSE(intro.GetView().whatNextPanel);
        EXPECT_FALSE(intro.GetView().permissionPanel);
        EXPECT_TRUE(intro.GetView().permissionFirstPage);
        EXPECT_FALSE(intro.GetView().permissionSecondPage);
    }
}

// The panel needs both the stored flag and a current user with a password digest. With the flag
// off, a digest changes nothing. With the flag on and no current user, the panel stays hidden but
// the flag is kept.
TEST_F(Intro, CorporatePanelByTheStoredFlagAndTheProfilesPassword)
{
    struct Case {
        bool isCorporate;
        const char* profileDigest; // nullptr: no current user
        bool panel;
        bool corporateAfter;
    };
    // Kept in a named string because the cases hold only c_str() pointers into it, which must stay
    // valid for the whole loop.
    const std::string digest = QuenrixUtils::GetMd5Hash(QStringLiteral("p")).toStdString();
    for (const Case& c :
         {Case{false, nullptr, false, false}, Case{false, digest.c_str(), false, false},
          Case{true, nullptr, false, true}, Case{true, "", false, false},
          Case{true, digest.c_str(), true, true}}) {
        store.basicParamsData.isCorporate = c.isCorporate;
        // Removes the user left by the previous case, so that a null digest really means no
        // current user.
        store.progress.currentUser.reset();
        if (c.profileDigest) {
            store.progress.currentUser = std::make_shared<UserData>();
            store.progress.currentUser->userpassword = QString::fromLatin1(c.profileDigest);
        }
        IntroController intro(*this);
        intro.ManageIntro();
        EXPECT_EQ(intro.GetView().corporateLogin, c.panel);
        EXPECT_EQ(store.basicParamsData.isCorporate, c.corporateAfter);
    }
    // Switching corporate mode off at start-up is not saved.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Time moves only through Advance, so no real waiting is involved: after 0.99 s the element is
// still hidden, and the further 0.01 s completes the second. The scheduler is shared by both
// passes, so the delay has to run from each ManageIntro call.
TEST_F(Intro, LaunchElementsFadeInAfterOneSecond)
{
    for (const bool secondActive : {true, false}) {
        IntroController intro(*this, IntroController::Layout{secondActive});
        intro.FirstSetup();
        intro.ManageIntro();
        scheduler.Advance(0.99);
        EXPECT_FALSE(intro.GetView().introElement1);
        scheduler.Advance(0.01);
        EXPECT_TRUE(intro.GetView().introElement1);
        EXPECT_EQ(intro.GetView().introElement2, secondActive);
        // The fade is counted once for the launch as a whole, whether one or two elements appear.
        EXPECT_EQ(intro.GetView().introFadeIns, 1);
    }
}

// Off the phone the click goes straight to the menu. On the phone it asks for permissions first: a
// refusal leaves the first screen up, and a grant restarts the connection animation before opening
// the menu. "menu" without the suffix means the archive is not requested.
TEST_F(Intro, FirstScreenGoesToTheMainMenu)
{
    struct Case {
        bool phone;
        bool granted;
        std::vector<std::string> calls;
        bool firstScreenAfter;
    };
    for (const Case& c :
         {Case{false, false, {"menu"}, false}, Case{true, false, {"permissions"}, true},
          Case{true, true, {"permissions", "restart", "menu"}, false}}) {
        phone = c.phone;
        granted = c.granted;
        IntroController intro(*this);
        intro.ManageIntro();
        // ManageIntro has already logged its own login and hide calls, so the log is emptied to
        // leave only what the click causes.
        calls.clear();
        intro.ClickedFirstScreen();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(intro.GetView().firstScreen, c.firstScreenAfter);
    }
}

TEST_F(Intro, AutoUpdaterStartsTheCodeTableCheck)
{
    IntroController intro(*this);
    intro.HandleAutoUpdater();
    EXPECT_EQ(calls, std::vector<std::string>{"codes"});
}

// The scheduler belongs to the fixture and outlives the controller, so a launch task left behind
// could fire into a destroyed object. The assertion shows that ManageIntro did schedule it, which
// makes its absence afterwards the work of the destructor.
TEST_F(Intro, DestroyedControllerLeavesNoTimer)
{
    {
        IntroController intro(*this);
        intro.ManageIntro();
        ASSERT_TRUE(scheduler.IsScheduled(IntroController::kLaunchTask));
    }
    EXPECT_FALSE(scheduler.IsScheduled(IntroController::kLaunchTask));
}

} // namespace
} // namespace Quenrix
