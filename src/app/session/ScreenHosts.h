#pragma once

#include "app/screens/archive/MainMenuDesktop.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/screens/options/OptionsDesktop.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/wizard/NewtestDesktop.h"

#include <functional>

// The hosts of the desktop's screens. The selected-device screen's: the core, the cluster view, the
// access layer and the warning collector answer what the screen asks; the screens not built
// here (details, new test, options) come in through hooks. UI thread.
namespace Quenrix {

class ClusterDesktop;
class CoreDesktop;
class IQuenrix;
class MultiChartsDesktop;
class OptionsManualDistrib;
class WarningReasonCollector;

class DesktopSelectedHost final : public ISelectedDeviceHost {
public:
    struct Hooks {
        std::function<void(const TestPtr&)> showDetails;
        std::function<void()> openNewTest;
        std::function<bool()> detailsShown;
        std::function<bool()> optionsShown;
        std::function<bool()> mainMenuBasic;
        std::function<void(bool)> setMultiChart;
        std::function<double()> screenAspect;
    };

    DesktopSelectedHost(CoreDesktop& core, ClusterDesktop& clusters, IQuenrix& access,
                        WarningReasonCollector& warnings, QString applicationVersion);

    Hooks hooks;

    bool IsBluetooth() const override { return false; }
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
    void GetWarningBT(std::uint8_t) override {}
    void ConfirmBT(std::uint8_t, int) override {}
    void Confirm(const GadgetElement& el, ConfirmType ct) override;
    void ResetErrors(GadgetElement& el) override;
    void StartPreparedTest() override;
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
    CoreDesktop& core;
    ClusterDesktop& clusters;
    IQuenrix& access;
    WarningReasonCollector& warnings;
    QString version;
};

// The new-test wizard's host in the desktop setting: no swipes, and the phone's screen states
// do not apply. The code slide's scanner and the tutorial clips are the wizard's own (the
// window gives them their camera and player); a desktop needs no camera permission.
class DesktopNewtestHost final : public INewtestHost {
public:
    // `supportLine`: the contact shown under a wrong code ("" when the site has none).
    DesktopNewtestHost(CoreDesktop& core, ClusterDesktop& clusters, SelectedDeviceDesktop& selected,
                       QString supportLine);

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
    SelectedDeviceDesktop& selected;
    QString support;
};

// The main menu's host in the desktop setting.
class DesktopMenuHost final : public IMainMenuHost {
public:
    struct Hooks {
        std::function<void()> showNewTest;
        std::function<void()> displayArchive;
        std::function<double()> screenAspect;
        // The details screen opens a test (isExternal: loaded from a file).
        std::function<void(const TestPtr&, bool isExternal)> showDetails;
        // The window's file chooser for one result file, starting in the folder.
        std::function<void(const QString& folder)> openResultChooser;
        std::function<void()> deselectAll;
        // The options' chosen algorithm; the stored choice when empty.
        std::function<int()> curAlgor;
    };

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
    void DisconnectAndScan() override {}
    void SetScreenState(ScreenState state) override;
    void DeselectAll() override;
    void HideDebugCurves() override {}
    void ShowDetails(const TestPtr& test, bool isExternal) override;
    Scheduler& Timers() override;
    Samples& SharedSamples() override;
    int CurAlgor() const override;
    void HideAllButMenuAndWorkingScreens() override;
    void OpenResultChooser(const QString& folder) override;

private:
    CoreDesktop& core;
    SelectedDeviceDesktop& selected;
};

// The options screen's host in the desktop setting: the cluster view, the distribution panel,
// the charts and the selected-device screen answer what the screen asks; the interface
// language and the debug elements of the window come in through hooks. The chosen smoothing
// algorithm lives here for the process, restored from the store at construction. UI thread.
class DesktopOptionsHost final : public IOptionsHost {
public:
    struct Hooks {
        std::function<QString()> language;                    // current code ("en", ...)
        std::function<bool(const QString& code)> setLanguage; // false when refused
        std::function<void(int level)> setAntialiasing;
        std::function<void(bool isDebug)> debugChanged;
    };

    DesktopOptionsHost(CoreDesktop& core, ClusterDesktop& clusters,
                       OptionsManualDistrib& distribution, MultiChartsDesktop& charts,
                       SelectedDeviceDesktop& selected);

    Hooks hooks;

    // A login with a password tells whether its account may manage accounts; every other
    // way in (no login yet, a login without a password, back to the login screen) does not.
    void SetAdminRights(bool rights) { adminRights = rights; }
    // The application's visiting-options event: the elements keep their start readiness.
    void RaiseVisitingOptions();
    int AntialiasingLevel() const { return antialiasing; }

    MainDataStorage& Store() override;
    Scheduler& Timers() override;
    bool AdminRights() const override;
    void DeselectAll() override;
    void HideSelectedCharts() override;
    void ClearCurrentGadgets() override;
    void ClusterInit() override;
    void ReinitMultiCharts() override;
    void SetRendererAntialiasing(int level) override;
    int CurAlgor() const override { return curAlgor; }
    void SetCurAlgor(int algorithm) override { curAlgor = algorithm; }
    QString Language() const override;
    bool SetLanguage(const QString& code) override;
    void ClearManualDistribution() override;
    void InitManualDistribution() override;
    void ReleaseManualDistribution() override;
    void RaiseLeavingOptions() override;
    void RaiseVisitingManualDistribution() override;
    void DebugChanged(bool isDebug) override;

private:
    CoreDesktop& core;
    ClusterDesktop& clusters;
    OptionsManualDistrib& distribution;
    MultiChartsDesktop& charts;
    SelectedDeviceDesktop& selected;
    int curAlgor = 0;
    int antialiasing = 0;
    bool adminRights = false;
};

// The details screen's host in the desktop setting: the core answers names, texts and the
// store; the menu and the selected-device screen are told when the screen is left. The
// renderer comes from the composition root (null: no captures). UI thread.
class DesktopDetailsHost final : public IDetailsHost {
public:
    struct Parts {
        Samples& samples;
        IMailSender& mail;
        MainMenuDesktop& menu;
        SelectedDeviceDesktop& selected;
        TestSaver::Context saver;
        // The standard exports' site part, or why the site's code table cannot be used.
        std::optional<ExportContext> exports;
        QString exportsProblem;
        QString tempFolder;
        QString applicationVersion;
        std::function<int()> smoothingAlgorithm; // the options' choice
        bool certificateExplains = false;        // the certificate's second page
    };

    DesktopDetailsHost(CoreDesktop& core, Parts parts);

    void SetRenderer(IReportRenderer* r) { renderer = r; }
    void SetTempFolder(const QString& folder) { parts.tempFolder = folder; }

    bool IsBluetooth() const override { return false; }
    Scheduler& Timers() override;
    MainDataStorage& Store() override;
    QString Translate(const QString& key) const override;
    QString GetManuf(const QString& uid) const override;
    std::optional<int> FirmwareOf(const QString& uid) const override;
    int SmoothingAlgorithm() const override;
    int ThreeCovidRule() const override;
    Samples& SampleWorkspace() override { return parts.samples; }
    QString TempFolder() const override { return parts.tempFolder; }
    IMailSender& Mail() override { return parts.mail; }
    IReportRenderer* Renderer() override { return renderer; }
    const UserData* CurrentUser() const override;
    QString CurrentUserName() const override;
    QString LocationText() const override { return {}; }
    TestSaver::Context SaverContext() override { return parts.saver; }
    std::optional<ExportContext> StandardExportContext(QString* error) override
    {
        if (!parts.exports && error)
            *error = parts.exportsProblem;
        return parts.exports;
    }
    QString AppVersion() const override { return parts.applicationVersion; }
    QString ConnectedDeviceName() const override { return {}; }
    void ReturnToMenu(bool toMainMenu) override;
    void DetailsLeft() override;
    bool CertificateExplains() const override { return parts.certificateExplains; }

private:
    CoreDesktop& core;
    Parts parts;
    IReportRenderer* renderer = nullptr;
};

} // namespace Quenrix
