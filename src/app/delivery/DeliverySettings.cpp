/*
 * Reads the three destinations out of the site settings and checks them before a sender gets to
 * use them. Each reader takes the host or base URL first, since without it the destination is off,
 * then validates the rest and returns a filled struct. A failed check goes through Fail, which
 * records the reason and yields nullopt, so a caller gets either a complete destination or none.
 * Optional names and CA files are passed on unchecked, empty when absent.
 */
#include "app/delivery/DeliverySettings.h"

#include "records/SiteSettings.h"

#include <QUrl>

namespace Quenrix {
namespace {

QString Text(const SiteSettings& settings, const QString& key)
{
    // A missing key and a blank value both come out as an empty string, so the callers need only
    // one test for "not set".
    return settings.Value(key).value_or(QString()).trimmed();
}

// The caller names T because it cannot be deduced from the arguments; a null `why` just drops the
// reason.
template <typename T>
std::optional<T> Fail(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

// The port under `key`: `fallback` when absent (0: required), nullopt when not 1..65535.
std::optional<int> PortOf(const SiteSettings& settings, const QString& key, int fallback,
                          QString* why)
{
    const QString text = Text(settings, key);
    if (text.isEmpty()) {
        // A fallback of 0 is no port, so it marks the key as required.
        if (fallback > 0)
            return fallback;
        return Fail<int>(why, key + QStringLiteral(" is not set"));
    }
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return Fail<int>(why, key + QStringLiteral(" is not a port number: ") + text);
    return port;
}

// An absent flag is false, but an unknown word is an error rather than false: a misspelt "ture"
// under hl7/tls must not quietly send results without TLS.
std::optional<bool> FlagOf(const SiteSettings& settings, const QString& key, QString* why)
{
    const QString word = Text(settings, key).toLower();
    if (word.isEmpty() || word == QLatin1String("false") || word == QLatin1String("no")
        || word == QLatin1String("off") || word == QLatin1String("0"))
        return false;
    if (word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("on")
        || word == QLatin1String("1"))
        return true;
    return Fail<bool>(why, key + QStringLiteral(" is neither true nor false: ") + word);
}

} // namespace

std::optional<Hl7Destination> Hl7DestinationOf(const SiteSettings& settings, QString* why)
{
    Hl7Destination hl7;
    hl7.host = Text(settings, QStringLiteral("hl7/host"));
    if (hl7.host.isEmpty())
        return Fail<Hl7Destination>(why, QStringLiteral("hl7/host is not set"));
    // Both keys are read before either is tested, so when both are bad *why ends up with the TLS
    // reason, which is written last. hl7.port still holds its default here and serves as the
    // fallback.
    const std::optional<int> port = PortOf(settings, QStringLiteral("hl7/port"), hl7.port, why);
    const std::optional<bool> tls = FlagOf(settings, QStringLiteral("hl7/tls"), why);
    if (!port || !tls)
        return std::nullopt;
    hl7.port = *port;
    hl7.tls = *tls;
    hl7.caFile = Text(settings, QStringLiteral("hl7/caFile"));
    hl7.sendingApplication = Text(settings, QStringLiteral("hl7/sendingApplication"));
    hl7.sendingFacility = Text(settings, QStringLiteral("hl7/sendingFacility"));
    hl7.receivingApplication = Text(settings, QStringLiteral("hl7/receivingApplication"));
    hl7.receivingFacility = Text(settings, QStringLiteral("hl7/receivingFacility"));
    return hl7;
}

std::optional<AstmDestination> AstmDestinationOf(const SiteSettings& settings, QString* why)
{
    AstmDestination astm;
    astm.host = Text(settings, QStringLiteral("astm/host"));
    if (astm.host.isEmpty())
        return Fail<AstmDestination>(why, QStringLiteral("astm/host is not set"));
    const std::optional<int> port = PortOf(settings, QStringLiteral("astm/port"), 0, why);
    if (!port)
        return std::nullopt;
    astm.port = *port;
    return astm;
}

std::optional<FhirDestination> FhirDestinationOf(const SiteSettings& settings, QString* why)
{
    FhirDestination fhir;
    fhir.baseUrl = Text(settings, QStringLiteral("fhir/baseUrl"));
    if (fhir.baseUrl.isEmpty())
        return Fail<FhirDestination>(why, QStringLiteral("fhir/baseUrl is not set"));
    const QUrl url(fhir.baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return Fail<FhirDestination>(why, QStringLiteral("fhir/baseUrl is not an https URL: ")
                                              + fhir.baseUrl);
    // qgetenv gives an empty array both for an unset variable and for an empty one, so either
    // falls back to the settings file.
    const QByteArray fromEnvironment = qgetenv("QUENRIX_FHIR_TOKEN");
    fhir.token = fromEnvironment.isEmpty() ? Text(settings, QStringLiteral("fhir/token"))
                                           : QString::fromUtf8(fromEnvironment).trimmed();
    // A line break would end the header and start another one of the token's choosing.
    for (const QChar c : fhir.token)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return Fail<FhirDestination>(
                why, QStringLiteral("the FHIR token holds a control character"));
    fhir.caFile = Text(settings, QStringLiteral("fhir/caFile"));
    return fhir;
}

} // namespace Quenrix
