#pragma once

#include "analysis/Sample.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The geometry of the fluorescence charts, shared by every screen that draws curves and by
// the report page: one polyline per channel scaled into a chart of fixed drawing units, the
// common scale of a set of four curves, and the time axis under a chart. Plain data, no
// drawing: the views and the report painter draw the vertices they get here. Drawing units
// put (0, 0) at the bottom left; y grows upward to `verticalAmount`.
namespace Quenrix {

// One polyline (one channel of a test, or the threshold line).
class GraphDataLowLevel {
public:
    struct Vertex {
        double x = 0;
        double y = 0;
        double z = -1; // the line lies on the chart's plane, in front of its background
    };

    static constexpr int kThresholdCopies = 35;
    static constexpr const char* kOutOfBoundsError =
        "GraphDataLowLevel error - points[i, v] out of bonds";

    double maxLength = 300;      // chart width, drawing units
    double verticalAmount = 330; // chart height
    double step = 0.6;           // between two points; recomputed by FinalizeData
    int maxPoints = 0;           // common time axis of a multi-device view (0: none)
    bool isTreshhold = false;
    bool visible = true;

    // Loads one channel (0..3) of `points`: RawY when `isRaw`, else Y, of the first
    // `cntPoints` rows (0: all rows, but none of a grid of fewer than two rows; more than the
    // grid holds: cut to the rows). A threshold line is 35 copies of the first point's Y.
    // Without a grid (nullptr) the line is a single 0; a point outside the grid (a channel
    // outside 0..3, a threshold line of an empty grid) makes it a single 0 and sets
    // LastError. Returns the maximum loaded.
    double SetData(const PointRows* points, int channel, int cntPoints, bool isRaw, bool treshhold);
    // A threshold line at `value`, as SetData makes it from a grid whose first Y is `value`.
    double SetThreshold(double value);
    // Scales to `max` and places the vertices: height = verticalAmount × (value − minimum) /
    // (max − minimum), 0 when max does not exceed the minimum; a threshold line measures from
    // 0. Point i lies at x = i × step, step = maxLength / n for n points (maxLength /
    // maxPoints when a common axis of at least n points is set).
    void FinalizeData(double max);
    // The same on a scale that starts at `min`: every line of a chart with a value axis is
    // measured from one bottom, so its ticks read true for each of them.
    void FinalizeData(double max, double min);
    void ResetData();

    const std::vector<double>& RawData() const { return rawData; }
    const std::vector<double>& MyData() const { return myData; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    double MinData() const { return minData; }
    double MaxData() const { return maxData; }
    double Delta() const { return delta; }
    // The rows the last SetData read (0 for a threshold line or a single 0).
    int RowsLoaded() const { return rowsLoaded; }
    // "" unless the last SetData met a missing point.
    const std::string& LastError() const { return lastError; }

private:
    void SetSeries(std::vector<double> values);

    std::vector<double> rawData;
    std::vector<double> myData;
    std::vector<Vertex> vertices;
    double minData = 0;
    double maxData = 0;
    double delta = 0;
    int rowsLoaded = 0;
    std::string lastError;
};

// The five labels of the time axis, minutes ("0 ", ...); nullopt for a hidden label.
struct TimeAxis {
    std::array<std::optional<std::string>, 5> labels;
    static TimeAxis SetTime(int numPoints);

    friend bool operator==(const TimeAxis&, const TimeAxis&) = default;
};

// Ticks of a chart axis at round values: multiples of a step of 1, 2 or 5 × 10^n, at most
// `maxTicks` of them inside [lo, hi] (both ends included when they are multiples).
struct AxisTicks {
    double step = 0;
    std::vector<double> values;

    friend bool operator==(const AxisTicks&, const AxisTicks&) = default;
};
AxisTicks RoundTicks(double lo, double hi, int maxTicks = 6);
// A tick's text with as many decimals as the step needs ("0", "2.5", "0.02").
std::string TickLabel(double value, double step);

// What the axes of a chart measure: fluorescence from `valueMin` (bottom) to `valueMax`
// (top), time from 0 to `minutes` (the right edge; points are 30 s apart).
struct ChartScale {
    double valueMin = 0;
    double valueMax = 0;
    double minutes = 0;

    static double MinutesOf(int points) { return points / 2.0; }
};

// Four curves of one test on a common scale, as the selected device screen, the details
// screen and the report page draw them.
struct CurveSet {
    std::array<GraphDataLowLevel, 4> curves; // red, yellow, blue, green (channels 1..4)
    GraphDataLowLevel threshold;             // shown with the threshold-crossing smoother
    double scaleMax = 0;
    double scaleMin = 0; // bottom of the value axis: the lowest shown curve, 0 under a threshold
    TimeAxis axis;
    int rows = 0; // rows drawn: the time axis spans rows / 2 minutes

    ChartScale Scale() const { return {scaleMin, scaleMax, ChartScale::MinutesOf(rows)}; }

    CurveSet() { threshold.visible = false; }
};

struct CurveSetInput {
    const PointRows* points = nullptr;
    int cntPoints = 0;                                           // rows to draw, 0: all
    std::array<bool, 4> shown{true, true, true, true};           // the user's colour switches
    std::array<bool, 4> channelNone{false, false, false, false}; // channel type none
    bool emptyNoneChannels = false; // the selected device screen empties them (unless raw)
    bool isRaw = false;
    int smoothingAlgorithm = 0; // 0: threshold line at `threshold`
    double threshold = 0;
    double maxLength = 300;
    double verticalAmount = 330;
};

// Loads, scales and places the four curves and the threshold line; sets the time axis to the
// rows drawn. Only shown curves (and the threshold line) count for the scale.
CurveSet BuildCurveSet(const CurveSetInput& input);

} // namespace Quenrix
