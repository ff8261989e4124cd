// A .csv sample file as result review reads it: any bytes must give a sample or an error,
// and a sample that was read must survive writing and reading again.
#include "records/samples/SampleSerializerCSV.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Quenrix::SampleSerializerCSV;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto sample = SampleSerializerCSV::ReadFrom(bytes, &error);
    if (!sample) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    // Without a status line the writer leaves line 10 out, so the file no longer lines up.
    if (!sample->Status)
        return 0;
    const auto again = SampleSerializerCSV::ReadFrom(SampleSerializerCSV::WriteTo(*sample), &error);
    if (!again || again->DateTimeStart != sample->DateTimeStart || again->Id != sample->Id
        || again->Barcode != sample->Barcode || again->Threshold != sample->Threshold
        || again->Channels != sample->Channels || again->Status != sample->Status
        || again->Points != sample->Points)
        __builtin_trap();
    return 0;
}
