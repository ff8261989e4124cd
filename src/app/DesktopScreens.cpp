/*
 * Answers what the desktop screens ask by passing the call to the object that holds the answer:
 * the core for device state, store, timers and test control, the cluster view for the selection,
 * the access layer for answering a warning. The hosts keep no copy of device state, so a screen
 * gets the current value at every call. Navigation and window questions go through optional hooks,
 * tested before use, with a fixed answer or no action when one is empty.
 */
#include "app/DesktopScreens.h"

#include "app/ClusterDesktop.h"
#include "app/Collectors.h"
#include "app/CoreDesktop.h"
#include "protocol/IQuenrix.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

// Used for the failed confirmation below; Qt's logging rules can switch it on or off by this
// category name.
Q_LOGGING_CATEGORY(lcScreens, "quenrix.screens")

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

double DesktopSelectedHost::ScreenAspect() const
{
    // An unset hook gives about 1.78. The operands are doubles because 16 / 9 in integers would
    // give 1.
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
    // Unlike the two look-ups above, this one needs the data store as well as the supervision
    // state; both come from the same core.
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

std::int16_t DesktopSelectedHost::WarningReason(const GadgetElement& el)
{
    // The element is named by its own uid together with its master's uid and its address, while
    // Confirm below uses only the last two.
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

void DesktopSelectedHost::Confirm(const GadgetElement& el, ConfirmType ct)
{
    std::int16_t reason = 0;
    // The answer goes straight to the access layer, not through the core, and its result is
    // available as soon as the call returns.
    const Result result = access.Confirm({el.master_uid.toStdString(), el.nAddress}, ct, reason);
    // A failure ends in the log: the method returns nothing and does not retry, so a caller must
    // not take its return as proof that the device accepted the answer.
    if (result != Result::Success)
        qCWarning(lcScreens) << "The device did not take the answer to its warning:"
                             << static_cast<int>(result);
}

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

bool DesktopSelectedHost::DetailsShown() const
{
    // The first operand guards the second, since calling an empty std::function throws
    // std::bad_function_call. An unset hook therefore reads as "not shown".
    return hooks.detailsShown && hooks.detailsShown();
}

bool DesktopSelectedHost::OptionsShown() const
{
    return hooks.optionsShown && hooks.optionsShown();
}

bool DesktopSelectedHost::MainMenuBasic() const
{
    // The default is the reverse of the two above: an unset hook gives true, and only a hook that
    // returns false makes this false.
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

// The same source as DesktopSelectedHost::SingleSelected, so the wizard and the selected-device
// screen work on one selection.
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

bool DesktopMenuHost::DetailsRaw() const
{
    // Reading and changing take different routes: the state is read from the shared flag, while
    // SetRawToggle goes through the selected-device screen's click handler. Writing the flag
    // directly would bypass that handler.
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

} // namespace Quenrix
