#pragma once

#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxWorker.h"
#include "records/exports/ExportModel.h"

#include <QStringList>

#include <map>
#include <vector>

// The outbox's destinations as the site settings configure them ([hl7], [astm], [fhir]), the
// transport that carries each, and the message each is sent for a test: HL7 v2 ORU^R01 (its
// control id stable per test), the ASTM records of the LIS record file with the entry's id as
// the header's message control id, a FHIR transaction Bundle of conditional creates.
namespace Quenrix {

class SiteSettings;

struct OutboxSite {
    std::vector<OutboxDestination> configured;
    std::map<OutboxDestination, OutboxWorker::Transport> transports;
    QStringList problems; // a section that is there but cannot be used, one line each
};

// `unixNow` dates a Retry-After given as a date.
OutboxSite OutboxSiteOf(const SiteSettings& settings, std::function<double()> unixNow);

// The messages of a test. ASTM records are joined by CR, as they go on the wire.
Outbox::Renderer OutboxRenderer(ExportContext context);

// The records of an ASTM message as made by the renderer.
std::vector<QByteArray> AstmRecordsOf(const QByteArray& message);

} // namespace Quenrix
