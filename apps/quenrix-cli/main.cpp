// quenrix-cli: the headless tool over the application's libraries. Each subcommand is one
// entry of the table below; later work adds analysis, store, codes, export, report and run.
#include "Commands.h"

#include "records/StandardPlaces.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Quenrix::Cli::kExitOk;
using Quenrix::Cli::kExitUsage;

// Picks a subcommand by the first argument and returns its result as the process's exit code. One
// table drives both the dispatch in main and the command list in PrintUsage, so a new entry shows
// up in both. Help and version are answered before the table is searched, and a missing or unknown
// command gives kExitUsage.
struct Subcommand {
    const char* name;
    const char* summary;
    // Gets only the arguments after the command name, possibly none.
    std::function<int(const std::vector<std::string_view>&)> run;
};

const std::vector<Subcommand>& Subcommands()
{
    // Built once, on the first call, and kept until the process ends, so the returned reference
    // stays valid. The order here is the order in the help.
    static const std::vector<Subcommand> table{
        {"devices", "list the clusters and devices a transport reaches", Quenrix::Cli::RunDevices},
        {"analyze", "smooth a sample file and print its results", Quenrix::Cli::RunAnalyze},
        {"store", "print the data store as JSON, or write it from JSON", Quenrix::Cli::RunStore},
        {"code", "parse a test code, or scan one from a QR or Data Matrix image",
         Quenrix::Cli::RunCode},
        {"codes", "download the newest test code table", Quenrix::Cli::RunCodes},
        {"export", "write archived tests as sample, LIS, LIMS, RDML, HL7 or FHIR files",
         Quenrix::Cli::RunExport},
        {"report", "write an archived test's PDF certificate", Quenrix::Cli::RunReport},
        {"run", "start tests on every device with a cartridge and follow them to the end",
         Quenrix::Cli::RunRun},
        {"command", "send one command to one device and print its decoded answer",
         Quenrix::Cli::RunConsoleCommand},
        {"trace", "write the reports on the wire while the devices are polled",
         Quenrix::Cli::RunTrace},
        {"audit", "list the audit trail, or verify its chain", Quenrix::Cli::RunAudit},
        {"outbox", "list, send or retry the results waiting for the laboratory's systems",
         Quenrix::Cli::RunOutbox},
    };
    return table;
}

// The caller picks the stream: stdout when help was asked for, stderr when the command is missing.
void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: quenrix-cli [--help] [--version] <command> [<args>]\n"
               "\n"
               "Headless tool for Quenrix test devices and their results.\n",
               out);
    if (!Subcommands().empty()) {
        std::fputs("\nCommands:\n", out);
        for (const Subcommand& c : Subcommands())
            std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
    }
    std::fputs("\nOptions:\n"
               "  -h, --help     show this help and exit\n"
               "  --version      show the version and exit\n",
               out);
}

} // namespace

int main(int argc, char** argv)
{
    Quenrix::StandardPlaces::Adopt();
    // The views point into argv, which lasts as long as main, so nothing is copied.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::printf("quenrix-cli %s\n", QX_VERSION);
        return kExitOk;
    }
    for (const Subcommand& c : Subcommands()) {
        // Compares the text, not the pointers; the match is exact and case-sensitive, with no
        // abbreviations.
        if (first == c.name)
            return c.run({args.begin() + 1, args.end()});
    }
    // A string_view need not end in a null character, so the length is passed along, as the int
    // that the precision requires.
    std::fprintf(stderr, "quenrix-cli: '%.*s' is not a command; see 'quenrix-cli --help'\n",
                 static_cast<int>(first.size()), first.data());
    return kExitUsage;
}
