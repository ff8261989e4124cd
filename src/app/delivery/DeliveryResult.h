#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// What one attempt to hand a message to a laboratory system came to, in the terms the outbox
// acts on: delivered (done), refused (the receiver said no for good: held for the operator) or
// retry (the link, the time or the receiver failed for now: try again later, not before
// `retryAfterSeconds` when the receiver asked for a pause). The reason is for the operator's
// "last error" column: it never holds a secret (tokens are blotted out before it is made).
namespace Quenrix {

enum class DeliveryOutcome { Delivered, Refused, Retry };

struct DeliveryResult {
    DeliveryOutcome outcome = DeliveryOutcome::Retry;
    QString reason;
    std::optional<double> retryAfterSeconds; // the receiver's earliest next attempt, from now

    static DeliveryResult Delivered(QString reason)
    {
        return {DeliveryOutcome::Delivered, reason, std::nullopt};
    }
    static DeliveryResult Refused(QString reason)
    {
        return {DeliveryOutcome::Refused, reason, std::nullopt};
    }
    static DeliveryResult Retry(QString reason, std::optional<double> after = std::nullopt)
    {
        return {DeliveryOutcome::Retry, reason, after};
    }
};

// "delivered", "refused", "retry".
QString OutcomeName(DeliveryOutcome outcome);

// A stop request from another thread to an attempt under way: the attempt notices it between
// short waits and ends as Retry ("delivery stopped"). Request() from any thread.
class DeliveryStop {
public:
    void Request() { stopped.store(true, std::memory_order_release); }
    bool Requested() const { return stopped.load(std::memory_order_acquire); }

private:
    std::atomic<bool> stopped{false};
};

// A text from outside (a receiver's answer, a library's error) made fit for the operator's
// screen and the logs: every secret replaced by "***", control characters by spaces, runs of
// white space collapsed, at most `maxLength` characters.
QString CleanReason(QString text, const QStringList& secrets = {}, int maxLength = 300);

// The wait before the next attempt after `failedAttempts` failures in a row: `initialSeconds`
// doubled (times `factor`) per further failure up to `maxSeconds`, spread by +/- `jitter` (a
// fraction) so that workstations that lost the same server do not come back in step, never
// above the cap; a receiver's Retry-After is the floor (itself capped at `maxRetryAfterSeconds`
// so that a wild answer cannot park the queue for years).
struct BackoffPolicy {
    double initialSeconds = 5;
    double factor = 2;
    double maxSeconds = 600;
    double jitter = 0.2;
    double maxRetryAfterSeconds = 86'400;
};

// `random01` is a draw from [0, 1) (0.5 gives the unjittered delay); pure, so the outbox draws
// and tests pin it.
double NextAttemptDelay(const BackoffPolicy& policy, int failedAttempts, double random01,
                        std::optional<double> retryAfterSeconds = std::nullopt);

} // namespace Quenrix
