#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The BLE central operations the phone setting needs of the platform: exactly what the link
// manager (TransacterBluetooth) and the BLE engine (CoreMobile) call. Every call and every
// callback runs on the UI thread; a callback may arrive later (from the event loop or the
// Scheduler), never from inside the call that asked for it unless stated.
namespace Quenrix {

// The device's one GATT service and its two characteristics.
namespace BleUuids {
inline QString Service()
{
    return QStringLiteral("9ad00001-ff26-11eb-9a03-0242ac130003");
}
inline QString WriteCharacteristic()
{
    return QStringLiteral("9ad00002-ff26-11eb-9a03-0242ac130003");
}
inline QString NotifyCharacteristic()
{
    return QStringLiteral("9ad00003-ff26-11eb-9a03-0242ac130003");
}
} // namespace BleUuids

class IBleCentral {
public:
    using Initialized = std::function<void()>;
    using Failed = std::function<void(const QString& text)>;
    using Found = std::function<void(const QString& address, const QString& name)>;
    using CharacteristicFound = std::function<void(const QString& address, const QString& service,
                                                   const QString& characteristic)>;
    using AddressEvent = std::function<void(const QString& address)>;
    using CharacteristicEvent = std::function<void(const QString& characteristic)>;
    using Notified = std::function<void(const QString& characteristic, const QByteArray& bytes)>;

    virtual ~IBleCentral() = default;

    // Brings the layer up as a central; exactly one of the callbacks follows.
    virtual void Initialize(bool asCentral, bool asPeripheral, Initialized onInitialized,
                            Failed onError) = 0;
    // Reports every advertising device of one of the services, repeatedly while the scan
    // runs (the platform's peripheral list is cleared at the start).
    virtual void ScanForPeripherals(const QStringList& serviceUuids, Found onFound) = 0;
    virtual void StopScan() = 0;
    // onCharacteristic for each characteristic once the device's services are discovered;
    // onDisconnect whenever the link drops afterwards (or the attempt fails).
    virtual void ConnectToPeripheral(const QString& address, CharacteristicFound onCharacteristic,
                                     AddressEvent onDisconnect) = 0;
    // onDisconnected once the link is down (also when it was not up).
    virtual void DisconnectPeripheral(const QString& address, AddressEvent onDisconnected) = 0;
    // Notifications are delivered whole, one callback per notification.
    virtual void SubscribeCharacteristic(const QString& address, const QString& service,
                                         const QString& characteristic,
                                         CharacteristicEvent onSubscribed,
                                         Notified onNotification) = 0;
    // Writes `buffer`; `length` is the caller's length argument, which a layer may treat as
    // a hint: the device needs at least the report header and its whole chunk.
    virtual void WriteCharacteristic(const QString& address, const QString& service,
                                     const QString& characteristic, const QByteArray& buffer,
                                     int length, bool withResponse,
                                     CharacteristicEvent onWritten) = 0;
    // The signal strength of the last advertisement of `address` in dBm; 0 when unknown.
    virtual int SignalStrength(const QString& address) const
    {
        (void)address;
        return 0;
    }
    // Writes a line to the layer's own log.
    virtual void Log(const QString& text) = 0;

    // The system adapter: whether it is switched on, and asking the system to switch it on.
    virtual bool IsBluetoothEnabled() const = 0;
    virtual void EnableBluetooth() = 0;
};

} // namespace Quenrix
