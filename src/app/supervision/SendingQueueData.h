#pragma once

#include "protocol/Enums.h"
#include "protocol/ReportTrace.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Quenrix {

class GadgetElement;

// The answer to a request the caller framed itself (the service console's): the result of
// the exchange, the notification as it arrived (empty when none came, the device's error
// answers included) and the request's own reports, both directions.
struct RawAnswer {
    Result result = Result::TransactError;
    QByteArray notification;
    std::vector<TracedReport> reports;
};

// One device command waiting for its turn: in the phone setting for the BLE engine, on the
// desktop for the prioritized sender, which read the fields the same way.
struct SendingQueueData {
    enum class SendingCommand : std::int32_t {
        GetPointsBT = 0,
        SetDisplayedData = 1,
        GetPointsRemains = 2,
        SetPointCounter = 3,
        SetAssayStatusBT = 4,
        InitTestBT = 5,
        ResetErrorsBT = 6,
        StopBT = 7,
        GetDeviceInfoBT = 8,
        GetDeviceStatusBT = 9,
        WriteToDeviceBT = 10,
        WriteToDeviceIphoneBT = 11,
        ReadFromDeviceBT = 12,
        GetWarningBT = 13,
        ConfirmBT = 14,
        GetEnumerateBT = 15,
        // The service console's request, framed by the console (bytes), answered to rawDone.
        ConsoleBT = 16,
    };

    QString uid;         // master serial as listed (empty on the BLE link)
    QString element_uid; // device key of the element the answer belongs to
    std::uint8_t nAddress = 0;
    int time = 0;        // test duration of a start, seconds
    int temperature = 0; // start argument
    int from = 0;        // first point of a page; offset of a memory chunk
    int cnt = 0;         // points of a page; confirm: 0 proceed, 1 refuse
    std::vector<std::uint8_t> bytes;
    SendingCommand command = SendingCommand::GetPointsBT;
    GadgetElement* el = nullptr; // not owned
    // ConsoleBT: where the answer goes instead of the core's handlers.
    std::function<void(RawAnswer)> rawDone;
};

using SendingCommand = SendingQueueData::SendingCommand;

} // namespace Quenrix
