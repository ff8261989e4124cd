// The command set: request layouts and answer decoders of every device operation.
#include "protocol/QuenrixMobile.h"

#include "base/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace Quenrix {

namespace {

// A nonzero transaction result, taken as one byte, in the operation's own enumeration.
template <typename R>
R As(int result)
{
    // Zero stays zero, so commands without an answer to decode pass the result of Transact()
    // straight through here, success and failure alike. A negative code wraps: -1 becomes 255.
    return static_cast<R>(static_cast<std::uint8_t>(result));
}

// Reported when a transaction succeeded but its answer is too short for the count it declares, or
// breaks the record layout. The value equals the transport failure code, so callers cannot tell
// the two apart.
constexpr int kMalformed = 1;

// Keeps the low 16 bits for a two-byte request field without a range check: 65537 travels as 1 and
// -1 as 0xFFFF.
constexpr std::uint16_t Low16(int value)
{
    return static_cast<std::uint16_t>(value);
}

} // namespace

// --- Device information and enumeration --------------------------------------------------

Result QuenrixMobile::GetDeviceInfo(const SAddress& adr, SDeviceInfo& di)
{
    // Cleared before any traffic, so that the early return below leaves a default record and not
    // the caller's old data.
    di = {};
    BeginRequest(COMMAND::GET_DEVICE_INFO, 1);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    // The fields start after the first byte of the answer. Offsets in the decoder are therefore
    // one lower than in _abRead: the serial at f[8] is _abRead[9].
    di = DecodeDeviceInfo(std::span<const std::uint8_t, 33>(_abRead.data() + 1, 33));
    return Result::Success;
}

SDeviceInfo QuenrixMobile::DecodeDeviceInfo(std::span<const std::uint8_t, 33> f)
{
    SDeviceInfo di;
    di.nProtocolVersion = ReadLE<std::uint16_t>(f, 0);
    di.nHardwareVersion = ReadLE<std::uint16_t>(f, 2);
    di.nFirmwareVersion = ReadLE<std::uint16_t>(f, 4);
    di.nProductionMonth = f[6];
    di.nProductionYear = f[7];
    di.nSerial = ReadBE<std::uint64_t>(f, 8);
    di.nRevision = ReadLE<std::uint32_t>(f, 16);
    di.nCommandMaxSize = ReadLE<std::uint16_t>(f, 20);
    di.nCntDetChannels = f[22];
    di.nCntHeatChannels = f[23];
    di.nFirmwareRevisionFlag = f[24];
    di.szMfgSerial.assign(reinterpret_cast<const char*>(f.data() + 25), 8);
    di.szMfgSerial.push_back('\0');
    return di;
}

Result QuenrixMobile::Enumerate(const SAddress& adr, std::vector<SDevice>& records, int& cntDevices)
{
    records.clear();
    cntDevices = 0;
    BeginRequest(COMMAND::ENUMERATE, 1);
    // The query goes to address 0 of the same cluster, whatever address the caller passed, and
    // with its own time-out.
    const int result = Transact(SAddress{adr.sSerial, 0}, kEnumerateTimeoutMs);
    if (result != 0)
        return As<Result>(result);
    const int n = _abRead[1];
    // Three devices need 2 + 9 * 3 = 29 bytes. This test has to stay ahead of the decoder, which
    // silently drops records that do not fit; cntDevices could then exceed the number of records.
    if (2 + 9 * n > _cntRead)
        return As<Result>(kMalformed);
    records = DecodeEnumeration(Response());
    // Being stable, the sort leaves devices that report the same address in the order in which the
    // master listed them.
    std::stable_sort(records.begin(), records.end(),
                     [](const SDevice& a, const SDevice& b) { return a.nAddress < b.nAddress; });
    cntDevices = n;
    return Result::Success;
}

std::vector<SDevice> QuenrixMobile::DecodeEnumeration(std::span<const std::uint8_t> payload)
{
    constexpr std::size_t kRecord = 9;
    const std::size_t declared = payload.size() > 1 ? payload[1] : 0;
    const std::size_t n =
        std::min(declared, payload.size() > 2 ? (payload.size() - 2) / kRecord : 0);
    std::vector<SDevice> records(n);
    for (std::size_t i = 0; i < n; ++i) {
        records[i].nAddress = payload[2 + kRecord * i];
        records[i].nSerial = ReadBE<std::uint64_t>(payload, 3 + kRecord * i);
    }
    return records;
}

// --- Status ------------------------------------------------------------------------------

Result QuenrixMobile::GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds)
{
    ds = {};
    BeginRequest(COMMAND::GET_DEVICE_STATUS, 1);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    ds = DecodeDeviceStatus(std::span<const std::uint8_t, 21>(_abRead.data() + 1, 21));
    return Result::Success;
}

SDeviceStatus QuenrixMobile::DecodeDeviceStatus(std::span<const std::uint8_t, 21> f)
{
    SDeviceStatus ds;
    ds.status = static_cast<DeviceStatus>(f[0]);
    ds.assayStatus = static_cast<AssayStatus>(f[1]);
    ds.uSecFromStart = ReadLE<std::uint16_t>(f, 2);
    ds.uPercentComplete = ReadLE<std::uint16_t>(f, 4);
    ds.uTemp = ReadLE<std::uint16_t>(f, 6);
    ds.uCntPoints = ReadLE<std::uint16_t>(f, 8);
    ds.Flags = static_cast<Flag>(f[10]);
    ds.uPercentBatteryCharge = f[12];
    ds.uLastError = ReadLE<std::uint16_t>(f, 13);
    ds.uCntErrors = ReadLE<std::uint16_t>(f, 15);
    ds.uPretreatmentStep = ReadLE<std::uint16_t>(f, 17);
    ds.uNpressPoint = ReadLE<std::uint16_t>(f, 19);
    return ds;
}

Result QuenrixMobile::GetDeviceStatus(const SAddress& adr, int cnt, std::vector<SDeviceStatus>& ads)
{
    ads.clear();
    if (cnt < 0)
        return Result::Error;
    BeginRequest(COMMAND::GET_DEVICE_STATUS_BUFFERED, 1);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);

    // Each record is a length byte L and L bytes (address, then the status fields); a
    // record is at least two bytes, so more records than that cannot be in the answer.
    std::span<const std::uint8_t> answer(_abRead.data(), static_cast<std::size_t>(_cntRead));
    if (cnt > static_cast<int>(answer.size() / 2))
        return As<Result>(kMalformed);
    std::vector<SDeviceStatus> statuses(cnt);
    std::size_t at = 1;
    for (int i = 0; i < cnt; ++i) {
        if (at >= answer.size())
            return As<Result>(kMalformed);
        const std::size_t length = answer[at];
        if (length < 1 || at + length >= answer.size())
            return As<Result>(kMalformed);
        auto record = answer.subspan(at, length + 1);
        const std::uint8_t address = record[1];
        if (address >= cnt)
            return As<Result>(kMalformed);
        // A field is taken only when it lies wholly inside its record; older firmware
        // sends shorter records, and the next record's bytes are not this device's.
        auto u8 = [&](std::size_t offset) -> std::uint8_t {
            return offset < record.size() ? record[offset] : 0;
        };
        auto u16 = [&](std::size_t offset) -> std::uint16_t {
            return offset + 2 <= record.size() ? ReadLE<std::uint16_t>(record, offset) : 0;
        };
        SDeviceStatus& ds = statuses[address];
        ds = {};
        ds.status = static_cast<DeviceStatus>(u8(2));
        ds.assayStatus = static_cast<AssayStatus>(u8(3));
        ds.uSecFromStart = u16(4);
        ds.uPercentComplete = u16(6);
        ds.uTemp = u16(8);
        ds.uCntPoints = u16(10);
        ds.Flags = static_cast<Flag>(u8(12));
        ds.uPercentBatteryCharge = u8(14);
        ds.uLastError = u16(15);
        ds.uCntErrors = u16(17);
        ds.uPretreatmentStep = u16(19);
        ds.uNpressPoint = u16(21);
        at += length + 1;
    }
    ads = std::move(statuses);
    return Result::Success;
}

// --- Points ------------------------------------------------------------------------------

int QuenrixMobile::ReadPoints(const SAddress& adr, PointGrid& points, int& cntPoints)
{
    points = {};
    cntPoints = 0;
    const int result = Transact(adr);
    if (result != 0)
        return result;
    const int n = ReadLE<std::uint16_t>(std::span<const std::uint8_t>(_abRead), 3);
    if (7 + 8 * n > _cntRead)
        return kMalformed;
    points = DecodePoints(Response());
    cntPoints = n;
    return 0;
}

PointGrid QuenrixMobile::DecodePoints(std::span<const std::uint8_t> payload)
{
    constexpr std::size_t kFirst = 7;
    constexpr std::size_t kPoint = 8;
    const std::size_t declared = payload.size() >= 5 ? ReadLE<std::uint16_t>(payload, 3) : 0;
    const std::size_t n =
        std::min(declared, payload.size() > kFirst ? (payload.size() - kFirst) / kPoint : 0);
    PointGrid points;
    points.rows = static_cast<int>(n);
    points.columns = 4;
    points.values.resize(n * 4);
    for (std::size_t i = 0; i < n * 4; ++i)
        points.values[i] = ReadLE<std::uint16_t>(payload, kFirst + 2 * i);
    return points;
}

GP_Result QuenrixMobile::GetPoints(const SAddress& adr, int row, int from, int cnt,
                                   PointGrid& points, int& cntPoints)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 1;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 5, Low16(cnt));
    return As<GP_Result>(ReadPoints(adr, points, cntPoints));
}

GP_Result QuenrixMobile::GetPointsRemains(const SAddress& adr, int row, int cnt, PointGrid& points,
                                          int& cntPoints)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 2;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(cnt));
    return As<GP_Result>(ReadPoints(adr, points, cntPoints));
}

GP_Result QuenrixMobile::SetPointCounter(const SAddress& adr, int row, int counter)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 3;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(counter));
    return As<GP_Result>(Transact(adr));
}

// --- Test state --------------------------------------------------------------------------

S_Result QuenrixMobile::Start(const SAddress& adr, int secTime, int temperature)
{
    Log("Start: secTime " + std::to_string(secTime) + ", temperature "
        + std::to_string(temperature));
    BeginRequest(COMMAND::SET_TEST_STATE, 4);
    _abWrite[1] = 1;
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(secTime));
    return As<S_Result>(Transact(adr));
}

S_Result QuenrixMobile::Stop(const SAddress& adr)
{
    BeginRequest(COMMAND::SET_TEST_STATE, 4);
    _abWrite[1] = 2;
    return As<S_Result>(Transact(adr));
}

// --- Cartridge (assay block) -------------------------------------------------------------

int QuenrixMobile::ReadCountedBytes(const SAddress& adr, std::vector<std::uint8_t>& bytesOut,
                                    int& cntReaded)
{
    bytesOut.clear();
    cntReaded = 0;
    const int result = Transact(adr);
    if (result != 0)
        return result;
    const int m = ReadLE<std::uint16_t>(std::span<const std::uint8_t>(_abRead), 1);
    if (3 + m > _cntRead)
        return kMalformed;
    bytesOut.assign(_abRead.begin() + 3, _abRead.begin() + 3 + m);
    cntReaded = m;
    return 0;
}

GAI_Result QuenrixMobile::GetAssayInfo(const SAddress& adr, int from, int cnt,
                                       std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    BeginRequest(COMMAND::GET_ASSAY_INFO, 5);
    WriteLE<std::uint16_t>(_abWrite, 1, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(cnt));
    return As<GAI_Result>(ReadCountedBytes(adr, bytesOut, cntReaded));
}

GAI_Result QuenrixMobile::GetAssayInfo(const SAddress& adr, std::string& sResult,
                                       std::string& sSampleId)
{
    sResult.clear();
    sSampleId.clear();
    std::vector<std::uint8_t> bytes;
    int cnt = 0;
    // Offset 28 skips the finished mark at 27. The 27 bytes hold the result (block bytes 28 to
    // 31), the sample identifier (32 to 51) and three more bytes that are not used. The offsets
    // must match those in WriteAssay.
    const GAI_Result result = GetAssayInfo(adr, 28, 27, bytes, cnt);
    if (result != GAI_Result::Success)
        return result;
    // ASCII: bytes above 0x7F are not characters of that code.
    std::string text(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] < 0x80)
            text[i] = static_cast<char>(bytes[i]);
    // Cuts one fixed-width field out of the text and strips its trailing NUL padding. The size
    // test matters because substr() throws when its start is past the end; a short answer gives an
    // empty field. For a field of nothing but NULs, find_last_not_of() returns npos, and npos + 1
    // is 0, so everything is erased.
    auto field = [&text](std::size_t from, std::size_t count) {
        std::string part = from < text.size() ? text.substr(from, count) : std::string();
        part.erase(part.find_last_not_of('\0') + 1);
        return part;
    };
    sResult = field(0, 4);
    sSampleId = field(4, 20);
    return result;
}

WA_Result QuenrixMobile::WriteAssay(const SAddress& adr, int from, int cnt,
                                    std::span<const std::uint8_t> bytes, int& cntWritted)
{
    constexpr int kMaxData = kWriteBufferSize - 5;
    cntWritted = 0;
    if (cnt < 0 || cnt > kMaxData || static_cast<std::size_t>(cnt) > bytes.size())
        return WA_Result::InvalidLength;
    BeginRequest(COMMAND::WRITE_ASSAY, cnt + 5);
    WriteLE<std::uint16_t>(_abWrite, 1, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(cnt));
    std::copy_n(bytes.begin(), cnt, _abWrite.begin() + 5);
    const int result = Transact(adr);
    if (result != 0)
        return As<WA_Result>(result);
    cntWritted = ReadLE<std::uint16_t>(std::span<const std::uint8_t>(_abRead), 1);
    return WA_Result::Success;
}

WA_Result QuenrixMobile::WriteAssay(const SAddress& adr, const SAssayInfo& ai)
{
    const auto block = ai.Serialize();
    if (!block)
        return WA_Result::InvalidLength;
    // A view into block, not a copy, so block has to outlive both writes.
    std::span<const std::uint8_t> data(*block);
    int written = 0;
    // Finished mark and result, then the sample identifier; both pieces are always sent.
    const WA_Result first = WriteAssay(adr, 27, 5, data.subspan(27), written);
    const WA_Result second = WriteAssay(adr, 32, 20, data.subspan(32), written);
    // The first failure wins; when both writes fail, the second code is dropped.
    return first != WA_Result::Success ? first : second;
}

SAS_Result QuenrixMobile::SetAssayStatus(const SAddress& adr, AssayStatus stat)
{
    BeginRequest(COMMAND::SET_ASSAY_STATUS, 2);
    _abWrite[1] = static_cast<std::uint8_t>(stat);
    return As<SAS_Result>(Transact(adr));
}

// --- Sensors -----------------------------------------------------------------------------

Result QuenrixMobile::GetInclination(const SAddress& adr, SInclination& incl)
{
    incl = {};
    BeginRequest(COMMAND::GET_INCLINATION, 1);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    incl.Alpha = ReadLE<std::int16_t>(r, 1);
    incl.Beta = ReadLE<std::int16_t>(r, 3);
    incl.AccelX = ReadLE<std::int32_t>(r, 5);
    incl.AccelY = ReadLE<std::int32_t>(r, 9);
    incl.AccelZ = ReadLE<std::int32_t>(r, 13);
    return Result::Success;
}

Result QuenrixMobile::GetPowerInfo(const SAddress& adr, SPowerInfo& pi)
{
    pi = {};
    BeginRequest(COMMAND::GET_POWER_INFO, 2);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    pi.Status = r[2];
    pi.Voltage = ReadLE<std::uint16_t>(r, 3);
    pi.Current = ReadLE<std::int16_t>(r, 5);
    pi.Temp = ReadLE<std::int16_t>(r, 7);
    pi.CurrentMah = ReadLE<std::uint16_t>(r, 9);
    pi.TotalMah = ReadLE<std::uint16_t>(r, 11);
    pi.IRes = ReadLE<std::uint16_t>(r, 13);
    pi.Health = r[15];
    return Result::Success;
}

H_Result QuenrixMobile::GetHeaterData(const SAddress& adr, std::uint8_t nChannel,
                                      SHeaterChannelData& hcd)
{
    hcd = {};
    BeginRequest(COMMAND::GET_HEATER_DATA, 2);
    _abWrite[1] = nChannel;
    const int result = Transact(adr);
    if (result != 0)
        return As<H_Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    hcd.iTempCurrent = ReadLE<std::int16_t>(r, 2);
    hcd.iTempSet = ReadLE<std::int16_t>(r, 4);
    hcd.nPWM = ReadLE<std::uint16_t>(r, 6);
    hcd.nRawAdc = ReadLE<std::uint16_t>(r, 8);
    hcd.tempControl = static_cast<ChannelControl>(r[10]);
    return H_Result::Success;
}

H_Result QuenrixMobile::GetHeaterParam(const SAddress& adr, std::uint8_t nChannel,
                                       SHeaterChannelParam& hcp)
{
    hcp = {};
    BeginRequest(COMMAND::GET_HEATER_PARAM, 2);
    _abWrite[1] = nChannel;
    const int result = Transact(adr);
    if (result != 0)
        return As<H_Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    hcp.iP = ReadLE<std::int32_t>(r, 2);
    hcp.iI = ReadLE<std::int32_t>(r, 6);
    hcp.iD = ReadLE<std::int32_t>(r, 10);
    hcp.iIWindow = ReadLE<std::int32_t>(r, 14);
    hcp.nILimit = ReadLE<std::uint16_t>(r, 18);
    hcp.nMaxPWM = ReadLE<std::uint16_t>(r, 20);
    hcp.iTempOffset = ReadLE<std::int32_t>(r, 22);
    hcp.iTemp = ReadLE<std::int32_t>(r, 26);
    return H_Result::Success;
}

H_Result QuenrixMobile::SetHeaterParam(const SAddress& adr, const SHeaterChannelParam& hcp,
                                       std::uint8_t nChannel)
{
    BeginRequest(COMMAND::SET_HEATER_PARAM, 30);
    _abWrite[1] = nChannel;
    WriteLE<std::int32_t>(_abWrite, 2, hcp.iP);
    WriteLE<std::int32_t>(_abWrite, 6, hcp.iI);
    WriteLE<std::int32_t>(_abWrite, 10, hcp.iD);
    WriteLE<std::int32_t>(_abWrite, 14, hcp.iIWindow);
    WriteLE<std::uint16_t>(_abWrite, 18, static_cast<std::uint16_t>(hcp.nILimit));
    WriteLE<std::uint16_t>(_abWrite, 20, static_cast<std::uint16_t>(hcp.nMaxPWM));
    WriteLE<std::int32_t>(_abWrite, 22, hcp.iTempOffset);
    WriteLE<std::int32_t>(_abWrite, 26, hcp.iTemp);
    return As<H_Result>(Transact(adr));
}

H_Result QuenrixMobile::HeatControl(const SAddress& adr, std::uint8_t nChannel,
                                    ChannelControl control, std::int16_t iTemp, std::uint16_t nPwm)
{
    BeginRequest(COMMAND::HEAT_CONTROL, 7);
    _abWrite[1] = nChannel;
    _abWrite[2] = static_cast<std::uint8_t>(control);
    WriteLE<std::int16_t>(_abWrite, 3, iTemp);
    WriteLE<std::uint16_t>(_abWrite, 5, nPwm);
    return As<H_Result>(Transact(adr));
}

Result QuenrixMobile::GetRawDetectorData(const SAddress& adr, std::int32_t& iVal1,
                                         std::int32_t& iVal2, std::int32_t& iVal3,
                                         std::int32_t& iVal4)
{
    iVal1 = iVal2 = iVal3 = iVal4 = 0;
    BeginRequest(COMMAND::GET_RAW_DETECTOR_DATA, 2);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    iVal1 = ReadLE<std::int32_t>(r, 2);
    iVal2 = ReadLE<std::int32_t>(r, 6);
    iVal3 = ReadLE<std::int32_t>(r, 10);
    iVal4 = ReadLE<std::int32_t>(r, 14);
    return Result::Success;
}

DC_Result QuenrixMobile::DetectorControl(const SAddress& adr, std::uint8_t nType, bool bLedState)
{
    BeginRequest(COMMAND::DETECTOR_CONTROL, 3);
    _abWrite[1] = nType;
    _abWrite[2] = bLedState ? 1 : 0;
    return As<DC_Result>(Transact(adr));
}

// --- Non-volatile memory -----------------------------------------------------------------

Result QuenrixMobile::GetNvmInfo(const SAddress& adr, NvmType type, int from, int cnt,
                                 std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    BeginRequest(COMMAND::GET_NVM_DATA, 6);
    _abWrite[1] = static_cast<std::uint8_t>(type);
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 4, Low16(cnt));
    return As<Result>(ReadCountedBytes(adr, bytesOut, cntReaded));
}

Result QuenrixMobile::GetNvmInfo(const SAddress& adr, NvmType type, SNvmInfo& nvmInfo)
{
    nvmInfo = SNvmInfo{};
    std::vector<std::uint8_t> bytes;
    int cnt = 0;
    // Asks for 100 bytes, more than the 80 that WriteNvm sends for a record. The returned code
    // tells how the read went, not whether the bytes formed a valid record.
    const Result result = GetNvmInfo(adr, type, 0, 100, bytes, cnt);
    if (result == Result::Success)
        nvmInfo.Deserialize(bytes);
    return result;
}

Result QuenrixMobile::WriteNvm(const SAddress& adr, NvmType type, int from, int cnt,
                               std::span<const std::uint8_t> bytes, int& cntWritted)
{
    constexpr int kMaxData = kWriteBufferSize - 6;
    cntWritted = 0;
    if (cnt < 0 || cnt > kMaxData || static_cast<std::size_t>(cnt) > bytes.size())
        return Result::Error;
    BeginRequest(COMMAND::SET_NVM_DATA, cnt + 6);
    _abWrite[1] = static_cast<std::uint8_t>(type);
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 4, Low16(cnt));
    std::copy_n(bytes.begin(), cnt, _abWrite.begin() + 6);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    cntWritted = ReadLE<std::uint16_t>(std::span<const std::uint8_t>(_abRead), 1);
    return Result::Success;
}

Result QuenrixMobile::WriteNvm(const SAddress& adr, NvmType type, const SNvmInfo& nvmInfo)
{
    const auto block = nvmInfo.Serialize();
    if (!block)
        return Result::Error;
    std::span<const std::uint8_t> data(*block);
    int written = 0;
    // The 80 bytes written exceed the 59 that fit one request, hence the pieces of 45 and 35.
    // Unlike WriteAssay, a failed first piece stops the operation. If the second piece fails, the
    // first 45 bytes have already been accepted by the device.
    const Result first = WriteNvm(adr, type, 0, 45, data, written);
    if (first != Result::Success)
        return first;
    return WriteNvm(adr, type, 45, 35, data.subspan(45), written);
}

// --- Errors, warnings, display -----------------------------------------------------------

Result QuenrixMobile::Confirm(const SAddress& adr, ConfirmType ct, std::int16_t& reason)
{
    reason = 0;
    BeginRequest(COMMAND::CONFIRM, 2);
    _abWrite[1] = static_cast<std::uint8_t>(ct);
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    reason = ReadLE<std::int16_t>(std::span<const std::uint8_t>(_abRead), 2);
    return Result::Success;
}

Result QuenrixMobile::GetErrors(const SAddress& adr, int cnt, std::vector<SError>& errors,
                                int& cntReaded)
{
    errors.clear();
    cntReaded = 0;
    BeginRequest(COMMAND::GET_ERRORS, 4);
    _abWrite[1] = 0;
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(cnt));
    const int result = Transact(adr);
    if (result != 0)
        return As<Result>(result);
    std::span<const std::uint8_t> r(_abRead);
    const int m = ReadLE<std::uint16_t>(r, 1);
    if (3 + 6 * m > _cntRead)
        return As<Result>(kMalformed);
    // Entries are 6 bytes apart, yet uParams is read from the two bytes after an entry's
    // code; for the last entry those bytes are taken only when the device sent them.
    errors.resize(m);
    for (int i = 0; i < m; ++i) {
        const std::size_t at = 3 + 6 * static_cast<std::size_t>(i);
        errors[i].uTime = ReadLE<std::uint32_t>(r, at);
        errors[i].uErrorCode = ReadLE<std::uint16_t>(r, at + 4);
        if (at + 8 <= static_cast<std::size_t>(_cntRead))
            errors[i].uParams = ReadLE<std::uint16_t>(r, at + 6);
    }
    cntReaded = m;
    return Result::Success;
}

Result QuenrixMobile::SetErrorCounter(const SAddress& adr, int counter)
{
    BeginRequest(COMMAND::GET_ERRORS, 4);
    _abWrite[1] = 2;
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(counter));
    return As<Result>(Transact(adr));
}

E_Result QuenrixMobile::ResetErrors(const SAddress& adr)
{
    BeginRequest(COMMAND::ERROR_RESET, 1);
    return As<E_Result>(Transact(adr));
}

SDD_Result QuenrixMobile::SetDisplayedData(const SAddress& adr, DisplayType dt,
                                           std::uint8_t nPingTime, std::uint16_t nLineNumber,
                                           std::uint8_t nVolume, std::uint8_t nDuration)
{
    BeginRequest(COMMAND::SET_DISPLAYED_DATA, 4);
    _abWrite[1] = static_cast<std::uint8_t>(dt);
    switch (dt) {
    case DisplayType::PingTimeSec:
        _abWrite[2] = nPingTime;
        break;
    case DisplayType::LineNumber:
        WriteLE<std::uint16_t>(_abWrite, 2, nLineNumber);
        break;
    case DisplayType::Sound:
        _abWrite[2] = nVolume;
        _abWrite[3] = nDuration;
        break;
    }
    return As<SDD_Result>(Transact(adr));
}

} // namespace Quenrix
