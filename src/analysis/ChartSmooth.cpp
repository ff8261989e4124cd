/*
 * Turns a sample's raw counts into processed curves through interchangeable algorithms picked by
 * number. The algorithms that change a curve read RawY and write Y in place, so running one again
 * starts from the same measurements. The threshold and curve-shape algorithms also overwrite each
 * channel's state and crossing time, while the pairwise mean leaves both as they were.
 */
#include "analysis/ChartSmooth.h"

#include "analysis/GraphProcessing.h"

#include <cstddef>

namespace Quenrix {

namespace {

// Minutes-to-seconds factor of the crossing row: one row is half a minute.
constexpr double kMinutesPerRow = 0.5;
constexpr double kSecondsPerMinute = 60.0;

using namespace MathSmoothing;

// Both ends are included. The negated test makes NaN count as not positive.
bool AllPositive(const std::vector<double>& d, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i <= to; ++i) {
        if (!(d[i] > 0.0))
            return false;
    }
    return true;
}

} // namespace

// Clamps falls between rows to 0, keeps the rises whose neighbours also rise, and sums them into
// Y. With fewer than seven rows no rise has enough neighbours, so Y is 0 throughout.
bool ChartSmoothQuest::Smooth(PointRows& points, SampleStates& states,
                              ThresholdTimes& thresholdTimes, int iThreshold,
                              const ChannelTypes& /*channels*/)
{
    const std::size_t n = points.size();
    // On an empty grid n - 1 would wrap to a huge unsigned size.
    const std::size_t count = n < 2 ? 0 : n - 1;
    std::vector<double> d(count, 0.0);
    std::vector<double> kept(count, 0.0);

    for (int c = 0; c < kChannels; ++c) {
        states[c] = SampleState::Negative;
        // A channel without a crossing still holds a time, that of second 0, so readers must check
        // the state first.
        thresholdTimes[c] = ThresholdTimeAfter(0.0);
        if (n == 0)
            continue;

        for (std::size_t k = 0; k < count; ++k) {
            const double diff = points[k + 1][c].RawY - points[k][c].RawY;
            d[k] = diff < 0.0 ? 0.0 : diff;
        }

        // A single jump is a spike or a bubble; only a sustained rise is amplification.
        for (std::size_t k = 0; k < count; ++k) {
            // The index checks come first because k is unsigned and k - 5 would wrap. If d[0] to
            // d[4] are positive, k = 5 is kept as the end of a rise.
            const bool before = k >= 5 && AllPositive(d, k - 5, k - 1);
            const bool after = k + 5 < count && AllPositive(d, k + 1, k + 5);
            const bool around = k >= 3 && k + 3 < count && AllPositive(d, k - 3, k + 3);
            kept[k] = before || after || around ? d[k] : 0.0;
        }

        const double baseline = points[0][c].RawY;
        points[0][c].Y = baseline;
        for (std::size_t r = 0; r < count; ++r)
            points[r + 1][c].Y = points[r][c].Y + kept[r];
        for (std::size_t r = 0; r < n; ++r)
            points[r][c].Y -= baseline;

        for (std::size_t r = 0; r < n; ++r) {
            // Strictly above: a curve that just touches the threshold stays Negative. The first
            // such row wins; X = 40 gives 40 × 0.5 × 60 = 1200 seconds.
            if (points[r][c].Y > static_cast<double>(iThreshold)) {
                thresholdTimes[c] =
                    ThresholdTimeAfter(points[r][c].X * kMinutesPerRow * kSecondsPerMinute);
                states[c] = SampleState::Positive;
                break;
            }
        }
    }
    return true;
}

bool ChartSmoothMath::Smooth(PointRows& points, SampleStates& states,
                             ThresholdTimes& thresholdTimes, int /*iThreshold*/,
                             const ChannelTypes& /*channels*/)
{
    const std::size_t n = points.size();
    std::vector<float> raw(n);
    std::vector<float> x;
    std::vector<float> filtered;
    for (int c = 0; c < kChannels; ++c) {
        for (std::size_t r = 0; r < n; ++r)
            raw[r] = static_cast<float>(points[r][c].RawY);

        int cross = 0;
        int result = 0;
        GraphProcessing::filtering(raw, x, filtered, cross, result, kMathThreshold, kMathNorm,
                                   kMathGaussWindow, kMathPeriodSeconds);

        // Any result other than 0 or 1 counts as Invalid.
        states[c] = result == 0   ? SampleState::Negative
                    : result == 1 ? SampleState::Positive
                                  : SampleState::Invalid;
        thresholdTimes[c] = ThresholdTimeAfter(static_cast<double>(cross));
        // Rows beyond the end of the filtered curve keep their earlier Y.
        for (std::size_t r = 0; r < n && r < filtered.size(); ++r)
            points[r][c].Y = static_cast<double>(filtered[r]);
    }
    return true;
}

bool ChartSmoothAverage::Smooth(PointRows& points, SampleStates& /*states*/,
                                ThresholdTimes& /*thresholdTimes*/, int /*iThreshold*/,
                                const ChannelTypes& /*channels*/)
{
    const std::size_t n = points.size();
    if (n <= 1)
        return true;
    // Raw 100 followed by 104 gives 102. The last row has no successor, so its Y is left
    // untouched.
    for (std::size_t r = 0; r + 1 < n; ++r) {
        for (int c = 0; c < kChannels; ++c)
            points[r][c].Y = (points[r][c].RawY + points[r + 1][c].RawY) * 0.5;
    }
    return true;
}

bool ChartSmoothTall::Smooth(PointRows& /*points*/, SampleStates& /*states*/,
                             ThresholdTimes& /*thresholdTimes*/, int /*iThreshold*/,
                             const ChannelTypes& /*channels*/)
{
    return true;
}

std::unique_ptr<IChartSmooth> CreateSmoother(int algorithm)
{
    switch (algorithm) {
    case 0:
        return std::make_unique<ChartSmoothQuest>();
    case 1:
        return std::make_unique<ChartSmoothMath>();
    case 2:
        return std::make_unique<ChartSmoothAverage>();
    default:
        return nullptr;
    }
}

std::vector<std::unique_ptr<IChartSmooth>> CreateSmoothers()
{
    std::vector<std::unique_ptr<IChartSmooth>> list;
    // The position in the list must equal the algorithm number. Raising kSmootherCount without a
    // new case in CreateSmoother would put a nullptr here.
    for (int i = 0; i < kSmootherCount; ++i)
        list.push_back(CreateSmoother(i));
    return list;
}

} // namespace Quenrix
