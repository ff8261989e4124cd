#pragma once

#include "analysis/Sample.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Quenrix {

using SampleStates = std::array<SampleState, kChannels>;
using ThresholdTimes = std::array<std::optional<DateTimeOffset>, kChannels>;
using ChannelTypes = std::array<ChannelType, kChannels>;

// A smoothing algorithm: turns a sample's raw counts into processed values and decides per
// channel whether and when the curve crossed. Run by the sample workspace on the sample it
// borrows; writes into the arrays it is given and never replaces them. Returns true.
class IChartSmooth {
public:
    virtual ~IChartSmooth() = default;
    virtual bool Smooth(PointRows& points, SampleStates& states, ThresholdTimes& thresholdTimes,
                        int iThreshold, const ChannelTypes& channels) = 0;
};

// Algorithm 0: threshold crossing of the cumulative sustained rise. Every finished run goes
// through it (device element) and it is one of the two choices for reviewing .csv files.
class ChartSmoothQuest final : public IChartSmooth {
public:
    bool Smooth(PointRows& points, SampleStates& states, ThresholdTimes& thresholdTimes,
                int iThreshold, const ChannelTypes& channels) override;
};

// Algorithm 1: curve shape, per channel through GraphProcessing::filtering. Chosen in the
// options for reviewing .csv files; its Y values are normalised (baseline removed, / 100).
class ChartSmoothMath final : public IChartSmooth {
public:
    bool Smooth(PointRows& points, SampleStates& states, ThresholdTimes& thresholdTimes,
                int iThreshold, const ChannelTypes& channels) override;
};

// The parameters ChartSmoothMath runs the curve processing with.
namespace MathSmoothing {
inline constexpr float kMathThreshold = 1.5f;
inline constexpr float kMathNorm = 100.0f;
inline constexpr int kMathGaussWindow = 9;
inline constexpr int kMathPeriodSeconds = 30;
} // namespace MathSmoothing

// Algorithm 2: pairwise mean of neighbouring raw values; leaves states and times alone.
// Registered in the workspace's list but not offered to the user.
class ChartSmoothAverage final : public IChartSmooth {
public:
    bool Smooth(PointRows& points, SampleStates& states, ThresholdTimes& thresholdTimes,
                int iThreshold, const ChannelTypes& channels) override;
};

// Accepts the smoothing call and changes nothing; kept for callers that hold a tuning
// parameter. Not registered in the workspace's list.
class ChartSmoothTall final : public IChartSmooth {
public:
    float ParameterF = 0.0f;

    bool Smooth(PointRows& points, SampleStates& states, ThresholdTimes& thresholdTimes,
                int iThreshold, const ChannelTypes& channels) override;
};

// The workspace's fixed smoother list, indexed by algorithm number:
// 0 ChartSmoothQuest, 1 ChartSmoothMath, 2 ChartSmoothAverage.
inline constexpr int kSmootherCount = 3;
std::vector<std::unique_ptr<IChartSmooth>> CreateSmoothers();

// Smoother number `algorithm` (0..2), or nullptr for any other number.
std::unique_ptr<IChartSmooth> CreateSmoother(int algorithm);

} // namespace Quenrix
