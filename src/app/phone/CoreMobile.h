#pragma once

#include "app/supervision/RawPoints.h"
#include "app/supervision/SendingQueueData.h"
#include "protocol/Enums.h"
#include "protocol/Records.h"
#include "protocol/ReportTrace.h"
#include "protocol/SNvmInfo.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The phone's BLE transaction engine: one request at a time over the device's GATT service.
// A builder fills the request payload and starts the transaction routine, which frames the
// request into one report, writes it, checks every 0.04 s for the notification that answers
// it (at most nine checks), checks the answer and completes: decodes the payload, calls the
// core's result handler for the command and asks the queue for the next request.
// UI thread only; the routine's waits run on the Scheduler.
namespace Quenrix {

class IBleCentral;
class Scheduler;
class TransacterBluetooth;

// The core's handlers of the engine's answers, and the queue check that follows every
// completion. `r` is Success or TransactError. UI thread.
class IMobileResults {
public:
    virtual ~IMobileResults() = default;
    virtual void ResultDeviceInfoBT(Result r, const SDeviceInfo& di) = 0;
    virtual void ResultDeviceStatusBT(Result r, const SDeviceStatus& ds) = 0;
    virtual void ResultPointsBT(Result r, const RawPoints& points, int cntPoints) = 0;
    // `details`: 1 start, 2 stop on success; the device's code (or 11) on an error answer.
    virtual void ResultDeviceStartOrStopBT(Result r, int details) = 0;
    virtual void ResultEnumerateBT(Result r, int cntDevices,
                                   const std::vector<SDevice>& devices) = 0;
    virtual void ResultSetAssayStatusBT(Result r) = 0;
    virtual void ResultReadFromDeviceBT(Result r, const SNvmInfo& nvmInfo) = 0;
    virtual void ResultWriteToDevice(Result r) = 0;
    virtual void ResultConfirmBT(Result r, std::int16_t reason, ConfirmType ct) = 0;
    virtual void ResultResetErrorsBT(Result r) = 0;
    // The command queue's check, after every completion.
    virtual void CheckQueue() = 0;
    // The main menu's debug line.
    virtual void ShowDebugLine(const QString& text) { (void)text; }
};

class ICoreMobile {
public:
    virtual ~ICoreMobile() = default;
    virtual TransacterBluetooth* Transacter() const = 0;
    virtual void SetTransacter(TransacterBluetooth* transacter) = 0;
    // The link manager's List with vid and pid: one entry, "connected" while connected.
    virtual int GetClusters(std::vector<QString>& serials) = 0;
    virtual void SubscribeChar() = 0;

    virtual void GetDeviceInfoBT(const SAddress& adr) = 0;
    virtual void GetDeviceStatusBT(const SAddress& adr) = 0;
    virtual void GetEnumerateBT(const SAddress& adr) = 0;
    virtual void GetPointsBT(const SAddress& adr, int from, int row, int cnt) = 0;
    virtual void GetPointsRemainsBT(const SAddress& adr, int row, int cnt) = 0;
    virtual void SetPointCounterBG(const SAddress& adr, int row, int counter) = 0;
    virtual void InitTestBT(const SAddress& adr, int secTime, int temperature) = 0;
    virtual void StopBT(const SAddress& adr) = 0;
    virtual void SetAssayStatusBT(const SAddress& adr, AssayStatus stat) = 0;
    virtual void ResetErrorsBT(const SAddress& adr) = 0;
    virtual void ConfirmBT(const SAddress& adr, ConfirmType ct) = 0;
    virtual void ReadDeviceDataBT(const SAddress& adr) = 0;
    virtual void WriteDeviceDataIphoneBT(const SAddress& adr, int from,
                                         const std::vector<std::uint8_t>& bytes) = 0;
    virtual void SetDisplayedDataBT(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                                    std::uint16_t nLineNumber, std::uint8_t nVolume,
                                    std::uint8_t nDuration) = 0;
};

class CoreMobile final : public ICoreMobile {
public:
    static constexpr int kPacketHeaderSize = 7;
    static constexpr int kPacketDataSize = 237;
    static constexpr int kPacketSize = 244;

    // Request types passed through to the completion.
    static constexpr int kTypeStart = 1;
    static constexpr int kTypeStopOrPoints = 2;
    static constexpr int kTypePointCounter = 3;
    static constexpr int kTypeOther = -1;

    CoreMobile(Scheduler& scheduler, IBleCentral& central);
    ~CoreMobile() override;
    CoreMobile(const CoreMobile&) = delete;
    CoreMobile& operator=(const CoreMobile&) = delete;

    // The core's handlers; nullptr while there is no core (answers then reach nobody).
    void SetResults(IMobileResults* results) { handlers = results; }

    // Test seam: where the engine learns the selected device's BLE address (nullopt: none)
    // and the link's device list. A hook left empty falls back to the link manager given to
    // SetTransacter; production sets none.
    struct LinkSource {
        std::function<std::optional<QString>()> selectedAddress;
        std::function<int(std::vector<QString>& serials)> list;
    };
    void SetLinkSource(LinkSource source) { link = std::move(source); }

    // ICoreMobile
    TransacterBluetooth* Transacter() const override { return _transacter; }
    void SetTransacter(TransacterBluetooth* transacter) override { _transacter = transacter; }
    int GetClusters(std::vector<QString>& serials) override;
    void SubscribeChar() override;
    void GetDeviceInfoBT(const SAddress& adr) override;
    void GetDeviceStatusBT(const SAddress& adr) override;
    void GetEnumerateBT(const SAddress& adr) override;
    void GetPointsBT(const SAddress& adr, int from, int row, int cnt) override;
    void GetPointsRemainsBT(const SAddress& adr, int row, int cnt) override;
    void SetPointCounterBG(const SAddress& adr, int row, int counter) override;
    void InitTestBT(const SAddress& adr, int secTime, int temperature) override;
    void StopBT(const SAddress& adr) override;
    void SetAssayStatusBT(const SAddress& adr, AssayStatus stat) override;
    void ResetErrorsBT(const SAddress& adr) override;
    void ConfirmBT(const SAddress& adr, ConfirmType ct) override;
    void ReadDeviceDataBT(const SAddress& adr) override;
    void WriteDeviceDataIphoneBT(const SAddress& adr, int from,
                                 const std::vector<std::uint8_t>& bytes) override;
    void SetDisplayedDataBT(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                            std::uint16_t nLineNumber, std::uint8_t nVolume,
                            std::uint8_t nDuration) override;

    // A request the caller framed itself (the service console): its answer goes back to
    // `done` alone, never to the core's handlers, and the queue is checked after it as after
    // any completion.
    using RawDone = std::function<void(RawAnswer)>;
    // `payload` starts with the command code and fits one report (57 bytes); a longer one
    // fails at once, as nothing past the first report reaches the device.
    void TransactRawBT(const SAddress& adr, const std::vector<std::uint8_t>& payload, RawDone done);

    std::uint16_t vid = 0x1209;
    std::uint16_t pid = 0xB151;
    int repeatCounter = 8;
    double repeatTime = 0.04;
    int counterWrite = 0;
    bool isFree = true;
    bool isTransacting = false;
    QByteArray transactBuffer;
    int iReaded = 0;

    // The BLE address of the selected device; nullopt when none.
    std::optional<QString> SelectedAddress() const;

    // Last decoded answers (for tests and screens).
    const SDeviceStatus& LastStatus() const { return _deviceStatus; }
    const SDeviceInfo& LastInfo() const { return _di; }
    int ReadLength() const { return _cntRead; }

private:
    // The console's request in flight: where its answer goes and its reports.
    struct Raw {
        RawDone done;
        ReportCapture capture;
        ReportCapture* slot = nullptr;
        std::unique_ptr<CaptureScope> scope; // keeps the trace's sites recording meanwhile
    };

    // What the routine keeps for the transaction in flight.
    struct Transaction {
        std::uint8_t command = 0;
        int requestType = kTypeOther;
        std::uint8_t address = 0;
        QString device; // BLE address of the selected device
        bool error = false;
        int checks = 0;
        int offset = 0; // write offset within the request payload
    };

    // Clears the request buffer and starts a request of `length` bytes with `command`.
    void BeginRequest(COMMAND command, int length);
    // The routine's steps: start, write one chunk, check for the answer, parse it.
    void Transact(int requestType, std::uint8_t address, RawDone rawDone = {});
    void WriteChunk();
    void Check();
    void Parse();
    // Hands one packet to the report trace; only called when ReportTrace::Active().
    void TraceReport(bool out, const QByteArray& bytes) const;
    void CompletedTransact(Result r, std::uint8_t command, int addr, int details);
    // Hands a raw request's answer to its caller; false when none is in flight.
    bool CompletedRaw(Result r);
    // The part of the last answer that both arrived and belongs to its payload.
    std::span<const std::uint8_t> Received() const;

    Scheduler& scheduler;
    IBleCentral& central;
    IMobileResults* handlers = nullptr;
    TransacterBluetooth* _transacter = nullptr;
    LinkSource link;
    Transaction current;
    std::unique_ptr<Raw> raw;
    QByteArray packet;
    // Lets a notification callback that outlives the engine see that it is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    int _cntWrite = 0;
    std::array<std::uint8_t, 65> _abWrite{};
    int _cntRead = 0;
    std::vector<std::uint8_t> _abRead;
    SDeviceStatus _deviceStatus;
    std::vector<SDevice> _records;
    int _cntDevices = 0;
    std::uint8_t _oldCommand = 0;
    SDeviceInfo _di;
    RawPoints _points;
    int _cntPoints = 0;
    SNvmInfo _nvmInfo;
    ConfirmType _confReason = ConfirmType::Refuse;
};

} // namespace Quenrix
