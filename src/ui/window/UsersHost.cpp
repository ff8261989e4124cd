#include "ui/window/UsersHost.h"

#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "app/session/DesktopSession.h"

namespace Quenrix::Ui {

MainDataStorage& SessionUsersHost::Store()
{
    return session.Store();
}

Scheduler& SessionUsersHost::Timers()
{
    return session.Core().Timers();
}

void SessionUsersHost::SetLogged(bool logged)
{
    session.Core().SetLogged(logged);
    // Rights are granted by the login that follows (ShowAdminButtons), never carried over.
    if (!logged)
        session.OptionsHost().SetAdminRights(false);
    if (loggedChanged)
        loggedChanged(logged);
}

void SessionUsersHost::CloseWorkingScreens()
{
    session.CloseWorkingScreens();
}

void SessionUsersHost::SetDetailsRaw(bool raw)
{
    // The one raw flag the details screen and the charts share.
    ChartRawFlag::isRaw = raw;
}

void SessionUsersHost::ShowAdminButtons(bool shown)
{
    session.OptionsHost().SetAdminRights(shown);
    if (adminButtons)
        adminButtons(shown);
}

void SessionUsersHost::SetUserLabel(const QString& name)
{
    if (userLabel)
        userLabel(name);
}

} // namespace Quenrix::Ui
