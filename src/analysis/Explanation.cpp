/*
 * Explains a result by deriving it again and naming the rule behind each part. ExplainVerdict
 * covers the verdict, the control channel and the three-target rule from the states alone.
 * ExplainResult builds on it: it fills each channel with stored facts, then replaces them by
 * running the threshold or curve-shape decision again on the raw points. Last, it compares the
 * recomputed states with the given ones and marks differences as mismatches. The sample is only
 * read, and the name functions at the end turn the rules into text.
 */
#include "analysis/Explanation.h"

#include "analysis/ChartSmooth.h"
#include "analysis/GraphProcessing.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Quenrix {

namespace {

// Must agree with the half-minute rows ChartSmoothQuest assumes, or run length and crossing time
// would be on different scales.
constexpr double kSecondsPerRow = 30.0;

// Reads the time as a duration counted from tick zero, not as a calendar date.
double Seconds(const DateTimeOffset& time)
{
    return static_cast<double>(time.UtcTicks()) / static_cast<double>(DateTime::TicksPerSecond);
}

// Starting from the first row rather than 0 keeps the true maximum of an all-negative curve: -5
// and -2 give -2. An empty grid gives 0.
double ColumnMaximum(const PointRows& rows, int c)
{
    double best = 0;
    bool first = true;
    for (const PointRow& row : rows) {
        if (first || row[c].Y > best)
            best = row[c].Y;
        first = false;
    }
    return best;
}

// Takes X of channel 0 in the last row as the time for all channels; X = 80 gives 2400 seconds.
double RunSeconds(const PointRows& rows)
{
    return rows.empty() ? 0.0 : rows.back()[0].X * kSecondsPerRow;
}

// The facts of the states as they stand (no smoother to ask again).
void StoredFacts(const Sample& sample, ChannelExplanation& e)
{
    if (sample.Points) {
        e.curveMaximum = ColumnMaximum(*sample.Points, e.channel);
        e.runSeconds = RunSeconds(*sample.Points);
    }
    const auto& time = sample.ThresholdTimes[e.channel];
    // The state is checked as well because ChartSmoothQuest also stores a time, second 0, for
    // channels that did not cross.
    if (e.state == SampleState::Positive && time)
        e.crossingSeconds = Seconds(*time);
    // Equal by definition here, so a channel that gets no further than these facts cannot end up
    // as Mismatch.
    e.recomputed = e.state;
}

// Dereferences both Points and Threshold, so the caller must have checked that they are present.
void ThresholdFacts(const Sample& sample, std::array<ChannelExplanation, kChannels>& channels)
{
    // Decided again on a copy: the stored Y may come from another smoother.
    PointRows rows = *sample.Points;
    SampleStates states{};
    ThresholdTimes times{};
    ChartSmoothQuest().Smooth(rows, states, times, *sample.Threshold, sample.Channels);
    for (ChannelExplanation& e : channels) {
        const int c = e.channel;
        e.threshold = *sample.Threshold;
        e.curveMaximum = ColumnMaximum(rows, c);
        e.runSeconds = RunSeconds(rows);
        e.recomputed = states[c];
        // StoredFacts may have left a crossing from the stored state; it must not survive when the
        // new run finds none.
        e.crossingSeconds.reset();
        if (states[c] == SampleState::Positive && times[c])
            e.crossingSeconds = Seconds(*times[c]);
        // NoTarget stays, since a channel without a target is not interpreted whatever its curve
        // does.
        if (e.rule != ChannelRule::NoTarget)
            e.rule = states[c] == SampleState::Positive ? ChannelRule::AboveThreshold
                                                        : ChannelRule::NotAboveThreshold;
    }
}

// The order of the tests matters. A crossing of 599 is early, 600 to 2400 is in the window and
// 2401 is late. Without a crossing, a run of 900 seconds is ShortRun before its slope is looked
// at; a run of 1500 seconds goes on to the last test.
ChannelRule ShapeRule(int cross, float lateSlope, double runSeconds)
{
    using namespace ShapeLimits;
    if (cross <= 0 && runSeconds <= kShortRun)
        return ChannelRule::ShortRun;
    if (cross > kLatestCrossing)
        return ChannelRule::CrossingLate;
    if (cross >= 1 && cross < kEarliestCrossing)
        return ChannelRule::CrossingEarly;
    if (cross >= kEarliestCrossing)
        return ChannelRule::CrossingInWindow;
    // What arrives here has no crossing and ran longer than kShortRun. A negative cross counts as
    // flat even if the late slope is positive.
    return cross == 0 && lateSlope > 0.0f ? ChannelRule::NoCrossingRising
                                          : ChannelRule::NoCrossingFlat;
}

// Runs the same filtering with the same parameters as ChartSmoothMath, so the states can be
// compared. It works from RawY into local buffers, so unlike ThresholdFacts it needs no copy of
// the grid.
void ShapeFacts(const Sample& sample, std::array<ChannelExplanation, kChannels>& channels)
{
    using namespace MathSmoothing;
    const PointRows& rows = *sample.Points;
    std::vector<float> raw(rows.size());
    std::vector<float> x;
    std::vector<float> filtered;
    for (ChannelExplanation& e : channels) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            raw[r] = static_cast<float>(rows[r][e.channel].RawY);
        int cross = 0;
        int result = 0;
        float lateSlope = 0;
        GraphProcessing::filtering(raw, x, filtered, cross, result, kMathThreshold, kMathNorm,
                                   kMathGaussWindow, kMathPeriodSeconds, lateSlope);
        const double maximum =
            filtered.empty()
                ? 0.0
                : static_cast<double>(*std::max_element(filtered.begin(), filtered.end()));
        e.curveMaximum = maximum;
        e.lateSlope = lateSlope;
        // Replaces the run time from StoredFacts with the end of the filter's own time axis. It
        // has to be set before ShapeRule reads it below.
        e.runSeconds = x.empty() ? 0.0 : static_cast<double>(x.back());
        // A maximum of exactly kCrossingFloor still counts as below the floor.
        e.belowFloor = !(maximum > ShapeLimits::kCrossingFloor);
        e.crossingSeconds.reset();
        // Zero and negative values mean no crossing, so they are not turned into a time.
        if (cross > 0)
            e.crossingSeconds = cross;
        e.recomputed = result == 0   ? SampleState::Negative
                       : result == 1 ? SampleState::Positive
                                     : SampleState::Invalid;
        if (e.rule != ChannelRule::NoTarget)
            e.rule = ShapeRule(cross, lateSlope, e.runSeconds);
    }
}

} // namespace

// Numbers outside the list, kStoredStates among them, give version 0.
int SmootherVersion(int algorithm)
{
    return algorithm >= 0 && algorithm < kSmootherCount ? 1 : 0;
}

std::string_view SmootherName(int algorithm)
{
    switch (algorithm) {
    case 0:
        return "ChartSmoothQuest";
    case 1:
        return "ChartSmoothMath";
    case 2:
        return "ChartSmoothAverage";
    default:
        return "stored";
    }
}

// Works without a sample too: the verdict, targets, control flags and K are still filled in, while
// the rule keeps its default NoSample.
Explanation ExplainVerdict(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew)
{
    Explanation ex;
    ex.verdict = DetermineVerdict(sample, types, isThreeCovidNew);
    for (int c = 0; c < kChannels; ++c) {
        ex.channels[c].channel = c;
        ex.channels[c].type = types[c];
        ex.control.isControl[c] = types[c] == ChannelType::IPC;
    }
    ThreeTargetExplanation& three = ex.threeTarget;
    three.k = isThreeCovidNew;
    three.applies = CovidNumberDetector::IsThreeCovid(types);
    // K = 1 needs 2 positive channels and K = 2 needs 3. For other values `needed` stays empty.
    if (isThreeCovidNew == 1 || isThreeCovidNew == 2)
        three.needed = isThreeCovidNew + 1;
    if (sample == nullptr)
        return ex;

    const auto& states = sample->States;
    bool anyControl = false;
    for (int c = 0; c < kChannels; ++c) {
        ex.channels[c].state = states[c];
        ex.channels[c].recomputed = states[c];
        ex.channels[c].rule =
            types[c] == ChannelType::none ? ChannelRule::NoTarget : ChannelRule::Stored;
        const bool positive = states[c] == SampleState::Positive;
        if (types[c] == ChannelType::IPC) {
            anyControl = true;
            // The check for a negative index keeps the first positive control channel when several
            // are positive.
            if (positive && ex.control.validChannel < 0)
                ex.control.validChannel = c;
        }
        if (types[c] == ChannelType::Covid19) {
            ++three.covidChannels;
            if (positive)
                ++three.positives;
        }
    }
    ex.control.rule = ex.control.validChannel >= 0 ? ControlRule::ControlPositive
                      : anyControl                 ? ControlRule::ControlNotPositive
                                                   : ControlRule::NoControlChannel;

    // K = 0 switches the rule off even when the targets would qualify for it.
    const bool ruleDecides = three.applies && isThreeCovidNew != 0;
    three.reported = ruleDecides && !ex.verdict.detected.empty();
    for (int c = 0; c < kChannels; ++c) {
        // A positive control is expected and does not count as ignored. With the three-target rule
        // deciding, a positive channel of another target does.
        if (states[c] != SampleState::Positive || types[c] == ChannelType::IPC)
            continue;
        ex.ignoredPositive[c] =
            types[c] == ChannelType::none || (ruleDecides && types[c] != ChannelType::Covid19);
    }

    // Detected targets come first, so the validity of the control only chooses between the two
    // rules for an empty result.
    if (!ex.verdict.detected.empty())
        ex.rule = VerdictRule::TargetsDetected;
    else
        ex.rule = ex.verdict.isValid ? VerdictRule::NothingDetectedControlValid
                                     : VerdictRule::NothingDetectedControlInvalid;
    return ex;
}

// Unknown algorithm numbers are treated as stored states. The facts are laid down in layers:
// StoredFacts runs first for every channel, and the branch for the algorithm then overwrites what
// it can derive itself.
Explanation ExplainResult(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew,
                          int algorithm)
{
    Explanation ex = ExplainVerdict(sample, types, isThreeCovidNew);
    const bool known = algorithm >= 0 && algorithm < kSmootherCount;
    ex.algorithm = known ? algorithm : kStoredStates;
    ex.algorithmVersion = SmootherVersion(ex.algorithm);
    if (sample == nullptr)
        return ex;

    for (ChannelExplanation& e : ex.channels)
        StoredFacts(*sample, e);
    // The threshold-crossing smoother cannot run without its threshold, nor any without points.
    const bool decidable = sample->Points && !sample->Points->empty()
                           && (ex.algorithm != 0 || sample->Threshold.has_value());
    if (ex.algorithm == 0 && decidable) {
        ThresholdFacts(*sample, ex.channels);
    } else if (ex.algorithm == 1 && decidable) {
        ShapeFacts(*sample, ex.channels);
    } else if (ex.algorithm == 2) {
        // The pairwise mean decides no states, so the stored facts stand and just the rule
        // changes.
        for (ChannelExplanation& e : ex.channels) {
            if (e.rule != ChannelRule::NoTarget)
                e.rule = ChannelRule::Kept;
        }
    } else if (ex.algorithm != kStoredStates) {
        // Reached when algorithm 0 or 1 lacks its inputs, for example algorithm 0 without a
        // threshold. The explanation then reports itself as stored, matching the facts it holds.
        ex.algorithm = kStoredStates;
        ex.algorithmVersion = 0;
    }
    for (ChannelExplanation& e : ex.channels) {
        // An explanation never contradicts the result it stands beside.
        if (e.rule != ChannelRule::NoTarget && e.recomputed != e.state)
            e.rule = ChannelRule::Mismatch;
    }
    return ex;
}

// The switch has no default, so a compiler can warn about an enumerator without a name. The final
// return covers values outside the enum.
std::string_view ChannelRuleName(ChannelRule rule)
{
    switch (rule) {
    case ChannelRule::NoTarget:
        return "noTarget";
    case ChannelRule::Stored:
        return "stored";
    case ChannelRule::Kept:
        return "kept";
    case ChannelRule::Mismatch:
        return "mismatch";
    case ChannelRule::AboveThreshold:
        return "aboveThreshold";
    case ChannelRule::NotAboveThreshold:
        return "notAboveThreshold";
    case ChannelRule::ShortRun:
        return "shortRun";
    case ChannelRule::CrossingEarly:
        return "crossingEarly";
    case ChannelRule::CrossingInWindow:
        return "crossingInWindow";
    case ChannelRule::CrossingLate:
        return "crossingLate";
    case ChannelRule::NoCrossingRising:
        return "noCrossingRising";
    case ChannelRule::NoCrossingFlat:
        return "noCrossingFlat";
    }
    return "stored";
}

std::string_view ControlRuleName(ControlRule rule)
{
    switch (rule) {
    case ControlRule::NoControlChannel:
        return "noControlChannel";
    case ControlRule::ControlPositive:
        return "controlPositive";
    case ControlRule::ControlNotPositive:
        return "controlNotPositive";
    }
    return "noControlChannel";
}

// Falls back to the name of VerdictRule's default value, NoSample.
std::string_view VerdictRuleName(VerdictRule rule)
{
    switch (rule) {
    case VerdictRule::TargetsDetected:
        return "targetsDetected";
    case VerdictRule::NothingDetectedControlValid:
        return "nothingDetectedControlValid";
    case VerdictRule::NothingDetectedControlInvalid:
        return "nothingDetectedControlInvalid";
    case VerdictRule::NoSample:
        return "noSample";
    }
    return "noSample";
}

} // namespace Quenrix
