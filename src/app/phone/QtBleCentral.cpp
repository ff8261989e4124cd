/*
 * Runs the phone's side of BLE on Qt's classes: scanning, one link per device, and subscriptions
 * and writes on the one service it opens. A link advances by signals, from connected through
 * service and detail discovery until its characteristics are reported; only then are subscriptions
 * and writes accepted. Links are stored by normalised address and carry an id, so a signal from a
 * replaced link finds nothing. EndLink is where a link that fails or closes is removed and its
 * callers told. One context object receives the signals and posted callbacks, so deleting it
 * silences what is still pending.
 */
#include "app/phone/QtBleCentral.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLoggingCategory>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcBle, "quenrix.phone.ble")

// The report header: bytes 2-3 the total length, byte 4 the chunk length.
constexpr int kHeaderSize = 7;
// Same place where the transaction engine puts the chunk length; PacketLength relies on it to cut
// the padding off a report.
constexpr int kChunkLengthIndex = 4;
constexpr int kReportSize = 64;

// Callers may write a uuid in either case and with or without braces.
QString Canonical(const QBluetoothUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

// Text that is not a uuid becomes the null uuid, so callers that care test for that first, as the
// scan filter does.
QString Canonical(const QString& uuid)
{
    return Canonical(QBluetoothUuid(uuid));
}

// Links and seen devices are looked up by this form, so differences in case or surrounding spaces
// still lead to the same device.
QString Key(const QString& address)
{
    return address.trimmed().toUpper();
}

// Platforms without device addresses (Apple's) identify a device by a uuid instead.
QString AddressOf(const QBluetoothDeviceInfo& info)
{
    if (!info.address().isNull())
        return info.address().toString();
    if (!info.deviceUuid().isNull())
        return Canonical(info.deviceUuid());
    // An empty string means the device cannot be identified; OnDeviceSeen then leaves it out, as
    // there would be nothing to connect by.
    return {};
}

} // namespace

QtBleCentral::QtBleCentral() : context(std::make_unique<QObject>())
{
}

QtBleCentral::~QtBleCentral()
{
    // Cleared before anything is stopped, so that no scan handler starts discovery again during
    // teardown.
    scanWanted = false;
    // Links are dropped without running their disconnect callbacks; whoever destroys the central
    // is not called back.
    for (auto& [key, link] : links)
        Release(link);
    links.clear();
    if (agent) {
        // Cut off before stop, whose cancel signal would otherwise reach the restart handler.
        agent->disconnect(context.get());
        agent->stop();
        Retire(agent);
    }
    if (localDevice)
        Retire(localDevice);
    // Deleting the context drops the posted callbacks and the remaining connections.
    context.reset();
}

// Exactly one outcome is posted, success or error, and neither callback runs before this call has
// returned. The caller can therefore finish its own setup first.
void QtBleCentral::Initialize(bool asCentral, bool asPeripheral, Initialized onInitialized,
                              Failed onError)
{
    if (asPeripheral)
        qCInfo(lcBle) << "The peripheral role is not offered; acting as a central only";
    QString problem;
    // Each branch that fails leaves a text in problem: LocalDevice writes its own when it returns
    // null, and a powered-off adapter gets one here. An empty text therefore also means that
    // localDevice is set, which the log line below depends on.
    if (!asCentral)
        problem = QStringLiteral("only the central role is offered");
    else if (QBluetoothLocalDevice* device = LocalDevice(&problem);
             device && device->hostMode() == QBluetoothLocalDevice::HostPoweredOff)
        problem = QStringLiteral("Bluetooth adapter is off");
    if (problem.isEmpty())
        qCInfo(lcBle) << "Bluetooth adapter ready:" << localDevice->name()
                      << localDevice->address().toString();
    else
        qCWarning(lcBle).noquote() << "Bluetooth unavailable:" << problem;
    Post([problem, onInitialized = std::move(onInitialized), onError = std::move(onError)] {
        if (problem.isEmpty()) {
            if (onInitialized)
                onInitialized();
        } else if (onError) {
            onError(problem);
        }
    });
}

// Returns the cached adapter while it is valid and otherwise looks again, so an adapter that
// appears later is found without a restart. On null, problem says why if the caller passed one.
QBluetoothLocalDevice* QtBleCentral::LocalDevice(QString* problem) const
{
    if (localDevice && localDevice->isValid())
        return localDevice;
    // An adapter may have been plugged in or the stack started since the last look.
    if (localDevice) {
        Retire(localDevice);
        localDevice = nullptr;
    }
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no Bluetooth adapter found");
        return nullptr;
    }
    auto* device = new QBluetoothLocalDevice(context.get());
    if (!device->isValid()) {
        // Not cached, so the next call tries afresh.
        Retire(device);
        if (problem)
            *problem = QStringLiteral("the Bluetooth adapter is not usable");
        return nullptr;
    }
    QObject::connect(device, &QBluetoothLocalDevice::hostModeStateChanged, context.get(),
                     [](QBluetoothLocalDevice::HostMode mode) {
                         qCInfo(lcBle)
                             << "Bluetooth adapter"
                             << (mode == QBluetoothLocalDevice::HostPoweredOff ? "switched off"
                                                                               : "switched on");
                     });
    localDevice = device;
    return localDevice;
}

bool QtBleCentral::IsBluetoothEnabled() const
{
    const QBluetoothLocalDevice* device = LocalDevice();
    // No adapter at all counts as switched off.
    return device && device->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

// Only asks for the switch; callers learn the outcome by testing IsBluetoothEnabled later.
void QtBleCentral::EnableBluetooth()
{
    QString problem;
    if (QBluetoothLocalDevice* device = LocalDevice(&problem)) {
        qCInfo(lcBle) << "Asking to switch the Bluetooth adapter on";
        device->powerOn();
    } else {
        qCWarning(lcBle).noquote() << "Cannot switch Bluetooth on:" << problem;
    }
}

// Each call replaces the filter and the callback and forgets the devices seen before. An entry
// that is not a uuid is skipped; if that leaves the filter empty, devices are no longer selected
// by service.
void QtBleCentral::ScanForPeripherals(const QStringList& serviceUuids, Found found)
{
    scanServices.clear();
    for (const QString& uuid : serviceUuids) {
        if (QBluetoothUuid(uuid).isNull())
            qCWarning(lcBle).noquote() << "Scan: ignored the service" << uuid << "(not a uuid)";
        else
            scanServices.push_back(Canonical(uuid));
    }
    onFound = std::move(found);
    seen.clear();
    scanWanted = true;

    // The agent, timer and connections are made once and kept for later scans; connecting again
    // would run each handler twice.
    if (!agent) {
        agent = new QBluetoothDeviceDiscoveryAgent(context.get());
        agent->setLowEnergyDiscoveryTimeout(kScanWindowMs);
        restartTimer = new QTimer(context.get());
        restartTimer->setSingleShot(true);
        QObject::connect(restartTimer, &QTimer::timeout, context.get(),
                         [this] { StartDiscovery(); });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, context.get(),
                         [this](const QBluetoothDeviceInfo& info) { OnDeviceSeen(info); });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, context.get(),
                         [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) {
                             OnDeviceSeen(info);
                         });
        // Restarted from the event loop rather than from inside the agent's own signal.
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, context.get(), [this] {
            if (scanWanted)
                restartTimer->start(0);
        });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, context.get(), [this] {
            if (scanWanted)
                restartTimer->start(0);
        });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, context.get(),
                         [this](QBluetoothDeviceDiscoveryAgent::Error error) {
                             qCWarning(lcBle).noquote()
                                 << "Scan error" << static_cast<int>(error) << agent->errorString();
                             // An error waits before the next try, where a normal end restarts at
                             // once, so a lasting fault does not become a tight loop.
                             if (scanWanted)
                                 restartTimer->start(kScanRetryMs);
                         });
    }
    // A fresh start reports the devices already known again, as after a cleared list.
    if (agent->isActive())
        agent->stop();
    StartDiscovery();
}

void QtBleCentral::StartDiscovery()
{
    // The one place where discovery starts. These tests make extra calls harmless, whether from a
    // late timer or from a scan that is already running.
    if (!scanWanted || !agent || agent->isActive())
        return;
    restartTimer->stop();
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::StopScan()
{
    // Must come before stop, or the canceled handler would restart the scan. The seen devices are
    // kept, so connecting after a scan can still use their details.
    scanWanted = false;
    onFound = nullptr;
    if (restartTimer)
        restartTimer->stop();
    if (agent && agent->isActive())
        agent->stop();
}

// A device that advertises no services cannot be judged by the filter and passes if it is low
// energy. With one service in the filter, a device advertising only others is refused, while one
// advertising none is let through.
bool QtBleCentral::IsWanted(const QBluetoothDeviceInfo& info) const
{
    const QList<QBluetoothUuid> advertised = info.serviceUuids();
    if (advertised.isEmpty())
        return (info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration) != 0;
    if (scanServices.empty())
        return true;
    return std::any_of(advertised.begin(), advertised.end(), [this](const QBluetoothUuid& uuid) {
        return std::find(scanServices.begin(), scanServices.end(), Canonical(uuid))
               != scanServices.end();
    });
}

void QtBleCentral::OnDeviceSeen(const QBluetoothDeviceInfo& info)
{
    // Signals already on their way when the scan was stopped are ignored here.
    if (!scanWanted || !IsWanted(info))
        return;
    const QString address = AddressOf(info);
    if (address.isEmpty())
        return;
    // The latest sighting replaces the earlier one. Updates come through here as well, so the
    // callback can run several times for one device and must cope with repeats.
    seen[Key(address)] = info;
    if (onFound) {
        const Found found = onFound; // the callback may stop the scan
        found(address, info.name());
    }
}

// Progress is reported through onCharacteristic once the service is ready. There is no separate
// failure callback: a connection that never comes up is reported through onDisconnect.
void QtBleCentral::ConnectToPeripheral(const QString& address, CharacteristicFound onCharacteristic,
                                       AddressEvent onDisconnect)
{
    const QString key = Key(address);
    if (auto it = links.find(key); it != links.end()) {
        qCWarning(lcBle).noquote() << "Connect:" << address << "was linked; starting over";
        // The old link's callbacks are not run; the caller that reconnects takes over from it.
        Release(it->second);
        links.erase(it);
    }
    QBluetoothDeviceInfo info;
    // A scanned device brings its full details. One not seen can still be reached if its text
    // parses as a Bluetooth address, but a device known only by a uuid has to be scanned first.
    if (auto it = seen.find(key); it != seen.end()) {
        info = it->second;
    } else if (const QBluetoothAddress parsed(address); !parsed.isNull()) {
        info = QBluetoothDeviceInfo(parsed, QString(), 0);
        // Marks the hand-made entry as low energy, which a sighting would have told.
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    }
    if (!info.isValid()) {
        qCWarning(lcBle).noquote() << "Connect:" << address << "is neither seen nor an address";
        // Posted rather than called, so that onDisconnect never runs inside the connect call.
        Post([address, onDisconnect = std::move(onDisconnect)] {
            if (onDisconnect)
                onDisconnect(address);
        });
        return;
    }

    QLowEnergyController* controller = QLowEnergyController::createCentral(info, context.get());
    // Tells this attempt from earlier ones to the same address. If link 4 is replaced by link 5, a
    // timer or signal that still carries 4 matches nothing and cannot end the new link.
    const unsigned id = ++nextLinkId;
    Link& link = links[key];
    link.id = id;
    link.address = address;
    link.controller = controller;
    link.onCharacteristic = std::move(onCharacteristic);
    link.onDisconnect = std::move(onDisconnect);

    QObject* ctx = context.get();
    QObject::connect(controller, &QLowEnergyController::connected, ctx,
                     [this, key, id] { OnConnected(key, id); });
    QObject::connect(controller, &QLowEnergyController::discoveryFinished, ctx,
                     [this, key, id] { OnServicesDiscovered(key, id); });
    QObject::connect(controller, &QLowEnergyController::disconnected, ctx,
                     [this, key, id] { EndLink(key, id, QStringLiteral("disconnected")); });
    QObject::connect(controller, &QLowEnergyController::errorOccurred, ctx,
                     [this, key, id, controller](QLowEnergyController::Error error) {
                         EndLink(key, id,
                                 QStringLiteral("link error %1: %2")
                                     .arg(static_cast<int>(error))
                                     .arg(controller->errorString()));
                     });
    qCInfo(lcBle).noquote() << "Connecting to" << address << info.name();
    // Left until last, when the link is stored and its signals are connected. A failure raised
    // inside this call ends the link, so the reference to it must not be used afterwards.
    controller->connectToDevice();
}

// Null means the link is gone or was replaced. The pointer is good only until the link is erased,
// so it must be looked up again after a callback.
QtBleCentral::Link* QtBleCentral::FindLink(const QString& key, unsigned id)
{
    auto it = links.find(key);
    return it != links.end() && it->second.id == id ? &it->second : nullptr;
}

void QtBleCentral::OnConnected(const QString& key, unsigned id)
{
    if (Link* link = FindLink(key, id)) {
        qCInfo(lcBle).noquote() << "Connected to" << link->address << "- discovering services";
        link->controller->discoverServices();
    }
}

void QtBleCentral::OnServicesDiscovered(const QString& key, unsigned id)
{
    Link* link = FindLink(key, id);
    // A service already present means discovery was handled before; opening it again would connect
    // its signals twice.
    if (!link || link->service)
        return;
    const QBluetoothUuid uuid(BleUuids::Service());
    // Without the expected service the device is of no use here, so the link is closed and the
    // caller hears of it through onDisconnect.
    if (!link->controller->services().contains(uuid))
        return EndLink(key, id, QStringLiteral("the device does not offer the service"));
    QLowEnergyService* service = link->controller->createServiceObject(uuid, context.get());
    if (!service)
        return EndLink(key, id, QStringLiteral("the service could not be opened"));
    link->service = service;

    QObject* ctx = context.get();
    QObject::connect(service, &QLowEnergyService::stateChanged, ctx,
                     [this, key, id](QLowEnergyService::ServiceState state) {
                         // Other states are passed over; the characteristics can be read and used
                         // only from this one on.
                         if (state == QLowEnergyService::RemoteServiceDiscovered)
                             OnDetailsDiscovered(key, id);
                     });
    QObject::connect(
        service, &QLowEnergyService::characteristicChanged, ctx,
        [this, key, id](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
            OnChanged(key, id, characteristic, value);
        });
    QObject::connect(service, &QLowEnergyService::characteristicWritten, ctx,
                     [this, key, id](const QLowEnergyCharacteristic& characteristic,
                                     const QByteArray&) { OnWritten(key, id, characteristic); });
    QObject::connect(service, &QLowEnergyService::descriptorWritten, ctx,
                     [this, key, id](const QLowEnergyDescriptor& descriptor, const QByteArray&) {
                         OnDescriptorWritten(key, id, descriptor);
                     });
    QObject::connect(service, &QLowEnergyService::errorOccurred, ctx,
                     [this, key, id](QLowEnergyService::ServiceError error) {
                         OnServiceError(key, id, static_cast<int>(error));
                     });
    // Started after the signals are connected, so that the state change it leads to is not missed.
    service->discoverDetails();
}

void QtBleCentral::OnDetailsDiscovered(const QString& key, unsigned id)
{
    Link* link = FindLink(key, id);
    if (!link || !link->service)
        return;
    // Address, service and characteristic names are copied before the first callback, because the
    // callback may remove the link they come from.
    const QString address = link->address;
    const QString service = Canonical(link->service->serviceUuid());
    QStringList characteristics;
    for (const QLowEnergyCharacteristic& characteristic : link->service->characteristics())
        characteristics.append(Canonical(characteristic.uuid()));
    qCInfo(lcBle).noquote() << "Service of" << address << "ready:" << characteristics.join(", ");

    const CharacteristicFound found = link->onCharacteristic;
    if (!found)
        return;
    // Each callback may disconnect, reconnect or destroy the central.
    const QPointer<QObject> alive(context.get());
    for (const QString& characteristic : characteristics) {
        found(address, service, characteristic);
        // The order matters: FindLink uses members of the central, which may be read only while
        // the context, and with it the central, still exists.
        if (!alive || !FindLink(key, id))
            return;
    }
}

void QtBleCentral::OnChanged(const QString& key, unsigned id,
                             const QLowEnergyCharacteristic& characteristic,
                             const QByteArray& value)
{
    Link* link = FindLink(key, id);
    if (!link)
        return;
    // Stored under the canonical uuid, so the caller's spelling does not matter here; the callback
    // still receives the characteristic as the caller wrote it.
    auto it = link->subscriptions.find(Canonical(characteristic.uuid()));
    if (it == link->subscriptions.end() || !it->second.onNotification)
        return;
    // A copy, so the callback may subscribe again or drop the link without destroying the function
    // that is running.
    const Notified notified = it->second.onNotification;
    notified(it->second.characteristic, value);
}

void QtBleCentral::OnWritten(const QString& key, unsigned id,
                             const QLowEnergyCharacteristic& characteristic)
{
    Link* link = FindLink(key, id);
    if (!link)
        return;
    const QString uuid = Canonical(characteristic.uuid());
    // Takes the oldest pending write to this characteristic. With A, B, A waiting, a confirmation
    // for A removes the first and leaves B, A.
    auto it = std::find_if(link->writes.begin(), link->writes.end(),
                           [&uuid](const PendingWrite& write) { return write.uuid == uuid; });
    if (it == link->writes.end())
        return;
    const PendingWrite write = std::move(*it);
    // Erased before the callback, which may queue another write or end the link.
    link->writes.erase(it);
    if (write.onWritten)
        write.onWritten(write.characteristic);
}

void QtBleCentral::OnDescriptorWritten(const QString& key, unsigned id,
                                       const QLowEnergyDescriptor& descriptor)
{
    Link* link = FindLink(key, id);
    // Other descriptors say nothing about subscriptions, so their confirmations are passed over.
    if (!link || !link->service
        || descriptor.type() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
        return;
    QLowEnergyService* service = link->service;
    // The signal does not name the characteristic, so the switch of each subscribed one is
    // compared with the descriptor that was written.
    auto it = std::find_if(link->subscriptions.begin(), link->subscriptions.end(),
                           [&](const auto& entry) {
                               return service->characteristic(QBluetoothUuid(entry.first))
                                          .clientCharacteristicConfiguration()
                                      == descriptor;
                           });
    if (it == link->subscriptions.end())
        return;
    qCInfo(lcBle).noquote() << "Subscribed to" << it->second.characteristic << "of"
                            << link->address;
    // Both are copied, since the callback may remove the subscription they belong to.
    const QString characteristic = it->second.characteristic;
    const CharacteristicEvent subscribed = it->second.onSubscribed;
    if (subscribed)
        subscribed(characteristic);
}

// The link stays up after a service error, and a failed write is dropped without calling its
// onWritten. A caller that needs to know has to keep its own time limit, as the transaction engine
// does by counting checks.
void QtBleCentral::OnServiceError(const QString& key, unsigned id, int error)
{
    Link* link = FindLink(key, id);
    if (!link)
        return;
    qCWarning(lcBle).noquote() << "Service error" << error << "on" << link->address;
    // The stack names no characteristic; writes complete in order, so the oldest failed.
    if (error == QLowEnergyService::CharacteristicWriteError && !link->writes.empty()) {
        qCWarning(lcBle).noquote() << "Write to" << link->writes.front().characteristic << "failed";
        // Has to be removed, or the next confirmation for the same characteristic would be
        // credited to the failed write.
        link->writes.pop_front();
    }
}

// Each link is ended once: an error followed by a disconnected signal finds no entry the second
// time. The reason is used only for the log.
void QtBleCentral::EndLink(const QString& key, unsigned id, const QString& why)
{
    auto it = links.find(key);
    if (it == links.end() || it->second.id != id)
        return;
    // Taken out of the map before release, so that whatever happens meanwhile no longer finds the
    // link and a new one can use the same key.
    Link link = std::move(it->second);
    links.erase(it);
    qCInfo(lcBle).noquote() << "Link to" << link.address << "ended:" << why;
    Release(link);
    // A link the caller asked to close does not also report a lost connection: only the callbacks
    // waiting for the disconnect run. Even an empty callback counts as such a request, because it
    // is queued all the same.
    const bool requested = !link.onDisconnected.empty();
    Post([address = link.address, onDisconnect = requested ? AddressEvent() : link.onDisconnect,
          waiting = std::move(link.onDisconnected)] {
        // Captured by value: a callback may destroy the central.
        if (onDisconnect)
            onDisconnect(address);
        for (const AddressEvent& done : waiting)
            if (done)
                done(address);
    });
}

// The callback is posted in every case, also when there was no link, so a caller can wait for it
// without first testing for a connection. Several callers may wait for the same link to end.
void QtBleCentral::DisconnectPeripheral(const QString& address, AddressEvent onDisconnected)
{
    const QString key = Key(address);
    auto it = links.find(key);
    if (it == links.end()) {
        Post([address, onDisconnected = std::move(onDisconnected)] {
            if (onDisconnected)
                onDisconnected(address);
        });
        return;
    }
    Link& link = it->second;
    const unsigned id = link.id;
    link.onDisconnected.push_back(std::move(onDisconnected));
    const QLowEnergyController::ControllerState state = link.controller->state();
    // A link still connecting is ended here rather than waiting for a signal. A controller that is
    // already closing also counts as not up, so a second request can end the link at once.
    const bool up = state == QLowEnergyController::ConnectedState
                    || state == QLowEnergyController::DiscoveringState
                    || state == QLowEnergyController::DiscoveredState;
    if (!up)
        return EndLink(key, id, QStringLiteral("disconnected before the link was up"));
    if (link.closing)
        return;
    // Later callers only join the waiting list; the timer and the disconnect request are started
    // once.
    link.closing = true;
    // Not every stack confirms a disconnect; the link is dropped regardless after a while.
    QTimer::singleShot(kDisconnectGuardMs, context.get(), [this, key, id] {
        EndLink(key, id, QStringLiteral("disconnected without confirmation"));
    });
    QLowEnergyController* controller = link.controller;
    qCInfo(lcBle).noquote() << "Disconnecting from" << address;
    controller->disconnectFromDevice(); // may end the link at once
}

// Common gate for subscribing and writing. It returns the service only when its details are
// discovered and it is the one the caller named; on null the refusal is logged and the caller's
// callbacks are never run.
QLowEnergyService* QtBleCentral::ServiceFor(const QString& address, const QString& service,
                                            const char* operation)
{
    auto it = links.find(Key(address));
    QLowEnergyService* opened = it != links.end() ? it->second.service : nullptr;
    if (!opened || opened->state() != QLowEnergyService::RemoteServiceDiscovered) {
        qCWarning(lcBle).noquote() << operation << "refused:" << address << "is not connected";
        return nullptr;
    }
    // Compared as uuids, so upper or lower case and braces make no difference.
    if (QBluetoothUuid(service) != opened->serviceUuid()) {
        qCWarning(lcBle).noquote()
            << operation << "refused: the service" << service << "is not open on" << address;
        return nullptr;
    }
    return opened;
}

void QtBleCentral::SubscribeCharacteristic(const QString& address, const QString& service,
                                           const QString& characteristic,
                                           CharacteristicEvent onSubscribed,
                                           Notified onNotification)
{
    QLowEnergyService* opened = ServiceFor(address, service, "Subscribe");
    if (!opened)
        return;
    const QLowEnergyCharacteristic found = opened->characteristic(QBluetoothUuid(characteristic));
    // A default descriptor is invalid, so an unknown characteristic and one without the switch are
    // refused by the same test.
    const QLowEnergyDescriptor cccd =
        found.isValid() ? found.clientCharacteristicConfiguration() : QLowEnergyDescriptor();
    if (!cccd.isValid()) {
        qCWarning(lcBle).noquote()
            << "Subscribe refused:" << characteristic << "has no notification switch on" << address;
        return;
    }
    // ServiceFor has just found this link, so the lookup does not create a new entry. The
    // subscription is created on first use; subscribing again replaces both callbacks.
    Link& link = links[Key(address)];
    Subscription& subscription = link.subscriptions[Canonical(characteristic)];
    subscription.characteristic = characteristic;
    subscription.onSubscribed = std::move(onSubscribed);
    subscription.onNotification = std::move(onNotification);
    // Notifications where offered; a characteristic that only indicates gets indications.
    const bool indicateOnly = !(found.properties() & QLowEnergyCharacteristic::Notify)
                              && (found.properties() & QLowEnergyCharacteristic::Indicate);
    // Sent after the callbacks are stored, so the first notification finds its receiver.
    // OnDescriptorWritten reports success once the device confirms.
    opened->writeDescriptor(cccd, indicateOnly ? QLowEnergyCharacteristic::CCCDEnableIndication
                                               : QLowEnergyCharacteristic::CCCDEnableNotification);
}

int QtBleCentral::PacketLength(const QByteArray& buffer)
{
    // Gives the bytes to send: header plus announced chunk, never more than the buffer or 64. A
    // 65-byte buffer whose byte 4 is 7 gives 7 + 7 = 14; with 57 there it gives 64. A buffer too
    // short to hold byte 4 is sent whole. The unsigned cast keeps chunk lengths above 127 from
    // turning negative.
    const int size = static_cast<int>(buffer.size());
    const int wanted = size > kChunkLengthIndex
                           ? kHeaderSize + static_cast<unsigned char>(buffer[kChunkLengthIndex])
                           : size;
    return std::min({wanted, size, kReportSize});
}

void QtBleCentral::WriteCharacteristic(const QString& address, const QString& service,
                                       const QString& characteristic, const QByteArray& buffer,
                                       int /*length: a hint only*/, bool withResponse,
                                       CharacteristicEvent onWritten)
{
    QLowEnergyService* opened = ServiceFor(address, service, "Write");
    if (!opened)
        return;
    const QLowEnergyCharacteristic found = opened->characteristic(QBluetoothUuid(characteristic));
    if (!found.isValid()) {
        qCWarning(lcBle).noquote()
            << "Write refused:" << characteristic << "is not offered by" << address;
        return;
    }
    const QByteArray packet = buffer.left(PacketLength(buffer));
    if (withResponse) {
        // Queued before the write is issued, so that its confirmation or failure finds it, and in
        // the order of issue, on which both handlers depend.
        links[Key(address)].writes.push_back(
            {Canonical(characteristic), characteristic, std::move(onWritten)});
        opened->writeCharacteristic(found, packet, QLowEnergyService::WriteWithResponse);
        return;
    }
    // Without a response the stack confirms nothing: done once handed over.
    opened->writeCharacteristic(found, packet, QLowEnergyService::WriteWithoutResponse);
    Post([characteristic, onWritten = std::move(onWritten)] {
        if (onWritten)
            onWritten(characteristic);
    });
}

void QtBleCentral::Log(const QString& text)
{
    qCInfo(lcBle).noquote() << text;
}

// Closes and retires the Qt objects of a link but leaves its entry in the map and runs no
// callbacks; both are up to the caller.
void QtBleCentral::Release(Link& link)
{
    if (link.service)
        Retire(link.service);
    if (QLowEnergyController* controller = link.controller) {
        // Disconnected first, so that closing the device here does not come back as another end of
        // the link.
        controller->disconnect(context.get());
        if (controller->state() != QLowEnergyController::UnconnectedState)
            controller->disconnectFromDevice();
        Retire(controller);
    }
    // Cleared so that a second release of the same link does nothing.
    link.service = nullptr;
    link.controller = nullptr;
}

// Later, not now: the object may be the one whose signal is being handled.
void QtBleCentral::Retire(QObject* object) const
{
    object->disconnect(context.get());
    // Without a parent the object survives the deletion of the context and goes when the event
    // loop deletes it. The context must still exist when this is called, since its connections are
    // removed first.
    object->setParent(nullptr);
    object->deleteLater();
}

void QtBleCentral::Post(std::function<void()> step)
{
    // Runs from the event loop after the current call has returned. With the context as receiver,
    // a step still waiting when the central is destroyed is dropped.
    QTimer::singleShot(0, context.get(), std::move(step));
}

} // namespace Quenrix
