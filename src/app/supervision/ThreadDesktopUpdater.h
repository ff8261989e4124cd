#pragma once

#include "app/supervision/ClusterPass.h"
#include "app/supervision/UpdaterInterfaces.h"
#include "protocol/Records.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Quenrix {

// The cluster updater that keeps device traffic off the UI thread. A tick asks the worker
// "DeviceThread" for a data pass (list masters, enumerate when needed, read every status and
// collect points and memory records); the UI thread re-checks every frame until the worker
// has handed the pass back, then shows the statuses and executes the prioritized commands.
//
// Threads: the flags threadMainLoopWorking and cancelFlag are the hand-over, read and
// written sequentially consistent; the worker writes the pass's results only while
// threadMainLoopWorking is set and the UI reads them only after it is cleared. Everything
// else is UI thread.
class ThreadDesktopUpdater final : public IDesktopUpdater {
public:
    static constexpr double kFrameSeconds = 0.016;
    static constexpr double kAutoUpdateSeconds = 0.3;

    ThreadDesktopUpdater() = default;
    // Stops the worker; the access layer is left as it is (it may be gone already).
    ~ThreadDesktopUpdater() override;
    ThreadDesktopUpdater(const ThreadDesktopUpdater&) = delete;
    ThreadDesktopUpdater& operator=(const ThreadDesktopUpdater&) = delete;

    static ThreadDesktopUpdater* Self() { return self; }

    void Init(const UpdaterCore& core) override;
    void UpdateDevice() override;
    void StartAutoUpdate() override;
    // Ends the worker and clears the access layer.
    void Shutdown() override;

    bool IsEnumerating() const { return isEnumerating.load(); }
    bool IsReadyToUpdate() const { return isReadyToUpdate; }
    // Blocks until the worker has no pass requested, at most `limit`; false on time-out.
    // For drivers that run the scheduler themselves (tests, benchmarks).
    bool WaitForPass(std::chrono::milliseconds limit) const;
    // Statuses of the last pass; UI thread, between cycles.
    const std::map<QString, SDeviceStatus>& DevStatuses() const { return devStatuses; }
    // Seconds the worker spent in its last pass; UI thread, between cycles.
    double LastPassSeconds() const { return lastPassSeconds; }

private:
    void StopWorker();
    void WorkerLoop();
    void DataPass();
    void CheckPassDone();
    void FinishCycle();

    std::optional<ClusterPass> pass;
    UpdaterCore cd;
    std::thread deviceThread;

    std::atomic<bool> isEnumerating{false};
    bool isReadyToUpdate = true;
    std::atomic<bool> threadMainLoopWorking{false};
    std::atomic<bool> cancelFlag{false};
    bool isNeedToInitDistrib = false; // worker during a pass, UI after it
    std::map<QString, SDeviceStatus> devStatuses;
    std::map<QString, SDeviceInfo> devInfos;
    double cycleStart = 0;
    double lastPassSeconds = 0;

    // The worker sleeps on `wake` until a pass is requested or it is cancelled; waiters of
    // WaitForPass sleep on `passDone`.
    mutable std::mutex wakeLock;
    std::condition_variable wake;
    mutable std::condition_variable passDone;

    static inline ThreadDesktopUpdater* self = nullptr;
};

} // namespace Quenrix
