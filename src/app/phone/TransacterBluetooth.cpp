#include "app/phone/TransacterBluetooth.h"

#include "app/phone/BleCentral.h"
#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <tuple>

Q_LOGGING_CATEGORY(lcBleLink, "quenrix.phone.link")

namespace Quenrix {

namespace {

const QString kInitializeTask = QStringLiteral("TransacterBluetooth.Initialize");
const QString kDelayedScanTask = QStringLiteral("TransacterBluetooth.DelayedScan");
const QString kResetScanTask = QStringLiteral("TransacterBluetooth.ResetScan");
const QString kAnimCheckTask = QStringLiteral("TransacterBluetooth.CheckIfAnimCompleted");
const QString kUpdateDotsTask = QStringLiteral("TransacterBluetooth.UpdateDots");
const QString kCompleteTask = QStringLiteral("TransacterBluetooth.CompleteConnection");
const QString kConnectCheckTask = QStringLiteral("TransacterBluetooth.CheckIfConnected");
const QString kCanConnectTask = QStringLiteral("TransacterBluetooth.CallCanConnect");

constexpr double kScanDelay = 0.15;
constexpr double kRescanDelay = 0.3;
constexpr double kInitRetry = 2.0;
constexpr double kScanCheckPeriod = 1.0;
constexpr double kAnimCheckPeriod = 0.1;
constexpr double kDotsPeriod = 1.0;
constexpr double kConnectTimeout = 7.0;
constexpr double kCanConnectDelay = 3.0;

auto Fields(const TransacterBluetooth::View& v)
{
    return std::tie(v.connectButtonVisible, v.zeroScreenVisible, v.nameLabelVisible, v.deviceName,
                    v.dotsVisible, v.scanningLabel, v.connectingLabel, v.headerHint);
}

bool PassesNameFilter(const QString& name)
{
    return name.contains(QStringLiteral("Quenrix")) || name.contains(QStringLiteral("Tavrel"));
}

} // namespace

// Nested operations publish the view once, when the outermost one ends.
struct TransacterBluetooth::ViewScope {
    explicit ViewScope(TransacterBluetooth& owner_) : owner(owner_) { ++owner.viewDepth; }
    ~ViewScope()
    {
        if (--owner.viewDepth == 0)
            owner.Publish();
    }
    ViewScope(const ViewScope&) = delete;
    ViewScope& operator=(const ViewScope&) = delete;
    TransacterBluetooth& owner;
};

TransacterBluetooth::TransacterBluetooth(Scheduler& scheduler_, IBleCentral& central_,
                                         IHostPlugin& plugin_, IBleLinkHost& host_)
    : scheduler(scheduler_), central(central_), plugin(plugin_), host(host_), published(view)
{
}

TransacterBluetooth::~TransacterBluetooth()
{
    for (const QString& task : {kInitializeTask, kDelayedScanTask, kResetScanTask, kAnimCheckTask,
                                kUpdateDotsTask, kCompleteTask, kConnectCheckTask, kCanConnectTask})
        scheduler.Cancel(task);
}

void TransacterBluetooth::Publish()
{
    if (Fields(view) == Fields(published))
        return;
    published = view;
    if (viewChanged)
        viewChanged();
}

template <typename F>
auto TransacterBluetooth::WhileAlive(F f) const
{
    return [token = std::weak_ptr<int>(alive), f = std::move(f)](const auto&... args) {
        if (token.lock())
            f(args...);
    };
}

// ---- Start-up ----

void TransacterBluetooth::FirstInit()
{
    ViewScope scope(*this);
    view.connectButtonVisible = false;
    isInited = false;
    view.zeroScreenVisible = true;
}

void TransacterBluetooth::Initialize()
{
    if (isInited)
        return;
    central.Initialize(true, false, WhileAlive([this] { OnInitialized(); }),
                       WhileAlive([this](const QString& text) { OnInitError(text); }));
}

void TransacterBluetooth::OnInitialized()
{
    if (isInited)
        return;
    isScanning = false;
    isInited = true;
    scheduler.RunOnce(kDelayedScanTask, kRescanDelay, [this] { DelayedScan(); });
}

void TransacterBluetooth::OnInitError(const QString& text)
{
    central.Log(QStringLiteral("BLE Error: ") + text);
    qCWarning(lcBleLink).noquote() << QStringLiteral("Cant init! BLE Error: ") + text;
    isScanning = false;
    CheckBluetoothEnabled();
    scheduler.RunOnce(kInitializeTask, kInitRetry, [this] { Initialize(); });
    if (initFailed)
        initFailed(text);
}

bool TransacterBluetooth::LocationEnabled()
{
    // A platform query that fails must not take the link manager down; scanning then goes
    // ahead as on a host without a location requirement.
    try {
        return plugin.IsLocationEnabled();
    } catch (const std::exception& e) {
        qCWarning(lcBleLink) << "Location query failed:" << e.what();
    } catch (...) {
        qCWarning(lcBleLink) << "Location query failed";
    }
    return true;
}

void TransacterBluetooth::ReportLocationOff()
{
    qCWarning(lcBleLink).noquote() << "::ERROR! Location service is not enabled!!!";
    host.ShowNoLocationSign(true);
    host.StartGeoCheck();
}

void TransacterBluetooth::CheckBluetoothEnabled()
{
    if (!central.IsBluetoothEnabled())
        central.EnableBluetooth();
    if (!LocationEnabled())
        ReportLocationOff();
}

// ---- Scanning ----

void TransacterBluetooth::OnScanClick()
{
    if (isScanning)
        return;
    scheduler.Cancel(kDelayedScanTask);
    scheduler.RunOnce(kDelayedScanTask, kScanDelay, [this] { DelayedScan(); });
}

void TransacterBluetooth::DelayedScan()
{
    Scan();
}

void TransacterBluetooth::Scan()
{
    if (isScanning || isConnected || isConnecting)
        return;
    ViewScope scope(*this);
    isScanning = true;
    found.clear();
    ++scanId; // advertisements still arriving for an earlier scan are not ours any more
    view.scanningLabel = QStringLiteral("Scanning");
    if (!LocationEnabled()) {
        // Stays marked as scanning until the core's location check calls ResetAfterGPS.
        ReportLocationOff();
        return;
    }
    curIndex = 0;
    scheduler.RunEvery(kResetScanTask, kScanCheckPeriod, [this] { CheckBluetoothEnabled(); });
    isCheckingConnect = false;
    scheduler.Cancel(kAnimCheckTask);
    const std::uint64_t scan = scanId;
    central.ScanForPeripherals(
        QStringList{BleUuids::Service()},
        WhileAlive([this, scan](const QString& address, const QString& name) {
            OnFound(scan, address, name);
        }));
}

void TransacterBluetooth::OnFound(std::uint64_t scan, const QString& address, const QString& name)
{
    if (scan != scanId || !PassesNameFilter(name))
        return;
    // A device advertises under one name; a new address for it replaces the old one.
    auto same = std::find_if(found.begin(), found.end(),
                             [&](const FoundDevice& device) { return device.name == name; });
    if (same != found.end())
        *same = FoundDevice{address, name};
    else
        found.push_back(FoundDevice{address, name});
    if (!isCheckingConnect) {
        isCheckingConnect = true;
        scheduler.RunEvery(kAnimCheckTask, kAnimCheckPeriod, [this] { CheckIfAnimCompleted(); });
    }
}

void TransacterBluetooth::CheckIfAnimCompleted()
{
    // Keep the gate for a later device when this scan's list has been emptied meanwhile.
    if (!host.CanConnect() || found.empty())
        return;
    ViewScope scope(*this);
    host.SetCanConnect(false);
    scheduler.Cancel(kAnimCheckTask);
    view.connectButtonVisible = true;
    view.headerHint = QStringLiteral("intro 2 found");
    view.scanningLabel = QStringLiteral("Scan");
    view.connectingLabel = QStringLiteral("Connect_bt");
    ShowSelectedName();
    view.nameLabelVisible = true;
    scheduler.RunEvery(kUpdateDotsTask, kDotsPeriod, [this] { UpdateDots(); });
    UpdateDots();
}

void TransacterBluetooth::ShowSelectedName()
{
    if (found.empty())
        return;
    if (curIndex < 0 || curIndex >= static_cast<int>(found.size()))
        curIndex = 0;
    view.deviceName = found[static_cast<std::size_t>(curIndex)].name;
}

void TransacterBluetooth::UpdateDots()
{
    ViewScope scope(*this);
    view.dotsVisible = found.size() > 1;
}

void TransacterBluetooth::ClickedChangeSelectedDevice()
{
    if (found.empty())
        return;
    ViewScope scope(*this);
    ++curIndex;
    if (curIndex < 0 || curIndex >= static_cast<int>(found.size()))
        curIndex = 0;
    ShowSelectedName();
    UpdateDots();
}

void TransacterBluetooth::StopScan()
{
    central.StopScan();
}

void TransacterBluetooth::CheckCompleteScan()
{
    if (isConnected)
        central.StopScan();
}

// ---- Connecting ----

void TransacterBluetooth::ClickedConnect()
{
    central.StopScan();
    if (isConnected || isConnecting)
        return;
    scheduler.Cancel(kUpdateDotsTask);
    isConnecting = true;
    scheduler.RunOnce(kCompleteTask, kScanDelay, [this] { CompleteConnection(); });
    // Armed only for an attempt that starts: a second press must not take the time-out away
    // from the attempt already running. Scheduling under the name replaces an earlier one.
    scheduler.RunOnce(kConnectCheckTask, kConnectTimeout, [this] { CheckIfConnected(); });
}

void TransacterBluetooth::CompleteConnection()
{
    ViewScope scope(*this);
    scheduler.Cancel(kResetScanTask);
    view.connectingLabel = QStringLiteral("trying to connect");
    isScanning = false;
    if (found.empty()) {
        view.connectButtonVisible = false;
        OnScanClick();
        isConnecting = false;
        qCInfo(lcBleLink) << "No device found! Scan more!";
        view.connectingLabel = QStringLiteral("Connect_bt");
        return;
    }
    if (curIndex < 0 || curIndex >= static_cast<int>(found.size()))
        curIndex = 0;
    selected = found[static_cast<std::size_t>(curIndex)];
    last_addr = selected->address;
    const std::uint64_t attempt = ++attemptId;
    attemptOpen = true;
    central.ConnectToPeripheral(
        last_addr,
        WhileAlive([this, attempt](const QString& address, const QString&, const QString&) {
            OnCharacteristic(attempt, address);
        }),
        WhileAlive([this, attempt](const QString&) { OnLinkDropped(attempt); }));
}

void TransacterBluetooth::OnCharacteristic(std::uint64_t attempt, const QString& address)
{
    if (attempt != attemptId) {
        // A superseded attempt came through after all: nobody uses that link, so let it go,
        // unless it is the very device the current attempt or link is about.
        const bool current = address == last_addr || (selected && selected->address == address);
        if (!current) {
            qCInfo(lcBleLink).noquote() << "Dropping stale link to" << address;
            central.DisconnectPeripheral(address, [](const QString&) {});
        }
        return;
    }
    if (!attemptOpen)
        return; // already being disconnected; the device reports one line per characteristic
    if (isConnected && selected)
        return;
    if (!isScanning && selected) {
        ViewScope scope(*this);
        isConnecting = false;
        isConnected = true;
        view.scanningLabel = QStringLiteral("Scan");
        view.zeroScreenVisible = false;
        return;
    }
    // A new scan began, or the attempt was given up on its time-out before the rescan ran:
    // either way nobody selected this device any more.
    DropLateConnection();
}

void TransacterBluetooth::DropLateConnection()
{
    ViewScope scope(*this);
    TearDownLink();
    host.SetScreenState(ScreenState::SelectedDevice);
    attemptOpen = false;
    selected.reset();
    central.DisconnectPeripheral(last_addr, WhileAlive([this](const QString&) {
                                     if (selected)
                                         return; // a newer attempt owns the screen now
                                     host.SetScreenState(ScreenState::Connection);
                                     RescanAfterDisconnect();
                                 }));
}

void TransacterBluetooth::OnLinkDropped(std::uint64_t attempt)
{
    // Only the link of the current attempt counts: a superseded or abandoned attempt failing
    // later must not tear down what came after it.
    if (attempt != attemptId || !attemptOpen || !selected)
        return;
    ViewScope scope(*this);
    attemptOpen = false;
    host.SetScreenState(ScreenState::Connection);
    TearDownLink();
    selected.reset();
    isScanning = false;
    isConnecting = false;
    scheduler.RunOnce(kDelayedScanTask, kRescanDelay, [this] { DelayedScan(); });
}

void TransacterBluetooth::CheckIfConnected()
{
    if (!isConnecting || isConnected)
        return;
    ViewScope scope(*this);
    isConnecting = false;
    qCInfo(lcBleLink) << "Disconnected by timeout!";
    host.ClearDevices();
    ShowSearching();
    isScanning = false;
    // The attempt stays open: its report may still come and is then dropped.
    selected.reset();
    host.SetScreenState(ScreenState::Connection);
    scheduler.RunOnce(kDelayedScanTask, kRescanDelay, [this] { DelayedScan(); });
}

void TransacterBluetooth::ClickedDisconnect()
{
    ViewScope scope(*this);
    TearDownLink();
    if (selected) {
        const QString address = selected->address;
        attemptOpen = false;
        selected.reset();
        central.DisconnectPeripheral(address, WhileAlive([this](const QString&) {
                                         if (!selected)
                                             RescanAfterDisconnect();
                                     }));
    }
}

// The link is gone for the rest of the application: the queue emptied, the core told, the
// device's elements cleared, and the screen back to searching.
void TransacterBluetooth::TearDownLink()
{
    host.ClearQueue();
    host.SetCoreConnected(false);
    host.ClearDevices();
    isConnected = false;
    ShowSearching();
}

// What every way back to searching shows: the no-device screen and the search labels.
void TransacterBluetooth::ShowSearching()
{
    view.connectButtonVisible = false;
    view.zeroScreenVisible = true;
    view.scanningLabel = QStringLiteral("Scan");
    view.headerHint = QStringLiteral("intro 2 searching");
    view.connectingLabel = QStringLiteral("Connect_bt");
    ResetAnim();
}

void TransacterBluetooth::RescanAfterDisconnect()
{
    isScanning = false;
    scheduler.RunOnce(kDelayedScanTask, kRescanDelay, [this] { DelayedScan(); });
}

void TransacterBluetooth::ResetAnim()
{
    host.RestartConnectionAnimation();
    scheduler.RunOnce(kCanConnectTask, kCanConnectDelay, [this] { host.SetCanConnect(true); });
}

void TransacterBluetooth::ResetAfterGPS()
{
    isScanning = false;
    isConnecting = false;
    isConnected = false;
}

int TransacterBluetooth::List(std::uint16_t, std::uint16_t, std::vector<QString>& serials) const
{
    serials.assign(1, isConnected ? QStringLiteral("connected") : QString());
    return 0;
}

// ---- Test control ----

void TransacterBluetooth::ClickedSubscribe()
{
    if (curIndex < 0 || curIndex >= static_cast<int>(found.size())) {
        qCInfo(lcBleLink) << "No device to subscribe to";
        return;
    }
    const QString address = found[static_cast<std::size_t>(curIndex)].address;
    central.SubscribeCharacteristic(
        address, BleUuids::Service(), BleUuids::NotifyCharacteristic(),
        [](const QString& characteristic) {
            qCInfo(lcBleLink).noquote() << "Subscribed to" << characteristic;
        },
        [](const QString& characteristic, const QByteArray& bytes) {
            qCInfo(lcBleLink).noquote() << "Notification" << characteristic << bytes.toHex(' ');
        });
}

} // namespace Quenrix
