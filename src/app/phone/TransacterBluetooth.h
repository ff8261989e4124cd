#pragma once

#include "app/phone/ScreenState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The phone's BLE link manager: scans for the devices of our service whose advertised name
// passes the filter, lets the operator pick one, connects, and keeps track of the link. It
// publishes what the connection part of the main screen shows (View: label keys, the connect
// button, the no-device screen) and tells the core whether a device is connected; the traffic
// itself is the BLE engine's (CoreMobile), which takes the selected device from here.
// UI thread; every timed step runs on the Scheduler under a name of its own.
namespace Quenrix {

class IBleCentral;
class IHostPlugin;
class Scheduler;

// What the link manager needs of the rest of the phone setting. UI thread.
class IBleLinkHost {
public:
    virtual ~IBleLinkHost() = default;
    // The core's gate: set when the connection animation has finished, consumed when a found
    // device is shown.
    virtual bool CanConnect() const = 0;
    virtual void SetCanConnect(bool value) = 0;
    // The core's isConnected.
    virtual void SetCoreConnected(bool value) = 0;
    // Empties the command queue and declares the engine free.
    virtual void ClearQueue() = 0;
    // Deselects in the device list, blanks the selected element's address and keys and
    // clears the cluster's elements.
    virtual void ClearDevices() = 0;
    virtual void SetScreenState(ScreenState state) = 0;
    // Fires the connection animation's "Restart" trigger.
    virtual void RestartConnectionAnimation() = 0;
    // Shows or hides the main menu's no-location sign.
    virtual void ShowNoLocationSign(bool shown) = 0;
    // Starts the core's location check: after 0.1 s, then every 0.5 s until it stops itself.
    virtual void StartGeoCheck() = 0;
};

class TransacterBluetooth {
public:
    struct FoundDevice {
        QString address;
        QString name;
    };

    // What the connection part of the screen shows; texts are localization keys.
    struct View {
        bool connectButtonVisible = false;
        bool zeroScreenVisible = true;
        bool nameLabelVisible = false;
        QString deviceName;
        bool dotsVisible = false;
        QString scanningLabel = QStringLiteral("Scan");
        QString connectingLabel = QStringLiteral("Connect_bt");
        QString headerHint;
    };

    TransacterBluetooth(Scheduler& scheduler, IBleCentral& central, IHostPlugin& plugin,
                        IBleLinkHost& host);
    ~TransacterBluetooth();
    TransacterBluetooth(const TransacterBluetooth&) = delete;
    TransacterBluetooth& operator=(const TransacterBluetooth&) = delete;

    void FirstInit();
    void Initialize();
    void OnScanClick();
    void DelayedScan();
    void Scan();
    void ClickedConnect();
    void ClickedChangeSelectedDevice();
    void ClickedDisconnect();
    void ResetAfterGPS();
    void CheckBluetoothEnabled();
    void ResetAnim();
    // 0 and one serial: "connected" while a device is connected, else the empty string.
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<QString>& serials) const;
    void StopScan();
    void CheckCompleteScan();
    void ClickedSubscribe();

    const std::vector<FoundDevice>& Found() const { return found; }
    // The device of the connection attempt or link; nullptr when none.
    const FoundDevice* Selected() const { return selected ? &*selected : nullptr; }

    bool isConnected = false;
    bool isScanning = false;
    bool isConnecting = false;
    bool isCheckingConnect = false;
    bool isInited = false;
    int curIndex = 0;
    QString last_addr;

    const View& GetView() const { return view; }
    // The central it drives; the link trial borrows it while the link is down.
    IBleCentral& Central() const { return central; }
    std::function<void()> viewChanged;
    // Told each time the BLE layer cannot be brought up (it is tried again every 2 s).
    std::function<void(const QString& text)> initFailed;

private:
    Scheduler& scheduler;
    IBleCentral& central;
    IHostPlugin& plugin;
    IBleLinkHost& host;
    std::vector<FoundDevice> found;
    std::optional<FoundDevice> selected;
    View view;

    struct ViewScope;
    void Publish();
    template <typename F>
    auto WhileAlive(F f) const;

    void OnInitialized();
    void OnInitError(const QString& text);
    bool LocationEnabled();
    void ReportLocationOff();
    void OnFound(std::uint64_t scan, const QString& address, const QString& name);
    void CheckIfAnimCompleted();
    void ShowSelectedName();
    void UpdateDots();
    void CompleteConnection();
    void OnCharacteristic(std::uint64_t attempt, const QString& address);
    void DropLateConnection();
    void OnLinkDropped(std::uint64_t attempt);
    void CheckIfConnected();
    void TearDownLink();
    void ShowSearching();
    void RescanAfterDisconnect();

    // Callbacks of the central may arrive after a newer scan or attempt began, or after this
    // object is gone: each carries the id of its scan or attempt, and expires with `alive`.
    std::uint64_t scanId = 0;
    std::uint64_t attemptId = 0;
    bool attemptOpen = false; // the last attempt has not been disconnected or dropped yet
    int viewDepth = 0;
    View published;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace Quenrix
