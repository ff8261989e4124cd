// Feeds arbitrary parameter texts to the service console's validation, as `quenrix-cli
// command` and the console's fields pass them: the first byte picks the command, the rest is
// one NAME=VALUE a line. Whatever is refused must be refused with a reason, and whatever
// passes must hold every parameter within its range.
#include "app/screens/console/ConsoleCommands.h"

#include <cstdlib>
#include <string>

using namespace Quenrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& catalog = Console::Catalog();
    const Console::ConsoleCommand& cmd = catalog[data[0] % catalog.size()];
    std::map<std::string, std::string, std::less<>> texts;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t at = 0;
    while (at <= rest.size()) {
        const std::size_t end = std::min(rest.find('\n', at), rest.size());
        const std::string line = rest.substr(at, end - at);
        if (const auto eq = line.find('='); eq != std::string::npos)
            texts[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + 1;
    }
    std::string error;
    const auto args = Console::Validate(cmd, texts, &error);
    if (!args) {
        if (error.empty())
            std::abort();
        return 0;
    }
    for (const Console::ConsoleParam& p : cmd.params) {
        if (p.kind == Console::ParamKind::Bytes) {
            const auto n = static_cast<std::int64_t>(args->bytes.size());
            if (n < p.min || n > p.max)
                std::abort();
            continue;
        }
        const std::int64_t v = args->Int(p.name);
        if ((v < p.min || v > p.max) && v != p.def)
            std::abort();
    }
    (void)Console::Changes(cmd, *args);
    (void)Console::ResultText(cmd, data[0]);
    return 0;
}
