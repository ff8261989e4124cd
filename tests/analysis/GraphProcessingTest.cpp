/*
 * Checks the numeric steps that turn a raw count series into a normalised curve, a crossing time
 * and a result code. The first half drives GraphProcessing::filtering from end to end through
 * Filter, using logistic and straight-line series. The second half calls the helper steps
 * directly, feeding them small inputs placed on their limits: result bounds, crossing search,
 * smoothing, convolution, slopes and line fitting. Times are in seconds, and result is 1, 0 or -1.
 */
#include "analysis/GraphProcessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// The crossing search works in millionths: 1.5 here is compared as 1.5e-6.
constexpr float kThresh = 1.5f;
// Raw counts are divided by this, so a rise of 3000 comes out near 30.
constexpr float kNorm = 100.0f;
constexpr int kWindow = 9;
constexpr int kPeriod = 30;

std::vector<float> Logistic(int n, double midpoint, double amplitude = 3000.0)
{
    std::vector<float> y;
    for (int i = 0; i < n; ++i) {
        const double t = 30.0 * (i + 1);
        y.push_back(
            static_cast<float>(1000.0 + amplitude / (1.0 + std::exp(-0.01 * (t - midpoint)))));
    }
    return y;
}

std::vector<float> Line(int n, float perStep, float start = 1000.0f)
{
    std::vector<float> y;
    for (int i = 0; i < n; ++i)
        y.push_back(start + perStep * static_cast<float>(i));
    return y;
}

struct Filtered {
    std::vector<float> x;
    std::vector<float> y;
    // No case expects -99, so an output that filtering fails to write cannot pass by luck.
    int cross = -99;
    int result = -99;
    float max() const { return y.empty() ? 0.0f : *std::max_element(y.begin(), y.end()); }
};

Filtered Filter(std::vector<float> raw)
{
    Filtered f;
    GraphProcessing::filtering(raw, f.x, f.y, f.cross, f.result, kThresh, kNorm, kWindow, kPeriod);
    return f;
}

struct FilterCase {
    std::string name;
    std::function<std::vector<float>()> raw;
    int cross;
    int result;
    float minMax; // bounds of the output maximum
    float maxMax;
};

class FilteringExamples : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilteringExamples, CrossingResultAndLevel)
{
    const FilterCase& c = GetParam();
    const std::vector<float> raw = c.raw();
    const Filtered f = Filter(raw);
    EXPECT_EQ(f.cross, c.cross);
    EXPECT_EQ(f.result, c.result);
    ASSERT_EQ(f.y.size(), raw.size());
    EXPECT_GE(f.max(), c.minMax);
    EXPECT_LE(f.max(), c.maxMax);
}

// Crossing and result are separate: 1050 s gives 1, but crossings at 390 and 420 s are too early
// and give -1. Without a crossing, a rising slope still gives -1 at 40 points, while the same
// slope over 30 points gives 0. The curve must also get above 0.3 after division by 100: an
// amplitude of 32 stays within 0.3 and finds no crossing, while 35 passes it and crosses at 1080
// s.
INSTANTIATE_TEST_SUITE_P(
    Examples, FilteringExamples,
    ::testing::Values(
        FilterCase{"LogisticMid1200", [] { return Logistic(80, 1200); }, 1050, 1, 29.5f, 30.5f},
        FilterCase{"LogisticMid300", [] { return Logistic(80, 300); }, 390, -1, 0.31f, 40.0f},
        FilterCase{"LogisticMid3000", [] { return Logistic(80, 3000); }, 0, 0, 0.0f, 0.0f},
        FilterCase{"Line5PerStep60", [] { return Line(60, 5.0f); }, 420, -1, 0.31f, 10.0f},
        // 1 count per step rises steadily but stays below 0.3 after normalising.
        FilterCase{"Short30NoCrossing", [] { return Line(30, 1.0f); }, 0, 0, 0.0f, 0.3f},
        FilterCase{"Long40PositiveSlope", [] { return Line(40, 1.0f); }, 0, -1, 0.0f, 0.3f},
        FilterCase{"Long40Flat", [] { return Line(40, 0.0f); }, 0, 0, 0.0f, 0.0f},
        FilterCase{"SmallAmplitudeRisesButNoCross", [] { return Logistic(80, 1200, 32.0); }, 0, -1,
                   0.0f, 0.3f},
        FilterCase{"AmplitudeJustOverLimitCrosses", [] { return Logistic(80, 1200, 35.0); }, 1080,
                   1, 0.3f, 0.4f}),
    [](const auto& p) { return p.param.name; });

TEST(Filtering, ConstantSeriesIsFlatZeroAtAnyLength)
{
    // The lengths include neighbours such as 4 and 5, 10 and 11, and 20 and 21, so short series
    // are covered as well as full ones.
    for (int n : {1, 2, 4, 5, 10, 11, 20, 21, 30, 80}) {
        const Filtered f = Filter(std::vector<float>(static_cast<std::size_t>(n), 1234.0f));
        EXPECT_EQ(f.cross, 0) << n;
        EXPECT_EQ(f.result, 0) << n;
        ASSERT_EQ(f.y.size(), static_cast<std::size_t>(n));
        for (float v : f.y)
            EXPECT_EQ(v, 0.0f) << n;
    }
}

TEST(Filtering, TimeAxisStartsAtOnePeriod)
{
    const Filtered f = Filter(Line(5, 1.0f));
    EXPECT_EQ(f.x, (std::vector<float>{30, 60, 90, 120, 150}));
    std::vector<float> x, y;
    int cross = 0, result = 0;
    std::vector<float> raw = Line(3, 1.0f);
    GraphProcessing::filtering(raw, x, y, cross, result, kThresh, kNorm, kWindow, 60);
    EXPECT_EQ(x, (std::vector<float>{60, 120, 180}));
}

TEST(Filtering, ShortRunsHaveNoMaskAndAreNegative)
{
    for (int n = 1; n < 5; ++n) {
        // Even 500 counts per step gives a zero curve and result 0 when there are fewer than five
        // points.
        const Filtered f = Filter(Line(n, 500.0f));
        EXPECT_EQ(f.result, 0);
        for (float v : f.y)
            EXPECT_EQ(v, 0.0f);
    }
}

// The baseline is removed first, so the verdict does not depend on the instrument's offset.
TEST(Filtering, RawOffsetDoesNotChangeCrossingOrResult)
{
    for (double mid : {300.0, 900.0, 1200.0, 1800.0, 3000.0}) {
        const Filtered base = Filter(Logistic(80, mid));
        std::vector<float> shifted = Logistic(80, mid);
        // At this size floats keep fewer fractional bits, so the curves may differ slightly; only
        // crossing and result are compared.
        for (float& v : shifted)
            v += 4096.0f;
        const Filtered moved = Filter(shifted);
        EXPECT_EQ(moved.cross, base.cross) << mid;
        EXPECT_EQ(moved.result, base.result) << mid;
    }
}

// Crossings are read off the time axis, so they are whole periods.
TEST(Filtering, CrossingIsMultipleOfThePeriod)
{
    for (double mid = 200; mid <= 2600; mid += 150) {
        const Filtered f = Filter(Logistic(80, mid));
        // A curve without a crossing reports 0, which also passes this check.
        EXPECT_EQ(f.cross % kPeriod, 0) << mid;
        EXPECT_GE(f.cross, 0);
    }
}

TEST(Filtering, LateDropsAreIgnoredButCurveBeforeStays)
{
    std::vector<float> raw = Logistic(80, 1200);
    std::vector<float> dropped = raw;
    // Index 70 lies at 2130 s, well after this curve's crossing at 1050 s, so the drop must not
    // undo the verdict.
    for (std::size_t i = 70; i < dropped.size(); ++i)
        dropped[i] -= 200.0f; // falling late in the run (beyond 1000 s)
    EXPECT_EQ(Filter(dropped).result, Filter(raw).result);
}

struct ResultCase {
    int cross;
    float tan;
    int expected;
};

class DetermineResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(DetermineResult, Cases)
{
    const ResultCase& c = GetParam();
    EXPECT_EQ(GraphProcessing::determine_result(c.cross, c.tan), c.expected)
        << c.cross << " " << c.tan;
}

// A crossing from 600 to 2400 s, both ends included, gives 1; an earlier or later positive one
// gives -1. At exactly 0 the slope decides: any rise, even 1e-6, gives -1 and a flat curve gives
// 0. A negative crossing gives 0 even with a slope of 5.
INSTANTIATE_TEST_SUITE_P(Bounds, DetermineResult,
                         ::testing::Values(ResultCase{0, 0.0f, 0}, ResultCase{0, 1e-6f, -1},
                                           ResultCase{-30, 5.0f, 0}, ResultCase{1, 0.0f, -1},
                                           ResultCase{599, 0.0f, -1}, ResultCase{600, 0.0f, 1},
                                           ResultCase{1050, 0.0f, 1}, ResultCase{2400, 1.0f, 1},
                                           ResultCase{2401, 0.0f, -1}, ResultCase{3000, 0.0f, -1}));

// Inputs for which j = H qualifies; f2 peaks at 12, so f3 first turns negative at 13.
struct CrossInputs {
    std::vector<float> x, f2, f1, g2;
};

CrossInputs QualifyingInputs(float maxLevel)
{
    CrossInputs in;
    // With a hidden area of 10 the search starts at index 10, where f2 is 1e-3, far above 1.5e-6.
    // The slope f3 turns negative at index 13, so the expected crossing is x[13] = 30 * 14 = 420.
    // Only g2[15] carries the level, which lets a test vary the maximum alone.
    const int n = 20;
    for (int i = 0; i < n; ++i)
        in.x.push_back(30.0f * static_cast<float>(i + 1));
    // f2 rises to index 12 and falls after: f3 > 0 up to 12, f3[13] < 0.
    for (int i = 0; i < n; ++i)
        in.f2.push_back(i <= 12 ? 1e-4f * static_cast<float>(i)
                                : 1e-4f * static_cast<float>(24 - i));
    in.f1.assign(n, 1.0f);
    in.g2.assign(n, 0.0f);
    in.g2[15] = maxLevel;
    return in;
}

TEST(DetermineCpTime, MaximumIsComparedAsDouble)
{
    // The two levels are neighbouring floats on either side of the double 0.3, so the limit is
    // pinned to a single float step.
    const float below = std::nextafter(0.3f, 0.0f); // 0.29999998 < 0.3 as double
    CrossInputs in = QualifyingInputs(below);
    EXPECT_EQ(GraphProcessing::determine_cp_time(in.x, 10, in.f2, kThresh, in.f1, in.g2), 0);
    // 0.3f widens to 0.30000001192..., above the double 0.3.
    in = QualifyingInputs(0.3f);
    EXPECT_EQ(GraphProcessing::determine_cp_time(in.x, 10, in.f2, kThresh, in.f1, in.g2),
              static_cast<int>(in.x[13]));
}

TEST(DetermineCpTime, NeedsRisingCurveAndTwoPointsAboveThreshold)
{
    CrossInputs in = QualifyingInputs(1.0f);
    // A zero f1 means the curve is not rising, which rules out a crossing whatever the level.
    in.f1.assign(in.f1.size(), 0.0f);
    EXPECT_EQ(GraphProcessing::determine_cp_time(in.x, 10, in.f2, kThresh, in.f1, in.g2), 0);

    in = QualifyingInputs(1.0f);
    in.f2.assign(in.f2.size(), 1.5e-6f); // equal to the threshold is not above it
    EXPECT_EQ(GraphProcessing::determine_cp_time(in.x, 10, in.f2, kThresh, in.f1, in.g2), 0);
}

TEST(DetermineCpTime, RunsNotLongerThanHiddenAreaNeverCross)
{
    CrossInputs in = QualifyingInputs(1.0f);
    // The same inputs cross with a hidden area of 10; with 20 hidden out of 20 points nothing is
    // left to search.
    EXPECT_EQ(GraphProcessing::determine_cp_time(in.x, 20, in.f2, kThresh, in.f1, in.g2), 0);
}

TEST(GaussianFilter, ConstantStaysConstantIncludingEdges)
{
    for (int winsz : {9, 21}) {
        // Lengths 1 and 3 are shorter than either window, so the edges must be filled in without
        // pulling the level towards 0.
        for (int n : {1, 3, 10, 25, 80}) {
            const std::vector<float> y(static_cast<std::size_t>(n), 7.5f);
            const std::vector<float> out =
                GraphProcessing::gaussian_filter(y, winsz, static_cast<float>(winsz) / 5.0f);
            ASSERT_EQ(out.size(), y.size());
            for (float v : out)
                EXPECT_NEAR(v, 7.5f, 1e-5f) << winsz << " " << n;
        }
    }
}

TEST(GaussianFilter, PreservesLinearRampInTheMiddleAndIsSymmetric)
{
    std::vector<float> ramp;
    for (int i = 0; i < 40; ++i)
        ramp.push_back(static_cast<float>(i));
    const std::vector<float> out = GraphProcessing::gaussian_filter(ramp, 9, 1.8f);
    // From 4 to 35 the nine-wide window fits inside the series, and its symmetric weights cancel
    // the slope. Nearer the ends this does not hold.
    for (int i = 4; i < 36; ++i)
        EXPECT_NEAR(out[i], ramp[i], 1e-4f) << i;

    std::vector<float> spike(21, 0.0f);
    spike[10] = 1.0f;
    const std::vector<float> s = GraphProcessing::gaussian_filter(spike, 9, 1.8f);
    for (int i = 0; i < 21; ++i)
        EXPECT_FLOAT_EQ(s[i], s[20 - i]);
}

struct ConvolveCase {
    std::vector<float> x, w, expected;
};

class Convolve : public ::testing::TestWithParam<ConvolveCase> {};

TEST_P(Convolve, Cases)
{
    const ConvolveCase& c = GetParam();
    EXPECT_EQ(GraphProcessing::convolve(c.x, c.w), c.expected);
}

// The full convolution loses half the kernel length, rounded down, at each end. For {1, 2, 3} with
// {1, 1, 1} the full [1, 3, 6, 5, 3] becomes {3, 6, 5}. An odd kernel keeps the input length, but
// a kernel of two gives one value fewer.
INSTANTIATE_TEST_SUITE_P(
    Trimmed, Convolve,
    ::testing::Values(ConvolveCase{{1, 2, 3}, {0, 1, 0}, {1, 2, 3}},
                      ConvolveCase{{1, 2, 3}, {1, 1, 1}, {3, 6, 5}},
                      ConvolveCase{{1, 2, 3}, {1, 2}, {4, 7}},             // full [1,4,7,6]
                      ConvolveCase{{1, 0, 0, 0}, {1, 2, 3}, {2, 3, 0, 0}}, // full [1,2,3,0,0,0]
                      ConvolveCase{{5}, {1}, {5}}));

TEST(Derivative, BackwardDifferenceWithLeadingZero)
{
    // Each difference is divided by its own time gap: 3 / 30 and, across the wider last gap, 6 /
    // 60 both give 0.1. The first point has no predecessor and gets 0.
    EXPECT_EQ(GraphProcessing::derivative({30, 60, 90, 150}, {0, 3, 3, 9}),
              (std::vector<float>{0, 0.1f, 0, 0.1f}));
    EXPECT_EQ(GraphProcessing::derivative({30}, {5}), (std::vector<float>{0}));
}

TEST(CalcMaxTangent, SlopeOfSteepestQualifyingWindow)
{
    std::vector<float> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(30.0f * static_cast<float>(i + 1));
        y.push_back(0.002f * x.back());
    }
    EXPECT_NEAR(GraphProcessing::calc_max_tangent(x, y, 330), 0.002f, 1e-4f);

    // Falling curves report 0, never a negative slope.
    std::vector<float> falling;
    for (float v : y)
        falling.push_back(-v);
    EXPECT_EQ(GraphProcessing::calc_max_tangent(x, falling, 330), 0.0f);

    // Eleven points ending at 330 s: the only window does not end after the check point.
    const std::vector<float> x11(x.begin(), x.begin() + 11);
    const std::vector<float> y11(y.begin(), y.begin() + 11);
    EXPECT_EQ(GraphProcessing::calc_max_tangent(x11, y11, 330), 0.0f);
    // The window must end strictly after the check point: 330 is later than 329 but not than 330.
    EXPECT_GT(GraphProcessing::calc_max_tangent(x11, y11, 329), 0.0f);
    // Two points cannot fill an eleven-point window, so the slope is 0.
    EXPECT_EQ(GraphProcessing::calc_max_tangent({30, 60}, {0, 1}, 0), 0.0f);
}

TEST(SquarErrCalc, ExactLineHasNoError)
{
    std::vector<float> xl, yl;
    float err = -1;
    // The points lie on y = 1 + 2x, so the fitted values equal the inputs; err starts at -1 to
    // show that it is written.
    GraphProcessing::squar_err_calc({1, 2, 3, 4}, {3, 5, 7, 9}, xl, yl, err);
    EXPECT_EQ(xl, (std::vector<float>{1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(yl[i], 3.0f + 2.0f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(err, 0.0f, 1e-8f);
}

struct AllTrueCase {
    std::vector<float> values;
    bool expected;
};

class AllTrue : public ::testing::TestWithParam<AllTrueCase> {};

TEST_P(AllTrue, FewerThanTwoAtOrBelowTolerance)
{
    EXPECT_EQ(GraphProcessing::all_true(GetParam().values, kNorm), GetParam().expected);
}

// With a norm of 100 the tolerance is 0.025, and a value equal to it counts as low. One low value
// is tolerated, so {1, 0, 1} is true, while two make it false even when they are not adjacent. An
// empty list has no low values and is true.
INSTANTIATE_TEST_SUITE_P(
    Tolerance, AllTrue,
    ::testing::Values(AllTrueCase{{1, 1, 1}, true}, AllTrueCase{{1, 0, 1}, true},
                      AllTrueCase{{0, 0, 1}, false}, AllTrueCase{{0.025f, 1, 0.025f}, false},
                      AllTrueCase{{0.0251f, 0.0251f, 0.0251f}, true}, AllTrueCase{{}, true}));

TEST(SubArray, HalfOpenRange)
{
    // The start index is included and the end index is not, so 1 to 3 takes two values and equal
    // bounds take none.
    EXPECT_EQ(GraphProcessing::SubArray({1, 2, 3, 4}, 1, 3), (std::vector<float>{2, 3}));
    EXPECT_TRUE(GraphProcessing::SubArray({1, 2}, 1, 1).empty());
}

} // namespace
} // namespace Quenrix
