/*
 * Derives detected targets, a verdict and result codes from the channel states of a sample.
 * CheckIfIsVirus takes validity from the IPC channel and detections from the other positive
 * channels; DetermineVerdict turns both into one kind, and ArchiveBadgeCode maps that kind to a
 * number, so a change to the detection rule reaches all three. Channel types come in as arguments,
 * and Sample::Channels is not read. The remaining functions are stateless lookups.
 */
#include "analysis/VirusChecker.h"

#include <utility>

namespace Quenrix {

namespace {

struct TypeNameEntry {
    ChannelType type;
    std::string_view name;
};

// Read in both directions, by TypeName and TypeFromName, so types and names must each stay unique.
// A type without an entry would be written as "none" and read back as that.
constexpr std::array<TypeNameEntry, 10> kTypeNames{{
    {ChannelType::none, "none"},
    {ChannelType::FluA, "fluA"},
    {ChannelType::FluB, "fluB"},
    {ChannelType::Covid19, "covid"},
    {ChannelType::IPC, "IPC"},
    {ChannelType::GBS, "GBS"},
    {ChannelType::CT, "CT"},
    {ChannelType::NG, "NG"},
    {ChannelType::MTB, "MTB"},
    {ChannelType::MG, "MG"},
}};

// Display order of the detected-target lines, independent of the channel order.
constexpr std::array<std::pair<ChannelType, std::string_view>, 8> kTargetKeys{{
    {ChannelType::Covid19, "covid19plus"},
    {ChannelType::FluA, "fluAplus"},
    {ChannelType::FluB, "fluBplus"},
    {ChannelType::GBS, "GBSPlus"},
    {ChannelType::CT, "ctPlus"},
    {ChannelType::NG, "ngPlus"},
    {ChannelType::MTB, "mtbPlus"},
    {ChannelType::MG, "MGPlus"},
}};

} // namespace

bool CovidNumberDetector::IsThreeCovid(const ChannelTypeList& types)
{
    int covid = 0;
    for (ChannelType t : types) {
        if (t == ChannelType::Covid19)
            ++covid;
    }
    // Four covid channels qualify as well.
    return covid >= 3;
}

void VirusChecker::CheckIfIsVirus(const Sample* sample, ChannelType type1, ChannelType type2,
                                  ChannelType type3, ChannelType type4, int isThreeCovidNew,
                                  bool& isValid, std::vector<ChannelType>& virusList)
{
    // Outputs are reset first, so a null sample gives not valid with an empty list, and a reused
    // list keeps nothing from an earlier call.
    isValid = false;
    virusList.clear();
    if (sample == nullptr)
        return;

    const ChannelTypeList types{type1, type2, type3, type4};
    const bool three = CovidNumberDetector::IsThreeCovid(types);
    const auto& states = sample->States;

    // Validity is settled apart from the detections: without a positive IPC channel it stays false
    // even when targets are found.
    for (int c = 0; c < kChannels; ++c) {
        if (types[c] == ChannelType::IPC && states[c] == SampleState::Positive)
            isValid = true;
    }

    // Mode 1 needs at least two positive covid channels and mode 2 at least three; other nonzero
    // modes report nothing. Two positives therefore give one Covid19 entry in mode 1 and none in
    // mode 2. The return bypasses the per-channel loop, so a fourth channel of another type is not
    // listed here.
    if (three && isThreeCovidNew != 0) {
        // Several covid channels must agree before covid is reported, and then only once.
        if (isThreeCovidNew > 0) {
            int positives = 0;
            for (int c = 0; c < kChannels; ++c) {
                if (types[c] == ChannelType::Covid19 && states[c] == SampleState::Positive)
                    ++positives;
            }
            if ((isThreeCovidNew == 2 && positives > 2) || (isThreeCovidNew == 1 && positives > 1))
                virusList.push_back(ChannelType::Covid19);
        }
        return;
    }

    // Each positive channel adds its own entry, so in mode 0 three positive covid channels list
    // Covid19 three times.
    for (int c = 0; c < kChannels; ++c) {
        if (types[c] != ChannelType::none && types[c] != ChannelType::IPC
            && states[c] == SampleState::Positive)
            virusList.push_back(types[c]);
    }
}

void VirusChecker::GetChannelResultForLIS(const Sample* sample, int channel, std::string& res)
{
    // The null and range checks must precede the array access. A missing sample or a channel
    // outside 0..3 yields '0', the same as a channel that is not positive.
    const bool positive = sample != nullptr && channel >= 0 && channel < kChannels
                          && sample->States[channel] == SampleState::Positive;
    // One character assigned directly: GCC 12 at -O3 misreports assigning a literal.
    res.assign(1, positive ? '1' : '0');
}

Verdict DetermineVerdict(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew)
{
    Verdict v;
    VirusChecker::CheckIfIsVirus(sample, types[0], types[1], types[2], types[3], isThreeCovidNew,
                                 v.isValid, v.detected);
    // A detection outranks validity: the verdict is Positive even if the IPC channel failed.
    // Validity only separates Negative from Invalid when nothing was detected.
    if (!v.detected.empty())
        v.kind = VerdictKind::Positive;
    else
        v.kind = v.isValid ? VerdictKind::Negative : VerdictKind::Invalid;
    return v;
}

std::string_view VerdictName(VerdictKind kind)
{
    switch (kind) {
    case VerdictKind::Positive:
        return "positive";
    case VerdictKind::Negative:
        return "negative";
    case VerdictKind::Invalid:
        return "invalid";
    }
    return "invalid";
}

int ArchiveBadgeCode(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew)
{
    // Handled before the verdict, which would be Invalid for a null sample and give 3 instead of
    // 1.
    if (sample == nullptr)
        return 1;
    switch (DetermineVerdict(sample, types, isThreeCovidNew).kind) {
    case VerdictKind::Positive:
        return 2;
    case VerdictKind::Negative:
        return 1;
    case VerdictKind::Invalid:
        return 3;
    }
    return 3;
}

int ChannelResultCode(SampleState state)
{
    // The codes differ from the enumerator values, so a cast cannot replace the switch: Negative
    // is 0 but maps to 1, Valid is 2 but maps to 4. Unknown and None share 0.
    switch (state) {
    case SampleState::Negative:
        return 1;
    case SampleState::Positive:
        return 2;
    case SampleState::Valid:
        return 4;
    case SampleState::Invalid:
        return 3;
    case SampleState::Unknown:
    case SampleState::None:
        return 0;
    case SampleState::IPC_Valid:
        return 5;
    case SampleState::IPC_Invalid:
        return 6;
    case SampleState::IPC_Unknown:
        return 7;
    }
    return 0;
}

std::vector<std::string_view> DetectedTargetKeys(const std::vector<ChannelType>& detected)
{
    std::vector<std::string_view> keys;
    // Looping over the table first fixes the output order, and the break folds duplicates: FluA,
    // Covid19, Covid19 gives covid19plus, fluAplus.
    for (const auto& [type, key] : kTargetKeys) {
        for (ChannelType d : detected) {
            if (d == type) {
                keys.push_back(key);
                break;
            }
        }
    }
    return keys;
}

std::string_view TypeName(ChannelType type)
{
    for (const auto& entry : kTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return "none";
}

std::optional<ChannelType> TypeFromName(std::string_view name)
{
    // The match is exact and case-sensitive. An unknown name gives nullopt, which callers can tell
    // apart from the valid name "none".
    for (const auto& entry : kTypeNames) {
        if (entry.name == name)
            return entry.type;
    }
    return std::nullopt;
}

} // namespace Quenrix
