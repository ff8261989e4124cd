#pragma once

#include "app/phone/BleCentral.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Quenrix {

namespace Sim {
class BlePeripheral;
class Simulator;
} // namespace Sim

class Scheduler;

// A BLE central over the simulator: every master of the fleet advertises our service as one
// peripheral, and requests written to it are answered by its firmware as notifications. It
// stands in for the platform's central in `--transport blesim:`, the demo and the tests of
// the phone setting, with the link's timing (connect, answer, advertising) on the Scheduler
// and its failures (dropped links, a device that stops answering, the adapter switched off)
// under control. One foreign device advertises the service under a name the link manager's
// filter refuses and never connects. UI thread only, like every central.
class SimulatedBleCentral final : public IBleCentral {
public:
    struct Options {
        double connectDelay = 0.4;      // seconds from the connect to the characteristics
        double answerDelay = 0.03;      // seconds from a write to its notification
        double advertisingPeriod = 0.5; // between two reports of a device while scanning
        double drops = 0;               // probability per notification of a dropped link
        std::uint64_t seed = 1;         // of the drops
        double awayTime = 1.5;          // seconds a dropped device neither advertises nor connects
        double replyDelay = 0.02;       // initialized, subscribed, written, disconnected
        double enableDelay = 0.2;       // from EnableBluetooth to the adapter being on
        bool adapterEnabled = true;
    };

    struct Peripheral {
        QString address;
        QString name;
        std::string masterSerial; // empty for the foreign device
    };

    // One peripheral per master the simulator has now, in its order, then the foreign one.
    SimulatedBleCentral(Scheduler& scheduler, std::shared_ptr<Sim::Simulator> simulator,
                        Options options);
    SimulatedBleCentral(Scheduler& scheduler, std::shared_ptr<Sim::Simulator> simulator);
    ~SimulatedBleCentral() override;
    SimulatedBleCentral(const SimulatedBleCentral&) = delete;
    SimulatedBleCentral& operator=(const SimulatedBleCentral&) = delete;

    void Initialize(bool asCentral, bool asPeripheral, Initialized onInitialized,
                    Failed onError) override;
    void ScanForPeripherals(const QStringList& serviceUuids, Found onFound) override;
    void StopScan() override;
    void ConnectToPeripheral(const QString& address, CharacteristicFound onCharacteristic,
                             AddressEvent onDisconnect) override;
    void DisconnectPeripheral(const QString& address, AddressEvent onDisconnected) override;
    void SubscribeCharacteristic(const QString& address, const QString& service,
                                 const QString& characteristic, CharacteristicEvent onSubscribed,
                                 Notified onNotification) override;
    void WriteCharacteristic(const QString& address, const QString& service,
                             const QString& characteristic, const QByteArray& buffer, int length,
                             bool withResponse, CharacteristicEvent onWritten) override;
    void Log(const QString& text) override;
    // A fixed value a peripheral: -48 dBm for the first, 7 dB weaker for each next one.
    int SignalStrength(const QString& address) const override;
    bool IsBluetoothEnabled() const override;
    void EnableBluetooth() override;

    // Test and demo controls.
    // Switching the adapter off drops every link (each connect's onDisconnect is called).
    void SetAdapterEnabled(bool enabled);
    // The device goes out of range now: its link (if up) drops with onDisconnect, and it
    // stays away for Options::awayTime. false for an unknown address or index.
    bool DropLink(const QString& address);
    bool DropLink(int index);
    // While false, written requests reach no device and no notification comes back; the
    // link stays up (a device that hangs).
    void SetAnswering(bool answering);
    Sim::Simulator& Simulator() const { return *_simulator; }
    const std::vector<Peripheral>& Peripherals() const { return _peripherals; }
    bool IsConnected(const QString& address) const;
    bool IsScanning() const { return static_cast<bool>(_onFound); }
    // The lines handed to Log, oldest first.
    const QStringList& LogLines() const { return _log; }

private:
    struct Link {
        std::unique_ptr<Sim::BlePeripheral> device; // null: the foreign device
        bool connected = false;
        bool subscribed = false;
        double awayUntil = 0;
        // Bumped whenever the link goes down, so that steps of an earlier link do nothing.
        std::uint64_t generation = 0;
        AddressEvent onDisconnect;
        Notified onNotification;
    };

    int IndexOf(const QString& address) const;
    bool Advertising(int index) const;
    void Advertise();
    void Answer(int index, std::uint64_t generation, const QByteArray& written);
    // Link down; `away` also keeps the device out of range for a while.
    void Drop(int index, bool away);
    // Runs `step` once after `delay` under a name of this central's own, cancelled when the
    // central goes.
    void Later(double delay, std::function<void()> step);

    Scheduler& _scheduler;
    std::shared_ptr<Sim::Simulator> _simulator;
    Options _options;
    std::mt19937_64 _random;
    std::vector<Peripheral> _peripherals;
    std::vector<Link> _links; // parallel to _peripherals
    bool _adapterEnabled;
    bool _answering = true;
    Found _onFound; // set while scanning
    QStringList _log;
    QString _prefix;
    std::uint64_t _taskCount = 0;
    std::set<QString> _pending;
    // Expires with the central: a callback may destroy it, and loops that make several
    // callbacks look at this before going on.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace Quenrix
