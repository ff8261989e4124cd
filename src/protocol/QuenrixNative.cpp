#include "protocol/QuenrixNative.h"

#include <algorithm>
#include <cstring>

namespace Quenrix {

namespace {

// Code 1 in every result enumeration: the answer of an operation the library cannot carry.
template <typename R>
constexpr R kNotCarried = static_cast<R>(1);

// The C address of `adr`; the serial's storage stays `adr`'s for the call.
QX_SAddress Native(const SAddress& adr)
{
    return {adr.sSerial.c_str(), adr.nAddress};
}

std::string TextOf(const QX_Text& text)
{
    return std::string(text.text, strnlen(text.text, sizeof text.text));
}

std::uint16_t Clamp16(int value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

SDeviceStatus StatusOf(const QX_SDeviceStatus& s)
{
    SDeviceStatus out;
    out.status = static_cast<DeviceStatus>(s.status);
    out.assayStatus = static_cast<AssayStatus>(s.assayStatus);
    out.uSecFromStart = s.uSecFromStart;
    out.uPercentComplete = s.uPercentComplete;
    out.uTemp = s.uTemp;
    out.uCntPoints = s.uCntPoints;
    out.Flags = static_cast<Flag>(s.Flags);
    out.uPercentBatteryCharge = s.uPercentBatteryCharge;
    out.uLastError = s.uLastError;
    out.uCntErrors = s.uCntErrors;
    out.uPretreatmentStep = s.uPretreatmentStep;
    out.uNpressPoint = s.uNpressPoint;
    return out;
}

SDeviceInfo InfoOf(const QX_SDeviceInfo& d)
{
    SDeviceInfo out;
    out.nProtocolVersion = d.nProtocolVersion;
    out.nHardwareVersion = d.nHardwareVersion;
    out.nFirmwareVersion = d.nFirmwareVersion;
    out.nProductionMonth = d.nProductionMonth;
    out.nProductionYear = d.nProductionYear;
    out.nSerial = d.nSerial;
    out.nRevision = d.nRevision;
    out.nCommandMaxSize = d.nCommandMaxSize;
    out.nCntDetChannels = d.nCntDetChannels;
    out.nCntHeatChannels = d.nCntHeatChannels;
    out.nFirmwareRevisionFlag = d.nFirmwareRevisionFlag;
    // Eight characters and the NUL, as a managed read gives them.
    out.szMfgSerial.assign(d.szMfgSerial, 8);
    out.szMfgSerial.push_back('\0');
    return out;
}

const char* Field(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

} // namespace

QuenrixNative::QuenrixNative(std::shared_ptr<QuenrixDll> dll, std::string transport)
    : _dll(std::move(dll)), _transport(std::move(transport))
{
}

QuenrixNative::~QuenrixNative()
{
    Clear();
}

bool QuenrixNative::Open(std::string* error)
{
    if (_transport.empty())
        return _dll->Load() || (*error = _dll->Error(), false);
    QX_Text reason{};
    if (_dll->Open(_transport.c_str(), &reason) != 0) {
        const std::string why = TextOf(reason);
        *error = !why.empty() ? why : _dll->Error();
        if (error->empty())
            *error = "the native device library could not open " + _transport;
        return false;
    }
    std::lock_guard lock(_lock);
    _opened = true;
    return true;
}

std::shared_ptr<ITransacter> QuenrixNative::Transacter() const
{
    std::lock_guard lock(_lock);
    return _transacter;
}

void QuenrixNative::SetTransacter(std::shared_ptr<ITransacter> transacter)
{
    std::lock_guard lock(_lock);
    if (_transacter)
        _transacter->Exit();
    _transacter = std::move(transacter);
    if (_transacter)
        _transacter->Init();
}

void QuenrixNative::Clear()
{
    bool opened = false;
    {
        std::lock_guard lock(_lock);
        std::swap(opened, _opened);
    }
    if (opened)
        _dll->Close();
}

int QuenrixNative::GetClusters(std::vector<std::string>& serials)
{
    serials.clear();
    std::vector<QX_Text> ids(16);
    std::uint32_t count = _dll->GetClusters(ids.data(), static_cast<std::uint32_t>(ids.size()));
    if (count > ids.size()) { // more attached than asked for: ask again with room for all
        ids.resize(count);
        count = std::min<std::uint32_t>(
            _dll->GetClusters(ids.data(), static_cast<std::uint32_t>(ids.size())), count);
    }
    for (std::uint32_t i = 0; i < count; ++i)
        serials.push_back(TextOf(ids[i]));
    return static_cast<int>(serials.size());
}

Result QuenrixNative::Enumerate(const SAddress& adr, std::vector<SDevice>& records, int& cntDevices)
{
    records.clear();
    cntDevices = 0;
    std::vector<QX_SDevice> found(255);
    std::uint8_t cnt = 255;
    const auto r = static_cast<Result>(_dll->Enumerate(Native(adr), found.data(), &cnt));
    if (r != Result::Success)
        return r;
    for (std::size_t i = 0; i < cnt; ++i)
        records.push_back({found[i].nAddress, found[i].nSerial});
    cntDevices = static_cast<int>(records.size());
    return Result::Success;
}

Result QuenrixNative::GetDeviceInfo(const SAddress& adr, SDeviceInfo& di)
{
    di = {};
    QX_SDeviceInfo info{};
    const auto r = static_cast<Result>(_dll->GetDeviceInfo(Native(adr), &info));
    if (r == Result::Success)
        di = InfoOf(info);
    return r;
}

StatusMode QuenrixNative::DefaultStatusMode() const
{
    std::lock_guard lock(_lock);
    return _statusMode;
}

void QuenrixNative::SetDefaultStatusMode(StatusMode mode)
{
    std::lock_guard lock(_lock);
    _statusMode = mode;
}

Result QuenrixNative::GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds)
{
    ds = {};
    QX_SDeviceStatus status{};
    const auto r = static_cast<Result>(_dll->GetDeviceStatus(Native(adr), &status));
    if (r == Result::Success)
        ds = StatusOf(status);
    return r;
}

Result QuenrixNative::GetDeviceStatus(const SAddress& adr, int cnt, std::vector<SDeviceStatus>& ads)
{
    ads.clear();
    std::vector<SDeviceStatus> statuses(static_cast<std::size_t>(std::max(cnt, 0)));
    for (int i = 0; i < cnt; ++i) {
        const Result r = GetDeviceStatus({adr.sSerial, static_cast<std::uint8_t>(i)}, statuses[i]);
        if (r != Result::Success)
            return r;
    }
    ads = std::move(statuses);
    return Result::Success;
}

SDD_Result QuenrixNative::SetDisplayedData(const SAddress& adr, DisplayType dt,
                                           std::uint8_t nPingTime, std::uint16_t nLineNumber,
                                           std::uint8_t nVolume, std::uint8_t nDuration)
{
    return static_cast<SDD_Result>(_dll->SetDisplayedData(
        Native(adr), static_cast<std::uint8_t>(dt), nPingTime, nLineNumber, nVolume, nDuration));
}

E_Result QuenrixNative::ResetErrors(const SAddress& adr)
{
    return static_cast<E_Result>(_dll->ResetErrors(Native(adr)));
}

Result QuenrixNative::SetErrorCounter(const SAddress&, int)
{
    return kNotCarried<Result>;
}

Result QuenrixNative::GetErrors(const SAddress&, int, std::vector<SError>& errors, int& cntReaded)
{
    errors.clear();
    cntReaded = 0;
    return kNotCarried<Result>;
}

SAS_Result QuenrixNative::SetAssayStatus(const SAddress& adr, AssayStatus stat)
{
    return static_cast<SAS_Result>(
        _dll->SetAssayStatus(Native(adr), static_cast<std::uint8_t>(stat)));
}

S_Result QuenrixNative::Start(const SAddress& adr, int secTime, int)
{
    return static_cast<S_Result>(
        _dll->Start(Native(adr), static_cast<std::uint16_t>(secTime & 0xFFFF)));
}

S_Result QuenrixNative::Stop(const SAddress& adr)
{
    return static_cast<S_Result>(_dll->Stop(Native(adr)));
}

GP_Result QuenrixNative::SetPointCounter(const SAddress& adr, int row, int counter)
{
    return static_cast<GP_Result>(_dll->SetPointCounter(Native(adr), static_cast<std::uint8_t>(row),
                                                        static_cast<std::uint16_t>(counter)));
}

GP_Result QuenrixNative::ReadPoints(const SAddress& adr, int row, int from, int cnt, bool remains,
                                    PointGrid& points, int& cntPoints)
{
    points = {};
    cntPoints = 0;
    const std::uint16_t capacity = Clamp16(cnt);
    // Reused per thread: the application asks for every point once a second per device.
    thread_local std::vector<QX_Point> buffer;
    if (buffer.size() < capacity)
        buffer.resize(capacity);
    std::uint16_t got = 0;
    const auto row8 = static_cast<std::uint8_t>(row);
    const QX_Result r =
        remains ? _dll->GetPointsRemains(Native(adr), row8, capacity, buffer.data(), &got)
                : _dll->GetPoints(Native(adr), row8, Clamp16(from), capacity, buffer.data(), &got);
    if (r != QX_SUCCESS)
        return static_cast<GP_Result>(r);
    got = std::min(got, capacity);
    if (got == 0) // as the managed layer: nothing cached is a 0 x 0 grid
        return GP_Result::Success;
    points.rows = got;
    points.columns = 4;
    points.values.reserve(std::size_t{got} * 4);
    for (std::uint16_t i = 0; i < got; ++i)
        points.values.insert(points.values.end(), buffer[i].channel, buffer[i].channel + 4);
    cntPoints = got;
    return GP_Result::Success;
}

GP_Result QuenrixNative::GetPoints(const SAddress& adr, int row, int from, int cnt,
                                   PointGrid& points, int& cntPoints)
{
    return ReadPoints(adr, row, from, cnt, false, points, cntPoints);
}

GP_Result QuenrixNative::GetPointsRemains(const SAddress& adr, int row, int cnt, PointGrid& points,
                                          int& cntPoints)
{
    return ReadPoints(adr, row, 0, cnt, true, points, cntPoints);
}

GAI_Result QuenrixNative::GetAssayInfo(const SAddress& adr, int from, int cnt,
                                       std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    bytesOut.assign(Clamp16(cnt), 0);
    std::uint16_t got = 0;
    const auto r = static_cast<GAI_Result>(
        _dll->GetAssayInfoRaw(Native(adr), Clamp16(from), Clamp16(cnt), bytesOut.data(), &got));
    bytesOut.resize(r == GAI_Result::Success ? std::min<std::size_t>(got, bytesOut.size()) : 0);
    cntReaded = static_cast<int>(bytesOut.size());
    return r;
}

GAI_Result QuenrixNative::GetAssayInfo(const SAddress& adr, std::string& sResult,
                                       std::string& sSampleId)
{
    QX_Text result{};
    QX_Text sampleId{};
    const auto r = static_cast<GAI_Result>(_dll->GetAssayInfo(Native(adr), &result, &sampleId));
    sResult = r == GAI_Result::Success ? TextOf(result) : std::string();
    sSampleId = r == GAI_Result::Success ? TextOf(sampleId) : std::string();
    return r;
}

WA_Result QuenrixNative::WriteAssay(const SAddress& adr, int from, int cnt,
                                    std::span<const std::uint8_t> bytes, int& cntWritted)
{
    cntWritted = 0;
    // The same refusal as the managed command: nothing that cannot fit one request travels.
    if (cnt < 0 || cnt > 60 || static_cast<std::size_t>(cnt) > bytes.size())
        return WA_Result::InvalidLength;
    std::uint16_t written = 0;
    const auto r = static_cast<WA_Result>(_dll->WriteAssayRaw(
        Native(adr), Clamp16(from), static_cast<std::uint16_t>(cnt), bytes.data(), &written));
    cntWritted = r == WA_Result::Success ? written : 0;
    return r;
}

WA_Result QuenrixNative::WriteAssay(const SAddress& adr, const SAssayInfo& ai)
{
    if (!ai.Serialize())
        return WA_Result::InvalidLength;
    const QX_SAssayInfo info{
        Field(ai.szSerial),           Field(ai.szExpiryDate),  Field(ai.szLot),
        Field(ai.szCartridgeVersion), Field(ai.szDiseaseCode), Field(ai.szStarted),
        Field(ai.szFinished),         Field(ai.szResult),      Field(ai.szSampleId)};
    return static_cast<WA_Result>(_dll->WriteAssay(Native(adr), &info));
}

Result QuenrixNative::GetInclination(const SAddress&, SInclination& incl)
{
    incl = {};
    return kNotCarried<Result>;
}

Result QuenrixNative::GetPowerInfo(const SAddress&, SPowerInfo& pi)
{
    pi = {};
    return kNotCarried<Result>;
}

H_Result QuenrixNative::GetHeaterData(const SAddress&, std::uint8_t, SHeaterChannelData& hcd)
{
    hcd = {};
    return kNotCarried<H_Result>;
}

H_Result QuenrixNative::GetHeaterParam(const SAddress&, std::uint8_t, SHeaterChannelParam& hcp)
{
    hcp = {};
    return kNotCarried<H_Result>;
}

H_Result QuenrixNative::SetHeaterParam(const SAddress&, const SHeaterChannelParam&, std::uint8_t)
{
    return kNotCarried<H_Result>;
}

Result QuenrixNative::GetRawDetectorData(const SAddress&, std::int32_t& iVal1, std::int32_t& iVal2,
                                         std::int32_t& iVal3, std::int32_t& iVal4)
{
    iVal1 = iVal2 = iVal3 = iVal4 = 0;
    return kNotCarried<Result>;
}

DC_Result QuenrixNative::DetectorControl(const SAddress&, std::uint8_t, bool)
{
    return kNotCarried<DC_Result>;
}

H_Result QuenrixNative::HeatControl(const SAddress&, std::uint8_t, ChannelControl, std::int16_t,
                                    std::uint16_t)
{
    return kNotCarried<H_Result>;
}

Result QuenrixNative::GetNvmInfo(const SAddress&, NvmType, int, int,
                                 std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    bytesOut.clear();
    cntReaded = 0;
    return kNotCarried<Result>;
}

Result QuenrixNative::GetNvmInfo(const SAddress&, NvmType, SNvmInfo& nvmInfo)
{
    nvmInfo = SNvmInfo();
    return kNotCarried<Result>;
}

Result QuenrixNative::WriteNvm(const SAddress&, NvmType, int, int, std::span<const std::uint8_t>,
                               int& cntWritted)
{
    cntWritted = 0;
    return kNotCarried<Result>;
}

Result QuenrixNative::WriteNvm(const SAddress&, NvmType, const SNvmInfo&)
{
    return kNotCarried<Result>;
}

Result QuenrixNative::Confirm(const SAddress&, ConfirmType, std::int16_t& reason)
{
    reason = 0;
    return kNotCarried<Result>;
}

} // namespace Quenrix
