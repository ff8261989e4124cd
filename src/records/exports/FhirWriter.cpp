/*
 * Builds one FHIR transaction Bundle as JSON from a list of tests. Small helpers make the
 * recurring pieces (codings, identifiers, conditional-create requests, references), and Bundle()
 * joins them test by test in the order Device, Specimen, Observations, DiagnosticReport. OutcomeOf
 * supplies the verdict and the channel results; whether there is a verdict decides the status of
 * the observations and the report. Entries point at each other by urn:uuid values derived from the
 * test key or the device serial, so both ends of a link must derive them from the same text. Two
 * sets that live for one call drop repeated tests and repeated devices.
 */
#include "records/exports/FhirWriter.h"

#include <QDateTime>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace Quenrix {

// The identifier systems are part of the ifNoneExist query, so changing one makes a server that
// already holds the resources see them as new and store them a second time.
const char* const FhirWriter::kTestSystem = "urn:quenrix:test";
const char* const FhirWriter::kObservationSystem = "urn:quenrix:observation";
const char* const FhirWriter::kSpecimenSystem = "urn:quenrix:specimen";
const char* const FhirWriter::kDeviceSystem = "urn:quenrix:device-serial";
const char* const FhirWriter::kPatientSystem = "urn:quenrix:patient";
const char* const FhirWriter::kLocalCodeSystem = "urn:quenrix:code";

namespace {

using Json = nlohmann::ordered_json;

// Text values pass through here on their way into the JSON. The result has to be valid UTF-8,
// because nlohmann's dump() throws on anything else.
std::string Utf8(const QString& text)
{
    return PrintableText(text).toStdString();
}

const char* const kLoincSystem = "http://loinc.org";
const char* const kSnomedSystem = "http://snomed.info/sct";

Json Coding(const char* system, const QString& code, const QString& display)
{
    return Json{{"system", system}, {"code", Utf8(code)}, {"display", Utf8(display)}};
}

// Any system other than Loinc is written under the local one. The display text is repeated as
// "text", so a reader that doesn't know the code system still gets a name.
Json CodeOf(const TargetCode& code)
{
    const char* system =
        code.system == TargetCode::System::Loinc ? kLoincSystem : FhirWriter::kLocalCodeSystem;
    return Json{{"coding", Json::array({Coding(system, code.code, code.display)})},
                {"text", Utf8(code.display)}};
}

// The coded value of a result, or nullopt for NotDone, which tells Bundle() to write a
// dataAbsentReason instead. The switch has no default, so a new enumerator can be flagged by the
// compiler; until handled it would also give nullopt.
std::optional<Json> ValueOf(ChannelResult result)
{
    switch (result) {
    case ChannelResult::Detected:
        return Json{{"coding", Json::array({Coding(kSnomedSystem, QStringLiteral("260373001"),
                                                   QStringLiteral("Detected"))})},
                    {"text", "Detected"}};
    case ChannelResult::NotDetected:
        return Json{{"coding", Json::array({Coding(kSnomedSystem, QStringLiteral("260415000"),
                                                   QStringLiteral("Not detected"))})},
                    {"text", "Not detected"}};
    case ChannelResult::Invalid:
        return Json{{"coding", Json::array({Coding(kSnomedSystem, QStringLiteral("455371000124106"),
                                                   QStringLiteral("Invalid result"))})},
                    {"text", "Invalid"}};
    case ChannelResult::NotDone:
        break;
    }
    return std::nullopt;
}

Json Identifier(const char* system, const QString& value)
{
    return Json{{"system", system}, {"value", Utf8(value)}};
}

// The conditional create on the resource's identifier; the query value is URL-encoded.
Json Request(const char* type, const char* system, const QString& value)
{
    // Percent-encoding keeps a space or '&' in the value from breaking the query, while ':', '|'
    // and '/' stay readable. With kDeviceSystem and the value "SN 7&8" the query becomes
    // identifier=urn:quenrix:device-serial|SN%207%268.
    const QString query = QString::fromLatin1(
        QUrl::toPercentEncoding(QString::fromLatin1(system) + u'|' + value, ":|/"));
    return Json{{"method", "POST"}, {"url", type}, {"ifNoneExist", "identifier=" + Utf8(query)}};
}

// Takes both objects by value and moves them in, so callers hand over their resource with
// std::move and must not use it afterwards.
Json Entry(const QString& uuid, Json resource, Json request)
{
    return Json{{"fullUrl", "urn:uuid:" + Utf8(uuid)},
                {"resource", std::move(resource)},
                {"request", std::move(request)}};
}

// The text must equal the target entry's fullUrl character for character; that match is how the
// server links entries that have no id yet.
Json Reference(const QString& uuid)
{
    return Json{{"reference", "urn:uuid:" + Utf8(uuid)}};
}

Json LaboratoryCategory()
{
    return Json::array({Json{
        {"coding",
         Json::array({Json{{"system", "http://terminology.hl7.org/CodeSystem/observation-category"},
                           {"code", "laboratory"},
                           {"display", "Laboratory"}}})}}});
}

// The UTC spec makes Qt add the "Z" suffix: 0 gives 1970-01-01T00:00:00Z. Without it the text
// would have no offset, which a FHIR instant requires.
QString Instant(std::int64_t unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

FhirWriter::FhirWriter(ExportContext ctx) : context(std::move(ctx))
{
}

QByteArray FhirWriter::Bundle(const std::vector<ExportTest>& tests) const
{
    Json entries = Json::array();
    std::set<QString> devices; // one Device entry per serial in the bundle
    // Read once, so the issued times of all resources in the bundle agree. Without a clock the
    // time is 0.
    const std::int64_t now = context.clock ? context.clock() : 0;
    std::set<QString> keys; // a test named twice is one set of resources
    for (const ExportTest& input : tests) {
        // The pointer is dereferenced unchecked: callers must pass entries whose test is set.
        const CompletedTests& test = *input.test;
        const QString key = TestKey(test);
        // A second set would repeat the same fullUrl values inside one bundle, so the repeat is
        // skipped before anything is built for it.
        if (!keys.insert(key).second)
            continue;
        const TestOutcome outcome = OutcomeOf(test, context);
        const QString serial = DeviceSerial(test, context);
        // No verdict means the run gave no final result; observations and report then become
        // "cancelled" instead of "final".
        const bool done = outcome.verdict.has_value();

        // Computed for each test, even when the Device entry exists already, since the
        // observations below refer to it. Equal serials give equal text and so the same reference.
        const QString deviceUuid = StableUuid(QStringLiteral("device/") + serial);
        // The first test with a serial supplies the hardware type and firmware of the Device
        // entry; later tests with that serial add nothing to it.
        if (devices.insert(serial).second) {
            Json device{{"resourceType", "Device"},
                        {"identifier", Json::array({Identifier(kDeviceSystem, serial)})},
                        {"status", "active"}};
            if (!context.productWord.isEmpty())
                device["manufacturer"] = Utf8(context.productWord);
            // Members appear in the output in the order they are first assigned, because Json is
            // an ordered_json; moving these lines changes the file.
            device["serialNumber"] = Utf8(serial);
            // Product word and serial with a space between, or the serial alone without a leading
            // space when the product word is empty.
            device["deviceName"] = Json::array(
                {Json{{"name",
                       Utf8((context.productWord.isEmpty() ? QString() : context.productWord + u' ')
                            + serial)},
                      {"type", "user-friendly-name"}}});
            if (!input.device.hardwareType.isEmpty())
                device["type"] = Json{{"text", Utf8(input.device.hardwareType)}};
            if (!input.device.firmware.isEmpty()) {
                device["version"] = Json::array({Json{{"type", Json{{"text", "firmware"}}},
                                                      {"value", Utf8(input.device.firmware)}}});
            }
            entries.push_back(
                Entry(deviceUuid, std::move(device), Request("Device", kDeviceSystem, serial)));
        }

        // The patient is named by identifier only; no Patient entry is added to the bundle.
        // Without a patient id the subject member is left out everywhere.
        std::optional<Json> subject;
        if (!input.patientId.isEmpty())
            subject = Json{{"identifier", Identifier(kPatientSystem, input.patientId)}};

        // The prefix keeps the uuids apart: the specimen and the report are both derived from the
        // same key and would otherwise collide.
        const QString specimenUuid = StableUuid(QStringLiteral("specimen/") + key);
        Json specimen{{"resourceType", "Specimen"},
                      {"identifier", Json::array({Identifier(kSpecimenSystem, key)})}};
        const QString sample = SampleName(test);
        // A name of blanks only counts as missing. The test key still identifies the specimen.
        if (!sample.trimmed().isEmpty())
            specimen["accessionIdentifier"] = Json{{"value", Utf8(sample)}};
        specimen["status"] = "available";
        if (subject)
            specimen["subject"] = *subject;
        specimen["receivedTime"] = Utf8(StartIso(test));
        entries.push_back(
            Entry(specimenUuid, std::move(specimen), Request("Specimen", kSpecimenSystem, key)));

        Json results = Json::array();
        for (const ChannelOutcome& channel : outcome.channels) {
            // Channels count from 0 in the code and from 1 in identifiers, so channel 2 of a test
            // with key K gets K/3. The number must stay stable, as the uuid and the conditional
            // create both depend on it.
            const QString id = key + QStringLiteral("/%1").arg(channel.channel + 1);
            const QString uuid = StableUuid(QStringLiteral("observation/") + id);
            Json observation{{"resourceType", "Observation"},
                             {"identifier", Json::array({Identifier(kObservationSystem, id)})},
                             {"status", done ? "final" : "cancelled"},
                             {"category", LaboratoryCategory()},
                             {"code", CodeOf(channel.code)}};
            if (subject)
                observation["subject"] = *subject;
            observation["effectiveDateTime"] = Utf8(StartIso(test));
            observation["issued"] = Utf8(Instant(now));
            if (const std::optional<Json> value = ValueOf(channel.result)) {
                observation["valueCodeableConcept"] = *value;
            } else {
                // FHIR allows a reason for absent data only where there is no value, hence the
                // either/or. A run that ended in an error gives "error", any other end
                // "not-performed".
                observation["dataAbsentReason"] = Json{
                    {"coding",
                     Json::array({Json{
                         {"system", "http://terminology.hl7.org/CodeSystem/"
                                    "data-absent-reason"},
                         {"code", outcome.end == RunEnd::Error ? "error" : "not-performed"}}})},
                    {"text", Utf8(outcome.verdictText)}};
            }
            Json notes =
                Json::array({Json{{"text", Utf8(QStringLiteral("Channel %1 (%2)")
                                                    .arg(channel.channel + 1)
                                                    .arg(ChannelColour(channel.channel)))}}});
            if (!channel.code.note.isEmpty())
                notes.push_back(Json{{"text", Utf8(channel.code.note)}});
            // Why it reads so: the channel's rule, then what decided the verdict.
            for (const QStringList* why : {&channel.explanation, &outcome.explanation}) {
                for (const QString& line : *why)
                    notes.push_back(Json{{"text", Utf8(line)}});
            }
            observation["note"] = std::move(notes);
            observation["specimen"] = Reference(specimenUuid);
            observation["device"] = Reference(deviceUuid);
            // The Cq is a component of the channel's own observation, in minutes, and is left out
            // when the channel has none.
            if (channel.cqMinutes) {
                observation["component"] = Json::array({Json{
                    {"code",
                     Json{{"coding", Json::array({Coding(kLocalCodeSystem, QStringLiteral("QX-CQ"),
                                                         QStringLiteral("Cq"))})},
                          {"text", "Cq"}}},
                    {"valueQuantity", Json{{"value", *channel.cqMinutes},
                                           {"unit", "min"},
                                           {"system", "http://unitsofmeasure.org"},
                                           {"code", "min"}}}}});
            }
            // Collected in channel order, so the report lists its results in the order of the
            // observation entries.
            results.push_back(Reference(uuid));
            entries.push_back(Entry(uuid, std::move(observation),
                                    Request("Observation", kObservationSystem, id)));
        }

        const QString reportUuid = StableUuid(QStringLiteral("report/") + key);
        // When the test has no assay code QX-TEST takes its place, so the coding is never without
        // a code.
        Json report{
            {"resourceType", "DiagnosticReport"},
            {"identifier", Json::array({Identifier(kTestSystem, key)})},
            {"status", done ? "final" : "cancelled"},
            {"category",
             Json::array({Json{{"coding", Json::array({Json{{"system", "http://terminology.hl7.org/"
                                                                       "CodeSystem/v2-0074"},
                                                            {"code", "MB"},
                                                            {"display", "Microbiology"}}})}}})},
            {"code", Json{{"coding",
                           Json::array({Coding(kLocalCodeSystem,
                                               AssayCode(test).isEmpty() ? QStringLiteral("QX-TEST")
                                                                         : AssayCode(test),
                                               QStringLiteral("Amplification test"))})},
                          {"text", "Amplification test"}}}};
        if (subject)
            report["subject"] = *subject;
        report["effectiveDateTime"] = Utf8(StartIso(test));
        report["issued"] = Utf8(Instant(now));
        report["specimen"] = Json::array({Reference(specimenUuid)});
        // An outcome without channels gives a report with no result member rather than an empty
        // array.
        if (!results.empty())
            report["result"] = std::move(results);
        report["conclusion"] = Utf8(outcome.verdictText);
        entries.push_back(
            Entry(reportUuid, std::move(report), Request("DiagnosticReport", kTestSystem, key)));
    }
    Json bundle{{"resourceType", "Bundle"}, {"type", "transaction"}, {"entry", std::move(entries)}};
    return QByteArray::fromStdString(bundle.dump(2) + "\n");
}

} // namespace Quenrix
