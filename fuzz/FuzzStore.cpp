// The store records on arbitrary bytes: the first byte picks the record (settings, progress or
// code table), the rest is its stream. Reading fails cleanly or gives records whose stream,
// read and written once more, comes out byte for byte the same. The stream codec itself has
// fuzz_nrbf; here each input is decoded once, for one mapping, and the seeds spell .NET's
// long type and library names short (lists and dictionaries are recognised by their layout),
// so the time goes to the mapping rather than to copying names (store_seeds, from
// StoreSeeds.cpp, writes them).
#include "records/store/StoreCodec.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Quenrix;

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fuzz_store: %s\n", what);
    std::abort();
}

template <typename Record>
void RoundTrip(const QByteArray& input, std::optional<Record> (*read)(const QByteArray&, QString*))
{
    QString error;
    const std::optional<Record> record = read(input, &error);
    if (!record)
        return;
    const std::optional<QByteArray> written = StoreCodec::Write(*record, &error);
    if (!written)
        Die(qPrintable(error));
    const std::optional<Record> again = read(*written, &error);
    if (!again)
        Die(qPrintable(error));
    if (StoreCodec::Write(*again, &error) != written)
        Die("a second write differs from the first");
}

} // namespace

// The records allocate a great deal per input, and keeping each allocation's stack for ASan's
// reports costs a run some 15 %. A finding still stops the run at the fault and keeps its
// input; rerun it with ASAN_OPTIONS=malloc_context_size=30 to see where its memory came from
// (the environment's options win over these).
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray stream(reinterpret_cast<const char*>(data) + 1,
                            static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0:
        RoundTrip<BasicParamsData>(stream, StoreCodec::ReadBasicParams);
        break;
    case 1:
        RoundTrip<GameProgressData>(stream, StoreCodec::ReadGameProgress);
        break;
    default:
        RoundTrip<JsonWizardCoder>(stream, StoreCodec::ReadCodes);
        break;
    }
    return 0;
}
