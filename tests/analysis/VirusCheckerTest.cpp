/*
 * Checks how the four channel states and types of one sample become a verdict, and how that
 * verdict is encoded for display and export. A parameterized table sends the same inputs through
 * DetermineVerdict and CheckIfIsVirus, so both must agree on validity and detected targets. The
 * remaining tests cover the mappings around the verdict: per-channel results, numeric codes, badge
 * codes, target keys and type names. Several output arguments are seeded with wrong content first,
 * so a function that leaves them unwritten fails.
 */
#include "analysis/VirusChecker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quenrix {
namespace {

using CT = ChannelType;
using SS = SampleState;

// Sets the states alone, in channel order 0 to 3; the other fields keep their defaults, since no
// case here varies them.
Sample WithStates(SS s0, SS s1, SS s2, SS s3)
{
    Sample sample;
    sample.States = {s0, s1, s2, s3};
    return sample;
}

// One row of the verdict table, inputs first and expected results after them. The name becomes
// part of the gtest name, so it must be unique in the table and use only letters, digits and
// underscores.
struct VerdictCase {
    std::string name;
    ChannelTypeList types;
    std::array<SS, kChannels> states;
    // Selects how three or more covid channels are combined: 0 lists each positive one, 1 needs
    // two positives, 2 needs three, and -1 reports nothing. With only two covid channels the
    // general rule applies instead.
    int threeCovid;
    bool isValid;
    std::vector<CT> detected;
    // Positive as soon as anything is detected, even when isValid is false; otherwise a valid
    // sample is Negative and an invalid one is Invalid.
    VerdictKind kind;
};

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, DetectedValidityAndKind)
{
    const VerdictCase& c = GetParam();
    const Sample sample = WithStates(c.states[0], c.states[1], c.states[2], c.states[3]);
    const Verdict v = DetermineVerdict(&sample, c.types, c.threeCovid);
    EXPECT_EQ(v.isValid, c.isValid);
    EXPECT_EQ(v.detected, c.detected);
    EXPECT_EQ(v.kind, c.kind);

    // Starts as the opposite of the expected value, so the check below passes only if the call
    // writes it.
    bool isValid = !c.isValid;
    std::vector<CT> list{CT::MG}; // stale content must be replaced
    VirusChecker::CheckIfIsVirus(&sample, c.types[0], c.types[1], c.types[2], c.types[3],
                                 c.threeCovid, isValid, list);
    EXPECT_EQ(isValid, c.isValid);
    EXPECT_EQ(list, c.detected);
}

// The two none channels must not count: with {N, P, P, P} their positives are ignored and the
// verdict stays Negative.
const ChannelTypeList kCovidIpc{CT::Covid19, CT::IPC, CT::none, CT::none};
const ChannelTypeList kThreeCovid{CT::Covid19, CT::Covid19, CT::Covid19, CT::IPC};
// Two covid channels are one short of the combined rule, so {P, N, P, P} lists Covid19 and FluA
// separately even with threeCovid at 1.
const ChannelTypeList kTwoCovidFlu{CT::Covid19, CT::Covid19, CT::FluA, CT::IPC};
constexpr SS P = SS::Positive;
constexpr SS N = SS::Negative;
constexpr SS I = SS::Invalid;

// Validity follows a Positive state on an IPC channel, so {P, N} on covid and IPC is not valid yet
// still detects covid. For kThreeCovid under value 1, {P, N, P, P} has two covid positives and
// lists Covid19 once, while {N, N, P, P} has one and lists nothing, giving Negative because the
// control is positive. FourCovidRule1 has no IPC channel, hence isValid is false although the kind
// is Positive.
INSTANTIATE_TEST_SUITE_P(
    Examples, Verdicts,
    ::testing::Values(
        VerdictCase{"CovidAndControlPositive",
                    kCovidIpc,
                    {P, P, I, I},
                    0,
                    true,
                    {CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"NothingPositiveIsInvalid",
                    kCovidIpc,
                    {N, N, I, I},
                    0,
                    false,
                    {},
                    VerdictKind::Invalid},
        VerdictCase{
            "OnlyControlIsNegative", kCovidIpc, {N, P, I, I}, 0, true, {}, VerdictKind::Negative},
        VerdictCase{
            "NoneChannelIgnored", kCovidIpc, {N, P, P, P}, 0, true, {}, VerdictKind::Negative},
        VerdictCase{"PositiveWithoutControlStillPositive",
                    kCovidIpc,
                    {P, N, I, I},
                    0,
                    false,
                    {CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"ValidStateIsNotPositive",
                    kCovidIpc,
                    {SS::Valid, SS::IPC_Valid, I, I},
                    0,
                    false,
                    {},
                    VerdictKind::Invalid},
        VerdictCase{"ChannelOrderKept",
                    {CT::MG, CT::FluB, CT::IPC, CT::GBS},
                    {P, P, P, P},
                    0,
                    true,
                    {CT::MG, CT::FluB, CT::GBS},
                    VerdictKind::Positive},
        VerdictCase{"ThreeCovidRule1TwoPositive",
                    kThreeCovid,
                    {P, N, P, P},
                    1,
                    true,
                    {CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"ThreeCovidRule1OnePositive",
                    kThreeCovid,
                    {N, N, P, P},
                    1,
                    true,
                    {},
                    VerdictKind::Negative},
        VerdictCase{"ThreeCovidRule2TwoPositive",
                    kThreeCovid,
                    {P, P, N, P},
                    2,
                    true,
                    {},
                    VerdictKind::Negative},
        VerdictCase{"ThreeCovidRule2ThreePositive",
                    kThreeCovid,
                    {P, P, P, N},
                    2,
                    false,
                    {CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"ThreeCovidRuleOffListsEach",
                    kThreeCovid,
                    {P, P, P, P},
                    0,
                    true,
                    {CT::Covid19, CT::Covid19, CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"ThreeCovidRuleOtherValueReportsNothing",
                    kThreeCovid,
                    {P, P, P, P},
                    -1,
                    true,
                    {},
                    VerdictKind::Negative},
        VerdictCase{"FourCovidRule1",
                    {CT::Covid19, CT::Covid19, CT::Covid19, CT::Covid19},
                    {P, P, N, N},
                    1,
                    false,
                    {CT::Covid19},
                    VerdictKind::Positive},
        VerdictCase{"TwoCovidIsGeneralRule",
                    kTwoCovidFlu,
                    {P, N, P, P},
                    1,
                    true,
                    {CT::Covid19, CT::FluA},
                    VerdictKind::Positive}),
    [](const auto& p) { return p.param.name; });

TEST(VirusChecker, NoSampleIsEmptyVerdictShownAsInvalid)
{
    bool isValid = true;
    std::vector<CT> list{CT::FluA};
    // Even with a control type on each channel, a null sample has no positive control, so the
    // result is not valid and the old list content is dropped.
    VirusChecker::CheckIfIsVirus(nullptr, CT::IPC, CT::IPC, CT::IPC, CT::IPC, 0, isValid, list);
    EXPECT_FALSE(isValid);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(DetermineVerdict(nullptr, kCovidIpc, 0).kind, VerdictKind::Invalid);
}

TEST(VirusChecker, ChannelResultForLis)
{
    // Only Positive yields "1"; Valid and IPC_Valid yield "0" just as Negative does.
    const Sample sample = WithStates(P, N, SS::Valid, SS::IPC_Valid);
    const std::vector<std::string> expected{"1", "0", "0", "0"};
    for (int c = 0; c < kChannels; ++c) {
        std::string res = "x";
        VirusChecker::GetChannelResultForLIS(&sample, c, res);
        EXPECT_EQ(res, expected[c]) << c;
    }
    std::string res = "x";
    VirusChecker::GetChannelResultForLIS(nullptr, 0, res);
    EXPECT_EQ(res, "0");
    // Index 4 is one past the last channel and gives "0", the same answer as a null sample.
    VirusChecker::GetChannelResultForLIS(&sample, 4, res);
    EXPECT_EQ(res, "0");
}

TEST(CovidNumberDetector, ThreeOrMoreCovidChannels)
{
    EXPECT_TRUE(CovidNumberDetector::IsThreeCovid(kThreeCovid));
    // Four covid channels also count: the test is for at least three, not exactly three.
    EXPECT_TRUE(
        CovidNumberDetector::IsThreeCovid({CT::Covid19, CT::Covid19, CT::Covid19, CT::Covid19}));
    EXPECT_FALSE(CovidNumberDetector::IsThreeCovid(kTwoCovidFlu));
    EXPECT_FALSE(CovidNumberDetector::IsThreeCovid(kCovidIpc));
}

TEST(ChannelResultCode, ByState)
{
    // Unknown, None and a value outside the enum (42) share code 0, so a reader of the code cannot
    // tell them apart.
    const std::vector<std::pair<SS, int>> table{
        {SS::Negative, 1},    {SS::Positive, 2},       {SS::Valid, 4},     {SS::Invalid, 3},
        {SS::Unknown, 0},     {SS::None, 0},           {SS::IPC_Valid, 5}, {SS::IPC_Invalid, 6},
        {SS::IPC_Unknown, 7}, {static_cast<SS>(42), 0}};
    for (const auto& [state, code] : table)
        EXPECT_EQ(ChannelResultCode(state), code) << static_cast<int>(state);
}

TEST(ArchiveBadgeCode, PositiveNegativeInvalidAndNoSample)
{
    const Sample pos = WithStates(P, P, I, I);
    const Sample neg = WithStates(N, P, I, I);
    const Sample inv = WithStates(N, N, I, I);
    EXPECT_EQ(ArchiveBadgeCode(&pos, kCovidIpc, 0), 2);
    EXPECT_EQ(ArchiveBadgeCode(&neg, kCovidIpc, 0), 1);
    EXPECT_EQ(ArchiveBadgeCode(&inv, kCovidIpc, 0), 3);
    // A missing sample gets the negative code 1 here, whereas DetermineVerdict calls the same
    // input Invalid. Changing one does not have to change the other.
    EXPECT_EQ(ArchiveBadgeCode(nullptr, kCovidIpc, 0), 1);
}

TEST(VerdictName, ThreeWords)
{
    EXPECT_EQ(VerdictName(VerdictKind::Positive), "positive");
    EXPECT_EQ(VerdictName(VerdictKind::Negative), "negative");
    EXPECT_EQ(VerdictName(VerdictKind::Invalid), "invalid");
}

TEST(DetectedTargetKeys, FixedOrderNotChannelOrder)
{
    // The input order is MG, FluB, covid twice, CT; the keys come back in the fixed order and the
    // repeated covid yields a single key. The mixed endings "plus" and "Plus" are part of the
    // expected keys.
    EXPECT_EQ(DetectedTargetKeys({CT::MG, CT::FluB, CT::Covid19, CT::Covid19, CT::CT}),
              (std::vector<std::string_view>{"covid19plus", "fluBplus", "ctPlus", "MGPlus"}));
    EXPECT_EQ(DetectedTargetKeys({CT::NG, CT::MTB, CT::GBS, CT::FluA}),
              (std::vector<std::string_view>{"fluAplus", "GBSPlus", "ngPlus", "mtbPlus"}));
    EXPECT_TRUE(DetectedTargetKeys({}).empty());
}

TEST(TypeName, NamesAndReverse)
{
    const std::vector<std::pair<CT, std::string_view>> table{
        {CT::none, "none"}, {CT::FluA, "fluA"}, {CT::FluB, "fluB"}, {CT::Covid19, "covid"},
        {CT::IPC, "IPC"},   {CT::GBS, "GBS"},   {CT::CT, "CT"},     {CT::NG, "NG"},
        {CT::MTB, "MTB"},   {CT::MG, "MG"}};
    for (const auto& [type, name] : table) {
        EXPECT_EQ(TypeName(type), name);
        EXPECT_EQ(TypeFromName(name), type);
    }
    // An enum value outside the table falls back to "none", but the reverse lookup reports an
    // unknown name as nullopt, so the two can be told apart. Names are matched case-sensitively:
    // "covid" is found and "Covid" is not.
    EXPECT_EQ(TypeName(static_cast<CT>(17)), "none");
    EXPECT_EQ(TypeFromName("Covid"), std::nullopt);
    EXPECT_EQ(TypeFromName("ipc"), std::nullopt);
    EXPECT_EQ(TypeFromName(""), std::nullopt);
}

} // namespace
} // namespace Quenrix
