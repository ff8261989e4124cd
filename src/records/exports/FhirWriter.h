#pragma once

#include "records/exports/ExportModel.h"

#include <QByteArray>

#include <vector>

// FHIR R4 transaction Bundles (JSON) for hospital records and public-health reporting: per
// test a DiagnosticReport, one Observation per channel with a target (coded value, Cq as a
// component), the Specimen (the sample's identifier), the Device (serial, firmware, type) and
// the Patient reference where the operator entered one. Every entry is a conditional create
// (ifNoneExist) on an identifier made from the test's, so sending the same bundle again
// creates nothing new.
namespace Quenrix {

class FhirWriter {
public:
    explicit FhirWriter(ExportContext context);

    // One Bundle of type transaction holding every test's resources.
    QByteArray Bundle(const std::vector<ExportTest>& tests) const;

    // Identifier systems of the resources (URNs of our own).
    static const char* const kTestSystem;
    static const char* const kObservationSystem;
    static const char* const kSpecimenSystem;
    static const char* const kDeviceSystem;
    static const char* const kPatientSystem;
    static const char* const kLocalCodeSystem;

private:
    ExportContext context;
};

} // namespace Quenrix
