/*
 * Checks the explanations given for a test result, first as lists of message keys and then as
 * rendered text. Made builds a run from target types and channel states, ExplainTestLines or
 * ExplainReviewedTest turns it into lines, and Keys reduces those to their keys so that wording
 * does not matter. The cases cover runs that ended early, one still in progress, a reviewed file
 * whose states are compared with an algorithm, and a finished run with three equal targets.
 * RenderLine and RenderLines then fill in parameters and translate.
 */
#include "records/ExplanationText.h"

#include "analysis/ChartSmooth.h"

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

constexpr auto P = SampleState::Positive;
constexpr auto N = SampleState::Negative;

// Index 0 of both arrays is the first channel. Fields not set here keep their defaults, so a test
// that needs points or a threshold adds them itself.
CompletedTests Made(std::array<AnalizType, 4> types, std::array<SampleState, 4> states,
                    TestStatus status = TestStatus::finished)
{
    CompletedTests t;
    t.status = status;
    std::tie(t.type1, t.type2, t.type3, t.type4) =
        std::tuple(types[0], types[1], types[2], types[3]);
    Sample s;
    s.States = states;
    t.sample = s;
    return t;
}

QStringList Keys(const std::vector<ExplanationLine>& lines)
{
    QStringList keys;
    for (const ExplanationLine& line : lines)
        keys << line.key;
    return keys;
}

TEST(ExplanationText, ARunThatDidNotCompleteIsExplainedByHowItEndedAlone)
{
    const std::array<AnalizType, 4> types{AnalizType::covid, AnalizType::IPC, AnalizType::none,
                                          AnalizType::none};
    // Two channels are positive in these runs, yet the way the run ended must be the sole line,
    // and ExplainTest must give no value.
    const std::pair<TestStatus, const char*> cases[] = {
        {TestStatus::user_aborted, "why.run.aborted"},
        {TestStatus::stopped, "why.run.aborted"},
        {TestStatus::error, "why.run.error"},
    };
    for (const auto& [status, key] : cases) {
        const CompletedTests test = Made(types, {P, P, N, N}, status);
        EXPECT_EQ(Keys(ExplainTestLines(test, 0, kRunSmoother)), QStringList{key}) << key;
        EXPECT_FALSE(ExplainTest(test, 0, kRunSmoother).has_value());
    }
}

TEST(ExplanationText, ARunInProgressExplainsItsPositiveChannelsButNoVerdict)
{
    // The fourth channel is positive but has no target, so it gets no line. That leaves the first
    // channel with its rule, and no verdict follows while the run goes on.
    const CompletedTests test =
        Made({AnalizType::covid, AnalizType::IPC, AnalizType::fluA, AnalizType::none}, {P, N, N, P},
             TestStatus::in_progress);
    const std::vector<ExplanationLine> lines = ExplainTestLines(test, 0, kStoredStates);
    EXPECT_EQ(Keys(lines), (QStringList{"why.run.inProgress", "why.channel", "why.rule.stored"}));
    EXPECT_EQ(lines[1].channel, 0);
}

TEST(ExplanationText, AFileUnderReviewIsExplainedByTheAlgorithmThatGivesItsStates)
{
    CompletedTests test = Made(
        {AnalizType::covid, AnalizType::IPC, AnalizType::none, AnalizType::none}, {P, P, N, N});
    Sample& s = *test.sample;
    s.Threshold = 120;
    // The first two channels climb by 10 per row, from 1000 to 1190, a rise of 190 against the
    // threshold of 120. The others stay flat at 1000.
    PointRows rows(20);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < kChannels; ++c)
            rows[r][c] = Point{double(r), 0, 1000.0 + (c < 2 ? 10.0 * r : 0.0)};
    }
    s.Points = rows;
    // Runs the smoother on the sample itself, so the states to be explained fit the algorithm
    // chosen by option 0.
    ChartSmoothQuest().Smooth(s.Points.Edit(), s.States, s.ThresholdTimes, 120, s.Channels);
    EXPECT_EQ(ExplainReviewedTest(test, 0, 0, true)[0].key, QStringLiteral("why.algorithm"));
    EXPECT_EQ(ExplainReviewedTest(test, 0, 0, true)[2].key,
              QStringLiteral("why.rule.aboveThreshold"));
    // The curve-shape algorithm calls these points invalid: the states are not its own.
    EXPECT_EQ(ExplainReviewedTest(test, 0, 1, true)[0].key, QStringLiteral("why.algorithm.stored"));
    // An archived run is explained as every run is smoothed, whatever the option says.
    EXPECT_EQ(ExplainReviewedTest(test, 0, 1, false)[2].key,
              QStringLiteral("why.rule.aboveThreshold"));
}

TEST(ExplanationText, ParametersAreFilledAndWordsTranslated)
{
    // Two of the three covid channels are positive, and the second argument below is the K of the
    // three-target rule. Unlike a run in progress, a finished one explains its negative channel
    // too.
    const CompletedTests test = Made(
        {AnalizType::covid, AnalizType::covid, AnalizType::covid, AnalizType::IPC}, {P, P, N, P});
    const std::vector<ExplanationLine> lines = ExplainTestLines(test, 1, kStoredStates);
    EXPECT_EQ(Keys(lines),
              (QStringList{"why.algorithm.stored", "why.channel", "why.rule.stored", "why.channel",
                           "why.rule.stored", "why.channel", "why.rule.stored", "why.channel",
                           "why.rule.stored", "why.control.positive", "why.three.reported",
                           "why.verdict.detected"}));
    // Message templates stay in English while other translated words come back in angle brackets.
    // This shows which words pass through the translator: the target and state of a channel do,
    // the covid in the three-target line does not.
    const Translator marked = [](const QString& key) {
        return key.startsWith(QStringLiteral("why.")) ? EnglishText(key)
                                                      : QStringLiteral("<%1>").arg(key);
    };
    // The text counts channels from 1, although the line stores them from 0.
    EXPECT_EQ(RenderLine(lines[1], marked), QStringLiteral("Channel 1 (<covid>): <positive>"));
    EXPECT_EQ(RenderLine(lines[10], marked),
              QStringLiteral("Three-target rule: K = 1, 2 of 3 covid channels positive, 2 "
                             "needed: covid reported once, no other target"));
    EXPECT_EQ(RenderLine(lines[11], EnglishTranslator()),
              QStringLiteral("Verdict: positive, detected: SARS-CoV-2"));
    // Twelve lines are joined by eleven breaks, with none at the end.
    EXPECT_EQ(RenderLines(lines, EnglishTranslator()).count(u'\n'), 11);
}

} // namespace
} // namespace Quenrix
