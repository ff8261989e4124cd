// The fleet: the masters and their devices, the timed events, and the answers queued for
// the ports, all under one lock.
#include "sim/Fleet.h"

#include <algorithm>
#include <cstdio>

namespace Quenrix::Sim {

namespace {

// Stable across builds and platforms, unlike std::hash, so fault sequences repeat everywhere.
std::uint64_t TextHash(std::string_view text)
{
    // Bytes are folded in order, so the same letters in another order hash differently; an empty
    // text gives 0. The cast to unsigned char stops a negative char from sign-extending into the
    // upper bits, which would make the result depend on the platform.
    std::uint64_t h = 0;
    for (char c : text)
        h = Mix(h ^ static_cast<unsigned char>(c));
    return h;
}

} // namespace

// Only trailing NULs go; one inside the text stays. The result views the caller's buffer and must
// not outlive it.
std::string_view StripNul(std::string_view serial)
{
    while (!serial.empty() && serial.back() == '\0')
        serial.remove_suffix(1);
    return serial;
}

Fleet::Fleet(SimConfig config, std::shared_ptr<SimClock> clock)
    : _config(std::move(config)), _clock(std::move(clock))
{
    _config.clusters = std::clamp(_config.clusters, 0, SimConfig::kMaxClusters);
    _config.devicesPerCluster = std::clamp(_config.devicesPerCluster, 1, SimConfig::kMaxDevices);
    _config.standalone = std::clamp(_config.standalone, 0, SimConfig::kMaxClusters);
    // Clusters draw from the serial and device counters before the standalone masters do, so a
    // larger cluster count shifts the serials and device indexes of every standalone. These
    // masters skip PowerUp, unlike those added later.
    for (int i = 0; i < _config.clusters; ++i)
        _masters.push_back(MakeMaster(NextSerial(), _config.devicesPerCluster, false, 0));
    for (int i = 0; i < _config.standalone; ++i)
        _masters.push_back(MakeStandaloneMaster(NextSerial(), false, 0));
}

// --- Thread-safe ---------------------------------------------------------------------------

std::vector<std::string> Fleet::ListSerials()
{
    return Locked([&](std::int64_t) {
        std::vector<std::string> serials;
        for (const auto& m : _masters)
            if (m->cluster.plugged)
                serials.push_back(m->cluster.Serial());
        return serials;
    });
}

std::shared_ptr<Master> Fleet::Open(std::string_view serial)
{
    return Locked([&](std::int64_t) -> std::shared_ptr<Master> {
        Master* m = Find(serial);
        if (m == nullptr || !m->cluster.plugged)
            return nullptr;
        // Find yields a bare pointer, so a second pass fetches the owning shared_ptr. Holding it
        // keeps the master alive for the caller even after ReplaceMasters drops it from the list.
        for (const auto& owned : _masters)
            if (owned.get() == m)
                return owned;
        return nullptr;
    });
}

bool Fleet::Plugged(const Master& master) const
{
    // No due events are applied here: an unplug whose time has passed shows only after something
    // has run Catchup.
    std::lock_guard guard(_lock);
    return master.cluster.plugged;
}

void Fleet::Transact(Master& master, const RequestAssembler::Request& request,
                     std::deque<Pending>& queue)
{
    Locked([&](std::int64_t now) {
        // Checked under the lock, so the master cannot be unplugged between the check and the
        // answer. A request to an unplugged master leaves the queue untouched.
        if (!master.cluster.plugged)
            return;
        const Answer answer = master.cluster.Handle(request.address, request.payload, now);
        Queue(master, Frame(answer, request.address), now, queue);
    });
}

void Fleet::QueueBroken(Master& master, std::uint8_t address, ERROR why, std::deque<Pending>& queue)
{
    std::lock_guard guard(_lock);
    const std::int64_t now = _clock->NowMs();
    // The request never reaches a device; the failure is still framed and passed through Queue, so
    // it can draw a fault like a normal answer.
    Queue(master, Frame(Answer::Failure(why, 0), address), now, queue);
}

std::string Fleet::AddMaster(int devices, bool standalone)
{
    return Locked([&](std::int64_t now) { return AddMasterLocked(devices, now, standalone); });
}

void Fleet::SetFaults(double probability, const std::vector<FaultKind>& kinds)
{
    std::lock_guard guard(_lock);
    SetFaultsLocked(probability, kinds);
}

std::optional<SDeviceStatus> Fleet::StatusOf(std::string_view serial, int address)
{
    std::optional<SDeviceStatus> status;
    // The result leaves through the captured optional, which stays empty if the callback never
    // runs. The empty string it returns means success.
    WithDevice(serial, address, [&](Cluster& c, Device& d, std::int64_t now) {
        status = d.Status(now, c.clusterChanged);
        return std::string();
    });
    return status;
}

std::optional<SDeviceInfo> Fleet::InfoOf(std::string_view serial, int address)
{
    std::optional<SDeviceInfo> info;
    WithDevice(serial, address, [&](Cluster&, Device& d, std::int64_t) {
        info = d.Info();
        return std::string();
    });
    return info;
}

std::optional<CurveModel> Fleet::CurveOf(std::string_view serial, int address)
{
    std::optional<CurveModel> curve;
    WithDevice(serial, address, [&](Cluster&, Device& d, std::int64_t) {
        curve = d.Curve();
        return std::string();
    });
    return curve;
}

// --- Under the lock ------------------------------------------------------------------------

Master* Fleet::Find(std::string_view serial) const
{
    // Unplugged masters are found too, so callers that need a live one must check `plugged`, as
    // Open does.
    serial = StripNul(serial);
    for (const auto& m : _masters)
        if (!m->cluster.detached && m->cluster.Serial() == serial)
            return m.get();
    return nullptr;
}

std::string Fleet::AddMasterLocked(int devices, std::int64_t now, bool standalone)
{
    const std::string serial = NextSerial();
    _masters.push_back(
        standalone ? MakeStandaloneMaster(serial, true, now)
                   : MakeMaster(serial, std::clamp(devices, 1, SimConfig::kMaxDevices), true, now));
    return serial;
}

void Fleet::SetFaultsLocked(double probability, const std::vector<FaultKind>& kinds)
{
    // Kept for masters made later, which read these in MakeMaster; the loop below updates the
    // existing ones.
    _faultProbability = probability;
    _faultKinds = kinds;
    for (const auto& m : _masters)
        m->faults.Configure(probability, kinds);
}

std::string Fleet::NextSerial()
{
    char text[16];
    // The counter holds the last number issued: at 6 the next serial is QXM0007. Four digits is a
    // minimum width, so 12345 gives QXM12345.
    std::snprintf(text, sizeof text, "QXM%04d", ++_masterNumber);
    return text;
}

std::unique_ptr<Device> Fleet::MakeDevice(bool standalone)
{
    // Everything below derives from this index and the seed, so creation order decides each
    // device's identity. Standalone devices use up an index too.
    const std::uint64_t i = _deviceIndex++;
    const std::uint64_t seed = _config.seed;
    DeviceIdentity id;
    // The index fills the low 20 bits and 24 bits of the mixed seed sit above it, so serials stay
    // distinct within a fleet while i + 1 is below 1048576.
    id.serial = 0x5158000000000000ULL | ((Mix(seed) & 0xFFFFFFULL) << 20) | (i + 1);
    // Two battery generations take turns inside clusters; the heated standalone type (bit
    // 0x1000) is never behind another master: it is a master of its own.
    if (standalone) {
        id.hardwareVersion = kStandaloneHardware;
        id.firmwareVersion = 19;
    } else if (i % 2 == 0) {
        // Hardware alternates with each index and firmware with each pair: indexes 0 to 3 give
        // 0x132/5136, 0x305/351, 0x132/5120 and 0x305/350.
        id.hardwareVersion = 0x132;
        id.firmwareVersion = (i / 2) % 2 == 0 ? 5136 : 5120;
    } else {
        id.hardwareVersion = 0x305;
        id.firmwareVersion = (i / 2) % 2 == 0 ? 351 : 350;
    }
    id.revision = i % 2 == 0 ? 5136 : 5012;
    id.productionMonth = static_cast<std::uint8_t>(1 + i % 12);
    id.productionYear = static_cast<std::uint8_t>(22 + i % 4);
    char mfg[16];
    // The modulo caps the number at six digits, so the text is exactly 8 characters and the copy
    // drops only the terminator. mfgSerial is therefore not NUL-terminated.
    std::snprintf(mfg, sizeof mfg, "QX%06u", static_cast<unsigned>(Mix(seed ^ i) % 1000000));
    std::copy_n(mfg, 8, id.mfgSerial.begin());
    // Positives, negatives and an invalid one in every four devices, rotated by the seed.
    constexpr CurveKind kPattern[] = {CurveKind::Positive, CurveKind::Negative, CurveKind::Positive,
                                      CurveKind::Invalid};
    // With seed 2, device 0 takes entry 2 (Positive) and device 1 takes entry 3 (Invalid).
    const CurveKind kind = kPattern[(i + seed) % 4];
    return std::make_unique<Device>(id, CurveModel::Make(kind, seed * 1000003 + i), seed);
}

std::shared_ptr<Master> Fleet::MakeMaster(std::string serial, int devices, bool powerUp,
                                          std::int64_t now)
{
    // Mixing in the serial gives masters of one fleet different fault sequences, each repeatable
    // for the same seed.
    auto master =
        std::make_shared<Master>(serial, Mix(_config.seed) ^ TextHash(serial), _faultProbability);
    master->faults.Configure(_faultProbability, _faultKinds);
    for (int a = 0; a < devices; ++a) {
        master->cluster.devices.push_back(MakeDevice());
        if (powerUp)
            master->cluster.devices.back()->PowerUp(now);
    }
    return master;
}

std::shared_ptr<Master> Fleet::MakeStandaloneMaster(std::string serial, bool powerUp,
                                                    std::int64_t now)
{
    // Zero devices leaves MakeMaster's loop idle, so the single device added here needs its own
    // PowerUp.
    auto master = MakeMaster(std::move(serial), 0, powerUp, now);
    master->cluster.devices.push_back(MakeDevice(true));
    if (powerUp)
        master->cluster.devices.back()->PowerUp(now);
    return master;
}

void Fleet::Renumber(Numbering numbering)
{
    // The next master gets `masters` + 1, while the next device gets index `devices` itself.
    // Existing ones keep their numbers.
    _masterNumber = numbering.masters;
    _deviceIndex = numbering.devices;
}

void Fleet::ReplaceMasters(std::vector<std::shared_ptr<Master>> masters)
{
    // Open handles can outlive the list, so the old masters are flagged first: Plugged then
    // reports false and Transact ignores their requests.
    for (const auto& old : _masters) {
        old->cluster.plugged = false;
        old->cluster.detached = true;
    }
    _masters = std::move(masters);
}

void Fleet::Schedule(std::vector<Event> events)
{
    for (Event& e : events)
        _events.push_back(std::move(e));
    // Stability keeps events with equal times in the order they were scheduled. Catchup relies on
    // the earliest being at the front.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
    Catchup();
}

std::int64_t Fleet::Catchup()
{
    const std::int64_t now = _clock->NowMs();
    while (!_events.empty() && _events.front().atMs <= now) {
        // Taken out of the queue before it runs, because its action receives the whole fleet and
        // may schedule more events, which re-sorts the queue.
        const Event event = std::move(_events.front());
        _events.pop_front();
        // Devices first reach the event's time, so what it does happens then.
        for (const auto& m : _masters)
            for (const auto& d : m->cluster.devices)
                d->AdvanceTo(event.atMs);
        // A failed event is only reported; later ones still run.
        const std::string why = event.action(*this, event.atMs);
        if (!why.empty())
            std::fprintf(stderr, "quenrix simulator: event at %lld ms: %s\n",
                         static_cast<long long>(event.atMs), why.c_str());
    }
    return now;
}

void Fleet::Queue(Master& master, std::vector<Report> reports, std::int64_t now,
                  std::deque<Pending>& queue)
{
    // Due at once unless a fault is drawn, which may change both the reports and the due time. All
    // reports of one answer share that time.
    FaultedAnswer answer{std::move(reports), now};
    if (const auto fault = master.faults.Draw(answer.reports.size()))
        answer = ApplyFault(*fault, std::move(answer.reports), now, master.faults);
    for (const Report& r : answer.reports)
        queue.push_back(Pending{r, answer.dueMs});
}

} // namespace Quenrix::Sim
