/*
 * Turns one JSON control line into a change of the fleet and answers with an empty string or the
 * reason for refusing it. ApplyText parses and hands on to Apply, which takes the fleet's lock and
 * enters ApplyLocked; a caller already holding the lock enters there directly. ApplyLocked narrows
 * down from ops on the whole fleet to ops on one master and then on one device, reading members as
 * it goes. The field readers share one `why` string: it starts empty, a failing reader fills it,
 * and it is tested before the value takes effect.
 */
#include "sim/ControlLines.h"

#include "sim/Fleet.h"
#include "sim/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace Quenrix::Sim::ControlLines {

namespace {

// Check accepts exactly these names. A name added here also needs its own branch below, because a
// device op that matches no branch ends up in the battery code at the end of OnDevice.
constexpr std::string_view kOps[] = {"insert", "remove", "warning",   "error",        "status",
                                     "unplug", "replug", "addDevice", "removeDevice", "addMaster",
                                     "speed",  "curve",  "battery",   "faults",       "start"};

constexpr int kMaxDevices = SimConfig::kMaxDevices;

// Readies the inserted cartridge and starts a run with two separate firmware requests, so the
// device's own checks decide. When the second is refused the first stays in effect, and the
// cartridge remains Ready.
std::string Start(const Json& line, Device& d, std::int64_t t, std::string& why)
{
    int seconds = 2400;
    if (line.contains("seconds"))
        seconds = static_cast<int>(IntField(line, "seconds", 1, 65535, why));
    if (!why.empty())
        return why;
    // The same two requests the application sends, through the firmware itself.
    const std::uint8_t ready[] = {static_cast<std::uint8_t>(COMMAND::SET_ASSAY_STATUS),
                                  static_cast<std::uint8_t>(AssayStatus::Ready)};
    // A refusal is reported with the third payload byte as its code.
    if (const Answer a = d.Handle(ready, t, false); a.error)
        return "the device refused to get ready (code " + std::to_string(a.payload[2]) + ")";
    // The time limit travels as a little-endian 16-bit number, so 65535 is the most it can carry:
    // 2400 is 0x0960 and goes out as 0x60, 0x09.
    const std::uint8_t start[] = {static_cast<std::uint8_t>(COMMAND::SET_TEST_STATE), 1,
                                  static_cast<std::uint8_t>(seconds),
                                  static_cast<std::uint8_t>(seconds >> 8)};
    if (const Answer a = d.Handle(start, t, false); a.error)
        return "the device refused the start (code " + std::to_string(a.payload[2]) + ")";
    return {};
}

// The ops on one device, found and brought up to `t`.
std::string OnDevice(const std::string& op, const Json& line, Device& d, std::int64_t t,
                     std::string& why)
{
    if (op == "insert") {
        AssayStatus status = AssayStatus::Injected;
        if (line.contains("status")) {
            const std::string name = StringField(line, "status", why);
            const auto parsed = AssayFromName(name);
            // A fault in the member itself takes precedence over an unknown name, since `name`
            // means nothing once `why` is filled.
            if (!why.empty() || !parsed)
                return why.empty() ? "unknown assay status '" + name + "'" : why;
            status = *parsed;
        }
        return d.InsertCartridge(status, t);
    }
    if (op == "remove")
        return d.RemoveCartridge(t);
    if (op == "warning") {
        // The range admits a reason written as signed or as unsigned 16 bits; the cast below folds
        // them together, so 65535 and -1 raise the same warning.
        const auto reason = IntField(line, "reason", -32768, 65535, why);
        return why.empty() ? d.RaiseWarning(static_cast<std::int16_t>(reason), t) : why;
    }
    if (op == "error") {
        const auto code = IntField(line, "code", 1, 65535, why);
        return why.empty() ? d.RaiseError(static_cast<std::uint16_t>(code), t) : why;
    }
    if (op == "status") {
        const auto it = line.find("status");
        // A missing member and an unreadable one both become nullopt and share one message.
        const auto status = it == line.end() ? std::nullopt : DeviceStatusFromJson(*it);
        if (!status)
            return "'status' must be a device state name or a number from 0 to 255";
        return d.SetStatus(*status, t);
    }
    if (op == "start")
        return Start(line, d, t, why);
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
}

} // namespace

std::string ApplyText(Fleet& fleet, std::string_view text)
{
    // With exceptions switched off, the parser marks bad input as discarded instead of throwing.
    const Json line = Json::parse(text.begin(), text.end(), nullptr, false);
    if (line.is_discarded())
        return "malformed JSON control line";
    return Apply(fleet, line);
}

std::string Apply(Fleet& fleet, const Json& line)
{
    // The lock covers both the check and the change, and `now` is the device time handed out under
    // that same lock.
    return fleet.Locked([&](std::int64_t now) {
        std::string why = Check(line);
        if (!why.empty())
            return why;
        return ApplyLocked(fleet, line, now);
    });
}

std::string Check(const Json& line)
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

std::string ApplyLocked(Fleet& fleet, const Json& line, std::int64_t now)
{
    // Repeated for callers that come here directly. Indexing a const JSON object with a missing
    // key is undefined, so "op" must be known to exist before the next statement.
    if (std::string why = Check(line); !why.empty())
        return why;
    const std::string op = line["op"].get<std::string>();
    std::string why;

    if (op == "addMaster") {
        int devices = fleet.Config().devicesPerCluster;
        if (line.contains("devices"))
            devices = static_cast<int>(IntField(line, "devices", 1, kMaxDevices, why));
        bool standalone = false;
        if (const auto it = line.find("standalone"); it != line.end()) {
            if (!it->is_boolean())
                why = "'standalone' must be true or false";
            else
                standalone = it->get<bool>();
        }
        if (!why.empty())
            return why;
        fleet.AddMasterLocked(devices, now, standalone);
        return {};
    }
    if (op == "speed") {
        const double speed = NumberField(line, "value", 1e-3, 1e6, why);
        if (!why.empty())
            return why;
        // Only a RealClock has a speed; for another clock the cast gives null and the op is
        // refused.
        auto* real = dynamic_cast<RealClock*>(&fleet.Clock());
        if (real == nullptr)
            return "the speed of a manual clock cannot be set";
        real->SetSpeed(speed);
        return {};
    }
    if (op == "faults") {
        // A bad probability is held in `why` until the kinds have been read, so a fault in the
        // kinds is reported first. Nothing is configured unless both are good.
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
        fleet.SetFaultsLocked(p, kinds);
        return {};
    }

    const std::string serial = StringField(line, "serial", why);
    if (!why.empty())
        return why;
    Master* master = fleet.Find(serial);
    if (master == nullptr)
        return "no master '" + serial + "'";
    Cluster& cluster = master->cluster;

    if (op == "unplug") {
        if (!cluster.plugged)
            return serial + " is already unplugged";
        // Only the flag changes; the devices keep their state, and replug starts their power-up
        // window.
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
        // The count includes the master itself, which sits at address 0 of the same list.
        if (static_cast<int>(cluster.devices.size()) >= kMaxDevices)
            return serial + " has no free address";
        cluster.devices.push_back(fleet.MakeDevice());
        cluster.devices.back()->PowerUp(now);
        // The flag shows in the status answers until an ENUMERATE request clears it.
        cluster.clusterChanged = true;
        return {};
    }

    const int address = static_cast<int>(IntField(line, "address", 0, 255, why));
    if (!why.empty())
        return why;
    if (op == "removeDevice") {
        if (address == 0)
            return "the master itself (address 0) cannot be removed";
        // This also keeps the erase below within the list. The op is handled here, ahead of the
        // device ops, because it changes the list rather than a device.
        if (cluster.At(address) == nullptr)
            return "no device at address " + std::to_string(address) + " of " + serial;
        // The devices behind move up one address, as the chain renumbers itself.
        cluster.devices.erase(cluster.devices.begin() + address);
        // With addresses 0 to 3, removing 1 turns the old 2 into 1 and the old 3 into 2, so a host
        // has to enumerate again.
        cluster.clusterChanged = true;
        return {};
    }

    // `why` is still empty at this point, as OnDevice and its field readers require.
    return fleet.WithDeviceLocked(serial, address, now,
                                  [&](Cluster&, Device& d, std::int64_t t) -> std::string {
                                      return OnDevice(op, line, d, t, why);
                                  });
}

} // namespace Quenrix::Sim::ControlLines
