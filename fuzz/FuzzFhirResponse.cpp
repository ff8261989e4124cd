// What a FHIR server answers to a transaction: any body, with any status, must come to one of
// the three outcomes with a short reason that never repeats the token, and any Retry-After
// value must read as a wait that is not negative, or as none.
#include "app/delivery/FhirClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    if (size < 2)
        return 0;
    const long status = 100 + ((data[0] << 8) | data[1]) % 520; // 100..619
    const QByteArray body(reinterpret_cast<const char*>(data + 2),
                          static_cast<qsizetype>(size - 2));
    const QString token = QStringLiteral("s3cr3t");
    const DeliveryResult result = InterpretFhirResponse(status, body, 5.0, {token});
    if (result.reason.contains(token) || result.reason.size() > 300 || result.reason.isEmpty())
        __builtin_trap();
    if (status >= 200 && status < 300 && result.outcome == DeliveryOutcome::Retry
        && !result.reason.contains(QStringLiteral("entry")))
        __builtin_trap();
    if (const std::optional<double> wait = ParseRetryAfter(body, 1.7e9); wait && !(*wait >= 0))
        __builtin_trap();
    return 0;
}
