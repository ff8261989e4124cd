/*
 * Cuts firmware answers into fixed-size reports and joins a client's request chunks back together.
 * Both directions share one layout: little-endian offset in bytes 0-1, total length in 2-3, chunk
 * length in 4, address in 6 and payload from 7 on. Frame keeps no state, whereas the assembler
 * carries one request from Feed to Feed, so chunks have to arrive in offset order.
 */
#include "sim/Framing.h"

#include "base/ByteOrder.h"

#include <algorithm>

namespace Quenrix::Sim {

Answer Answer::Refusal(std::uint8_t command, std::uint8_t code)
{
    return Failure(ERROR::COMMAND_SPECIFIC, command, code);
}

Answer Answer::Failure(ERROR errorClass, std::uint8_t command, std::uint8_t code)
{
    return Answer{{static_cast<std::uint8_t>(errorClass), command, code}, true};
}

std::vector<Report> Frame(const Answer& answer, std::uint8_t address)
{
    const std::size_t total = std::min(answer.payload.size(), kMaxAnswerSize);
    std::vector<Report> reports;
    std::size_t offset = 0;
    // The body runs at least once, so an empty payload still yields one report, with total 0. A
    // 130-byte payload gives chunks of 57, 57 and 16 at offsets 0, 57 and 114.
    do {
        const std::size_t chunk = std::min(kChunkSize, total - offset);
        Report& report = reports.emplace_back();
        report.fill(0);
        WriteLE<std::uint16_t>(report, 0, static_cast<std::uint16_t>(offset));
        WriteLE<std::uint16_t>(report, 2, static_cast<std::uint16_t>(total));
        report[4] = static_cast<std::uint8_t>(chunk);
        report[5] = answer.error ? kErrorBit : 0;
        report[6] = address;
        std::copy_n(answer.payload.begin() + static_cast<std::ptrdiff_t>(offset), chunk,
                    report.begin() + 7);
        offset += chunk;
    } while (offset < total);
    return reports;
}

RequestAssembler::Outcome RequestAssembler::Feed(const Report& report)
{
    const std::size_t offset = ReadLE<std::uint16_t>(report, 0);
    const std::size_t total = ReadLE<std::uint16_t>(report, 2);
    const std::size_t chunk = report[4];
    const std::uint8_t address = report[6];

    Outcome outcome;
    outcome.request.address = address;
    auto broken = [&](ERROR why) {
        // A bad chunk also drops the request in progress, so the client has to start again at
        // offset 0; the address stays in the outcome for the failure answer.
        Reset();
        outcome.broken = why;
        return outcome;
    };
    if (chunk == 0 || chunk > kChunkSize || total == 0 || total > kMaxRequestSize
        || offset + chunk > total)
        return broken(ERROR::INVALID_HEADER);
    if (offset == 0) {
        // A first chunk always starts a new request; one left unfinished is abandoned.
        _active = true;
        _total = total;
        _expectedOffset = 0;
        _request = Request{address, {}};
        _request.payload.reserve(total);
    } else if (!_active || offset != _expectedOffset || total != _total
               || address != _request.address) {
        return broken(ERROR::INVALID_PACKET_SEQUENCE);
    }
    _request.payload.insert(_request.payload.end(), report.begin() + 7,
                            report.begin() + 7 + static_cast<std::ptrdiff_t>(chunk));
    _expectedOffset = offset + chunk;
    // A 100-byte request returns here after its first 57 bytes and completes with the next 43.
    if (_expectedOffset < _total)
        return outcome;
    outcome.complete = true;
    outcome.request = std::move(_request);
    Reset();
    return outcome;
}

void RequestAssembler::Reset()
{
    _active = false;
    _expectedOffset = 0;
    _total = 0;
    _request = Request{};
}

} // namespace Quenrix::Sim
