// quenrix-sim: the virtual device fleet as a stand-alone process, served over the TCP report
// bridge so that `--transport tcp://HOST:PORT` reaches it. Control lines (JSON, one per line)
// arrive on standard input; each gets one JSON answer line on standard output.
#include "sim/BridgeServer.h"
#include "sim/Simulator.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Quenrix::Sim::BridgeServer;
using Quenrix::Sim::RealClock;
using Quenrix::Sim::SimConfig;
using Quenrix::Sim::Simulator;

// Serves a simulated device fleet over TCP until SIGINT or SIGTERM arrives. The options are
// rewritten into one "sim:" URI, which SimConfig::FromUri parses; from the result main builds the
// simulator, loads the scenario, opens the bridge server and prints its address. After that a
// detached thread applies control lines from standard input while the main thread sleeps in
// sigwait. Server and control thread share the one simulator, and the signals must be blocked
// before any thread starts.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage: quenrix-sim [--listen [HOST:]PORT] [--clusters N] [--devices K] [--standalone M]\n"
    "                   [--speed F] [--seed S] [--faults P] [--scenario FILE]\n"
    "\n"
    "Runs a fleet of virtual Quenrix masters and devices and serves it over the report\n"
    "bridge protocol (default 127.0.0.1, a free port; the address is printed first).\n"
    "Reads control lines on standard input, e.g. {\"op\":\"unplug\",\"serial\":\"...\"}.\n"
    "Stops on SIGINT or SIGTERM.\n"
    "\n"
    "  --listen [HOST:]PORT  where to listen (HOST may be [IPv6]); default 127.0.0.1:0\n"
    "  --clusters N          masters (default 1)\n"
    "  --devices K           devices per master, the master included (default 4)\n"
    "  --standalone M        further masters, each one standalone device (default 0)\n"
    "  --speed F             device time runs F times faster than real time (default 1)\n"
    "  --seed S              seed of curves and faults (default 1)\n"
    "  --faults P            probability per report of an injected transport fault (default 0)\n"
    "  --scenario FILE       a JSON scenario: the fleet and timed events\n"
    "  -h, --help            show this help\n"
    "  --version             show the version\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-sim: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Port 0 lets the system choose a free port; the real one is read back from the server once it
// listens.
struct Listen {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
};

// Splits at the last colon, so "[::1]:80" gives host "::1" and port 80, while a plain "9000" keeps
// the default host. Returns nullopt for malformed text.
std::optional<Listen> ParseListen(std::string_view text)
{
    Listen listen;
    std::string_view portText = text;
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        // An empty host, as in ":80" or "[]:80", is refused rather than replaced by the default.
        if (host.empty())
            return std::nullopt;
        listen.host = std::string(host);
        portText = text.substr(colon + 1);
    }
    // At most five digits keep the value at or below 99999, so the sum cannot overflow before the
    // range check: "70000" passes here and fails there.
    if (portText.empty() || portText.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    // Digits only, so signs and spaces are refused too.
    for (char c : portText) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    listen.port = static_cast<std::uint16_t>(value);
    return listen;
}

// std::endl flushes each line, so a program reading through a pipe gets it at once. Main prints
// its line before the control thread starts, so the two never mix their output.
void Emit(const nlohmann::ordered_json& line)
{
    std::cout << line.dump() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    Listen listen;
    std::string uri = "sim:1";
    std::vector<std::string> query;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("quenrix-sim %s\n", QX_VERSION);
            return 0;
        }
        // Help and version are the options without a value and have returned by now; whatever is
        // left must be followed by one.
        if (i + 1 >= args.size())
            return Usage("'" + a + "' is not an option or needs a value");
        const std::string& value = args[++i];
        if (a == "--listen") {
            auto parsed = ParseListen(value);
            if (!parsed)
                return Usage("--listen takes [HOST:]PORT, not '" + value + "'");
            listen = *parsed;
        } else if (a == "--clusters") {
            // Replaces the whole URI, so the last --clusters wins. This is possible because the
            // other options wait in `query` until the loop ends.
            uri = "sim:" + value;
        } else if (a == "--devices") {
            query.push_back("devices=" + value);
        } else if (a == "--standalone") {
            query.push_back("standalone=" + value);
        } else if (a == "--speed") {
            query.push_back("speed=" + value);
        } else if (a == "--seed") {
            query.push_back("seed=" + value);
        } else if (a == "--faults") {
            query.push_back("faults=" + value);
        } else if (a == "--scenario") {
            query.push_back("scenario=" + value);
        } else {
            return Usage("'" + a + "' is not an option");
        }
    }
    // "--clusters 2 --devices 3 --seed 7" becomes "sim:2?devices=3&seed=7". The values are not
    // checked here; an error from FromUri is shown as a usage error.
    for (std::size_t i = 0; i < query.size(); ++i)
        uri += (i == 0 ? "?" : "&") + query[i];
    std::string error;
    const auto config = SimConfig::FromUri(uri, &error);
    if (!config)
        return Usage(error);

    // Signals are taken by sigwait below, not by whichever thread they happen to hit.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it is set before the simulator, the server and the control
    // thread exist. A thread with the signals open could take one, and the default action would
    // end the process without server.Stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto simulator =
        std::make_shared<Simulator>(*config, std::make_shared<RealClock>(config->speed));
    // Loaded before the port opens, so a bad scenario ends the program before a client can
    // connect.
    if (!config->scenarioFile.empty() && !simulator->LoadScenario(config->scenarioFile, &error)) {
        std::fprintf(stderr, "quenrix-sim: %s\n", error.c_str());
        return kExitFailed;
    }
    BridgeServer server(simulator);
    if (!server.Listen(listen.host, listen.port, &error)) {
        std::fprintf(stderr, "quenrix-sim: %s\n", error.c_str());
        return kExitFailed;
    }
    // A colon in the host means an IPv6 address, which needs its brackets back to stay apart from
    // the port: "::1" and 5000 give "[::1]:5000".
    const std::string shownHost =
        listen.host.find(':') != std::string::npos ? "[" + listen.host + "]" : listen.host;
    Emit({{"listening", shownHost + ":" + std::to_string(server.Port())},
          {"masters", simulator->ListSerials()}});

    // The shared pointer is captured by value, so the simulator outlives main's locals while this
    // thread may still be blocked in getline. End of input ends only this thread; the server goes
    // on until a signal.
    std::thread control([simulator] {
        std::string line;
        while (std::getline(std::cin, line)) {
            // Blank lines are skipped without an answer, so answers match only the lines that
            // carry something.
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            const std::string reason = simulator->ApplyControl(line);
            if (reason.empty())
                Emit({{"ok", true}});
            else
                Emit({{"ok", false}, {"error", reason}});
        }
    });
    control.detach(); // ends with the process; standard input may stay open forever

    int signal = 0;
    // Takes a signal that is already pending as well, so one sent during start-up after the
    // blocking is not lost. Either signal leads to exit code 0.
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
