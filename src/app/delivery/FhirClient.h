#pragma once

#include "app/delivery/DeliveryResult.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// FHIR transaction Bundles to a FHIR server: one HTTPS POST (libcurl) of the Bundle's JSON to
// the configured endpoint, with the server's certificate checked against the platform's CA
// store or a site CA file, no redirects followed (they would carry the token elsewhere), and a
// bearer token that no log line and no reason ever shows. 2xx delivers unless an entry of the
// transaction-response failed; 408, 429 and 5xx retry (Retry-After honoured); other 4xx refuse.
// Blocks its (worker) thread; a DeliveryStop ends a transfer within about a second.
namespace Quenrix {

class FhirClient {
public:
    struct Options {
        QString baseUrl; // the endpoint the Bundle is POSTed to
        QString token;   // "" sends no Authorization
        QString caFile;
        long connectTimeoutSeconds = 20;
        long transferTimeoutSeconds = 120;
        // Wall-clock Unix seconds, for a Retry-After given as a date.
        std::function<double()> unixNow;
    };

    explicit FhirClient(Options options);

    DeliveryResult Send(const QByteArray& bundle, const DeliveryStop* stop = nullptr) const;

private:
    Options options;
};

// A Retry-After header's value in seconds from now: delta-seconds or an HTTP date; nullopt when
// it is neither.
std::optional<double> ParseRetryAfter(const QByteArray& value, double unixNow);

// What an HTTP answer to a transaction means. `secrets` are blotted out of the reason.
DeliveryResult InterpretFhirResponse(long status, const QByteArray& body,
                                     std::optional<double> retryAfterSeconds,
                                     const QStringList& secrets = {});

} // namespace Quenrix
