// The fleet's API: each operation takes the fleet's lock through Fleet, or goes through the
// control language where a control line says the same (sim/ControlLines.h).
#include "sim/Simulator.h"

#include "sim/ControlLines.h"
#include "sim/Fleet.h"
#include "sim/Scenario.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quenrix::Sim {

namespace {

using Json = nlohmann::json;

bool Succeeded(const std::string& why, std::string* error)
{
    if (!why.empty() && error != nullptr)
        *error = why;
    return why.empty();
}

// Builds the control line for the plug and device calls below, so a change made in code takes the
// same path as one made by a line. Trailing NULs are cut off to keep them out of the messages,
// which quote the serial.
Json SerialLine(const char* op, std::string_view serial)
{
    return Json{{"op", op}, {"serial", std::string(StripNul(serial))}};
}

} // namespace

Simulator::Simulator(SimConfig config, std::shared_ptr<SimClock> clock)
    : _fleet(std::make_shared<Fleet>(std::move(config), std::move(clock)))
{
}

Simulator::~Simulator() = default;

const SimConfig& Simulator::Config() const
{
    return _fleet->Config();
}

SimClock& Simulator::Clock() const
{
    return _fleet->Clock();
}

std::vector<std::string> Simulator::ListSerials() const
{
    return _fleet->ListSerials();
}

bool Simulator::InsertCartridge(std::string_view serial, int address, AssayStatus status,
                                std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            return d.InsertCartridge(status, now);
                                        }),
                     error);
}

bool Simulator::RemoveCartridge(std::string_view serial, int address, std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            return d.RemoveCartridge(now);
                                        }),
                     error);
}

bool Simulator::RaiseWarning(std::string_view serial, int address, std::int16_t reason,
                             std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            return d.RaiseWarning(reason, now);
                                        }),
                     error);
}

bool Simulator::RaiseError(std::string_view serial, int address, std::uint16_t code,
                           std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            return d.RaiseError(code, now);
                                        }),
                     error);
}

bool Simulator::SetStatus(std::string_view serial, int address, DeviceStatus status,
                          std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            return d.SetStatus(status, now);
                                        }),
                     error);
}

bool Simulator::SetCurve(std::string_view serial, int address, const CurveModel& curve,
                         std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t) {
                                            d.SetCurve(curve);
                                            return std::string();
                                        }),
                     error);
}

std::optional<CurveModel> Simulator::CurveOf(std::string_view serial, int address) const
{
    return _fleet->CurveOf(serial, address);
}

bool Simulator::SetBattery(std::string_view serial, int address, double percent, std::string* error)
{
    return Succeeded(_fleet->WithDevice(serial, address,
                                        [&](Cluster&, Device& d, std::int64_t now) {
                                            d.SetBattery(percent, now);
                                            return std::string();
                                        }),
                     error);
}

void Simulator::SetFaults(double probability, std::vector<FaultKind> kinds)
{
    _fleet->SetFaults(std::clamp(probability, 0.0, 1.0), kinds);
}

bool Simulator::Unplug(std::string_view serial, std::string* error)
{
    return Succeeded(ControlLines::Apply(*_fleet, SerialLine("unplug", serial)), error);
}

bool Simulator::Replug(std::string_view serial, std::string* error)
{
    return Succeeded(ControlLines::Apply(*_fleet, SerialLine("replug", serial)), error);
}

bool Simulator::AddDevice(std::string_view serial, std::string* error)
{
    return Succeeded(ControlLines::Apply(*_fleet, SerialLine("addDevice", serial)), error);
}

bool Simulator::RemoveDevice(std::string_view serial, int address, std::string* error)
{
    Json line = SerialLine("removeDevice", serial);
    line["address"] = address;
    return Succeeded(ControlLines::Apply(*_fleet, line), error);
}

std::string Simulator::AddMaster(int devices, bool standalone)
{
    return _fleet->AddMaster(devices, standalone);
}

std::string Simulator::ApplyControl(std::string_view jsonLine)
{
    try {
        return ControlLines::ApplyText(*_fleet, jsonLine);
    } catch (const std::exception& e) {
        return std::string("control line failed: ") + e.what();
    }
}

bool Simulator::LoadScenario(const std::string& path, std::string* error)
{
    try {
        return Succeeded(Scenario::Load(*_fleet, path), error);
    } catch (const std::exception& e) {
        return Succeeded(std::string("scenario '") + path + "' failed: " + e.what(), error);
    }
}

std::optional<SDeviceStatus> Simulator::StatusOf(std::string_view serial, int address) const
{
    return _fleet->StatusOf(serial, address);
}

std::optional<SDeviceInfo> Simulator::InfoOf(std::string_view serial, int address) const
{
    return _fleet->InfoOf(serial, address);
}

} // namespace Quenrix::Sim
