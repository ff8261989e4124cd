// Feeds arbitrary device answers to every decoder of the command set. The first byte picks
// the operation and its arguments; the rest is cut into 64-byte reports that the fake
// transport plays back, with the echoed command code forced on half of the inputs so the
// decoders (not only the framing checks) see hostile payloads.
#include "protocol/QuenrixMobile.h"
#include "support/ScriptedTransacter.h"

#include <cstring>

using namespace Quenrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The index is the case number of the switch below, so the table and the cases must keep the
    // same order and length. A command appears twice where two cases share it, as GET_PD_DATA does
    // for cases 4 and 5.
    static constexpr COMMAND kEcho[] = {
        COMMAND::GET_DEVICE_INFO,
        COMMAND::ENUMERATE,
        COMMAND::GET_DEVICE_STATUS,
        COMMAND::GET_DEVICE_STATUS_BUFFERED,
        COMMAND::GET_PD_DATA,
        COMMAND::GET_PD_DATA,
        COMMAND::GET_ASSAY_INFO,
        COMMAND::GET_ASSAY_INFO,
        COMMAND::WRITE_ASSAY,
        COMMAND::GET_INCLINATION,
        COMMAND::GET_NVM_DATA,
        COMMAND::GET_NVM_DATA,
        COMMAND::SET_NVM_DATA,
        COMMAND::CONFIRM,
        COMMAND::GET_ERRORS,
        COMMAND::GET_POWER_INFO,
        COMMAND::GET_HEATER_DATA,
        COMMAND::GET_HEATER_PARAM,
        COMMAND::GET_RAW_DETECTOR_DATA,
        COMMAND::SET_TEST_STATE,
        COMMAND::WRITE_ASSAY,
    };
    const std::uint8_t selector = data[0];
    // The low seven bits pick the operation and the top bit asks for the forced echo. With 21
    // entries, selector 0x95 gives 21 % 21 = 0, the device info request, with the echo forced.
    const std::size_t op = (selector & 0x7F) % std::size(kEcho);
    const bool forceEcho = selector & 0x80;
    // One unsigned byte, so the count lies in 0..255 and is never negative; several cases below
    // use it.
    const int cnt = data[1];

    auto transport = std::make_shared<Testing::ScriptedTransacter>();
    // A short last piece is padded with zeros, because the report starts out zeroed. An input of
    // 70 bytes leaves 68 after the header: one full report, then one with 4 input bytes and 60
    // zeros. An input of exactly 2 bytes queues no reply at all.
    for (std::size_t at = 2; at < size; at += kReportSize) {
        Report r{};
        std::memcpy(r.data(), data + at, std::min(kReportSize, size - at));
        // Only the first reply is patched. Later ones keep the input's bytes, so answers that span
        // several reports still meet arbitrary framing.
        if (forceEcho && at == 2) {
            r[5] &= 0x7F;
            r[7] = static_cast<std::uint8_t>(kEcho[op]);
        }
        transport->replies.push_back(r);
    }

    QuenrixMobile q;
    q.SetTransacter(transport);
    const SAddress adr{"F", 0};
    int n = 0;
    std::vector<SDevice> devices;
    std::vector<SDeviceStatus> statuses;
    std::vector<SError> errors;
    std::vector<std::uint8_t> bytes;
    PointGrid points;
    switch (op) {
    case 0: {
        SDeviceInfo di;
        q.GetDeviceInfo(adr, di);
        break;
    }
    case 1:
        // The vector and the reported count must agree, but only success promises that.
        if (q.Enumerate(adr, devices, n) == Result::Success
            && static_cast<int>(devices.size()) != n)
            __builtin_trap();
        break;
    case 2: {
        SDeviceStatus ds;
        q.GetDeviceStatus(adr, ds);
        break;
    }
    case 3:
        // Here the caller chooses the count, so success means exactly cnt entries, and none when
        // cnt is 0.
        if (q.GetDeviceStatus(adr, cnt, statuses) == Result::Success
            && static_cast<int>(statuses.size()) != cnt)
            __builtin_trap();
        break;
    case 4:
    case 5: {
        // Both ways of fetching points share the checks below. The grid is flat with four values
        // per row, so 3 rows must come with 12 values.
        const GP_Result r = op == 4 ? q.GetPoints(adr, 0, 0, cnt, points, n)
                                    : q.GetPointsRemains(adr, 0, 0xFFFF, points, n);
        if (r == GP_Result::Success
            && points.values.size() != static_cast<std::size_t>(points.rows) * 4)
            __builtin_trap();
        // A failure must not leave a partly filled grid behind: rows and count both have to be 0.
        if (r != GP_Result::Success && (points.rows != 0 || n != 0))
            __builtin_trap();
        break;
    }
    case 6:
        q.GetAssayInfo(adr, 0, cnt, bytes, n);
        break;
    case 7: {
        std::string result, sampleId;
        q.GetAssayInfo(adr, result, sampleId);
        // These are upper bounds only; shorter and empty strings pass. They are tested whatever
        // the call returned.
        if (result.size() > 4 || sampleId.size() > 20)
            __builtin_trap();
        break;
    }
    case 8: {
        SAssayInfo ai;
        ai.szResult = "POS";
        q.WriteAssay(adr, ai);
        break;
    }
    case 9: {
        SInclination incl;
        q.GetInclination(adr, incl);
        break;
    }
    case 10:
        q.GetNvmInfo(adr, NvmType::Raw, 0, cnt, bytes, n);
        break;
    case 11: {
        SNvmInfo nvm;
        q.GetNvmInfo(adr, NvmType::Raw, nvm);
        // Runs whatever the read returned, so the formatting also meets the record as a failed
        // read leaves it.
        nvm.ToString();
        break;
    }
    case 12: {
        SNvmInfo nvm;
        nvm.QrCode = "11";
        q.WriteNvm(adr, NvmType::Raw, nvm);
        break;
    }
    case 13: {
        std::int16_t reason = 0;
        q.Confirm(adr, ConfirmType::GetReason, reason);
        break;
    }
    case 14:
        q.GetErrors(adr, cnt, errors, n);
        // Unlike the Enumerate case, this is tested after failures too, so errors and n must stay
        // in step on every path.
        if (static_cast<int>(errors.size()) != n)
            __builtin_trap();
        break;
    case 15: {
        SPowerInfo pi;
        q.GetPowerInfo(adr, pi);
        break;
    }
    case 16: {
        SHeaterChannelData hcd;
        q.GetHeaterData(adr, 0, hcd);
        break;
    }
    case 17: {
        SHeaterChannelParam hcp;
        q.GetHeaterParam(adr, 0, hcp);
        break;
    }
    case 18: {
        std::int32_t a, b, c, d;
        q.GetRawDetectorData(adr, a, b, c, d);
        break;
    }
    case 19:
        q.Start(adr, 3600, 6500);
        break;
    case 20: {
        // The remainder keeps the payload within 0..60 bytes: cnt 60 gives 60 bytes, 61 gives an
        // empty payload and 255 gives 11.
        std::vector<std::uint8_t> payload(static_cast<std::size_t>(cnt % 61), 0xA5);
        q.WriteAssay(adr, 0, static_cast<int>(payload.size()), payload, n);
        break;
    }
    }
    return 0;
}
