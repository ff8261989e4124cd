// One full pass of the multi-device access layer over 12 masters x 16 devices (a full grid of
// the cluster type) on the simulator's 1 ms-per-report latency model, every master's worker
// in parallel as in production, compared with the bound that latency allows: the reports one
// master needs for its status reads (a request report and the answer's reports, 1 ms each),
// since masters run in parallel. Reported as the counter "bound" (ms) next to the measured time.
#include "protocol/QuenrixMultiThread.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace Quenrix;

constexpr int kMasters = 12;
constexpr int kDevices = 16;

void BM_FullPass(benchmark::State& state)
{
    const auto mode = static_cast<StatusMode>(state.range(0));
    Sim::SimConfig config;
    config.clusters = kMasters;
    config.devicesPerCluster = kDevices;
    auto sim = std::make_shared<Sim::Simulator>(config, std::make_shared<Sim::ManualClock>());
    QuenrixMultiThread layer([sim] { return std::make_shared<Sim::SimTransacter>(sim); }, false);
    layer.SetDefaultStatusMode(mode);
    layer.RunDiscoveryPass();
    std::vector<std::string> serials;
    layer.GetClusters(serials);
    auto pass = [&] {
        std::vector<std::thread> workers;
        for (const std::string& serial : serials)
            workers.emplace_back([&layer, serial] { layer.RunWorkerCycle(serial, 0); });
        for (std::thread& w : workers)
            w.join();
    };
    pass(); // enumeration, device information and memory records: not part of a steady pass

    for (auto _ : state)
        pass();

    // Single: one request and one answer report per device. Array: one request, and an
    // answer of 1 + 23 bytes per device in 57-byte chunks.
    const double reports = mode == StatusMode::Single
                               ? 2.0 * kDevices
                               : 1.0 + static_cast<double>((1 + 23 * kDevices + 56) / 57);
    state.counters["bound_ms"] = reports;
    state.SetLabel(mode == StatusMode::Single ? "Single" : "Array");
}
BENCHMARK(BM_FullPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace
