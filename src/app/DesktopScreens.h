/*
 * Three adapters stand between the desktop's screens and the objects that do the work, so a screen
 * depends on its host interface alone. They hold references to the core and to the cluster view or
 * the selected-device screen, and own just their texts and hooks. Calls that have no desktop
 * counterpart are empty overrides or constant answers. Since the wizard's and the menu's hosts
 * take the selected-device screen by reference, that screen must be built before them.
 */
#pragma once

#include "app/MainMenuDesktop.h"
#include "app/NewtestDesktop.h"
#include "app/SelectedDeviceDesktop.h"

#include <functional>

// The hosts of the desktop's screens. The selected-device screen's: the core, the cluster view, the
// access layer and the warning collector answer what the screen asks; the screens not built
// here (details, new test, options) come in through hooks. UI thread.
namespace Quenrix {

class ClusterDesktop;
class CoreDesktop;
class IQuenrix;
class WarningReasonCollector;

// Joins several sources behind one interface: state and test control from the core, selection from
// the cluster view, warning reasons from the collector and their confirmation from the access
// layer.
class DesktopSelectedHost final : public ISelectedDeviceHost {
public:
    // Each hook may stay empty. Actions then do nothing, detailsShown and optionsShown count as
    // false, mainMenuBasic counts as true, and screenAspect falls back to 16:9.
    struct Hooks {
        std::function<void(const TestPtr&)> showDetails;
        std::function<void()> openNewTest;
        std::function<bool()> detailsShown;
        std::function<bool()> optionsShown;
        std::function<bool()> mainMenuBasic;
        std::function<void(bool)> setMultiChart;
        std::function<double()> screenAspect;
    };

    // The first four arguments are kept as references, so they must outlive this host; the version
    // text is moved into the host and stays fixed.
    DesktopSelectedHost(CoreDesktop& core, ClusterDesktop& clusters, IQuenrix& access,
                        WarningReasonCollector& warnings, QString applicationVersion);

    // Public and read at call time, so it can be filled after construction, once the screens it
    // leads to exist. Whatever a hook captures must stay valid for as long as the hook can be
    // called.
    Hooks hooks;

    bool IsBluetooth() const override { return false; }
    // A constant, not the core's own SeveralDevices(), which depends on isSingleMobile; changing
    // that field has no effect on this screen.
    bool SeveralDevices() const override { return false; }
    bool SingleDeviceConnected() const override { return false; }
    Scheduler& Timers() override;
    double UnixNow() const override;
    double ScreenAspect() const override;
    QString AppVersion() const override { return version; }
    QString ConnectedDeviceName() const override { return {}; }
    QString Translate(const QString& key) const override;
    QString GetManuf(const QString& uid) const override;
    std::optional<int> FirmwareOf(const QString& uid) const override;
    std::optional<int> TypeOf(const QString& uid) const override;
    std::optional<QString> FirmwareGenerationOf(const QString& uid) const override;
    MainDataStorage& Store() override;
    QString LoggedInUserName() const override;
    std::int16_t WarningReason(const GadgetElement& el) override;
    void StopTestDirect(GadgetElement& el) override;
    void SetReady(GadgetElement* el) override;
    void AutoResetErrorsBT() override {}
    // The phone's warning calls do nothing here. On the desktop the same work runs through
    // WarningReason and Confirm, which take the element instead of a bare address.
    void GetWarningBT(std::uint8_t) override {}
    void ConfirmBT(std::uint8_t, int) override {}
    void Confirm(const GadgetElement& el, ConfirmType ct) override;
    void CollectPoints(GadgetElement& el) override;
    void ShowDetails(const TestPtr& test) override;
    void OpenNewTest() override;
    bool DetailsShown() const override;
    bool OptionsShown() const override;
    bool MainMenuBasic() const override;
    void ToggleDetailsCharts() override {}
    void SetMenuBattery(int) override {}
    GadgetElement* SingleSelected() override;
    void SetMultiChart(bool isMulti) override;
    void SwipeDetectionOff() override {}
    void ScrollRight() override {}
    void ScrollLeft() override {}
    void DeselectAll() override;

private:
    // References cannot be reseated, so the host stays tied to these objects for its whole life
    // and cannot be assigned to.
    CoreDesktop& core;
    ClusterDesktop& clusters;
    IQuenrix& access;
    WarningReasonCollector& warnings;
    QString version;
};

// The new-test wizard's host in the desktop setting: no scanner, swipes or tutorial clips
// (the window shows none), and the phone's screen states do not apply.
class DesktopNewtestHost final : public INewtestHost {
public:
    // `supportLine`: the contact shown under a wrong code ("" when the site has none).
    DesktopNewtestHost(CoreDesktop& core, ClusterDesktop& clusters,
                       SelectedDeviceDesktop& selected, QString supportLine);

    // Fixed to false, whatever the core's isBluetooth field holds; the other two hosts do the
    // same.
    bool IsBluetooth() const override { return false; }
    Scheduler& Timers() override;
    MainDataStorage& Store() override;
    QString Translate(const QString& key) const override;
    QString SupportLine() const override { return support; }
    GadgetElement* SingleSelectedElement() override;
    void ResetErrors(GadgetElement* el) override;
    void HideAllButMenuAndWorkingScreens() override;
    void SetScreenState(ScreenState state) override;
    void SelectedDeviceNeedUpdate() override;
    void SwipeDetectionOff() override {}
    void InitScanner() override {}
    void StartScan() override {}
    void StartTutorialClip(const QString&) override {}
    void StopTutorialClip(const QString&) override {}

private:
    CoreDesktop& core;
    ClusterDesktop& clusters;
    // Needed for SelectedDeviceNeedUpdate, which tells the screen directly without passing through
    // the core.
    SelectedDeviceDesktop& selected;
    QString support;
};

// The main menu's host in the desktop setting.
class DesktopMenuHost final : public IMainMenuHost {
public:
    // Separate from DesktopSelectedHost::Hooks. The screenAspect hook has to be set in both: with
    // 1.6 given only here, the selected-device screen would still work with 16:9.
    struct Hooks {
        std::function<void()> showNewTest;
        std::function<void()> displayArchive;
        std::function<double()> screenAspect;
    };

    // Both arguments must outlive the host. Connection state and the store are read from the core,
    // and the raw-data toggle is passed to the selected-device screen.
    DesktopMenuHost(CoreDesktop& core, SelectedDeviceDesktop& selected);

    Hooks hooks;

    bool IsBluetooth() const override { return false; }
    bool IsMobile() const override { return false; }
    bool IsConnected() const override;
    int ConnectedDevices() const override;
    double ScreenAspect() const override;
    MainDataStorage& Store() override;
    bool DetailsRaw() const override;
    void SetRawToggle(bool raw) override;
    void ShowNewTest() override;
    void DisplayArchive() override;
    // Does nothing on the desktop, where IsBluetooth and IsMobile are both false.
    void DisconnectAndScan() override {}
    void SetScreenState(ScreenState state) override;

private:
    CoreDesktop& core;
    SelectedDeviceDesktop& selected;
};

} // namespace Quenrix
