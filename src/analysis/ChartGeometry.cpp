#include "analysis/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace Quenrix {

double GraphDataLowLevel::SetData(const PointRows* points, int channel, int cntPoints, bool isRaw,
                                  bool treshhold)
{
    isTreshhold = treshhold;
    lastError.clear();
    rowsLoaded = 0;
    if (!points) {
        SetSeries({0.0});
        return 0;
    }
    const int rows = static_cast<int>(points->size());
    if (treshhold) {
        // A missing first point is reported like a missing point of an ordinary line.
        if (rows == 0 || channel < 0 || channel >= kChannels) {
            lastError = kOutOfBoundsError;
            SetSeries({0.0});
            return 0;
        }
        // The value comes from the first row's first channel whichever channel was asked for; the
        // channel is only checked for range, and isRaw plays no part.
        SetSeries(std::vector<double>(kThresholdCopies, (*points)[0][0].Y));
        return maxData;
    }

    int count = cntPoints;
    // A single row is drawn only when asked for: with one row, cntPoints 0 loads nothing and
    // cntPoints 1 loads it.
    if (count == 0)
        count = rows > 1 ? rows : 0;
    // A negative count becomes 0, and 50 asked of 20 rows becomes 20. This comes before the
    // channel check, so a bad channel is no error when no point would be read.
    count = std::clamp(count, 0, rows);
    if (count > 0 && (channel < 0 || channel >= kChannels)) {
        lastError = kOutOfBoundsError;
        SetSeries({0.0});
        return 0;
    }
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point& p = (*points)[static_cast<std::size_t>(i)][static_cast<std::size_t>(channel)];
        values.push_back(isRaw ? p.RawY : p.Y);
    }
    // Counts rows of the grid, so it stays 0 when SetSeries puts a single 0 in place of an empty
    // series.
    rowsLoaded = count;
    SetSeries(std::move(values));
    return maxData;
}

double GraphDataLowLevel::SetThreshold(double value)
{
    isTreshhold = true;
    lastError.clear();
    rowsLoaded = 0;
    SetSeries(std::vector<double>(kThresholdCopies, value));
    return maxData;
}

void GraphDataLowLevel::SetSeries(std::vector<double> values)
{
    // The minimum and maximum are dereferenced below, which needs at least one value.
    if (values.empty())
        values.push_back(0.0);
    rawData = std::move(values);
    const auto [lo, hi] = std::minmax_element(rawData.begin(), rawData.end());
    minData = *lo;
    maxData = *hi;
    delta = maxData - minData;
    myData.clear();
    vertices.clear();
}

void GraphDataLowLevel::FinalizeData(double max)
{
    FinalizeData(max, isTreshhold ? 0.0 : minData);
}

void GraphDataLowLevel::FinalizeData(double max, double min)
{
    maxData = max;
    minData = min;
    delta = maxData - minData;

    const std::size_t n = rawData.size();
    myData.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A line whose minimum reaches the scale (a constant line, or a hidden one above the
        // scale of the shown ones) lies flat at the bottom instead of dividing by zero or
        // turning upside down.
        myData[i] = delta > 0 ? verticalAmount * (rawData[i] - minData) / delta : 0.0;
    }

    if (n > 0)
        step = maxPoints < static_cast<int>(n) ? maxLength / static_cast<double>(n)
                                               : maxLength / static_cast<double>(maxPoints);
    vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices[i] = Vertex{static_cast<double>(i) * step, myData[i], -1};
}

// Leaves no values at all, unlike SetSeries, which keeps at least one. Size, visibility and the
// threshold flag stay as they are.
void GraphDataLowLevel::ResetData()
{
    rawData.clear();
    myData.clear();
    vertices.clear();
    minData = maxData = delta = 0;
    rowsLoaded = 0;
    lastError.clear();
}

TimeAxis TimeAxis::SetTime(int numPoints)
{
    const auto label = [](int minutes) { return std::to_string(minutes) + " "; };
    TimeAxis axis;
    axis.labels[0] = label(0);
    // A short run gets a fixed axis of 0 to 5 minutes, with the three labels between left hidden.
    if (numPoints < 10) {
        axis.labels[4] = label(5);
        return axis;
    }
    const int t5 = numPoints / 2; // points are 30 s apart
    // Integer division rounds down: 80 points give 10, 20, 30 and 40 minutes, while 50 points give
    // 6, 12, 18 and 25.
    axis.labels[1] = label(t5 / 4);
    axis.labels[2] = label(t5 / 2);
    axis.labels[3] = label(t5 / 2 + t5 / 4);
    axis.labels[4] = label(t5);
    return axis;
}

AxisTicks RoundTicks(double lo, double hi, int maxTicks)
{
    AxisTicks ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    if (hi < lo)
        std::swap(lo, hi);
    maxTicks = std::max(2, maxTicks);
    const double range = hi - lo;
    if (range <= 0) {
        ticks.values.push_back(lo);
        return ticks;
    }
    // The smallest round step that keeps the ticks within the count.
    double magnitude = std::pow(10.0, std::floor(std::log10(range / maxTicks)));
    for (;; magnitude *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * magnitude;
            // A hair of tolerance, so 0.3 / 0.1 counts as 3 and not 2.9999.
            const double first = std::ceil(lo / step - 1e-9);
            const double last = std::floor(hi / step + 1e-9);
            if (last - first + 1 > maxTicks)
                continue;
            ticks.step = step;
            for (double k = first; k <= last; ++k) {
                const double v = k * step;
                ticks.values.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
            }
            return ticks;
        }
    }
}

std::string TickLabel(double value, double step)
{
    int decimals = 0;
    if (step > 0 && step < 1)
        decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    // 2.5 × 10^-n steps need one decimal more than their magnitude.
    if (step > 0) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) > 1e-6)
            ++decimals;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // "-0.0" of a value that rounds to zero
        if (std::strtod(text, nullptr) == 0.0)
            s.erase(0, 1);
    }
    return s;
}

CurveSet BuildCurveSet(const CurveSetInput& input)
{
    CurveSet set;
    double scaleMax = 0;
    bool anyShown = false;
    int rows = 0;
    for (int c = 0; c < kChannels; ++c) {
        GraphDataLowLevel& line = set.curves[static_cast<std::size_t>(c)];
        line.maxLength = input.maxLength;
        line.verticalAmount = input.verticalAmount;
        line.visible = input.shown[static_cast<std::size_t>(c)];
        if (input.emptyNoneChannels && input.channelNone[static_cast<std::size_t>(c)]
            && !input.isRaw) {
            line.ResetData();
            continue;
        }
        const double max = line.SetData(input.points, c, input.cntPoints, input.isRaw, false);
        rows = std::max(rows, line.RowsLoaded());
        if (line.visible) {
            scaleMax = anyShown ? std::max(scaleMax, max) : max;
            anyShown = true;
        }
    }

    GraphDataLowLevel& threshold = set.threshold;
    threshold.maxLength = input.maxLength;
    threshold.verticalAmount = input.verticalAmount;
    threshold.visible = input.smoothingAlgorithm == 0;
    if (threshold.visible) {
        threshold.SetThreshold(input.threshold);
        scaleMax = std::max(scaleMax, input.threshold);
    }

    // One bottom for every line, so the value axis reads true for each curve and a curve
    // meets the threshold line where it reaches the threshold: the lowest shown curve, and 0
    // where the threshold line (measured from 0) is drawn.
    double scaleMin = 0;
    bool anyMin = false;
    for (const GraphDataLowLevel& line : set.curves) {
        if (!line.visible || line.RawData().empty())
            continue;
        scaleMin = anyMin ? std::min(scaleMin, line.MinData()) : line.MinData();
        anyMin = true;
    }
    if (threshold.visible || !anyMin)
        scaleMin = std::min(scaleMin, 0.0);
    scaleMin = std::min(scaleMin, scaleMax);

    for (GraphDataLowLevel& line : set.curves) {
        // A hidden line keeps its own bottom: it counts for nothing and is not drawn.
        if (line.visible)
            line.FinalizeData(scaleMax, scaleMin);
        else
            line.FinalizeData(scaleMax);
    }
    if (threshold.visible)
        threshold.FinalizeData(scaleMax, scaleMin);
    set.scaleMax = scaleMax;
    set.scaleMin = scaleMin;
    set.rows = rows;
    set.axis = TimeAxis::SetTime(rows);
    return set;
}

} // namespace Quenrix
