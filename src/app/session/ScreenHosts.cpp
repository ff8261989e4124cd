/*
 * Passes what five screens ask for on to the objects that can answer it: the core with its store
 * and state, the cluster view, the selected-device screen, or a std::function hook. The hosts keep
 * these objects by reference, so they must outlive the hosts. Hooks are looked up at each call and
 * can therefore be set after construction; while one is empty, an action is dropped and a query
 * gets a default chosen here. Little state lives in the hosts themselves: the options host holds
 * the smoothing algorithm, the antialiasing level and the admin flag.
 */
#include "app/session/ScreenHosts.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/OptionsManualDistrib.h"
#include "app/core/CoreDesktop.h"
#include "app/screens/selected/MultiChartsDesktop.h"
#include "app/supervision/Collectors.h"
#include "protocol/IQuenrix.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScreens, "quenrix.session.screens")

namespace Quenrix {

DesktopSelectedHost::DesktopSelectedHost(CoreDesktop& core_, ClusterDesktop& clusters_,
                                         IQuenrix& access_, WarningReasonCollector& warnings_,
                                         QString applicationVersion)
    : core(core_), clusters(clusters_), access(access_), warnings(warnings_),
      version(std::move(applicationVersion))
{
}

Scheduler& DesktopSelectedHost::Timers()
{
    return core.Timers();
}

double DesktopSelectedHost::UnixNow() const
{
    return core.UnixNow();
}

// Without a hook the screen counts as 16:9, about 1.78. The literals must stay floating-point: 16
// / 9 in integers would give 1.
double DesktopSelectedHost::ScreenAspect() const
{
    return hooks.screenAspect ? hooks.screenAspect() : 16.0 / 9.0;
}

QString DesktopSelectedHost::Translate(const QString& key) const
{
    return core.Translate(key);
}

QString DesktopSelectedHost::GetManuf(const QString& uid) const
{
    return core.GetManuf(uid);
}

std::optional<int> DesktopSelectedHost::FirmwareOf(const QString& uid) const
{
    return core.state.FirmwareOf(uid);
}

std::optional<int> DesktopSelectedHost::TypeOf(const QString& uid) const
{
    return core.state.TypeOf(uid);
}

std::optional<QString> DesktopSelectedHost::FirmwareGenerationOf(const QString& uid) const
{
    return core.state.FirmwareGenerationOf(core.Store(), uid);
}

MainDataStorage& DesktopSelectedHost::Store()
{
    return core.Store();
}

QString DesktopSelectedHost::LoggedInUserName() const
{
    return core.LoggedInUserName();
}

// The collector is asked with the device's own uid, its master and its address, the same three
// parts ArtDesktopUpdater hands over when a status shows a warning.
std::int16_t DesktopSelectedHost::WarningReason(const GadgetElement& el)
{
    return warnings.GetData(el.uid, el.master_uid, el.nAddress);
}

void DesktopSelectedHost::StopTestDirect(GadgetElement& el)
{
    core.StopTestDirect(el);
}

void DesktopSelectedHost::SetReady(GadgetElement* el)
{
    core.SetReady(el);
}

// The device is reached through its master's serial and its address; its own uid is not part of
// the call. Nothing is returned, so the screen can't tell from this call whether the answer was
// taken: a failure shows up only as its numeric result in the log.
void DesktopSelectedHost::Confirm(const GadgetElement& el, ConfirmType ct)
{
    std::int16_t reason = 0;
    const Result result = access.Confirm({el.master_uid.toStdString(), el.nAddress}, ct, reason);
    if (result != Result::Success)
        qCWarning(lcScreens) << "The device did not take the answer to its warning:"
                             << static_cast<int>(result);
}

void DesktopSelectedHost::ResetErrors(GadgetElement& el)
{
    core.ResetErrors(&el);
}

void DesktopSelectedHost::StartPreparedTest()
{
    core.ClickedExternalStartTest();
}

// Goes straight to the element, unlike the neighbouring actions, which pass through the core.
void DesktopSelectedHost::CollectPoints(GadgetElement& el)
{
    el.CollectPoints();
}

void DesktopSelectedHost::ShowDetails(const TestPtr& test)
{
    if (hooks.showDetails)
        hooks.showDetails(test);
}

void DesktopSelectedHost::OpenNewTest()
{
    if (hooks.openNewTest)
        hooks.openNewTest();
}

// The && tests the hook before calling it, because calling an empty std::function throws. With no
// hook the answer is false.
bool DesktopSelectedHost::DetailsShown() const
{
    return hooks.detailsShown && hooks.detailsShown();
}

bool DesktopSelectedHost::OptionsShown() const
{
    return hooks.optionsShown && hooks.optionsShown();
}

// Here the default is reversed: no hook means true, and only a hook that returns false gives
// false. Copying the && form of DetailsShown would turn an unset hook into a non-basic menu.
bool DesktopSelectedHost::MainMenuBasic() const
{
    return !hooks.mainMenuBasic || hooks.mainMenuBasic();
}

GadgetElement* DesktopSelectedHost::SingleSelected()
{
    return clusters.SingleSelected();
}

void DesktopSelectedHost::SetMultiChart(bool isMulti)
{
    if (hooks.setMultiChart)
        hooks.setMultiChart(isMulti);
}

void DesktopSelectedHost::DeselectAll()
{
    clusters.DeselectAll();
}

DesktopNewtestHost::DesktopNewtestHost(CoreDesktop& core_, ClusterDesktop& clusters_,
                                       SelectedDeviceDesktop& selected_, QString supportLine)
    : core(core_), clusters(clusters_), selected(selected_), support(std::move(supportLine))
{
}

Scheduler& DesktopNewtestHost::Timers()
{
    return core.Timers();
}

MainDataStorage& DesktopNewtestHost::Store()
{
    return core.Store();
}

QString DesktopNewtestHost::Translate(const QString& key) const
{
    return core.Translate(key);
}

GadgetElement* DesktopNewtestHost::SingleSelectedElement()
{
    return clusters.SingleSelected();
}

void DesktopNewtestHost::ResetErrors(GadgetElement* el)
{
    core.ResetErrors(el);
}

void DesktopNewtestHost::HideAllButMenuAndWorkingScreens()
{
    core.HideAllButMenuAndWorkingScreens();
}

void DesktopNewtestHost::SetScreenState(ScreenState state)
{
    core.SetScreenState(state);
}

// The wizard has no link of its own to the selected-device screen, so its request for a refresh
// takes this way.
void DesktopNewtestHost::SelectedDeviceNeedUpdate()
{
    selected.NeedUpdate();
}

DesktopMenuHost::DesktopMenuHost(CoreDesktop& core_, SelectedDeviceDesktop& selected_)
    : core(core_), selected(selected_)
{
}

bool DesktopMenuHost::IsConnected() const
{
    return core.state.isConnected;
}

// ArtDesktopUpdater fills the count of this name with the number of masters: 2 masters with 5
// devices each give 2, not 10.
int DesktopMenuHost::ConnectedDevices() const
{
    return core.state.cntDevices;
}

double DesktopMenuHost::ScreenAspect() const
{
    return hooks.screenAspect ? hooks.screenAspect() : 16.0 / 9.0;
}

MainDataStorage& DesktopMenuHost::Store()
{
    return core.Store();
}

// Read from a static flag, while SetRawToggle goes through the selected-device screen. This host
// keeps no copy of its own that could fall out of step.
bool DesktopMenuHost::DetailsRaw() const
{
    return ChartRawFlag::isRaw;
}

void DesktopMenuHost::SetRawToggle(bool raw)
{
    selected.ClickedRawData(raw);
}

void DesktopMenuHost::ShowNewTest()
{
    if (hooks.showNewTest)
        hooks.showNewTest();
}

void DesktopMenuHost::DisplayArchive()
{
    if (hooks.displayArchive)
        hooks.displayArchive();
}

void DesktopMenuHost::SetScreenState(ScreenState state)
{
    core.SetScreenState(state);
}

// This host has no reference to the cluster view, so deselecting depends on the hook, unlike in
// the selected-device and options hosts.
void DesktopMenuHost::DeselectAll()
{
    if (hooks.deselectAll)
        hooks.deselectAll();
}

void DesktopMenuHost::ShowDetails(const TestPtr& test, bool isExternal)
{
    if (hooks.showDetails)
        hooks.showDetails(test, isExternal);
}

Scheduler& DesktopMenuHost::Timers()
{
    return core.Timers();
}

Samples& DesktopMenuHost::SharedSamples()
{
    return core.SharedSamples();
}

// The running choice and the stored one can differ, because SetCurAlgor of the options host
// changes only its own member. With 1 stored and 2 chosen there, a hook wired to that host gives
// 2, and no hook gives 1.
int DesktopMenuHost::CurAlgor() const
{
    return hooks.curAlgor ? hooks.curAlgor() : core.Store().basicParamsData.curSmoothAlg;
}

void DesktopMenuHost::HideAllButMenuAndWorkingScreens()
{
    core.HideAllButMenuAndWorkingScreens();
}

void DesktopMenuHost::OpenResultChooser(const QString& folder)
{
    if (hooks.openResultChooser)
        hooks.openResultChooser(folder);
}

// The store is read here, once, so its basic parameters must be loaded before this host is built;
// later changes to them do not reach these two members. The stored antialiasing setting counts
// only as on or off: on becomes the ANTIALIASING level, off becomes 0.
DesktopOptionsHost::DesktopOptionsHost(CoreDesktop& core_, ClusterDesktop& clusters_,
                                       OptionsManualDistrib& distribution_,
                                       MultiChartsDesktop& charts_,
                                       SelectedDeviceDesktop& selected_)
    : core(core_), clusters(clusters_), distribution(distribution_), charts(charts_),
      selected(selected_), curAlgor(core_.Store().basicParamsData.curSmoothAlg),
      antialiasing(core_.Store().basicParamsData.antiAliasing ? MainDataStorage::ANTIALIASING : 0)
{
}

MainDataStorage& DesktopOptionsHost::Store()
{
    return core.Store();
}

Scheduler& DesktopOptionsHost::Timers()
{
    return core.Timers();
}

// Three things must hold together: the flag set at login, a current user marked as admin, and that
// same user still in the user list. They are checked anew at each call, so a change in the store
// counts at once, without another SetAdminRights.
bool DesktopOptionsHost::AdminRights() const
{
    if (!adminRights)
        return false;
    // The rights follow the account: demoted or deleted since the login, they are gone.
    const GameProgressData& progress = core.Store().progress;
    const UserPtr& user = progress.currentUser;
    // The null test has to come first, since nobody may be logged in.
    if (!user || !user->isAdmin)
        return false;
    // Compares the smart pointers, not names: the very same record must be in the list. If the
    // list were refilled with new objects, an unchanged account would lose its rights until
    // currentUser pointed into the new list.
    return std::any_of(progress.users.begin(), progress.users.end(),
                       [&user](const UserPtr& u) { return u == user; });
}

void DesktopOptionsHost::DeselectAll()
{
    clusters.DeselectAll();
}

void DesktopOptionsHost::HideSelectedCharts()
{
    selected.HideGraphs();
}

void DesktopOptionsHost::ClearCurrentGadgets()
{
    clusters.ClearCurrentGadgets();
}

void DesktopOptionsHost::ClusterInit()
{
    clusters.Init();
}

void DesktopOptionsHost::ReinitMultiCharts()
{
    charts.Init();
}

// The level is kept even when no hook is set, so AntialiasingLevel can still report it to a window
// connected later.
void DesktopOptionsHost::SetRendererAntialiasing(int level)
{
    antialiasing = level;
    if (hooks.setAntialiasing)
        hooks.setAntialiasing(level);
}

QString DesktopOptionsHost::Language() const
{
    return hooks.language ? hooks.language() : QString();
}

// False means refused, so without a hook each language code is refused.
bool DesktopOptionsHost::SetLanguage(const QString& code)
{
    return hooks.setLanguage && hooks.setLanguage(code);
}

void DesktopOptionsHost::ClearManualDistribution()
{
    distribution.ClickClear();
}

void DesktopOptionsHost::InitManualDistribution()
{
    distribution.Open();
}

void DesktopOptionsHost::ReleaseManualDistribution()
{
    distribution.DisableObject();
}

void DesktopOptionsHost::RaiseVisitingOptions()
{
    for (GadgetElement* el : clusters.Elements())
        el->OnVisitingOptions();
}

// Does more than RaiseVisitingOptions, which tells the elements only: once the elements have been
// told, the cluster's visibility object hears of it too.
void DesktopOptionsHost::RaiseLeavingOptions()
{
    for (GadgetElement* el : clusters.Elements())
        el->OnLeavingOptions();
    clusters.Visibility().OnLeavingOptions();
}

void DesktopOptionsHost::RaiseVisitingManualDistribution()
{
    clusters.Visibility().OnVisitingManualDistrib();
}

void DesktopOptionsHost::DebugChanged(bool isDebug)
{
    if (hooks.debugChanged)
        hooks.debugChanged(isDebug);
}

// Moving the parts carries over the strings and functions, but the reference members stay bound to
// the caller's objects, which must outlive this host.
DesktopDetailsHost::DesktopDetailsHost(CoreDesktop& core_, Parts parts_)
    : core(core_), parts(std::move(parts_))
{
}

Scheduler& DesktopDetailsHost::Timers()
{
    return core.Timers();
}

MainDataStorage& DesktopDetailsHost::Store()
{
    return core.Store();
}

QString DesktopDetailsHost::Translate(const QString& key) const
{
    return core.Translate(key);
}

QString DesktopDetailsHost::GetManuf(const QString& uid) const
{
    return core.GetManuf(uid);
}

std::optional<int> DesktopDetailsHost::FirmwareOf(const QString& uid) const
{
    return core.state.FirmwareOf(uid);
}

// Follows the same rule as DesktopMenuHost::CurAlgor, so both need their function wired to the
// same source, or the menu and the details may smooth differently.
int DesktopDetailsHost::SmoothingAlgorithm() const
{
    return parts.smoothingAlgorithm ? parts.smoothingAlgorithm()
                                    : core.Store().basicParamsData.curSmoothAlg;
}

int DesktopDetailsHost::ThreeCovidRule() const
{
    return core.Store().basicParamsData.isThreeCovidNew;
}

// A bare pointer to a record the store owns, null when nobody is logged in. Don't keep it beyond a
// change of user.
const UserData* DesktopDetailsHost::CurrentUser() const
{
    return core.Store().progress.currentUser.get();
}

QString DesktopDetailsHost::CurrentUserName() const
{
    return core.LoggedInUserName();
}

// The archive is shown in one case only: toMainMenu is false and the menu is not in its basic
// form. A basic menu leads to the main page even when the caller did not ask for it.
void DesktopDetailsHost::ReturnToMenu(bool toMainMenu)
{
    if (toMainMenu || parts.menu.isBasicMenu)
        parts.menu.ShowMain();
    else
        parts.menu.ShowArchive();
}

void DesktopDetailsHost::DetailsLeft()
{
    parts.selected.BackFromDetails();
}

} // namespace Quenrix
