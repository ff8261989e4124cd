#pragma once

#include "app/phone/BleCentral.h"

#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <vector>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyCharacteristic;
class QLowEnergyController;
class QLowEnergyDescriptor;
class QLowEnergyService;
class QObject;
class QTimer;

// The BLE central of the phone setting over Qt Bluetooth: the link manager and the BLE engine
// talk to the device through it. One link per device address; only the device's own service
// is opened. UI thread only, like every callback; no callback is made from inside the call
// that asked for it, none after the central is destroyed, and a callback may destroy the
// central. A disconnect the caller asked for is reported through DisconnectPeripheral's
// callback only; the connect call's onDisconnect reports links that dropped or never came up.
namespace Quenrix {

class QtBleCentral final : public IBleCentral {
public:
    // One discovery window; the scan is restarted after each while it is wanted, so a device
    // is reported again and again.
    static constexpr int kScanWindowMs = 10'000;
    // After a discovery error, the next attempt while the scan is wanted.
    static constexpr int kScanRetryMs = 2'000;
    // How long a requested disconnect may wait for the stack's confirmation.
    static constexpr int kDisconnectGuardMs = 3'000;

    QtBleCentral();
    ~QtBleCentral() override;
    QtBleCentral(const QtBleCentral&) = delete;
    QtBleCentral& operator=(const QtBleCentral&) = delete;

    // Fails when there is no usable adapter or it is switched off; the peripheral role is not
    // offered (asking for it only logs).
    void Initialize(bool asCentral, bool asPeripheral, Initialized onInitialized,
                    Failed onError) override;
    // Reports devices advertising one of the services, and low-energy devices advertising no
    // service list at all: many devices carry the service only in the scan response, which
    // not every stack exposes, and the link manager filters by name anyway. An empty list
    // reports every low-energy device.
    void ScanForPeripherals(const QStringList& serviceUuids, Found onFound) override;
    void StopScan() override;
    // The address as reported by the scan; one never seen is tried as a plain device address.
    void ConnectToPeripheral(const QString& address, CharacteristicFound onCharacteristic,
                             AddressEvent onDisconnect) override;
    void DisconnectPeripheral(const QString& address, AddressEvent onDisconnected) override;
    void SubscribeCharacteristic(const QString& address, const QString& service,
                                 const QString& characteristic, CharacteristicEvent onSubscribed,
                                 Notified onNotification) override;
    // Sends the report header and its whole chunk (7 + buffer[4] bytes, at most the buffer
    // and one 64-byte report), whatever `length` says.
    void WriteCharacteristic(const QString& address, const QString& service,
                             const QString& characteristic, const QByteArray& buffer, int length,
                             bool withResponse, CharacteristicEvent onWritten) override;
    // Logging category "quenrix.phone.ble".
    void Log(const QString& text) override;

    bool IsBluetoothEnabled() const override;
    void EnableBluetooth() override;

    // The number of bytes of a request buffer that reach the device.
    static int PacketLength(const QByteArray& buffer);

private:
    struct Subscription {
        QString characteristic; // as the caller wrote it, for its callbacks
        CharacteristicEvent onSubscribed;
        Notified onNotification;
    };
    struct PendingWrite {
        QString uuid; // canonical
        QString characteristic;
        CharacteristicEvent onWritten;
    };
    struct Link {
        unsigned id = 0; // tells a link from a later one to the same address
        QString address;
        QLowEnergyController* controller = nullptr;
        QLowEnergyService* service = nullptr;
        bool closing = false;
        CharacteristicFound onCharacteristic;
        AddressEvent onDisconnect;
        std::vector<AddressEvent> onDisconnected;
        std::map<QString, Subscription> subscriptions; // by canonical characteristic uuid
        std::deque<PendingWrite> writes;               // with response, oldest first
    };

    // The adapter, or nullptr with the reason in `problem`.
    QBluetoothLocalDevice* LocalDevice(QString* problem = nullptr) const;
    void StartDiscovery();
    void OnDeviceSeen(const QBluetoothDeviceInfo& info);
    bool IsWanted(const QBluetoothDeviceInfo& info) const;

    Link* FindLink(const QString& key, unsigned id);
    void OnConnected(const QString& key, unsigned id);
    void OnServicesDiscovered(const QString& key, unsigned id);
    void OnDetailsDiscovered(const QString& key, unsigned id);
    void OnChanged(const QString& key, unsigned id, const QLowEnergyCharacteristic& characteristic,
                   const QByteArray& value);
    void OnWritten(const QString& key, unsigned id, const QLowEnergyCharacteristic& characteristic);
    void OnDescriptorWritten(const QString& key, unsigned id,
                             const QLowEnergyDescriptor& descriptor);
    void OnServiceError(const QString& key, unsigned id, int error);
    // Removes the link and reports it down (from the event loop).
    void EndLink(const QString& key, unsigned id, const QString& why);
    // The link's discovered service, when it is the one asked for; logs why not otherwise.
    QLowEnergyService* ServiceFor(const QString& address, const QString& service,
                                  const char* operation);
    void Release(Link& link);
    void Retire(QObject* object) const;
    void Post(std::function<void()> step);

    // Owns every Qt object below and is the context of every connection and posted callback,
    // so that destroying it silences them all.
    std::unique_ptr<QObject> context;
    mutable QBluetoothLocalDevice* localDevice = nullptr;
    QBluetoothDeviceDiscoveryAgent* agent = nullptr;
    QTimer* restartTimer = nullptr;
    bool scanWanted = false;
    std::vector<QString> scanServices; // canonical uuids
    Found onFound;
    std::map<QString, QBluetoothDeviceInfo> seen; // by address key, since the scan started
    std::map<QString, Link> links;                // by address key
    unsigned nextLinkId = 0;
};

} // namespace Quenrix
