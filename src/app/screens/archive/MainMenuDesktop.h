#pragma once

#include "app/phone/ScreenState.h"
#include "app/screens/archive/ArchiveManager.h"
#include "app/supervision/UpdaterInterfaces.h"

#include <QString>

#include <cstdint>
#include <functional>

// The main menu without widgets: the connection indicators, the battery, the tabs (basic menu
// or archive), the new-results mark and the message panel; and the phone's screen-state
// tracker that routes swipes. The view renders View and forwards clicks. UI thread only.
namespace Quenrix {

class MainDataStorage;
class Samples;
class Scheduler;

// What the main menu needs from the core and the other screens (the archive's needs
// included: the phone setting, the store, the screen state, the details screen).
class IMainMenuHost : public IArchiveHost {
public:
    virtual bool IsMobile() const = 0;    // the handheld USB layout (the core's isMobile)
    virtual bool IsConnected() const = 0; // the core's isConnected
    virtual int ConnectedDevices() const = 0;
    virtual double ScreenAspect() const = 0; // width / height of the main camera
    // The details screen's raw flag, which the selected device screen's raw toggle follows.
    virtual bool DetailsRaw() const = 0;
    virtual void SetRawToggle(bool raw) = 0;
    virtual void ShowNewTest() = 0;    // CoreDesktop::ShowNewTest
    virtual void DisplayArchive() = 0; // the archive list is built and shown
    // Phone: the core marked not connected, the BLE device disconnected, scanning again.
    virtual void DisconnectAndScan() = 0;
    // Import for review.
    virtual Scheduler& Timers() = 0;
    virtual Samples& SharedSamples() = 0; // the core's sample workspace
    virtual int CurAlgor() const = 0;     // the smoothing algorithm chosen in the options
    virtual void HideAllButMenuAndWorkingScreens() = 0;
    // Opens the file chooser for one result file in `folder`; the choice comes back through
    // MainMenuDesktop::ResultFileChosen.
    virtual void OpenResultChooser(const QString& folder) = 0;
};

class MainMenuDesktop final : public IConnectionIndicator, public IArchiveMenu {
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
        int unopenedResults = 0; // archived tests not opened yet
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
    // IArchiveMenu
    void RecalculateArchiveMarkButton() override;
    bool ArchiveTabShown() const override { return view.notFirstTab; }
    void SwitchToArchiveTab() override;

    // Import for review: the working screens hide, then (0.3 s) the file chooser opens.
    void ClickedLoadResult();
    void ImportClicked();
    // The chooser's answer; an empty or one-character path is no choice.
    void ResultFileChosen(const QString& path);
    // Reads a .csv (re-smoothed) or .qxd result file and opens it in the details screen;
    // false, with the "errorLoadingFile" message, when it cannot be used.
    bool LoadResult(const QString& path);
    // A finished run was added to the archive: the mark is recounted, and a list on show
    // takes the new result in.
    void TestArchived();
    // Step through the archive (the details screen's next / previous).
    void CallNext();
    void CallPrev();

    ArchiveManager& Archive() { return archive; }
    ArchiveStorage& Storage() { return aStorage; }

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
    ArchiveStorage aStorage;
    ArchiveManager archive;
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
