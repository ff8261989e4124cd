/*
 * Decides whether Bluetooth permissions are missing and asks for them one at a time. The plugin's
 * NeedToAskPermissions chooses between the scan and connect pair and the four older names.
 * ClickedNext makes a first attempt and, if something is still missing, repeats it on a timer;
 * once all are granted the timer stops, the panel closes and completedPermissions is called.
 */
#include "app/screens/users/PermissionsController.h"

#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"

#include <QLoggingCategory>

#include <array>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcPermissions, "quenrix.screens.users.permissions")

// The older permission model's four, asked for in this order.
const std::array<const std::string*, 4> kOlderModel = {
    &PermissionsController::permission_BLUETOOTH,
    &PermissionsController::permission_BLUETOOTH_ADMIN,
    &PermissionsController::permission_ACCESS_COARSE_LOCATION,
    &PermissionsController::permission_ACCESS_FINE_LOCATION,
};

} // namespace

PermissionsController::PermissionsController(Scheduler& scheduler, IHostPlugin& plugin_)
    : timers(scheduler), plugin(plugin_)
{
}

PermissionsController::~PermissionsController()
{
    // The poll's callback captures this and must not run after destruction.
    timers.Cancel(kPollTask);
}

bool PermissionsController::AllGranted()
{
    if (plugin.NeedToAskPermissions())
        return plugin.HasUserAuthorizedPermission(permission_Scan)
               && plugin.HasUserAuthorizedPermission(permission_Connect);
    for (const std::string* name : kOlderModel)
        if (!plugin.HasUserAuthorizedPermission(*name))
            return false;
    return true;
}

bool PermissionsController::IsNeedToShow()
{
    const bool newer = plugin.NeedToAskPermissions();
    if (AllGranted()) {
        if (!newer)
            qCInfo(lcPermissions) << "+++ Got 11 android BT permission!";
        return false;
    }
    if (!newer)
        qCInfo(lcPermissions) << "+++ NEDD TO ASK BT android 11 permission!";
    ShowPanel();
    return true;
}

void PermissionsController::ShowPanel()
{
    // A repeated call while the sheet is up neither replays the slide nor sends the user back to
    // the first page.
    if (view.panel)
        return;
    view.panel = true;
    view.firstPage = true;
    view.secondPage = false;
    ++view.slideIns;
    Changed();
}

void PermissionsController::HideScreen()
{
    view.panel = false;
    view.firstPage = true;
    view.secondPage = false;
    Changed();
}

void PermissionsController::ClickedNext()
{
    view.secondPage = true;
    Changed();
    GotPremissions();
    // If the attempt above found everything granted it has closed the panel, so no poll starts.
    // The Polling check keeps a second click from scheduling the task again.
    if (!Polling() && view.panel)
        timers.RunEvery(kPollTask, kPollSeconds, [this] { GotPremissions(); });
}

bool PermissionsController::Polling() const
{
    return timers.IsScheduled(kPollTask);
}

// Each pass requests the first missing permission and returns. With neither of the pair granted,
// the click asks for scan; if that is granted, the pass at 3 s asks for connect, and once that is
// granted too, the pass at 6 s finishes.
void PermissionsController::GotPremissions()
{
    qCInfo(lcPermissions) << "+++trying to get permissions...";
    if (plugin.NeedToAskPermissions()) {
        if (!plugin.HasUserAuthorizedPermission(permission_Scan)) {
            qCInfo(lcPermissions) << "+++Requesting scan permission";
            plugin.RequestScanPermission();
            return;
        }
        if (!plugin.HasUserAuthorizedPermission(permission_Connect)) {
            qCInfo(lcPermissions) << "+++Requesting connect permission";
            plugin.RequestConnectPermission();
            return;
        }
        qCInfo(lcPermissions) << "+++GOT ALL PERMISSIONS!";
    } else {
        for (const std::string* name : kOlderModel) {
            if (!plugin.HasUserAuthorizedPermission(*name)) {
                plugin.RequestUserPermission(*name);
                return;
            }
        }
        qCInfo(lcPermissions) << "+++ All granted at android 11";
    }
    // The poll is stopped and the view updated before the callback, so its receiver finds the
    // panel already closed.
    timers.Cancel(kPollTask);
    view.panel = false;
    Changed();
    if (completedPermissions)
        completedPermissions();
}

void PermissionsController::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
