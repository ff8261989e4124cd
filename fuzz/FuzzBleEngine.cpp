// Feeds arbitrary notifications to the phone's BLE engine: the first byte picks the request
// (and whether the echoed command code is forced, so the decoders behind the framing checks
// see hostile payloads), the rest is the notification the device sends back.
#include "app/phone/CoreMobile.h"
#include "app/services/Scheduler.h"
#include "support/FakeBleCentral.h"

#include <QLoggingCategory>

using namespace Quenrix;

namespace {

// Takes every answer and drops it: what matters is that decoding never misbehaves.
struct Sink final : IMobileResults {
    void ResultDeviceInfoBT(Result, const SDeviceInfo&) override {}
    void ResultDeviceStatusBT(Result, const SDeviceStatus&) override {}
    void ResultPointsBT(Result, const RawPoints&, int) override {}
    void ResultDeviceStartOrStopBT(Result, int) override {}
    void ResultEnumerateBT(Result, int, const std::vector<SDevice>&) override {}
    void ResultSetAssayStatusBT(Result) override {}
    void ResultReadFromDeviceBT(Result, const SNvmInfo&) override {}
    void ResultWriteToDevice(Result) override {}
    void ResultConfirmBT(Result, std::int16_t, ConfirmType) override {}
    void ResultResetErrorsBT(Result) override {}
    void CheckQueue() override {}
};

// Maps a number to one engine call with fixed arguments, so only the choice of request and the
// answer vary between inputs. The remainder runs from 0 to 11 and default takes 11; a new request
// needs both a case and a larger divisor, or it is never reached.
void Request(CoreMobile& engine, int which)
{
    const SAddress adr{{}, 0};
    switch (which % 12) {
    case 0:
        engine.GetDeviceInfoBT(adr);
        break;
    case 1:
        engine.GetDeviceStatusBT(adr);
        break;
    case 2:
        engine.GetEnumerateBT(adr);
        break;
    case 3:
        engine.GetPointsBT(adr, 0, 0, 20);
        break;
    case 4:
        engine.GetPointsRemainsBT(adr, 0, 65535);
        break;
    case 5:
        engine.InitTestBT(adr, 2400, 6700);
        break;
    case 6:
        engine.StopBT(adr);
        break;
    case 7:
        engine.SetAssayStatusBT(adr, AssayStatus::Ready);
        break;
    case 8:
        engine.ResetErrorsBT(adr);
        break;
    case 9:
        engine.ConfirmBT(adr, ConfirmType::GetReason);
        break;
    case 10:
        engine.ReadDeviceDataBT(adr);
        break;
    default:
        // The payload is 40 bytes, each of value 7; its content does not come from the input.
        engine.WriteDeviceDataIphoneBT(adr, 0, std::vector<std::uint8_t>(40, 7));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    ManualScheduler scheduler;
    Testing::FakeBleCentral central;
    Sink sink;
    CoreMobile engine(scheduler, central);
    engine.SetResults(&sink);
    // The first callback gives a fixed address and the second reports one connected serial with
    // result 0, so no real link is consulted.
    engine.SetLinkSource({[] { return std::optional<QString>(QStringLiteral("00:11")); },
                          [](std::vector<QString>& serials) {
                              serials = {QStringLiteral("connected")};
                              return 0;
                          }});
    engine.SubscribeChar();
    // The low seven bits pick the request and the top bit is kept for the forced echo below. For
    // example 0x8D gives 13, and 13 % 12 = 1 asks for the device status with the echo forced.
    Request(engine, data[0] & 0x7F);
    QByteArray notification(reinterpret_cast<const char*>(data + 1),
                            static_cast<qsizetype>(size - 1));
    // Index 7 is read from the last write and stored in the notification, so both need at least 8
    // bytes; a 7-byte notification goes out unchanged. The writes list is tested before back(),
    // which is undefined on an empty container. Only writes made before the clock moves are seen
    // here.
    if ((data[0] & 0x80) && notification.size() > 7 && !central.writes.empty()
        && central.writes.back().buffer.size() > 7)
        notification[7] = central.writes.back().buffer[7];
    // Work due shortly after the request runs before the answer arrives; the longer advance after
    // Notify then runs what the answer scheduled and timers due within that span.
    scheduler.Advance(0.05);
    central.Notify(notification);
    scheduler.Advance(1.0);
    return 0;
}
