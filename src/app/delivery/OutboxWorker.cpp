/*
 * Each lane's thread loops over the same steps: note the wake count, ask the outbox for the next
 * entry, then send and record it if it is due, or else sleep. One mutex and one condition variable
 * serve all lanes, and the mutex is not held while sending, so a slow transport blocks neither
 * Wake nor the other lanes.
 */
#include "app/delivery/OutboxWorker.h"

#include <QDateTime>

#include <algorithm>

namespace Quenrix {

// Held through a pointer because the running thread keeps a reference to its lane, which must not
// move when the vector grows.
struct OutboxWorker::Lane {
    OutboxDestination destination;
    Transport transport;
    DeliveryStop stop;
    std::thread thread;
};

OutboxWorker::OutboxWorker(Outbox& box, std::map<OutboxDestination, Transport> transports,
                           Options o)
    : outbox(box), options(std::move(o))
{
    if (!options.unixNow)
        options.unixNow = [] {
            return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        };
    for (auto& [destination, transport] : transports) {
        auto lane = std::make_unique<Lane>();
        lane->destination = destination;
        lane->transport = std::move(transport);
        lanes.push_back(std::move(lane));
    }
}

OutboxWorker::~OutboxWorker()
{
    Stop();
}

// The joinable test keeps a second call from assigning over a running thread, which would
// terminate the program. `stopping` is never cleared, so a stopped worker cannot be started again;
// make a new one.
void OutboxWorker::Start()
{
    for (const std::unique_ptr<Lane>& lane : lanes)
        if (!lane->thread.joinable())
            lane->thread = std::thread([this, l = lane.get()] { Run(*l); });
}

void OutboxWorker::Wake()
{
    {
        const std::lock_guard lock(mutex);
        // A count rather than a flag: each lane compares it with the value it saw itself, so one
        // wake reaches them all.
        ++wakes;
    }
    changed.notify_all();
}

void OutboxWorker::Stop()
{
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    // Without this the join below would wait for a transport to finish or time out by itself.
    for (const std::unique_ptr<Lane>& lane : lanes)
        lane->stop.Request();
    changed.notify_all();
    for (const std::unique_ptr<Lane>& lane : lanes)
        if (lane->thread.joinable())
            lane->thread.join();
}

int OutboxWorker::Attempts() const
{
    const std::lock_guard lock(mutex);
    return attempts;
}

bool OutboxWorker::WaitForAttempts(int count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return attempts >= count; });
}

void OutboxWorker::Run(Lane& lane)
{
    std::uint64_t seen = 0;
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (stopping)
                return;
            // Must be read before the queue. If an entry is added and `wakes` goes from 4 to 5
            // after NextOf, the wait below finds 5 != 4 and loops at once instead of sleeping
            // through it.
            seen = wakes;
        }
        const std::optional<Outbox::Next> next = outbox.NextOf(lane.destination);
        const double now = options.unixNow();
        if (next && next->due <= now) {
            const DeliveryResult result =
                next->message.isEmpty()
                    ? DeliveryResult::Refused(QStringLiteral("there is no message to send"))
                    : lane.transport(next->message, lane.stop);
            if (lane.stop.Requested())
                return; // cut short by the stop: no verdict on the entry
            // Recorded before the attempt is counted, so whoever WaitForAttempts lets go finds the
            // result already in the outbox.
            outbox.Record(next->entry.id, result);
            {
                const std::lock_guard lock(mutex);
                ++attempts;
            }
            changed.notify_all();
            continue;
        }
        std::unique_lock lock(mutex);
        const auto woken = [&] { return stopping || wakes != seen; };
        if (next && options.realTime) {
            // An entry due in two hours sleeps one hour and is then looked at again; the lower
            // bound keeps the wait above zero.
            const double wait = std::clamp(next->due - now, 0.001, 3600.0);
            changed.wait_for(lock, std::chrono::duration<double>(wait), woken);
        } else {
            changed.wait(lock, woken);
        }
    }
}

} // namespace Quenrix
