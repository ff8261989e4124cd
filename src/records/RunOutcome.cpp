/*
 * Reduces a test's status and the device's flags to one RunEnd, from which the sample status and
 * the right to show a verdict follow. RunEndOf judges the record alone, and EndedRunOf combines it
 * with what the device reports. The other functions build on these, so a change to the rule in
 * RunEndOf reaches them too.
 */
#include "records/RunOutcome.h"

#include "records/QuenrixUtils.h"

namespace Quenrix {

RunEnd RunEndOf(const CompletedTests& test)
{
    switch (test.status) {
    case TestStatus::user_aborted:
    case TestStatus::stopped:
        return RunEnd::Aborted;
    case TestStatus::error:
        // The operator's stop can reach the record as an error; the flag tells it from a real
        // device fault.
        return HasFlag(test.deviceStatus.Flags, Flag::UserInterrupted) ? RunEnd::Aborted
                                                                       : RunEnd::Error;
    case TestStatus::in_progress:
        return RunEnd::InProgress;
    // Any status not named above counts as completed, so a new TestStatus that means otherwise
    // needs its own case.
    default:
        return RunEnd::Completed;
    }
}

RunEnd EndedRunOf(const SDeviceStatus& status, const CompletedTests* test)
{
    // Without a record only the device's word counts. A record still in progress does not hold the
    // result back: it passes both checks below and gives Completed, as the caller already knows
    // the run is over.
    const RunEnd recorded = test ? RunEndOf(*test) : RunEnd::Completed;
    // An abort is checked before an error, so a run with both reads as Aborted.
    if (HasFlag(status.Flags, Flag::UserInterrupted) || recorded == RunEnd::Aborted)
        return RunEnd::Aborted;
    if (status.status == DeviceStatus::Error || recorded == RunEnd::Error)
        return RunEnd::Error;
    return RunEnd::Completed;
}

bool IsIncomplete(RunEnd end)
{
    return end == RunEnd::Aborted || end == RunEnd::Error;
}

bool IsIncomplete(const CompletedTests& test)
{
    return IsIncomplete(RunEndOf(test));
}

bool IsIncomplete(const std::optional<SampleStatus>& status)
{
    // An absent status equals neither value, so nullopt gives false.
    return status == SampleStatus::Cancelled || status == SampleStatus::Error;
}

SampleStatus SampleStatusOf(const CompletedTests& test)
{
    switch (RunEndOf(test)) {
    case RunEnd::Aborted:
        return SampleStatus::Cancelled;
    case RunEnd::Error:
        return SampleStatus::Error;
    case RunEnd::InProgress:
        return SampleStatus::Progress;
    case RunEnd::Completed:
        break;
    }
    return SampleStatus::Finished;
}

std::optional<Verdict> ResultVerdict(const CompletedTests& test, int threeCovidRule)
{
    // The sample's presence is tested here because the call below dereferences it.
    if (!test.sample || IsIncomplete(test))
        return std::nullopt;
    return DetermineVerdict(&*test.sample, QuenrixUtils::ChannelTypesOf(test), threeCovidRule);
}

} // namespace Quenrix
