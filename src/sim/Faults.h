#pragma once

#include "protocol/ITransacter.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Quenrix::Sim {

// The transport faults the simulator can inject into an answer. Each one makes the host's
// transaction fail (result 1) rather than decode wrong data:
// - Drop: one report of the answer is lost; the host times out waiting for it.
// - Delay: the whole answer comes due a few device seconds later (beyond a read's time-out
//   at speed 1); unread answers are discarded when the next request begins.
// - Duplicate: the link repeats the request's report; the firmware acts on the request once
//   and answers the repeat with INVALID_PACKET_SEQUENCE in place of the answer.
// - OtherCommand: the answer echoes another command code.
// - ErrorBit: the answer carries the error bit (class INVALID_HEADER, no command code).
// - Stall: no answer ever comes due.
enum class FaultKind : std::uint8_t { Drop, Delay, Duplicate, OtherCommand, ErrorBit, Stall };

inline constexpr FaultKind kAllFaultKinds[] = {FaultKind::Drop,      FaultKind::Delay,
                                               FaultKind::Duplicate, FaultKind::OtherCommand,
                                               FaultKind::ErrorBit,  FaultKind::Stall};

std::optional<FaultKind> FaultKindFromName(std::string_view name);
std::string_view FaultKindName(FaultKind kind);

// Decides, report by report, whether a fault hits an answer. Deterministic: one instance per
// master, seeded from the fleet's seed and the master's serial, draws the same sequence for
// the same traffic. Not thread-safe: used under the simulator's lock.
class FaultInjector {
public:
    FaultInjector(std::uint64_t seed, double probability);

    void Configure(double probability, std::vector<FaultKind> kinds);
    double Probability() const { return _probability; }

    // A fault for an answer of `reports` reports (at most one per answer), or none.
    std::optional<FaultKind> Draw(std::size_t reports);
    // A number in [0, bound) from the same sequence (which report, how long a delay).
    std::uint64_t Next(std::uint64_t bound);

private:
    std::uint64_t _state;
    double _probability;
    std::vector<FaultKind> _kinds;
};

// The answer reports as the host will see them after `kind`, and when they come due
// (device time; INT64_MAX for never). `reports` are the normal answer's reports.
struct FaultedAnswer {
    std::vector<Report> reports;
    std::int64_t dueMs = 0;
};
FaultedAnswer ApplyFault(FaultKind kind, std::vector<Report> reports, std::int64_t nowMs,
                         FaultInjector& injector);

} // namespace Quenrix::Sim
