#include "transports/SimulatedBleCentral.h"

#include "app/services/Scheduler.h"
#include "app/supervision/SupervisionState.h"
#include "sim/BlePeripheral.h"
#include "sim/Simulator.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <span>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcBleSim, "quenrix.transports.blesim")

QString PeripheralAddress(int index)
{
    return QStringLiteral("00:1A:7D:DA:71:%1").arg(index, 2, 16, QLatin1Char('0')).toUpper();
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SimulatedBleCentral::SimulatedBleCentral(Scheduler& scheduler,
                                         std::shared_ptr<Sim::Simulator> simulator)
    : SimulatedBleCentral(scheduler, std::move(simulator), Options{})
{
}

SimulatedBleCentral::SimulatedBleCentral(Scheduler& scheduler,
                                         std::shared_ptr<Sim::Simulator> simulator, Options options)
    : _scheduler(scheduler), _simulator(std::move(simulator)), _options(options),
      _random(options.seed), _adapterEnabled(options.adapterEnabled)
{
    // Task names must not collide with another central's on the same scheduler.
    static std::atomic<int> instances = 0;
    _prefix = QStringLiteral("SimulatedBleCentral%1.").arg(++instances);

    const std::vector<std::string> serials = _simulator->ListSerials();
    for (std::size_t i = 0; i < serials.size(); ++i) {
        const int index = static_cast<int>(i);
        const auto info = _simulator->InfoOf(serials[i], 0);
        const QString key = DeviceKey(info ? info->nSerial : 0);
        const QString family =
            index % 2 == 0 ? QStringLiteral("Quenrix ") : QStringLiteral("Tavrel ");
        _peripherals.push_back({PeripheralAddress(index), family + key, serials[i]});
        Link& link = _links.emplace_back();
        link.device = std::make_unique<Sim::BlePeripheral>(*_simulator, serials[i]);
    }
    _peripherals.push_back(
        {QStringLiteral("5C:F3:70:0B:42:42"), QStringLiteral("Heart Rate 42"), {}});
    _links.emplace_back();
}

SimulatedBleCentral::~SimulatedBleCentral()
{
    _scheduler.Cancel(_prefix + QStringLiteral("scan"));
    for (const QString& name : _pending)
        _scheduler.Cancel(name);
}

void SimulatedBleCentral::Initialize(bool asCentral, bool asPeripheral, Initialized onInitialized,
                                     Failed onError)
{
    (void)asCentral;
    (void)asPeripheral;
    Later(_options.replyDelay, [this, onInitialized, onError] {
        if (_adapterEnabled) {
            if (onInitialized)
                onInitialized();
        } else if (onError) {
            onError(QStringLiteral("Bluetooth adapter is off"));
        }
    });
}

void SimulatedBleCentral::ScanForPeripherals(const QStringList& serviceUuids, Found onFound)
{
    const bool ours =
        serviceUuids.isEmpty()
        || std::any_of(serviceUuids.begin(), serviceUuids.end(),
                       [](const QString& uuid) { return Same(uuid, BleUuids::Service()); });
    if (!ours) {
        StopScan();
        return;
    }
    _onFound = std::move(onFound);
    _scheduler.RunEvery(_prefix + QStringLiteral("scan"), _options.advertisingPeriod,
                        [this] { Advertise(); });
}

int SimulatedBleCentral::SignalStrength(const QString& address) const
{
    const int index = IndexOf(address);
    return index < 0 ? 0 : -48 - 7 * index;
}

void SimulatedBleCentral::StopScan()
{
    _scheduler.Cancel(_prefix + QStringLiteral("scan"));
    _onFound = nullptr;
}

void SimulatedBleCentral::ConnectToPeripheral(const QString& address,
                                              CharacteristicFound onCharacteristic,
                                              AddressEvent onDisconnect)
{
    // An attempt that cannot succeed stays silent: the caller's time-out deals with it.
    const int index = IndexOf(address);
    if (index < 0 || !_links[index].device || !_adapterEnabled
        || _scheduler.Now() < _links[index].awayUntil)
        return;
    const std::uint64_t generation = _links[index].generation;
    Later(_options.connectDelay, [this, index, generation, onCharacteristic, onDisconnect] {
        Link& link = _links[index];
        if (link.generation != generation || !_adapterEnabled || _scheduler.Now() < link.awayUntil)
            return;
        link.connected = true;
        link.onDisconnect = onDisconnect;
        const QString peer = _peripherals[index].address;
        if (onCharacteristic) {
            const std::weak_ptr<int> alive = _alive;
            onCharacteristic(peer, BleUuids::Service(), BleUuids::WriteCharacteristic());
            if (!alive.expired() && _links[index].generation == generation)
                onCharacteristic(peer, BleUuids::Service(), BleUuids::NotifyCharacteristic());
        }
    });
}

void SimulatedBleCentral::DisconnectPeripheral(const QString& address, AddressEvent onDisconnected)
{
    const int index = IndexOf(address);
    if (index >= 0) {
        // A requested disconnect is not a drop: the connect's onDisconnect stays silent.
        Link& link = _links[index];
        link.onDisconnect = nullptr;
        Drop(index, false);
    }
    Later(_options.replyDelay, [address, onDisconnected] {
        if (onDisconnected)
            onDisconnected(address);
    });
}

void SimulatedBleCentral::SubscribeCharacteristic(const QString& address, const QString& service,
                                                  const QString& characteristic,
                                                  CharacteristicEvent onSubscribed,
                                                  Notified onNotification)
{
    const int index = IndexOf(address);
    if (index < 0 || !_links[index].connected || !Same(service, BleUuids::Service())
        || !Same(characteristic, BleUuids::NotifyCharacteristic()))
        return;
    Link& link = _links[index];
    link.subscribed = true;
    link.onNotification = std::move(onNotification);
    const std::uint64_t generation = link.generation;
    Later(_options.replyDelay, [this, index, generation, characteristic, onSubscribed] {
        if (_links[index].generation == generation && onSubscribed)
            onSubscribed(characteristic);
    });
}

void SimulatedBleCentral::WriteCharacteristic(const QString& address, const QString& service,
                                              const QString& characteristic,
                                              const QByteArray& buffer, int length,
                                              bool withResponse, CharacteristicEvent onWritten)
{
    // The whole buffer goes out whatever `length` says: the device needs the report header
    // and its whole chunk.
    (void)length;
    const int index = IndexOf(address);
    if (index < 0 || !_links[index].connected || !Same(service, BleUuids::Service())
        || !Same(characteristic, BleUuids::WriteCharacteristic()))
        return;
    const std::uint64_t generation = _links[index].generation;
    if (withResponse && onWritten)
        Later(_options.replyDelay, [this, index, generation, characteristic, onWritten] {
            if (_links[index].generation == generation)
                onWritten(characteristic);
        });
    if (_answering && _links[index].subscribed)
        Later(_options.answerDelay,
              [this, index, generation, buffer] { Answer(index, generation, buffer); });
}

void SimulatedBleCentral::Log(const QString& text)
{
    qCDebug(lcBleSim).noquote() << text;
    _log.append(text);
}

bool SimulatedBleCentral::IsBluetoothEnabled() const
{
    return _adapterEnabled;
}

void SimulatedBleCentral::EnableBluetooth()
{
    Later(_options.enableDelay, [this] { _adapterEnabled = true; });
}

void SimulatedBleCentral::SetAdapterEnabled(bool enabled)
{
    _adapterEnabled = enabled;
    const std::weak_ptr<int> alive = _alive;
    for (std::size_t i = 0; !enabled && !alive.expired() && i < _links.size(); ++i)
        Drop(static_cast<int>(i), false);
}

bool SimulatedBleCentral::DropLink(const QString& address)
{
    return DropLink(IndexOf(address));
}

bool SimulatedBleCentral::DropLink(int index)
{
    if (index < 0 || index >= static_cast<int>(_links.size()))
        return false;
    Drop(index, true);
    return true;
}

void SimulatedBleCentral::SetAnswering(bool answering)
{
    _answering = answering;
}

bool SimulatedBleCentral::IsConnected(const QString& address) const
{
    const int index = IndexOf(address);
    return index >= 0 && _links[index].connected;
}

int SimulatedBleCentral::IndexOf(const QString& address) const
{
    for (std::size_t i = 0; i < _peripherals.size(); ++i)
        if (Same(_peripherals[i].address, address))
            return static_cast<int>(i);
    return -1;
}

bool SimulatedBleCentral::Advertising(int index) const
{
    return !_links[index].connected && _scheduler.Now() >= _links[index].awayUntil;
}

void SimulatedBleCentral::Advertise()
{
    const std::weak_ptr<int> alive = _alive;
    for (std::size_t i = 0; i < _peripherals.size(); ++i) {
        // The previous report may have stopped the scan, switched the adapter off or
        // destroyed the central.
        if (alive.expired() || !_onFound || !_adapterEnabled)
            return;
        if (!Advertising(static_cast<int>(i)))
            continue;
        const Found onFound = _onFound; // a copy: StopScan inside it clears _onFound
        onFound(_peripherals[i].address, _peripherals[i].name);
    }
}

void SimulatedBleCentral::Answer(int index, std::uint64_t generation, const QByteArray& written)
{
    Link& link = _links[index];
    if (link.generation != generation || !link.subscribed || !_answering)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(written.constData());
    const auto packet = link.device->Exchange(
        std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(written.size())));
    if (!packet)
        return;
    // The device has acted on the request; only its answer is lost with the link.
    if (_options.drops > 0
        && std::uniform_real_distribution<double>(0, 1)(_random) < _options.drops) {
        Drop(index, true);
        return;
    }
    const Notified onNotification = link.onNotification;
    if (onNotification)
        onNotification(BleUuids::NotifyCharacteristic(),
                       QByteArray(reinterpret_cast<const char*>(packet->data()),
                                  static_cast<qsizetype>(packet->size())));
}

void SimulatedBleCentral::Drop(int index, bool away)
{
    Link& link = _links[index];
    if (away)
        link.awayUntil = _scheduler.Now() + _options.awayTime;
    ++link.generation; // also abandons a connect in progress
    const bool wasUp = link.connected;
    link.connected = false;
    link.subscribed = false;
    link.onNotification = nullptr;
    const AddressEvent onDisconnect = std::move(link.onDisconnect);
    link.onDisconnect = nullptr;
    if (wasUp && onDisconnect) {
        qCDebug(lcBleSim) << "link to" << _peripherals[index].address << "dropped";
        onDisconnect(_peripherals[index].address);
    }
}

void SimulatedBleCentral::Later(double delay, std::function<void()> step)
{
    const QString name = _prefix + QString::number(++_taskCount);
    _pending.insert(name);
    _scheduler.RunOnce(name, delay, [this, name, step = std::move(step)] {
        _pending.erase(name);
        step();
    });
}

} // namespace Quenrix
