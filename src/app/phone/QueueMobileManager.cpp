#include "app/phone/QueueMobileManager.h"

#include "app/phone/CoreMobile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQueue, "quenrix.phone.queue")

namespace Quenrix {

namespace {

// More consecutive busy checks than this mean a completion that never came.
constexpr int kMaxBusyChecks = 10;

} // namespace

void QueueMobileManager::Init(IQueueHost& host, CoreMobile& engine)
{
    cd = &host;
    qxad = &engine;
}

void QueueMobileManager::CheckQueue()
{
    if (!cd || !qxad || !cd->IsQueueConnected())
        return;
    if (qxad->isFree) {
        cd->IsFreeCounter() = 0;
        GetCommandInQueue();
        return;
    }
    qCInfo(lcQueue) << "qxad.isFree = false";
    if (++cd->IsFreeCounter() > kMaxBusyChecks) {
        qCInfo(lcQueue) << "Resetting transacter due to timeout. Isfree=true!";
        qxad->isFree = true;
    }
}

void QueueMobileManager::ClearQueue()
{
    if (qxad)
        qxad->isFree = true;
    if (cd) {
        cd->IsFreeCounter() = 0;
        cd->QueueList().clear();
    }
}

void QueueMobileManager::GetCommandInQueue()
{
    if (!cd || !qxad || !cd->IsQueueConnected() || cd->QueueList().empty())
        return;
    // Taken out before the engine runs: a completion inside the call checks the queue again.
    const SendingQueueData data = std::move(cd->QueueList().front());
    cd->QueueList().erase(cd->QueueList().begin());
    const SAddress address{std::string(), data.nAddress};

    switch (data.command) {
    case SendingCommand::GetPointsBT:
        qxad->GetPointsBT(address, data.from, 0, data.cnt);
        break;
    case SendingCommand::SetDisplayedData:
        qxad->SetDisplayedDataBT(address, DisplayType::PingTimeSec, 2, 0, 0, 0);
        break;
    case SendingCommand::GetPointsRemains:
        qxad->GetPointsRemainsBT(address, 0, 65535);
        break;
    case SendingCommand::SetPointCounter:
        qxad->SetPointCounterBG(address, 0, 0);
        break;
    case SendingCommand::SetAssayStatusBT:
        qxad->SetAssayStatusBT(address, AssayStatus::Ready);
        break;
    case SendingCommand::InitTestBT:
        qxad->InitTestBT(address, data.time, data.temperature);
        break;
    case SendingCommand::ResetErrorsBT:
        qxad->ResetErrorsBT(address);
        break;
    case SendingCommand::StopBT:
        qxad->StopBT(address);
        break;
    case SendingCommand::GetDeviceInfoBT:
        qxad->GetDeviceInfoBT(address);
        break;
    case SendingCommand::GetDeviceStatusBT:
        qxad->GetDeviceStatusBT(address);
        break;
    case SendingCommand::WriteToDeviceBT:
        break; // dropped
    case SendingCommand::WriteToDeviceIphoneBT:
        qxad->WriteDeviceDataIphoneBT(address, data.from, data.bytes);
        break;
    case SendingCommand::ReadFromDeviceBT:
        cd->SetCurrentElemToRead(data.el);
        qxad->ReadDeviceDataBT(address);
        break;
    case SendingCommand::GetWarningBT:
        qxad->ConfirmBT(address, ConfirmType::GetReason);
        break;
    case SendingCommand::ConfirmBT:
        if (data.cnt == 1) {
            qCInfo(lcQueue) << "::preparing ConfirmType.Refuse";
            qxad->ConfirmBT(address, ConfirmType::Refuse);
        } else if (data.cnt == 0) {
            qCInfo(lcQueue) << "::preparing ConfirmType.Proceed";
            qxad->ConfirmBT(address, ConfirmType::Proceed);
        }
        break;
    case SendingCommand::GetEnumerateBT:
        qxad->GetEnumerateBT(address);
        break;
    case SendingCommand::ConsoleBT:
        qxad->TransactRawBT(address, data.bytes, data.rawDone);
        break;
    }
}

} // namespace Quenrix
