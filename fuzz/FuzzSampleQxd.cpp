// A .qxd sample file as result review reads it: any bytes must give a sample list or an
// error, and a list that was read must survive writing and reading again.
#include "records/samples/SampleSerializerQXD.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// NaN and infinities are written as null and read back as NaN, which never compares equal.
bool AllFinite(const std::vector<Quenrix::Sample>& samples)
{
    for (const Quenrix::Sample& s : samples) {
        if (!s.Points)
            continue;
        for (const Quenrix::PointRow& row : *s.Points) {
            for (const Quenrix::Point& p : row) {
                if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.RawY))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Quenrix::SampleSerializerQXD;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto samples = SampleSerializerQXD::ReadFrom(bytes, &error);
    if (!samples) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    const auto again =
        SampleSerializerQXD::ReadFrom(SampleSerializerQXD::WriteTo(*samples), &error);
    if (!again || (AllFinite(*samples) && *again != *samples))
        __builtin_trap();
    return 0;
}
