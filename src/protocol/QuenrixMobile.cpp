/*
 * Carries one request and its answer over a report transport. BeginRequest prepares _abWrite,
 * Transact opens the transport, cuts the request into reports and sends them, and ReadResponse
 * joins the answer's chunks in _abRead before the transport is closed again. The buffers and
 * counters are members shared by these steps, so a request must be fully written before Transact
 * and its answer used before the next one.
 */
#include "protocol/QuenrixMobile.h"

#include "base/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace Quenrix {

namespace {

constexpr std::uint8_t kErrorBit = 0x80;
constexpr std::size_t kReportPayloadOffset = 7;

} // namespace

QuenrixMobile::QuenrixMobile() : _abRead(kReadBufferSize, 0)
{
}

QuenrixMobile::~QuenrixMobile() = default;

void QuenrixMobile::SetTransacter(std::shared_ptr<ITransacter> transacter)
{
    // The old transport is shut down before the new one starts; both steps are skipped for null.
    if (_transacter)
        _transacter->Exit();
    _transacter = std::move(transacter);
    if (_transacter)
        _transacter->Init();
}

int QuenrixMobile::GetClusters(std::vector<std::string>& serials)
{
    serials.clear();
    if (!_transacter)
        return 0;
    return _transacter->List(vid, pid, serials);
}

void QuenrixMobile::BeginRequest(COMMAND command, int length)
{
    _abWrite.fill(0);
    _abWrite[0] = static_cast<std::uint8_t>(command);
    _cntWrite = length;
}

void QuenrixMobile::Log(std::string_view line) const
{
    if (_log)
        _log(line);
}

int QuenrixMobile::Transact(const SAddress& adr, std::uint32_t nTimeout)
{
    if (!_transacter || _transacter->Open(vid, pid, adr.sSerial) != 0)
        return 1;
    // Clears _tracing on each way out, so no pointer to the caller's address outlives the
    // transaction.
    struct Tracing {
        const SAddress*& slot;
        ~Tracing() { slot = nullptr; }
    } tracing{_tracing = &adr};

    const int cntWrite = std::clamp(_cntWrite, 0, static_cast<int>(kWriteBufferSize));
    // A full request of 65 bytes goes out as two reports: 57 bytes at offset 0, then 8 at offset
    // 57. Each one repeats the total length and the device address.
    for (int offset = 0; offset < cntWrite; offset += static_cast<int>(kChunkSize)) {
        const int chunk = std::min(static_cast<int>(kChunkSize), cntWrite - offset);
        std::array<std::uint8_t, kHidReportSize> report{};
        WriteLE<std::uint16_t>(report, 1, static_cast<std::uint16_t>(offset));
        WriteLE<std::uint16_t>(report, 3, static_cast<std::uint16_t>(cntWrite));
        report[5] = static_cast<std::uint8_t>(chunk);
        report[6] = 1;
        report[7] = adr.nAddress;
        std::memcpy(report.data() + 8, _abWrite.data() + offset, chunk);
        if (_transacter->Write(report) != 0) {
            _transacter->Close();
            return 1;
        }
        if (ReportTrace::Active())
            Trace(true, std::span(report).subspan(1));
    }

    const int result = ReadResponse(nTimeout == 0 ? kDefaultTimeoutMs : nTimeout);
    _transacter->Close();
    return result;
}

void QuenrixMobile::Trace(bool out, std::span<const std::uint8_t> report) const
{
    if (!_tracing || !_traced)
        return;
    ReportTrace::Global().Record(_tracing->sSerial, _tracing->nAddress, out, _abWrite[0], report,
                                 _capture);
}

int QuenrixMobile::ReadResponse(std::uint32_t timeout)
{
    // Only the part written last time is cleared, which is enough because the rest is still zero.
    std::fill_n(_abRead.begin(), _readHighWater, 0);
    _readHighWater = 0;
    _cntRead = 0;

    Report report;
    if (_transacter->Read(report, timeout) != 0)
        return 1;
    if (ReportTrace::Active())
        Trace(false, report);

    // An error answer carries its general code in byte 7 and the command-specific one in byte 9.
    if (report[5] & kErrorBit) {
        if (report[7] == static_cast<std::uint8_t>(ERROR::CLUSTER_CHANGED))
            return 11;
        // An error answer without a command-specific code must not read as success.
        return report[9] != 0 ? report[9] : 1;
    }
    // A successful answer echoes the command; another value belongs to a different request.
    if (report[7] != _abWrite[0])
        return 1;

    // A chunk longer than a report's payload would read past the report: malformed.
    auto copyChunk = [&](std::size_t at) {
        const std::size_t length = report[4];
        if (length > kChunkSize || at + length > _abRead.size())
            return false;
        std::memcpy(_abRead.data() + at, report.data() + kReportPayloadOffset, length);
        _readHighWater = std::max(_readHighWater, at + length);
        return true;
    };

    const int total = ReadLE<std::uint16_t>(report, 2);
    if (!copyChunk(0))
        return 1;
    _cntRead = total;
    // Later chunks are expected full; the offset field of response reports is not used.
    for (std::size_t at = report[4]; at < static_cast<std::size_t>(total); at += kChunkSize) {
        const bool read = _transacter->Read(report, timeout) == 0;
        if (read && ReportTrace::Active())
            Trace(false, report);
        if (!read || !copyChunk(at)) {
            _cntRead = 0;
            return 1;
        }
    }
    return 0;
}

} // namespace Quenrix
