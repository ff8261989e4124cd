#include "transports/TransportAddress.h"

#include "protocol/QuenrixNative.h"
#include "protocol/TransacterHidapi.h"
#include "protocol/TransacterLibusb.h"
#include "protocol/TransacterSocket.h"
#include "sim/Simulator.h"

namespace Quenrix {

namespace {

// `native:PATH?transport=URI`: everything after "?transport=" is the inner URI, which may have
// a query of its own.
std::optional<TransportChoice> ChooseNative(const std::string& uri, std::string* error,
                                            const std::string& nativeLibrary)
{
    static constexpr std::string_view kQuery = "?transport=";
    const std::string rest = uri.substr(7);
    const std::size_t query = rest.find(kQuery);
    std::string path = rest.substr(0, query);
    const std::string inner = query == std::string::npos ? "" : rest.substr(query + kQuery.size());
    if (query != std::string::npos && inner.empty()) {
        *error = "'" + uri + "' names no transport after ?transport=";
        return std::nullopt;
    }
    if (path.empty())
        path = nativeLibrary;
    auto dll = std::make_shared<QuenrixDll>(path);
    if (!dll->Load()) {
        *error = dll->Error();
        return std::nullopt;
    }
    // Every entry point up front, so that an incomplete library is refused at once by name
    // rather than failing one operation later.
    std::vector<QuenrixDll::Entry> missing = dll->MissingDeviceEntries();
    if (!inner.empty() && !dll->Has(QuenrixDll::Entry::Open))
        missing.insert(missing.begin(), QuenrixDll::Entry::Open);
    if (!missing.empty()) {
        std::string names;
        for (QuenrixDll::Entry entry : missing)
            names += std::string(names.empty() ? "" : ", ") + QuenrixDll::NameOf(entry);
        *error = "the native device library " + dll->Path() + " lacks the entry point"
                 + (missing.size() > 1 ? "s " : " ") + names;
        return std::nullopt;
    }
    auto access = std::make_shared<QuenrixNative>(dll, inner);
    if (!access->Open(error))
        return std::nullopt;
    return TransportChoice{uri, [] { return std::shared_ptr<ITransacter>(); }, std::move(access)};
}

} // namespace

std::optional<TransportChoice> ChooseTransport(const std::string& uri, std::string* error,
                                               const std::string& nativeLibrary)
{
    if (uri.rfind("native:", 0) == 0)
        return ChooseNative(uri, error, nativeLibrary);
    auto fail = [&](std::string reason) -> std::optional<TransportChoice> {
        *error = std::move(reason);
        return std::nullopt;
    };
    if (uri == "hid") {
        TransacterHidapi probe;
        if (probe.Init() != 0)
            return fail("the USB HID library could not start");
        return TransportChoice{uri, [] { return std::make_shared<TransacterHidapi>(); }, nullptr};
    }
    if (uri == "libusb")
        return TransportChoice{uri, [] { return std::make_shared<TransacterLibusb>(); }, nullptr};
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
            uri, [simulator] { return std::make_shared<Sim::SimTransacter>(simulator); }, nullptr};
    }
    if (uri.rfind("tcp:", 0) == 0) {
        auto endpoint = TransacterSocket::ParseUri(uri);
        if (!endpoint)
            return fail("'" + uri + "' is not tcp://HOST:PORT");
        TransacterSocket probe(endpoint->host, endpoint->port);
        if (probe.Init() != 0)
            return fail("cannot reach the report bridge at " + uri.substr(6));
        return TransportChoice{
            uri, [e = *endpoint] { return std::make_shared<TransacterSocket>(e.host, e.port); },
            nullptr};
    }
    return fail(
        "'" + uri
        + "' is not a transport (hid, libusb, sim:N, tcp://HOST:PORT, native:PATH?transport=URI)");
}

} // namespace Quenrix
