#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Quenrix::Sim {

enum class CurveKind : std::uint8_t { Positive, Negative, Invalid };

// What one device's optical channels measure during a run: per channel either a sigmoid
// amplification crossing its midpoint at a cycle-threshold time (Cq, in minutes of run time)
// or, with Cq 0, a flat baseline with slow drift. Channel 3 is the internal control: the
// negative model amplifies only there, the invalid one nowhere. A plain value; every reading
// is a pure function of the model, the seed, the device serial, the point and the channel,
// so two fleets with the same seed measure the same points.
struct CurveModel {
    static constexpr int kControlChannel = 3;
    // Minutes between two points (one point every 30 s of run time).
    static constexpr double kMinutesPerPoint = 0.5;

    CurveKind kind = CurveKind::Negative;
    std::array<double, 4> cq{}; // minutes; 0: the channel does not amplify

    // The model of `kind` with Cq values drawn from `variant` (any number, e.g. a hash).
    static CurveModel Make(CurveKind kind, std::uint64_t variant);

    // The raw reading of `channel` (0..3) at point `point` (0 at the start of the run).
    std::uint16_t Reading(std::uint64_t seed, std::uint64_t deviceSerial, int point,
                          int channel) const;
    // The reading halfway up the amplification of `channel`: where a positive channel
    // crosses at its Cq (without noise).
    double Midpoint(std::uint64_t seed, std::uint64_t deviceSerial, int channel) const;
};

std::optional<CurveKind> CurveKindFromName(std::string_view name);
std::string_view CurveKindName(CurveKind kind);

// A 64-bit mixing step (splitmix64): the simulator's one source of deterministic noise.
std::uint64_t Mix(std::uint64_t value);

} // namespace Quenrix::Sim
