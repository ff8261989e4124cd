/*
 * Drives the first screen from start-up to the main menu. ManageIntro sets up the whole view and
 * starts a one-shot timer that brings in the introduction elements; a click then leads through
 * ProceedToMainScreen to the menu. The host does the work on other screens, while this class
 * changes its own View and announces it through viewChanged.
 */
#include "app/screens/users/IntroController.h"

#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcIntro, "quenrix.screens.users.intro")

} // namespace

IntroController::IntroController(IIntroHost& host_, Layout layout_) : host(host_), layout(layout_)
{
}

IntroController::~IntroController()
{
    // The scheduled callback captures this, so it must not outlive the controller.
    host.Timers().Cancel(kLaunchTask);
}

void IntroController::FirstSetup()
{
    view.introElement1 = false;
    view.introElement2 = false;
    Changed();
}

void IntroController::ManageIntro()
{
    qCInfo(lcIntro).noquote() << "Application Ver " + host.AppVersion();
    if (!host.IsMobile())
        host.ShowLogin();
    view.redLight = false;
    view.firstScreen = false;
    host.HideWorkingScreens();
    view.corporateLogin = false;

    view.firstScreen = true;
    MainDataStorage& store = host.Store();
    // A reference to the store's own pointer, which may be null when no user is set; corporate
    // login is then left off.
    const UserPtr& user = store.progress.currentUser;
    if (store.basicParamsData.isCorporate && user) {
        // A profile without a password cannot guard the start; the setup screen only turns
        // corporate mode on for a complete profile, so this is a store out of step.
        if (user->userpassword.isEmpty())
            store.basicParamsData.isCorporate = false;
        else
            view.corporateLogin = true;
    }
    host.Timers().RunOnce(kLaunchTask, kLaunchDelaySeconds, [this] { ShowLaunchElements(); });

    view.whatNextPanel = false;
    view.permissionPanel = false;
    view.permissionFirstPage = true;
    view.permissionSecondPage = false;
    Changed();
}

void IntroController::ShowLaunchElements()
{
    view.introElement1 = true;
    if (layout.introElement2Active)
        view.introElement2 = true;
    // Counts the fade-ins, so a repeat can be told apart even when the element flags were already
    // true.
    ++view.introFadeIns;
    Changed();
}

void IntroController::ClickedFirstScreen()
{
    // CheckPermissions is asked only on Bluetooth. When it returns false the first screen stays as
    // it is.
    if (host.IsBluetooth() && !host.CheckPermissions())
        return;
    ProceedToMainScreen();
}

void IntroController::ProceedToMainScreen()
{
    if (host.IsBluetooth())
        host.RestartConnectionAnimation();
    // The main menu's screen change slides the first screen out.
    view.firstScreen = false;
    // The view learns that the first screen is off before the host brings up the menu.
    Changed();
    host.ShowMainMenu(false);
}

void IntroController::HandleAutoUpdater()
{
    host.StartCodeTableCheck();
}

void IntroController::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
