/*
 * Builds what the outbox needs for each destination: a transport made from the site settings and a
 * renderer that turns a test into the bytes to send. The two meet in the ASTM format: the renderer
 * joins the records with CR into one message, and the transport splits them again with
 * AstmRecordsOf. Transports and renderer hold copies of their options, so they outlive the
 * functions that made them.
 */
#include "app/delivery/OutboxSite.h"

#include "app/delivery/AstmSender.h"
#include "app/delivery/DeliverySettings.h"
#include "app/delivery/FhirClient.h"
#include "app/delivery/MllpClient.h"
#include "records/SiteSettings.h"
#include "records/exports/FhirWriter.h"
#include "records/exports/Hl7Writer.h"
#include "records/exports/LisSerializerCSV.h"

#include <QStringDecoder>

namespace Quenrix {

OutboxSite OutboxSiteOf(const SiteSettings& settings, std::function<double()> unixNow)
{
    OutboxSite site;
    // Tells an absent section from a broken one by the end of the reason text. A reason ending in
    // "/host is not set" adds nothing, any other becomes a line such as "[hl7]: " and the reason.
    // The wording must therefore stay in step with the functions that read the settings.
    const auto problem = [&site](const QString& section, const QString& why) {
        // A section without its host is simply off; one that is there but unusable is worth a
        // line.
        if (!why.endsWith(QStringLiteral("/host is not set"))
            && !why.endsWith(QStringLiteral("/baseUrl is not set")))
            site.problems << section + QStringLiteral(": ") + why;
    };
    QString why;
    if (const std::optional<Hl7Destination> hl7 = Hl7DestinationOf(settings, &why)) {
        // Filled by position, so the order host, port, TLS, CA file must match the members of
        // MllpClient::Options.
        MllpClient::Options options{hl7->host, hl7->port, hl7->tls, hl7->caFile};
        site.configured.push_back(OutboxDestination::Hl7);
        // The options are copied into the function, because the local ones end with this block. A
        // new client is made for each message, so calls share no client state.
        site.transports[OutboxDestination::Hl7] = [options](const QByteArray& message,
                                                            const DeliveryStop& stop) {
            return MllpClient(options).Send(message, &stop);
        };
    } else {
        problem(QStringLiteral("[hl7]"), why);
    }
    // Cleared so that a reason left by the section before cannot be reported under this one.
    why.clear();
    if (const std::optional<AstmDestination> astm = AstmDestinationOf(settings, &why)) {
        AstmSender::Options options;
        options.host = astm->host;
        options.port = astm->port;
        site.configured.push_back(OutboxDestination::Astm);
        site.transports[OutboxDestination::Astm] = [options](const QByteArray& message,
                                                             const DeliveryStop& stop) {
            // The sender takes single records, so the stored message is taken apart here.
            return AstmSender(options).Send(AstmRecordsOf(message), &stop);
        };
    } else {
        problem(QStringLiteral("[astm]"), why);
    }
    why.clear();
    if (const std::optional<FhirDestination> fhir = FhirDestinationOf(settings, &why)) {
        FhirClient::Options options;
        options.baseUrl = fhir->baseUrl;
        options.token = fhir->token;
        options.caFile = fhir->caFile;
        // This clock is called on the worker thread that sends, so it must not depend on the UI
        // thread.
        options.unixNow = unixNow;
        site.configured.push_back(OutboxDestination::Fhir);
        site.transports[OutboxDestination::Fhir] = [options](const QByteArray& message,
                                                             const DeliveryStop& stop) {
            return FhirClient(options).Send(message, &stop);
        };
    } else {
        problem(QStringLiteral("[fhir]"), why);
    }
    return site;
}

// HL7 and FHIR messages are returned from inside the switch; ASTM leaves it and is built below
// from the LIS file. Only that path uses the entry's id, and only it can return nullopt with
// *error here.
Outbox::Renderer OutboxRenderer(ExportContext context)
{
    return [context](OutboxDestination destination, const CompletedTests& test,
                     const QString& entryId, QString* error) -> std::optional<QByteArray> {
        // Holds a pointer to the caller's test, so the list must not outlive this call.
        const std::vector<ExportTest> tests{ExportTest{&test, {}, {}}};
        switch (destination) {
        case OutboxDestination::Hl7:
            return Hl7Writer(context).Message(tests.front());
        case OutboxDestination::Fhir:
            return FhirWriter(context).Bundle(tests);
        case OutboxDestination::Astm:
            break;
        }
        if (!test.sample) {
            *error = QStringLiteral("the test has no sample to report");
            return std::nullopt;
        }
        // Without a name lookup the device id stands in for the manufacturer, and without a clock
        // the time passed below is 0.
        const QString manufacturer =
            context.manufacturerName ? context.manufacturerName(test.deviceID) : test.deviceID;
        const QByteArray file = LisSerializerCSV::WriteTo(test, context.productWord, manufacturer,
                                                          context.clock ? context.clock() : 0);
        // The bytes are decoded on conversion to QString, while the temporary from mid() still
        // lives; keeping the result as `auto` would leave it pointing at freed bytes. With the
        // mark cut off, the text can begin with "H" as the test below needs.
        QStringDecoder decode(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        QString text = decode(file.mid(2)); // after the byte-order mark
        // The entry's id as the header's message control id, for the receiver to
        // de-duplicate a message repeated after a crash.
        const QString header = QStringLiteral("H|\\^&||");
        // The prefix is 7 characters and mid() starts at the sixth index, which keeps its last bar
        // as the end of the new field: with the id 42, H|\^&||x becomes H|\^&|42|x. A header whose
        // field is already filled does not match and stays as it is.
        if (text.startsWith(header))
            text = QStringLiteral("H|\\^&|") + entryId + text.mid(header.size() - 1);
        QByteArray message;
        // CR goes between records only and empty lines are dropped, so "A", CRLF, "B", CRLF
        // becomes "A", CR, "B".
        for (const QString& record : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (!message.isEmpty())
                message += '\r';
            message += record.toUtf8();
        }
        return message;
    };
}

// Undoes the joining done by the renderer. Empty pieces are skipped, so a trailing CR adds no
// record and an empty message gives an empty list.
std::vector<QByteArray> AstmRecordsOf(const QByteArray& message)
{
    std::vector<QByteArray> records;
    for (const QByteArray& record : message.split('\r'))
        if (!record.isEmpty())
            records.push_back(record);
    return records;
}

} // namespace Quenrix
