// The site's target code table on arbitrary bytes: parsing fails cleanly with a reason, or
// gives a table whose every answer has a code and a display, and only local codes carry notes.
#include "records/exports/TargetCodes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<TargetCodes> codes = TargetCodes::Parse(input, &error);
    if (!codes) {
        if (error.isEmpty()) {
            std::fprintf(stderr, "fuzz_target_codes: rejected without a reason\n");
            std::abort();
        }
        return 0;
    }
    for (int value = 1; value <= 9; ++value) {
        const TargetCode code =
            codes->CodeOf(static_cast<AnalizType>(value), QStringLiteral("0011"));
        if (code.code.isEmpty() || code.display.isEmpty()
            || (!code.note.isEmpty() && code.system != TargetCode::System::Local)) {
            std::fprintf(stderr, "fuzz_target_codes: a target without a usable code\n");
            std::abort();
        }
    }
    return 0;
}
