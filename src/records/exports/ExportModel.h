#pragma once

#include "records/RunOutcome.h"
#include "records/exports/TargetCodes.h"
#include "records/store/StoreRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the standard exports (HL7 v2, FHIR, RDML) say about one archived test, decided once so
// that the three formats never disagree: how the run ended, the verdict, and per channel with
// a target the coded result, the Cq and the raw curve. Only a completed run carries results;
// a stopped or failed run is exported as not done, never as not detected.
namespace Quenrix {

// What the writers need from outside the test record.
struct ExportContext {
    QString productWord;                                     // the brand word of the build
    QString softwareName;                                    // the application that writes the file
    QString softwareVersion;                                 // its version
    int threeCovidRule = 0;                                  // the options' isThreeCovidNew
    std::function<QString(const QString&)> manufacturerName; // device key -> serial shown
    std::function<std::int64_t()> clock;                     // Unix seconds now (UTC)
    std::shared_ptr<const TargetCodes> codes;                // null: the built-in table
    // HL7 message header ([hl7] of the site settings); empty texts stay empty fields.
    QString sendingApplication;
    QString sendingFacility;
    QString receivingApplication;
    QString receivingFacility;
    // Whether the notes carry why each result reads as it does (English). A file loaded for
    // review names the algorithm chosen for it; an archived run was smoothed as every run is.
    bool explain = true;
    std::optional<int> reviewAlgorithm;
};

// Facts of the device that ran the test, where the caller knows them.
struct ExportDevice {
    QString firmware;     // "" when unknown
    QString hardwareType; // "" when unknown
};

// One archived test to export, with what the operator entered beside it.
struct ExportTest {
    const CompletedTests* test = nullptr;
    QString patientId; // "" when the operator entered none
    ExportDevice device;
};

enum class ChannelResult { Detected, NotDetected, Invalid, NotDone };

struct ChannelOutcome {
    int channel = 0; // optical channel 0..3
    AnalizType target = AnalizType::none;
    ChannelResult result = ChannelResult::NotDone;
    std::optional<int> cqMinutes;           // whole minutes, only for a detected target
    std::optional<double> thresholdSeconds; // the crossing behind cqMinutes
    TargetCode code;
    QStringList explanation; // why this channel reads so (English); empty without a result
};

struct TestOutcome {
    RunEnd end = RunEnd::Completed;
    bool hasSample = false;
    std::optional<Verdict> verdict;       // nullopt: the run gave no result
    std::vector<ChannelOutcome> channels; // the channels with a target, in channel order
    QString verdictText;                  // one line for people reading the export
    QStringList explanation;              // why the verdict reads so (English); empty without
};

TestOutcome OutcomeOf(const CompletedTests& test, const ExportContext& context);

// The test's identifier, stable across exports: "DEVICEKEY/UNIXTIME" of its start.
QString TestKey(const CompletedTests& test);
// The sample name the operator entered (the cartridge code without NULs).
QString SampleName(const CompletedTests& test);
// The device's serial as shown (the manufacturer identifier), the device key without one.
QString DeviceSerial(const CompletedTests& test, const ExportContext& context);
// The channel's colour word as the screens colour it: red, yellow, blue, green.
QString ChannelColour(int channel);
// The analysis type name of a target ("covid", "IPC", ...).
QString TargetName(AnalizType target);
// The test's start as ISO 8601 UTC text ("2024-03-05T09:07:02Z").
QString StartIso(const CompletedTests& test);
// A name-based UUID (version 5) of `text` for identifiers that must not change on a resend.
QString StableUuid(const QString& text);
// The text without the control characters XML 1.0 and FHIR strings cannot carry (all below
// U+0020 but tab, line feed and carriage return).
QString PrintableText(const QString& text);
// The test code of the assay ("" without a preset).
QString AssayCode(const CompletedTests& test);

// Seconds per measurement: the device measures every 30 s of assay time.
inline constexpr int kSecondsPerMeasurement = 30;

} // namespace Quenrix
