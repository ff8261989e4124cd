#include "analysis/ChartGeometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Quenrix;

namespace {

// Rows whose channel c holds Y = ys[c][r] and RawY = 1000 + ys[c][r].
PointRows Grid(const std::vector<std::vector<double>>& ys)
{
    // The first channel sets the row count, so the others must be at least as long: ys[c][r] is
    // not bounds-checked.
    const std::size_t rows = ys.empty() ? 0 : ys[0].size();
    PointRows grid(rows);
    // The 1000 between Y and RawY shows which field a load read: a Y of 7 comes back as 1007 when
    // raw. Series past the fourth are ignored.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < ys.size() && c < 4; ++c)
            grid[r][c] = Point{static_cast<double>(r), ys[c][r], 1000 + ys[c][r]};
    return grid;
}

std::vector<double> Heights(const GraphDataLowLevel& line)
{
    std::vector<double> h;
    for (const auto& v : line.Vertices())
        h.push_back(v.y);
    return h;
}

} // namespace

struct RowCase {
    const char* name;
    int gridRows;
    int cntPoints;
    int expectedRows; // values loaded; 0 stands for the single 0
};

class SetDataRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(SetDataRows, LoadsTheRowsTheCountAllows)
{
    const RowCase& c = GetParam();
    std::vector<double> ys;
    // Values climb by one from 10, so the result reveals how many rows were loaded: 3 rows hold
    // 10, 11, 12, giving maximum 12, minimum 10 and delta 2.
    for (int r = 0; r < c.gridRows; ++r)
        ys.push_back(10 + r);
    const PointRows grid = Grid({ys, ys, ys, ys});
    GraphDataLowLevel line;
    const double max = line.SetData(&grid, 1, c.cntPoints, false, false);

    if (c.expectedRows == 0) {
        EXPECT_EQ(line.RawData(), std::vector<double>{0.0});
        EXPECT_EQ(max, 0);
    } else {
        ASSERT_EQ(line.RawData().size(), static_cast<std::size_t>(c.expectedRows));
        EXPECT_EQ(line.RawData().front(), 10);
        EXPECT_EQ(max, 10 + c.expectedRows - 1);
        EXPECT_EQ(line.MinData(), 10);
        EXPECT_EQ(line.Delta(), c.expectedRows - 1);
    }
    EXPECT_EQ(line.RowsLoaded(), c.expectedRows);
    EXPECT_EQ(line.LastError(), "");
}

// Count 0 loads the whole grid, except that a single row then counts as none; asking for 1
// explicitly does load it. A count above the grid is cut to its size, and a negative one loads
// nothing.
INSTANTIATE_TEST_SUITE_P(
    ChartGeometry, SetDataRows,
    ::testing::Values(RowCase{"ZeroMeansAll", 5, 0, 5}, RowCase{"ZeroOfTwoRows", 2, 0, 2},
                      RowCase{"ZeroOfOneRowIsNone", 1, 0, 0}, RowCase{"ZeroOfNoRows", 0, 0, 0},
                      RowCase{"Fewer", 5, 3, 3}, RowCase{"MoreIsCut", 5, 9, 5},
                      RowCase{"OneOfOneRow", 1, 1, 1}, RowCase{"NegativeIsNone", 5, -2, 0}),
    [](const auto& rowCase) { return std::string(rowCase.param.name); });

TEST(GraphDataLowLevel, RawFlagChoosesRawY)
{
    const PointRows grid = Grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    GraphDataLowLevel line;
    EXPECT_EQ(line.SetData(&grid, 2, 0, true, false), 1009);
    EXPECT_EQ(line.RawData(), (std::vector<double>{1007, 1008, 1009}));
    EXPECT_EQ(line.SetData(&grid, 3, 0, false, false), 12);
    EXPECT_EQ(line.RawData(), (std::vector<double>{10, 11, 12}));
}

TEST(GraphDataLowLevel, NoGridIsASingleZero)
{
    GraphDataLowLevel line;
    EXPECT_EQ(line.SetData(nullptr, 0, 0, false, false), 0);
    EXPECT_EQ(line.RawData(), std::vector<double>{0.0});
    EXPECT_EQ(line.LastError(), "");
}

TEST(GraphDataLowLevel, MissingPointIsASingleZeroAndLogged)
{
    const PointRows grid = Grid({{50, 60, 70}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    for (int channel : {-1, 4}) {
        GraphDataLowLevel line;
        EXPECT_EQ(line.SetData(&grid, channel, 0, false, false), 0) << channel;
        EXPECT_EQ(line.RawData(), std::vector<double>{0.0});
        EXPECT_EQ(line.LastError(), "GraphDataLowLevel error - points[i, v] out of bonds");
        // The next good load clears the error.
        line.SetData(&grid, 0, 0, false, false);
        EXPECT_EQ(line.LastError(), "");
    }
    // A threshold line needs the first row's Y, so an empty grid is an error here, although an
    // ordinary curve over no rows loads its single 0 without one.
    GraphDataLowLevel threshold;
    const PointRows empty;
    EXPECT_EQ(threshold.SetData(&empty, 0, 0, false, true), 0);
    EXPECT_NE(threshold.LastError(), "");
}

TEST(GraphDataLowLevel, ThresholdLineIs35CopiesOfTheFirstY)
{
    const PointRows grid = Grid({{120, 1, 1}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    GraphDataLowLevel line;
    // Both the count of 2 and the raw flag are ignored for a threshold line: it gets 35 values,
    // not 2, and 120, not 1120.
    EXPECT_EQ(line.SetData(&grid, 0, 2, true, true), 120);
    EXPECT_EQ(line.RawData(), std::vector<double>(35, 120.0));
    EXPECT_TRUE(line.isTreshhold);

    GraphDataLowLevel byValue;
    byValue.SetThreshold(120);
    EXPECT_EQ(byValue.RawData(), line.RawData());
}

TEST(GraphDataLowLevel, ConstantCurveIsFlatAtZero)
{
    const PointRows grid = Grid({{42, 42, 42, 42}, {0, 10, 20, 80}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // At a maximum of 42 the range 42 - 42 is zero and must not be divided by; at 80 each value
    // sits on the curve's own minimum, so its height is 0 too.
    for (double max : {42.0, 80.0}) {
        GraphDataLowLevel line;
        line.SetData(&grid, 0, 0, false, false);
        line.FinalizeData(max);
        EXPECT_EQ(Heights(line), std::vector<double>(4, 0.0)) << max;
    }
}

TEST(GraphDataLowLevel, EachCurveRisesFromItsOwnMinimumToTheCommonMax)
{
    const PointRows grid = Grid({{10, 30, 50}, {40, 60, 80}, {0, 0, 0}, {0, 0, 0}});
    GraphDataLowLevel a, b;
    const double max =
        std::max(a.SetData(&grid, 0, 0, false, false), b.SetData(&grid, 1, 0, false, false));
    // Height is 330 * (value - own minimum) / (common maximum - own minimum). For a, 30 gives 330
    // * 20 / 70; for b, 60 gives 330 * 20 / 40 = 165.
    a.FinalizeData(max);
    b.FinalizeData(max);
    EXPECT_EQ(Heights(a), (std::vector<double>{0, 330 * 20.0 / 70, 330 * 40.0 / 70}));
    EXPECT_EQ(Heights(b), (std::vector<double>{0, 165, 330}));
    EXPECT_EQ(a.MaxData(), 80);
    EXPECT_EQ(a.MinData(), 10);
}

TEST(GraphDataLowLevel, LineAboveTheScaleLiesFlat)
{
    const PointRows grid = Grid({{200, 250, 300}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    GraphDataLowLevel line;
    line.SetData(&grid, 0, 0, false, false);
    // The curve's minimum 200 lies above the maximum 80, which makes the range negative; the
    // heights are held at 0 instead of following it.
    line.FinalizeData(80);
    EXPECT_EQ(Heights(line), std::vector<double>(3, 0.0));
}

struct StepCase {
    int points;
    int maxPoints;
    double step;
};

class FinalizeStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FinalizeStep, PlacesPointsAlongTheWidth)
{
    const StepCase& c = GetParam();
    std::vector<double> ys(static_cast<std::size_t>(c.points), 1.0);
    const PointRows grid = Grid({ys, ys, ys, ys});
    GraphDataLowLevel line;
    line.maxPoints = c.maxPoints;
    line.SetData(&grid, 0, 0, false, false);
    line.FinalizeData(1);
    EXPECT_DOUBLE_EQ(line.step, c.step);
    ASSERT_EQ(line.Vertices().size(), static_cast<std::size_t>(c.points));
    EXPECT_DOUBLE_EQ(line.Vertices().back().x, (c.points - 1) * c.step);
    EXPECT_EQ(line.Vertices().back().z, -1);
}

// Each step equals 300 divided by the larger of points and maxPoints: 30 points with maxPoints 60
// give 300 / 60 = 5, and the last case gives 300 / 120 = 2.5.
INSTANTIATE_TEST_SUITE_P(ChartGeometry, FinalizeStep,
                         ::testing::Values(StepCase{60, 0, 5}, StepCase{60, 30, 5},
                                           StepCase{60, 60, 5}, StepCase{30, 60, 5},
                                           StepCase{10, 120, 2.5}));

TEST(GraphDataLowLevel, ResetEmpties)
{
    const PointRows grid = Grid({{1, 2}, {1, 2}, {1, 2}, {1, 2}});
    GraphDataLowLevel line;
    line.SetData(&grid, 0, 0, false, false);
    line.FinalizeData(2);
    line.ResetData();
    EXPECT_TRUE(line.RawData().empty());
    EXPECT_TRUE(line.Vertices().empty());
    line.FinalizeData(2);
    EXPECT_TRUE(line.Vertices().empty());
}

struct AxisCase {
    int numPoints;
    std::array<std::optional<std::string>, 5> labels;
};

class TimeAxisLabels : public ::testing::TestWithParam<AxisCase> {};

TEST_P(TimeAxisLabels, Minutes)
{
    EXPECT_EQ(TimeAxis::SetTime(GetParam().numPoints).labels, GetParam().labels);
}

const auto kHidden = std::nullopt;
// With 0 or 9 points the three inner labels are hidden and the end reads 5. The 70-point case fits
// half-minute spacing: 69 steps take 34.5 minutes, whose quarters 8.625, 17.25 and 25.875 drop
// their fractions, while the end label reads 35. The trailing space is part of the text.
INSTANTIATE_TEST_SUITE_P(ChartGeometry, TimeAxisLabels,
                         ::testing::Values(AxisCase{81, {"0 ", "10 ", "20 ", "30 ", "40 "}},
                                           AxisCase{9, {"0 ", kHidden, kHidden, kHidden, "5 "}},
                                           AxisCase{0, {"0 ", kHidden, kHidden, kHidden, "5 "}},
                                           AxisCase{10, {"0 ", "1 ", "2 ", "3 ", "5 "}},
                                           AxisCase{70, {"0 ", "8 ", "17 ", "25 ", "35 "}}));

namespace {

// Channels 0..3 rise to 80, 60, 40 and 20 over four rows from different minima.
PointRows FourCurves()
{
    return Grid({{20, 40, 60, 80}, {30, 40, 50, 60}, {0, 10, 20, 40}, {5, 10, 15, 20}});
}

} // namespace

TEST(ChartCurveSet, ThresholdAboveTheCurvesTakesTheTop)
{
    const PointRows grid = FourCurves();
    CurveSetInput in;
    in.points = &grid;
    in.threshold = 120;
    const CurveSet set = BuildCurveSet(in);
    EXPECT_EQ(set.scaleMax, 120);
    ASSERT_TRUE(set.threshold.visible);
    EXPECT_EQ(Heights(set.threshold), std::vector<double>(35, 330.0));
    // Measured from 0 like the threshold line, so a curve meets it where it reaches 120.
    EXPECT_DOUBLE_EQ(set.curves[0].Vertices().back().y, 330 * 80.0 / 120);
    for (const auto& line : set.curves)
        for (const auto& v : line.Vertices())
            EXPECT_LT(v.y, 330);
}

TEST(ChartCurveSet, HiddenCurvesDoNotCountAndOtherSmoothersHideTheThreshold)
{
    const PointRows grid = FourCurves();
    CurveSetInput in;
    in.points = &grid;
    in.shown = {false, true, true, true};
    in.smoothingAlgorithm = 1;
    in.threshold = 120;
    const CurveSet set = BuildCurveSet(in);
    // Channel 0 would give 80 and the threshold 120, but both are hidden, so channel 1's 60 is the
    // top and its last point reaches 330.
    EXPECT_EQ(set.scaleMax, 60);
    EXPECT_FALSE(set.threshold.visible);
    EXPECT_FALSE(set.curves[0].visible);
    EXPECT_DOUBLE_EQ(set.curves[1].Vertices().back().y, 330);
}

TEST(ChartCurveSet, NoneChannelsEmptiedUnlessRaw)
{
    const PointRows grid = FourCurves();
    CurveSetInput in;
    in.points = &grid;
    in.channelNone = {true, false, false, false};
    in.emptyNoneChannels = true;
    in.smoothingAlgorithm = 1;
    CurveSet set = BuildCurveSet(in);
    EXPECT_TRUE(set.curves[0].Vertices().empty());
    EXPECT_EQ(set.scaleMax, 60);

    in.isRaw = true;
    set = BuildCurveSet(in);
    EXPECT_EQ(set.curves[0].Vertices().size(), 4u);
    // Raw mode overrides the emptying, so channel 0 is back and its largest RawY, 1000 + 80, sets
    // the scale.
    EXPECT_EQ(set.scaleMax, 1080);
}

TEST(ChartCurveSet, AxisFollowsTheRowsDrawnAndUnitsCarryOver)
{
    std::vector<double> ys(40, 1.0);
    const PointRows grid = Grid({ys, ys, ys, ys});
    CurveSetInput in;
    in.points = &grid;
    in.maxLength = 600;
    in.verticalAmount = 100;
    in.cntPoints = 20;
    const CurveSet set = BuildCurveSet(in);
    // Only 20 of the 40 rows are drawn, so the axis and the step use 20: 600 / 20 = 30. The
    // threshold line spreads its own 35 points over the same width.
    EXPECT_EQ(set.axis, TimeAxis::SetTime(20));
    EXPECT_DOUBLE_EQ(set.curves[2].step, 30);
    EXPECT_DOUBLE_EQ(set.threshold.step, 600.0 / 35);
}

struct TickCase {
    double lo;
    double hi;
    int maxTicks;
    double step;
    std::vector<double> values;
};

class RoundTickTable : public ::testing::TestWithParam<TickCase> {};

TEST_P(RoundTickTable, StepsOfOneTwoOrFive)
{
    const TickCase& c = GetParam();
    const AxisTicks ticks = RoundTicks(c.lo, c.hi, c.maxTicks);
    EXPECT_DOUBLE_EQ(ticks.step, c.step);
    ASSERT_EQ(ticks.values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_NEAR(ticks.values[i], c.values[i], c.step * 1e-9) << i;
}

INSTANTIATE_TEST_SUITE_P(
    ChartGeometry, RoundTickTable,
    ::testing::Values(TickCase{0, 120, 6, 50, {0, 50, 100}},
                      TickCase{0, 100, 6, 20, {0, 20, 40, 60, 80, 100}},
                      TickCase{0, 87.3, 6, 20, {0, 20, 40, 60, 80}},
                      TickCase{0, 1, 6, 0.2, {0, 0.2, 0.4, 0.6, 0.8, 1}},
                      TickCase{0, 0.3, 6, 0.1, {0, 0.1, 0.2, 0.3}},
                      TickCase{1830, 4170, 6, 500, {2000, 2500, 3000, 3500, 4000}},
                      TickCase{-15, 40, 6, 10, {-10, 0, 10, 20, 30, 40}},
                      TickCase{0, 40.5, 8, 10, {0, 10, 20, 30, 40}},
                      TickCase{0, 4.5, 8, 1, {0, 1, 2, 3, 4}},
                      TickCase{0, 35, 8, 5, {0, 5, 10, 15, 20, 25, 30, 35}},
                      TickCase{0, 12000, 6, 5000, {0, 5000, 10000}}, TickCase{5, 5, 6, 0, {5}}));

TEST(ChartGeometry, TickLabelsCarryTheDecimalsOfTheStep)
{
    struct Case {
        double value;
        double step;
        const char* text;
    };
    for (const Case& c :
         {Case{40, 10, "40"}, Case{0.6000000000000001, 0.2, "0.6"}, Case{2.5, 2.5, "2.5"},
          Case{0.05, 0.05, "0.05"}, Case{-0.0, 0.1, "0.0"}, Case{3000, 500, "3000"}})
        EXPECT_EQ(TickLabel(c.value, c.step), c.text) << c.value;
}

TEST(ChartCurveSet, EveryShownCurveIsMeasuredFromOneBottom)
{
    // Raw counts of different baselines, no threshold: one value axis from the lowest.
    const PointRows grid = FourCurves();
    CurveSetInput in;
    in.points = &grid;
    in.smoothingAlgorithm = 1;
    in.shown = {true, true, false, false};
    const CurveSet set = BuildCurveSet(in);
    EXPECT_EQ(set.scaleMin, 20);
    EXPECT_EQ(set.scaleMax, 80);
    // Channel 2 (30..60) starts a sixth up the chart, where 30 lies between 20 and 80.
    EXPECT_DOUBLE_EQ(set.curves[1].Vertices().front().y, 330 * 10.0 / 60);
    EXPECT_DOUBLE_EQ(set.curves[1].Vertices().back().y, 330 * 40.0 / 60);
    EXPECT_EQ(set.Scale().minutes, 2.0);
}
