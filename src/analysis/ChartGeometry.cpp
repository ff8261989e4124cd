/*
 * Turns a grid of measured points into scaled polylines in two passes. Loading a line stores its
 * values with their own minimum and maximum and drops the vertices of an earlier run; FinalizeData
 * then places the points against a maximum passed in from outside. BuildCurveSet has to load every
 * line before it finalizes one, because the common scale is known only after the last load. A line
 * emptied by ResetData goes through the second pass without gaining vertices.
 */
#include "analysis/ChartGeometry.h"

#include <algorithm>
#include <cstddef>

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
    // The scale replaces the line's own maximum, so MaxData returns the scale from here on. Curves
    // still measure from their own minimum: with values from 20, scale 120 and height 330, a value
    // of 70 lies at 330 × 50 / 100 = 165.
    maxData = max;
    if (isTreshhold)
        minData = 0;
    delta = maxData - minData;

    const std::size_t n = rawData.size();
    myData.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A line whose minimum reaches the scale (a constant line, or a hidden one above the
        // scale of the shown ones) lies flat at the bottom instead of dividing by zero or
        // turning upside down.
        myData[i] = delta > 0 ? verticalAmount * (rawData[i] - minData) / delta : 0.0;
    }

    // Without points the step keeps its old value; dividing would be by zero when maxPoints is 0
    // too. For 60 points on width 300 the step is 5 and the last point lies at 295, one step short
    // of the edge; with maxPoints 100 the step is 3.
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
        // Hidden curves count for the time axis, though not for the scale.
        rows = std::max(rows, line.RowsLoaded());
        if (line.visible) {
            // The first shown maximum replaces the initial 0 instead of competing with it, so
            // maxima of -5 and -2 give a scale of -2.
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
        // Keeps the threshold line inside the chart when it lies above the curves.
        scaleMax = std::max(scaleMax, input.threshold);
    }

    // Hidden curves are placed on the same scale, so one with larger values can reach above the
    // chart's height.
    for (GraphDataLowLevel& line : set.curves)
        line.FinalizeData(scaleMax);
    if (threshold.visible)
        threshold.FinalizeData(scaleMax);
    set.scaleMax = scaleMax;
    set.axis = TimeAxis::SetTime(rows);
    return set;
}

} // namespace Quenrix
