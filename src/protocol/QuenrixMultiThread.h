#pragma once

#include "base/ResetEvent.h"
#include "protocol/QuenrixMobile.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quenrix {

// The desktop's access to several attached masters at once. A discovery thread lists the
// attached masters every `Interval` ms; one worker per master ever seen keeps a cache of each
// device's information, status, measured points and memory record and carries out the
// commands queued for its cluster. Callers (the UI and the cluster updater) never wait for
// USB traffic, except in Confirm and WriteNvm of a record.
//
// How each operation is served:
// - Cached reads (Enumerate, GetDeviceInfo, both GetDeviceStatus, GetNvmInfo of a record,
//   GetPoints) copy from the worker's cache. An unknown master (never listed, or asked after
//   Clear) or an address at or beyond the cluster's cached device count gives code 2 (Error
//   in the operation's enumeration) with zero, empty or fresh outputs. GetPoints answers the
//   cached rows from `from` up to min(from + cnt, cached rows), never past them; a 0 x 0
//   grid when that range is empty.
// - Start records the start in the cache (dropping the device's cached points), wakes the
//   worker and returns Success; the worker sends it in its next cycle and keeps the
//   device's answer to itself. An unknown master or address gives code 2 (S_Result
//   NotReady) and records nothing.
// - Every other command is queued for the cluster's worker, which runs it in its next
//   cycle; the call returns Success at once with empty or zero outputs (the command's own
//   answer is not kept). An unknown master gives code 2 in the operation's enumeration and
//   queues nothing, except SetDisplayedData, which ignores it and returns Success. Raw
//   writes that cannot fit one request (cnt negative, above 60 for WriteAssay or 59 for
//   WriteNvm, or beyond `bytes`) are refused at once as the command itself refuses them.
// - Confirm and WriteNvm of a record run at once on the calling thread through the layer's
//   own transport and return the device's result; a successful WriteNvm makes the worker
//   re-read the device's memory record within its next cycles. After Clear they fail with
//   1 (no transport).
//
// Ownership of transports: the layer's own transport (discovery list, Confirm, WriteNvm of
// a record) and each worker's transport are made by the factory and Init()ed once when
// made. Workers' transports are never Exit()ed: hidapi's exit is process-wide, and one
// worker's end must not end the library for the others. The layer's own transport is
// Exit()ed once by Clear, after every worker has stopped. The transport set through the
// Transacter property is Init()ed when set and Exit()ed when replaced, and carries no
// traffic.
//
// Threads: every public operation may be called from any thread, also concurrently, except
// that Clear and the destructor must not run on a worker's thread (a queued command). The
// fields vid, pid and nowMs are read when workers are made: set them before the first
// discovery pass (construct without threads to do so). Interval and RetryDelayMs may be
// changed at any time and take effect at the next wait.
class QuenrixMultiThread final : public QuenrixMobile {
public:
    using TransacterFactory = std::function<std::shared_ptr<ITransacter>()>;
    // A command for a worker, run on the worker's own QuenrixMobile and transport.
    using Action = std::function<void(QuenrixMobile&)>;

    static constexpr int kDefaultIntervalMs = 1000;
    static constexpr int kDefaultRetryDelayMs = 1000;
    // Countdown before a written memory record is read back into the cache.
    static constexpr int kNvmRereadMs = 900;
    // Consecutive all-Initialization cycles (Array mode) after which updates fail.
    static constexpr int kWatchDogAllInitCycles = 4;
    static constexpr int kNoPendingStart = -1;
    static constexpr int kDefaultTemperature = 6500;

    // Period of the discovery pass, milliseconds.
    std::atomic<int> Interval{kDefaultIntervalMs};
    // Pause before a worker enumerates again after a failed update, milliseconds. The pause
    // ends at once when the layer is cleared.
    std::atomic<int> RetryDelayMs{kDefaultRetryDelayMs};
    // Monotonic milliseconds for the workers' elapsed-time bookkeeping; steady clock unless
    // replaced (before the first discovery pass).
    std::function<std::int64_t()> nowMs;

    // `factory` makes every transport the layer uses and is called on the constructing and
    // the discovery thread; empty means TransacterHidapi. A factory returning null gives a
    // layer whose traffic fails with 1. With `startThreads` false no thread is started:
    // discovery passes and worker cycles then run only when RunDiscoveryPass and
    // RunWorkerCycle are called.
    explicit QuenrixMultiThread(TransacterFactory factory = {}, bool startThreads = true);
    // Clear().
    ~QuenrixMultiThread() override;

    // One discovery pass: lists the attached masters, makes a worker for each new one,
    // marks a returning one for re-enumeration and wakes every listed worker. Does nothing
    // after Clear. Callable alongside the discovery thread (passes are serialized).
    void RunDiscoveryPass();
    // One worker cycle of the master `serial` (as listed) on the calling thread: enumerate
    // if needed, update (retrying a failed update after RetryDelayMs at most `maxRetries`
    // times, or until it succeeds when negative), send pending starts, run queued commands.
    // false when there is no such worker, when its own thread runs its cycles (the layer
    // was built with threads) or when Clear interrupted the cycle. Cycles of different
    // masters may run at once on different threads; one master's must not.
    bool RunWorkerCycle(const std::string& serial, int maxRetries = -1);
    // Blocks until a discovery pass has run and every master it listed has had one whole
    // worker cycle (its enumeration and first update), or `timeout` has passed (false then).
    // For callers that want a first picture of every cluster before answering from the
    // cache, such as a freshly opened native library context. True at once after Clear.
    bool WaitSettled(std::chrono::milliseconds timeout);

    // Queues `action` for the worker of the master `adr` names, to run in its next cycle on
    // the worker's thread with the worker's own protocol instance, and wakes the worker: a
    // caller that needs a command's own answer (the service console) collects it there.
    // false, and nothing queued, for an unknown master.
    bool RunOnWorker(const SAddress& adr, Action action) { return Queue(adr, std::move(action)); }
    // The device's answer to the last start its worker sent (Success before any): the only
    // place a refused start shows. false for an unknown master or address.
    bool StartResult(const SAddress& adr, S_Result& startRes) const;

    // IQuenrix
    std::shared_ptr<ITransacter> Transacter() const override;
    void SetTransacter(std::shared_ptr<ITransacter> transacter) override;
    // Stops the discovery thread and every worker at once (also a worker pausing after a
    // failed update), joins them, and forgets every worker and serial. Idempotent; later
    // calls answer as for unknown masters.
    void Clear() override;
    int GetClusters(std::vector<std::string>& serials) override;
    Result Enumerate(const SAddress& adr, std::vector<SDevice>& records, int& cntDevices) override;
    Result GetDeviceInfo(const SAddress& adr, SDeviceInfo& di) override;
    StatusMode DefaultStatusMode() const override;
    // Also sets the mode of every existing worker.
    void SetDefaultStatusMode(StatusMode mode) override;
    Result GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds) override;
    Result GetDeviceStatus(const SAddress& adr, int cnt, std::vector<SDeviceStatus>& ads) override;
    SDD_Result SetDisplayedData(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                                std::uint16_t nLineNumber, std::uint8_t nVolume,
                                std::uint8_t nDuration) override;
    E_Result ResetErrors(const SAddress& adr) override;
    Result SetErrorCounter(const SAddress& adr, int counter) override;
    Result GetErrors(const SAddress& adr, int cnt, std::vector<SError>& errors,
                     int& cntReaded) override;
    SAS_Result SetAssayStatus(const SAddress& adr, AssayStatus stat) override;
    S_Result Start(const SAddress& adr, int secTime, int temperature) override;
    S_Result Stop(const SAddress& adr) override;
    GP_Result SetPointCounter(const SAddress& adr, int row, int counter) override;
    GP_Result GetPoints(const SAddress& adr, int row, int from, int cnt, PointGrid& points,
                        int& cntPoints) override;
    GP_Result GetPointsRemains(const SAddress& adr, int row, int cnt, PointGrid& points,
                               int& cntPoints) override;
    GAI_Result GetAssayInfo(const SAddress& adr, int from, int cnt,
                            std::vector<std::uint8_t>& bytesOut, int& cntReaded) override;
    GAI_Result GetAssayInfo(const SAddress& adr, std::string& sResult,
                            std::string& sSampleId) override;
    WA_Result WriteAssay(const SAddress& adr, int from, int cnt,
                         std::span<const std::uint8_t> bytes, int& cntWritted) override;
    WA_Result WriteAssay(const SAddress& adr, const SAssayInfo& ai) override;
    Result GetInclination(const SAddress& adr, SInclination& incl) override;
    Result GetPowerInfo(const SAddress& adr, SPowerInfo& pi) override;
    H_Result GetHeaterData(const SAddress& adr, std::uint8_t nChannel,
                           SHeaterChannelData& hcd) override;
    H_Result GetHeaterParam(const SAddress& adr, std::uint8_t nChannel,
                            SHeaterChannelParam& hcp) override;
    H_Result SetHeaterParam(const SAddress& adr, const SHeaterChannelParam& hcp,
                            std::uint8_t nChannel) override;
    Result GetRawDetectorData(const SAddress& adr, std::int32_t& iVal1, std::int32_t& iVal2,
                              std::int32_t& iVal3, std::int32_t& iVal4) override;
    DC_Result DetectorControl(const SAddress& adr, std::uint8_t nType, bool bLedState) override;
    H_Result HeatControl(const SAddress& adr, std::uint8_t nChannel, ChannelControl control,
                         std::int16_t iTemp, std::uint16_t nPwm) override;
    Result GetNvmInfo(const SAddress& adr, NvmType type, int from, int cnt,
                      std::vector<std::uint8_t>& bytesOut, int& cntReaded) override;
    Result GetNvmInfo(const SAddress& adr, NvmType type, SNvmInfo& nvmInfo) override;
    Result WriteNvm(const SAddress& adr, NvmType type, int from, int cnt,
                    std::span<const std::uint8_t> bytes, int& cntWritted) override;
    Result WriteNvm(const SAddress& adr, NvmType type, const SNvmInfo& nvmInfo) override;
    Result Confirm(const SAddress& adr, ConfirmType ct, std::int16_t& reason) override;

private:
    class CDevice;
    struct CQuenrix;

    void DiscoveryLoop();
    bool Settled() const;
    std::shared_ptr<CDevice> Find(const std::string& serial) const;
    // Runs `read` on the cache entry of `adr` under the layer's, then the worker's _lockData;
    // false for an unknown master or address.
    bool WithCached(const SAddress& adr, const std::function<void(CQuenrix&)>& read) const;
    // Queues `action` for the worker of `adr`; false for an unknown master.
    bool Queue(const SAddress& adr, Action action);

    const TransacterFactory _factory;
    const bool _startThreads;

    // Guards _serials, _devices, _defaultStatusMode and _cleared. Taken before any worker's
    // _lockData and before _lockTransact, never after them.
    mutable std::mutex _lockData;
    std::vector<std::string> _serials;
    std::map<std::string, std::shared_ptr<CDevice>> _devices;
    bool _cleared = false;
    std::uint64_t _passes = 0; // discovery passes run
    // Set after every discovery pass and worker cycle; WaitSettled waits on it.
    AutoResetEvent _eProgress;

    // Guards _own (its request and response buffers and its transport) and the attached
    // transport of the base (_transacter): the discovery's list, Confirm and WriteNvm of a
    // record come from different threads. Taken after _lockData, never before it.
    mutable std::mutex _lockTransact;
    // The layer's own traffic. A separate instance rather than the base, so that its
    // commands never dispatch into this class's queued overrides.
    QuenrixMobile _own;

    // Serializes Clear, so that two callers never join the same thread.
    std::mutex _lockClear;
    // Ends the discovery thread.
    ManualResetEvent _eDestroy;
    // Set by the discovery thread when it ends; Clear joins rather than waits on it.
    AutoResetEvent _eDone;
    std::thread _thread; // the discovery thread, when started
};

} // namespace Quenrix
