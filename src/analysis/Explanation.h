#pragma once

#include "analysis/Sample.h"
#include "analysis/VirusChecker.h"

#include <array>
#include <optional>
#include <string_view>

// Why a test reads as it does: for each channel the facts its smoother decided the state with,
// and for the verdict the control channel and the three-target rule. Computed on demand from
// the same inputs the result came from (the raw points, the threshold, the targets, the rule
// K), never stored and never on the supervision's path; the verdict it carries is
// DetermineVerdict's. Used by the "Why this result?" panels, the certificate's second page,
// `quenrix-cli analyze --explain` and the standard exports. Pure; no I/O.
namespace Quenrix {

// The smoother that produced the states: 0, 1 or 2 as the workspace numbers them, or
// kStoredStates for a sample shown as stored (a .qxd file is not smoothed again).
inline constexpr int kStoredStates = -1;

// The version of each smoother's decision rules; raised whenever a smoother would decide a
// curve differently, so an explanation says which rules a stored result was made with.
int SmootherVersion(int algorithm);
// "ChartSmoothQuest", "ChartSmoothMath", "ChartSmoothAverage", or "stored".
std::string_view SmootherName(int algorithm);

// The limits of the curve-shape rules, in seconds of assay time unless noted.
namespace ShapeLimits {
inline constexpr int kEarliestCrossing = 600;
inline constexpr int kLatestCrossing = 2400;
inline constexpr int kShortRun = 1000;
inline constexpr double kCrossingFloor = 0.3; // normalised curve maximum
} // namespace ShapeLimits

// The rule that decided one channel's state.
enum class ChannelRule {
    NoTarget,       // no target on the channel: not interpreted
    Stored,         // the state as the file holds it (no smoother ran)
    Kept,           // the smoother keeps the states it was given (pairwise mean)
    Mismatch,       // the inputs do not give the stored state again
    AboveThreshold, // threshold crossing: the sustained rise exceeded the threshold
    NotAboveThreshold,
    ShortRun,      // curve shape: no crossing in a run of at most kShortRun seconds
    CrossingEarly, // crossing before kEarliestCrossing
    CrossingInWindow,
    CrossingLate,     // crossing after kLatestCrossing
    NoCrossingRising, // no crossing but still rising late in the run
    NoCrossingFlat,
};

struct ChannelExplanation {
    int channel = 0;
    ChannelType type = ChannelType::none;
    SampleState state = SampleState::Invalid; // as the result has it
    ChannelRule rule = ChannelRule::NoTarget;
    std::optional<double> crossingSeconds; // nullopt: no crossing
    double curveMaximum = 0; // of the smoothed curve (counts, or normalised for shape)
    double threshold = 0;    // threshold crossing: the sample's threshold
    double lateSlope = 0;    // curve shape: the steepest late slope (per second)
    double runSeconds = 0;   // the time of the last measurement
    bool belowFloor = false; // curve shape: the maximum never reached kCrossingFloor
    // The state the inputs give again (differs from `state` only for Mismatch).
    SampleState recomputed = SampleState::Invalid;

    friend bool operator==(const ChannelExplanation&, const ChannelExplanation&) = default;
};

enum class ControlRule {
    NoControlChannel, // no channel carries the internal control
    ControlPositive,  // the control channel `validChannel` is positive: the run is valid
    ControlNotPositive,
};

struct ControlExplanation {
    ControlRule rule = ControlRule::NoControlChannel;
    std::array<bool, kChannels> isControl{}; // channels of type IPC
    int validChannel = -1;                   // the first positive control channel

    friend bool operator==(const ControlExplanation&, const ControlExplanation&) = default;
};

// The three-target rule: with three or more covid channels and K non-zero, covid is reported
// once when more than K of them agree, and no other target is reported.
struct ThreeTargetExplanation {
    bool applies = false; // three or more covid channels
    int k = 0;
    int covidChannels = 0;
    int positives = 0;
    std::optional<int> needed; // positive covid channels needed (K + 1); nullopt: never
    bool reported = false;     // covid was reported through the rule

    friend bool operator==(const ThreeTargetExplanation&, const ThreeTargetExplanation&) = default;
};

enum class VerdictRule {
    TargetsDetected,
    NothingDetectedControlValid,
    NothingDetectedControlInvalid,
    NoSample,
};

struct Explanation {
    int algorithm = kStoredStates;
    int algorithmVersion = 0;
    std::array<ChannelExplanation, kChannels> channels{};
    ControlExplanation control;
    ThreeTargetExplanation threeTarget;
    VerdictRule rule = VerdictRule::NoSample;
    Verdict verdict;
    // Positive channels the verdict leaves out: no target, or another target while the
    // three-target rule decides.
    std::array<bool, kChannels> ignoredPositive{};

    friend bool operator==(const Explanation&, const Explanation&) = default;
};

// The verdict's part alone, from the channel states and targets.
Explanation ExplainVerdict(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew);

// Everything: the verdict's part and each channel's facts under smoother `algorithm` (or
// kStoredStates). `sample` holds the states as the result has them; its raw points and
// threshold are the inputs the facts are derived from again.
Explanation ExplainResult(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew,
                          int algorithm);

std::string_view ChannelRuleName(ChannelRule rule);
std::string_view ControlRuleName(ControlRule rule);
std::string_view VerdictRuleName(VerdictRule rule);

} // namespace Quenrix
