#pragma once

#include "protocol/QuenrixMobile.h"
#include "protocol/ReportTrace.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service console's command catalogue: every command of the device command set with its
// parameters (names as the operations name them, ranges, defaults), whether it changes the
// device, and how one is run on a protocol instance and its answer named field by field.
// Shared by the console's presenter and `quenrix-cli command`. Plain data and functions.
namespace Quenrix::Console {

enum class ParamKind {
    Integer, // decimal, or hexadecimal with 0x
    Bytes,   // hexadecimal text, two digits a byte; min and max count bytes
};

struct ConsoleParam {
    std::string name;
    ParamKind kind = ParamKind::Integer;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::int64_t def = 0; // Bytes: no default (empty means "not given")
    std::string help;
};

struct ConsoleCommand {
    std::string name; // as the command set spells it
    std::uint8_t code = 0;
    std::vector<ConsoleParam> params;
    // Sent to the cluster's master (address 0) whatever device is chosen.
    bool toMaster = false;
    std::string help;
};

// The values of a command's parameters after validation, every parameter present.
struct Arguments {
    std::map<std::string, std::int64_t, std::less<>> ints;
    std::vector<std::uint8_t> bytes;

    std::int64_t Int(std::string_view name) const;
};

// One named field of a decoded answer: its JSON value (numbers, strings, arrays of objects)
// and a short text for people.
struct AnswerField {
    std::string name;
    std::string json;
    std::string text;
};

struct Outcome {
    int result = 1;
    std::string resultText;
    std::vector<AnswerField> fields;
    std::vector<TracedReport> reports; // this command's reports, both directions
    bool sent = false;                 // false when no answer came back at all
};

const std::vector<ConsoleCommand>& Catalog();
const ConsoleCommand* FindCommand(std::string_view name);

// Checks NAME=VALUE texts against the command's parameters: unknown names, malformed numbers,
// values out of range and cross-checks (a cartridge block read past its 52 bytes) are refused
// with a one-line reason. Parameters not given take their defaults.
std::optional<Arguments> Validate(const ConsoleCommand& cmd,
                                  const std::map<std::string, std::string, std::less<>>& texts,
                                  std::string* error);

// Whether the command with these arguments changes the device (start, stop, writes, status,
// error reset, heater and detector control, confirmations, counters): such commands are sent
// only after a confirmation.
bool Changes(const ConsoleCommand& cmd, const Arguments& args);

// The name of `result` in the command's own result enumeration ("Success", "NotReady", ...);
// "Code N" for a code it does not name.
std::string ResultText(const ConsoleCommand& cmd, int result);

// Runs the command on `q` (the thread that owns `q`), collecting its reports. `clusterSize`
// is the cluster's device count, the default of the buffered status read's `cnt`.
Outcome Run(QuenrixMobile& q, const SAddress& device, const ConsoleCommand& cmd,
            const Arguments& args, int clusterSize);

} // namespace Quenrix::Console
