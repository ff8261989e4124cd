#include "app/supervision/PrioritizedSender.h"

#include "app/supervision/Collectors.h"
#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"
#include "records/store/StoreRecords.h"

namespace Quenrix {

namespace {

const char* StartResultName(S_Result r)
{
    switch (r) {
    case S_Result::Success:
        return "Success";
    case S_Result::UnknownCommand:
        return "UnknownCommand";
    case S_Result::NotReady:
        return "NotReady";
    case S_Result::TestAlreadyInProgress:
        return "TestAlreadyInProgress";
    case S_Result::TestNotRunning:
        return "TestNotRunning";
    case S_Result::WrongTimeLimit:
        return "WrongTimeLimit";
    case S_Result::DeviceImproperPosition:
        return "DeviceImproperPosition";
    case S_Result::ClusterChanged:
        return "ClusterChanged";
    case S_Result::DeviceError:
        return "DeviceError";
    case S_Result::TransactError:
        return "TransactError";
    case S_Result::Disconnect:
        return "Disconnect";
    }
    return "Unknown";
}

} // namespace

PrioritizedSender::~PrioritizedSender()
{
    if (self == this)
        self = nullptr;
}

void PrioritizedSender::Init()
{
    self = this;
    queueList.clear();
}

void PrioritizedSender::Add(SendingQueueData data)
{
    queueList.push_back(std::move(data));
}

std::vector<SendingQueueData> PrioritizedSender::GetData()
{
    std::vector<SendingQueueData> taken;
    taken.swap(queueList);
    return taken;
}

void PrioritizedSender::HandlePrioritizedData()
{
    // Taken first: a record executed here may queue another one for the next cycle.
    for (const SendingQueueData& data : GetData())
        Execute(data);
}

void PrioritizedSender::Execute(const SendingQueueData& data)
{
    const SAddress adr{data.uid.toStdString(), data.nAddress};
    switch (data.command) {
    case SendingCommand::SetAssayStatusBT:
        access.SetAssayStatus(adr, AssayStatus::Ready);
        break;
    case SendingCommand::InitTestBT: {
        access.ResetErrors(adr);
        access.SetAssayStatus(adr, AssayStatus::Ready);
        const S_Result r = access.Start(adr, data.time, data.temperature);
        if (r != S_Result::Success) {
            qCWarning(lcUpdater).noquote()
                << LogTimeStamp() + QStringLiteral(" Cant start test. Do something! ")
                       + QString::fromLatin1(StartResultName(r));
            break;
        }
        if (started)
            started->TestStarted(data.el);
        WriteTestToDevice(data);
        break;
    }
    case SendingCommand::WriteToDeviceIphoneBT:
        WriteTestToDevice(data);
        break;
    case SendingCommand::ResetErrorsBT:
        access.ResetErrors(adr);
        break;
    case SendingCommand::StopBT:
        access.Stop(adr);
        break;
    case SendingCommand::GetWarningBT:
        if (warnings)
            warnings->CollectData(data.element_uid, data.uid, data.nAddress);
        break;
    case SendingCommand::ConfirmBT: {
        std::int16_t reason = 0;
        if (data.cnt == 1) {
            qCInfo(lcUpdater).noquote() << "::preparing ConfirmType.Refuse";
            access.Confirm(adr, ConfirmType::Refuse, reason);
        } else if (data.cnt == 0) {
            qCInfo(lcUpdater).noquote() << "::preparing ConfirmType.Proceed";
            access.Confirm(adr, ConfirmType::Proceed, reason);
        }
        break;
    }
    default:
        break;
    }
}

void PrioritizedSender::WriteTestToDevice(const SendingQueueData& data)
{
    const CompletedTests* test = started ? started->TestOf(data.el) : nullptr;
    if (!test || !test->preset)
        return;
    SNvmInfo info;
    info.ID = test->cartridgeID.toStdU16String();
    info.TimeUTC = static_cast<std::uint32_t>(test->timeDateUnix);
    info.QrCode = test->preset->code.toStdString();
    info.Channels = {0, 0, 0, 0};
    access.WriteNvm({data.uid.toStdString(), data.nAddress}, NvmType::Raw, info);
}

} // namespace Quenrix
