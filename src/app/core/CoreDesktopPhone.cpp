// The phone setting's part of the core: the single-device poll loop, the BLE engine's answers
// to it, and what the link manager asks of the core.
#include "app/core/CoreDesktop.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/phone/QueueMobileManager.h"
#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPoll, "quenrix.core.poll")

namespace Quenrix {

namespace {

const QString kPollTask = QStringLiteral("CoreDesktop.UpdateDeviceBT");
const QString kEnumerationTask = QStringLiteral("CoreDesktop.CheckEnumeration");
const QString kGeoTask = QStringLiteral("CoreDesktop.CheckIfGeoChanged");

constexpr double kFirstPollSeconds = 1.0;
constexpr double kEnumerationRepeatSeconds = 0.6;
constexpr int kMaxMissedStatuses = 30;

} // namespace

void CoreDesktop::CancelPhoneTasks()
{
    parts.scheduler.Cancel(kPollTask);
    parts.scheduler.Cancel(kEnumerationTask);
    parts.scheduler.Cancel(kGeoTask);
}

void CoreDesktop::StartUpdateBT()
{
    if (updateDeviceBTStarted)
        return;
    updateDeviceBTStarted = true;
    parts.scheduler.RunOnce(kPollTask, kFirstPollSeconds, [this] { PollLoopStep(); });
}

void CoreDesktop::PollLoopStep()
{
    PollBT();
    if (state.isConnected) {
        if (++missedStatusCounter > kMaxMissedStatuses) {
            qCWarning(lcPoll) << "missedStatusCounter > 30! Cancelling connection!";
            missedStatusCounter = 0;
            MainMenuDisconnect();
            if (ClusterDesktop* clusters = ClusterDesktop::Self())
                clusters->MobileClickedDeselect();
        }
    } else {
        missedStatusCounter = 0;
    }
    parts.scheduler.RunOnce(kPollTask, currentUpdateTime, [this] { PollLoopStep(); });
}

void CoreDesktop::SetUpdateTimer(double time)
{
    if (isBluetooth)
        currentUpdateTime = time;
}

void CoreDesktop::PollBT()
{
    qCInfo(lcPoll).noquote() << QuenrixUtils::GetDateTimeString(GetCurrentUnixTime())
                                    + QStringLiteral(" :::::::::: ping");
    if (!queueList.empty() && state.isConnected) {
        qCInfo(lcPoll) << "*** Cant update while queue is busy";
        return;
    }

    std::vector<QString> serials;
    if (parts.qxad)
        parts.qxad->GetClusters(serials);
    if (serials.empty())
        serials.emplace_back();

    bool changed = false;
    if (!serials.front().isEmpty()) {
        state.isConnected = true;
        const int count = static_cast<int>(serials.size());
        changed = count != state.curConnectedClusters;
        if (changed && parts.qxad)
            parts.qxad->SubscribeChar();
        state.curConnectedClusters = count;
    } else {
        if (parts.hideSelectedGraphs)
            parts.hideSelectedGraphs();
        state.cntDevices = 0;
        state.isConnected = false;
        if (!queueList.empty())
            queueList = {};
        if (state.curConnectedClusters > 0) {
            // The master was just lost.
            HideAllButMenuAndWorkingScreens();
            if (parts.transBlue)
                parts.transBlue->OnScanClick();
        }
        state.curConnectedClusters = 0;
    }
    state.serials = serials;

    if (parts.mainMenu)
        parts.mainMenu->DisplayConnectionStatus();
    if (state.isClusterChanged) {
        state.isClusterChanged = false;
        changed = true;
    }
    if (changed && state.isConnected) {
        qCInfo(lcPoll).noquote()
            << QStringLiteral("Enumerating %1 clusters").arg(state.curConnectedClusters.load());
        state.cluster = {};
        EnumerateBT();
    }
    if (parts.clusterView)
        parts.clusterView->FlagAllDisconnected();

    if (!state.isConnected || state.cntDevices <= 0 || state.cluster.empty()
        || state.cluster.front().empty())
        return;
    deviceIndex = 0;
    const SDevice& first = state.cluster.front().front();
    curDeviceGettingStatusUID = DeviceKey(first.nSerial);
    GetDeviceStatusBT(first.nAddress);

    if (isSingleMobile && !AnyElementSelected())
        if (ClusterDesktop* clusters = ClusterDesktop::Self())
            clusters->ClickedGadget(clusters->GetZeroPlask());
}

void CoreDesktop::EnumerateBT()
{
    parts.scheduler.Cancel(kEnumerationTask);
    parts.scheduler.RunOnce(kEnumerationTask, kEnumerationRepeatSeconds,
                            [this] { CheckEnumeration(); });
    isEnumerating = true;
    Queue(Request(SendingCommand::GetEnumerateBT, 0));
}

void CoreDesktop::CheckEnumeration()
{
    if (isEnumerating)
        EnumerateBT();
}

void CoreDesktop::ResultEnumerateBT(Result r, int cntDevices, const std::vector<SDevice>& devices)
{
    if (r != Result::Success) {
        qCWarning(lcPoll) << "Error getting ResultEnumerateBT";
        return;
    }
    isEnumerating = false;
    std::vector<SDevice> kept = devices;
    // The count comes from the answer; the records are what was decoded.
    int count = std::min(cntDevices, static_cast<int>(kept.size()));
    kept.resize(static_cast<std::size_t>(std::max(count, 0)));
    const bool debug = parts.isDebug && parts.isDebug();
    if (count > 1 && !debug) {
        kept.resize(1);
        count = 1;
    }
    parts.scheduler.Cancel(kEnumerationTask);
    state.cntDevices = count;
    state.devices = kept;
    state.cluster.push_back(kept);
    qCInfo(lcPoll) << "Enumerated devices:" << count;

    for (const SDevice& device : kept) {
        const QString key = DeviceKey(device.nSerial);
        if (device.nAddress == 0)
            masterName = key;
        qCInfo(lcPoll).noquote() << "Getting device info = " + key
                                        + " and address = " + QString::number(device.nAddress);
        GetDeviceInfoBT(device.nAddress);
    }

    SetUpdateTimer(count <= 2 ? 1.0 : count <= 4 ? 2.0 : 3.0);
    if (count >= 2)
        isSingleMobile = false;
    if (isSingleMobile) {
        if (parts.showBottomDetails)
            parts.showBottomDetails();
        if (ClusterDesktop* clusters = ClusterDesktop::Self())
            clusters->ClickedGadget(clusters->GetZeroPlask());
    } else if (parts.showMultiMobile) {
        parts.showMultiMobile();
    }
}

void CoreDesktop::ResultDeviceStatusBT(Result r, const SDeviceStatus& ds)
{
    if (state.cluster.empty()) {
        qCWarning(lcPoll) << "ResultDeviceStatusBT = Cluster is null!";
        return;
    }
    const std::vector<SDevice>& devices = state.cluster.front();
    if (deviceIndex < 0 || deviceIndex >= static_cast<int>(devices.size())) {
        qCWarning(lcPoll) << "ResultDeviceStatusBT = Cant find our device!";
        return;
    }
    const SDevice device = devices[static_cast<std::size_t>(deviceIndex)];
    const QString key = DeviceKey(device.nSerial);
    if (curDeviceGettingStatusUID != key) {
        // A stale answer ends the chain; the next poll starts it again.
        deviceIndex = 0;
        return;
    }
    if (r != Result::Success) {
        qCWarning(lcPoll) << "Error getting ResultDeviceStatusBT";
    } else {
        missedStatusCounter = 0;
        state.deviceStatus = ds;
        qCInfo(lcPoll).noquote() << QStringLiteral("Status %1, battery %2%")
                                        .arg(static_cast<int>(ds.status))
                                        .arg(ds.uPercentBatteryCharge);
        if (parts.hideUpdatingSign)
            parts.hideUpdatingSign();
        if (HasFlag(ds.Flags, Flag::ClusterChanged)) {
            qCInfo(lcPoll) << "CLUSTER CHANGED!";
            state.isClusterChanged = true;
        }
        if (parts.clusterView)
            parts.clusterView->UpdateElement(key, masterName, device.nAddress, ds, false);
    }
    ++deviceIndex;
    if (deviceIndex < static_cast<int>(state.cluster.front().size())) {
        const SDevice& next = state.cluster.front()[static_cast<std::size_t>(deviceIndex)];
        curDeviceGettingStatusUID = DeviceKey(next.nSerial);
        GetDeviceStatusBT(next.nAddress);
    } else if (parts.clusterView) {
        parts.clusterView->DataCollectedManagingDevices();
    }
}

void CoreDesktop::ResultDeviceInfoBT(Result r, const SDeviceInfo& devInfo)
{
    if (r != Result::Success) {
        qCWarning(lcPoll) << "Error getting ResultDeviceInfoBT";
        return;
    }
    state.deviceInfo = devInfo;
    const QString key = DeviceKey(devInfo.nSerial);
    state.RecordDeviceInfo(key, devInfo, &parts.store, false);
    qCInfo(lcPoll).noquote() << "ManufNumber = " + GetManuf(key);
}

void CoreDesktop::CheckIfGeoChanged()
{
    if (!parts.hostPlugin || !parts.hostPlugin->IsLocationEnabled())
        return;
    parts.scheduler.Cancel(kGeoTask);
    ShowNoLocationSign(false);
    if (parts.transBlue) {
        parts.transBlue->Initialize();
        parts.transBlue->ResetAfterGPS();
        parts.transBlue->OnScanClick();
    }
}

void CoreDesktop::StartGeoCheck()
{
    // After 0.1 s, then every 0.5 s until location is back.
    parts.scheduler.RunOnce(kGeoTask, 0.1, [this] {
        parts.scheduler.RunEvery(kGeoTask, 0.5, [this] { CheckIfGeoChanged(); });
        CheckIfGeoChanged();
    });
}

void CoreDesktop::PleaseAllowBluetooth()
{
    qCInfo(lcPoll) << "==InitScanPermissions";
    if (parts.hostPlugin)
        parts.hostPlugin->InitScanPermissions();
}

void CoreDesktop::PleaseEnableGPS()
{
    if (parts.hostPlugin)
        parts.hostPlugin->PleaseEnableGPS();
}

void CoreDesktop::MainMenuDisconnect()
{
    if (parts.mainMenuDisconnect) {
        parts.mainMenuDisconnect();
        return;
    }
    // The main menu's disconnect: the link manager disconnects, then scans again.
    state.isConnected = false;
    if (parts.transBlue) {
        parts.transBlue->ClickedDisconnect();
        parts.transBlue->OnScanClick();
    }
    if (parts.mainMenu)
        parts.mainMenu->DisplayConnectionStatus();
}

void CoreDesktop::CheckQueue()
{
    if (parts.queueManager)
        parts.queueManager->CheckQueue();
    else if (parts.checkQueue)
        parts.checkQueue();
}

void CoreDesktop::ShowDebugLine(const QString& text)
{
    qCDebug(lcPoll).noquote() << text;
}

void CoreDesktop::ClearQueue()
{
    if (parts.queueManager)
        parts.queueManager->ClearQueue();
    else
        queueList.clear();
}

void CoreDesktop::ClearDevices()
{
    ClusterDesktop* clusters = ClusterDesktop::Self();
    if (!clusters)
        return;
    // The current device is the first selected; the other elements are cleared below.
    if (GadgetElement* el = clusters->FirstSelected()) {
        // Blank the selected element: its next device binds afresh.
        el->uid.clear();
        el->master_uid.clear();
        el->nAddress = 0;
    }
    clusters->MobileClickedDeselect();
    clusters->ClearCurrentGadgets();
}

void CoreDesktop::SetScreenState(ScreenState screen)
{
    screenState = screen;
    if (parts.setScreenState)
        parts.setScreenState(screen);
}

void CoreDesktop::RestartConnectionAnimation()
{
    if (parts.restartConnectionAnimation)
        parts.restartConnectionAnimation();
}

void CoreDesktop::ShowNoLocationSign(bool shown)
{
    if (parts.showNoLocationSign)
        parts.showNoLocationSign(shown);
}

} // namespace Quenrix
