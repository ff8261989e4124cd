#pragma once

#include "analysis/Sample.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix {

using ChannelTypeList = std::array<ChannelType, kChannels>;

// Recognises tests that measure SARS-CoV-2 on three or more channels, for which the
// three-covid rule of the options decides the verdict. Used by VirusChecker and the screens.
class CovidNumberDetector {
public:
    static bool IsThreeCovid(const ChannelTypeList& types);
};

// Turns a smoothed sample's channel states and the test's channel targets into the verdict
// inputs: whether the internal control proved the test valid and which targets were found.
// Called by the result screens, the archive, the certificate and the LIS/LIMS exports.
// A null sample stands for a test without a sample.
class VirusChecker {
public:
    // isThreeCovidNew: the options' three-covid rule (0 off, 1 or 2).
    static void CheckIfIsVirus(const Sample* sample, ChannelType type1, ChannelType type2,
                               ChannelType type3, ChannelType type4, int isThreeCovidNew,
                               bool& isValid, std::vector<ChannelType>& virusList);

    // "1" when the channel is Positive, otherwise "0" (also for no sample or a bad index).
    static void GetChannelResultForLIS(const Sample* sample, int channel, std::string& res);
};

enum class VerdictKind : int { Positive = 0, Negative = 1, Invalid = 2 };

// The verdict of a test as every result screen, the archive and the analyze command read it.
struct Verdict {
    bool isValid = false;
    std::vector<ChannelType> detected; // in channel order, duplicates kept
    VerdictKind kind = VerdictKind::Invalid;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

Verdict DetermineVerdict(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew);

// "positive", "negative" or "invalid".
std::string_view VerdictName(VerdictKind kind);

// Badge code of the phone archive list: 2 positive, 1 negative or no sample, 3 invalid.
int ArchiveBadgeCode(const Sample* sample, const ChannelTypeList& types, int isThreeCovidNew);

// Per-channel result code stored in res1..res4 of the test record.
int ChannelResultCode(SampleState state);

// Localization keys of the detected-target lines, in the fixed display order.
std::vector<std::string_view> DetectedTargetKeys(const std::vector<ChannelType>& detected);

// Analysis type name: none, fluA, fluB, covid, IPC, GBS, CT, NG, MTB, MG ("none" for any
// value outside the enumeration).
std::string_view TypeName(ChannelType type);

// Reverse of TypeName; exact and case-sensitive.
std::optional<ChannelType> TypeFromName(std::string_view name);

} // namespace Quenrix
