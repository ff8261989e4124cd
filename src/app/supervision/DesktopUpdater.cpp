#include "app/supervision/DesktopUpdater.h"

#include "app/services/Scheduler.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"

namespace Quenrix {

namespace {
const QString kAutoTask = QStringLiteral("DesktopUpdater.auto");
}

DesktopUpdater::~DesktopUpdater()
{
    if (cd.scheduler)
        cd.scheduler->Cancel(kAutoTask);
}

void DesktopUpdater::Init(const UpdaterCore& core)
{
    cd = core;
    pass.emplace(cd);
    isReadyToUpdate = true;
}

void DesktopUpdater::UpdateDevice()
{
    if (!isReadyToUpdate || !pass)
        return;
    isReadyToUpdate = false;
    Cycle();
    isReadyToUpdate = true;
}

void DesktopUpdater::Cycle()
{
    SupervisionState& state = *cd.state;
    const double start = cd.scheduler ? cd.scheduler->Now() : 0.0;
    if (pass->ConnectAndCheckFleet()) {
        isEnumerating = true;
        pass->EnumerateMasters();
        pass->ReadDeviceInfos(nullptr); // read again at every enumeration
        pass->RebuildPanelAndSave();
    }
    if (cd.mainMenu)
        cd.mainMenu->DisplayConnectionStatus();

    pass->FlagAllDisconnected();
    if (state.isConnected && state.cntDevices > 0) {
        for (std::size_t c = 0; c < state.cluster.size(); ++c) {
            const QString master = state.serials[c];
            for (const SDevice& device : state.cluster[c]) {
                const QString key = DeviceKey(device.nSerial);
                const SDeviceStatus* read = pass->ReadStatus(master, device, key);
                if (!read)
                    continue;
                const SDeviceStatus status = *read;
                pass->ShowStatus(key, master, device.nAddress, status);
            }
        }
    }
    pass->DataCollected();
    isEnumerating = false;
    if (cd.scheduler)
        qCInfo(lcUpdater).noquote()
            << QStringLiteral("Elapsed time = %1").arg(cd.scheduler->Now() - start);
}

void DesktopUpdater::StartAutoUpdate()
{
    if (cd.scheduler)
        cd.scheduler->RunEvery(kAutoTask, kAutoUpdateSeconds, [this] { UpdateDevice(); });
}

void DesktopUpdater::Shutdown()
{
    if (cd.scheduler)
        cd.scheduler->Cancel(kAutoTask);
    if (cd.access)
        cd.access->Clear();
}

} // namespace Quenrix
