#pragma once

#include "analysis/ChartGeometry.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "protocol/Enums.h"
#include "records/ExplanationText.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The selected-device screen: one device's state, indicators, progress, curves and results,
// and the actions that fit its state. The cluster view and the device element feed it with
// every status update (SetData); the widget renders View and forwards clicks here. UI thread.
namespace Quenrix {

class GadgetElement;
class MainDataStorage;
class Scheduler;
struct SelectedBattery;
struct SelectedDeviceFacts;
struct SelectedDeviceState;
struct SelectedIndicators;

// What the screen needs from the rest of the application; the core implements it.
class ISelectedDeviceHost {
public:
    virtual ~ISelectedDeviceHost() = default;

    // The setting, the clock, the window.
    virtual bool IsBluetooth() const = 0;
    virtual bool SeveralDevices() const = 0;        // phone: more than one device
    virtual bool SingleDeviceConnected() const = 0; // phone: the one device is connected
    virtual Scheduler& Timers() = 0;
    virtual double UnixNow() const = 0;
    virtual double ScreenAspect() const = 0; // width / height of the main camera
    virtual QString AppVersion() const = 0;
    virtual QString ConnectedDeviceName() const = 0; // phone: the BLE device's name

    // Shared state.
    virtual QString Translate(const QString& key) const = 0;
    virtual QString GetManuf(const QString& uid) const = 0;
    virtual std::optional<int> FirmwareOf(const QString& uid) const = 0;
    virtual std::optional<int> TypeOf(const QString& uid) const = 0;
    virtual std::optional<QString> FirmwareGenerationOf(const QString& uid) const = 0;
    virtual MainDataStorage& Store() = 0;
    virtual QString LoggedInUserName() const = 0;
    // Desktop: the warning collector's reason for the device, -1 while it is being fetched.
    virtual std::int16_t WarningReason(const GadgetElement& el) = 0;

    // Test control.
    virtual void StopTestDirect(GadgetElement& el) = 0;
    virtual void SetReady(GadgetElement* el) = 0;
    virtual void AutoResetErrorsBT() = 0;
    virtual void GetWarningBT(std::uint8_t addr) = 0;
    virtual void ConfirmBT(std::uint8_t addr, int com) = 0;
    // Desktop: the device's errors reset through the prioritized sender.
    virtual void ResetErrors(GadgetElement& el) = 0;
    // Starts the single selected device's prepared test (ClickedExternalStartTest).
    virtual void StartPreparedTest() = 0;
    // Desktop: the access layer's Confirm for the element's master and address.
    virtual void Confirm(const GadgetElement& el, ConfirmType ct) = 0;
    virtual void CollectPoints(GadgetElement& el) = 0;

    // The other screens.
    virtual void ShowDetails(const TestPtr& test) = 0;
    virtual void OpenNewTest() = 0; // the main menu's start-test flow
    virtual bool DetailsShown() const = 0;
    virtual bool OptionsShown() const = 0;
    virtual bool MainMenuBasic() const = 0;
    virtual void ToggleDetailsCharts() = 0; // when the details screen has a charts container
    virtual void SetMenuBattery(int percent) = 0;
    virtual GadgetElement* SingleSelected() = 0;
    virtual void SetMultiChart(bool isMulti) = 0;

    // Phone gestures and the device carousel.
    virtual void SwipeDetectionOff() = 0;
    virtual void ScrollRight() = 0;
    virtual void ScrollLeft() = 0;
    virtual void DeselectAll() = 0;
};

// A button that asks "are you sure": the final button appears on the first click and goes
// away by itself after five seconds.
class ConfirmButtonScript {
public:
    static constexpr double kShownSeconds = 5.0;

    struct View {
        bool finalButton = false;
        int scaleInPlays = 0;
    };

    // `taskName` names this button's pending hide in the scheduler.
    ConfirmButtonScript(Scheduler& scheduler, QString taskName);
    void ClickedButton();
    void HideButton();

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();

    Scheduler& timers;
    QString task;
    View view;
};

// The two-page help panel of the screen.
class WhatNextDesktop {
public:
    struct View {
        bool shown = false;
        bool panel1 = false;
        bool panel2 = false;
    };

    // `closed` is told whenever the panel closes.
    explicit WhatNextDesktop(std::function<void()> closed);
    void Show();
    void Hide();
    void ClickedNext();
    void ClickedBack();
    void ClickedClose();

    int indx = 0;
    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Close();
    void Changed();

    std::function<void()> onClosed;
    View view;
};

class SelectedDeviceDesktop {
public:
    // Which optional parts the screen's layout has, and its fixed measures.
    struct Layout {
        bool hasMultiMobileContainer = true;
        bool hasFirmwareWarning = true;
        bool hasTermoSign = true;
        bool hasRing = true;
        bool hasChartsContainer = true;
        bool hasWarningPanel = true;
        bool hasWorkingText = true;
        bool hasDebugLabel = true;
        bool hasNoPointsLabel = true;
        bool hasExpandOldData = true;
        int maxProgressbar = 1000; // full width of the progress bar
        double fadeSeconds = 0.3;
    };

    enum class Swipe { Left, Right, Up, Down };

    struct View {
        // The whole screen: `active` as the view object is, `shown` as it fades to.
        bool active = false;
        bool shown = false;
        // Panels.
        bool panelInitial = false;
        bool panelWorking = false;
        bool panelFinished = false;
        bool panelUpdating = false;
        bool graphPanel = false;
        bool graphCont = true;
        bool chartsContainer = false;
        bool singleTab = true;
        bool multiTab = false;
        bool multiMobileContainer = false;
        bool circleContainer = false;
        int singlePanelFadeIns = 0;
        // Each repositioning of a grid adds one.
        int gridRepositions = 0;
        int toplevelGridRepositions = 0;
        int legendGridRepositions = 0;
        // Indicators.
        bool noCartridge = false;
        bool firmwareWarning = false;
        bool termoSign = false;
        QString termoLabel;
        bool batteryBorder = true;
        int batteryHeight = 0; // 0..1000
        RgbColour batteryColour;
        RgbColour batteryBorderColour;
        QString batteryText;
        bool redLabel = false; // low battery
        bool timer = false;
        QString timerLabel = QStringLiteral("00:00");
        bool globalUpdateSign = false;
        bool noPointsLabel = false;
        // Texts (translated).
        QString header;
        QString deviceUid;
        QString assayId;
        QString resultText;
        QString timeLeft;
        QString percent;
        QString circlePercent;
        QString testIsWorking;
        QString warningReason;
        QString debugVersion;
        QString ymin = QStringLiteral("0");
        QString ymax;
        std::array<QString, 4> legends; // red, yellow, blue, green
        std::array<bool, 4> legendShown{true, true, false, false};
        std::array<double, 4> legendOpacity{1, 1, 1, 1};
        // Progress.
        int progressWidth = 0;
        double ringFill = 0; // what the ring shows, 0..1
        // Buttons.
        bool btnStartNaming = false;
        bool btnRename = false;
        bool btnLaunchTest = false;
        bool btnError = false;
        bool btnResetErrors = false;
        QString errorHelp;           // what to do about the error, translated
        bool btnDropWarning = false; // the warning panel
        bool btnExpandOldData = false;
        bool areYouSureButton = false;
        int areYouSureWidenPlays = 0;
        int abortButtonPlays = 0;
        // Warning pictures.
        bool imgDefault = true;
        bool imgCartridge = false;
        bool imgSticker = false;
        // Curves.
        std::array<bool, 4> curveShown{true, true, true, true};
        bool thresholdShown = false;
        bool rawToggle = false;
        double markAlpha = 0;
        double markScale = 1;
        // The chart's place (desktop).
        double graphX = 0;
        double graphY = 0;
        double graphZ = 0;
        // The time axis and the parts of the chart beside the curves.
        std::optional<TimeAxis> timeAxis;
        int timeAxisPoints = 0;
        bool timeAxisShown = true;
        bool ymaxShown = true;
        bool graphPartShown = true;
        // What the curves were built from, and the curves (empty after ClearGraphs).
        CurveSetInput curveInput;
        std::optional<CurveSet> curves;
        int curveRedraws = 0;
        // "Why this result?" beside a shown result, its caption's key, and the reasons
        // (translated, one a line) while they are open.
        bool whyButton = false;
        QString whyButtonKey;
        bool whyShown = false;
        QString whyText;
    };

    SelectedDeviceDesktop(ISelectedDeviceHost& host, Layout layout);
    ~SelectedDeviceDesktop();
    SelectedDeviceDesktop(const SelectedDeviceDesktop&) = delete;
    SelectedDeviceDesktop& operator=(const SelectedDeviceDesktop&) = delete;

    void Init();
    void Show();
    void Hide();
    void SetData(GadgetElement* el, bool _isDisplayError = false);
    void UpdateWorkingData();
    void UpdateClock();
    // Runs once per drawn frame: the ring follows its target.
    void Frame();
    void NeedUpdate();
    void HandleBattery(const GadgetElement& el);
    static TestStatus TranslateStatus(DeviceStatus status);

    void GotReasonBT(const QString& _warningCode);
    void ClickedStartNewTest();
    void InvokedNewTest();
    void ClickedAbortTest();
    void StopShowingButton();
    void ClickedAbortConfirmed(); // the abort confirmation's own action
    void ClickedResetWarning();
    void ClickedDenyWarning();
    // Desktop: the error panel's reset, and the start of a prepared (named, Ready) test.
    void ClickedResetErrors();
    void ClickedLaunchTest();
    void ExpandClicked();
    void ShowDetails() { ExpandClicked(); }
    void ExpandOldClicked();
    void BackFromDetails();
    void ClickedLegend(const QString& leg);
    void UpdateAllLegends();
    void ClickedRawData(bool toggle);
    void ClickedShowCharts();
    void ClickedWhatNext();
    // Opens or closes the reasons of the result shown; they stay open across updates of the
    // same device and close when another device is shown.
    void ClickedWhy();
    void ShowSingle();
    void ShowMulti();
    void HideGraphs();
    void HideDebugGraphs();
    void ClearGraphs();
    void HandlePoints(GadgetElement& el);
    void HideUpdatingSign();
    void DisplayFirstScreenWithNoData();
    void MinigridReposition();
    void DelayedRepo();
    void SetDisable();
    void ShowGraphCont();
    void OnSwipe(Swipe direction);
    void EnableGestures();
    void ResetTogglik() {}

    // The element shown; nullptr before the first SetData.
    GadgetElement* Element() const { return _el; }
    const View& GetView() const { return view; }
    const Layout& GetLayout() const { return layout; }
    WhatNextDesktop& WhatNext() { return whatNext; }
    // The warning panel's final confirm button.
    ConfirmButtonScript& WarningConfirm() { return warningConfirm; }
    std::function<void()> viewChanged;

    // State (names as the rest of the application uses them).
    bool isShowRed = true;
    bool isShowYellow = true;
    bool isShowBlue = true;
    bool isShowGreen = true;
    bool isHiding = false;
    bool isFirstLaunch = true;
    double targetCircle = 0;
    double currentCircle = 0;
    bool isUpdating = false;
    bool isDisplayError = false; // phone; the core clears it on a start or an error reset
    QString warningCode;
    bool isShowingDropWarning = false;
    bool currentTermo = false;
    bool currentFirmware = false;
    bool graphLast = false;
    bool isWhatsNext = false;
    bool isMulti = false;
    // Desktop: how long an answered warning waits for the device to leave Warning before
    // its panel asks again (the answer may have been lost).
    static constexpr double kAnswerWaitSeconds = 5.0;

private:
    friend class SelectedDevicePointHandler;
    friend class ThermoChecker;
    friend class FirmwareChecker;

    void Changed();
    QString T(const QString& key) const;
    std::array<bool, 4> ShowFlags() const;
    // What SetData decides from: the element, its test and what the screen shows now.
    SelectedDeviceFacts FactsOf(const GadgetElement& el, const CompletedTests* test,
                                const SelectedIndicators& before);
    // The facts the result area is decided from: the element's status and test alone.
    SelectedDeviceFacts ResultFactsOf(const GadgetElement& el, const CompletedTests* test);
    void ApplyState(const SelectedDeviceState& state);
    void ApplyBattery(const SelectedBattery& battery);
    // NewLegendController.SetupLegends(el, false): which legend items are shown.
    void SetupLegends(const GadgetElement* el);
    void RedrawCharts(const GadgetElement& el);
    // No curves, legends or result lines: what a device without a run to show has.
    void ClearResult();
    // No progress: what a device that is not running shows.
    void ClearProgress();
    // The reasons of the element's result while they are open; worked out again only when the
    // run's points or states changed.
    void FillWhy(const GadgetElement& el);
    void AnswerWarning(int bleCommand, ConfirmType ct);
    // The warning's picture and text, for the phone's answer and the desktop's collector alike.
    void ShowWarningReason(const QString& code, const QString& text);
    // Desktop: keeps an answered warning's panel closed until the device has moved on.
    void HoldAnsweredWarning(const GadgetElement& el);

    ISelectedDeviceHost& host;
    Layout layout;
    View view;
    GadgetElement* _el = nullptr;
    ThermoChecker thermoChecker;
    FirmwareChecker firmwareChecker;
    SelectedDevicePointHandler pointHandler;
    WhatNextDesktop whatNext;
    ConfirmButtonScript warningConfirm;
    // The device whose warning was answered, and when: statuses read before the answer
    // reached it still say Warning, and must not ask the operator again.
    QString answeredWarningOf;
    double answeredAt = 0;
    bool whyOpen = false;
    QString whyInputs; // what the cached reasons were worked out from
    std::vector<ExplanationLine> whyLines;
};

} // namespace Quenrix
