// The simulated fleet: masters with their devices, the client ports, control lines and
// scenario files.
//
// Control lines (ApplyControl, and the events of a scenario) are JSON objects with an "op":
//   {"op":"insert","serial":"QXM0001","address":1,"status":"Injected"}  cartridge in (status:
//                                         an assay status name, default Injected)
//   {"op":"remove","serial":S,"address":A}                  cartridge out
//   {"op":"warning","serial":S,"address":A,"reason":771}    device warning (number or "0x303")
//   {"op":"error","serial":S,"address":A,"code":"0x503"}    device error
//   {"op":"status","serial":S,"address":A,"status":"Maintenance"}  state by name or number
//   {"op":"unplug","serial":S}  {"op":"replug","serial":S}
//   {"op":"addDevice","serial":S}  {"op":"removeDevice","serial":S,"address":A}
//   {"op":"addMaster","devices":4}                           devices default to the config's
//   {"op":"speed","value":60}                                real-time clocks only
//   {"op":"curve","serial":S,"address":A,"model":"positive","cq":[22,0,0,26]}  cq optional
//   {"op":"battery","serial":S,"address":A,"percent":35}
//   {"op":"faults","probability":0.05,"kinds":["drop","stall"]}  kinds optional: all
//   {"op":"start","serial":S,"address":A,"seconds":2400}    set ready and start a run, as
//                                         the operator's application does (seconds: 2400)
// Names are case-sensitive as written here (state names as in DeviceStatus / AssayStatus).
//
// A scenario file is one JSON object; both members are optional:
//   {"masters": [{"serial": "QXM0001",            optional, default generated
//                 "devices": [                    address order; the first is the master
//                    {"status": "Available",      optional state name
//                     "cartridge": "Injected",    assay status name, or "none"
//                     "curve": {"model": "positive", "cq": [20, 0, 0, 25]},
//                     "battery": 80,
//                     "error": "0x701", "warning": 771}]}],   optional, raised at load
//    "events": [{"at": 120, "op": "warning", "serial": "QXM0001", "address": 1,
//                "reason": 771}]}
// "devices" may also be a count of default devices. "masters" replaces the whole fleet.
// An event is a control line with "at", the device time in seconds at which it applies;
// events apply in time order whenever the simulator is next used after their time.
#include "sim/Simulator.h"

#include "base/ByteOrder.h"
#include "sim/Firmware.h"
#include "sim/Framing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace Quenrix::Sim {

using Json = nlohmann::json;

namespace {

constexpr int kMaxClusters = SimConfig::kMaxClusters;
constexpr int kMaxDevices = SimConfig::kMaxDevices;

struct StatusName {
    DeviceStatus status;
    std::string_view name;
};
constexpr StatusName kStatusNames[] = {
    {DeviceStatus::Initialization, "Initialization"},
    {DeviceStatus::Available, "Available"},
    {DeviceStatus::Ready, "Ready"},
    {DeviceStatus::InProgress, "InProgress"},
    {DeviceStatus::Finished, "Finished"},
    {DeviceStatus::Error, "Error"},
    {DeviceStatus::Maintenance, "Maintenance"},
    {DeviceStatus::FirmwareUpdate, "FirmwareUpdate"},
    {DeviceStatus::Warning, "Warning"},
};

struct AssayName {
    AssayStatus status;
    std::string_view name;
};
constexpr AssayName kAssayNames[] = {
    {AssayStatus::Rejected, "Rejected"},
    {AssayStatus::Injected, "Injected"},
    {AssayStatus::Ready, "Ready"},
    {AssayStatus::Used, "Used"},
    {AssayStatus::Expired, "Expired"},
    {AssayStatus::Error, "Error"},
    {AssayStatus::UnsupportedFirmware, "UnsupportedFirmware"},
    {AssayStatus::UnsupportedSoftware, "UnsupportedSoftware"},
};

std::optional<AssayStatus> AssayFromName(std::string_view name)
{
    for (const AssayName& a : kAssayNames)
        if (a.name == name)
            return a.status;
    return std::nullopt;
}

std::optional<DeviceStatus> DeviceStatusFromJson(const Json& value)
{
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (const StatusName& s : kStatusNames)
            if (s.name == name)
                return s.status;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n <= 255)
            return static_cast<DeviceStatus>(n);
    }
    return std::nullopt;
}

// Stable across builds and platforms, unlike std::hash, so fault sequences repeat everywhere.
std::uint64_t TextHash(std::string_view text)
{
    std::uint64_t h = 0;
    for (char c : text)
        h = Mix(h ^ static_cast<unsigned char>(c));
    return h;
}

std::string_view StripNul(std::string_view serial)
{
    while (!serial.empty() && serial.back() == '\0')
        serial.remove_suffix(1);
    return serial;
}

bool ValidMasterSerial(std::string_view serial)
{
    if (serial.empty() || serial.size() > 16)
        return false;
    return std::all_of(serial.begin(), serial.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// A JSON number, or a string with a decimal or 0x-prefixed hexadecimal integer.
std::optional<std::int64_t> IntegerOf(const Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::string_view digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::int64_t result = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), result, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return result;
}

struct Pending {
    Report report;
    std::int64_t dueMs;
};

} // namespace

// One master as the simulator keeps it: its firmware and its fault generator. Owned by the
// world (and shared with the ports that opened it); touched only under the world's lock.
struct Master {
    Master(std::string serial, std::uint64_t seed, double faultProbability)
        : cluster(std::move(serial)), faults(seed, faultProbability)
    {
    }
    Cluster cluster;
    FaultInjector faults;
};

// Everything the simulator is, behind one lock. Ports and the Simulator share it, so a port
// outliving its Simulator stays safe.
class SimWorld {
public:
    SimWorld(SimConfig config, std::shared_ptr<SimClock> clock)
        : _config(std::move(config)), _clock(std::move(clock))
    {
        _config.clusters = std::clamp(_config.clusters, 0, kMaxClusters);
        _config.devicesPerCluster = std::clamp(_config.devicesPerCluster, 1, kMaxDevices);
        for (int i = 0; i < _config.clusters; ++i)
            _masters.push_back(MakeMaster(NextSerial(), _config.devicesPerCluster, false, 0));
    }

    const SimConfig& Config() const { return _config; }
    SimClock& Clock() const { return *_clock; }

    std::vector<std::string> ListSerials()
    {
        std::lock_guard guard(_lock);
        Catchup();
        std::vector<std::string> serials;
        for (const auto& m : _masters)
            if (m->cluster.plugged)
                serials.push_back(m->cluster.Serial());
        return serials;
    }

    std::shared_ptr<Master> Open(std::string_view serial)
    {
        std::lock_guard guard(_lock);
        Catchup();
        Master* m = Find(StripNul(serial));
        if (m == nullptr || !m->cluster.plugged)
            return nullptr;
        for (const auto& owned : _masters)
            if (owned.get() == m)
                return owned;
        return nullptr;
    }

    bool Plugged(const Master& master) const
    {
        std::lock_guard guard(_lock);
        return master.cluster.plugged;
    }

    // Runs one complete request and queues its answer reports (faults applied).
    void Transact(Master& master, const RequestAssembler::Request& request,
                  std::deque<Pending>& queue)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = Catchup();
        if (!master.cluster.plugged)
            return;
        const Answer answer = master.cluster.Handle(request.address, request.payload, now);
        Queue(master, Frame(answer, request.address), now, queue);
    }

    void QueueBroken(Master& master, std::uint8_t address, ERROR why, std::deque<Pending>& queue)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = _clock->NowMs();
        Queue(master, Frame(Answer::Failure(why, 0), address), now, queue);
    }

    std::int64_t Now() const { return _clock->NowMs(); }

    // --- Control (each takes the lock) ---

    template <typename F>
    std::string WithDevice(std::string_view serial, int address, F&& action)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = Catchup();
        return WithDeviceLocked(serial, address, now, action);
    }

    std::string Control(const Json& line)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = Catchup();
        std::string why = ValidateControl(line);
        if (!why.empty())
            return why;
        return ControlLocked(line, now);
    }

    std::string ControlText(std::string_view text)
    {
        const Json line = Json::parse(text.begin(), text.end(), nullptr, false);
        if (line.is_discarded())
            return "malformed JSON control line";
        return Control(line);
    }

    std::string AddMaster(int devices)
    {
        std::lock_guard guard(_lock);
        const std::int64_t now = Catchup();
        return AddMasterLocked(devices, now);
    }

    void SetFaults(double probability, const std::vector<FaultKind>& kinds)
    {
        std::lock_guard guard(_lock);
        _faultProbability = probability;
        _faultKinds = kinds;
        for (const auto& m : _masters)
            m->faults.Configure(probability, kinds);
    }

    std::string LoadScenario(const std::string& path);

    std::optional<SDeviceStatus> StatusOf(std::string_view serial, int address)
    {
        std::optional<SDeviceStatus> status;
        WithDevice(serial, address, [&](Cluster& c, Device& d, std::int64_t now) {
            status = d.Status(now, c.clusterChanged);
            return std::string();
        });
        return status;
    }

    std::optional<SDeviceInfo> InfoOf(std::string_view serial, int address)
    {
        std::optional<SDeviceInfo> info;
        WithDevice(serial, address, [&](Cluster&, Device& d, std::int64_t) {
            info = d.Info();
            return std::string();
        });
        return info;
    }

    std::optional<CurveModel> CurveOf(std::string_view serial, int address)
    {
        std::optional<CurveModel> curve;
        WithDevice(serial, address, [&](Cluster&, Device& d, std::int64_t) {
            curve = d.Curve();
            return std::string();
        });
        return curve;
    }

private:
    struct Event {
        std::int64_t atMs;
        Json line;
    };

    std::string NextSerial()
    {
        char text[16];
        std::snprintf(text, sizeof text, "QXM%04d", ++_masterNumber);
        return text;
    }

    std::unique_ptr<Device> MakeDevice()
    {
        const std::uint64_t i = _deviceIndex++;
        const std::uint64_t seed = _config.seed;
        DeviceIdentity id;
        id.serial = 0x5158000000000000ULL | ((Mix(seed) & 0xFFFFFFULL) << 20) | (i + 1);
        // Three hardware generations in turn: two battery devices and the heated variant.
        switch (i % 3) {
        case 0:
            id.hardwareVersion = 0x132;
            id.firmwareVersion = (i / 3) % 2 == 0 ? 5136 : 5120;
            break;
        case 1:
            id.hardwareVersion = 0x305;
            id.firmwareVersion = (i / 3) % 2 == 0 ? 351 : 350;
            break;
        default:
            id.hardwareVersion = 0x1002;
            id.firmwareVersion = 19;
            break;
        }
        id.revision = i % 2 == 0 ? 5136 : 5012;
        id.productionMonth = static_cast<std::uint8_t>(1 + i % 12);
        id.productionYear = static_cast<std::uint8_t>(22 + i % 4);
        char mfg[16];
        std::snprintf(mfg, sizeof mfg, "QX%06u", static_cast<unsigned>(Mix(seed ^ i) % 1000000));
        std::copy_n(mfg, 8, id.mfgSerial.begin());
        // Positives, negatives and an invalid one in every four devices, rotated by the seed.
        constexpr CurveKind kPattern[] = {CurveKind::Positive, CurveKind::Negative,
                                          CurveKind::Positive, CurveKind::Invalid};
        const CurveKind kind = kPattern[(i + seed) % 4];
        return std::make_unique<Device>(id, CurveModel::Make(kind, seed * 1000003 + i), seed);
    }

    std::shared_ptr<Master> MakeMaster(std::string serial, int devices, bool powerUp,
                                       std::int64_t now)
    {
        auto master = std::make_shared<Master>(serial, Mix(_config.seed) ^ TextHash(serial),
                                               _faultProbability);
        master->faults.Configure(_faultProbability, _faultKinds);
        for (int a = 0; a < devices; ++a) {
            master->cluster.devices.push_back(MakeDevice());
            if (powerUp)
                master->cluster.devices.back()->PowerUp(now);
        }
        return master;
    }

    Master* Find(std::string_view serial) const
    {
        for (const auto& m : _masters)
            if (!m->cluster.detached && m->cluster.Serial() == serial)
                return m.get();
        return nullptr;
    }

    // Applies the scenario events that have come due; returns the current device time.
    std::int64_t Catchup()
    {
        const std::int64_t now = _clock->NowMs();
        while (!_events.empty() && _events.front().atMs <= now) {
            const Event event = std::move(_events.front());
            _events.pop_front();
            // Devices first reach the event's time, so what it does happens then.
            for (const auto& m : _masters)
                for (const auto& d : m->cluster.devices)
                    d->AdvanceTo(event.atMs);
            const std::string why = ControlLocked(event.line, event.atMs);
            if (!why.empty())
                std::fprintf(stderr, "quenrix simulator: event at %lld ms: %s\n",
                             static_cast<long long>(event.atMs), why.c_str());
        }
        return now;
    }

    void Queue(Master& master, std::vector<Report> reports, std::int64_t now,
               std::deque<Pending>& queue)
    {
        FaultedAnswer answer{std::move(reports), now};
        if (const auto fault = master.faults.Draw(answer.reports.size()))
            answer = ApplyFault(*fault, std::move(answer.reports), now, master.faults);
        for (const Report& r : answer.reports)
            queue.push_back(Pending{r, answer.dueMs});
    }

    template <typename F>
    std::string WithDeviceLocked(std::string_view serial, int address, std::int64_t now, F&& action)
    {
        Master* m = Find(StripNul(serial));
        if (m == nullptr)
            return "no master '" + std::string(StripNul(serial)) + "'";
        Device* d = m->cluster.At(address);
        if (d == nullptr)
            return "no device at address " + std::to_string(address) + " of " + m->cluster.Serial();
        d->AdvanceTo(now);
        return action(m->cluster, *d, now);
    }

    std::string AddMasterLocked(int devices, std::int64_t now)
    {
        const std::string serial = NextSerial();
        _masters.push_back(MakeMaster(serial, std::clamp(devices, 1, kMaxDevices), true, now));
        return serial;
    }

    std::string ValidateControl(const Json& line) const;
    std::string ControlLocked(const Json& line, std::int64_t now);

    mutable std::mutex _lock; // guards every field below and all firmware state
    SimConfig _config;
    std::shared_ptr<SimClock> _clock;
    std::vector<std::shared_ptr<Master>> _masters;
    std::deque<Event> _events; // in time order
    int _masterNumber = 0;
    std::uint64_t _deviceIndex = 0;
    double _faultProbability = _config.faultProbability;
    std::vector<FaultKind> _faultKinds;

    friend class Simulator;
};

// --- Control lines -------------------------------------------------------------------------

namespace {

// Field readers: each gives the value or sets `why`.
std::string StringField(const Json& line, const char* key, std::string& why)
{
    const auto it = line.find(key);
    if (it == line.end() || !it->is_string()) {
        if (why.empty())
            why = std::string("'") + key + "' must be a string";
        return {};
    }
    return it->get<std::string>();
}

std::int64_t IntField(const Json& line, const char* key, std::int64_t low, std::int64_t high,
                      std::string& why)
{
    const auto it = line.find(key);
    const auto value = it == line.end() ? std::nullopt : IntegerOf(*it);
    if (!value || *value < low || *value > high) {
        if (why.empty())
            why = std::string("'") + key + "' must be an integer from " + std::to_string(low)
                  + " to " + std::to_string(high);
        return 0;
    }
    return *value;
}

double NumberField(const Json& line, const char* key, double low, double high, std::string& why)
{
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number() || !(it->get<double>() >= low)
        || !(it->get<double>() <= high)) {
        if (why.empty())
            why = std::string("'") + key + "' must be a number from " + std::to_string(low) + " to "
                  + std::to_string(high);
        return 0;
    }
    return it->get<double>();
}

std::optional<CurveModel> CurveFromJson(const Json& entry, std::uint64_t variant, std::string& why)
{
    if (!entry.is_object()) {
        why = "a curve must be an object with 'model' and optional 'cq'";
        return std::nullopt;
    }
    const std::string model = StringField(entry, "model", why);
    if (!why.empty())
        return std::nullopt;
    const auto kind = CurveKindFromName(model);
    if (!kind) {
        why = "unknown curve model '" + model + "' (positive, negative, invalid)";
        return std::nullopt;
    }
    CurveModel curve = CurveModel::Make(*kind, variant);
    if (const auto it = entry.find("cq"); it != entry.end()) {
        if (!it->is_array() || it->size() != 4) {
            why = "'cq' must be an array of 4 numbers (minutes, 0: none)";
            return std::nullopt;
        }
        for (std::size_t c = 0; c < 4; ++c) {
            const Json& q = (*it)[c];
            if (!q.is_number() || !(q.get<double>() >= 0) || !(q.get<double>() <= 240)) {
                why = "'cq' values must be numbers from 0 to 240";
                return std::nullopt;
            }
            curve.cq[c] = q.get<double>();
        }
    }
    return curve;
}

constexpr std::string_view kOps[] = {"insert", "remove", "warning",   "error",        "status",
                                     "unplug", "replug", "addDevice", "removeDevice", "addMaster",
                                     "speed",  "curve",  "battery",   "faults",
                                     "start"};

} // namespace

std::string SimWorld::ValidateControl(const Json& line) const
{
    if (!line.is_object())
        return "a control line must be a JSON object";
    const auto op = line.find("op");
    if (op == line.end() || !op->is_string())
        return "a control line needs an 'op' string";
    const std::string& name = op->get_ref<const std::string&>();
    if (std::find(std::begin(kOps), std::end(kOps), name) == std::end(kOps))
        return "unknown op '" + name + "'";
    return {};
}

std::string SimWorld::ControlLocked(const Json& line, std::int64_t now)
{
    if (std::string why = ValidateControl(line); !why.empty())
        return why;
    const std::string op = line["op"].get<std::string>();
    std::string why;

    if (op == "addMaster") {
        int devices = _config.devicesPerCluster;
        if (line.contains("devices"))
            devices = static_cast<int>(IntField(line, "devices", 1, kMaxDevices, why));
        if (!why.empty())
            return why;
        AddMasterLocked(devices, now);
        return {};
    }
    if (op == "speed") {
        const double speed = NumberField(line, "value", 1e-3, 1e6, why);
        if (!why.empty())
            return why;
        auto* real = dynamic_cast<RealClock*>(_clock.get());
        if (real == nullptr)
            return "the speed of a manual clock cannot be set";
        real->SetSpeed(speed);
        return {};
    }
    if (op == "faults") {
        const double p = NumberField(line, "probability", 0, 1, why);
        std::vector<FaultKind> kinds;
        if (const auto it = line.find("kinds"); it != line.end()) {
            if (!it->is_array())
                return "'kinds' must be an array of fault names";
            for (const Json& k : *it) {
                const auto kind =
                    k.is_string() ? FaultKindFromName(k.get<std::string>()) : std::nullopt;
                if (!kind)
                    return "unknown fault kind " + k.dump()
                           + " (drop, delay, duplicate, otherCommand, errorBit, stall)";
                kinds.push_back(*kind);
            }
        }
        if (!why.empty())
            return why;
        _faultProbability = p;
        _faultKinds = kinds;
        for (const auto& m : _masters)
            m->faults.Configure(p, kinds);
        return {};
    }

    const std::string serial = StringField(line, "serial", why);
    if (!why.empty())
        return why;
    Master* master = Find(StripNul(serial));
    if (master == nullptr)
        return "no master '" + serial + "'";
    Cluster& cluster = master->cluster;

    if (op == "unplug") {
        if (!cluster.plugged)
            return serial + " is already unplugged";
        cluster.plugged = false;
        return {};
    }
    if (op == "replug") {
        if (cluster.plugged)
            return serial + " is already plugged in";
        cluster.plugged = true;
        for (const auto& d : cluster.devices)
            d->PowerUp(now);
        return {};
    }
    if (op == "addDevice") {
        if (static_cast<int>(cluster.devices.size()) >= kMaxDevices)
            return serial + " has no free address";
        cluster.devices.push_back(MakeDevice());
        cluster.devices.back()->PowerUp(now);
        cluster.clusterChanged = true;
        return {};
    }

    const int address = static_cast<int>(IntField(line, "address", 0, 255, why));
    if (!why.empty())
        return why;
    if (op == "removeDevice") {
        if (address == 0)
            return "the master itself (address 0) cannot be removed";
        if (cluster.At(address) == nullptr)
            return "no device at address " + std::to_string(address) + " of " + serial;
        // The devices behind move up one address, as the chain renumbers itself.
        cluster.devices.erase(cluster.devices.begin() + address);
        cluster.clusterChanged = true;
        return {};
    }

    return WithDeviceLocked(
        serial, address, now, [&](Cluster&, Device& d, std::int64_t t) -> std::string {
            if (op == "insert") {
                AssayStatus status = AssayStatus::Injected;
                if (line.contains("status")) {
                    const std::string name = StringField(line, "status", why);
                    const auto parsed = AssayFromName(name);
                    if (!why.empty() || !parsed)
                        return why.empty() ? "unknown assay status '" + name + "'" : why;
                    status = *parsed;
                }
                return d.InsertCartridge(status, t);
            }
            if (op == "remove")
                return d.RemoveCartridge(t);
            if (op == "warning") {
                const auto reason = IntField(line, "reason", -32768, 65535, why);
                return why.empty() ? d.RaiseWarning(static_cast<std::int16_t>(reason), t) : why;
            }
            if (op == "error") {
                const auto code = IntField(line, "code", 1, 65535, why);
                return why.empty() ? d.RaiseError(static_cast<std::uint16_t>(code), t) : why;
            }
            if (op == "status") {
                const auto it = line.find("status");
                const auto status = it == line.end() ? std::nullopt : DeviceStatusFromJson(*it);
                if (!status)
                    return "'status' must be a device state name or a number from 0 to 255";
                return d.SetStatus(*status, t);
            }
            if (op == "start") {
                int seconds = 2400;
                if (line.contains("seconds"))
                    seconds = static_cast<int>(IntField(line, "seconds", 1, 65535, why));
                if (!why.empty())
                    return why;
                // The same two requests the application sends, through the firmware itself.
                const std::uint8_t ready[] = {static_cast<std::uint8_t>(COMMAND::SET_ASSAY_STATUS),
                                              static_cast<std::uint8_t>(AssayStatus::Ready)};
                if (const Answer a = d.Handle(ready, t, false); a.error)
                    return "the device refused to get ready (code " + std::to_string(a.payload[2])
                           + ")";
                const std::uint8_t start[] = {static_cast<std::uint8_t>(COMMAND::SET_TEST_STATE), 1,
                                              static_cast<std::uint8_t>(seconds),
                                              static_cast<std::uint8_t>(seconds >> 8)};
                if (const Answer a = d.Handle(start, t, false); a.error)
                    return "the device refused the start (code " + std::to_string(a.payload[2])
                           + ")";
                return {};
            }
            if (op == "curve") {
                const auto curve = CurveFromJson(line, d.Identity().serial, why);
                if (!curve)
                    return why;
                d.SetCurve(*curve);
                return {};
            }
            // battery
            const double percent = NumberField(line, "percent", 0, 100, why);
            if (!why.empty())
                return why;
            d.SetBattery(percent, t);
            return {};
        });
}

// --- Scenario ------------------------------------------------------------------------------

std::string SimWorld::LoadScenario(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read scenario file '" + path + "'";
    std::stringstream text;
    text << file.rdbuf();
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded())
        return "scenario file '" + path + "' is not valid JSON";
    if (!doc.is_object())
        return "scenario file '" + path + "' must hold one JSON object";
    auto fail = [&](const std::string& why) { return "scenario '" + path + "': " + why; };

    std::lock_guard guard(_lock);
    const std::int64_t now = Catchup();

    // Events are checked before anything changes, so a bad file leaves the fleet as it was.
    std::vector<Event> events;
    if (const auto it = doc.find("events"); it != doc.end()) {
        if (!it->is_array())
            return fail("'events' must be an array");
        for (const Json& e : *it) {
            if (std::string why = ValidateControl(e); !why.empty())
                return fail("event " + e.dump() + ": " + why);
            std::string why;
            const double at = NumberField(e, "at", 0, 1e9, why);
            if (!why.empty())
                return fail("event " + e.dump() + ": " + why);
            Json line = e;
            line.erase("at");
            events.push_back(Event{static_cast<std::int64_t>(std::llround(at * 1000)), line});
        }
    }

    if (const auto it = doc.find("masters"); it != doc.end()) {
        if (!it->is_array())
            return fail("'masters' must be an array");
        // Build the new fleet aside; counters are restored if it turns out malformed.
        const int masterNumber = _masterNumber;
        const std::uint64_t deviceIndex = _deviceIndex;
        std::vector<std::shared_ptr<Master>> fleet;
        std::string why;
        for (const Json& m : *it) {
            if (!m.is_object()) {
                why = "each master must be an object";
                break;
            }
            std::string serial;
            if (m.contains("serial")) {
                serial = StringField(m, "serial", why);
                if (why.empty() && !ValidMasterSerial(serial))
                    why = "master serial '" + serial
                          + "' must be 1 to 16 upper-case letters and digits";
            } else {
                serial = NextSerial();
            }
            for (const auto& other : fleet)
                if (why.empty() && other->cluster.Serial() == serial)
                    why = "master serial '" + serial + "' appears twice";
            if (!why.empty())
                break;
            const auto devices = m.find("devices");
            std::vector<Json> entries;
            if (devices == m.end()) {
                entries.resize(static_cast<std::size_t>(_config.devicesPerCluster), Json::object());
            } else if (devices->is_number_integer()) {
                const auto n = devices->get<std::int64_t>();
                if (n < 1 || n > kMaxDevices) {
                    why = "'devices' must be 1 to 255 devices";
                    break;
                }
                entries.resize(static_cast<std::size_t>(n), Json::object());
            } else if (devices->is_array() && !devices->empty()
                       && devices->size() <= static_cast<std::size_t>(kMaxDevices)) {
                entries.assign(devices->begin(), devices->end());
            } else {
                why = "'devices' must be a count or an array of 1 to 255 devices";
                break;
            }
            auto master = MakeMaster(serial, 0, false, now);
            for (const Json& entry : entries) {
                if (!entry.is_object()) {
                    why = "each device must be an object";
                    break;
                }
                master->cluster.devices.push_back(MakeDevice());
                Device& d = *master->cluster.devices.back();
                d.AdvanceTo(now);
                if (why.empty() && entry.contains("status")) {
                    const auto status = DeviceStatusFromJson(entry["status"]);
                    if (!status)
                        why = "unknown device state " + entry["status"].dump();
                    else
                        why = d.SetStatus(*status, now);
                }
                if (const auto c = entry.find("cartridge"); why.empty() && c != entry.end()) {
                    const auto status =
                        c->is_string() ? AssayFromName(c->get<std::string>()) : std::nullopt;
                    if (c->is_string() && c->get<std::string>() == "none")
                        d.RemoveCartridge(now);
                    else if (status)
                        d.InsertCartridge(*status, now);
                    else
                        why = "unknown cartridge " + c->dump() + " (an assay status or \"none\")";
                }
                if (const auto c = entry.find("curve"); why.empty() && c != entry.end()) {
                    if (const auto curve = CurveFromJson(*c, d.Identity().serial, why))
                        d.SetCurve(*curve);
                }
                if (why.empty() && entry.contains("battery"))
                    d.SetBattery(NumberField(entry, "battery", 0, 100, why), now);
                if (why.empty() && entry.contains("error"))
                    why = d.RaiseError(
                        static_cast<std::uint16_t>(IntField(entry, "error", 1, 65535, why)), now);
                if (why.empty() && entry.contains("warning"))
                    why = d.RaiseWarning(
                        static_cast<std::int16_t>(IntField(entry, "warning", -32768, 65535, why)),
                        now);
                if (!why.empty())
                    break;
            }
            if (!why.empty())
                break;
            fleet.push_back(std::move(master));
        }
        if (!why.empty()) {
            _masterNumber = masterNumber;
            _deviceIndex = deviceIndex;
            return fail(why);
        }
        for (const auto& old : _masters) {
            old->cluster.plugged = false;
            old->cluster.detached = true;
        }
        _masters = std::move(fleet);
    }

    for (Event& e : events)
        _events.push_back(std::move(e));
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
    Catchup();
    return {};
}

// --- Simulator -----------------------------------------------------------------------------

namespace {

bool Done(const std::string& why, std::string* error)
{
    if (!why.empty() && error != nullptr)
        *error = why;
    return why.empty();
}

} // namespace

Simulator::Simulator(SimConfig config, std::shared_ptr<SimClock> clock)
    : _world(std::make_shared<SimWorld>(std::move(config), std::move(clock)))
{
}

Simulator::~Simulator() = default;

const SimConfig& Simulator::Config() const
{
    return _world->Config();
}

SimClock& Simulator::Clock() const
{
    return _world->Clock();
}

std::vector<std::string> Simulator::ListSerials() const
{
    return _world->ListSerials();
}

bool Simulator::InsertCartridge(std::string_view serial, int address, AssayStatus status,
                                std::string* error)
{
    return Done(_world->WithDevice(serial, address,
                                   [&](Cluster&, Device& d, std::int64_t now) {
                                       return d.InsertCartridge(status, now);
                                   }),
                error);
}

bool Simulator::RemoveCartridge(std::string_view serial, int address, std::string* error)
{
    return Done(_world->WithDevice(
                    serial, address,
                    [&](Cluster&, Device& d, std::int64_t now) { return d.RemoveCartridge(now); }),
                error);
}

bool Simulator::RaiseWarning(std::string_view serial, int address, std::int16_t reason,
                             std::string* error)
{
    return Done(_world->WithDevice(serial, address,
                                   [&](Cluster&, Device& d, std::int64_t now) {
                                       return d.RaiseWarning(reason, now);
                                   }),
                error);
}

bool Simulator::RaiseError(std::string_view serial, int address, std::uint16_t code,
                           std::string* error)
{
    return Done(_world->WithDevice(
                    serial, address,
                    [&](Cluster&, Device& d, std::int64_t now) { return d.RaiseError(code, now); }),
                error);
}

bool Simulator::SetStatus(std::string_view serial, int address, DeviceStatus status,
                          std::string* error)
{
    return Done(_world->WithDevice(serial, address,
                                   [&](Cluster&, Device& d, std::int64_t now) {
                                       return d.SetStatus(status, now);
                                   }),
                error);
}

bool Simulator::SetCurve(std::string_view serial, int address, const CurveModel& curve,
                         std::string* error)
{
    return Done(_world->WithDevice(serial, address,
                                   [&](Cluster&, Device& d, std::int64_t) {
                                       d.SetCurve(curve);
                                       return std::string();
                                   }),
                error);
}

std::optional<CurveModel> Simulator::CurveOf(std::string_view serial, int address) const
{
    return _world->CurveOf(serial, address);
}

bool Simulator::SetBattery(std::string_view serial, int address, double percent, std::string* error)
{
    return Done(_world->WithDevice(serial, address,
                                   [&](Cluster&, Device& d, std::int64_t now) {
                                       d.SetBattery(percent, now);
                                       return std::string();
                                   }),
                error);
}

void Simulator::SetFaults(double probability, std::vector<FaultKind> kinds)
{
    _world->SetFaults(std::clamp(probability, 0.0, 1.0), kinds);
}

namespace {

Json SerialLine(const char* op, std::string_view serial)
{
    return Json{{"op", op}, {"serial", std::string(StripNul(serial))}};
}

} // namespace

bool Simulator::Unplug(std::string_view serial, std::string* error)
{
    return Done(_world->Control(SerialLine("unplug", serial)), error);
}

bool Simulator::Replug(std::string_view serial, std::string* error)
{
    return Done(_world->Control(SerialLine("replug", serial)), error);
}

bool Simulator::AddDevice(std::string_view serial, std::string* error)
{
    return Done(_world->Control(SerialLine("addDevice", serial)), error);
}

bool Simulator::RemoveDevice(std::string_view serial, int address, std::string* error)
{
    Json line = SerialLine("removeDevice", serial);
    line["address"] = address;
    return Done(_world->Control(line), error);
}

std::string Simulator::AddMaster(int devices)
{
    return _world->AddMaster(devices);
}

std::string Simulator::ApplyControl(std::string_view jsonLine)
{
    try {
        return _world->ControlText(jsonLine);
    } catch (const std::exception& e) {
        return std::string("control line failed: ") + e.what();
    }
}

bool Simulator::LoadScenario(const std::string& path, std::string* error)
{
    try {
        return Done(_world->LoadScenario(path), error);
    } catch (const std::exception& e) {
        return Done(std::string("scenario '") + path + "' failed: " + e.what(), error);
    }
}

std::optional<SDeviceStatus> Simulator::StatusOf(std::string_view serial, int address) const
{
    return _world->StatusOf(serial, address);
}

std::optional<SDeviceInfo> Simulator::InfoOf(std::string_view serial, int address) const
{
    return _world->InfoOf(serial, address);
}

// --- Port ----------------------------------------------------------------------------------

// A port's own state; only the port's thread touches it, the world's lock guards the rest.
struct Simulator::Port::State {
    std::shared_ptr<SimWorld> world;
    std::shared_ptr<Master> master;
    RequestAssembler assembler;
    std::deque<Pending> queue;

    void Drop()
    {
        assembler.Reset();
        queue.clear();
    }
};

Simulator::Port::Port(std::shared_ptr<SimWorld> world) : _state(std::make_unique<State>())
{
    _state->world = std::move(world);
}

Simulator::Port::~Port() = default;

std::unique_ptr<Simulator::Port> Simulator::OpenPort()
{
    return std::unique_ptr<Port>(new Port(_world));
}

bool Simulator::Port::Open(std::string_view serial)
{
    _state->Drop();
    _state->master = _state->world->Open(serial);
    return _state->master != nullptr;
}

void Simulator::Port::Close()
{
    _state->Drop();
    _state->master.reset();
}

bool Simulator::Port::Write(const Report& report)
{
    State& s = *_state;
    if (!s.master || !s.world->Plugged(*s.master)) {
        s.Drop();
        return false;
    }
    // The unit answers the latest request only: what the host left unread is discarded.
    if (qx::ReadLE<std::uint16_t>(report, 0) == 0)
        s.queue.clear();
    auto outcome = s.assembler.Feed(report);
    if (outcome.broken)
        s.world->QueueBroken(*s.master, outcome.request.address, *outcome.broken, s.queue);
    else if (outcome.complete)
        s.world->Transact(*s.master, outcome.request, s.queue);
    return true;
}

bool Simulator::Port::Read(Report& report)
{
    State& s = *_state;
    if (!s.master || !s.world->Plugged(*s.master)) {
        s.Drop();
        return false;
    }
    if (s.queue.empty() || s.queue.front().dueMs > s.world->Now())
        return false;
    report = s.queue.front().report;
    s.queue.pop_front();
    return true;
}

std::optional<std::int64_t> Simulator::Port::NextReplyDueMs() const
{
    if (_state->queue.empty())
        return std::nullopt;
    return _state->queue.front().dueMs;
}

} // namespace Quenrix::Sim
