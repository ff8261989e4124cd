// quenrix-cli devices: the clusters and devices as the multi-device access layer sees them.
#include "Commands.h"
#include "transports/TransportAddress.h"

#include "protocol/QuenrixMultiThread.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace Quenrix::Cli {

namespace {

// Hand-written beside the parser in RunDevices, which must be kept in step with it. Usage prints
// it to stderr after an error; --help prints it to stdout.
const char* const kUsage =
    "Usage: quenrix-cli devices [--transport URI] [--watch SECONDS] [--table]\n"
    "\n"
    "Lists the clusters and their devices as one JSON object; with --watch, one object per\n"
    "second for SECONDS seconds, as JSON lines.\n"
    "\n"
    "  --transport URI   hid (default), libusb,\n"
    "                    sim:N?devices=K&standalone=M&speed=F&seed=S&faults=P&scenario=FILE\n"
    "                    (N clusters of K devices, M standalone masters of one device each),\n"
    "                    tcp://HOST:PORT (a report bridge such as quenrix-sim),\n"
    "                    or native:PATH?transport=URI (a native device library at PATH,\n"
    "                    our own when PATH is empty, over one of the above)\n"
    "  --watch SECONDS   keep watching\n"
    "  --table           a table for people instead of JSON\n";

// Upper-case hexadecimal without leading zeros: serial 255 becomes "FF" and 0 becomes "0". A
// 64-bit value needs at most 16 digits, so 17 characters leave room for the terminating NUL.
std::string DeviceKey(std::uint64_t serial)
{
    char text[17];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(serial));
    return text;
}

// Passes the raw values on, with the enumerations as plain integers. uPercentComplete and uTemp
// stay in tenths here, and only PrintTable divides them, so readers of the JSON must scale them on
// their own. PrintTable looks the fields up by these names.
nlohmann::ordered_json StatusJson(const SDeviceStatus& s)
{
    return {{"status", static_cast<int>(s.status)},
            {"assayStatus", static_cast<int>(s.assayStatus)},
            {"uSecFromStart", s.uSecFromStart},
            {"uPercentComplete", s.uPercentComplete},
            {"uTemp", s.uTemp},
            {"uCntPoints", s.uCntPoints},
            {"Flags", static_cast<int>(s.Flags)},
            {"uPercentBatteryCharge", s.uPercentBatteryCharge},
            {"uLastError", s.uLastError},
            {"uCntErrors", s.uCntErrors},
            {"uPretreatmentStep", s.uPretreatmentStep},
            {"uNpressPoint", s.uNpressPoint}};
}

// Text of a serial without the NUL the transports append.
std::string Printable(std::string text)
{
    // Cuts at the first NUL, so "AB1" followed by a NUL becomes "AB1". A text without one is
    // returned unchanged.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.erase(nul);
    return text;
}

// Builds the whole listing from what the layer reports at this moment, through the interface
// alone, so the same code serves a native library and QuenrixMultiThread. How fresh the data is
// depends on the caller, which must have let the layer find and poll its devices first.
nlohmann::ordered_json Snapshot(IQuenrix& layer)
{
    nlohmann::ordered_json clusters = nlohmann::ordered_json::array();
    std::vector<std::string> serials;
    layer.GetClusters(serials);
    for (const std::string& serial : serials) {
        // A serial can be blank in two ways: without characters, or as the single appended NUL, a
        // string of length one that empty() does not catch. Neither names a cluster.
        if (serial.empty() || serial == std::string(1, '\0'))
            continue;
        std::vector<SDevice> devices;
        int count = 0;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // When Enumerate fails the cluster is still listed, with an empty devices array, so a
        // reader can tell a cluster that gives no devices from one that is absent.
        if (layer.Enumerate({serial, 0}, devices, count) == Result::Success) {
            for (const SDevice& d : devices) {
                SDeviceInfo info;
                SDeviceStatus status;
                // The address uses the serial exactly as GetClusters returned it, with its NUL if
                // it has one. Printable is applied only to text that goes into the output; a
                // shortened serial might not match the layer's own.
                const SAddress adr{serial, d.nAddress};
                layer.GetDeviceInfo(adr, info);
                layer.GetDeviceStatus(adr, status);
                list.push_back({{"address", d.nAddress},
                                {"key", DeviceKey(d.nSerial)},
                                {"mfgSerial", Printable(info.szMfgSerial)},
                                {"hardwareVersion", info.nHardwareVersion},
                                {"firmwareVersion", info.nFirmwareVersion},
                                {"revision", info.nRevision},
                                {"status", StatusJson(status)}});
            }
        }
        // list is moved in, so it must not be used after this; the next cluster starts a new one.
        clusters.push_back({{"serial", Printable(serial)}, {"devices", std::move(list)}});
    }
    return {{"clusters", std::move(clusters)}};
}

const char* StateName(int status)
{
    // Indexed by the numeric status, so the order of the names is part of the meaning: 2 is
    // "Ready", 8 is "Warning". Adding a name means raising the bound 9 below as well. Values
    // outside the table, negative ones included, give "Unknown".
    static const char* const names[] = {"Initialization", "Available",      "Ready",
                                        "InProgress",     "Finished",       "Error",
                                        "Maintenance",    "FirmwareUpdate", "Warning"};
    return status >= 0 && status < 9 ? names[status] : "Unknown";
}

const char* AssayName(int status)
{
    // Works like the table in StateName, with eight names for 0 to 7 and "?" for other values.
    static const char* const names[] = {"none",    "Injected", "Ready",     "Used",
                                        "Expired", "Error",    "Firmware?", "Software?"};
    return status >= 0 && status < 8 ? names[status] : "?";
}

// Formats a Snapshot for a terminal, one row per device; a cluster without devices gets no row.
// second is the number in the separator line, 0 for a single listing.
void PrintTable(const nlohmann::ordered_json& snapshot, int second)
{
    std::printf("-- %3d s %s\n", second, std::string(70, '-').c_str());
    std::printf("%-9s %4s  %-18s %-15s %-9s %6s %6s %7s %5s\n", "cluster", "addr", "device",
                "state", "cartridge", "done", "points", "temp", "batt");
    for (const auto& cluster : snapshot["clusters"]) {
        for (const auto& d : cluster["devices"]) {
            // The snapshot is const, and reading a missing key of a const JSON object is
            // undefined, so the names used here must stay the same as those written by Snapshot
            // and StatusJson.
            const auto& s = d["status"];
            const std::string serial = cluster["serial"].get<std::string>();
            const std::string key = d["key"].get<std::string>();
            // Completion and temperature arrive in tenths: 455 prints as 45.5% and 365 as 36.5 C.
            // The widths match those of the heading line above, so a column has to be changed in
            // both.
            std::printf("%-9s %4d  %-18s %-15s %-9s %5.1f%% %6d %5.1f C %4d%%\n", serial.c_str(),
                        d["address"].get<int>(), key.c_str(), StateName(s["status"].get<int>()),
                        AssayName(s["assayStatus"].get<int>()),
                        s["uPercentComplete"].get<int>() / 10.0, s["uCntPoints"].get<int>(),
                        s["uTemp"].get<int>() / 10.0, s["uPercentBatteryCharge"].get<int>());
        }
    }
    // When stdout is a pipe or a file it is buffered in blocks; without the flush a watcher would
    // see the tables late and in bursts.
    std::fflush(stdout);
}

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli devices: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

} // namespace

int RunDevices(const std::vector<std::string_view>& args)
{
    std::string uri = "hid";
    // -1 means that --watch was not given, which selects the single listing. It cannot come from
    // the command line, since negative values are refused below.
    int watchSeconds = -1;
    bool table = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (a == "--table") {
            table = true;
            continue;
        }
        // Options without a value are dealt with above, so whatever is left needs a following
        // argument. An unknown option in last place gets this message too; one followed by
        // something gets the message at the end of the chain.
        if (i + 1 >= args.size())
            return Usage("'" + std::string(a) + "' is not an option or needs a value");
        const std::string_view value = args[++i];
        if (a == "--transport") {
            uri = std::string(value);
        } else if (a == "--watch") {
            auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), watchSeconds);
            // Three ways to fail: no number or one too large for int (ec), trailing characters as
            // in "5s" (end), or a negative number.
            if (ec != std::errc{} || end != value.data() + value.size() || watchSeconds < 0)
                return Usage("--watch takes a number of seconds, not '" + std::string(value) + "'");
        } else {
            return Usage("'" + std::string(a) + "' is not an option");
        }
    }

    std::string error;
    auto transport = ChooseTransport(uri, &error);
    if (!transport) {
        std::fprintf(stderr, "quenrix-cli devices: %s\n", error.c_str());
        return kExitFailed;
    }

    // With a native library, access is set and is used directly; no QuenrixMultiThread is built
    // over it.
    if (transport->access) {
        // A native library keeps its own cache, read once enumerated at its opening.
        for (int second = watchSeconds < 0 ? 0 : 1; second <= std::max(watchSeconds, 0); ++second) {
            if (second > 0)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            if (table)
                PrintTable(Snapshot(*transport->access), second);
            else
                std::cout << Snapshot(*transport->access).dump() << std::endl;
        }
        transport->access->Clear();
        return kExitOk;
    }
    if (watchSeconds < 0) {
        // One listing: a discovery pass and one cycle of every worker, on this thread.
        QuenrixMultiThread layer(transport->make, false);
        // The order matters: discovery makes the clusters known, GetClusters then names them, and
        // a cycle of each worker reads its devices. A Snapshot taken earlier would find nothing to
        // list.
        layer.RunDiscoveryPass();
        std::vector<std::string> serials;
        layer.GetClusters(serials);
        for (const std::string& serial : serials)
            layer.RunWorkerCycle(serial, 2); // a failing master is retried twice, not forever
        if (table)
            PrintTable(Snapshot(layer), 0);
        else
            std::cout << Snapshot(layer).dump() << std::endl;
        return kExitOk;
    }

    // Here the layer works in the background, so the loop only takes snapshots of what it has
    // gathered so far; the first ones may be incomplete while devices are still being found.
    QuenrixMultiThread layer(transport->make, true);
    const auto start = std::chrono::steady_clock::now();
    for (int second = 1; second <= watchSeconds; ++second) {
        // Waits for a moment counted from start, not for a second after the last print, so the
        // time spent printing does not add up: if one snapshot takes 0.3 s, the next still comes
        // on the full second.
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        if (table)
            PrintTable(Snapshot(layer), second);
        else
            std::cout << Snapshot(layer).dump() << std::endl;
    }
    layer.Clear();
    return kExitOk;
}

} // namespace Quenrix::Cli
