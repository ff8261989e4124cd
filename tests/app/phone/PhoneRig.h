#pragma once

// The phone setting on a virtual clock: a PhoneSession over a BLE central (the simulated one
// over the simulator's firmware, or a scripted fake), the UI thread's timers on a
// ManualScheduler and the devices' time on a ManualClock that moves with it.
#include "app/core/HostPlugins.h"
#include "app/phone/BleCentral.h"
#include "app/services/Scheduler.h"
#include "app/session/PhoneSession.h"
#include "records/store/MainDataStorage.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "transports/SimulatedBleCentral.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace Quenrix::Testing {

// Forwards to another central and keeps every request written, as the device got it.
class RecordingCentral final : public IBleCentral {
public:
    explicit RecordingCentral(IBleCentral& inner_) : inner(inner_) {}

    std::vector<QByteArray> writes;
    // A request it returns true for is written but never reaches the device: no answer comes.
    std::function<bool(const QByteArray& request)> swallow;
    int scans = 0;
    int connects = 0;

    void Initialize(bool c, bool p, Initialized ok, Failed error) override
    {
        inner.Initialize(c, p, std::move(ok), std::move(error));
    }
    void ScanForPeripherals(const QStringList& services, Found found) override
    {
        ++scans;
        inner.ScanForPeripherals(services, std::move(found));
    }
    void StopScan() override { inner.StopScan(); }
    void ConnectToPeripheral(const QString& address, CharacteristicFound characteristic,
                             AddressEvent disconnect) override
    {
        ++connects;
        inner.ConnectToPeripheral(address, std::move(characteristic), std::move(disconnect));
    }
    void DisconnectPeripheral(const QString& address, AddressEvent done) override
    {
        inner.DisconnectPeripheral(address, std::move(done));
    }
    void SubscribeCharacteristic(const QString& address, const QString& service,
                                 const QString& characteristic, CharacteristicEvent subscribed,
                                 Notified notified) override
    {
        inner.SubscribeCharacteristic(address, service, characteristic, std::move(subscribed),
                                      std::move(notified));
    }
    void WriteCharacteristic(const QString& address, const QString& service,
                             const QString& characteristic, const QByteArray& buffer, int length,
                             bool withResponse, CharacteristicEvent written) override
    {
        writes.push_back(buffer);
        if (swallow && swallow(buffer)) {
            if (written)
                written(characteristic);
            return;
        }
        inner.WriteCharacteristic(address, service, characteristic, buffer, length, withResponse,
                                  std::move(written));
    }
    void Log(const QString& text) override { inner.Log(text); }
    int SignalStrength(const QString& address) const override
    {
        return inner.SignalStrength(address);
    }
    bool IsBluetoothEnabled() const override { return inner.IsBluetoothEnabled(); }
    void EnableBluetooth() override { inner.EnableBluetooth(); }

private:
    IBleCentral& inner;
};

class PhoneRig {
public:
    static constexpr double kStep = 0.01;

    // `fleet` of the simulator (one master per peripheral); device time `speed` times faster.
    // The store lives in `dataFolder` when given (a restart over an earlier rig's folder), in a
    // temporary folder of its own otherwise; `site` is the site settings file's keys.
    PhoneRig(Sim::SimConfig fleet, double speed_, QString dataFolder = {}, SiteSettings site = {})
        : speed(speed_), clock(std::make_shared<Sim::ManualClock>()),
          sim(std::make_shared<Sim::Simulator>(fleet, clock)), simulated(scheduler, sim),
          central(simulated), settings(std::move(site))
    {
        if (dataFolder.isEmpty())
            dataFolder = dir.path();
        store = std::make_unique<MainDataStorage>(MainDataStorage::Options{
            dataFolder, QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}});
        store->Init();
        session = std::make_unique<PhoneSession>(scheduler, *store, central, plugin, settings,
                                                 QStringLiteral("9.9.9"));
    }

    // Starts the session, logs in and lets the connect gate open.
    void Start()
    {
        session->Start();
        session->LogIn(QStringLiteral("Admin"));
    }

    // Moves both clocks; the operator's connect click whenever the button is shown
    // (`autoConnect`), as the operator would reconnect after a drop.
    void Advance(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += kStep) {
            scheduler.Advance(kStep);
            clock->Advance(static_cast<std::int64_t>(kStep * 1000 * speed));
            TransacterBluetooth& link = session->Link();
            if (autoConnect && !link.isConnected && !link.isConnecting
                && link.GetView().connectButtonVisible)
                Connect(link);
        }
    }

    // The operator picks the device whose name holds `connectTo` (any without it).
    void Connect(TransacterBluetooth& link)
    {
        const auto& found = link.Found();
        for (std::size_t turn = 0; turn < found.size(); ++turn) {
            if (found[static_cast<std::size_t>(link.curIndex)].name.contains(connectTo)) {
                link.ClickedConnect();
                return;
            }
            link.ClickedChangeSelectedDevice();
        }
    }

    // Advances until `condition` holds; false when `guardSeconds` of virtual time passed.
    bool RunUntil(const std::function<bool()>& condition, double guardSeconds)
    {
        for (double t = 0; t < guardSeconds; t += kStep) {
            if (condition())
                return true;
            Advance(kStep);
        }
        return condition();
    }

    // The element bound to the connected device, or nullptr.
    GadgetElement* Element() const
    {
        for (const auto& [uid, el] : session->Clusters().CurrentGadgets())
            if (el && el->isOnline && !uid.isEmpty())
                return el;
        return nullptr;
    }

    std::string MasterSerial(int index) const { return sim->ListSerials().at(index); }

    double speed;
    bool autoConnect = true;
    QString connectTo;
    QTemporaryDir dir;
    ManualScheduler scheduler;
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    SimulatedBleCentral simulated;
    RecordingCentral central;
    ScriptedHostPlugin plugin;
    SiteSettings settings;
    std::unique_ptr<MainDataStorage> store;
    std::unique_ptr<PhoneSession> session;
};

} // namespace Quenrix::Testing
