// Test codes on arbitrary text, against the built-in table in both modes: nothing crashes and
// an accepted code always stands for a 16-digit long code that passes the check.
#include "records/codes/WizardCodeParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// abort() makes libFuzzer report a crash and keep the input, and the message tells which property
// failed.
[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fuzz_code_parser: %s\n", what);
    std::abort();
}

// Both parsers are built on the first call, whichever mode is asked for, and then shared by every
// later input, so the table is loaded only once per mode.
const Quenrix::WizardCodeParser& Parser(bool manualMode)
{
    static const auto make = [](bool manual) {
        Quenrix::WizardCodeParser parser;
        parser.Init(Quenrix::JsonWizardCoder::BuiltIn(), manual);
        return parser;
    };
    static const Quenrix::WizardCodeParser strict = make(false);
    static const Quenrix::WizardCodeParser manual = make(true);
    return manualMode ? manual : strict;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    // fromUtf8 puts replacement characters in place of malformed sequences, so any bytes give a
    // usable string.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool manualMode : {false, true}) {
        const WizardCodeParser& parser = Parser(manualMode);
        WizardSelectedPreset preset;
        const bool accepted = parser.ParseCode(text, preset);
        const bool valid = parser.CheckValidity(text);
        const QString shortCode = parser.GetShortCode(text);
        if (accepted && (preset.code.size() != 16 || !parser.CheckValidity(preset.code)))
            Die("accepted a code whose long code fails the check");
        // The rule runs one way: text valid in strict mode must pass the manual check, but not the
        // reverse.
        if (!manualMode && valid && !WizardCodeParser::CheckDigitValid(text, true))
            Die("valid in strict mode but not in manual mode");
        // This parse may overwrite preset, so it has to follow the check of the long code above.
        if (!shortCode.isEmpty() && !parser.ParseCode(shortCode, preset))
            Die("a table short code does not parse");
    }
    return 0;
}
