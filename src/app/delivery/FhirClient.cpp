/*
 * Posts one Bundle per Send and turns whatever comes back into a delivery result. Send sets up a
 * fresh curl handle whose callbacks collect the body and the Retry-After value in a Transfer and
 * watch for a stop request. A finished exchange goes through ParseRetryAfter to
 * InterpretFhirResponse, which judges the status and, for a 2xx, the entries of the response
 * Bundle. Failures of the transfer itself become Retry without reaching that step. Text from the
 * server or from curl passes through CleanReason with the token as a secret.
 */
#include "app/delivery/FhirClient.h"

#include "app/services/Curl.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <curl/curl.h>

namespace Quenrix {
namespace {

// More of an answer than this is not read: a transaction-response is far smaller.
constexpr qsizetype kMaxBody = 8 << 20;

// The first issue's words of an OperationOutcome, "" when there are none.
QString OutcomeText(const QJsonObject& outcome)
{
    // Qt's JSON accessors give empty values for missing members and for index 0 of an empty array,
    // so an outcome of another shape ends as "" without checks at each level.
    const QJsonObject issue = outcome.value(QLatin1String("issue")).toArray().at(0).toObject();
    QString text = issue.value(QLatin1String("diagnostics")).toString();
    if (text.isEmpty())
        text = issue.value(QLatin1String("details"))
                   .toObject()
                   .value(QLatin1String("text"))
                   .toString();
    return text;
}

QString OutcomeTextOf(const QByteArray& body)
{
    // A body that is not JSON, such as a proxy's HTML page, parses to an empty object and fails
    // the type test, so it adds no detail to the reason.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    if (object.value(QLatin1String("resourceType")).toString() != QLatin1String("OperationOutcome"))
        return {};
    return OutcomeText(object);
}

// What the curl callbacks gather during one request. They are static because curl takes plain
// function pointers, and each gets the Transfer back through `self`. It lives on Send's stack and
// must outlast the transfer.
struct Transfer {
    QByteArray body;
    QByteArray retryAfter;
    const DeliveryStop* stop = nullptr;

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        const qsizetype room = kMaxBody - transfer.body.size();
        if (room > 0)
            transfer.body.append(data, std::min<qsizetype>(room, static_cast<qsizetype>(bytes)));
        // The full count is returned even when part of the data was dropped for lack of room: curl
        // takes a smaller number as a write error and would fail the transfer.
        return bytes;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        const QByteArray line(data, static_cast<qsizetype>(bytes));
        // Each response of a redirect chain (none are followed) or a 100 starts afresh.
        if (line.startsWith("HTTP/"))
            transfer.retryAfter.clear();
        // curl hands over one whole header line per call, so the name and value are never split
        // between calls. If the header is repeated, the last one counts.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "retry-after")
            transfer.retryAfter = line.mid(colon + 1).trimmed();
        return bytes;
    }
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto& transfer = *static_cast<Transfer*>(self);
        // Any value but 0 makes curl abort with CURLE_ABORTED_BY_CALLBACK, which Send reports as a
        // stopped delivery.
        return transfer.stop && transfer.stop->Requested() ? 1 : 0;
    }
};

} // namespace

std::optional<double> ParseRetryAfter(const QByteArray& value, double unixNow)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A plain number is tried first: "120" gives 120 and "-5" gives nullopt, without being tried
    // as a date.
    bool ok = false;
    const qlonglong seconds = text.toLongLong(&ok);
    if (ok)
        return seconds >= 0 ? std::optional<double>(static_cast<double>(seconds)) : std::nullopt;
    // HTTP dates are in GMT in the one fixed form; Qt's RFC 2822 reader takes numeric zones.
    QDateTime when = QDateTime::fromString(QString::fromLatin1(text),
                                           QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    // The quoted 'GMT' in the format is matched as mere text, so the parsed time counts as local.
    // Setting the zone keeps the clock reading and declares it UTC; without this the wait would be
    // off by the workstation's distance from GMT.
    when.setTimeZone(QTimeZone::utc());
    if (!when.isValid())
        when = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
    if (!when.isValid())
        return std::nullopt;
    // A date 90 s ahead gives 90, one already past gives 0.
    return std::max(0.0, static_cast<double>(when.toSecsSinceEpoch()) - unixNow);
}

DeliveryResult InterpretFhirResponse(long status, const QByteArray& body,
                                     std::optional<double> retryAfterSeconds,
                                     const QStringList& secrets)
{
    const auto said = [&](const QString& head, const QString& detail) {
        return CleanReason(detail.isEmpty() ? head : head + QStringLiteral(": ") + detail, secrets);
    };
    const QString http = QStringLiteral("HTTP %1").arg(status);
    if (status >= 200 && status < 300) {
        const QJsonObject bundle = QJsonDocument::fromJson(body).object();
        const QString type = bundle.value(QLatin1String("type")).toString();
        // A transaction is all or nothing, so 2xx means done; some servers still answer with
        // per-entry failures (or a batch-response), and those are not delivered.
        if (bundle.value(QLatin1String("resourceType")).toString() != QLatin1String("Bundle")
            || !type.endsWith(QLatin1String("-response")))
            return DeliveryResult::Delivered(http);
        const QJsonArray entries = bundle.value(QLatin1String("entry")).toArray();
        // Holds the first 5xx entry while the loop goes on, because a later 4xx entry outweighs
        // it: with entries 503 and 422 the result is Refused, since sending the same Bundle again
        // would meet the 422 again.
        std::optional<DeliveryResult> retry;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QJsonObject response =
                entries.at(i).toObject().value(QLatin1String("response")).toObject();
            const QString entryStatus =
                response.value(QLatin1String("status")).toString().trimmed();
            // The status starts with the code, as in "404 Not Found", which gives 404. A status
            // without a leading number gives 0 and is passed over like a success.
            const int code = entryStatus.section(QLatin1Char(' '), 0, 0).toInt();
            if (code < 400)
                continue;
            const QString head =
                QStringLiteral("%1, entry %2: %3").arg(http).arg(i + 1).arg(entryStatus);
            const QString detail = OutcomeText(response.value(QLatin1String("outcome")).toObject());
            if (code < 500)
                return DeliveryResult::Refused(said(head, detail));
            if (!retry)
                retry = DeliveryResult::Retry(said(head, detail), retryAfterSeconds);
        }
        if (retry)
            return *retry;
        return DeliveryResult::Delivered(
            QStringLiteral("%1, %2 entries").arg(http).arg(entries.size()));
    }
    const QString detail = OutcomeTextOf(body);
    // 408 and 429 are picked out before the general 4xx test, which would refuse them for good.
    if (status == 408 || status == 429 || status >= 500)
        return DeliveryResult::Retry(said(http, detail), retryAfterSeconds);
    if (status >= 400)
        return DeliveryResult::Refused(said(http, detail));
    // Redirects are not followed and informational answers are not answers: both need a
    // change at the site, after which the entry goes by itself.
    return DeliveryResult::Retry(said(http, QStringLiteral("not a transaction answer")));
}

FhirClient::FhirClient(Options clientOptions) : options(std::move(clientOptions))
{
    // libcurl's global set-up has to come before the first easy handle. The default clock is
    // filled in here so that Send can call unixNow without a test; calling an empty std::function
    // throws.
    CurlGlobalInit();
    if (!options.unixNow)
        options.unixNow = [] {
            return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        };
}

DeliveryResult FhirClient::Send(const QByteArray& bundle, const DeliveryStop* stop) const
{
    const QStringList secrets{options.token};
    CURL* easy = curl_easy_init();
    if (!easy)
        return DeliveryResult::Retry(QStringLiteral("cannot start the transfer"));
    // curl keeps only pointers to this buffer, the Transfer, the header list and the Bundle's
    // bytes, so they all have to stay alive and unchanged until the transfer is over. Zeroed,
    // because curl may fail without writing a message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.stop = stop;
    CurlSList headers;
    const QByteArray url = options.baseUrl.toUtf8();
    const QByteArray caFile = options.caFile.toLocal8Bit();
    bool built = headers.Append("Content-Type: application/fhir+json")
                 && headers.Append("Accept: application/fhir+json")
                 // No 100-continue round trip: the Bundle goes at once.
                 && headers.Append("Expect:");
    if (!options.token.isEmpty())
        built = built && headers.Append("Authorization: Bearer " + options.token.toUtf8());

    // Once one option fails, `built` stays false and the later ones are skipped, so a request
    // with, say, its certificate checks not set is never sent.
    const auto set = [&](CURLoption option, auto value) {
        built = built && curl_easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, url.constData());
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        set(CURLOPT_CAINFO, caFile.constData());
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, bundle.constData());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bundle.size()));
    set(CURLOPT_HTTPHEADER, headers.list);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    set(CURLOPT_TIMEOUT, options.transferTimeoutSeconds);
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    set(CURLOPT_HEADERDATA, &transfer);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    set(CURLOPT_XFERINFODATA, &transfer);

    // Stands as the answer when a header or an option could not be set.
    DeliveryResult result = DeliveryResult::Retry(QStringLiteral("the request could not be built"));
    if (built) {
        const CURLcode code = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Tested before the other errors, so a requested stop is not reported as a failure of the
        // link.
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            result = DeliveryResult::Retry(QStringLiteral("delivery stopped"));
        } else if (code != CURLE_OK) {
            QString error = QString::fromUtf8(curl_easy_strerror(code));
            const QString detail = QString::fromUtf8(errorBuffer).trimmed();
            // The buffer often says more than the general text for the code; it is added only when
            // it differs.
            if (!detail.isEmpty() && detail != error)
                error += QStringLiteral(": ") + detail;
            result = DeliveryResult::Retry(CleanReason(error, secrets));
        } else {
            result = InterpretFhirResponse(status, transfer.body,
                                           ParseRetryAfter(transfer.retryAfter, options.unixNow()),
                                           secrets);
        }
    }
    // Every path after the handle was created must come through here; a return further up would
    // leak it.
    curl_easy_cleanup(easy);
    return result;
}

} // namespace Quenrix
