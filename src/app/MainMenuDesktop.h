#pragma once

#include "app/ScreenState.h"
#include "app/UpdaterInterfaces.h"

#include <QString>

#include <cstdint>
#include <functional>

// The main menu without widgets: the connection indicators, the battery, the tabs (basic menu
// or archive), the new-results mark and the message panel; and the phone's screen-state
// tracker that routes swipes. The view renders View and forwards clicks. Main thread only.
namespace Quenrix {

class MainDataStorage;

// What the main menu needs from the core and the other screens.
class IMainMenuHost {
public:
    virtual ~IMainMenuHost() = default;
    virtual bool IsBluetooth() const = 0; // the phone setting
    virtual bool IsMobile() const = 0;    // the handheld USB layout (the core's isMobile)
    virtual bool IsConnected() const = 0; // the core's isConnected
    virtual int ConnectedDevices() const = 0;
    virtual double ScreenAspect() const = 0; // width / height of the main camera
    virtual MainDataStorage& Store() = 0;
    // The details screen's raw flag, which the selected device screen's raw toggle follows.
    virtual bool DetailsRaw() const = 0;
    virtual void SetRawToggle(bool raw) = 0;
    virtual void ShowNewTest() = 0;    // CoreDesktop::ShowNewTest
    virtual void DisplayArchive() = 0; // the archive list is built and shown
    // Phone: the core marked not connected, the BLE device disconnected, scanning again.
    virtual void DisconnectAndScan() = 0;
    virtual void SetScreenState(ScreenState state) = 0;
};

class MainMenuDesktop final : public IConnectionIndicator {
public:
    static inline const QString kSearching = QStringLiteral("intro 2 searching");
    static inline const QString kConnectBt = QStringLiteral("Connect_bt");
    static inline const QString kScan = QStringLiteral("Scan");

    struct View {
        bool active = false;
        // Connection indicators.
        bool connectedButton = false;
        bool disconnectedButton = true;
        bool newBtnConnected = false;
        bool newBtnDisconnected = false;
        bool btnScan = true;
        QString scanningLabel;    // key
        QString connecting;       // key
        QString headerHintBottom; // key
        // Battery: picture 0 (full) to 4 (empty), -1 none; the label shows percent + "%".
        bool battery = true;
        int batteryPicture = -1;
        QString batteryLabel;
        int batteryLabelFades = 0;
        // Tabs: the basic menu (first) or the archive.
        bool firstTab = false;
        bool notFirstTab = false;
        int firstTabFadeIns = 0;
        bool archiveMark = false;
        // The message panel.
        bool infoPanel = false;
        QString infoKey;
        // The window fitted to the screen's aspect.
        double windowScale = 1.0;
        double windowY = 20.0;
    };

    explicit MainMenuDesktop(IMainMenuHost& host);

    void Init();
    void ShowMain();
    void ShowArchive();
    void ClickedBackFromArchive();
    // IConnectionIndicator: the indicators follow the core's connection.
    void DisplayConnectionStatus() override;
    void ClickedStartTest();
    void ClickedDisconnect();
    void SetBattery(std::uint8_t p);
    void ClickedBattery();
    void RecalculateArchiveMarkButton();
    // `key` is a localization key.
    void ShowInfoPanel(const QString& key);
    void ClickedHideInfo();

    bool isBasicMenu = true;
    bool wasInArchive = false;
    std::uint8_t uPercentBatteryCharge = 0;

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();

    IMainMenuHost& host;
    View view;
};

// Phone: the screen shown, and where a swipe goes. Init registers the tracker as Self().
class CurrentStateManager {
public:
    enum class Swipe { Left, Right, Up, Down };

    CurrentStateManager() = default;
    ~CurrentStateManager();
    CurrentStateManager(const CurrentStateManager&) = delete;
    CurrentStateManager& operator=(const CurrentStateManager&) = delete;

    static CurrentStateManager* Self() { return self; }

    void Init();
    ScreenState CurrentState() const { return currentState; }
    void SetCurrentState(ScreenState state) { currentState = state; }
    // One swipe of the detector, routed to the screen shown.
    void Swiped(Swipe direction);

    // The screens that act on a swipe.
    std::function<void(Swipe)> onSelectedDeviceSwipe;
    std::function<void(Swipe)> onDetailsSwipe;
    std::function<void(Swipe)> onNewTestSwipe;

    static QString StateName(ScreenState state);

private:
    ScreenState currentState = ScreenState::Connection;
    static inline CurrentStateManager* self = nullptr;
};

} // namespace Quenrix
