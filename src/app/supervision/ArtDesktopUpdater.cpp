/*
 * Polls the masters and their devices and spreads the results. Init must come first;
 * StartAutoUpdate then has the scheduler call UpdateDevice, which runs one Cycle at a time. A
 * cycle lists the fleet into the shared SupervisionState, rereads device details if the fleet
 * changed, then passes each status to the distribution panel or the cluster view and to the
 * collectors. The sender gets its turn last. An exception ends the cycle, not the polling.
 */
#include "app/supervision/ArtDesktopUpdater.h"

#include "app/services/Scheduler.h"
#include "app/supervision/Collectors.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"

#include <exception>
#include <stdexcept>

namespace Quenrix {

namespace {
const QString kAutoTask = QStringLiteral("ArtDesktopUpdater.auto");
}

// The repeating task captures this object, so it must be cancelled before the object goes.
ArtDesktopUpdater::~ArtDesktopUpdater()
{
    if (cd.scheduler)
        cd.scheduler->Cancel(kAutoTask);
}

// Forgetting the remembered fleet makes the next cycle that finds a master treat it as changed and
// read all device details again. The pass is built from the member, so cd has to be assigned
// first.
void ArtDesktopUpdater::Init(const UpdaterCore& core)
{
    cd = core;
    pass.emplace(cd);
    isReadyToUpdate = true;
    _stSerials.clear();
    _dDevices.clear();
}

void ArtDesktopUpdater::UpdateDevice()
{
    // Turns away a call that arrives while a cycle is still running, and any call before Init.
    if (!isReadyToUpdate || !pass)
        return;
    isReadyToUpdate = false;
    // Both handlers are needed: an exception escaping here would skip the reset below, and each
    // later update would return at once.
    try {
        Cycle();
    } catch (const std::exception& e) {
        qCWarning(lcUpdater).noquote() << "ArtDesktopUpdater cycle failed:" << e.what();
    } catch (...) {
        qCWarning(lcUpdater).noquote() << "ArtDesktopUpdater cycle failed";
    }
    isReadyToUpdate = true;
}

void ArtDesktopUpdater::Cycle()
{
    SupervisionState& state = *cd.state;
    const double start = cd.scheduler ? cd.scheduler->Now() : 0.0;
    std::vector<std::string> listed;
    cd.access->GetClusters(listed);
    state.serials.clear();
    for (const std::string& serial : listed)
        state.serials.push_back(
            QString::fromUtf8(serial.data(), static_cast<qsizetype>(serial.size())));
    const int masters = static_cast<int>(state.serials.size());
    // This member counts masters, not devices, in both.
    state.curConnectedClusters = masters;
    state.cntDevices = masters;
    state.isConnected = masters > 0;

    // As a set, the serials compare without regard to order: A, B followed by B, A is no change.
    std::set<QString> serials(state.serials.begin(), state.serials.end());
    std::map<QString, std::vector<SDevice>> devices;
    state.cluster.clear();
    for (const QString& master : state.serials) {
        std::vector<SDevice> found;
        int count = 0;
        const Result r = cd.access->Enumerate({master.toStdString(), 0}, found, count);
        // Unlike a failed status read, this ends the whole cycle. It happens before the
        // comparison, so the remembered fleet stays that of the last full listing.
        if (r != Result::Success)
            throw std::runtime_error("enumeration of a master failed with "
                                     + std::to_string(static_cast<int>(r)));
        // Copied here and moved below, one entry per master, so that cluster[c] belongs to
        // serials[c]; the loops rely on that.
        devices[master] = found;
        state.cluster.push_back(std::move(found));
    }
    if (serials != _stSerials || devices != _dDevices) {
        _stSerials = std::move(serials);
        _dDevices = std::move(devices);
        ReadChangedFleet();
    }

    // Must precede the status loop: a device that is gone or does not answer gets no update after
    // being flagged.
    if (cd.clusterView)
        cd.clusterView->FlagAllDisconnected();
    const bool panel = pass->PanelActive();
    for (std::size_t c = 0; c < state.cluster.size(); ++c) {
        const QString& master = state.serials[c];
        for (const SDevice& device : state.cluster[c]) {
            const QString key = DeviceKey(device.nSerial);
            SDeviceStatus status;
            if (cd.access->GetDeviceStatus({master.toStdString(), device.nAddress}, status)
                != Result::Success)
                continue;
            state.deviceStatus = status;
            if (panel)
                cd.distributionPanel->UpdateElement(key, master, device.nAddress, status);
            else if (cd.clusterView)
                cd.clusterView->UpdateElement(key, master, device.nAddress, status, false);
            if (cd.points && cd.points->CheckNewPointsCount(key, status.uCntPoints))
                cd.points->CollectPointsArt(key, master, device.nAddress, status.uCntPoints);
            if (status.status == DeviceStatus::Warning && cd.warnings)
                cd.warnings->CollectData(key, master, device.nAddress);
        }
    }
    pass->DataCollected();
    // Without a scheduler both times read 0. The first excludes the sender's work, the second
    // includes it.
    const auto elapsed = [&] { return cd.scheduler ? cd.scheduler->Now() - start : 0.0; };
    qCInfo(lcUpdater).noquote()
        << QStringLiteral("==END of basic UPDATE. Time = %1").arg(elapsed());
    if (cd.sender)
        cd.sender->HandlePrioritizedData();
    qCInfo(lcUpdater).noquote() << QStringLiteral("==END of FULL UPDATE. Time = %1").arg(elapsed());
}

void ArtDesktopUpdater::ReadChangedFleet()
{
    SupervisionState& state = *cd.state;
    for (std::size_t c = 0; c < state.cluster.size(); ++c) {
        const QString& master = state.serials[c];
        for (const SDevice& device : state.cluster[c]) {
            const QString key = DeviceKey(device.nSerial);
            const SAddress adr{master.toStdString(), device.nAddress};
            if (cd.access->GetDeviceInfo(adr, state.deviceInfo) == Result::Success)
                state.RecordDeviceInfo(key, state.deviceInfo, cd.store);
            else
                qCWarning(lcUpdater).noquote() << "Error:: Cant get deviceinfo";
            SNvmInfo info;
            cd.access->GetNvmInfo(adr, NvmType::Raw, info);
            qCInfo(lcUpdater).noquote() << QStringLiteral("NVM::: key=%1 ni.ID=%2 ni.time=%3")
                                               .arg(key, QString::fromStdU16String(info.ID))
                                               .arg(info.TimeUTC);
            // The move gives the info away, so the log line above has to come first.
            if (cd.nvm)
                cd.nvm->StoreData(key, std::move(info));
        }
    }
    pass->RebuildPanelAndSave();
    if (cd.clusterView)
        cd.clusterView->ResetDeselectedEnlight();
}

void ArtDesktopUpdater::StartAutoUpdate()
{
    if (cd.scheduler)
        cd.scheduler->RunEvery(kAutoTask, kAutoUpdateSeconds, [this] { UpdateDevice(); });
}

// Cancels the task before clearing the access layer, so that no scheduled cycle starts on a
// cleared one.
void ArtDesktopUpdater::Shutdown()
{
    if (cd.scheduler)
        cd.scheduler->Cancel(kAutoTask);
    if (cd.access)
        cd.access->Clear();
}

} // namespace Quenrix
