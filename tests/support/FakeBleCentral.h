#pragma once

#include "app/phone/BleCentral.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A BLE central the test plays: it records every call and keeps every callback, and the test
// fires them (found devices, characteristics, notifications, drops) when it wants.
namespace Quenrix::Testing {

class FakeBleCentral final : public IBleCentral {
public:
    struct Write {
        QString address;
        QString characteristic;
        QByteArray buffer;
        int length = 0;
        bool withResponse = false;
    };

    // Calls, in order.
    int initializeCalls = 0;
    int scanCalls = 0;
    int stopScanCalls = 0;
    QStringList scanServices;
    std::vector<QString> connects;      // addresses
    std::vector<QString> disconnects;   // addresses
    std::vector<QString> subscriptions; // addresses
    std::vector<Write> writes;
    QStringList log;
    // EnableBluetooth() only counts its calls, so a test that wants the adapter to come on sets
    // this itself.
    bool adapterEnabled = true;
    int enableBluetoothCalls = 0;

    // Callbacks, the last given for each purpose.
    Initialized onInitialized;
    Failed onInitError;
    Found onFound;
    std::map<QString, CharacteristicFound> onCharacteristic;
    std::map<QString, AddressEvent> onDisconnect;
    std::map<QString, AddressEvent> onDisconnected;
    Notified onNotification;

    // Neither callback runs here; the test invokes onInitialized or onInitError to choose the
    // outcome.
    void Initialize(bool, bool, Initialized initialized, Failed error) override
    {
        ++initializeCalls;
        onInitialized = std::move(initialized);
        onInitError = std::move(error);
    }
    void ScanForPeripherals(const QStringList& services, Found found) override
    {
        ++scanCalls;
        scanServices = services;
        onFound = std::move(found);
    }
    // onFound stays set, so Found() still delivers a device after the scan was stopped.
    void StopScan() override { ++stopScanCalls; }
    void ConnectToPeripheral(const QString& address, CharacteristicFound characteristic,
                             AddressEvent disconnect) override
    {
        connects.push_back(address);
        onCharacteristic[address] = std::move(characteristic);
        onDisconnect[address] = std::move(disconnect);
    }
    void DisconnectPeripheral(const QString& address, AddressEvent disconnected) override
    {
        disconnects.push_back(address);
        onDisconnected[address] = std::move(disconnected);
    }
    // The characteristic event is not kept, so it never fires. After subscribing address A and
    // then B, Notify() reaches only B's callback.
    void SubscribeCharacteristic(const QString& address, const QString&, const QString&,
                                 CharacteristicEvent, Notified notification) override
    {
        subscriptions.push_back(address);
        onNotification = std::move(notification);
    }
    void WriteCharacteristic(const QString& address, const QString&, const QString& characteristic,
                             const QByteArray& buffer, int length, bool withResponse,
                             CharacteristicEvent) override
    {
        writes.push_back({address, characteristic, buffer, length, withResponse});
    }
    void Log(const QString& text) override { log << text; }
    bool IsBluetoothEnabled() const override { return adapterEnabled; }
    void EnableBluetooth() override { ++enableBluetoothCalls; }

    // Test side.
    void Found(const QString& address, const QString& name)
    {
        if (onFound)
            onFound(address, name);
    }
    void Characteristics(const QString& address)
    {
        if (auto it = onCharacteristic.find(address); it != onCharacteristic.end() && it->second)
            it->second(address, BleUuids::Service(), BleUuids::NotifyCharacteristic());
    }
    // The callback stays stored, so a second Drop() for the same address fires it again, unlike
    // DisconnectDone().
    void Drop(const QString& address)
    {
        if (auto it = onDisconnect.find(address); it != onDisconnect.end() && it->second)
            it->second(address);
    }
    void DisconnectDone(const QString& address)
    {
        if (auto it = onDisconnected.find(address); it != onDisconnected.end() && it->second) {
            // Taken out and erased before the call, because the callback may itself call
            // DisconnectPeripheral() for this address; erasing afterwards would remove the new
            // entry.
            AddressEvent done = std::move(it->second);
            onDisconnected.erase(it);
            done(address);
        }
    }
    void Notify(const QByteArray& bytes)
    {
        if (onNotification)
            onNotification(BleUuids::NotifyCharacteristic(), bytes);
    }
};

} // namespace Quenrix::Testing
