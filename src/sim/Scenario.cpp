/*
 * Loads a JSON file that can replace the fleet and add timed events. Load reads and parses before
 * taking the fleet's lock, then does the rest in one locked step, so ports never see a half-loaded
 * scenario. The order inside matters: events are checked first, masters are built in a separate
 * list, and only a complete list is swapped in before the events are scheduled. The helpers return
 * an empty string for success, and Load puts the file's path in front of their reasons.
 */
#include "sim/Scenario.h"

#include "sim/ControlLines.h"
#include "sim/Fleet.h"
#include "sim/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Quenrix::Sim::Scenario {

namespace {

constexpr int kMaxDevices = SimConfig::kMaxDevices;

// "QXM0001" passes; "qxm1", "A-1" and the empty string do not. Comparing plain character ranges
// keeps the result independent of the locale.
bool ValidMasterSerial(std::string_view serial)
{
    if (serial.empty() || serial.size() > 16)
        return false;
    return std::all_of(serial.begin(), serial.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The events of `doc`, checked this far, or the reason.
std::string ReadEvents(const Json& doc, std::vector<Fleet::Event>& events)
{
    const auto it = doc.find("events");
    if (it == doc.end())
        return {};
    if (!it->is_array())
        return "'events' must be an array";
    for (const Json& e : *it) {
        if (std::string why = ControlLines::Check(e); !why.empty())
            return "event " + e.dump() + ": " + why;
        std::string why;
        const double at = NumberField(e, "at", 0, 1e9, why);
        if (!why.empty())
            return "event " + e.dump() + ": " + why;
        // The event gets its own copy without "at", since it outlives the parsed document and
        // ApplyLocked receives the time separately. The erase needs an object, which holds here
        // because NumberField has found "at" in it.
        Json line = e;
        line.erase("at");
        // Seconds become whole milliseconds, rounded to the nearest: 1.5 gives 1500, and the upper
        // limit of 1e9 gives 1e12, well within 64 bits.
        events.push_back(Fleet::Event{static_cast<std::int64_t>(std::llround(at * 1000)),
                                      [line](Fleet& fleet, std::int64_t atMs) {
                                          return ControlLines::ApplyLocked(fleet, line, atMs);
                                      }});
    }
    return {};
}

// Sets up one device of a master from its entry; the reason it cannot be.
std::string SetUpDevice(const Json& entry, Device& d, std::int64_t now)
{
    std::string why;
    if (entry.contains("status")) {
        const auto status = DeviceStatusFromJson(entry["status"]);
        if (!status)
            why = "unknown device state " + entry["status"].dump();
        else
            why = d.SetStatus(*status, now);
    }
    if (const auto c = entry.find("cartridge"); why.empty() && c != entry.end()) {
        const auto status = c->is_string() ? AssayFromName(c->get<std::string>()) : std::nullopt;
        // "none" is not an assay name, so AssayFromName gives nothing for it and it has to be
        // tested before the unknown case.
        if (c->is_string() && c->get<std::string>() == "none")
            d.RemoveCartridge(now);
        else if (status)
            d.InsertCartridge(*status, now);
        else
            why = "unknown cartridge " + c->dump() + " (an assay status or \"none\")";
    }
    if (const auto c = entry.find("curve"); why.empty() && c != entry.end()) {
        // The device's own serial is the variant, so devices given the same curve entry can still
        // differ in shape.
        if (const auto curve = CurveFromJson(*c, d.Identity().serial, why))
            d.SetCurve(*curve);
    }
    // A bad number makes NumberField return 0, which is set all the same; the reason left in `why`
    // then makes BuildMasters give up the whole list, this device included.
    if (why.empty() && entry.contains("battery"))
        d.SetBattery(NumberField(entry, "battery", 0, 100, why), now);
    if (why.empty() && entry.contains("error"))
        why =
            d.RaiseError(static_cast<std::uint16_t>(IntField(entry, "error", 1, 65535, why)), now);
    if (why.empty() && entry.contains("warning"))
        why = d.RaiseWarning(
            static_cast<std::int16_t>(IntField(entry, "warning", -32768, 65535, why)), now);
    return why;
}

// The fleet `masters` describes, built aside, or the reason it cannot be.
std::string BuildMasters(Fleet& fleet, const Json& masters, std::int64_t now,
                         std::vector<std::shared_ptr<Master>>& built)
{
    for (const Json& m : masters) {
        if (!m.is_object())
            return "each master must be an object";
        std::string why;
        std::string serial;
        if (m.contains("serial")) {
            serial = StringField(m, "serial", why);
            if (why.empty() && !ValidMasterSerial(serial))
                why =
                    "master serial '" + serial + "' must be 1 to 16 upper-case letters and digits";
        } else {
            serial = fleet.NextSerial();
        }
        // Serials are compared only within the new list, generated ones included. The current
        // fleet may hold the same serial, because its masters are unplugged when the list takes
        // over.
        for (const auto& other : built)
            if (why.empty() && other->cluster.Serial() == serial)
                why = "master serial '" + serial + "' appears twice";
        if (!why.empty())
            return why;
        const auto devices = m.find("devices");
        std::vector<Json> entries;
        if (devices == m.end()) {
            // An empty object stands for a default device: SetUpDevice finds no members in it and
            // changes nothing. A count of 3 likewise becomes three empty objects, so both forms
            // share the loop below.
            entries.resize(static_cast<std::size_t>(fleet.Config().devicesPerCluster),
                           Json::object());
        } else if (devices->is_number_integer()) {
            const auto n = devices->get<std::int64_t>();
            if (n < 1 || n > kMaxDevices)
                return "'devices' must be 1 to 255 devices";
            entries.resize(static_cast<std::size_t>(n), Json::object());
        } else if (devices->is_array() && !devices->empty()
                   && devices->size() <= static_cast<std::size_t>(kMaxDevices)) {
            entries.assign(devices->begin(), devices->end());
        } else {
            return "'devices' must be a count or an array of 1 to 255 devices";
        }
        // The master starts with no devices so that each can be made and set up from its own
        // entry, in the array's order, which becomes the address order.
        auto master = fleet.MakeMaster(serial, 0, false, now);
        for (const Json& entry : entries) {
            if (!entry.is_object())
                return "each device must be an object";
            master->cluster.devices.push_back(fleet.MakeDevice());
            Device& d = *master->cluster.devices.back();
            // The new device is brought up to the current device time first, so the changes below,
            // stamped with `now`, do not lie ahead of its clock.
            d.AdvanceTo(now);
            why = SetUpDevice(entry, d, now);
            if (!why.empty())
                return why;
        }
        built.push_back(std::move(master));
    }
    return {};
}

} // namespace

std::string Load(Fleet& fleet, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read scenario file '" + path + "'";
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded())
        return "scenario file '" + path + "' is not valid JSON";
    if (!doc.is_object())
        return "scenario file '" + path + "' must hold one JSON object";
    auto fail = [&](const std::string& why) { return "scenario '" + path + "': " + why; };

    // Locked first applies the events already due, then runs this with the mutex held. The mutex
    // is not recursive, so code in here must use the fleet's under-the-lock members; calling one
    // that locks, such as AddMaster, would lock it twice.
    return fleet.Locked([&](std::int64_t now) -> std::string {
        // Events are checked before anything changes, so a bad file leaves the fleet as it was.
        std::vector<Fleet::Event> events;
        if (std::string why = ReadEvents(doc, events); !why.empty())
            return fail(why);

        if (const auto it = doc.find("masters"); it != doc.end()) {
            if (!it->is_array())
                return fail("'masters' must be an array");
            // Serials and devices numbered for a fleet that turns out malformed are taken back.
            const Fleet::Numbering numbering = fleet.NumberingNow();
            // An empty array is valid and leaves a fleet without masters, whereas a missing
            // "masters" keeps the current fleet.
            std::vector<std::shared_ptr<Master>> built;
            if (std::string why = BuildMasters(fleet, *it, now, built); !why.empty()) {
                fleet.Renumber(numbering);
                return fail(why);
            }
            fleet.ReplaceMasters(std::move(built));
        }

        // Schedule applies events already due at once, so it has to follow the swap: an event at 0
        // then acts on the new masters. If it fails at that point, Load still returns empty.
        fleet.Schedule(std::move(events));
        return {};
    });
}

} // namespace Quenrix::Sim::Scenario
