#pragma once

#include "protocol/IQuenrix.h"
#include "protocol/ReportTrace.h"

#include <array>
#include <functional>
#include <string_view>

namespace Quenrix {

// The device protocol over one report transport: frames each request into 64-byte reports,
// reassembles the answer (Transact) and decodes it into the device records.
//
// Not safe for concurrent use: the request and response buffers belong to the instance and
// a transaction blocks the calling thread in Read for up to its time-out per report. Give
// each thread its own instance and transport. The transport is opened and closed around
// every transaction; nothing stays open between calls.
//
// Decoders never read past the payload length the device declared when the answer carries
// a count (points, devices, errors, bytes, buffered status records): an answer whose count
// does not fit is a failed transaction, result 1, with empty outputs. Fixed-layout records
// read a short answer as zeros (the response buffer is cleared before every read).
class QuenrixMobile : public IQuenrix {
public:
    using COMMAND = Quenrix::COMMAND;
    using ERROR = Quenrix::ERROR;

    static constexpr std::size_t kChunkSize = 57;
    static constexpr std::size_t kWriteBufferSize = 65;
    static constexpr std::size_t kReadBufferSize = 65535;
    static constexpr std::uint32_t kDefaultTimeoutMs = 1000;
    static constexpr std::uint32_t kEnumerateTimeoutMs = 2000;

    std::uint16_t vid = 0x1209;
    std::uint16_t pid = 0xB151;

    QuenrixMobile();
    ~QuenrixMobile() override;
    QuenrixMobile(const QuenrixMobile&) = delete;
    QuenrixMobile& operator=(const QuenrixMobile&) = delete;

    // Receives diagnostic lines (e.g. the temperature of a start); called on the thread of
    // the operation. Empty by default.
    void SetLog(std::function<void(std::string_view)> log) { _log = std::move(log); }

    // Runs one transaction with the request in the first _cntWrite bytes of _abWrite:
    // 0 success, 1 transport failure or malformed answer, 11 cluster changed, otherwise the
    // device's command-specific code. A time-out of 0 means 1000 ms per report.
    int Transact(const SAddress& adr, std::uint32_t nTimeout = 0);

    // The status record from its 21 bytes as GET_DEVICE_STATUS sends them after the command
    // code. Shared with the simulated firmware, so both sides read one layout.
    static SDeviceStatus DecodeDeviceStatus(std::span<const std::uint8_t, 21> fields);
    // The information record from the 33 bytes GET_DEVICE_INFO sends after the command code.
    static SDeviceInfo DecodeDeviceInfo(std::span<const std::uint8_t, 33> fields);
    // The records of an ENUMERATE answer (`payload` starts at the echoed command code), in
    // the order the device sent them. Only records wholly inside `payload` are taken, so a
    // caller that needs the whole declared count checks it first.
    static std::vector<SDevice> DecodeEnumeration(std::span<const std::uint8_t> payload);
    // The points of a GET_PD_DATA answer (n x 4, `payload` as above); likewise only the points
    // wholly inside `payload`. Shared with the BLE engine, whose answer is one notification.
    static PointGrid DecodePoints(std::span<const std::uint8_t> payload);

    // Where this instance's reports of one command are collected besides the process trace;
    // install with a CaptureScope on the thread that runs the instance's transactions.
    ReportCapture*& CaptureSlot() { return _capture; }
    // Off: this instance records no reports at all (one that decodes answers another link
    // carried and traced).
    void SetTraced(bool on) { _traced = on; }

    // The payload of the last successful transaction (byte 0 is the echoed command code).
    std::span<const std::uint8_t> Response() const
    {
        return {_abRead.data(), static_cast<std::size_t>(_cntRead)};
    }

    // IQuenrix
    std::shared_ptr<ITransacter> Transacter() const override { return _transacter; }
    void SetTransacter(std::shared_ptr<ITransacter> transacter) override;
    void Clear() override {}
    int GetClusters(std::vector<std::string>& serials) override;
    Result Enumerate(const SAddress& adr, std::vector<SDevice>& records, int& cntDevices) override;
    Result GetDeviceInfo(const SAddress& adr, SDeviceInfo& di) override;
    StatusMode DefaultStatusMode() const override { return _defaultStatusMode; }
    void SetDefaultStatusMode(StatusMode mode) override { _defaultStatusMode = mode; }
    Result GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds) override;
    Result GetDeviceStatus(const SAddress& adr, int cnt, std::vector<SDeviceStatus>& ads) override;
    SDD_Result SetDisplayedData(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                                std::uint16_t nLineNumber, std::uint8_t nVolume,
                                std::uint8_t nDuration) override;
    E_Result ResetErrors(const SAddress& adr) override;
    Result SetErrorCounter(const SAddress& adr, int counter) override;
    Result GetErrors(const SAddress& adr, int cnt, std::vector<SError>& errors,
                     int& cntReaded) override;
    SAS_Result SetAssayStatus(const SAddress& adr, AssayStatus stat) override;
    S_Result Start(const SAddress& adr, int secTime, int temperature) override;
    S_Result Stop(const SAddress& adr) override;
    GP_Result SetPointCounter(const SAddress& adr, int row, int counter) override;
    GP_Result GetPoints(const SAddress& adr, int row, int from, int cnt, PointGrid& points,
                        int& cntPoints) override;
    GP_Result GetPointsRemains(const SAddress& adr, int row, int cnt, PointGrid& points,
                               int& cntPoints) override;
    GAI_Result GetAssayInfo(const SAddress& adr, int from, int cnt,
                            std::vector<std::uint8_t>& bytesOut, int& cntReaded) override;
    GAI_Result GetAssayInfo(const SAddress& adr, std::string& sResult,
                            std::string& sSampleId) override;
    WA_Result WriteAssay(const SAddress& adr, int from, int cnt,
                         std::span<const std::uint8_t> bytes, int& cntWritted) override;
    WA_Result WriteAssay(const SAddress& adr, const SAssayInfo& ai) override;
    Result GetInclination(const SAddress& adr, SInclination& incl) override;
    Result GetPowerInfo(const SAddress& adr, SPowerInfo& pi) override;
    H_Result GetHeaterData(const SAddress& adr, std::uint8_t nChannel,
                           SHeaterChannelData& hcd) override;
    H_Result GetHeaterParam(const SAddress& adr, std::uint8_t nChannel,
                            SHeaterChannelParam& hcp) override;
    H_Result SetHeaterParam(const SAddress& adr, const SHeaterChannelParam& hcp,
                            std::uint8_t nChannel) override;
    Result GetRawDetectorData(const SAddress& adr, std::int32_t& iVal1, std::int32_t& iVal2,
                              std::int32_t& iVal3, std::int32_t& iVal4) override;
    DC_Result DetectorControl(const SAddress& adr, std::uint8_t nType, bool bLedState) override;
    H_Result HeatControl(const SAddress& adr, std::uint8_t nChannel, ChannelControl control,
                         std::int16_t iTemp, std::uint16_t nPwm) override;
    Result GetNvmInfo(const SAddress& adr, NvmType type, int from, int cnt,
                      std::vector<std::uint8_t>& bytesOut, int& cntReaded) override;
    Result GetNvmInfo(const SAddress& adr, NvmType type, SNvmInfo& nvmInfo) override;
    Result WriteNvm(const SAddress& adr, NvmType type, int from, int cnt,
                    std::span<const std::uint8_t> bytes, int& cntWritted) override;
    Result WriteNvm(const SAddress& adr, NvmType type, const SNvmInfo& nvmInfo) override;
    Result Confirm(const SAddress& adr, ConfirmType ct, std::int16_t& reason) override;

protected:
    // Clears the request buffer and starts a request of `length` bytes with `command`.
    void BeginRequest(COMMAND command, int length);
    void Log(std::string_view line) const;

    std::shared_ptr<ITransacter> _transacter;
    int _cntWrite = 0;
    std::array<std::uint8_t, kWriteBufferSize> _abWrite{};
    int _cntRead = 0;
    std::vector<std::uint8_t> _abRead;
    StatusMode _defaultStatusMode = StatusMode::Single;

private:
    int ReadResponse(std::uint32_t timeout);
    // Hands one report to the trace (and the capture); only called when ReportTrace::Active().
    void Trace(bool out, std::span<const std::uint8_t> report) const;
    // Reads a "count, then that many bytes" answer (assay, memory) into `bytesOut`.
    int ReadCountedBytes(const SAddress& adr, std::vector<std::uint8_t>& bytesOut, int& cntReaded);
    int ReadPoints(const SAddress& adr, PointGrid& points, int& cntPoints);

    // Bytes of _abRead written since it was last cleared: clearing only those keeps the
    // whole buffer zero beyond a short answer without touching 64 KiB per transaction.
    std::size_t _readHighWater = 0;
    ReportCapture* _capture = nullptr;
    bool _traced = true;
    // The master of the transaction in flight, for the trace.
    const SAddress* _tracing = nullptr;
    std::function<void(std::string_view)> _log;
};

} // namespace Quenrix
