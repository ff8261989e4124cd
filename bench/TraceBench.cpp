// The report trace's cost on a poll pass: one worker cycle of a master with 16 devices over
// the simulator without latency (so that the protocol's own work, not the wire, is measured),
// with the trace off (the traffic's path tests one relaxed atomic) and on (every report
// copied into its link's ring under the trace's lock).
#include "protocol/QuenrixMultiThread.h"
#include "protocol/ReportTrace.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Quenrix;

void BM_PollPass(benchmark::State& state)
{
    const bool traced = state.range(0) != 0;
    Sim::SimConfig config;
    config.clusters = 1;
    config.devicesPerCluster = 16;
    auto clock = std::make_shared<Sim::ManualClock>();
    auto sim = std::make_shared<Sim::Simulator>(config, clock);
    clock->Advance(10'000);
    QuenrixMultiThread layer(
        [sim] { return std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)); },
        false);
    layer.RunDiscoveryPass();
    std::vector<std::string> serials;
    layer.GetClusters(serials);
    layer.RunWorkerCycle(serials.at(0), 0); // enumeration: not part of a steady pass

    ReportTrace& trace = ReportTrace::Global();
    // The reports of one pass, for the counter.
    trace.Clear();
    trace.SetEnabled(true);
    layer.RunWorkerCycle(serials[0], 0);
    state.counters["reports"] = static_cast<double>(trace.Snapshot().size());
    trace.Clear();
    trace.SetEnabled(traced);
    for (auto _ : state)
        layer.RunWorkerCycle(serials[0], 0);
    trace.SetEnabled(false);
    trace.Clear();
    state.SetLabel(traced ? "trace on" : "trace off");
}
BENCHMARK(BM_PollPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
