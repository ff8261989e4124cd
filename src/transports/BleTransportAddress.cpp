#include "transports/BleTransportAddress.h"

#include "app/phone/QtBleCentral.h"
#include "sim/SimClock.h"
#include "sim/SimUri.h"
#include "sim/Simulator.h"
#include "transports/SimulatedBleCentral.h"

namespace Quenrix {

namespace {

// The simulator's fleet holds at most this many masters.
constexpr int kMaxDevices = 64;

} // namespace

std::optional<BleSimConfig> BleSimConfig::FromUri(std::string_view uri, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<BleSimConfig> {
        Sim::Uri::Fail(uri, why, error);
        return std::nullopt;
    };
    const std::optional<Sim::Uri::Parts> parts = Sim::Uri::Split(uri, "blesim:", error);
    if (!parts)
        return std::nullopt;

    BleSimConfig config;
    if (!Sim::Uri::ParseNumber(parts->count, config.devices) || config.devices < 1
        || config.devices > kMaxDevices)
        return fail("the number of devices must be 1 to " + std::to_string(kMaxDevices));

    for (const auto& [name, value] : parts->parameters) {
        std::optional<std::string> why;
        if (name == "speed") {
            why = Sim::Uri::ParseSpeed(value, config.speed);
        } else if (name == "seed") {
            why = Sim::Uri::ParseSeed(value, config.seed);
        } else if (name == "drops") {
            if (!Sim::Uri::ParseNumber(value, config.drops) || !(config.drops >= 0)
                || !(config.drops < 1))
                why = "drops must be a probability from 0 up to (not including) 1";
        } else {
            why = "unknown parameter '" + std::string(name) + "' (speed, seed, drops)";
        }
        if (why)
            return fail(*why);
    }
    return config;
}

std::optional<BleTransport> ChooseBleTransport(const QString& uri, Scheduler& scheduler,
                                               QString* error, std::shared_ptr<Sim::SimClock> clock)
{
    auto fail = [&](const QString& reason) -> std::optional<BleTransport> {
        if (error != nullptr)
            *error = reason;
        return std::nullopt;
    };
    if (uri == QLatin1String("ble")) {
        BleTransport transport;
        transport.central = std::make_unique<QtBleCentral>();
        return transport;
    }
    if (uri.startsWith(QLatin1String("blesim:"))) {
        std::string reason;
        const auto config = BleSimConfig::FromUri(uri.toStdString(), &reason);
        if (!config)
            return fail(QString::fromStdString(reason));
        Sim::SimConfig fleet;
        fleet.clusters = config->devices;
        fleet.devicesPerCluster = 1; // a BLE device answers for itself only
        fleet.speed = config->speed;
        fleet.seed = config->seed;
        if (!clock)
            clock = std::make_shared<Sim::RealClock>(config->speed);
        BleTransport transport;
        transport.simulator = std::make_shared<Sim::Simulator>(fleet, std::move(clock));
        SimulatedBleCentral::Options options;
        options.drops = config->drops;
        options.seed = config->seed;
        auto central =
            std::make_unique<SimulatedBleCentral>(scheduler, transport.simulator, options);
        transport.simulated = central.get();
        transport.central = std::move(central);
        return transport;
    }
    return fail(QStringLiteral("'%1' is not a BLE transport (ble, blesim:K?speed=F&seed=S&drops=P)")
                    .arg(uri));
}

} // namespace Quenrix
