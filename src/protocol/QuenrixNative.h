#pragma once

#include "protocol/IQuenrix.h"
#include "protocol/QuenrixDll.h"

#include <memory>
#include <mutex>
#include <string>

namespace Quenrix {

// The device access interface served by a native device library through QuenrixDll, so that
// the application can run on a native library in place of the managed access layer. Our own
// library answers as the managed layer does (cached reads, queued commands), so the
// application sees the same devices and results either way.
//
// What the library's table does not carry:
// - GetDeviceStatus of a whole cluster is read device by device (one entry point per device);
//   it fails, with no records, when any device's read fails.
// - The memory record, error log, sensors, heaters, detector and confirmations (SetErrorCounter,
//   GetErrors, GetInclination, GetPowerInfo, the heater operations, GetRawDetectorData,
//   DetectorControl, GetNvmInfo, WriteNvm, Confirm) have no entry point: they answer code 1
//   with zero or empty outputs (GetNvmInfo of a record a fresh record) and send nothing.
// - Start sends the duration's low 16 bits; the temperature does not travel.
// - Cluster ids are the library's C strings: a serial the transport lists with a trailing NUL
//   comes without it.
//
// An entry point the library lacks answers code 1 (see QuenrixDll) and its name is in
// Dll().Error(). Every operation may be called from any thread when the library's entry
// points may (ours may).
class QuenrixNative final : public IQuenrix {
public:
    // `transport` is handed to the library's QX_Open by Open(); empty leaves the library on
    // its own default.
    QuenrixNative(std::shared_ptr<QuenrixDll> dll, std::string transport);
    // Clear().
    ~QuenrixNative() override;

    // Opens the library's context over the transport (nothing when it is empty); false with a
    // one-line reason. The library is process-wide: two instances over one library share it.
    bool Open(std::string* error);
    QuenrixDll& Dll() { return *_dll; }

    // IQuenrix
    std::shared_ptr<ITransacter> Transacter() const override;
    // Init()s the new transport and Exit()s the replaced one; it carries no traffic.
    void SetTransacter(std::shared_ptr<ITransacter> transacter) override;
    // Closes the library's context once, when Open opened one.
    void Clear() override;
    int GetClusters(std::vector<std::string>& serials) override;
    Result Enumerate(const SAddress& adr, std::vector<SDevice>& records, int& cntDevices) override;
    Result GetDeviceInfo(const SAddress& adr, SDeviceInfo& di) override;
    StatusMode DefaultStatusMode() const override;
    // Kept only: the library chooses how it polls.
    void SetDefaultStatusMode(StatusMode mode) override;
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

private:
    GP_Result ReadPoints(const SAddress& adr, int row, int from, int cnt, bool remains,
                         PointGrid& points, int& cntPoints);

    const std::shared_ptr<QuenrixDll> _dll;
    const std::string _transport;
    // Guards _transacter, _statusMode and _opened.
    mutable std::mutex _lock;
    std::shared_ptr<ITransacter> _transacter;
    StatusMode _statusMode = StatusMode::Single;
    bool _opened = false;
};

} // namespace Quenrix
