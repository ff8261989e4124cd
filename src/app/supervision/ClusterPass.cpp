#include "app/supervision/ClusterPass.h"

#include "app/supervision/Collectors.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"

#include <exception>

namespace Quenrix {

namespace {

QString EnumerationFailureText(Result r)
{
    switch (r) {
    case Result::Error:
        return QStringLiteral("::::ENUMERATOR ERROR");
    case Result::ClusterChanged:
        return QStringLiteral("::::ENUMERATOR CLUSTER CHANGED");
    case Result::DeviceError:
        return QStringLiteral("::::ENUMERATOR DEVICE ERROR");
    case Result::TransactError:
        return QStringLiteral("::::ENUMERATOR TRANSACT ERROR");
    case Result::Disconnect:
        return QStringLiteral("::::ENUMERATOR DISCONNECT");
    default:
        return QStringLiteral("::::ENUMERATOR DEFAULT ERROR");
    }
}

} // namespace

bool ClusterPass::ListMasters()
{
    SupervisionState& state = *core.state;
    std::vector<std::string> listed;
    try {
        core.access->GetClusters(listed);
    } catch (const std::exception& e) {
        qCWarning(lcUpdater).noquote() << "GetClusters failed:" << e.what();
        listed.clear();
    } catch (...) {
        listed.clear();
    }
    state.serials.clear();
    for (const std::string& serial : listed)
        state.serials.push_back(
            QString::fromUtf8(serial.data(), static_cast<qsizetype>(serial.size())));
    if (state.serials.empty())
        state.serials.emplace_back();
    return !state.serials.front().isEmpty();
}

bool ClusterPass::ConnectAndCheckFleet()
{
    SupervisionState& state = *core.state;
    if (!ListMasters()) {
        state.cntDevices = 0;
        state.isConnected = false;
        state.curConnectedClusters = 0;
        state.isClusterChanged = false;
        return false;
    }
    state.isConnected = true;
    const int masters = static_cast<int>(state.serials.size());
    const bool countChanged = state.curConnectedClusters.exchange(masters) != masters;
    const bool flagged = state.isClusterChanged.exchange(false);
    return countChanged || flagged || FleetChanged();
}

void ClusterPass::EnumerateMasters()
{
    SupervisionState& state = *core.state;
    int total = 0;
    bool emptyMaster = false;
    state.cluster.clear();
    for (const QString& master : state.serials) {
        std::vector<SDevice> found;
        int count = 0;
        const Result r = core.access->Enumerate({master.toStdString(), 0}, found, count);
        if (r == Result::Success) {
            total += count;
            emptyMaster = emptyMaster || count == 0;
            state.devices = found;
            state.cluster.push_back(std::move(found));
        } else {
            qCWarning(lcUpdater).noquote() << LogTimeStamp() + EnumerationFailureText(r);
            state.isClusterChanged = true;
            state.cluster.emplace_back();
        }
    }
    state.cntDevices = total;
    qCInfo(lcUpdater).noquote() << ":::End of enum! cntDevices after enum == "
                                       + QString::number(total);
    // A master always answers for itself at address 0, so an empty answer means its
    // enumeration has not happened yet (the access layer lists a master before its worker
    // has enumerated it): with other masters' devices making up the total, the aggregate
    // check alone would never try again.
    if (total < static_cast<int>(state.serials.size()) || emptyMaster) {
        qCWarning(lcUpdater).noquote() << "::: ERROR ENUM MISMATCH! START REENUM";
        state.isClusterChanged = true;
    }
}

bool ClusterPass::FleetChanged() const
{
    const SupervisionState& state = *core.state;
    for (std::size_t c = 0; c < state.serials.size() && c < state.cluster.size(); ++c) {
        std::vector<SDevice> found;
        int count = 0;
        if (core.access->Enumerate({state.serials[c].toStdString(), 0}, found, count)
            != Result::Success)
            continue;
        const std::vector<SDevice>& known = state.cluster[c];
        if (found.size() != known.size())
            return true;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (found[i].nSerial != known[i].nSerial || found[i].nAddress != known[i].nAddress)
                return true;
    }
    return false;
}

void ClusterPass::ReadDeviceInfos(std::map<QString, SDeviceInfo>* cache)
{
    SupervisionState& state = *core.state;
    for (std::size_t c = 0; c < state.cluster.size(); ++c) {
        const QString& master = state.serials[c];
        for (const SDevice& device : state.cluster[c]) {
            const QString key = DeviceKey(device.nSerial);
            const SAddress adr{master.toStdString(), device.nAddress};
            bool known = false;
            if (cache) {
                if (const auto it = cache->find(key); it != cache->end()) {
                    state.deviceInfo = it->second;
                    known = true;
                }
            }
            if (!known) {
                known = core.access->GetDeviceInfo(adr, state.deviceInfo) == Result::Success;
                if (!known)
                    qCWarning(lcUpdater).noquote() << "Error:: Cant get deviceinfo";
                else if (cache)
                    (*cache)[key] = state.deviceInfo;
            }
            if (known) {
                state.RecordDeviceInfo(key, state.deviceInfo, core.store);
                qCInfo(lcUpdater).noquote()
                    << "ManufNumber = " + QString::fromLatin1(state.deviceInfo.szMfgSerial.c_str());
                qCInfo(lcUpdater).noquote()
                    << "Firmware = " + QString::number(state.deviceInfo.nRevision);
            }
            if (core.nvm)
                core.nvm->CollectData(key, master, device.nAddress);
        }
    }
    qCInfo(lcUpdater).noquote() << ":::End of getting dev info!";
}

const SDeviceStatus* ClusterPass::ReadStatus(const QString& master, const SDevice& device,
                                             const QString& key)
{
    SupervisionState& state = *core.state;
    if (core.access->GetDeviceStatus({master.toStdString(), device.nAddress}, state.deviceStatus)
        != Result::Success) {
        const auto it = lastRead.find(key);
        if (it == lastRead.end())
            return nullptr;
        state.deviceStatus = it->second;
        return &state.deviceStatus;
    }
    lastRead[key] = state.deviceStatus;
    if (HasFlag(state.deviceStatus.Flags, Flag::ClusterChanged))
        state.isClusterChanged = true;
    const std::uint16_t count = state.deviceStatus.uCntPoints;
    if (core.points && core.points->CheckNewPointsCount(key, count) && count != 0)
        core.points->CollectPointsFromThread(key, master, device.nAddress);
    return &state.deviceStatus;
}

bool ClusterPass::PanelActive() const
{
    return core.distributionPanel && core.distributionPanel->IsActive();
}

void ClusterPass::FlagAllDisconnected()
{
    if (PanelActive())
        core.distributionPanel->FlagAllDisconnected();
    else if (core.clusterView)
        core.clusterView->FlagAllDisconnected();
}

void ClusterPass::ShowStatus(const QString& key, const QString& master, std::uint8_t address,
                             const SDeviceStatus& status)
{
    if (core.warnings && status.status != DeviceStatus::Warning)
        core.warnings->Forget(key);
    if (PanelActive())
        core.distributionPanel->UpdateElement(key, master, address, status);
    else if (core.clusterView)
        core.clusterView->UpdateElement(key, master, address, status, core.state->IsLodrix(key));
}

void ClusterPass::DataCollected()
{
    if (PanelActive())
        core.distributionPanel->DataCollectedManagingDevices();
    else if (core.clusterView)
        core.clusterView->DataCollectedManagingDevices();
}

void ClusterPass::RebuildPanelAndSave()
{
    if (core.distributionPanel)
        core.distributionPanel->Init();
    if (core.store)
        core.state->SaveGameProgress(*core.store);
}

} // namespace Quenrix
