/*
 * Keeps a cache of device data per connected master, filled by one worker each, and answers
 * callers from it. A discovery pass lists the serials, creates workers and wakes them; a worker
 * cycle enumerates if needed, updates statuses and points, sends pending starts and then runs its
 * queued actions. Reads copy from the cache, most commands are queued for the worker, and Confirm
 * and the record form of WriteNvm go out at once through _own. Locks are taken in the order layer
 * _lockData, then a worker's _lockData or _lockTransact; _lockActions is held alone.
 */
#include "protocol/QuenrixMultiThread.h"

#include "protocol/TransacterHidapi.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <utility>

namespace Quenrix {

namespace {

// A steady clock does not jump when the system time is set, which keeps the elapsed time between
// cycles meaningful.
std::int64_t SteadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A master without a serial cannot be opened by serial: discovery skips it.
bool IsUsableSerial(const std::string& serial)
{
    // The second test catches a serial made of a single NUL character, which is not empty().
    return !serial.empty() && serial != std::string(1, '\0');
}

// The worker stores the result directly, bypassing SetTransacter, so Init has to happen here. A
// null from the factory is passed on; a worker without a transport then gets 1 from each
// transaction.
std::shared_ptr<ITransacter> MakeInitialized(const QuenrixMultiThread::TransacterFactory& make)
{
    std::shared_ptr<ITransacter> transacter = make();
    if (transacter)
        transacter->Init();
    return transacter;
}

// Code 2 of every result enumeration: what this layer answers for an unknown master.
template <typename R>
constexpr R kUnknown = static_cast<R>(2);

// The answer of a queued operation: Success once queued, code 2 for an unknown master.
template <typename R>
constexpr R Queued(bool queued)
{
    return queued ? R::Success : kUnknown<R>;
}

} // namespace

// The cache entry of one device.
struct QuenrixMultiThread::CQuenrix {
    SAddress Address;
    SDeviceInfo DeviceInfo;
    SDeviceStatus DeviceStatus;
    // The sentinel means no start is waiting. Start in the layer sets this value, and the worker
    // puts the sentinel back once it has sent the command.
    int startSecTime = kNoPendingStart;
    int temperature = kDefaultTemperature;
    // Outcome of the last start the worker sent; Success until there has been one.
    S_Result startRes = S_Result::Success;
    PointGrid points;
    SNvmInfo nvmInfo;
    // Milliseconds until the memory record is read again; negative: due, 0: nothing pending.
    int nvmTime = 0;
};

// The worker of one master: its own protocol instance and transport, its cache and its
// queue. The layer reaches the cache under _lockData and the queue under _lockActions; all
// other members belong to whichever thread runs the cycles (the worker's own, or the caller
// of RunWorkerCycle).
class QuenrixMultiThread::CDevice final : public QuenrixMobile {
public:
    CDevice(std::string serial, StatusMode mode, std::shared_ptr<ITransacter> transacter,
            std::function<std::int64_t()> now, const std::atomic<int>& retryDelayMs,
            std::uint16_t vendor, std::uint16_t product, bool withThread, ResetEvent& progress)
        : Serial(std::move(serial)), _now(std::move(now)), _retryDelayMs(retryDelayMs),
          _withThread(withThread), _progress(progress)
    {
        vid = vendor;
        pid = product;
        _transacter = std::move(transacter); // already initialized; never Exit()ed here
        _defaultStatusMode = mode;
        // The first cycle measures its elapsed time from here.
        _dateTimeOffset = _now();
        // Started last, because ThreadMain uses the members set above at once.
        if (_withThread)
            _thread = std::thread([this] { ThreadMain(); });
    }

    // Joins before the members are destroyed, since the running thread still uses them.
    ~CDevice() override { Destroy(); }

    bool WithThread() const { return _withThread; }

    // Ends the worker (also in the pause after a failed update) and joins its thread.
    void Destroy()
    {
        // The flag goes up before the event. The event may be consumed by a single wait, while the
        // flag stays readable for the loop that runs the actions.
        _destroying.store(true);
        _eDestroy.Set();
        if (_thread.joinable())
            _thread.join();
    }

    void Wake() { _eWake.Set(); }

    // The lock is released before waking the worker, so the worker does not wake only to wait for
    // it. An action added while a cycle runs its own batch leaves the wake signal set, and the
    // next cycle picks it up.
    void Enqueue(Action action)
    {
        {
            std::lock_guard lock(_lockActions);
            _actions.push_back(std::move(action));
        }
        _eWake.Set();
    }

    // One cycle; false when destroyed during it.
    bool RunCycle(int maxRetries);

    // Guards _quenrixs, Devices, _enumerateAgain, _iWatchDogAllInit and the base's
    // _defaultStatusMode; held for the whole update and while pending starts are sent. Taken after
    // the layer's _lockData, never before it; never together with _lockActions.
    std::mutex _lockData;
    std::vector<CQuenrix> _quenrixs; // index = device address
    std::vector<SDevice> Devices;    // empty: enumerate before the next update
    bool _enumerateAgain = false;    // the last enumeration could not read every device
    const std::string Serial;
    // Cycles run to their end, for WaitSettled.
    std::atomic<std::uint64_t> Cycles{0};

private:
    void ThreadMain();
    void Init();
    bool Update();
    bool UpdateStatuses();
    void UpdatePoints(CQuenrix& q);

    const std::function<std::int64_t()> _now;
    // Both references point into the layer, which therefore has to outlive the thread; the layer's
    // Clear joins the workers before those members go away.
    const std::atomic<int>& _retryDelayMs;
    const bool _withThread;
    // The layer's event for WaitSettled, set after every cycle.
    ResetEvent& _progress;

    AutoResetEvent _eDestroy;
    std::atomic<bool> _destroying{false}; // set before _eDestroy, never cleared
    AutoResetEvent _eWake;
    // Set after every cycle and when the worker ends; Destroy joins rather than waits on it.
    AutoResetEvent _eDone;
    // Guards _actions; held only to add to the queue or take it whole. Never held
    // together with either _lockData.
    std::mutex _lockActions;
    std::deque<Action> _actions;
    std::int64_t _dateTimeOffset = 0;
    int _iWatchDogAllInit = 0;
    std::thread _thread;
};

void QuenrixMultiThread::CDevice::ThreadMain()
{
    // Index 0 is _eDestroy. A false from RunCycle must also end the loop, because the cycle has
    // then already consumed the destroy signal and another wait here would not see it.
    while (WaitAny({&_eDestroy, &_eWake}) != 0) {
        if (!RunCycle(-1))
            break;
    }
    _eDone.Set();
}

// A negative maxRetries repeats a failed update until it succeeds or the worker is destroyed.
// Otherwise there are at most maxRetries + 1 updates, so 2 allows three, and the cycle then goes
// on to the starts and actions even if the last one failed.
bool QuenrixMultiThread::CDevice::RunCycle(int maxRetries)
{
    const std::int64_t now = _now();
    // Runs from the start of one cycle to the start of the next, so it includes the retries and
    // actions of the previous cycle.
    const std::int64_t elapsed = now - _dateTimeOffset;
    _dateTimeOffset = now;

    bool enumerated;
    {
        // Only the decision is made under the lock. Init takes _lockData itself, and the mutex is
        // not recursive.
        std::lock_guard lock(_lockData);
        enumerated = !Devices.empty() && !_enumerateAgain;
    }
    if (!enumerated)
        Init();

    bool updated = Update();
    for (int retry = 0; !updated && (maxRetries < 0 || retry < maxRetries); ++retry) {
        // The pause doubles as the stop check: a destroy signal ends it early and abandons the
        // cycle, which is then not counted in Cycles.
        if (_eDestroy.WaitFor(std::chrono::milliseconds(_retryDelayMs.load()))) {
            _eDone.Set();
            return false;
        }
        Init();
        updated = Update();
    }

    {
        std::lock_guard lock(_lockData);
        // Clamped because the clock can be replaced by the caller: a step backwards counts as 0,
        // and a gap beyond int does not overflow.
        const int step =
            static_cast<int>(std::clamp<std::int64_t>(elapsed, 0, std::numeric_limits<int>::max()));
        // With a step of 500, a countdown of 1200 becomes 700 and one of 500 becomes -1. The next
        // cycle's Update sees the negative value and reads the record.
        for (CQuenrix& q : _quenrixs) {
            if (q.startSecTime != kNoPendingStart) {
                // Sent while _lockData is held, so the layer cannot record another start between
                // the sending and the reset of startSecTime, which would lose it.
                q.startRes = QuenrixMobile::Start(q.Address, q.startSecTime, q.temperature);
                q.startSecTime = kNoPendingStart;
            }
            // A countdown landing exactly on 0 would read as "nothing pending" and lose the
            // re-read, so it becomes due instead.
            if (q.nvmTime != 0)
                q.nvmTime = q.nvmTime > step ? q.nvmTime - step : -1;
        }
    }

    // Taken out under the lock and run without it: an action over a faulty link can take
    // seconds of retries, and the UI thread queueing the next command must not wait for them.
    // What is queued meanwhile runs in the next cycle, in order.
    std::deque<Action> due;
    {
        std::lock_guard lock(_lockActions);
        due.swap(_actions);
    }
    // A worker being destroyed (its master gone, the layer cleared) drops what is left: the
    // queue no longer holds back whoever adds to it, so it may hold more than a cycle's worth.
    for (Action& action : due) {
        // Tested before each action; one that is already running is allowed to finish.
        if (_destroying.load())
            break;
        action(*this);
    }
    // Counted before the event is set, so a waiter woken by it already finds the new number.
    Cycles.fetch_add(1);
    _progress.Set();
    _eDone.Set();
    return true;
}

// Reads the master's device list and each device's records, then replaces the cache. The
// transactions run without _lockData, so readers are not held up meanwhile. A failed enumeration
// gives an empty list, which makes the next cycle enumerate again.
void QuenrixMultiThread::CDevice::Init()
{
    std::vector<SDevice> records;
    int cntDevices = 0;
    QuenrixMobile::Enumerate({Serial, 0}, records, cntDevices);

    // Built aside and published at once, so a reader sees the old cache or the new one.
    std::vector<CQuenrix> fresh;
    for (const SDevice& record : records) {
        CQuenrix& q = fresh.emplace_back();
        // Readers look an entry up by device address as an index, so this works only while the
        // master lists its devices in address order, from 0 and without gaps.
        q.Address = {Serial, record.nAddress};
        if (QuenrixMobile::GetDeviceInfo(q.Address, q.DeviceInfo) != Result::Success) {
            // A zero record must not pass for cached information, and a cache cut short
            // would leave the listed devices beyond it unreadable: the last complete cache
            // stays, and the next cycle enumerates again.
            std::lock_guard lock(_lockData);
            _enumerateAgain = true;
            return;
        }
        // Unlike the device information, a memory record that cannot be read does not stop the
        // enumeration.
        QuenrixMobile::GetNvmInfo(q.Address, NvmType::Raw, q.nvmInfo);
    }

    std::lock_guard lock(_lockData);
    // The new entries have no points yet, so the next UpdatePoints reads them from row 0.
    _quenrixs = std::move(fresh);
    Devices = std::move(records);
    _enumerateAgain = false;
}

// False means the device list can no longer be relied on; RunCycle then pauses, enumerates and
// tries again. A failed read of points or of the memory record does not count as such a failure.
bool QuenrixMultiThread::CDevice::Update()
{
    std::lock_guard lock(_lockData);
    if (!UpdateStatuses())
        return false;
    for (CQuenrix& q : _quenrixs) {
        if (q.nvmTime < 0) {
            // Set back before the read, so one elapsed countdown causes one read.
            q.nvmTime = 0;
            QuenrixMobile::GetNvmInfo(q.Address, NvmType::Raw, q.nvmInfo);
        }
        UpdatePoints(q);
    }
    return true;
}

// Caller holds _lockData.
bool QuenrixMultiThread::CDevice::UpdateStatuses()
{
    switch (_defaultStatusMode) {
    case StatusMode::Single:
        for (CQuenrix& q : _quenrixs) {
            // Only a changed cluster fails the update here, whether it shows in the result or in
            // the status flag. Another error moves on to the next device.
            const Result r = QuenrixMobile::GetDeviceStatus(q.Address, q.DeviceStatus);
            if (r == Result::ClusterChanged || HasFlag(q.DeviceStatus.Flags, Flag::ClusterChanged))
                return false;
        }
        return true;
    case StatusMode::Array: {
        std::vector<SDeviceStatus> ads;
        const int count = static_cast<int>(_quenrixs.size());
        // One request covers the whole cluster, so any failure of it fails the update. The loop
        // below indexes `ads` up to the cache size and depends on a success delivering that many
        // records.
        if (QuenrixMobile::GetDeviceStatus({Serial, 0}, count, ads) != Result::Success)
            return false;
        bool allInit = true;
        bool changed = false;
        for (std::size_t i = 0; i < _quenrixs.size(); ++i) {
            _quenrixs[i].DeviceStatus = ads[i];
            changed = changed || HasFlag(ads[i].Flags, Flag::ClusterChanged);
            allInit = allInit && ads[i].status == DeviceStatus::Initialization;
        }
        if (changed)
            return false;
        if (!allInit) {
            // One device out of Initialization restarts the count. With a limit of 3, two
            // all-initializing updates in a row would pass and the third would fail; the count is
            // not reset by that failure, so the updates after it fail too until a device leaves
            // the state.
            _iWatchDogAllInit = 0;
            return true;
        }
        // A cluster stuck in Initialization is enumerated again until it comes up.
        return ++_iWatchDogAllInit < kWatchDogAllInitCycles;
    }
    }
    return true; // other modes read no status
}

// Reads only the points beyond those cached. Caller holds _lockData.
void QuenrixMultiThread::CDevice::UpdatePoints(CQuenrix& q)
{
    // With 10 rows cached and a count of 13, three rows are requested from row 10. If only 2
    // arrive, the cache grows to 12 and the next cycle asks from there. A count of 4 is below the
    // cached 10, so the cache is emptied and 4 rows are read from 0.
    const int count = q.DeviceStatus.uCntPoints;
    int from = q.points.rows;
    if (count < from) { // a new test began
        q.points = {};
        from = 0;
    }
    if (from >= count)
        return;
    PointGrid got;
    int cntPoints = 0;
    if (QuenrixMobile::GetPoints(q.Address, 0, from, count - from, got, cntPoints)
        != GP_Result::Success)
        return; // the cache stays; the next cycle asks again
    if (got.rows == 0)
        return;
    // New rows are appended behind the old ones in one flat array, which needs the same column
    // count in each answer.
    q.points.values.insert(q.points.values.end(), got.values.begin(), got.values.end());
    q.points.rows = from + got.rows;
    q.points.columns = got.columns;
}

// --- The layer ---------------------------------------------------------------------------

QuenrixMultiThread::QuenrixMultiThread(TransacterFactory factory, bool startThreads)
    : nowMs(SteadyNowMs),
      _factory(factory ? std::move(factory)
                       : TransacterFactory([] { return std::make_shared<TransacterHidapi>(); })),
      _startThreads(startThreads)
{
    // Has to be in place before the thread starts, because the first discovery pass lists the
    // masters through _own right away.
    _own.SetTransacter(_factory());
    if (_startThreads)
        _thread = std::thread([this] { DiscoveryLoop(); });
}

QuenrixMultiThread::~QuenrixMultiThread()
{
    Clear();
}

void QuenrixMultiThread::DiscoveryLoop()
{
    // The first pass runs without delay. The wait between passes is also the stop check, and
    // Interval is read afresh each time.
    do {
        RunDiscoveryPass();
    } while (!_eDestroy.WaitFor(std::chrono::milliseconds(Interval.load())));
    _eDone.Set();
}

// Compares the serials now present with those of the previous pass. A new one gets a worker, one
// that returns is marked for enumeration, and the workers of all listed serials are woken for a
// cycle. A master that disappears keeps its worker and cache but is no longer woken from here.
void QuenrixMultiThread::RunDiscoveryPass()
{
    std::lock_guard lock(_lockData);
    // Without this test a pass after Clear would create workers again.
    if (_cleared)
        return;
    const std::vector<std::string> old = std::move(_serials);
    {
        // _own is also used by Confirm and WriteNvm on callers' threads, so its ids and buffers
        // are touched only under this lock.
        std::lock_guard transact(_lockTransact);
        _own.vid = vid;
        _own.pid = pid;
        _own.GetClusters(_serials);
    }
    for (const std::string& serial : _serials) {
        if (!IsUsableSerial(serial) || std::find(old.begin(), old.end(), serial) != old.end())
            continue;
        if (auto it = _devices.find(serial); it != _devices.end()) {
            std::lock_guard device(it->second->_lockData);
            // An empty list is the worker's cue to run Init. The cached entries stay readable
            // until it publishes new ones.
            it->second->Devices.clear(); // back after an absence: enumerate again
        } else {
            // The clock, the ids and the status mode are handed over as they are now. Of these
            // only the mode is passed on to existing workers later, by SetDefaultStatusMode.
            _devices.emplace(serial, std::make_shared<CDevice>(
                                         serial, _defaultStatusMode, MakeInitialized(_factory),
                                         nowMs, RetryDelayMs, vid, pid, _startThreads, _eProgress));
        }
    }
    for (const std::string& serial : _serials) {
        if (auto it = _devices.find(serial); it != _devices.end())
            it->second->Wake();
    }
    ++_passes;
    _eProgress.Set();
}

// True once a pass has run and each listed master with a worker has finished a cycle. Serials that
// discovery skipped have no worker and do not hold it back.
bool QuenrixMultiThread::Settled() const
{
    std::lock_guard lock(_lockData);
    if (_cleared)
        return true; // nothing more will come
    if (_passes == 0)
        return false;
    for (const std::string& serial : _serials) {
        const auto it = _devices.find(serial);
        if (it != _devices.end() && it->second->Cycles.load() == 0)
            return false;
    }
    return true;
}

bool QuenrixMultiThread::WaitSettled(std::chrono::milliseconds timeout)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + timeout;
    while (!Settled()) {
        // Rounded up, so a remaining 0.4 ms becomes 1 ms; rounding down would give 0 and report a
        // time-out too early. The state is tested before the deadline, so a time-out of zero still
        // makes one check.
        const auto left = ceil<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds::zero())
            return false;
        // Short slices: another waiter may take the auto-reset signal first.
        _eProgress.WaitFor(std::min(left, milliseconds(50)));
    }
    return true;
}

bool QuenrixMultiThread::RunWorkerCycle(const std::string& serial, int maxRetries)
{
    const std::shared_ptr<CDevice> device = Find(serial);
    // A worker with its own thread is refused, because the cycle uses members that only one thread
    // may touch. For the same reason only one caller at a time may run cycles for a serial.
    if (!device || device->WithThread())
        return false;
    return device->RunCycle(maxRetries);
}

bool QuenrixMultiThread::StartResult(const SAddress& adr, S_Result& startRes) const
{
    // Also the value left behind for an unknown device, so the return value has to be checked
    // first. After a new Start the previous outcome is reported until the worker has sent the
    // command.
    startRes = S_Result::Success;
    return WithCached(adr, [&](CQuenrix& q) { startRes = q.startRes; });
}

// Hands out shared ownership, so the worker object stays valid for the caller after the lock is
// released, even if Clear removes it from the map.
std::shared_ptr<QuenrixMultiThread::CDevice>
QuenrixMultiThread::Find(const std::string& serial) const
{
    std::lock_guard lock(_lockData);
    const auto it = _devices.find(serial);
    return it == _devices.end() ? nullptr : it->second;
}

// Runs `read` on one cache entry with the layer's and the worker's _lockData held, and returns
// false without calling it for an unknown serial or address. The callback should be short and must
// not call back into the layer, which would take the same locks again. The entry is not const, so
// a callback may also change it.
bool QuenrixMultiThread::WithCached(const SAddress& adr,
                                    const std::function<void(CQuenrix&)>& read) const
{
    std::lock_guard lock(_lockData);
    const auto it = _devices.find(adr.sSerial);
    if (it == _devices.end())
        return false;
    CDevice& device = *it->second;
    std::lock_guard deviceLock(device._lockData);
    if (adr.nAddress >= device._quenrixs.size())
        return false;
    read(device._quenrixs[adr.nAddress]);
    return true;
}

// True says that the action was handed to the worker, not that it has run or succeeded. It is
// added after the layer's lock is released, so a caller does not keep discovery waiting.
bool QuenrixMultiThread::Queue(const SAddress& adr, Action action)
{
    const std::shared_ptr<CDevice> device = Find(adr.sSerial);
    if (!device)
        return false;
    device->Enqueue(std::move(action));
    return true;
}

std::shared_ptr<ITransacter> QuenrixMultiThread::Transacter() const
{
    std::lock_guard lock(_lockTransact);
    return _transacter;
}

void QuenrixMultiThread::SetTransacter(std::shared_ptr<ITransacter> transacter)
{
    std::lock_guard lock(_lockTransact);
    QuenrixMobile::SetTransacter(std::move(transacter));
}

// Stops discovery first, then the workers, then the layer's own transport. In this order no pass
// can add a worker while the others are being stopped. A second call finds nothing left to stop
// and does no harm.
void QuenrixMultiThread::Clear()
{
    // Lets only one caller at a time test and join the discovery thread.
    std::lock_guard clearing(_lockClear);
    _eDestroy.Set();
    // Joined before _lockData is taken: a pass in progress needs that lock to finish, and holding
    // it here would deadlock.
    if (_thread.joinable())
        _thread.join();

    std::map<std::string, std::shared_ptr<CDevice>> devices;
    {
        std::lock_guard lock(_lockData);
        _cleared = true;
        // The workers are moved out under the lock and joined without it, because a join can wait
        // for a transaction to time out.
        devices.swap(_devices);
        _serials.clear();
    }
    for (auto& [serial, device] : devices)
        device->Destroy();
    devices.clear();

    std::lock_guard transact(_lockTransact);
    // Shuts the transport down; later transactions through _own find none and fail.
    _own.SetTransacter(nullptr);
}

// Answers from the last discovery pass without touching the transport. The list can include
// serials that discovery skipped and that have no worker.
int QuenrixMultiThread::GetClusters(std::vector<std::string>& serials)
{
    std::lock_guard lock(_lockData);
    serials = _serials;
    return static_cast<int>(serials.size());
}

// A known master whose worker has not enumerated yet answers Success with an empty list; Error is
// for a serial without a worker.
Result QuenrixMultiThread::Enumerate(const SAddress& adr, std::vector<SDevice>& records,
                                     int& cntDevices)
{
    records.clear();
    cntDevices = 0;
    std::lock_guard lock(_lockData);
    const auto it = _devices.find(adr.sSerial);
    if (it == _devices.end())
        return Result::Error;
    std::lock_guard deviceLock(it->second->_lockData);
    records = it->second->Devices;
    cntDevices = static_cast<int>(records.size());
    return Result::Success;
}

Result QuenrixMultiThread::GetDeviceInfo(const SAddress& adr, SDeviceInfo& di)
{
    di = {};
    return WithCached(adr, [&](CQuenrix& q) { di = q.DeviceInfo; }) ? Result::Success
                                                                    : Result::Error;
}

StatusMode QuenrixMultiThread::DefaultStatusMode() const
{
    std::lock_guard lock(_lockData);
    return _defaultStatusMode;
}

void QuenrixMultiThread::SetDefaultStatusMode(StatusMode mode)
{
    std::lock_guard lock(_lockData);
    // Kept for workers created later; the loop below changes the existing ones, each under its own
    // lock because its update reads the mode.
    _defaultStatusMode = mode;
    for (auto& [serial, device] : _devices) {
        std::lock_guard deviceLock(device->_lockData);
        device->QuenrixMobile::SetDefaultStatusMode(mode);
    }
}

Result QuenrixMultiThread::GetDeviceStatus(const SAddress& adr, SDeviceStatus& ds)
{
    ds = {};
    return WithCached(adr, [&](CQuenrix& q) { ds = q.DeviceStatus; }) ? Result::Success
                                                                      : Result::Error;
}

Result QuenrixMultiThread::GetDeviceStatus(const SAddress& adr, int cnt,
                                           std::vector<SDeviceStatus>& ads)
{
    ads.clear();
    if (cnt < 0)
        return Result::Error;
    std::lock_guard lock(_lockData);
    const auto it = _devices.find(adr.sSerial);
    if (it == _devices.end())
        return Result::Error;
    std::lock_guard deviceLock(it->second->_lockData);
    const std::vector<CQuenrix>& cache = it->second->_quenrixs;
    // All or nothing: a request for more devices than are cached gives Error and an empty list
    // rather than a shorter one. A count of 0 succeeds.
    if (static_cast<std::size_t>(cnt) > cache.size())
        return Result::Error;
    ads.reserve(cnt);
    for (int i = 0; i < cnt; ++i)
        ads.push_back(cache[i].DeviceStatus);
    return Result::Success;
}

// Copies rows out of the cache; a range outside it is cut down, not refused. With 10 rows cached,
// `from` 8 and `cnt` 5 give first 8 and last 10, so 2 rows are returned.
GP_Result QuenrixMultiThread::GetPoints(const SAddress& adr, int /*row*/, int from, int cnt,
                                        PointGrid& points, int& cntPoints)
{
    points = {};
    cntPoints = 0;
    const bool known = WithCached(adr, [&](CQuenrix& q) {
        const PointGrid& cached = q.points;
        const int first = std::clamp(from, 0, cached.rows);
        // Added in 64 bits, so a very large `cnt` cannot overflow before it is clamped to the rows
        // present.
        const int last = static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{first} + std::max(cnt, 0), first, cached.rows));
        if (last == first)
            return;
        points.rows = last - first;
        points.columns = cached.columns;
        // The values are stored row after row: at 4 columns, row 8 starts at index 32 and two rows
        // take 8 values.
        const auto begin = cached.values.begin() + std::ptrdiff_t{first} * cached.columns;
        points.values.assign(begin, begin + std::ptrdiff_t{points.rows} * cached.columns);
        cntPoints = points.rows;
    });
    return known ? GP_Result::Success : kUnknown<GP_Result>;
}

// The worker caches only the Raw record, so the type plays no part in the answer.
Result QuenrixMultiThread::GetNvmInfo(const SAddress& adr, NvmType /*type*/, SNvmInfo& nvmInfo)
{
    nvmInfo = SNvmInfo{};
    return WithCached(adr, [&](CQuenrix& q) { nvmInfo = q.nvmInfo; }) ? Result::Success
                                                                      : Result::Error;
}

// Only records the start in the cache and wakes the worker, which sends it after its next update.
// Success therefore means accepted; StartResult gives the outcome once it was sent. A second call
// before that replaces the time and temperature of the first.
S_Result QuenrixMultiThread::Start(const SAddress& adr, int secTime, int temperature)
{
    std::shared_ptr<CDevice> device;
    {
        std::lock_guard lock(_lockData);
        const auto it = _devices.find(adr.sSerial);
        if (it == _devices.end())
            return kUnknown<S_Result>;
        device = it->second;
        std::lock_guard deviceLock(device->_lockData);
        if (adr.nAddress >= device->_quenrixs.size())
            return kUnknown<S_Result>;
        CQuenrix& q = device->_quenrixs[adr.nAddress];
        q.startSecTime = secTime;
        q.temperature = temperature;
        q.points = {};
    }
    device->Wake();
    return S_Result::Success;
}

// --- Queued commands ---------------------------------------------------------------------

SDD_Result QuenrixMultiThread::SetDisplayedData(const SAddress& adr, DisplayType dt,
                                                std::uint8_t nPingTime, std::uint16_t nLineNumber,
                                                std::uint8_t nVolume, std::uint8_t nDuration)
{
    // The lambda copies `adr` and the values, which it must, because it runs after this call has
    // returned.
    Queue(adr, [=](QuenrixMobile& m) {
        m.SetDisplayedData(adr, dt, nPingTime, nLineNumber, nVolume, nDuration);
    });
    return SDD_Result::Success; // an unknown master is ignored
}

E_Result QuenrixMultiThread::ResetErrors(const SAddress& adr)
{
    return Queued<E_Result>(Queue(adr, [=](QuenrixMobile& m) { m.ResetErrors(adr); }));
}

Result QuenrixMultiThread::SetErrorCounter(const SAddress& adr, int counter)
{
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) { m.SetErrorCounter(adr, counter); }));
}

Result QuenrixMultiThread::GetErrors(const SAddress& adr, int cnt, std::vector<SError>& errors,
                                     int& cntReaded)
{
    errors.clear();
    cntReaded = 0;
    // The answer is read on the worker's thread into locals and dropped, so the caller's outputs
    // stay empty. They cannot be captured by reference, as they may be gone by then. The other
    // queued reads below work the same way.
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        std::vector<SError> ignored;
        int n = 0;
        m.GetErrors(adr, cnt, ignored, n);
    }));
}

SAS_Result QuenrixMultiThread::SetAssayStatus(const SAddress& adr, AssayStatus stat)
{
    return Queued<SAS_Result>(Queue(adr, [=](QuenrixMobile& m) { m.SetAssayStatus(adr, stat); }));
}

S_Result QuenrixMultiThread::Stop(const SAddress& adr)
{
    return Queued<S_Result>(Queue(adr, [=](QuenrixMobile& m) { m.Stop(adr); }));
}

GP_Result QuenrixMultiThread::SetPointCounter(const SAddress& adr, int row, int counter)
{
    return Queued<GP_Result>(
        Queue(adr, [=](QuenrixMobile& m) { m.SetPointCounter(adr, row, counter); }));
}

GP_Result QuenrixMultiThread::GetPointsRemains(const SAddress& adr, int row, int cnt,
                                               PointGrid& points, int& cntPoints)
{
    points = {};
    cntPoints = 0;
    return Queued<GP_Result>(Queue(adr, [=](QuenrixMobile& m) {
        PointGrid ignored;
        int n = 0;
        m.GetPointsRemains(adr, row, cnt, ignored, n);
    }));
}

GAI_Result QuenrixMultiThread::GetAssayInfo(const SAddress& adr, int from, int cnt,
                                            std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    bytesOut.clear();
    cntReaded = 0;
    return Queued<GAI_Result>(Queue(adr, [=](QuenrixMobile& m) {
        std::vector<std::uint8_t> ignored;
        int n = 0;
        m.GetAssayInfo(adr, from, cnt, ignored, n);
    }));
}

GAI_Result QuenrixMultiThread::GetAssayInfo(const SAddress& adr, std::string& sResult,
                                            std::string& sSampleId)
{
    sResult.clear();
    sSampleId.clear();
    return Queued<GAI_Result>(Queue(adr, [=](QuenrixMobile& m) {
        std::string result;
        std::string sampleId;
        m.GetAssayInfo(adr, result, sampleId);
    }));
}

WA_Result QuenrixMultiThread::WriteAssay(const SAddress& adr, int from, int cnt,
                                         std::span<const std::uint8_t> bytes, int& cntWritted)
{
    constexpr int kMaxData = kWriteBufferSize - 5;
    cntWritted = 0;
    // The limit is 65 - 5 = 60 bytes. Checked before queuing, because the caller would not see a
    // refusal that happens later on the worker.
    if (cnt < 0 || cnt > kMaxData || static_cast<std::size_t>(cnt) > bytes.size())
        return WA_Result::InvalidLength;
    // The span only refers to the caller's memory, so the bytes are copied for the worker.
    std::vector<std::uint8_t> data(bytes.begin(), bytes.begin() + cnt);
    return Queued<WA_Result>(Queue(adr, [=](QuenrixMobile& m) {
        int n = 0;
        m.WriteAssay(adr, from, cnt, data, n);
    }));
}

WA_Result QuenrixMultiThread::WriteAssay(const SAddress& adr, const SAssayInfo& ai)
{
    return Queued<WA_Result>(Queue(adr, [=](QuenrixMobile& m) { m.WriteAssay(adr, ai); }));
}

Result QuenrixMultiThread::GetInclination(const SAddress& adr, SInclination& incl)
{
    incl = {};
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        SInclination ignored;
        m.GetInclination(adr, ignored);
    }));
}

Result QuenrixMultiThread::GetPowerInfo(const SAddress& adr, SPowerInfo& pi)
{
    pi = {};
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        SPowerInfo ignored;
        m.GetPowerInfo(adr, ignored);
    }));
}

H_Result QuenrixMultiThread::GetHeaterData(const SAddress& adr, std::uint8_t nChannel,
                                           SHeaterChannelData& hcd)
{
    hcd = {};
    return Queued<H_Result>(Queue(adr, [=](QuenrixMobile& m) {
        SHeaterChannelData ignored;
        m.GetHeaterData(adr, nChannel, ignored);
    }));
}

H_Result QuenrixMultiThread::GetHeaterParam(const SAddress& adr, std::uint8_t nChannel,
                                            SHeaterChannelParam& hcp)
{
    hcp = {};
    return Queued<H_Result>(Queue(adr, [=](QuenrixMobile& m) {
        SHeaterChannelParam ignored;
        m.GetHeaterParam(adr, nChannel, ignored);
    }));
}

H_Result QuenrixMultiThread::SetHeaterParam(const SAddress& adr, const SHeaterChannelParam& hcp,
                                            std::uint8_t nChannel)
{
    return Queued<H_Result>(
        Queue(adr, [=](QuenrixMobile& m) { m.SetHeaterParam(adr, hcp, nChannel); }));
}

Result QuenrixMultiThread::GetRawDetectorData(const SAddress& adr, std::int32_t& iVal1,
                                              std::int32_t& iVal2, std::int32_t& iVal3,
                                              std::int32_t& iVal4)
{
    // Zeroed at once; the values the worker reads later do not arrive here.
    iVal1 = iVal2 = iVal3 = iVal4 = 0;
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        std::int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0;
        m.GetRawDetectorData(adr, v1, v2, v3, v4);
    }));
}

DC_Result QuenrixMultiThread::DetectorControl(const SAddress& adr, std::uint8_t nType,
                                              bool bLedState)
{
    return Queued<DC_Result>(
        Queue(adr, [=](QuenrixMobile& m) { m.DetectorControl(adr, nType, bLedState); }));
}

H_Result QuenrixMultiThread::HeatControl(const SAddress& adr, std::uint8_t nChannel,
                                         ChannelControl control, std::int16_t iTemp,
                                         std::uint16_t nPwm)
{
    return Queued<H_Result>(
        Queue(adr, [=](QuenrixMobile& m) { m.HeatControl(adr, nChannel, control, iTemp, nPwm); }));
}

Result QuenrixMultiThread::GetNvmInfo(const SAddress& adr, NvmType type, int from, int cnt,
                                      std::vector<std::uint8_t>& bytesOut, int& cntReaded)
{
    bytesOut.clear();
    cntReaded = 0;
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        std::vector<std::uint8_t> ignored;
        int n = 0;
        m.GetNvmInfo(adr, type, from, cnt, ignored, n);
    }));
}

Result QuenrixMultiThread::WriteNvm(const SAddress& adr, NvmType type, int from, int cnt,
                                    std::span<const std::uint8_t> bytes, int& cntWritted)
{
    // One byte less than in WriteAssay: 65 - 6 = 59.
    constexpr int kMaxData = kWriteBufferSize - 6;
    cntWritted = 0;
    if (cnt < 0 || cnt > kMaxData || static_cast<std::size_t>(cnt) > bytes.size())
        return Result::Error;
    std::vector<std::uint8_t> data(bytes.begin(), bytes.begin() + cnt);
    return Queued<Result>(Queue(adr, [=](QuenrixMobile& m) {
        int n = 0;
        m.WriteNvm(adr, type, from, cnt, data, n);
    }));
}

// --- At once, through the layer's own transport -------------------------------------------

Result QuenrixMultiThread::WriteNvm(const SAddress& adr, NvmType type, const SNvmInfo& nvmInfo)
{
    Result result;
    {
        // Held for the transaction only. RunDiscoveryPass takes _lockData and then _lockTransact,
        // so calling WithCached inside this block would take them in the opposite order and could
        // deadlock.
        std::lock_guard lock(_lockTransact);
        _own.vid = vid;
        _own.pid = pid;
        result = _own.WriteNvm(adr, type, nvmInfo);
    }
    if (result == Result::Success)
        WithCached(adr, [](CQuenrix& q) { q.nvmTime = kNvmRereadMs; });
    return result;
}

// Blocks the caller for the whole transaction, and for any other use of _own that is ahead of it,
// because the device's answer is needed here.
Result QuenrixMultiThread::Confirm(const SAddress& adr, ConfirmType ct, std::int16_t& reason)
{
    std::lock_guard lock(_lockTransact);
    _own.vid = vid;
    _own.pid = pid;
    return _own.Confirm(adr, ct, reason);
}

} // namespace Quenrix
