/*
 * Computes the readings of simulated curves: a slowly rising baseline, an S-shaped step for
 * channels with a positive cq, and small noise. Make chooses the cq values from a variant number;
 * Reading and Midpoint take the rest from ShapeOf. Everything random is hashed with Mix from the
 * arguments, so a given model repeats its readings in whatever order they are asked for.
 */
#include "sim/CurveModel.h"

#include <algorithm>
#include <cmath>

namespace Quenrix::Sim {

namespace {

// This long after q the step has reached 1 / (1 + 1/e), about 73% of its amplitude.
constexpr double kSteepnessMinutes = 1.4;

struct ChannelShape {
    double base;
    double driftPerMinute;
    double amplitude;
};

ChannelShape ShapeOf(std::uint64_t seed, std::uint64_t serial, int channel)
{
    // Separate bits of one hash feed the three values, giving a base of 1100 to 1399 plus 120 per
    // channel, a drift of 1.0 to 4.9 and an amplitude of 9000 to 13999.
    const std::uint64_t h = Mix(seed ^ Mix(serial + static_cast<std::uint64_t>(channel) * 77));
    return {1100.0 + 120.0 * channel + static_cast<double>(h % 300),
            1.0 + static_cast<double>((h >> 16) % 40) / 10.0,
            9000.0 + static_cast<double>((h >> 32) % 5000)};
}

} // namespace

std::uint64_t Mix(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

CurveModel CurveModel::Make(CurveKind kind, std::uint64_t variant)
{
    const std::uint64_t h = Mix(variant);
    CurveModel model;
    model.kind = kind;
    const double control = 24.0 + static_cast<double>(h % 7);
    switch (kind) {
    case CurveKind::Positive:
        model.cq[0] = 16.0 + static_cast<double>((h >> 8) % 13);
        // Every second positive also amplifies on channel 1.
        if ((h >> 20) % 2 == 0)
            model.cq[1] = 20.0 + static_cast<double>((h >> 24) % 9);
        model.cq[kControlChannel] = control;
        break;
    case CurveKind::Negative:
        model.cq[kControlChannel] = control;
        break;
    case CurveKind::Invalid:
        break;
    }
    return model;
}

std::uint16_t CurveModel::Reading(std::uint64_t seed, std::uint64_t deviceSerial, int point,
                                  int channel) const
{
    const ChannelShape shape = ShapeOf(seed, deviceSerial, channel);
    const double minutes = point * kMinutesPerPoint;
    double value = shape.base + shape.driftPerMinute * minutes;
    const double q = cq[static_cast<std::size_t>(channel)];
    if (q > 0)
        value += shape.amplitude / (1.0 + std::exp(-(minutes - q) / kSteepnessMinutes));
    // The point is shifted past the channel's low byte so that the two do not overlap in the hash
    // input; the remainder gives noise from -20 to +20.
    const std::uint64_t noise = Mix(seed
                                    ^ Mix(deviceSerial ^ (static_cast<std::uint64_t>(point) << 8)
                                          ^ static_cast<std::uint64_t>(channel)));
    value += static_cast<double>(noise % 41) - 20.0;
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

// Reading's value at the moment q without noise, where the step stands at half: base 1200, drift
// 2, q 20 and amplitude 10000 give 1200 + 40 + 5000 = 6240. Meaningful only for a channel with a
// positive cq.
double CurveModel::Midpoint(std::uint64_t seed, std::uint64_t deviceSerial, int channel) const
{
    const ChannelShape shape = ShapeOf(seed, deviceSerial, channel);
    const double q = cq[static_cast<std::size_t>(channel)];
    return shape.base + shape.driftPerMinute * q + shape.amplitude / 2;
}

std::optional<CurveKind> CurveKindFromName(std::string_view name)
{
    if (name == "positive")
        return CurveKind::Positive;
    if (name == "negative")
        return CurveKind::Negative;
    if (name == "invalid")
        return CurveKind::Invalid;
    return std::nullopt;
}

std::string_view CurveKindName(CurveKind kind)
{
    switch (kind) {
    case CurveKind::Positive:
        return "positive";
    case CurveKind::Negative:
        return "negative";
    case CurveKind::Invalid:
        return "invalid";
    }
    // Reached only by a value outside the three enumerators above.
    return "negative";
}

} // namespace Quenrix::Sim
