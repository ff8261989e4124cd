/*
 * Runs the chart smoothers on synthetic count series and checks the Y curve, the state of each
 * channel and the threshold time they give. A builder makes a raw series, Rows puts it on the
 * channels, and SmoothWith runs one smoother and returns rows, states and times together.
 * ChartSmoothQuest is checked against fixed numbers, and ChartSmoothMath against a direct call to
 * GraphProcessing::filtering with the same input. The closing tests go through CreateSmoother and
 * CreateSmoothers, where a smoother is known by its position.
 */
#include "analysis/ChartSmooth.h"
#include "analysis/GraphProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// Two channels have type none, yet the Quest and Math examples expect the same results on all
// four.
const ChannelTypes kTypes{ChannelType::Covid19, ChannelType::IPC, ChannelType::none,
                          ChannelType::none};

// Rows with X = r; every channel gets the same raw series unless overwritten.
PointRows Rows(const std::vector<double>& raw)
{
    // Y starts at 0 in every row, so a nonzero Y after smoothing was written by the smoother.
    PointRows rows(raw.size());
    for (std::size_t r = 0; r < raw.size(); ++r) {
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] = Point{static_cast<double>(r), 0.0, raw[r]};
    }
    return rows;
}

std::vector<double> Steps(double start, const std::vector<double>& diffs)
{
    // The start value comes first, so n differences give n + 1 rows: Steps(500, Repeat(10, 19))
    // runs from 500 to 690 in 20 rows.
    std::vector<double> raw{start};
    for (double d : diffs)
        raw.push_back(raw.back() + d);
    return raw;
}

std::vector<double> Repeat(double value, int count)
{
    return std::vector<double>(static_cast<std::size_t>(count), value);
}

std::vector<double> Concat(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<double> Logistic(int n, double midpoint)
{
    std::vector<double> raw;
    for (int i = 0; i < n; ++i) {
        // Rows are 30 s apart and the first lies at 30 s. At the midpoint the curve is halfway up:
        // 1000 + 3000 / 2 = 2500.
        const double t = 30.0 * (i + 1);
        raw.push_back(std::round(1000.0 + 3000.0 / (1.0 + std::exp(-0.01 * (t - midpoint)))));
    }
    return raw;
}

struct Smoothed {
    PointRows rows;
    SampleStates states{};
    ThresholdTimes times{};
    bool ok = false;
};

Smoothed SmoothWith(IChartSmooth& smoother, PointRows rows, int threshold)
{
    Smoothed s;
    s.rows = std::move(rows);
    // States start as Unknown and times start empty, so a smoother that gives no verdict can be
    // told from one that says Negative.
    s.states.fill(SampleState::Unknown);
    s.ok = smoother.Smooth(s.rows, s.states, s.times, threshold, kTypes);
    return s;
}

struct QuestCase {
    std::string name;
    std::vector<double> raw;
    int threshold;
    SampleState state;
    double seconds; // threshold time after the zero instant
    int cq;
    double lastY;
};

class QuestExamples : public ::testing::TestWithParam<QuestCase> {};

TEST_P(QuestExamples, StateTimeAndLevel)
{
    const QuestCase& c = GetParam();
    ChartSmoothQuest quest;
    const Smoothed s = SmoothWith(quest, Rows(c.raw), c.threshold);
    ASSERT_TRUE(s.ok);
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(s.states[ch], c.state);
        // A Negative channel also gets a time, the zero instant, so presence of a time does not
        // mean a crossing. The assertion also guards the dereferences below.
        ASSERT_TRUE(s.times[ch].has_value());
        EXPECT_EQ(*s.times[ch], ThresholdTimeAfter(c.seconds));
        EXPECT_EQ(CqMinutes(*s.times[ch]), c.cq);
        EXPECT_DOUBLE_EQ(s.rows.back()[ch].Y, c.lastY);
        EXPECT_EQ(s.rows.front()[ch].Y, 0.0);
    }
}

// Y adds up the kept rises, and the time is the first row whose Y is strictly above the threshold,
// at 30 s per row. Rising 10 per row, Y is 130 at row 13, so threshold 120 gives 390 s, while
// threshold 130 needs row 14 and gives 420 s. In the six-step case the kept ends at rows 5 and 10
// take Y to 10 and then 20, passing 15 at 300 s. Threshold -1 is already passed by the first 0,
// giving Positive at time 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, QuestExamples,
    ::testing::Values(
        QuestCase{"Flat", Repeat(1500, 40), 0, SampleState::Negative, 0, 0, 0},
        QuestCase{"LoneStepDropped", Concat(Repeat(1000, 10), Repeat(2000, 10)), 0,
                  SampleState::Negative, 0, 0, 0},
        QuestCase{"Rise10Threshold120", Steps(500, Repeat(10, 19)), 120, SampleState::Positive, 390,
                  6, 190},
        QuestCase{"EqualToThresholdDoesNotCross", Steps(500, Repeat(10, 19)), 130,
                  SampleState::Positive, 420, 7, 190},
        QuestCase{"NeverAboveThreshold", Steps(500, Repeat(10, 19)), 190, SampleState::Negative, 0,
                  0, 190},
        // Six positive differences: only the first (five after it) and the last (five before
        // it) qualify; the middle ones have neither and no seven-wide run.
        QuestCase{"SixStepRiseKeepsItsEnds",
                  Concat(Concat(Repeat(100, 5), Steps(110, Repeat(10, 5))), Repeat(160, 5)), 15,
                  SampleState::Positive, 300, 5, 20},
        QuestCase{"FiveStepRiseDropped",
                  Concat(Concat(Repeat(100, 5), Steps(110, Repeat(10, 4))), Repeat(150, 5)), 0,
                  SampleState::Negative, 0, 0, 0},
        QuestCase{"UnbrokenRiseKept", Steps(100, Repeat(10, 9)), 0, SampleState::Positive, 30, 0,
                  90},
        QuestCase{"DipBreaksNeighbouringRises",
                  Steps(100, Concat(Concat(Repeat(10, 4), {-5}), Repeat(10, 4))), 0,
                  SampleState::Negative, 0, 0, 0},
        QuestCase{"SingleRow", {700}, 0, SampleState::Negative, 0, 0, 0},
        QuestCase{"NegativeThresholdCrossesAtFirstRow", Repeat(5, 3), -1, SampleState::Positive, 0,
                  0, 0}),
    [](const auto& p) { return p.param.name; });

TEST(ChartSmoothQuest, ChannelsAreIndependent)
{
    PointRows rows = Rows(Repeat(1000, 20));
    const std::vector<double> rise = Steps(1000, Repeat(10, 19));
    // Only channel 2 rises, by 10 per row, so it alone passes 120, at row 13 or 390 s; a state
    // shared between channels would show up in the other three.
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r][2].RawY = rise[r];
    ChartSmoothQuest quest;
    const Smoothed s = SmoothWith(quest, rows, 120);
    EXPECT_EQ(s.states, (SampleStates{SampleState::Negative, SampleState::Negative,
                                      SampleState::Positive, SampleState::Negative}));
    EXPECT_EQ(CqMinutes(*s.times[2]), 6);
    EXPECT_EQ(*s.times[0], ThresholdTimeAfter(0));
}

// Y is the cumulative kept rise: it starts at 0, never falls and never exceeds the total rise.
TEST(ChartSmoothQuest, CumulativeCurveIsMonotoneAndBounded)
{
    std::vector<double> raw;
    unsigned seed = 12345;
    for (int i = 0; i < 80; ++i) {
        // The fixed seed repeats the same series on each run, and unsigned overflow wraps by
        // definition. The added 0 to 59 outweighs the trend of 20 per row, so differences can lie
        // between -39 and 79 and the series may dip.
        seed = seed * 1103515245u + 12345u;
        raw.push_back(1000.0 + 20.0 * i + static_cast<double>((seed >> 16) % 60));
    }
    ChartSmoothQuest quest;
    const Smoothed s = SmoothWith(quest, Rows(raw), 300);
    double totalRise = 0;
    for (std::size_t r = 1; r < raw.size(); ++r)
        totalRise += std::max(0.0, raw[r] - raw[r - 1]);
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_EQ(s.rows[0][c].Y, 0.0);
        for (std::size_t r = 1; r < s.rows.size(); ++r)
            EXPECT_GE(s.rows[r][c].Y, s.rows[r - 1][c].Y);
        EXPECT_LE(s.rows.back()[c].Y, totalRise);
    }
}

struct MathCase {
    std::string name;
    std::function<std::vector<double>()> raw;
    SampleState state;
    double seconds;
};

class MathExamples : public ::testing::TestWithParam<MathCase> {};

TEST_P(MathExamples, FollowsCurveProcessing)
{
    const MathCase& c = GetParam();
    const std::vector<double> raw = c.raw();
    ChartSmoothMath math;
    const Smoothed s = SmoothWith(math, Rows(raw), 120);
    ASSERT_TRUE(s.ok);

    std::vector<float> copy;
    for (double v : raw)
        copy.push_back(static_cast<float>(v));
    std::vector<float> x, y;
    int cross = 0, result = 0;
    // These arguments must match the ones ChartSmoothMath uses. Exact comparison below is sound
    // because widening a float to double loses nothing.
    GraphProcessing::filtering(copy, x, y, cross, result, 1.5f, 100.0f, 9, 30);

    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(s.states[ch], c.state);
        EXPECT_EQ(*s.times[ch], ThresholdTimeAfter(c.seconds));
        for (std::size_t r = 0; r < raw.size(); ++r)
            EXPECT_EQ(s.rows[r][ch].Y, static_cast<double>(y[r]));
    }
}

// A crossing at 1050 s is Positive, while one at 390 s comes too early and is Invalid, though its
// time is still reported. The curve centred on 3000 s has barely begun to rise when the 80 rows
// end at 2400 s, so it has no crossing.
INSTANTIATE_TEST_SUITE_P(
    Examples, MathExamples,
    ::testing::Values(
        MathCase{"Positive", [] { return Logistic(80, 1200); }, SampleState::Positive, 1050},
        MathCase{"EarlyIsInvalid", [] { return Logistic(80, 300); }, SampleState::Invalid, 390},
        MathCase{"LateIsNegative", [] { return Logistic(80, 3000); }, SampleState::Negative, 0},
        MathCase{"FlatIsNegative", [] { return Repeat(900, 80); }, SampleState::Negative, 0}),
    [](const auto& p) { return p.param.name; });

TEST(ChartSmoothMath, PositiveCurveIsNormalisedAndReadsCq17)
{
    ChartSmoothMath math;
    const Smoothed s = SmoothWith(math, Rows(Logistic(80, 1200)), 0);
    double maximum = 0;
    for (const PointRow& row : s.rows)
        maximum = std::max(maximum, row[0].Y);
    // The rise of 3000 counts is divided by 100, which gives about 30. The time agrees with the
    // 1050 s read under threshold 120 above, so threshold 0 does not move it.
    EXPECT_NEAR(maximum, 30.0, 0.5);
    EXPECT_EQ(CqMinutes(*s.times[0]), 17); // 1050 s = 17 min 30 s
}

TEST(ChartSmoothAverage, PairwiseMeanLeavesLastRowAndVerdict)
{
    PointRows rows = Rows({10, 20});
    rows[1][0].Y = 42;
    ChartSmoothAverage average;
    Smoothed s;
    s.rows = rows;
    s.states.fill(SampleState::Unknown);
    ASSERT_TRUE(average.Smooth(s.rows, s.states, s.times, 5, kTypes));
    // Each row takes the mean of its own and the next raw value, (10 + 20) / 2 = 15. The last row
    // has no next one and keeps the Y it came with, 42 or 0.
    EXPECT_EQ(s.rows[0][0].Y, 15.0);
    EXPECT_EQ(s.rows[1][0].Y, 42.0);
    EXPECT_EQ(s.rows[1][1].Y, 0.0);
    EXPECT_EQ(s.states[0], SampleState::Unknown);
    EXPECT_FALSE(s.times[0].has_value());

    PointRows one = Rows({10});
    one[0][0].Y = 3;
    const PointRows before = one;
    ASSERT_TRUE(average.Smooth(one, s.states, s.times, 5, kTypes));
    EXPECT_EQ(one, before);
}

TEST(ChartSmoothTall, ChangesNothing)
{
    ChartSmoothTall tall;
    tall.ParameterF = 2.5f;
    // The series climbs far past the threshold of 10, so an unchanged state shows that no verdict
    // is attempted.
    const PointRows rows = Rows(Steps(0, Repeat(50, 30)));
    const Smoothed s = SmoothWith(tall, rows, 10);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.rows, rows);
    EXPECT_EQ(s.states[0], SampleState::Unknown);
    EXPECT_FALSE(s.times[0].has_value());
}

// Smoothers only write Y: the raw counts and the time index are what the files keep.
TEST(Smoothers, RawAndIndexNeverChangeAndFlatGivesZeros)
{
    const std::vector<std::vector<double>> inputs{Logistic(80, 1200), Logistic(80, 300),
                                                  Steps(0, Repeat(7, 40)), Repeat(333, 25)};
    for (int algorithm = 0; algorithm < kSmootherCount; ++algorithm) {
        auto smoother = CreateSmoother(algorithm);
        ASSERT_NE(smoother, nullptr);
        for (const auto& raw : inputs) {
            const PointRows rows = Rows(raw);
            // One smoother object handles all inputs in turn, so results left over from an earlier
            // series would surface here. SmoothWith works on a copy, which keeps rows as the
            // reference.
            const Smoothed s = SmoothWith(*smoother, rows, 120);
            ASSERT_EQ(s.rows.size(), rows.size());
            for (std::size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < kChannels; ++c) {
                    EXPECT_EQ(s.rows[r][c].RawY, rows[r][c].RawY);
                    EXPECT_EQ(s.rows[r][c].X, rows[r][c].X);
                }
            }
        }
        if (algorithm == 2)
            continue; // the mean of a flat series is the level itself
        const Smoothed flat = SmoothWith(*smoother, Rows(Repeat(2222, 50)), 0);
        for (const PointRow& row : flat.rows) {
            for (const Point& p : row)
                EXPECT_EQ(p.Y, 0.0) << algorithm;
        }
    }
}

TEST(Smoothers, ListOrderIsQuestMathAverage)
{
    // CreateSmoother picks by number, so reordering this list would change which algorithm a given
    // number selects. Numbers outside 0 to 2 give null, and ChartSmoothTall is not in the list.
    const auto list = CreateSmoothers();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(dynamic_cast<ChartSmoothQuest*>(list[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ChartSmoothMath*>(list[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<ChartSmoothAverage*>(list[2].get()), nullptr);
    EXPECT_EQ(CreateSmoother(3), nullptr);
    EXPECT_EQ(CreateSmoother(-1), nullptr);
}

} // namespace
} // namespace Quenrix
