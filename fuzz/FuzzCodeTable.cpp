// The code table's JSON form on arbitrary bytes: parsing fails cleanly or gives a table that
// the checks can judge and that comes back unchanged from its own JSON.
#include "records/codes/CodeTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fuzz_code_table: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Quenrix;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<JsonWizardCoder> table = CodeTable::Parse(input, &error);
    if (!table) {
        if (error.isEmpty())
            Die("rejected without a reason");
        return 0;
    }
    (void)CodeTable::Problem(*table);
    if (!CodeTable::Version(*table))
        Die("accepted a version that is not an integer");
    const std::optional<JsonWizardCoder> again =
        CodeTable::Parse(CodeTable::ToJson(*table), &error);
    if (!again)
        Die(qPrintable(error));
    if (*again != *table)
        Die("the table differs after a round trip through its JSON");
    return 0;
}
