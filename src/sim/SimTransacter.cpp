#include "sim/Simulator.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace Quenrix::Sim {

SimTransacter::SimTransacter(std::shared_ptr<Simulator> simulator,
                             std::chrono::microseconds reportLatency)
    : _simulator(std::move(simulator)), _port(_simulator->OpenPort()), _latency(reportLatency)
{
}

SimTransacter::~SimTransacter() = default;

int SimTransacter::Init()
{
    return 0;
}

void SimTransacter::Exit()
{
    _port->Close();
}

// The simulator stands for every attached unit, whatever vendor and product id are asked.
int SimTransacter::List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials)
{
    serials = _simulator->ListSerials();
    for (std::string& serial : serials)
        serial.push_back('\0');
    return static_cast<int>(serials.size());
}

int SimTransacter::Open(std::uint16_t, std::uint16_t, const std::string& serial)
{
    return _port->Open(serial) ? 0 : 1;
}

void SimTransacter::Close()
{
    _port->Close();
}

int SimTransacter::Write(std::span<const std::uint8_t> bytes)
{
    // The 65-byte form carries the report number first; a bare 64-byte report is taken too.
    if (bytes.size() == kHidReportSize)
        bytes = bytes.subspan(1);
    if (bytes.size() != kReportSize)
        return -1;
    Report report;
    std::copy(bytes.begin(), bytes.end(), report.begin());
    if (_latency.count() > 0)
        std::this_thread::sleep_for(_latency);
    return _port->Write(report) ? 0 : -1;
}

// With nothing queued the read fails at once, as a unit that will not answer. An answer due
// later in device time (a delay or a stall) is waited for in real time, up to the time-out;
// under a clock that moves only when told (Rate 0) waiting cannot help, so it fails at once.
int SimTransacter::Read(Report& bytes, std::uint32_t nTimeout)
{
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::milliseconds(nTimeout);
    for (;;) {
        if (_port->Read(bytes)) {
            if (_latency.count() > 0)
                std::this_thread::sleep_for(_latency);
            return 0;
        }
        const auto due = _port->NextReplyDueMs();
        const double rate = _simulator->Clock().Rate();
        const auto now = Steady::now();
        if (!due || !(rate > 0) || now >= deadline)
            break;
        // Sleep until the answer is due (re-checked, the speed may change) or the time-out.
        auto wait = std::chrono::duration_cast<Steady::duration>(deadline - now);
        if (*due != std::numeric_limits<std::int64_t>::max()) {
            const double deviceMs =
                static_cast<double>(std::max<std::int64_t>(*due - _simulator->Clock().NowMs(), 1));
            wait = std::min(wait, std::chrono::duration_cast<Steady::duration>(
                                      std::chrono::duration<double, std::milli>(deviceMs / rate)));
        }
        std::this_thread::sleep_for(
            std::min<Steady::duration>(wait, std::chrono::milliseconds(20)));
    }
    bytes.fill(0);
    return -1;
}

} // namespace Quenrix::Sim
