// The store records on arbitrary bytes: reading fails cleanly or gives records whose stream,
// read and written once more, comes out byte for byte the same.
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

template <typename Record, typename ReadFn>
void RoundTrip(const QByteArray& input, ReadFn read)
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RoundTrip<BasicParamsData>(input, StoreCodec::ReadBasicParams);
    RoundTrip<GameProgressData>(input, StoreCodec::ReadGameProgress);
    RoundTrip<JsonWizardCoder>(input, StoreCodec::ReadCodes);
    return 0;
}
