#pragma once

#include "app/phone/BleCentral.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quenrix {

namespace Sim {
class SimClock;
class Simulator;
} // namespace Sim

class Scheduler;
class SimulatedBleCentral;

// What `--transport blesim:K?speed=F&seed=S&drops=P` asks for: K advertising devices (one
// master each), device time F times faster than real time, the seed of the fleet and of the
// drops, and a probability P per notification of a dropped link.
struct BleSimConfig {
    int devices = 1;
    double speed = 1.0;
    std::uint64_t seed = 1;
    double drops = 0;

    // nullopt and a one-line reason in `error` (when given) for anything malformed.
    static std::optional<BleSimConfig> FromUri(std::string_view uri, std::string* error);
};

// The central of the phone setting, and for a simulated one the fleet behind it (shared
// with whoever else wants to steer it) and the central as its concrete type, for controls.
struct BleTransport {
    std::unique_ptr<IBleCentral> central;
    std::shared_ptr<Sim::Simulator> simulator; // null for the platform's central
    SimulatedBleCentral* simulated = nullptr;  // owned by `central`
};

// `ble`: the platform's central. `blesim:K?...`: K simulated devices on `clock` (a real-time
// clock at the URI's speed when null), their timing on `scheduler`, which must outlive the
// central. nullopt and a one-line reason in `error` (when given) for anything else.
std::optional<BleTransport> ChooseBleTransport(const QString& uri, Scheduler& scheduler,
                                               QString* error,
                                               std::shared_ptr<Sim::SimClock> clock = nullptr);

} // namespace Quenrix
