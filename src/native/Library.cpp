// The C entry points of libquenrix over the multi-device access layer. Every entry point
// catches everything: no C++ exception may cross into a C caller.
#include "native/quenrix.h"

#include "protocol/QuenrixMultiThread.h"
#include "transports/TransportAddress.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace Quenrix;

constexpr QX_Result kOk = QX_SUCCESS;
constexpr auto kSettleTimeout = std::chrono::milliseconds(3000);

// The access layer over one transport, and the cluster ids as C callers see them: the
// transports list serials with a trailing NUL, which a C string cannot carry.
class Context {
public:
    explicit Context(const TransportChoice& choice) : layer(choice.make, true)
    {
        layer.WaitSettled(kSettleTimeout);
    }

    QuenrixMultiThread layer;

    std::vector<std::string> Clusters()
    {
        std::vector<std::string> serials;
        layer.GetClusters(serials);
        std::vector<std::string> ids;
        std::lock_guard lock(_lockIds);
        for (const std::string& serial : serials) {
            std::string id = serial.substr(0, serial.find('\0'));
            _serialOfId[id] = serial;
            ids.push_back(std::move(id));
        }
        return ids;
    }

    // The layer's serial of a C caller's cluster id; a master that has gone keeps its entry,
    // so its cache still answers.
    SAddress Address(const QX_SAddress& adr)
    {
        const std::string id = adr.sSerial ? adr.sSerial : "";
        {
            std::lock_guard lock(_lockIds);
            if (const auto it = _serialOfId.find(id); it != _serialOfId.end())
                return {it->second, adr.nAddress};
        }
        Clusters();
        std::lock_guard lock(_lockIds);
        const auto it = _serialOfId.find(id);
        return {it != _serialOfId.end() ? it->second : id, adr.nAddress};
    }

private:
    // Guards _serialOfId.
    std::mutex _lockIds;
    std::map<std::string, std::string> _serialOfId;
};

// Guard gContext (the pointer, not the context: calls hold their own reference) and gClosed.
std::mutex gLockContext;
std::shared_ptr<Context> gContext;
bool gClosed = false; // QX_Close ran after the last QX_Open

void SetText(QX_Text* out, const std::string& text)
{
    if (!out)
        return;
    const std::size_t n = std::min(text.size(), sizeof out->text - 1);
    std::memcpy(out->text, text.data(), n);
    std::memset(out->text + n, 0, sizeof out->text - n);
}

std::shared_ptr<Context> OpenContext(const std::string& transport, std::string* error)
{
    if (transport.rfind("native:", 0) == 0) {
        *error = "the native library cannot open a native transport";
        return nullptr;
    }
    std::optional<TransportChoice> choice = ChooseTransport(transport, error);
    if (!choice)
        return nullptr;
    return std::make_shared<Context>(*choice);
}

// The open context; before the first QX_Open, one opened over "hid". Null after QX_Close or
// when the opening fails.
std::shared_ptr<Context> Current()
{
    std::lock_guard lock(gLockContext);
    if (!gContext && !gClosed) {
        std::string error;
        gContext = OpenContext("hid", &error);
        gClosed = !gContext; // one attempt, not one per call
    }
    return gContext;
}

// Runs `body` on the current context: QX_ERROR when there is none (no cluster is known),
// QX_ERROR_IO when anything throws.
template <typename Body>
QX_Result Guarded(Body body) noexcept
{
    try {
        const std::shared_ptr<Context> context = Current();
        return context ? body(*context) : QX_Result{QX_ERROR};
    } catch (...) {
        return QX_ERROR_IO;
    }
}

template <typename R>
QX_Result Code(R result)
{
    return static_cast<QX_Result>(result);
}

void CopyStatus(const SDeviceStatus& s, QX_SDeviceStatus* out)
{
    *out = {};
    out->status = static_cast<std::uint8_t>(s.status);
    out->assayStatus = static_cast<std::uint8_t>(s.assayStatus);
    out->uSecFromStart = s.uSecFromStart;
    out->uPercentComplete = s.uPercentComplete;
    out->uTemp = s.uTemp;
    out->uCntPoints = s.uCntPoints;
    out->Flags = static_cast<std::uint8_t>(s.Flags);
    out->uPercentBatteryCharge = s.uPercentBatteryCharge;
    out->uLastError = s.uLastError;
    out->uCntErrors = s.uCntErrors;
    out->uPretreatmentStep = s.uPretreatmentStep;
    out->uNpressPoint = s.uNpressPoint;
}

void CopyInfo(const SDeviceInfo& d, QX_SDeviceInfo* out)
{
    *out = {};
    out->nProtocolVersion = d.nProtocolVersion;
    out->nHardwareVersion = d.nHardwareVersion;
    out->nFirmwareVersion = d.nFirmwareVersion;
    out->nProductionMonth = d.nProductionMonth;
    out->nProductionYear = d.nProductionYear;
    out->nSerial = d.nSerial;
    out->nRevision = d.nRevision;
    out->nCommandMaxSize = d.nCommandMaxSize;
    out->nCntDetChannels = d.nCntDetChannels;
    out->nCntHeatChannels = d.nCntHeatChannels;
    out->nFirmwareRevisionFlag = d.nFirmwareRevisionFlag;
    std::memcpy(out->szMfgSerial, d.szMfgSerial.data(),
                std::min(d.szMfgSerial.size(), sizeof out->szMfgSerial - 1));
}

std::optional<std::string> Field(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

QX_Result CopyPoints(const PointGrid& grid, int cntPoints, std::uint16_t capacity, QX_Point* points,
                     std::uint16_t* cntReaded)
{
    const int n = std::min<int>(std::min(cntPoints, grid.rows), capacity);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c)
            points[i].channel[c] = c < grid.columns ? grid.At(i, c) : 0;
    }
    *cntReaded = static_cast<std::uint16_t>(n);
    return kOk;
}

} // namespace

extern "C" {

QX_API int32_t QX_Open(const char* transport, QX_Text* error)
{
    SetText(error, "");
    try {
        std::shared_ptr<Context> old;
        {
            std::lock_guard lock(gLockContext);
            old = std::move(gContext);
        }
        old.reset(); // stops its threads before the next context lists the same units
        std::string reason;
        std::shared_ptr<Context> context = OpenContext(transport ? transport : "", &reason);
        std::lock_guard lock(gLockContext);
        gClosed = !context;
        gContext = std::move(context);
        if (!gContext) {
            SetText(error, reason);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        SetText(error, e.what());
        return 1;
    } catch (...) {
        SetText(error, "the context could not be opened");
        return 1;
    }
}

QX_API void QX_Close(void)
{
    try {
        std::shared_ptr<Context> old;
        {
            std::lock_guard lock(gLockContext);
            old = std::move(gContext);
            gClosed = true;
        }
    } catch (...) {
    }
}

QX_API uint32_t QX_GetClusters(QX_Text* ids, uint32_t capacity)
{
    std::uint32_t count = 0;
    Guarded([&](Context& c) {
        const std::vector<std::string> list = c.Clusters();
        count = static_cast<std::uint32_t>(list.size());
        for (std::uint32_t i = 0; ids && i < std::min(count, capacity); ++i)
            SetText(&ids[i], list[i]);
        return kOk;
    });
    return count;
}

QX_API void QX_GetCluster(uint8_t nCluster, QX_Text* sbId)
{
    SetText(sbId, "");
    Guarded([&](Context& c) {
        const std::vector<std::string> list = c.Clusters();
        if (nCluster < list.size())
            SetText(sbId, list[nCluster]);
        return kOk;
    });
}

QX_API QX_Result QX_Enumerate(QX_SAddress adr, QX_SDevice* Records, uint8_t* cnt)
{
    if (!cnt)
        return QX_ERROR_IO;
    const std::uint8_t capacity = *cnt;
    *cnt = 0;
    if (!Records && capacity > 0)
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        std::vector<SDevice> records;
        int count = 0;
        const Result r = c.layer.Enumerate(c.Address(adr), records, count);
        if (r != Result::Success)
            return Code(r);
        const std::size_t n = std::min<std::size_t>(records.size(), capacity);
        for (std::size_t i = 0; i < n; ++i) {
            Records[i] = {};
            Records[i].nAddress = records[i].nAddress;
            Records[i].nSerial = records[i].nSerial;
        }
        *cnt = static_cast<std::uint8_t>(std::min<std::size_t>(records.size(), 255));
        return kOk;
    });
}

QX_API QX_Result QX_GetDeviceInfo(QX_SAddress adr, QX_SDeviceInfo* di)
{
    if (!di)
        return QX_ERROR_IO;
    *di = {};
    return Guarded([&](Context& c) {
        SDeviceInfo info;
        const Result r = c.layer.GetDeviceInfo(c.Address(adr), info);
        if (r == Result::Success)
            CopyInfo(info, di);
        return Code(r);
    });
}

QX_API QX_Result QX_GetDeviceStatus(QX_SAddress adr, QX_SDeviceStatus* ds)
{
    if (!ds)
        return QX_ERROR_IO;
    *ds = {};
    return Guarded([&](Context& c) {
        SDeviceStatus status;
        const Result r = c.layer.GetDeviceStatus(c.Address(adr), status);
        if (r == Result::Success)
            CopyStatus(status, ds);
        return Code(r);
    });
}

QX_API QX_Result QX_SetPointCounter(QX_SAddress adr, uint8_t uRow, uint16_t uCounter)
{
    return Guarded(
        [&](Context& c) { return Code(c.layer.SetPointCounter(c.Address(adr), uRow, uCounter)); });
}

QX_API QX_Result QX_GetPoints(QX_SAddress adr, uint8_t uRow, uint16_t from, uint16_t cnt,
                              QX_Point* points, uint16_t* cntReaded)
{
    if (!cntReaded)
        return QX_ERROR_IO;
    *cntReaded = 0;
    if (!points && cnt > 0)
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        PointGrid grid;
        int n = 0;
        const GP_Result r = c.layer.GetPoints(c.Address(adr), uRow, from, cnt, grid, n);
        return r == GP_Result::Success ? CopyPoints(grid, n, cnt, points, cntReaded) : Code(r);
    });
}

QX_API QX_Result QX_GetPointsRemains(QX_SAddress adr, uint8_t uRow, uint16_t cnt, QX_Point* points,
                                     uint16_t* cntReaded)
{
    if (!cntReaded)
        return QX_ERROR_IO;
    *cntReaded = 0;
    if (!points && cnt > 0)
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        PointGrid grid;
        int n = 0;
        const GP_Result r = c.layer.GetPointsRemains(c.Address(adr), uRow, cnt, grid, n);
        return r == GP_Result::Success ? CopyPoints(grid, n, cnt, points, cntReaded) : Code(r);
    });
}

QX_API QX_Result QX_ResetErrors(QX_SAddress adr)
{
    return Guarded([&](Context& c) { return Code(c.layer.ResetErrors(c.Address(adr))); });
}

QX_API QX_Result QX_SetDisplayedData(QX_SAddress adr, uint8_t dt, uint8_t nPingTime,
                                     uint16_t nLineNumber, uint8_t nVolume, uint8_t nDuration)
{
    return Guarded([&](Context& c) {
        return Code(c.layer.SetDisplayedData(c.Address(adr), static_cast<DisplayType>(dt),
                                             nPingTime, nLineNumber, nVolume, nDuration));
    });
}

QX_API QX_Result QX_GetAssayInfoRaw(QX_SAddress adr, uint16_t from, uint16_t cnt, uint8_t* bytesOut,
                                    uint16_t* cntReaded)
{
    if (!cntReaded)
        return QX_ERROR_IO;
    *cntReaded = 0;
    if (!bytesOut && cnt > 0)
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        std::vector<std::uint8_t> bytes;
        int n = 0;
        const GAI_Result r = c.layer.GetAssayInfo(c.Address(adr), from, cnt, bytes, n);
        if (r != GAI_Result::Success)
            return Code(r);
        const std::size_t copied = std::min<std::size_t>(bytes.size(), cnt);
        std::copy_n(bytes.begin(), copied, bytesOut);
        *cntReaded = static_cast<std::uint16_t>(copied);
        return kOk;
    });
}

QX_API QX_Result QX_GetAssayInfo(QX_SAddress adr, QX_Text* sbResult, QX_Text* sbSampleId)
{
    SetText(sbResult, "");
    SetText(sbSampleId, "");
    return Guarded([&](Context& c) {
        std::string result;
        std::string sampleId;
        const GAI_Result r = c.layer.GetAssayInfo(c.Address(adr), result, sampleId);
        if (r == GAI_Result::Success) {
            SetText(sbResult, result);
            SetText(sbSampleId, sampleId);
        }
        return Code(r);
    });
}

QX_API QX_Result QX_WriteAssayRaw(QX_SAddress adr, uint16_t from, uint16_t cnt,
                                  const uint8_t* bytes, uint16_t* cntWritted)
{
    if (cntWritted)
        *cntWritted = 0;
    if (!cntWritted || (!bytes && cnt > 0))
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        int written = 0;
        const WA_Result r = c.layer.WriteAssay(c.Address(adr), from, cnt,
                                               std::span<const std::uint8_t>(bytes, cnt), written);
        *cntWritted = static_cast<std::uint16_t>(std::max(written, 0));
        return Code(r);
    });
}

QX_API QX_Result QX_WriteAssay(QX_SAddress adr, const QX_SAssayInfo* ai)
{
    if (!ai)
        return QX_ERROR_IO;
    return Guarded([&](Context& c) {
        SAssayInfo info;
        info.szSerial = Field(ai->szSerial);
        info.szExpiryDate = Field(ai->szExpiryDate);
        info.szLot = Field(ai->szLot);
        info.szCartridgeVersion = Field(ai->szCartridgeVersion);
        info.szDiseaseCode = Field(ai->szDiseaseCode);
        info.szStarted = Field(ai->szStarted);
        info.szFinished = Field(ai->szFinished);
        info.szResult = Field(ai->szResult);
        info.szSampleId = Field(ai->szSampleId);
        return Code(c.layer.WriteAssay(c.Address(adr), info));
    });
}

QX_API QX_Result QX_SetAssayStatus(QX_SAddress adr, uint8_t stat)
{
    return Guarded([&](Context& c) {
        return Code(c.layer.SetAssayStatus(c.Address(adr), static_cast<AssayStatus>(stat)));
    });
}

QX_API QX_Result QX_Start(QX_SAddress adr, uint16_t uSecTime)
{
    return Guarded([&](Context& c) {
        return Code(
            c.layer.Start(c.Address(adr), uSecTime, QuenrixMultiThread::kDefaultTemperature));
    });
}

QX_API QX_Result QX_Stop(QX_SAddress adr)
{
    return Guarded([&](Context& c) { return Code(c.layer.Stop(c.Address(adr))); });
}

} // extern "C"
