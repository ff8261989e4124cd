/*
 * Runs one polling cycle at a time across two threads. UpdateDevice raises threadMainLoopWorking
 * and wakes the worker, whose DataPass fills devStatuses; meanwhile CheckPassDone reschedules
 * itself on the UI thread until the flag falls, and FinishCycle then shows the results, sends the
 * queued commands and accepts ticks again. Init must come first, because it builds the pass and
 * starts the worker. StopWorker serves Init, Shutdown and the destructor alike, and joins the
 * thread before anything it uses is replaced.
 */
#include "app/supervision/ThreadDesktopUpdater.h"

#include "app/services/Scheduler.h"
#include "app/supervision/PrioritizedSender.h"
#include "app/supervision/SupervisionState.h"
#include "app/supervision/UpdaterLog.h"
#include "protocol/IQuenrix.h"

#include <pthread.h>

namespace Quenrix {

namespace {
const QString kCycleTask = QStringLiteral("ThreadDesktopUpdater.cycle");
const QString kAutoTask = QStringLiteral("ThreadDesktopUpdater.auto");
constexpr const char* kThreadName = "DeviceThread";
} // namespace

ThreadDesktopUpdater::~ThreadDesktopUpdater()
{
    StopWorker();
    // Another updater's Init may have taken over the pointer since, and that one must stay
    // reachable.
    if (self == this)
        self = nullptr;
}

void ThreadDesktopUpdater::Init(const UpdaterCore& core)
{
    StopWorker(); // a second Init replaces the worker
    cd = core;
    pass.emplace(cd);
    self = this;
    cancelFlag.store(false);
    threadMainLoopWorking.store(false);
    isReadyToUpdate = true;
    // Started last, because the worker reads pass, cd and the flags set above as soon as it runs.
    deviceThread = std::thread([this] { WorkerLoop(); });
    pthread_setname_np(deviceThread.native_handle(), kThreadName);
}

void ThreadDesktopUpdater::UpdateDevice()
{
    // Drops the tick while a cycle runs, and also before Init or after Shutdown, when no thread
    // would ever answer the request.
    if (!isReadyToUpdate || !deviceThread.joinable())
        return;
    isReadyToUpdate = false;
    cycleStart = cd.scheduler->Now();
    {
        // Set under the worker's lock so that the wake-up cannot fall between its check of
        // the flag and its wait.
        std::lock_guard lock(wakeLock);
        threadMainLoopWorking.store(true);
    }
    wake.notify_one();
    cd.scheduler->RunOnce(kCycleTask, kFrameSeconds, [this] { CheckPassDone(); });
}

void ThreadDesktopUpdater::StartAutoUpdate()
{
    if (cd.scheduler)
        cd.scheduler->RunEvery(kAutoTask, kAutoUpdateSeconds, [this] { UpdateDevice(); });
}

void ThreadDesktopUpdater::Shutdown()
{
    const bool running = deviceThread.joinable();
    StopWorker();
    // Without a worker, before Init or on a second call, cd.access may still be null or already
    // cleared, so it is left alone.
    if (running)
        cd.access->Clear();
}

void ThreadDesktopUpdater::StopWorker()
{
    if (!deviceThread.joinable())
        return;
    {
        std::lock_guard lock(wakeLock);
        cancelFlag.store(true);
    }
    wake.notify_one();
    // DataPass does not look at cancelFlag, so this waits until a pass under way has ended.
    deviceThread.join();
    // A pass cut short is never handed over; the next Init starts idle.
    threadMainLoopWorking.store(false);
    passDone.notify_all();
    if (cd.scheduler) {
        cd.scheduler->Cancel(kCycleTask);
        cd.scheduler->Cancel(kAutoTask);
    }
}

bool ThreadDesktopUpdater::WaitForPass(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(wakeLock);
    return passDone.wait_for(lock, limit, [this] { return !threadMainLoopWorking.load(); });
}

void ThreadDesktopUpdater::WorkerLoop()
{
    qCInfo(lcUpdater).noquote() << "Thread started";
    while (!cancelFlag.load()) {
        {
            std::unique_lock lock(wakeLock);
            wake.wait(lock, [this] { return cancelFlag.load() || threadMainLoopWorking.load(); });
        }
        if (cancelFlag.load())
            break;
        const auto begin = std::chrono::steady_clock::now();
        DataPass();
        lastPassSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        {
            std::lock_guard lock(wakeLock);
            // Cleared after lastPassSeconds and the pass's results are written, since the UI may
            // read them from here on.
            threadMainLoopWorking.store(false);
        }
        passDone.notify_all();
    }
    qCInfo(lcUpdater).noquote() << QString::fromLatin1(kThreadName) + QStringLiteral(" finished");
}

void ThreadDesktopUpdater::DataPass()
{
    SupervisionState& state = *cd.state;
    if (pass->ConnectAndCheckFleet()) {
        isEnumerating = true;
        isNeedToInitDistrib = true;
        pass->EnumerateMasters();
        pass->ReadDeviceInfos(&devInfos);
    }

    if (state.isConnected && state.cntDevices > 0) {
        // Without a connection the old entries remain, but FinishCycle tests the same condition
        // and does not show them.
        devStatuses.clear();
        for (std::size_t c = 0; c < state.cluster.size(); ++c) {
            const QString& master = state.serials[c];
            for (const SDevice& device : state.cluster[c]) {
                const QString key = DeviceKey(device.nSerial);
                const SDeviceStatus* read = pass->ReadStatus(master, device, key);
                if (!read)
                    continue;
                const SDeviceStatus& status = *read;
                // If two clusters list the same serial, the key is already there; the status read
                // last replaces the first.
                const auto [it, added] = devStatuses.try_emplace(key, status);
                if (!added) {
                    qCWarning(lcUpdater).noquote()
                        << "::: Error! devStatuses.ContainsKey(itemName)";
                    it->second = status;
                }
            }
        }
    }
    isEnumerating = false;
}

void ThreadDesktopUpdater::CheckPassDone()
{
    if (threadMainLoopWorking.load()) {
        cd.scheduler->RunOnce(kCycleTask, kFrameSeconds, [this] { CheckPassDone(); });
        return;
    }
    FinishCycle();
}

void ThreadDesktopUpdater::FinishCycle()
{
    SupervisionState& state = *cd.state;
    if (cd.mainMenu)
        cd.mainMenu->DisplayConnectionStatus();
    if (isNeedToInitDistrib) {
        isNeedToInitDistrib = false;
        pass->RebuildPanelAndSave();
    }
    // Order matters: all go offline first, then those with a status in this pass are shown, so a
    // device that failed to answer stays offline.
    pass->FlagAllDisconnected();
    if (state.isConnected && state.cntDevices > 0) {
        for (std::size_t c = 0; c < state.cluster.size(); ++c) {
            for (const SDevice& device : state.cluster[c]) {
                const QString key = DeviceKey(device.nSerial);
                const auto it = devStatuses.find(key);
                if (it != devStatuses.end())
                    pass->ShowStatus(key, state.serials[c], device.nAddress, it->second);
            }
        }
    }
    pass->DataCollected();
    // The worker is idle here, so the queued commands do not run alongside a data pass.
    if (cd.sender)
        cd.sender->HandlePrioritizedData();
    qCInfo(lcUpdater).noquote()
        << QStringLiteral("Elapsed time = %1").arg(cd.scheduler->Now() - cycleStart);
    isReadyToUpdate = true;
}

} // namespace Quenrix
