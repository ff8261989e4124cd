// The MS-NRBF reader on arbitrary bytes: it must fail cleanly or build a graph that the
// writer turns into a stream reading back to the same graph.
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Quenrix::Nrbf;

// Where an object is written (nested or by reference) is a writing choice, not content.
void ClearInline(Graph& graph)
{
    for (auto& [id, object] : graph.objects)
        object.Visit([](auto& o) { o.inlineValue = false; });
}

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fuzz_nrbf: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Small enough for libFuzzer's memory limit, large enough for real stores' shapes.
    const ReadLimits limits{std::size_t{1} << 20, 64};
    auto graph = Read({data, size}, limits);
    if (!graph.Ok())
        return 0;
    auto written = Write(graph.Get());
    if (!written.Ok())
        Die(written.GetError().ToString().c_str());
    auto again = Read(written.Get(), limits);
    if (!again.Ok())
        Die(again.GetError().ToString().c_str());
    ClearInline(graph.Get());
    ClearInline(again.Get());
    if (!(graph.Get() == again.Get()))
        Die("graph changed by writing and reading back");
    return 0;
}
