/*
 * Checks that an explanation of a sample names the rule behind a channel's state and behind the
 * verdict, together with the figures that belong to it. The channel tests build a synthetic raw
 * curve, run a real smoother over it and hand the sample to ExplainResult, so the expected state
 * is also the one the smoother set. The verdict tests skip the curves: they set the four states by
 * hand and compare the outcome of ExplainVerdict with DetermineVerdict. Both groups are tables run
 * by one parameterized body, with plain tests beside them for stored states, contradictions and
 * absent input.
 */
#include "analysis/Explanation.h"

#include "analysis/ChartSmooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using CT = ChannelType;
using SS = SampleState;
using CR = ChannelRule;
constexpr SS P = SS::Positive;
constexpr SS N = SS::Negative;
constexpr SS I = SS::Invalid;

// An S-shaped curve with a reading every 30 seconds from t = 30, climbing from about 1000 towards
// 4000. At t == midpoint the exponent is 0 and the value is 1000 + 3000 / 2 = 2500; for midpoint
// 1200 that is i = 39. How much of the rise is seen depends on n: 80 points end at t = 2400, so
// with midpoint 3000 the last value is only about 1007.
std::vector<double> Logistic(int n, double midpoint)
{
    std::vector<double> raw;
    for (int i = 0; i < n; ++i) {
        const double t = 30.0 * (i + 1);
        raw.push_back(std::round(1000.0 + 3000.0 / (1.0 + std::exp(-0.01 * (t - midpoint)))));
    }
    return raw;
}

// A straight ramp that starts at 1000. Since the first element is step 0, n points rise by (n - 1)
// * step in all: Line(13, 10) ends at 1120, not 1130. A step of 0 gives a flat curve.
std::vector<double> Line(int n, double step)
{
    std::vector<double> raw;
    for (int i = 0; i < n; ++i)
        raw.push_back(1000.0 + step * i);
    return raw;
}

// A sample whose four channels carry `raw`, smoothed by `algorithm` as the workspace does.
Sample Smoothed(const std::vector<double>& raw, int algorithm, int threshold)
{
    Sample s;
    // Stored in the sample as well as passed to the smoother, because ExplainResult takes no
    // threshold of its own and has to find it here.
    s.Threshold = threshold;
    s.Channels = {CT::Covid19, CT::IPC, CT::none, CT::none};
    PointRows rows(raw.size());
    for (std::size_t r = 0; r < raw.size(); ++r) {
        // All four channels get the same readings, so a difference between channels in a result
        // can only come from their type. The reading goes into RawY, the third member; the second
        // starts at 0.
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] = Point{static_cast<double>(r), 0.0, raw[r]};
    }
    s.Points = rows;
    // Works in place: Edit() opens the sample's own grid, and the smoother sets States along with
    // it. A negative algorithm runs no smoother, which leaves the raw points and the initial
    // states as they are.
    if (algorithm >= 0)
        CreateSmoother(algorithm)->Smooth(s.Points.Edit(), s.States, s.ThresholdTimes, threshold,
                                          s.Channels);
    return s;
}

// One curve, the smoother to run over it, and what the explanation of channel 0 must then say.
// `raw` is a function, so the curve is built when its test runs and not when the table is
// registered. `crossing` is empty where no crossing time may be reported.
struct ChannelCase {
    std::string name;
    std::function<std::vector<double>()> raw;
    int algorithm;
    int threshold;
    CR rule;
    SS state;
    std::optional<double> crossing;
    // Both bounds are inclusive, so equal bounds demand one exact value: 190 and 190 accept only
    // 1190 - 1000.
    double maxLow, maxHigh; // the curve's maximum
    bool belowFloor = false;
    bool rising = false; // a positive late slope
};

// The table is instantiated with the prefix Cases, so googletest calls its suite
// Cases/ChannelRules. The plain TESTs further down that use the name ChannelRules form a suite of
// their own.
class ChannelRules : public ::testing::TestWithParam<ChannelCase> {};

// Explains the sample under the same algorithm that smoothed it, so the recomputed state has to
// agree with the stored one and no case expects Mismatch.
TEST_P(ChannelRules, NameTheRuleAndItsFigures)
{
    const ChannelCase& c = GetParam();
    const Sample sample = Smoothed(c.raw(), c.algorithm, c.threshold);
    const Explanation ex =
        ExplainResult(&sample, {CT::Covid19, CT::IPC, CT::none, CT::none}, 0, c.algorithm);
    EXPECT_EQ(ex.algorithm, c.algorithm);
    // A real smoother carries version 1; a negative algorithm, meaning that none was applied,
    // would carry 0.
    EXPECT_EQ(ex.algorithmVersion, c.algorithm >= 0 ? 1 : 0);
    const ChannelExplanation& e = ex.channels[0];
    EXPECT_EQ(e.rule, c.rule) << ChannelRuleName(e.rule);
    EXPECT_EQ(e.state, c.state);
    // The explanation has to report the state the smoother left in the sample, not just the one
    // the table names.
    EXPECT_EQ(e.state, sample.States[0]);
    // Comparing doubles exactly works because the expected times are whole multiples of 30, such
    // as 390 = 13 * 30 and 1050 = 35 * 30. An empty optional equals only another empty one.
    EXPECT_EQ(e.crossingSeconds, c.crossing);
    EXPECT_GE(e.curveMaximum, c.maxLow);
    EXPECT_LE(e.curveMaximum, c.maxHigh);
    EXPECT_EQ(e.belowFloor, c.belowFloor);
    EXPECT_EQ(e.lateSlope > 0, c.rising);
    // Checked for algorithm 0 only, whose rules compare the curve with this threshold; the
    // algorithm 1 cases are run with threshold 0.
    if (c.algorithm == 0) {
        EXPECT_EQ(e.threshold, c.threshold);
    }
    // The channel without a target is never interpreted.
    EXPECT_EQ(ex.channels[2].rule, CR::NoTarget);
}

// The Quest cases bracket the threshold of 120: Line(20, 10) has risen 120 at index 12 and 130 at
// index 13, giving a crossing at 13 * 30 = 390, while Line(13, 10) stops at exactly 120 and stays
// Negative. ShapeNoCrossingRising and ShapeShortRun have the same slope and differ only in length:
// 40 points give Invalid, 30 give Negative. The crossings at 1050 and 2550 both lie 150 seconds
// before their curve's midpoint. Case names become test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelRules,
    ::testing::Values(ChannelCase{"QuestAbove", [] { return Line(20, 10); }, 0, 120,
                                  CR::AboveThreshold, P, 390.0, 190, 190},
                      ChannelCase{"QuestEqualIsNotAbove", [] { return Line(13, 10); }, 0, 120,
                                  CR::NotAboveThreshold, N, std::nullopt, 120, 120},
                      ChannelCase{"QuestFlat", [] { return Line(20, 0); }, 0, 120,
                                  CR::NotAboveThreshold, N, std::nullopt, 0, 0},
                      ChannelCase{"ShapeInWindow", [] { return Logistic(80, 1200); }, 1, 0,
                                  CR::CrossingInWindow, P, 1050.0, 29.5, 30.5, false, true},
                      ChannelCase{"ShapeEarly", [] { return Logistic(80, 300); }, 1, 0,
                                  CR::CrossingEarly, I, 390.0, 0.31, 40, false, true},
                      ChannelCase{"ShapeNoCrossingFlat", [] { return Logistic(80, 3000); }, 1, 0,
                                  CR::NoCrossingFlat, N, std::nullopt, 0, 0, true},
                      ChannelCase{"ShapeNoCrossingRising", [] { return Line(40, 1); }, 1, 0,
                                  CR::NoCrossingRising, I, std::nullopt, 0, 0.3, true, true},
                      ChannelCase{"ShapeShortRun", [] { return Line(30, 1); }, 1, 0, CR::ShortRun,
                                  N, std::nullopt, 0, 0.3, true, true},
                      ChannelCase{"ShapeLate", [] { return Logistic(120, 2700); }, 1, 0,
                                  CR::CrossingLate, I, 2550.0, 0.3, 40, false, true},
                      ChannelCase{"PairwiseMeanKeepsStates", [] { return Line(20, 10); }, 2, 120,
                                  CR::Kept, I, std::nullopt, 1000, 1190}),
    [](const auto& p) { return p.param.name; });

// With kStoredStates the smoother's rules are not named: the rule is Stored, yet the crossing time
// is still given. It is 390 for the same reason as in the QuestAbove case.
TEST(ChannelRules, StoredStatesAreExplainedAsStored)
{
    Sample sample = Smoothed(Line(20, 10), 0, 120);
    const Explanation ex = ExplainResult(&sample, sample.Channels, 0, kStoredStates);
    EXPECT_EQ(ex.algorithm, kStoredStates);
    EXPECT_EQ(ex.channels[0].rule, CR::Stored);
    EXPECT_EQ(ex.channels[0].crossingSeconds, 390.0);
    EXPECT_EQ(SmootherName(ex.algorithm), "stored");
}

TEST(ChannelRules, AStateTheInputsDoNotGiveIsAMismatchNotAReason)
{
    // A flat channel stored as positive: the explanation must not invent a crossing.
    Sample sample = Smoothed(Line(20, 0), 0, 120);
    // Line(20, 0) never rises, so the smoother had left Negative here. Overwriting it makes the
    // stored state contradict the points.
    sample.States[0] = P;
    const Explanation ex = ExplainResult(&sample, sample.Channels, 0, 0);
    EXPECT_EQ(ex.channels[0].rule, CR::Mismatch);
    // Both sides of the contradiction are reported: `state` stays what the sample holds,
    // `recomputed` is what its points yield.
    EXPECT_EQ(ex.channels[0].state, P);
    EXPECT_EQ(ex.channels[0].recomputed, N);
    EXPECT_EQ(ex.channels[0].crossingSeconds, std::nullopt);
}

TEST(ChannelRules, ExplainingLeavesTheSampleAlone)
{
    const Sample sample = Smoothed(Logistic(80, 1200), 1, 0);
    // `sample` stays aside as the reference, and only the copy is handed to ExplainResult.
    Sample copy = sample;
    // Explained under the other smoother: the stored Y stay, the states disagree.
    const Explanation ex = ExplainResult(&copy, copy.Channels, 0, 0);
    EXPECT_EQ(copy, sample);
    // Under algorithm 0 the reported threshold is the sample's own, which Smoothed stored as 0.
    EXPECT_EQ(ex.channels[0].threshold, 0);
}

TEST(ChannelRules, WithoutPointsOrThresholdTheStatesAreStored)
{
    Sample sample = Smoothed(Line(20, 10), 0, 120);
    // Algorithm 0 cannot be judged without a threshold, so the explanation answers with
    // kStoredStates instead of the algorithm that was asked for.
    sample.Threshold.reset();
    EXPECT_EQ(ExplainResult(&sample, sample.Channels, 0, 0).algorithm, kStoredStates);
    // The threshold is still unset at this point, so the second call has neither threshold nor
    // points. Asking for algorithm 1 makes no difference to the fallback.
    sample.Points.reset();
    const Explanation ex = ExplainResult(&sample, sample.Channels, 0, 1);
    EXPECT_EQ(ex.algorithm, kStoredStates);
    EXPECT_EQ(ex.channels[0].rule, CR::Stored);
}

// Channel types, the four states and k, followed by the verdict rule, control and three-target
// figures they must lead to. The states are written directly, so no curve or threshold takes part.
struct VerdictCase {
    std::string name;
    ChannelTypeList types;
    std::array<SS, kChannels> states;
    int k;
    VerdictRule rule;
    ControlRule control;
    // Index of the control channel that came out positive. It is -1 both when no channel is a
    // control and when the control is not positive; `control` tells the two apart.
    int validChannel;
    // True when three channels carry Covid19, whatever k is. It therefore holds in the ThreeK0
    // cases too, although no agreement is asked for there.
    bool applies;
    // Counts positive Covid19 channels, even where `applies` is false: the case Positive expects
    // 1, while a lone positive FluA expects 0.
    int positives;
    // k + 1 where three channels share the target and k is above 0, so k = 1 needs 2 and k = 2
    // needs 3. Empty in the other cases, including three channels with k = 0.
    std::optional<int> needed;
    // True only when `positives` reaches `needed`. With `needed` empty it is false even if targets
    // were detected, as in ThreeK0EachListed.
    bool reported;
    // Marks positive channels that had no say in the verdict: one without a target, or another
    // target beside the three while k is above 0. A Covid19 positive that merely falls short of
    // `needed` is not marked, as ThreeK1OneIsNotEnough shows.
    std::array<bool, kChannels> ignored{};
};

class VerdictRules : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictRules, NameTheRuleControlAndThreeTargetFigures)
{
    const VerdictCase& c = GetParam();
    Sample sample;
    sample.States = c.states;
    const Explanation ex = ExplainVerdict(&sample, c.types, c.k);
    EXPECT_EQ(ex.rule, c.rule) << VerdictRuleName(ex.rule);
    // The explanation may not reach a verdict of its own: for the same input it has to equal
    // DetermineVerdict. The table therefore lists only the rule that leads there.
    EXPECT_EQ(ex.verdict, DetermineVerdict(&sample, c.types, c.k));
    EXPECT_EQ(ex.control.rule, c.control) << ControlRuleName(ex.control.rule);
    EXPECT_EQ(ex.control.validChannel, c.validChannel);
    EXPECT_EQ(ex.threeTarget.applies, c.applies);
    EXPECT_EQ(ex.threeTarget.k, c.k);
    EXPECT_EQ(ex.threeTarget.positives, c.positives);
    EXPECT_EQ(ex.threeTarget.needed, c.needed);
    EXPECT_EQ(ex.threeTarget.reported, c.reported);
    EXPECT_EQ(ex.ignoredPositive, c.ignored);
}

const ChannelTypeList kCovidIpc{CT::Covid19, CT::IPC, CT::none, CT::none};
const ChannelTypeList kThreeCovid{CT::Covid19, CT::Covid19, CT::Covid19, CT::IPC};
// Has no IPC, so cases with this list expect NoControlChannel, and the fourth channel is a target
// outside the group of three.
const ChannelTypeList kThreeCovidFlu{CT::Covid19, CT::Covid19, CT::Covid19, CT::FluA};
using VR = VerdictRule;
using CtR = ControlRule;

// Neighbouring cases change little at a time. The states {P, P, N, P} on three Covid19 channels
// are detected at k = 0, where one positive is enough, and at k = 1, where 2 of 2 needed agree,
// but not at k = 2, which needs 3. A positive FluA beside the three is reported at k = 0 and
// ignored at k = 1. ThreeK2ThreeAgree has a negative control and still expects TargetsDetected:
// the control matters only when nothing was detected.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictRules,
                         ::testing::Values(VerdictCase{"Positive",
                                                       kCovidIpc,
                                                       {P, P, N, N},
                                                       0,
                                                       VR::TargetsDetected,
                                                       CtR::ControlPositive,
                                                       1,
                                                       false,
                                                       1,
                                                       std::nullopt,
                                                       false},
                                           VerdictCase{"Negative",
                                                       kCovidIpc,
                                                       {N, P, N, N},
                                                       0,
                                                       VR::NothingDetectedControlValid,
                                                       CtR::ControlPositive,
                                                       1,
                                                       false,
                                                       0,
                                                       std::nullopt,
                                                       false},
                                           VerdictCase{"InvalidControl",
                                                       kCovidIpc,
                                                       {N, N, N, N},
                                                       0,
                                                       VR::NothingDetectedControlInvalid,
                                                       CtR::ControlNotPositive,
                                                       -1,
                                                       false,
                                                       0,
                                                       std::nullopt,
                                                       false},
                                           VerdictCase{"PositiveWithoutControl",
                                                       {CT::FluA, CT::none, CT::none, CT::none},
                                                       {P, N, N, N},
                                                       0,
                                                       VR::TargetsDetected,
                                                       CtR::NoControlChannel,
                                                       -1,
                                                       false,
                                                       0,
                                                       std::nullopt,
                                                       false},
                                           VerdictCase{"NoTargetPositiveIgnored",
                                                       {CT::none, CT::IPC, CT::none, CT::none},
                                                       {P, P, N, N},
                                                       0,
                                                       VR::NothingDetectedControlValid,
                                                       CtR::ControlPositive,
                                                       1,
                                                       false,
                                                       0,
                                                       std::nullopt,
                                                       false,
                                                       {true, false, false, false}},
                                           VerdictCase{"ThreeK0EachListed",
                                                       kThreeCovid,
                                                       {P, P, N, P},
                                                       0,
                                                       VR::TargetsDetected,
                                                       CtR::ControlPositive,
                                                       3,
                                                       true,
                                                       2,
                                                       std::nullopt,
                                                       false},
                                           VerdictCase{"ThreeK1TwoAgree",
                                                       kThreeCovid,
                                                       {P, P, N, P},
                                                       1,
                                                       VR::TargetsDetected,
                                                       CtR::ControlPositive,
                                                       3,
                                                       true,
                                                       2,
                                                       2,
                                                       true},
                                           VerdictCase{"ThreeK1OneIsNotEnough",
                                                       kThreeCovid,
                                                       {P, N, N, P},
                                                       1,
                                                       VR::NothingDetectedControlValid,
                                                       CtR::ControlPositive,
                                                       3,
                                                       true,
                                                       1,
                                                       2,
                                                       false},
                                           VerdictCase{"ThreeK2TwoAreNotEnough",
                                                       kThreeCovid,
                                                       {P, P, N, P},
                                                       2,
                                                       VR::NothingDetectedControlValid,
                                                       CtR::ControlPositive,
                                                       3,
                                                       true,
                                                       2,
                                                       3,
                                                       false},
                                           VerdictCase{"ThreeK2ThreeAgree",
                                                       kThreeCovid,
                                                       {P, P, P, N},
                                                       2,
                                                       VR::TargetsDetected,
                                                       CtR::ControlNotPositive,
                                                       -1,
                                                       true,
                                                       3,
                                                       3,
                                                       true},
                                           VerdictCase{"ThreeK1OtherTargetNotReported",
                                                       kThreeCovidFlu,
                                                       {N, N, N, P},
                                                       1,
                                                       VR::NothingDetectedControlInvalid,
                                                       CtR::NoControlChannel,
                                                       -1,
                                                       true,
                                                       0,
                                                       2,
                                                       false,
                                                       {false, false, false, true}},
                                           VerdictCase{"ThreeK0OtherTargetReported",
                                                       kThreeCovidFlu,
                                                       {N, N, N, P},
                                                       0,
                                                       VR::TargetsDetected,
                                                       CtR::NoControlChannel,
                                                       -1,
                                                       true,
                                                       0,
                                                       std::nullopt,
                                                       false}),
                         [](const auto& p) { return p.param.name; });

// A null sample has no states to judge, so ExplainResult must take the null pointer and still
// return a named rule with an Invalid verdict.
TEST(VerdictRules, NoSampleIsNamedAndInvalid)
{
    const Explanation ex = ExplainResult(nullptr, kCovidIpc, 0, 0);
    EXPECT_EQ(ex.rule, VerdictRule::NoSample);
    EXPECT_EQ(ex.verdict.kind, VerdictKind::Invalid);
}

} // namespace
} // namespace Quenrix
