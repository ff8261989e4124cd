#pragma once

#include "protocol/ITransacter.h"
#include "protocol/Records.h"
#include "protocol/SAssayInfo.h"
#include "protocol/SNvmInfo.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quenrix {

// The device access interface: every command of the device protocol, addressed by
// SAddress. Served directly over one transport by QuenrixMobile and from worker caches by
// the multi-device layer.
//
// Every operation returns a one-byte result code and never throws: 0 success, 1 transport
// failure or malformed answer, 11 cluster changed, otherwise the device's command-specific
// code. On failure every output is zero, empty or a fresh default record; a caller never
// sees data of an earlier transaction. Thread safety is the implementation's to state.
class IQuenrix {
public:
    virtual ~IQuenrix() = default;

    virtual std::shared_ptr<ITransacter> Transacter() const = 0;
    // Calls Exit() on the replaced transport and Init() on the new one (if not null).
    virtual void SetTransacter(std::shared_ptr<ITransacter> transacter) = 0;
    virtual void Clear() = 0;
    // The serials of the attached clusters; returns the transport's count.
    virtual int GetClusters(std::vector<std::string>& serials) = 0;
    // The devices behind the master `adr` (its address is ignored), sorted by address.
    virtual Result Enumerate(const SAddress& adr, std::vector<SDevice>& records,
                             int& cntDevices) = 0;
    virtual Result GetDeviceInfo(const SAddress& adr, SDeviceInfo& di) = 0;
    virtual StatusMode DefaultStatusMode() const = 0;
    virtual void SetDefaultStatusMode(StatusMode mode) = 0;
    virtual Result GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds) = 0;
    // The statuses of devices 0..cnt-1 of the cluster in one transaction; `ads` holds cnt
    // records on success (index = address), none on failure.
    virtual Result GetDeviceStatus(const SAddress& adr, int cnt,
                                   std::vector<SDeviceStatus>& ads) = 0;
    virtual SDD_Result SetDisplayedData(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                                        std::uint16_t nLineNumber, std::uint8_t nVolume,
                                        std::uint8_t nDuration) = 0;
    virtual E_Result ResetErrors(const SAddress& adr) = 0;
    virtual Result SetErrorCounter(const SAddress& adr, int counter) = 0;
    virtual Result GetErrors(const SAddress& adr, int cnt, std::vector<SError>& errors,
                             int& cntReaded) = 0;
    virtual SAS_Result SetAssayStatus(const SAddress& adr, AssayStatus stat) = 0;
    // Starts a test of `secTime` seconds (its low 16 bits travel); `temperature` is only
    // logged.
    virtual S_Result Start(const SAddress& adr, int secTime, int temperature) = 0;
    virtual S_Result Stop(const SAddress& adr) = 0;
    virtual GP_Result SetPointCounter(const SAddress& adr, int row, int counter) = 0;
    virtual GP_Result GetPoints(const SAddress& adr, int row, int from, int cnt, PointGrid& points,
                                int& cntPoints) = 0;
    virtual GP_Result GetPointsRemains(const SAddress& adr, int row, int cnt, PointGrid& points,
                                       int& cntPoints) = 0;
    virtual GAI_Result GetAssayInfo(const SAddress& adr, int from, int cnt,
                                    std::vector<std::uint8_t>& bytesOut, int& cntReaded) = 0;
    virtual GAI_Result GetAssayInfo(const SAddress& adr, std::string& sResult,
                                    std::string& sSampleId) = 0;
    // Writes the first `cnt` bytes of `bytes`; a `cnt` that does not fit one request (above
    // 60) or exceeds `bytes` is refused without traffic as WA_Result::InvalidLength.
    virtual WA_Result WriteAssay(const SAddress& adr, int from, int cnt,
                                 std::span<const std::uint8_t> bytes, int& cntWritted) = 0;
    // Writes the finished mark, result and sample identifier of `ai`; a record that does not
    // serialize is refused without traffic as WA_Result::InvalidLength.
    virtual WA_Result WriteAssay(const SAddress& adr, const SAssayInfo& ai) = 0;
    virtual Result GetInclination(const SAddress& adr, SInclination& incl) = 0;
    virtual Result GetPowerInfo(const SAddress& adr, SPowerInfo& pi) = 0;
    virtual H_Result GetHeaterData(const SAddress& adr, std::uint8_t nChannel,
                                   SHeaterChannelData& hcd) = 0;
    virtual H_Result GetHeaterParam(const SAddress& adr, std::uint8_t nChannel,
                                    SHeaterChannelParam& hcp) = 0;
    virtual H_Result SetHeaterParam(const SAddress& adr, const SHeaterChannelParam& hcp,
                                    std::uint8_t nChannel) = 0;
    virtual Result GetRawDetectorData(const SAddress& adr, std::int32_t& iVal1, std::int32_t& iVal2,
                                      std::int32_t& iVal3, std::int32_t& iVal4) = 0;
    virtual DC_Result DetectorControl(const SAddress& adr, std::uint8_t nType, bool bLedState) = 0;
    virtual H_Result HeatControl(const SAddress& adr, std::uint8_t nChannel, ChannelControl control,
                                 std::int16_t iTemp, std::uint16_t nPwm) = 0;
    virtual Result GetNvmInfo(const SAddress& adr, NvmType type, int from, int cnt,
                              std::vector<std::uint8_t>& bytesOut, int& cntReaded) = 0;
    // `nvmInfo` is replaced by a fresh record in every case, filled when the read succeeded.
    virtual Result GetNvmInfo(const SAddress& adr, NvmType type, SNvmInfo& nvmInfo) = 0;
    // Writes the first `cnt` bytes of `bytes`; a `cnt` above 59 or beyond `bytes` is
    // refused without traffic as Result::Error.
    virtual Result WriteNvm(const SAddress& adr, NvmType type, int from, int cnt,
                            std::span<const std::uint8_t> bytes, int& cntWritted) = 0;
    // A record that does not serialize is refused without traffic as Result::Error.
    virtual Result WriteNvm(const SAddress& adr, NvmType type, const SNvmInfo& nvmInfo) = 0;
    virtual Result Confirm(const SAddress& adr, ConfirmType ct, std::int16_t& reason) = 0;
};

} // namespace Quenrix
