#include "transports/TransportAddress.h"

#include "protocol/TransacterHidapi.h"
#include "protocol/TransacterLibusb.h"
#include "protocol/TransacterSocket.h"
#include "sim/Simulator.h"

namespace Quenrix {

std::optional<TransportChoice> ChooseTransport(const std::string& uri, std::string* error)
{
    auto fail = [&](std::string reason) -> std::optional<TransportChoice> {
        *error = std::move(reason);
        return std::nullopt;
    };
    if (uri == "hid") {
        TransacterHidapi probe;
        if (probe.Init() != 0)
            return fail("the USB HID library could not start");
        return TransportChoice{uri, [] { return std::make_shared<TransacterHidapi>(); }};
    }
    if (uri == "libusb")
        return TransportChoice{uri, [] { return std::make_shared<TransacterLibusb>(); }};
    if (uri.rfind("sim:", 0) == 0) {
        std::string reason;
        auto config = Sim::SimConfig::FromUri(uri, &reason);
        if (!config)
            return fail(reason);
        auto simulator = std::make_shared<Sim::Simulator>(
            *config, std::make_shared<Sim::RealClock>(config->speed));
        if (!config->scenarioFile.empty()
            && !simulator->LoadScenario(config->scenarioFile, &reason))
            return fail(reason);
        return TransportChoice{
            uri, [simulator] { return std::make_shared<Sim::SimTransacter>(simulator); }};
    }
    if (uri.rfind("tcp:", 0) == 0) {
        auto endpoint = TransacterSocket::ParseUri(uri);
        if (!endpoint)
            return fail("'" + uri + "' is not tcp://HOST:PORT");
        TransacterSocket probe(endpoint->host, endpoint->port);
        if (probe.Init() != 0)
            return fail("cannot reach the report bridge at " + uri.substr(6));
        return TransportChoice{
            uri, [e = *endpoint] { return std::make_shared<TransacterSocket>(e.host, e.port); }};
    }
    return fail("'" + uri + "' is not a transport (hid, libusb, sim:N, tcp://HOST:PORT)");
}

} // namespace Quenrix
