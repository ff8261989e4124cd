#pragma once

#include "app/delivery/DeliveryResult.h"
#include "app/delivery/Outbox.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Delivers the outbox: one thread per destination, each sending that destination's entries in
// order, the next only once the one before is delivered, refused or held, and waiting out the
// backoff (with the receiver's Retry-After) between attempts of the same entry. A slow or dead
// receiver holds up only its own queue, and never the UI thread: the threads touch only the
// outbox (under its mutex) and their transport, and outcomes reach the UI thread through
// Outbox::TakeOutcomes.
//
// Time: `unixNow` (the outbox's clock). With `realTime` a thread sleeps until its next entry is
// due or Wake() is called; without it (a virtual clock in tests) it sleeps until Wake() alone,
// which the test calls after moving its clock. Threads: construct, Start, Wake, Stop and
// destroy from one thread; Attempts and WaitForAttempts from any.
namespace Quenrix {

class OutboxWorker {
public:
    // Sends one message; blocks its thread; `stop` ends it early.
    using Transport =
        std::function<DeliveryResult(const QByteArray& message, const DeliveryStop& stop)>;
    struct Options {
        std::function<double()> unixNow;
        bool realTime = true;
    };

    OutboxWorker(Outbox& outbox, std::map<OutboxDestination, Transport> transports,
                 Options options);
    ~OutboxWorker();
    OutboxWorker(const OutboxWorker&) = delete;
    OutboxWorker& operator=(const OutboxWorker&) = delete;

    void Start();
    // Looks again at the queues: an entry was added or retried, or the clock moved.
    void Wake();
    // Flag, wake, join: the attempt under way ends early and is not counted.
    void Stop();

    // Attempts recorded since Start.
    int Attempts() const;
    // Waits (bounded) until at least `count` attempts are recorded; false when `limit` passes.
    bool WaitForAttempts(int count, std::chrono::milliseconds limit) const;

private:
    struct Lane;
    void Run(Lane& lane);

    Outbox& outbox;
    Options options;
    std::vector<std::unique_ptr<Lane>> lanes;

    mutable std::mutex mutex; // guards stopping, wakes and attempts
    mutable std::condition_variable changed;
    bool stopping = false;
    std::uint64_t wakes = 0;
    int attempts = 0;
};

} // namespace Quenrix
