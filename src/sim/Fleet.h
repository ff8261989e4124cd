#pragma once

#include "protocol/Records.h"
#include "sim/CurveModel.h"
#include "sim/Faults.h"
#include "sim/Firmware.h"
#include "sim/Framing.h"
#include "sim/SimClock.h"
#include "sim/SimConfig.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix::Sim {

// A serial as a client may write it, without the trailing NULs the HID transport lists.
std::string_view StripNul(std::string_view serial);

// One master as the simulator keeps it: its firmware and its fault generator. Owned by the
// fleet (and shared with the ports that opened it); touched only under the fleet's lock.
struct Master {
    Master(std::string serial, std::uint64_t seed, double faultProbability)
        : cluster(std::move(serial)), faults(seed, faultProbability)
    {
    }
    Cluster cluster;
    FaultInjector faults;
};

// One answer report in a port's queue, readable from its device time on.
struct Pending {
    Report report;
    std::int64_t dueMs;
};

// The simulated world behind a Simulator: every master with its devices, the timed events and
// the fault settings, behind one lock. Ports and the Simulator share it, so a port outliving
// its Simulator stays safe. The members under "Thread-safe" take the lock themselves; the
// others expect it held, which is what Locked is for (control lines and scenarios use them).
class Fleet {
public:
    // The hardware version of the standalone type; bit 0x1000 marks it.
    static constexpr std::uint16_t kStandaloneHardware = 0x1002;

    // What a timed event does, at its device time and under the lock; the reason it could not
    // be done, or empty. The fleet knows events only as this: their language is the caller's.
    using Action = std::function<std::string(Fleet&, std::int64_t atMs)>;
    struct Event {
        std::int64_t atMs;
        Action action;
    };

    Fleet(SimConfig config, std::shared_ptr<SimClock> clock);

    // The configuration with its counts clamped to what the firmware can address.
    const SimConfig& Config() const { return _config; }
    SimClock& Clock() const { return *_clock; }
    std::int64_t Now() const { return _clock->NowMs(); }

    // --- Thread-safe ---

    std::vector<std::string> ListSerials();
    // The plugged-in master `serial` names, for a port; null when there is none.
    std::shared_ptr<Master> Open(std::string_view serial);
    bool Plugged(const Master& master) const;
    // Runs one complete request and queues its answer reports (faults applied).
    void Transact(Master& master, const RequestAssembler::Request& request,
                  std::deque<Pending>& queue);
    // Queues the failure answer of a request that broke off while it was being assembled.
    void QueueBroken(Master& master, std::uint8_t address, ERROR why, std::deque<Pending>& queue);

    std::string AddMaster(int devices, bool standalone = false);
    void SetFaults(double probability, const std::vector<FaultKind>& kinds);
    std::optional<SDeviceStatus> StatusOf(std::string_view serial, int address);
    std::optional<SDeviceInfo> InfoOf(std::string_view serial, int address);
    std::optional<CurveModel> CurveOf(std::string_view serial, int address);

    // `action(cluster, device, now)` on the device at `address` of master `serial`, brought up
    // to now; its reason, or why there is no such device.
    template <typename F>
    std::string WithDevice(std::string_view serial, int address, F&& action)
    {
        return Locked(
            [&](std::int64_t now) { return WithDeviceLocked(serial, address, now, action); });
    }

    // `action(now)` under the lock, after the events that came due by `now` (device time).
    template <typename F>
    decltype(auto) Locked(F&& action)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = Catchup();
        return action(now);
    }

    // --- Under the lock ---

    // The master `serial` names (trailing NULs ignored), unplugged or not; null when none.
    Master* Find(std::string_view serial) const;

    template <typename F>
    std::string WithDeviceLocked(std::string_view serial, int address, std::int64_t now, F&& action)
    {
        Master* m = Find(serial);
        if (m == nullptr)
            return "no master '" + std::string(StripNul(serial)) + "'";
        Device* d = m->cluster.At(address);
        if (d == nullptr)
            return "no device at address " + std::to_string(address) + " of " + m->cluster.Serial();
        d->AdvanceTo(now);
        return action(m->cluster, *d, now);
    }

    // A new master with `devices` powered-up devices (clamped to 1..255), or with one device
    // of the standalone type; its serial.
    std::string AddMasterLocked(int devices, std::int64_t now, bool standalone = false);
    void SetFaultsLocked(double probability, const std::vector<FaultKind>& kinds);

    // The next serial and device in the fleet's numbering, which the seed makes repeatable.
    std::string NextSerial();
    // A device of the cluster type (two hardware generations in turn), or of the standalone
    // type.
    std::unique_ptr<Device> MakeDevice(bool standalone = false);
    std::shared_ptr<Master> MakeMaster(std::string serial, int devices, bool powerUp,
                                       std::int64_t now);
    // A master that is one device of the standalone type.
    std::shared_ptr<Master> MakeStandaloneMaster(std::string serial, bool powerUp,
                                                 std::int64_t now);
    // Where the numbering stands, so that what a rejected scenario built can be taken back.
    struct Numbering {
        int masters;
        std::uint64_t devices;
    };
    Numbering NumberingNow() const { return {_masterNumber, _deviceIndex}; }
    void Renumber(Numbering numbering);

    // The whole fleet becomes `masters`; the old ones are unplugged and never come back.
    void ReplaceMasters(std::vector<std::shared_ptr<Master>> masters);
    // Adds timed events (kept in time order, those of one time in the order given) and applies
    // those already due.
    void Schedule(std::vector<Event> events);

private:
    // Applies the events that have come due; returns the current device time.
    std::int64_t Catchup();
    void Queue(Master& master, std::vector<Report> reports, std::int64_t now,
               std::deque<Pending>& queue);

    mutable std::mutex _lock; // guards every field below and all firmware state
    SimConfig _config;
    std::shared_ptr<SimClock> _clock;
    std::vector<std::shared_ptr<Master>> _masters;
    std::deque<Event> _events; // in time order
    int _masterNumber = 0;
    std::uint64_t _deviceIndex = 0;
    double _faultProbability = _config.faultProbability;
    std::vector<FaultKind> _faultKinds;
};

} // namespace Quenrix::Sim
