// Reading and writing MS-NRBF streams shaped like large sample stores: records each holding
// an 80x4 grid of small point objects (three doubles), a few strings and an enum.
#include "records/nrbf/DotNet.h"
#include "records/nrbf/NrbfReader.h"
#include "records/nrbf/NrbfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quenrix::Nrbf;

// Builds the object graph bottom-up, because a Ref exists only once its target has been added:
// points, then their grid and state, then the record, and last the list that becomes the root. The
// content depends on nothing but the record number, so equal counts give equal graphs.
Graph SampleStore(int records)
{
    Graph graph;
    const std::string lib = DotNet::LibraryName("Quenrix.Bench");
    const TypeInfo number = TypeInfo::Of(PrimitiveType::Double);
    // Made once, outside the loops: every point shares this one class description, and every
    // record shares the one below, instead of carrying a copy.
    const auto point = std::make_shared<const ClassInfo>(
        ClassInfo{"Quenrix.Point", lib, {"X", "Y", "Z"}, {number, number, number}, true});
    const auto record = std::make_shared<const ClassInfo>(
        ClassInfo{"Quenrix.Record",
                  lib,
                  {"Name", "State", "Grid", "Note"},
                  {TypeInfo::String(), TypeInfo::Class("Quenrix.State", lib),
                   TypeInfo::Class("Quenrix.Point[,]", lib), TypeInfo::String()},
                  true});
    std::vector<Value> items;
    for (int r = 0; r < records; ++r) {
        std::vector<Value> cells;
        cells.reserve(80 * 4);
        for (int c = 0; c < 80 * 4; ++c) {
            // Record 2, cell 5 gives x = 3.25 and so the point (3.25, 6.5, -3.25).
            const double x = r + c * 0.25;
            cells.push_back(graph.Add(ClassObject{point, {Double{x}, Double{x * 2}, Double{-x}}}));
        }
        // The dimensions must multiply to the number of cells pushed above, 80 * 4 = 320.
        const Ref grid = graph.Add(ArrayObject::Rectangular(TypeInfo::Class("Quenrix.Point", lib),
                                                            {80, 4}, std::move(cells)));
        const Ref state = DotNet::AddEnum(graph, "Quenrix.State", lib, std::int32_t{r % 3});
        // Values follow the order of the member names in the class description. Odd records get
        // the note "checked" and even ones an empty string, so both kinds of string are present.
        items.push_back(graph.Add(ClassObject{
            record,
            {"record " + std::to_string(r), state, grid, std::string(r % 2 ? "checked" : "")}}));
    }
    graph.root = DotNet::AddList(graph, TypeInfo::Class("Quenrix.Record", lib),
                                 DotNet::Qualified("Quenrix.Record", lib), std::move(items));
    return graph;
}

void WriteStore(benchmark::State& state)
{
    const Graph graph = SampleStore(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    // The graph is built before this loop, so only the encoding is timed.
    for (auto _ : state) {
        auto written = Write(graph);
        if (!written.Ok()) {
            state.SkipWithError(written.GetError().ToString().c_str());
            return;
        }
        // The same graph is written every time, so the last size stands for all iterations in the
        // throughput figure.
        bytes = written.Get().size();
        benchmark::DoNotOptimize(written.Get().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void ReadStore(benchmark::State& state)
{
    // The stream to read is produced by the writer itself, outside the timing; a failed write ends
    // the case before its loop starts.
    auto written = Write(SampleStore(static_cast<int>(state.range(0))));
    if (!written.Ok()) {
        state.SkipWithError(written.GetError().ToString().c_str());
        return;
    }
    const std::vector<std::uint8_t>& bytes = written.Get();
    for (auto _ : state) {
        auto graph = Read(bytes);
        if (!graph.Ok()) {
            state.SkipWithError(graph.GetError().ToString().c_str());
            return;
        }
        benchmark::DoNotOptimize(graph.Get().objects.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(WriteStore)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadStore)->Arg(1000)->Unit(benchmark::kMillisecond);
// The size of the largest stores seen in the field: slow, a few iterations only.
BENCHMARK(WriteStore)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// At 10,000 records the graph holds 3.2 million points, hence the fixed three iterations.
BENCHMARK(ReadStore)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
