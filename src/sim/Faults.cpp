/*
 * Alters a finished answer in two steps: Draw picks at most one fault kind, then ApplyFault
 * changes the reports or their due time. Both take numbers from the injector's single state, so an
 * added, skipped or reordered Next call shifts all later draws.
 */
#include "sim/Faults.h"

#include "protocol/Enums.h"
#include "sim/CurveModel.h"
#include "sim/Framing.h"

#include <limits>

namespace Quenrix::Sim {

namespace {

struct KindName {
    FaultKind kind;
    std::string_view name;
};
constexpr KindName kNames[] = {
    {FaultKind::Drop, "drop"},           {FaultKind::Delay, "delay"},
    {FaultKind::Duplicate, "duplicate"}, {FaultKind::OtherCommand, "otherCommand"},
    {FaultKind::ErrorBit, "errorBit"},   {FaultKind::Stall, "stall"},
};

} // namespace

std::optional<FaultKind> FaultKindFromName(std::string_view name)
{
    for (const KindName& k : kNames)
        if (k.name == name)
            return k.kind;
    return std::nullopt;
}

std::string_view FaultKindName(FaultKind kind)
{
    for (const KindName& k : kNames)
        if (k.kind == kind)
            return k.name;
    return "drop";
}

FaultInjector::FaultInjector(std::uint64_t seed, double probability)
    : _state(Mix(seed)), _probability(probability),
      _kinds(std::begin(kAllFaultKinds), std::end(kAllFaultKinds))
{
}

// An empty list stands for all kinds, so Draw has something to index. The random state is kept,
// and the sequence continues where it was.
void FaultInjector::Configure(double probability, std::vector<FaultKind> kinds)
{
    _probability = probability;
    _kinds = kinds.empty()
                 ? std::vector<FaultKind>(std::begin(kAllFaultKinds), std::end(kAllFaultKinds))
                 : std::move(kinds);
}

std::uint64_t FaultInjector::Next(std::uint64_t bound)
{
    _state = Mix(_state);
    return bound == 0 ? 0 : _state % bound;
}

// Longer answers are hit more often: at probability 0.1, three reports give 1 - 0.9^3, about 0.27.
std::optional<FaultKind> FaultInjector::Draw(std::size_t reports)
{
    if (_probability <= 0)
        return std::nullopt;
    for (std::size_t i = 0; i < reports; ++i) {
        // A double holds 53-bit integers exactly, so u stays below 1 and a probability of 1 hits
        // at once.
        const double u = static_cast<double>(Next(1ULL << 53)) / static_cast<double>(1ULL << 53);
        if (u < _probability)
            return _kinds[Next(_kinds.size())];
    }
    return std::nullopt;
}

FaultedAnswer ApplyFault(FaultKind kind, std::vector<Report> reports, std::int64_t nowMs,
                         FaultInjector& injector)
{
    FaultedAnswer out{std::move(reports), nowMs};
    // Needs at least one report. Both bytes are read before the switch, since Drop may erase the
    // first report.
    const std::uint8_t command = out.reports.front()[7];
    const std::uint8_t address = out.reports.front()[6];
    switch (kind) {
    case FaultKind::Drop:
        out.reports.erase(out.reports.begin()
                          + static_cast<std::ptrdiff_t>(injector.Next(out.reports.size())));
        break;
    case FaultKind::Delay:
        // Due 1500 to 2999 ms after nowMs.
        out.dueMs = nowMs + 1500 + static_cast<std::int64_t>(injector.Next(1500));
        break;
    case FaultKind::Duplicate:
        out.reports = Frame(Answer::Failure(ERROR::INVALID_PACKET_SEQUENCE, command), address);
        break;
    case FaultKind::OtherCommand:
        // Any other code: the host compares the echo with its request's code only.
        out.reports.front()[7] = static_cast<std::uint8_t>(command ^ 0x40);
        break;
    case FaultKind::ErrorBit:
        out.reports = Frame(Answer::Failure(ERROR::INVALID_HEADER, 0), address);
        break;
    case FaultKind::Stall:
        out.dueMs = std::numeric_limits<std::int64_t>::max();
        break;
    }
    return out;
}

} // namespace Quenrix::Sim
