// One cycle of the threaded cluster updater over 12 masters of 16 devices on the simulator (a
// full grid of the cluster type, as a laboratory's fleet has it):
// the UI thread's share (statuses to the view, the prioritized commands) as the measured
// time, the worker's pass beside it as a counter. Argument 0: an idle fleet; 1: every device
// runs a test and reports a new point each cycle (device time moves 30 s per cycle), the
// worker's heaviest pass.
#include "app/services/Scheduler.h"
#include "app/supervision/Collectors.h"
#include "app/supervision/PrioritizedSender.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/ThreadDesktopUpdater.h"
#include "protocol/QuenrixMultiThread.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <chrono>
#include <map>
#include <memory>

namespace Quenrix {
namespace {

class CountingView final : public IClusterStatusSink {
public:
    void FlagAllDisconnected() override
    {
        for (auto& [key, cell] : cells)
            cell.online = false;
    }
    void UpdateElement(const QString& key, const QString& master, std::uint8_t address,
                       const SDeviceStatus& status, bool isLodrix) override
    {
        Cell& cell = cells[key];
        cell = {master, address, status, isLodrix, true};
    }
    void DataCollectedManagingDevices() override { ++cycles; }

    struct Cell {
        QString master;
        std::uint8_t address = 0;
        SDeviceStatus status;
        bool isLodrix = false;
        bool online = false;
    };
    std::map<QString, Cell> cells;
    int cycles = 0;
};

// The lines are formatted as in the application; only the sink is left out.
void DropMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void BM_ThreadDesktopUpdaterCycle(benchmark::State& st)
{
    const QtMessageHandler previous = qInstallMessageHandler(&DropMessage);
    constexpr int kMasters = 12;
    constexpr int kDevices = 16;
    Sim::SimConfig config;
    config.clusters = kMasters;
    config.devicesPerCluster = kDevices;
    auto clock = std::make_shared<Sim::ManualClock>(); // device time moves only when told
    auto sim = std::make_shared<Sim::Simulator>(config, clock);
    clock->Advance(10'000);
    QuenrixMultiThread layer(
        [sim] { return std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)); },
        false);
    layer.RetryDelayMs = 0;
    layer.nowMs = [clock] { return clock->NowMs(); };
    const auto refresh = [&] {
        layer.RunDiscoveryPass();
        std::vector<std::string> serials;
        layer.GetClusters(serials);
        for (const std::string& s : serials)
            layer.RunWorkerCycle(s, 1);
    };
    refresh();
    const std::vector<std::string> plain = sim->ListSerials();
    sim->RaiseWarning(plain[3], 5, 0x303);
    const bool running = st.range(0) != 0;
    if (running) {
        for (const std::string& serial : plain)
            for (int a = 0; a < kDevices; ++a)
                if (!(serial == plain[3] && a == 5))
                    sim->InsertCartridge(serial, a, AssayStatus::Ready);
        refresh();
        for (const std::string& serial : plain)
            for (std::uint8_t a = 0; a < kDevices; ++a)
                layer.Start({serial + '\0', a}, 4 * 3600, 6500); // the longest run
    }
    refresh();

    ManualScheduler scheduler;
    SupervisionState state;
    CountingView view;
    PointsCollector points(layer);
    NvmCollector nvm(layer);
    PrioritizedSender sender(layer);
    WarningReasonCollector warnings(layer, sender);
    sender.SetWarningReasonCollector(&warnings);
    sender.Init();
    UpdaterCore core;
    core.access = &layer;
    core.state = &state;
    core.scheduler = &scheduler;
    core.points = &points;
    core.nvm = &nvm;
    core.warnings = &warnings;
    core.sender = &sender;
    core.clusterView = &view;
    ThreadDesktopUpdater updater;
    updater.Init(core);

    const auto cycle = [&] {
        updater.UpdateDevice();
        updater.WaitForPass(std::chrono::seconds(30));
        const auto begin = std::chrono::steady_clock::now();
        scheduler.Advance(ThreadDesktopUpdater::kFrameSeconds);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    cycle(); // the enumeration and first information reads

    const QString master = QString::fromStdString(plain[3] + '\0');
    double workerSeconds = 0;
    for (auto _ : st) {
        // A typical cycle's commands: one of each kind the screens queue.
        for (SendingCommand command :
             {SendingCommand::SetAssayStatusBT, SendingCommand::StopBT,
              SendingCommand::ResetErrorsBT, SendingCommand::GetWarningBT}) {
            SendingQueueData d;
            d.command = command;
            d.uid = master;
            d.nAddress = 5;
            d.element_uid = QStringLiteral("W");
            sender.Add(d);
        }
        st.SetIterationTime(cycle());
        workerSeconds += updater.LastPassSeconds();
        st.PauseTiming();
        if (running)
            clock->Advance(30'000); // one point per device
        refresh();                  // the layer sends the queued commands, outside both figures
        st.ResumeTiming();
    }
    st.counters["devices"] = static_cast<double>(view.cells.size());
    st.counters["points_last"] =
        static_cast<double>(points.GetGadgetPoints(view.cells.begin()->first).rows);
    st.counters["worker_pass_ms"] =
        benchmark::Counter(workerSeconds * 1e3 / static_cast<double>(st.iterations()));
    updater.Shutdown();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_ThreadDesktopUpdaterCycle)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Quenrix
