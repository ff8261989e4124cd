/*
 * Names an outcome, makes text from outside fit to show, and works out the wait after failures.
 * The functions share no state: even the random draw is passed in, so the same arguments give the
 * same answer. Order matters in both longer ones: secrets go before the text is reshaped, and the
 * cap comes before the receiver's own pause.
 */
#include "app/delivery/DeliveryResult.h"

#include <algorithm>
#include <cmath>

namespace Quenrix {

QString OutcomeName(DeliveryOutcome outcome)
{
    switch (outcome) {
    case DeliveryOutcome::Delivered:
        return QStringLiteral("delivered");
    case DeliveryOutcome::Refused:
        return QStringLiteral("refused");
    case DeliveryOutcome::Retry:
        break;
    }
    return QStringLiteral("retry");
}

QString CleanReason(QString text, const QStringList& secrets, int maxLength)
{
    // Longest first, so a secret that contains another is blotted out whole.
    QStringList ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Done while the text is still as received: collapsing white space or cutting the text first
    // could alter a secret so that it no longer matches.
    for (const QString& secret : ordered)
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    text = text.simplified();
    if (maxLength > 0 && text.size() > maxLength)
        text = text.left(maxLength - 3) + QStringLiteral("...");
    return text;
}

double NextAttemptDelay(const BackoffPolicy& policy, int failedAttempts, double random01,
                        std::optional<double> retryAfterSeconds)
{
    const double cap = std::max(0.0, policy.maxSeconds);
    const int steps = std::max(0, failedAttempts - 1);
    // Growing past the cap in a few dozen steps; the exponent stays small enough not to overflow.
    double delay = std::max(0.0, policy.initialSeconds)
                   * std::pow(std::max(1.0, policy.factor), std::min(steps, 64));
    delay = std::min(delay, cap);
    const double draw = std::isfinite(random01) ? std::clamp(random01, 0.0, 1.0) : 0.5;
    const double jitter = std::clamp(policy.jitter, 0.0, 1.0);
    // With the default policy, four failures give 5 * 2^3 = 40 s; a draw of 0 turns that into 32
    // and a draw of 1 into 48.
    delay = std::clamp(delay * (1.0 + jitter * (2.0 * draw - 1.0)), 0.0, cap);
    // Comes after the cap, so a receiver asking for 3600 s gets it although maxSeconds is 600.
    if (retryAfterSeconds && std::isfinite(*retryAfterSeconds))
        delay = std::max(
            delay, std::clamp(*retryAfterSeconds, 0.0, std::max(0.0, policy.maxRetryAfterSeconds)));
    return delay;
}

} // namespace Quenrix
