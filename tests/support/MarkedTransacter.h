#pragma once

// The in-process simulated transport with a marker: a request nothing in the session sends
// (an inclination read), queued through the access layer, tells when it is seen on the wire
// that the master's worker has finished the cycle before it. Virtual-clock tests of a whole
// session use it to let the access layer's own threads catch up before the clock moves on.
#include "app/services/Scheduler.h"
#include "app/session/DesktopSession.h"
#include "protocol/Enums.h"
#include "protocol/ITransacter.h"
#include "protocol/QuenrixMultiThread.h"
#include "sim/Framing.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Quenrix::Testing {

// A master's serial as the simulator knows it (the transport lists it with NULs appended).
inline std::string Unlisted(const QString& master)
{
    std::string serial = master.toStdString();
    while (!serial.empty() && serial.back() == '\0')
        serial.pop_back();
    return serial;
}

// Marker requests seen per master: a queued inclination read seen on the wire tells that the
// worker's cycle before it is complete.
class Markers {
public:
    static constexpr std::uint8_t kCommand = static_cast<std::uint8_t>(COMMAND::GET_INCLINATION);

    void Seen(const std::string& serial)
    {
        {
            std::lock_guard guard(lock);
            ++counts[serial];
        }
        changed.notify_all();
    }
    int Count(const std::string& serial) const
    {
        std::lock_guard guard(lock);
        const auto it = counts.find(serial);
        return it == counts.end() ? 0 : it->second;
    }
    bool WaitFor(const std::map<std::string, int>& targets, std::chrono::milliseconds limit) const
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, limit, [&] {
            for (const auto& [serial, target] : targets) {
                const auto it = counts.find(serial);
                if (it == counts.end() || it->second < target)
                    return false;
            }
            return true;
        });
    }

private:
    mutable std::mutex lock; // guards counts
    mutable std::condition_variable changed;
    std::map<std::string, int> counts;
};

class MarkedTransacter final : public ITransacter {
public:
    MarkedTransacter(std::shared_ptr<Sim::Simulator> fleet, std::shared_ptr<Markers> seen)
        : inner(std::move(fleet), std::chrono::microseconds(0)), markers(std::move(seen))
    {
    }
    int Init() override { return inner.Init(); }
    void Exit() override { inner.Exit(); }
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override
    {
        return inner.List(vid, pid, serials);
    }
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial) override
    {
        opened = Unlisted(QString::fromStdString(serial));
        requests.Reset();
        return inner.Open(vid, pid, serial);
    }
    void Close() override { inner.Close(); }
    int Write(std::span<const std::uint8_t> bytes) override
    {
        const int result = inner.Write(bytes);
        std::span<const std::uint8_t> body = bytes;
        if (body.size() == kHidReportSize)
            body = body.subspan(1);
        if (result == 0 && body.size() == kReportSize) {
            Report report;
            std::copy(body.begin(), body.end(), report.begin());
            const Sim::RequestAssembler::Outcome outcome = requests.Feed(report);
            if (outcome.complete && !outcome.request.payload.empty()
                && outcome.request.payload.front() == Markers::kCommand)
                markers->Seen(opened);
        }
        return result;
    }
    int Read(Report& bytes, std::uint32_t nTimeout) override { return inner.Read(bytes, nTimeout); }

private:
    Sim::SimTransacter inner;
    std::shared_ptr<Markers> markers;
    Sim::RequestAssembler requests;
    std::string opened;
};

// The layer lists the fleet again and every attached master's worker completes a cycle begun
// after now: two marker rounds, as the first may close a cycle already under way. False when
// a worker did not hand over within `limit`.
inline bool CatchUpLayer(QuenrixMultiThread& layer, const Sim::Simulator& sim,
                         const Markers& markers, std::chrono::milliseconds limit)
{
    layer.RunDiscoveryPass();
    for (int round = 0; round < 2; ++round) {
        std::map<std::string, int> targets;
        for (const std::string& serial : sim.ListSerials()) {
            const int before = markers.Count(serial);
            SInclination ignored;
            if (layer.GetInclination({serial + '\0', 0}, ignored) == Result::Success)
                targets[serial] = before + 1;
        }
        if (!markers.WaitFor(targets, limit))
            return false;
    }
    return true;
}

// One second of UI time for a whole desktop session on a virtual clock: the devices move on by
// `deviceMs` first and the access layer's workers catch up with them; then the UI's timers run
// frame by frame, the cluster updater's pass handed back before each next frame. The reason in
// `why` when a thread did not hand over within `limit`.
inline bool StepSession(DesktopSession& session, ManualScheduler& timers, Sim::ManualClock& clock,
                        const Sim::Simulator& sim, const Markers& markers, std::int64_t deviceMs,
                        std::chrono::milliseconds limit, const char** why)
{
    clock.Advance(deviceMs);
    if (!CatchUpLayer(session.Access(), sim, markers, limit)) {
        *why = "the access layer did not catch up with the fleet";
        return false;
    }
    const double frame = ThreadDesktopUpdater::kFrameSeconds;
    for (double done = 0; done < 1.0 - 1e-9; done += frame) {
        timers.Advance(std::min(frame, 1.0 - done));
        if (!session.Updater().WaitForPass(limit)) {
            *why = "the updater's pass was not handed over";
            return false;
        }
    }
    return true;
}

// The session's devices that are online.
inline std::vector<GadgetElement*> OnlineElements(DesktopSession& session)
{
    std::vector<GadgetElement*> out;
    for (const auto& [key, el] : session.Clusters().CurrentGadgets())
        if (el && el->isOnline && !el->uid.isEmpty())
            out.push_back(el);
    return out;
}

// All `devices` of the fleet are online, available and have a cartridge in.
inline bool AllReadyForATest(const std::vector<GadgetElement*>& els, int devices)
{
    if (static_cast<int>(els.size()) != devices)
        return false;
    return std::all_of(els.begin(), els.end(), [](const GadgetElement* el) {
        return el->deviceStatus.status == DeviceStatus::Available
               && el->deviceStatus.assayStatus == AssayStatus::Injected;
    });
}

} // namespace Quenrix::Testing
