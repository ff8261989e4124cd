#pragma once

#include "analysis/VirusChecker.h"
#include "records/store/StoreRecords.h"

#include <optional>

// How a test's run ended and the verdict it may show: one answer for the cell, the details,
// the archive, the files and the certificate. Only a completed run has a result; a run the
// operator stopped or the device abandoned keeps its status and shows no verdict, whatever
// its partial curves say.
namespace Quenrix {

enum class RunEnd { Completed, InProgress, Aborted, Error };

// From the test's status; a device error caused by the operator's stop is an abort.
RunEnd RunEndOf(const CompletedTests& test);

// How a run the device reports as over (Finished or Error) reads in the grid and its counts:
// the operator's stop, flagged by the device or known to the record, then an error of the
// device or of the record, else completed. `test` may be null.
RunEnd EndedRunOf(const SDeviceStatus& status, const CompletedTests* test);

// Aborted or failed: the curves are partial and no verdict is a result.
bool IsIncomplete(RunEnd end);
bool IsIncomplete(const CompletedTests& test);
// The same for a sample's status as the files carry it (CANCELLED, ERROR).
bool IsIncomplete(const std::optional<SampleStatus>& status);

// The status a sample file carries for the test: Cancelled, Error, Progress or Finished.
SampleStatus SampleStatusOf(const CompletedTests& test);

// The verdict a view may present: nullopt for a run that did not complete or has no sample.
std::optional<Verdict> ResultVerdict(const CompletedTests& test, int threeCovidRule);

} // namespace Quenrix
