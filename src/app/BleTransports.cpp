/*
 * Turns a transport address into a working BLE central. ChooseBleTransport() takes either the
 * plain name for the Qt central or a blesim: address, which BleSimConfig::FromUri() parses into a
 * fleet size, speed, seed and drop rate; from these it builds a simulator and a central on top of
 * it. Nothing is built until the whole address has been accepted, and a failure comes back as an
 * empty optional, with a reason for callers that passed an error pointer.
 */
#include "app/BleTransports.h"

#include "app/QtBleCentral.h"
#include "app/SimulatedBleCentral.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <charconv>
#include <cmath>

namespace Quenrix {

namespace {

// The simulator's fleet holds at most this many masters.
constexpr int kMaxDevices = 64;

// The whole text must be a number, so 3x fails. value may be written even then, as from_chars
// stores the 3 before the leftover is noticed; FromUri() drops its config in that case.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<BleSimConfig> BleSimConfig::FromUri(std::string_view uri, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<BleSimConfig> {
        if (error != nullptr)
            *error = "'" + std::string(uri) + "': " + why;
        return std::nullopt;
    };
    constexpr std::string_view kScheme = "blesim:";
    if (uri.substr(0, kScheme.size()) != kScheme)
        return fail("a simulated BLE transport starts with blesim:");
    const std::string_view rest = uri.substr(kScheme.size());
    const std::size_t q = rest.find('?');
    // For blesim:3?speed=10&drops=0.1 the count is 3 and the query is speed=10&drops=0.1.
    std::string_view query = q == std::string_view::npos ? std::string_view() : rest.substr(q + 1);

    BleSimConfig config;
    if (!ParseNumber(rest.substr(0, q), config.devices) || config.devices < 1
        || config.devices > kMaxDevices)
        return fail("the number of devices must be 1 to " + std::to_string(kMaxDevices));

    while (!query.empty()) {
        // Each pass cuts one pair off the front. A trailing & simply ends the loop, while a
        // doubled one yields an empty pair and an error. A repeated name overwrites the earlier
        // value.
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            return fail("'" + std::string(pair) + "' is not NAME=VALUE");
        const std::string_view name = pair.substr(0, eq);
        const std::string_view value = pair.substr(eq + 1);
        if (name == "speed") {
            // from_chars also accepts inf and nan, so a successful parse is not enough.
            if (!ParseNumber(value, config.speed) || !std::isfinite(config.speed)
                || !(config.speed > 0) || config.speed > 1e6)
                return fail("speed must be a number above 0 (up to 1000000)");
        } else if (name == "seed") {
            if (!ParseNumber(value, config.seed))
                return fail("seed must be an unsigned 64-bit integer");
        } else if (name == "drops") {
            // The negated comparisons refuse nan as well, since both comparisons are false for it.
            if (!ParseNumber(value, config.drops) || !(config.drops >= 0) || !(config.drops < 1))
                return fail("drops must be a probability from 0 up to (not including) 1");
        } else {
            return fail("unknown parameter '" + std::string(name) + "' (speed, seed, drops)");
        }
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
        // A clock passed in is used as it is; the real clock is made only when there is none.
        if (!clock)
            clock = std::make_shared<Sim::RealClock>(config->speed);
        BleTransport transport;
        transport.simulator = std::make_shared<Sim::Simulator>(fleet, std::move(clock));
        SimulatedBleCentral::Options options;
        options.drops = config->drops;
        options.seed = config->seed;
        auto central =
            std::make_unique<SimulatedBleCentral>(scheduler, transport.simulator, options);
        // simulated is a bare pointer to the object that central owns. It must be taken before the
        // move empties the local pointer, and it is valid only while that central lives.
        transport.simulated = central.get();
        transport.central = std::move(central);
        return transport;
    }
    return fail(QStringLiteral("'%1' is not a BLE transport (ble, blesim:K?speed=F&seed=S&drops=P)")
                    .arg(uri));
}

} // namespace Quenrix
