// quenrix-cli command: one command of the device command set to one device, through the
// multi-device access layer; quenrix-cli trace: the report trace while the layer polls.
#include "Commands.h"
#include "transports/TransportAddress.h"

#include "app/screens/console/ConsolePresenter.h"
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

using Json = nlohmann::ordered_json;

// Hand-written text: RunConsoleCommand parses the options itself and nothing ties the two
// together, so an option added or renamed there has to be changed here too. It goes to stdout for
// --help and to stderr, after the error line, through Usage.
const char* const kCommandUsage =
    "Usage: quenrix-cli command --transport URI --device KEY NAME [ARG=VALUE ...] [--trace]\n"
    "\n"
    "Sends one command of the device command set (NAME, e.g. GET_DEVICE_STATUS) to the device\n"
    "KEY and prints {\"result\", \"resultText\", \"answer\"} as JSON; with --trace also the\n"
    "command's reports. Exit 0 when the device answered with result 0, 1 otherwise.\n"
    "\n"
    "  --transport URI   hid (default), libusb, sim:N?..., tcp://HOST:PORT\n"
    "  --device KEY      the device key (serial in hexadecimal)\n"
    "  --trace           add \"reports\": [{\"dir\", \"t\", \"hex\"}]\n"
    "  --list            list the commands with their parameters\n";

const char* const kTraceUsage =
    "Usage: quenrix-cli trace [--transport URI] [--seconds S] [--text]\n"
    "\n"
    "Polls every device the transport reaches for S seconds (default 10) as the desktop\n"
    "supervision does and writes every report on the wire as it passes, one JSON line each\n"
    "(seq, t, link, address, dir, command, hex), or one text line each with --text.\n";

// A native library reaches its devices through its own access, which sends no single command
// and shows no reports: both need a wire transport. Refused with one line, as bad usage.
bool RefusedNative(const char* command, const std::string& uri)
{
    // rfind with position 0 can match only at the very start, so this is a prefix test:
    // "native:/lib/x.so" is refused, while a URI that merely contains "native:" further on passes.
    if (uri.rfind("native:", 0) != 0)
        return false;
    std::fprintf(stderr,
                 "quenrix-cli %s: a native: transport cannot carry this; use hid, libusb, "
                 "sim:N or tcp://HOST:PORT\n",
                 command);
    return true;
}

// Returns the exit code instead of exiting, so a parse error is reported and left in one
// statement, return Usage(...). The usage text follows the message; Failed leaves it out, because
// there the arguments were well formed and something later went wrong.
int Usage(const char* command, const char* usage, const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli %s: %s\n%s", command, message.c_str(), usage);
    return kExitUsage;
}

int Failed(const char* command, const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli %s: %s\n", command, message.c_str());
    return kExitFailed;
}

void PrintCatalog()
{
    // min and max mean different things by kind: for Bytes they bound the length of the data in
    // bytes, otherwise they bound the value itself, and only then is a default shown. The casts to
    // long long match %lld whatever integer type the catalogue uses.
    for (const Console::ConsoleCommand& c : Console::Catalog()) {
        std::printf("%-27s %s\n", c.name.c_str(), c.help.c_str());
        for (const Console::ConsoleParam& p : c.params) {
            if (p.kind == Console::ParamKind::Bytes)
                std::printf("    %s=HEX  %lld..%lld bytes\n", p.name.c_str(),
                            static_cast<long long>(p.min), static_cast<long long>(p.max));
            else
                std::printf("    %s=N  %lld..%lld, default %lld %s\n", p.name.c_str(),
                            static_cast<long long>(p.min), static_cast<long long>(p.max),
                            static_cast<long long>(p.def), p.help.c_str());
        }
    }
}

} // namespace

// Works in three stages: parse and validate everything, reach the device, then print one JSON
// object. Errors in the arguments are reported before a transport is chosen, so a mistyped command
// sends nothing.
int RunConsoleCommand(const std::vector<std::string_view>& args)
{
    std::string uri = "hid";
    std::string key;
    std::string name;
    bool withTrace = false;
    std::map<std::string, std::string, std::less<>> texts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kCommandUsage, stdout);
            return kExitOk;
        }
        if (a == "--list") {
            PrintCatalog();
            return kExitOk;
        }
        if (a == "--trace") {
            withTrace = true;
        } else if (a == "--transport" || a == "--device") {
            // The value must exist before ++i steps onto it; "--device" as the last argument ends
            // here instead of reading past the end. The value is taken as it stands, even if it
            // starts with "--".
            if (i + 1 >= args.size())
                return Usage("command", kCommandUsage, std::string(a) + " needs a value");
            (a == "--transport" ? uri : key) = std::string(args[++i]);
        } else if (a.starts_with("--")) {
            // Tested before the positional branches, so a mistyped option is reported as such and
            // not taken for the command name. The first remaining word becomes the name and later
            // ones must be ARG=VALUE.
            return Usage("command", kCommandUsage, "'" + std::string(a) + "' is not an option");
        } else if (name.empty()) {
            name = std::string(a);
        } else {
            // Splits at the first '=', so a value may itself contain '=': "A=1=2" gives A the text
            // "1=2". "A=" is accepted with an empty value, "=5" is refused for want of a name.
            const auto eq = a.find('=');
            if (eq == std::string_view::npos || eq == 0)
                return Usage("command", kCommandUsage, "'" + std::string(a) + "' is not ARG=VALUE");
            // A repeated ARG overwrites the earlier one, so the last value given is the one
            // validated.
            texts[std::string(a.substr(0, eq))] = std::string(a.substr(eq + 1));
        }
    }
    if (name.empty())
        return Usage("command", kCommandUsage, "which command? (see --list)");
    if (key.empty())
        return Usage("command", kCommandUsage, "--device KEY is needed");
    const Console::ConsoleCommand* cmd = Console::FindCommand(name);
    if (!cmd)
        return Usage("command", kCommandUsage, "'" + name + "' is not a command (see --list)");
    std::string error;
    // Checks the texts against the parameters of the command found and yields the arguments that
    // Send takes later. A refusal comes back as an empty optional with the reason in error.
    const auto arguments = Console::Validate(*cmd, texts, &error);
    if (!arguments)
        return Usage("command", kCommandUsage, error);

    if (RefusedNative("command", uri))
        return 2;
    auto transport = ChooseTransport(uri, &error);
    if (!transport)
        return Failed("command", error);

    // One discovery pass and one cycle of every worker on this thread fill the caches; the
    // command then runs in its worker's next cycle, also on this thread.
    QuenrixMultiThread layer(transport->make, false);
    layer.RunDiscoveryPass();
    std::vector<std::string> serials;
    layer.GetClusters(serials);
    // Each cluster gets a cycle, not only the one holding the device, because the key alone does
    // not tell which cluster it is in; that is known once link.Devices() can list them.
    for (const std::string& serial : serials)
        layer.RunWorkerCycle(serial, 2);
    LayerConsoleLink link(layer);
    // The match is copied into device because it is needed after the loop, for Send and for the
    // worker's serial. The key is compared as text, so the hexadecimal digits must agree in case
    // and leading zeros as well.
    std::optional<ConsoleDevice> device;
    for (const ConsoleDevice& d : link.Devices())
        if (d.key == key)
            device = d;
    if (!device)
        return Failed("command", "no device " + key + " on " + uri);

    std::optional<Console::Outcome> outcome;
    // Send only hands the command over; the callback fills outcome during the RunWorkerCycle that
    // follows, so the two calls cannot be swapped. The callback writes to a local of this function
    // by reference, which holds because the cycle runs before the function returns.
    link.Send(*device, *cmd, *arguments, [&](Console::Outcome o) { outcome = std::move(o); });
    layer.RunWorkerCycle(device->adr.sSerial, 2);
    layer.Clear();
    // Still empty when the cycle ended without the callback being called. That is kept apart from
    // a device answering with a non-zero result, which is printed as JSON below.
    if (!outcome)
        return Failed("command", "the worker of " + key + " did not run the command");

    Json answer = Json::object();
    // Each field carries its value as JSON text, parsed here so that it is embedded as a value and
    // not as a quoted string: the text 5 becomes the number 5. Text that is not valid JSON would
    // make parse throw.
    for (const Console::AnswerField& f : outcome->fields)
        answer[f.name] = Json::parse(f.json);
    Json out{{"result", outcome->result},
             {"resultText", outcome->resultText},
             {"answer", std::move(answer)}};
    if (withTrace) {
        Json reports = Json::array();
        // Times are given relative to the command's first report, in seconds: with tMicros 1000000
        // and 1250000 the two entries get t 0.0 and 0.25. The test for an empty list is needed
        // because front() on an empty vector is undefined.
        const std::int64_t t0 = outcome->reports.empty() ? 0 : outcome->reports.front().tMicros;
        for (const TracedReport& r : outcome->reports)
            reports.push_back({{"dir", r.out ? "out" : "in"},
                               {"t", static_cast<double>(r.tMicros - t0) / 1e6},
                               {"hex", HexText(r.bytes)}});
        out["reports"] = std::move(reports);
    }
    std::cout << out.dump() << std::endl;
    // The JSON is printed for a non-zero result too, so a script can read resultText even when the
    // exit code says failure.
    return outcome->result == 0 ? kExitOk : kExitFailed;
}

int RunTrace(const std::vector<std::string_view>& args)
{
    std::string uri = "hid";
    double seconds = 10;
    bool text = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kTraceUsage, stdout);
            return kExitOk;
        }
        if (a == "--text") {
            text = true;
            continue;
        }
        // Beyond the flags handled above, only the two options that take a value are left, so one
        // test covers both an unknown option and a missing value.
        if (i + 1 >= args.size() || (a != "--transport" && a != "--seconds"))
            return Usage("trace", kTraceUsage,
                         "'" + std::string(a) + "' is not an option or needs a value");
        const std::string_view value = args[++i];
        if (a == "--transport") {
            uri = std::string(value);
        } else {
            // The whole text has to be used up: for "10s" the parse succeeds but end stops at the
            // 's', which is refused. Fractions such as 0.5 are accepted, and so is 0.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc{} || end != value.data() + value.size() || seconds < 0)
                return Usage("trace", kTraceUsage,
                             "--seconds takes a number of seconds, not '" + std::string(value)
                                 + "'");
        }
    }
    if (RefusedNative("trace", uri))
        return 2;
    std::string error;
    auto transport = ChooseTransport(uri, &error);
    if (!transport)
        return Failed("trace", error);

    ReportTrace& trace = ReportTrace::Global();
    // Switched on before the layer is built, so that the reports of its first contact with the
    // devices are recorded too.
    trace.SetEnabled(true);
    std::uint64_t seq = 0;
    // Prints what was recorded since the last call. seq moves on to the last report printed, so
    // the next Since call continues from there and a report is not written twice.
    auto drain = [&] {
        for (const TracedReport& r : trace.Since(seq)) {
            seq = r.seq;
            std::cout << (text ? ReportTrace::TextLine(r) : ReportTrace::JsonLine(r)) << '\n';
        }
        std::cout.flush();
    };
    QuenrixMultiThread layer(transport->make, true);
    // The steady clock does not jump when the system time is set, so the run lasts the seconds
    // asked for. The layer polls in the background meanwhile, and this thread only wakes every 100
    // ms to write.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        drain();
    }
    // The last drain follows Clear, so reports recorded after the loop's final drain, including
    // those made while the layer shuts down, are still written before recording is switched off.
    layer.Clear();
    drain();
    trace.SetEnabled(false);
    // The stream keeps its error state, so a write that failed anywhere in the run, for example on
    // a full disk, turns into a failing exit code here.
    return std::cout ? kExitOk : kExitFailed;
}

} // namespace Quenrix::Cli
