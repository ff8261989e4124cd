#pragma once

#include <QString>

#include <optional>

// The laboratory systems results are delivered to, from the site settings file: [hl7] (HL7 v2
// over MLLP), [astm] (ASTM records over the low-level protocol on TCP) and [fhir] (a FHIR
// server's transaction endpoint). A section without its host (or base URL) is off. Each reader
// answers nullopt with the reason in *why when the destination is off or cannot be used; the
// reason names keys, never a secret's value.
namespace Quenrix {

class SiteSettings;

struct Hl7Destination {
    QString host;
    int port = 2575; // the port registered for HL7 over MLLP
    bool tls = false;
    QString caFile; // a laboratory's own CA bundle, added to the platform's
    QString sendingApplication;
    QString sendingFacility;
    QString receivingApplication;
    QString receivingFacility;
};

struct AstmDestination {
    QString host;
    int port = 0; // no default: LIS installations pick their own
};

struct FhirDestination {
    QString baseUrl; // https only: the token must not travel in the clear
    QString token;   // "" sends no Authorization header; never logged
    QString caFile;
};

std::optional<Hl7Destination> Hl7DestinationOf(const SiteSettings& settings,
                                               QString* why = nullptr);
std::optional<AstmDestination> AstmDestinationOf(const SiteSettings& settings,
                                                 QString* why = nullptr);
// The token: the environment's QUENRIX_FHIR_TOKEN wins over fhir/token.
std::optional<FhirDestination> FhirDestinationOf(const SiteSettings& settings,
                                                 QString* why = nullptr);

} // namespace Quenrix
