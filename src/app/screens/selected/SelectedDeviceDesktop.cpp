/*
 * Drives the screen of one selected device and publishes what to show in a View that widgets read
 * on viewChanged. SetData is the main path: it clears what the last update left, brings the test
 * record in line with the device, gathers facts, lets DecideSelectedDevice choose, has ApplyState
 * write the outcome and then runs the follow-up actions. UpdateWorkingData fills progress and
 * curves from the element kept in _el, and clicks and delayed tasks change the same View. The
 * tasks run on the host's scheduler under fixed names and have to be cancelled before the screen
 * goes away. Two small presenters, a timed confirmation button and a two-panel guide, are owned by
 * the screen.
 */
#include "app/screens/selected/SelectedDeviceDesktop.h"

#include "app/cluster/GadgetElement.h"
#include "app/screens/selected/SelectedDeviceState.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/audit/AuditTrail.h"
#include "records/codes/WizardCodeParser.h"
#include "records/exports/TestCloner.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <cmath>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcSelected, "quenrix.screens.selected")

namespace Quenrix {

namespace {

// Tasks are started and cancelled by these names, and the destructor lists each of them. A new
// task has to be added there too, because its callback captures `this`.
const QString kClockTask = QStringLiteral("SelectedDevice.UpdateClock");
const QString kMinigridTask = QStringLiteral("SelectedDevice.MinigridReposition");
const QString kDelayedRepoTask = QStringLiteral("SelectedDevice.DelayedRepo");
const QString kDisableTask = QStringLiteral("SelectedDevice.SetDisable");
const QString kAbortHideTask = QStringLiteral("SelectedDevice.StopShowingButton");
const QString kNewTestTask = QStringLiteral("SelectedDevice.InvokedNewTest");
const QString kGraphContTask = QStringLiteral("SelectedDevice.ShowGraphCont");
const QString kChartsRefreshTask = QStringLiteral("SelectedDevice.ChartsRefresh");
const QString kWarningConfirmTask = QStringLiteral("SelectedDevice.WarningConfirm");

constexpr double kRepositionDelay = 0.1;
constexpr double kNewTestDelay = 0.6;
constexpr double kAbortShownSeconds = 4.0;
constexpr double kGraphContDelay = 0.3;
constexpr double kChartsRefreshDelay = 2.0;
// Below this the ring is where it should be; stops the easing from running forever.
constexpr double kRingEpsilon = 0.0005;

// Pads to at least two digits: 7 gives "07", while 123 stays "123", so large hour counts are not
// cut.
QString TwoDigits(long long value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool HasSampleWithPoints(const CompletedTests& test)
{
    return test.sample && test.sample->Points && !test.sample->Points->empty();
}

// The device's current test record follows what the device reports: its state, and each
// channel's verdict as 2 positive, 1 negative, 0 anything else.
void FollowDevice(CompletedTests& test, const SDeviceStatus& ds)
{
    // How a run ended stays the run's: the device reports a stopped run as Finished (and is
    // still running until the stop arrives), and goes back to Available after a failure,
    // while the saved files and the details read this. Only a new run moves an ended one on.
    const TestStatus s = test.status;
    // Example: a failed run whose device is back at Available stays error and becomes
    // progress_connected once the device reports InProgress. A status of user_aborted is not
    // replaced here even then.
    const bool ended = s == TestStatus::error || s == TestStatus::completed;
    if (s != TestStatus::user_aborted && !(ended && ds.status != DeviceStatus::InProgress))
        test.status = SelectedDeviceDesktop::TranslateStatus(ds.status);
    // Starts from zeros, so a test without a sample gets four cleared verdicts instead of keeping
    // earlier ones.
    std::array<int, 4> res{0, 0, 0, 0};
    if (test.sample)
        for (int c = 0; c < 4; ++c) {
            const SampleState state = test.sample->States[c];
            res[c] = state == SampleState::Positive ? 2 : state == SampleState::Negative ? 1 : 0;
        }
    test.res1 = res[0];
    test.res2 = res[1];
    test.res3 = res[2];
    test.res4 = res[3];
}

} // namespace

// ConfirmButtonScript

ConfirmButtonScript::ConfirmButtonScript(Scheduler& scheduler, QString taskName)
    : timers(scheduler), task(std::move(taskName))
{
}

// Offers the confirming button for kShownSeconds. The pending hide is cancelled first, so the time
// counts from the latest click.
void ConfirmButtonScript::ClickedButton()
{
    timers.Cancel(task);
    view.finalButton = true;
    ++view.scaleInPlays;
    timers.RunOnce(task, kShownSeconds, [this] { HideButton(); });
    Changed();
}

// Runs from the timer and also directly when the confirmation no longer applies. Without the
// cancel, a task left from an earlier click could hide a button opened later.
void ConfirmButtonScript::HideButton()
{
    timers.Cancel(task);
    view.finalButton = false;
    Changed();
}

void ConfirmButtonScript::Changed()
{
    if (viewChanged)
        viewChanged();
}

// WhatNextDesktop

WhatNextDesktop::WhatNextDesktop(std::function<void()> closed) : onClosed(std::move(closed))
{
}

// Restarts at the first panel. An indx of 0 stands for panel1 and 1 for panel2; a step past either
// end closes the guide.
void WhatNextDesktop::Show()
{
    indx = 0;
    view = View{true, true, false};
    Changed();
}

void WhatNextDesktop::Hide()
{
    Close();
}

// From panel1 the index goes from 0 to 1 and the panels swap; from panel2 it reaches 2 and the
// guide closes.
void WhatNextDesktop::ClickedNext()
{
    qCInfo(lcSelected) << "ClickedNext at WhatNextDesltop";
    ++indx;
    if (indx == 1) {
        view.panel1 = false;
        view.panel2 = true;
    }
    // Close publishes the change itself, hence the return before the Changed() below.
    if (indx >= 2) {
        Close();
        return;
    }
    Changed();
}

// From panel2 the index falls from 1 to 0 and panel1 returns; from panel1 it falls to -1 and the
// guide closes.
void WhatNextDesktop::ClickedBack()
{
    --indx;
    if (indx == 0) {
        view.panel1 = true;
        view.panel2 = false;
    }
    if (indx <= -1) {
        Close();
        return;
    }
    Changed();
}

void WhatNextDesktop::ClickedClose()
{
    Close();
}

// The owner's callback runs before viewChanged, so the screen's isWhatsNext is already false when
// the widgets are told.
void WhatNextDesktop::Close()
{
    view.shown = false;
    if (onClosed)
        onClosed();
    Changed();
}

void WhatNextDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

// SelectedDeviceDesktop

SelectedDeviceDesktop::SelectedDeviceDesktop(ISelectedDeviceHost& screenHost, Layout screenLayout)
    : host(screenHost), layout(screenLayout), whatNext([this] { isWhatsNext = false; }),
      warningConfirm(screenHost.Timers(), kWarningConfirmTask)
{
}

// The scheduler is the host's and its tasks capture `this`, so one left pending would run on a
// destroyed object. The confirmation's task is included although warningConfirm starts it.
SelectedDeviceDesktop::~SelectedDeviceDesktop()
{
    Scheduler& timers = host.Timers();
    for (const QString& task :
         {kClockTask, kMinigridTask, kDelayedRepoTask, kDisableTask, kAbortHideTask, kNewTestTask,
          kGraphContTask, kChartsRefreshTask, kWarningConfirmTask})
        timers.Cancel(task);
}

void SelectedDeviceDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

QString SelectedDeviceDesktop::T(const QString& key) const
{
    return host.Translate(key);
}

// Ordered by channel, 0 red to 3 green; callers index the result by channel.
std::array<bool, 4> SelectedDeviceDesktop::ShowFlags() const
{
    return {isShowRed, isShowYellow, isShowBlue, isShowGreen};
}

void SelectedDeviceDesktop::Init()
{
    if (layout.hasMultiMobileContainer)
        view.multiMobileContainer = false;
    view.circleContainer = false;
    // Makes the next Show put its grid layout off by kRepositionDelay instead of doing it at once.
    isFirstLaunch = true;
    view.singleTab = true;
    view.multiTab = false;
    view.graphPanel = false;
    ++view.gridRepositions;
    ++view.toplevelGridRepositions;
    view.resultText.clear();
    if (!host.IsBluetooth()) {
        // An aspect of 1.8 gives 336, 1.6 gives 404 and 1.5 gives 435. On Bluetooth the graph
        // position is left as it is.
        const double aspect = host.ScreenAspect();
        if (aspect >= 1.7777778)
            view.graphX = 336;
        else
            view.graphX = aspect < 1.54 ? 435 : 404;
        view.graphY = -93;
        view.graphZ = 0;
    }
    // Fills the label at once instead of after the first second. The repeating task goes on while
    // the screen is hidden; the destructor is what cancels it.
    UpdateClock();
    host.Timers().RunEvery(kClockTask, 1.0, [this] { UpdateClock(); });
    Changed();
}

// Returns the signs, ring and abort button to neutral and switches all four curves on, so a
// channel turned off during one visit is drawn again at the next. The device's own data comes
// through SetData.
void SelectedDeviceDesktop::Show()
{
    qCInfo(lcSelected) << "::::: Show Selected device desktop";
    if (host.IsBluetooth()) {
        view.noCartridge = false;
        view.circleContainer = false;
    }
    view.firmwareWarning = false;
    view.termoSign = false;
    currentFirmware = false;
    currentTermo = false;
    targetCircle = currentCircle = 0;
    view.ringFill = 0;
    isShowRed = isShowYellow = isShowBlue = isShowGreen = true;
    view.curveShown = {true, true, true, true};
    isHiding = false;
    view.circlePercent = QStringLiteral("0%");
    view.timeLeft.clear();
    view.graphCont = true;
    view.areYouSureButton = false;
    Scheduler& timers = host.Timers();
    timers.Cancel(kAbortHideTask);
    view.rawToggle = ChartRawFlag::isRaw;
    // Hide leaves SetDisable pending during the fade. If the screen reopens within that time, the
    // late call would set view.active back to false.
    timers.Cancel(kDisableTask);
    view.active = true;
    view.shown = true;
    ++view.legendGridRepositions;
    if (isFirstLaunch) {
        timers.RunOnce(kDelayedRepoTask, kRepositionDelay, [this] { DelayedRepo(); });
        isFirstLaunch = false;
    } else {
        ++view.gridRepositions;
        ++view.toplevelGridRepositions;
    }
    Changed();
}

void SelectedDeviceDesktop::Hide()
{
    // With Bluetooth and a single connected device the screen stays up and nothing changes.
    // Otherwise the menu battery goes to 100, since the level it showed was that of the device on
    // this screen.
    if (host.IsBluetooth()) {
        if (!host.SeveralDevices() && host.SingleDeviceConnected())
            return;
        host.SetMenuBattery(100);
    }
    // A second call during the fade, or one on an inactive screen, does nothing, so the fade time
    // is not started over.
    if (isHiding || !view.active)
        return;
    isHiding = true;
    view.graphPanel = false;
    ++view.toplevelGridRepositions;
    view.shown = false;
    Scheduler& timers = host.Timers();
    // view.shown drops at once, but view.active stays set until the fade is over: with a fade of
    // 0.5 s SetDisable is due after 0.6 s. Frame and OnSwipe still act until then.
    timers.RunOnce(kDisableTask, layout.fadeSeconds + 0.1, [this] { SetDisable(); });
    view.areYouSureButton = false;
    timers.Cancel(kAbortHideTask);
    Changed();
}

// The mapping cannot be reversed: three device states become busy, and Warning is stored as
// available. Code that has to know about a warning must read the device status, not the test
// record.
TestStatus SelectedDeviceDesktop::TranslateStatus(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::Initialization:
        return TestStatus::busy;
    case DeviceStatus::Available:
        return TestStatus::available;
    case DeviceStatus::Ready:
        return TestStatus::ready;
    case DeviceStatus::InProgress:
        return TestStatus::progress_connected;
    case DeviceStatus::Finished:
        return TestStatus::completed;
    case DeviceStatus::Error:
        return TestStatus::error;
    case DeviceStatus::Maintenance:
    case DeviceStatus::FirmwareUpdate:
        return TestStatus::busy;
    default:
        return TestStatus::available; // Warning and anything newer
    }
}

// Rebuilds the screen for one update of `el`. The order matters: the old content is cleared first,
// the test record is updated before the decision reads it, and the curves come after ApplyState,
// because ClearResult would wipe them and UpdateWorkingData may still switch the graph panel off.
void SelectedDeviceDesktop::SetData(GadgetElement* el, bool _isDisplayError)
{
    const bool ble = host.IsBluetooth();
    UpdateClock();
    // Nothing to show; the desktop would otherwise read through a null element as well.
    if (!el)
        return;
    if (ble)
        host.SetMenuBattery(el->deviceStatus.uPercentBatteryCharge);
    // A call with false does not clear the flag, so one request to display errors holds for later
    // updates too.
    if (_isDisplayError)
        isDisplayError = true;
    // The update that follows a command (an answer to a warning, the closed wizard) may still
    // carry the old state: it is swallowed while the updating panel shows.
    if (view.panelUpdating) {
        // NeedUpdate sets both flags. The first update after it clears isUpdating and is dropped;
        // the second finds isUpdating false, takes the updating panel down and is shown.
        if (isUpdating) {
            isUpdating = false;
            Changed();
            return;
        }
        view.panelUpdating = false;
    }

    // Everything below is rebuilt from this element alone: nothing of the device shown before
    // (its curves, legends, verdict or progress) may stay.
    view.header.clear();
    // False for the very first element, since _el is still null; its ring then eases up from where
    // it stands.
    const bool otherElement = _el && el != _el;
    if (otherElement)
        whyOpen = false;
    // Has to be read before ClearResult switches the panel off. The comparison at the end of the
    // method uses it to tell whether the top-level grid moves.
    graphLast = view.graphPanel;
    ClearResult();
    ClearProgress();
    _el = el;
    // The clock above still read the element shown before; a newly selected device shows its
    // own elapsed time at once rather than at the next tick.
    UpdateClock();
    const TestPtr test = el->CurTest();
    if (test)
        FollowDevice(*test, el->deviceStatus);

    // The signs as shown before, to tell whether their row moves; then the desktop's two
    // checks, whose verdicts the decision takes.
    const SelectedIndicators before{view.timer, view.noCartridge, view.termoSign,
                                    view.firmwareWarning};
    // On Bluetooth neither check runs, and FactsOf passes on the termo and firmware values as they
    // stand.
    if (!ble) {
        thermoChecker.Check(*this, *el);
        firmwareChecker.Check(*this, *el);
    }
    const SelectedDeviceState state = DecideSelectedDevice(FactsOf(*el, test.get(), before));
    ApplyState(state);

    // The actions the state asks for, once it is shown (the working data reads its graph
    // panel). The phone's warning request goes out before its Loading text is put up.
    if (state.repositionIndicators)
        host.Timers().RunOnce(kMinigridTask, kRepositionDelay, [this] { MinigridReposition(); });
    if (state.refreshWorkingData)
        UpdateWorkingData();
    // Another device's ring does not ease into this one's: it shows this one's at once.
    if (otherElement && warningConfirm.GetView().finalButton)
        warningConfirm.HideButton();
    // By now targetCircle is either the value UpdateWorkingData computed or the 0 that
    // ClearProgress left.
    if (otherElement) {
        currentCircle = targetCircle;
        view.ringFill = currentCircle;
    }
    if (state.autoResetErrors)
        host.AutoResetErrorsBT();
    // The default picture stands in until ShowWarningReason gets a code with a picture of its own.
    // A confirmation that is still open is closed, since it was opened before this request.
    if (state.requestWarning) {
        host.GetWarningBT(el->nAddress);
        view.warningReason = *state.requestWarning;
        view.imgDefault = true;
        view.imgCartridge = false;
        view.imgSticker = false;
        warningConfirm.HideButton();
    }
    // Has to follow ApplyState, which would overwrite both the header note and the hidden button.
    if (!ble)
        HoldAnsweredWarning(*el);
    if (!ble && el->deviceStatus.status == DeviceStatus::Warning)
        qCInfo(lcSelected).noquote()
            << "Got warning code = " + warningCode
                   + (state.warningCode ? QStringLiteral(": ") + view.header : QString());
    if (view.graphPanel != graphLast)
        ++view.toplevelGridRepositions;
    Changed();
}

// Collects what the decision reads into one value. The test pointer is borrowed from the caller
// and the translator captures this screen, so the facts are meant for immediate use and not for
// keeping.
SelectedDeviceFacts SelectedDeviceDesktop::FactsOf(const GadgetElement& el,
                                                   const CompletedTests* test,
                                                   const SelectedIndicators& before)
{
    SelectedDeviceFacts facts;
    facts.device = el.deviceStatus;
    facts.test = test;
    facts.ble = host.IsBluetooth();
    facts.layout = layout;
    facts.tr = [this](const QString& key) { return T(key); };
    facts.manufacturer = host.GetManuf(el.uid);
    if (facts.ble && layout.hasDebugLabel) {
        // If one of these host queries throws, the assignment does not happen: the debug facts
        // stay unset and the rest of the screen is still built.
        try {
            facts.debug = SelectedDebugFacts{host.AppVersion(), host.ConnectedDeviceName(),
                                             host.FirmwareOf(el.uid), host.SeveralDevices()};
        } catch (const std::exception&) {
            qCWarning(lcSelected) << "Cant display debug data onscreen";
        }
    }
    facts.displayError = isDisplayError;
    facts.termo = currentTermo;
    facts.termoSign = view.termoSign;
    facts.firmwareWarning = view.firmwareWarning;
    facts.shownBefore = before;
    facts.graphPanelShown = view.graphPanel;
    facts.showingDropWarning = isShowingDropWarning;
    facts.isThreeCovidNew = host.Store().basicParamsData.isThreeCovidNew;
    // On Bluetooth the reason is not looked up here; SetData requests it with GetWarningBT once
    // the state asks for that.
    if (!facts.ble && el.deviceStatus.status == DeviceStatus::Warning) {
        // Asking the collector queues a fetch of a reason it does not have yet.
        facts.warningReason = host.WarningReason(el);
        const BasicParamsData& params = host.Store().basicParamsData;
        facts.manualPuncture = params.isManual && params.isPuncture;
    }
    return facts;
}

// A smaller set than FactsOf gives, for asking about the run's result alone. It does not ask for a
// warning reason, so a click on the charts queues no fetch.
SelectedDeviceFacts SelectedDeviceDesktop::ResultFactsOf(const GadgetElement& el,
                                                         const CompletedTests* test)
{
    SelectedDeviceFacts facts;
    facts.device = el.deviceStatus;
    facts.test = test;
    facts.ble = host.IsBluetooth();
    facts.tr = [this](const QString& key) { return T(key); };
    facts.isThreeCovidNew = host.Store().basicParamsData.isThreeCovidNew;
    return facts;
}

// Plain fields are overwritten on each update. The optional ones, such as testIsWorking or
// btnDropWarning, are written only when the decision set them, so an unset one leaves the value
// already on screen.
void SelectedDeviceDesktop::ApplyState(const SelectedDeviceState& state)
{
    view.header = state.header;
    view.assayId = state.assayId;
    view.deviceUid = state.deviceUid;
    if (state.debugVersion)
        view.debugVersion = *state.debugVersion;
    view.panelInitial = state.panelInitial;
    view.panelWorking = state.panelWorking;
    view.panelFinished = state.panelFinished;
    view.graphPanel = state.graphPanel;
    view.timer = state.timer;
    if (state.testIsWorking)
        view.testIsWorking = *state.testIsWorking;
    ApplyBattery(state.battery);
    view.noCartridge = state.noCartridge;
    view.btnStartNaming = state.btnStartNaming;
    view.btnRename = state.btnRename;
    view.btnLaunchTest = state.btnLaunchTest;
    view.btnError = state.btnError;
    view.btnResetErrors = state.btnResetErrors;
    view.errorHelp = state.errorHelp;
    if (state.btnDropWarning)
        view.btnDropWarning = *state.btnDropWarning;
    if (state.btnExpandOldData)
        view.btnExpandOldData = *state.btnExpandOldData;
    view.circleContainer = state.circleContainer;
    if (state.showingDropWarning)
        isShowingDropWarning = *state.showingDropWarning;
    if (state.warningCode)
        warningCode = *state.warningCode;
    // The reason goes up only together with its code, which picks the picture. Failing that, the
    // desktop shows the Loading text when the state asks for the drop button.
    if (state.warningReason && state.warningCode)
        ShowWarningReason(*state.warningCode, *state.warningReason);
    else if (!host.IsBluetooth() && state.btnDropWarning.value_or(false))
        view.warningReason = T(QStringLiteral("Loading"));
    // A state can close the charts but not open them; opening is left to ClickedShowCharts.
    if (state.hideCharts)
        view.chartsContainer = false;
}

void SelectedDeviceDesktop::ApplyBattery(const SelectedBattery& battery)
{
    view.batteryHeight = battery.height;
    view.batteryText = battery.text;
    view.redLabel = battery.low;
    // Without a colour in the decision the former text and border colours stay.
    if (battery.colour) {
        view.batteryColour = *battery.colour;
        view.batteryBorderColour = *battery.colour;
    }
}

// Applies the battery decision on its own, without a full SetData. A low battery also takes the
// no-cartridge sign down.
void SelectedDeviceDesktop::HandleBattery(const GadgetElement& el)
{
    const SelectedBattery battery = DecideBattery(el.deviceStatus.uPercentBatteryCharge);
    ApplyBattery(battery);
    if (battery.low)
        view.noCartridge = false;
}

// Shows the time since the test's start stamp, with hours in front once there is a full one: 59 s
// gives 00:59 and 3725 s gives 01:02:05. Without a test, or before the first point, it reads
// 00:00.
void SelectedDeviceDesktop::UpdateClock()
{
    const TestPtr test = _el ? _el->CurTest() : TestPtr{};
    QString text = QStringLiteral("00:00");
    if (test && _el->deviceStatus.uCntPoints != 0) {
        // A start stamp ahead of this clock counts as just started.
        const auto elapsed = std::max<long long>(
            0, static_cast<long long>(std::floor(host.UnixNow())) - test->timeDateUnix);
        const long long hours = elapsed / 3600;
        text = TwoDigits(elapsed / 60 % 60) + QLatin1Char(':') + TwoDigits(elapsed % 60);
        if (hours > 0)
            text = TwoDigits(hours) + QLatin1Char(':') + text;
    }
    // Publishing only on a change keeps the tick of each second from redrawing a label that stands
    // still.
    if (text != view.timerLabel) {
        view.timerLabel = text;
        Changed();
    }
}

// Called by SetData and again by clicks that change how the curves are drawn, so it works from the
// stored _el. With no element or no test it leaves the view untouched.
void SelectedDeviceDesktop::UpdateWorkingData()
{
    if (!_el)
        return;
    const TestPtr test = _el->CurTest();
    if (!test) {
        qCInfo(lcSelected) << "::: UpdateWorkingData _el.curTest = null";
        return;
    }
    // From here on, readers of the shared store see this test as the current one, even before it
    // has points.
    host.Store().progress.currentTest = test;
    const SDeviceStatus& ds = _el->deviceStatus;
    const bool ble = host.IsBluetooth();

    const double total = test->ampTime * 60.0;
    // uPercentComplete counts tenths of a percent: 455 is 45.5 %, and the ring's target becomes
    // 0.455. With an ampTime of 40 the total is 2400 s, of which 1092 s are done; the remaining
    // 1308 s are 21.8 minutes, shown as 21.
    const double percent = ds.uPercentComplete / 10.0;
    const double elapsed = std::floor(total / 100.0 * percent);
    long long minutes = static_cast<long long>(std::floor((total - elapsed) / 60.0));
    // Less than two minutes, a zero or negative rest included, reads as one, so the label does not
    // count down to 0.
    if (minutes < 2)
        minutes = 1;
    if (ds.uCntPoints != 0) {
        // Numbers ending in 1 except 11 take the singular text, as in Russian: 21 uses the first
        // key, while 11 and 22 use the second.
        const bool singular =
            minutes == 1 || minutes == 21 || minutes == 31 || minutes == 41 || minutes == 51;
        view.timeLeft =
            QStringLiteral("~") + QString::number(minutes) + QLatin1Char(' ')
            + T(singular ? QStringLiteral("one minute left") : QStringLiteral("min left"));
    } else {
        view.timeLeft = ble ? QString() : T(QStringLiteral("Probopodgotovka"));
    }
    if (ds.status == DeviceStatus::Finished)
        view.timeLeft.clear();

    view.percent = QString::number(percent) + QStringLiteral("% ") + T(QStringLiteral("completed"));
    if (layout.hasRing)
        view.circlePercent = QString::number(percent) + QStringLiteral("% ");
    targetCircle = ds.uPercentComplete / 1000.0;
    // Rounded down to a whole unit: a maxProgressbar of 300 at 45.5 % gives 136.
    view.progressWidth = static_cast<int>(std::floor(layout.maxProgressbar * percent / 100.0));

    // One or two points count as nothing to draw. ClearResult then also switches off the graph
    // panel that ApplyState may just have turned on.
    if (ds.uCntPoints > 2) {
        view.timeAxisPoints = ds.uCntPoints;
        // When the phone's element has a point counter of 0, the number of rows in the sample sets
        // the axis length instead of the device's count.
        if (ble && _el->cntPoints == 0) {
            if (HasSampleWithPoints(*test))
                view.timeAxisPoints = static_cast<int>(test->sample->Points->size());
            else if (!test->sample)
                qCInfo(lcSelected) << ":::deb 5 UWD _el.curTest.sample = null";
        }
        view.timeAxis = TimeAxis::SetTime(view.timeAxisPoints);
        HandlePoints(*_el);
    } else {
        ClearResult();
    }
    Changed();
}

// A click counts only while the button is offered. whyOpen survives further updates of the same
// device, and SetData closes it when another one is shown.
void SelectedDeviceDesktop::ClickedWhy()
{
    if (!_el || !view.whyButton)
        return;
    whyOpen = !whyOpen;
    FillWhy(*_el);
    Changed();
}

// The explanation is cached under a key built from the device, start time, status, rule, number of
// rows and channel states, and is worked out again only when that key changes. A new input of
// ExplainTestLines has to enter the key too, or old lines would stay. Rendering runs on each call,
// so the lines follow the current language.
void SelectedDeviceDesktop::FillWhy(const GadgetElement& el)
{
    view.whyShown = whyOpen && view.whyButton;
    view.whyButtonKey = view.whyShown ? QStringLiteral("why.hide") : WhyThisResultKey();
    view.whyText.clear();
    const TestPtr& test = el.CurTest();
    if (!view.whyShown || !test)
        return;
    const int rule = host.Store().basicParamsData.isThreeCovidNew;
    QString inputs = el.uid + u'/' + QString::number(test->timeDateUnix) + u'/'
                     + QString::number(static_cast<int>(test->status)) + u'/'
                     + QString::number(rule);
    if (test->sample) {
        inputs += u'/' + QString::number(test->sample->Points ? test->sample->Points->size() : 0);
        for (SampleState state : test->sample->States)
            inputs += QString::number(static_cast<int>(state));
    }
    if (inputs != whyInputs) {
        whyLines = ExplainTestLines(*test, rule, kRunSmoother);
        whyInputs = inputs;
    }
    view.whyText = RenderLines(
        whyLines, [this](const QString& key) { return T(key); }, QStringLiteral("      "));
}

// Empties what shows a run's outcome but keeps whyOpen and the cached lines, so an explanation the
// user opened can be filled in again for the same device.
void SelectedDeviceDesktop::ClearResult()
{
    view.whyButton = false;
    view.whyShown = false;
    view.whyText.clear();
    view.graphPanel = false;
    view.resultText.clear();
    view.legends = {};
    view.legendShown = {true, true, false, false};
    view.curves.reset();
    view.curveInput = {};
    view.thresholdShown = false;
    view.ymax.clear();
    view.timeAxis.reset();
    view.timeAxisPoints = 0;
    // Clearing counts as a redraw too, since the curves on screen have changed.
    ++view.curveRedraws;
}

// Only the ring's target drops to 0. currentCircle keeps its value, so the ring of the same device
// goes on from where it is instead of starting over at each update.
void SelectedDeviceDesktop::ClearProgress()
{
    view.timeLeft.clear();
    view.percent.clear();
    view.circlePercent = QStringLiteral("0%");
    view.progressWidth = 0;
    targetCircle = 0;
}

void SelectedDeviceDesktop::HandlePoints(GadgetElement& el)
{
    pointHandler.HandlePoints(*this, el);
}

// Builds the curves and publishes them together with the input they came from. Without a test or
// sample it returns early and whatever the view holds stays.
void SelectedDeviceDesktop::RedrawCharts(const GadgetElement& el)
{
    const TestPtr& test = el.CurTest();
    if (!test || !test->sample)
        return;
    CurveSetInput input;
    input.points = test->sample->Points ? &*test->sample->Points : nullptr;
    input.cntPoints = 0;
    input.shown = ShowFlags();
    input.channelNone = {test->type1 == AnalizType::none, test->type2 == AnalizType::none,
                         test->type3 == AnalizType::none, test->type4 == AnalizType::none};
    input.emptyNoneChannels = true;
    input.isRaw = ChartRawFlag::isRaw;
    input.smoothingAlgorithm = host.Store().basicParamsData.curSmoothAlg;
    input.threshold = test->treshhold;
    // Has to run while input.points is still set; the pointer is dropped only for the published
    // copy.
    view.curves = BuildCurveSet(input);
    // The published input must not point into the test, which may go away before the view.
    input.points = nullptr;
    view.curveInput = input;
    view.thresholdShown = input.smoothingAlgorithm == 0;
    view.ymax = QString::number(static_cast<long long>(std::floor(view.curves->scaleMax)));
    view.timeAxis = view.curves->axis;
    ++view.curveRedraws;
}

// One step of the ring's easing, a twentieth of the remaining way per call: from 0 towards 0.4 it
// reaches 0.02, then 0.039. Closer than kRingEpsilon it takes the target's exact value, which is
// what lets the equality test at the top stop the work.
void SelectedDeviceDesktop::Frame()
{
    if (!view.active || !layout.hasRing || currentCircle == targetCircle)
        return;
    currentCircle += (targetCircle - currentCircle) * 0.05;
    if (std::abs(targetCircle - currentCircle) < kRingEpsilon)
        currentCircle = targetCircle;
    view.ringFill = currentCircle;
    Changed();
}

// The three panels go off here and return through ApplyState once SetData lets an update through.
void SelectedDeviceDesktop::NeedUpdate()
{
    isUpdating = true;
    view.panelUpdating = true;
    view.panelInitial = false;
    view.panelWorking = false;
    view.panelFinished = false;
    Changed();
}

// W303 has a second text under W303h, used when the parameters say both manual and puncture.
// ShowWarningReason still receives the code as it arrived, so warningCode carries no suffix.
void SelectedDeviceDesktop::GotReasonBT(const QString& _warningCode)
{
    const BasicParamsData& params = host.Store().basicParamsData;
    const bool hole = _warningCode == QLatin1String("W303") && params.isManual && params.isPuncture;
    ShowWarningReason(_warningCode,
                      WarningReasonText(hole ? QStringLiteral("W303h") : _warningCode,
                                        [this](const QString& key) { return T(key); }));
    Changed();
}

// W301, W302 and W304 bring up the cartridge picture, W303 and W303h the sticker. Any other code
// changes the text only and leaves the picture that is already up.
void SelectedDeviceDesktop::ShowWarningReason(const QString& code, const QString& text)
{
    warningCode = code;
    const bool cartridge = code == QLatin1String("W301") || code == QLatin1String("W302")
                           || code == QLatin1String("W304");
    const bool sticker = code == QLatin1String("W303") || code == QLatin1String("W303h");
    if (cartridge || sticker) {
        view.imgDefault = false;
        view.imgCartridge = cartridge;
        view.imgSticker = sticker;
    }
    view.warningReason = text;
}

// With currentTermo set, SetReady goes out first, and a device that reads Finished gets 0.6 s
// before InvokedNewTest opens the new test. In the other cases it opens at once.
void SelectedDeviceDesktop::ClickedStartNewTest()
{
    if (currentTermo) {
        host.SetReady(_el);
        if (_el && _el->deviceStatus.status == DeviceStatus::Finished) {
            host.Timers().RunOnce(kNewTestTask, kNewTestDelay, [this] { InvokedNewTest(); });
            return;
        }
    }
    host.OpenNewTest();
}

void SelectedDeviceDesktop::InvokedNewTest()
{
    host.OpenNewTest();
}

// This press stops nothing yet: it offers the confirming button for 4 s, and ClickedAbortConfirmed
// is what sends the stop.
void SelectedDeviceDesktop::ClickedAbortTest()
{
    view.areYouSureButton = true;
    ++view.areYouSureWidenPlays;
    host.Timers().RunOnce(kAbortHideTask, kAbortShownSeconds, [this] { StopShowingButton(); });
    Changed();
}

// The cancel matters when this runs before the timer is due; the late task would otherwise count a
// second abortButtonPlays.
void SelectedDeviceDesktop::StopShowingButton()
{
    host.Timers().Cancel(kAbortHideTask);
    view.areYouSureButton = false;
    ++view.abortButtonPlays;
    Changed();
}

void SelectedDeviceDesktop::ClickedAbortConfirmed()
{
    if (_el)
        host.StopTestDirect(*_el);
}

// Both answers end here. On Bluetooth the command number is sent and the updating panel covers the
// wait; on the desktop the ConfirmType is sent, and the device and time are noted for
// HoldAnsweredWarning. The drop button goes off first, so the same warning is not offered for a
// second answer meanwhile.
void SelectedDeviceDesktop::AnswerWarning(int bleCommand, ConfirmType ct)
{
    view.btnDropWarning = false;
    isShowingDropWarning = false;
    // Recorded before the command goes out, under the current test when there is one and otherwise
    // under the device.
    if (_el)
        AuditTrail::Record(
            AuditAction::kWarningConfirmed,
            _el->CurTest() ? AuditTrail::TestObject(*_el->CurTest())
                           : AuditTrail::DeviceObject(_el->uid),
            {},
            {{QStringLiteral("answer"),
              ct == ConfirmType::Refuse ? QStringLiteral("refuse") : QStringLiteral("proceed")}});
    if (host.IsBluetooth()) {
        NeedUpdate();
        if (_el)
            host.ConfirmBT(_el->nAddress, bleCommand);
    } else if (_el) {
        // Noted before host.Confirm, so an update that arrives during that call already finds the
        // warning marked as answered.
        answeredWarningOf = _el->uid;
        answeredAt = host.Timers().Now();
        warningConfirm.HideButton();
        host.Confirm(*_el, ct);
    }
    Changed();
}

// Bridges the time between the answer and the device leaving Warning, while updates still carry
// the old warning. The drop button stays hidden and the header gets a note until the status
// changes or kAnswerWaitSeconds have passed. After that the mark is dropped and the button stays
// as ApplyState set it, so the operator can answer again.
void SelectedDeviceDesktop::HoldAnsweredWarning(const GadgetElement& el)
{
    if (el.deviceStatus.status != DeviceStatus::Warning) {
        // A confirmation left open belongs to the warning it was opened for.
        if (warningConfirm.GetView().finalButton)
            warningConfirm.HideButton();
        // Compared by uid because another device may be on screen by now; its update must not end
        // the wait of the one that was answered.
        if (el.uid == answeredWarningOf)
            answeredWarningOf.clear();
        return;
    }
    if (el.uid != answeredWarningOf)
        return;
    if (host.Timers().Now() - answeredAt >= kAnswerWaitSeconds) {
        answeredWarningOf.clear();
        return;
    }
    view.btnDropWarning = false;
    // The note does not pile up over several updates, because ApplyState writes the header afresh
    // before each call.
    view.header +=
        QStringLiteral(" (") + T(QStringLiteral("warning answer sent")) + QLatin1Char(')');
}

// Over Bluetooth the answer travels as a number, 0 to proceed and 1 to refuse; the desktop uses
// the ConfirmType.
void SelectedDeviceDesktop::ClickedResetWarning()
{
    AnswerWarning(0, ConfirmType::Proceed);
}

void SelectedDeviceDesktop::ClickedDenyWarning()
{
    AnswerWarning(1, ConfirmType::Refuse);
}

void SelectedDeviceDesktop::ClickedResetErrors()
{
    // One press resets once: the button is back only if the next update still shows the error.
    if (!_el || !view.btnResetErrors || _el->deviceStatus.status != DeviceStatus::Error)
        return;
    view.btnResetErrors = false;
    host.ResetErrors(*_el);
    Changed();
}

void SelectedDeviceDesktop::ClickedLaunchTest()
{
    if (!_el || !view.btnLaunchTest)
        return;
    // One press starts once: the button is back only if the next update still shows Ready.
    view.btnLaunchTest = false;
    host.StartPreparedTest();
    Changed();
}

void SelectedDeviceDesktop::ExpandClicked()
{
    // Switched off while the details are up; BackFromDetails turns it on again after a short
    // delay.
    view.graphCont = false;
    Changed();
    const TestPtr test = _el ? _el->CurTest() : TestPtr{};
    if (!test)
        return;
    test->errorCode = _el->deviceStatus.uLastError;
    // FollowDevice stores a running test as progress_connected. The details get in_progress
    // instead, until the next SetData writes the other value back.
    if (_el->deviceStatus.status == DeviceStatus::InProgress)
        test->status = TestStatus::in_progress;
    host.ShowDetails(test);
}

// Shows the run described by the device's stored info. It works on a clone, so the stored time, ID
// and targets go to the details without altering the device's current test. An element without
// sinfo still opens, with the cloned data as it is.
void SelectedDeviceDesktop::ExpandOldClicked()
{
    view.graphCont = false;
    Changed();
    GadgetElement* el = host.SingleSelected();
    if (!el || !el->CurTest() || !HasSampleWithPoints(*el->CurTest()))
        return;
    auto clone = std::make_shared<CompletedTests>(TestCloner::CloneTest(
        *el->CurTest(), host.LoggedInUserName(),
        [this] { return static_cast<std::int64_t>(host.UnixNow()); },
        [](const QString& line) { qCInfo(lcSelected).noquote() << line; }));
    if (el->sinfo) {
        const SNvmInfo& nvm = *el->sinfo;
        // NUL characters are stripped from the stored ID, so that cartridgeID and the barcode hold
        // only its text.
        const QString id = QuenrixUtils::WithoutNuls(QString::fromStdU16String(nvm.ID));
        clone->timeDateUnix = static_cast<int>(nvm.TimeUTC);
        clone->cartridgeID = id;
        if (clone->sample)
            clone->sample->Barcode = id.toStdString();
        if (!nvm.QrCode.empty()) {
            WizardCodeParser parser;
            const MainDataStorage& store = host.Store();
            parser.Init(store.basicCodes, store.basicParamsData.isManual);
            WizardSelectedPreset preset;
            // A code that does not parse leaves the clone as the device ran it, rather than
            // with the empty targets of a failed parse.
            if (parser.ParseCode(QString::fromStdString(nvm.QrCode), preset)) {
                // Has to come before the sample's channels are set, since those are derived from
                // the clone's four types.
                TakePreset(*clone, preset);
                if (clone->sample)
                    clone->sample->Channels = {QuenrixUtils::AnalizTypeToSampleParam(clone->type1),
                                               QuenrixUtils::AnalizTypeToSampleParam(clone->type2),
                                               QuenrixUtils::AnalizTypeToSampleParam(clone->type3),
                                               QuenrixUtils::AnalizTypeToSampleParam(clone->type4)};
            } else {
                qCWarning(lcSelected).noquote()
                    << "Stored test code does not parse: " + QString::fromStdString(nvm.QrCode);
            }
        }
    }
    host.ShowDetails(clone);
}

// The raw mark is taken from the shared flag again, because the multi-device view can change that
// flag as well. The graph follows 0.3 s later through ShowGraphCont.
void SelectedDeviceDesktop::BackFromDetails()
{
    if (!host.IsBluetooth()) {
        view.markAlpha = ChartRawFlag::isRaw ? 1.0 : 0.0;
        view.markScale = 1.0;
    }
    host.Timers().RunOnce(kGraphContTask, kGraphContDelay, [this] { ShowGraphCont(); });
    Changed();
}

void SelectedDeviceDesktop::ClickedLegend(const QString& leg)
{
    qCInfo(lcSelected).noquote() << "clicked leg = " + leg;
    // The two arrays run in parallel by channel, and view.curveShown has to follow the flag it
    // mirrors. An unknown colour word toggles nothing, though the legends and data are still
    // refreshed.
    bool* flags[4] = {&isShowRed, &isShowYellow, &isShowBlue, &isShowGreen};
    static const QString colours[4] = {QStringLiteral("red"), QStringLiteral("yellow"),
                                       QStringLiteral("blue"), QStringLiteral("green")};
    for (int c = 0; c < 4; ++c) {
        if (leg == colours[c]) {
            *flags[c] = !*flags[c];
            view.curveShown[c] = *flags[c];
        }
    }
    UpdateAllLegends();
    // The flags must be final by now: RedrawCharts reads them through ShowFlags.
    UpdateWorkingData();
    Changed();
}

void SelectedDeviceDesktop::UpdateAllLegends()
{
    const std::array<bool, 4> flags = ShowFlags();
    for (int c = 0; c < 4; ++c)
        view.legendOpacity[c] = flags[c] ? 1.0 : 0.3;
    Changed();
}

// The flag is shared with the multi-device view, so the choice holds there too from its next
// redraw.
void SelectedDeviceDesktop::ClickedRawData(bool toggle)
{
    view.rawToggle = toggle;
    ChartRawFlag::isRaw = toggle;
    UpdateWorkingData();
    Changed();
}

// A channel without a target gets no legend. With no element or no test the first two are shown,
// the same default that ClearResult sets.
void SelectedDeviceDesktop::SetupLegends(const GadgetElement* el)
{
    const TestPtr test = el ? el->CurTest() : TestPtr{};
    if (test)
        view.legendShown = {test->type1 != AnalizType::none, test->type2 != AnalizType::none,
                            test->type3 != AnalizType::none, test->type4 != AnalizType::none};
    else
        view.legendShown = {true, true, false, false};
    ++view.legendGridRepositions;
}

// Toggles the charts container on layouts that have one. Legends and the no-points label are
// refreshed on each click, whether it opens or closes the charts.
void SelectedDeviceDesktop::ClickedShowCharts()
{
    if (layout.hasChartsContainer) {
        SetupLegends(_el);
        const TestPtr test = _el ? _el->CurTest() : TestPtr{};
        if (test) {
            const Translator tr = [this](const QString& key) { return T(key); };
            // A stopped or failed run has no Cq to show.
            const SelectedRun run = DecideSelectedResult(ResultFactsOf(*_el, test.get())).run;
            const bool cq = run == SelectedRun::Running || run == SelectedRun::Finished;
            const std::array<AnalizType, 4> types{test->type1, test->type2, test->type3,
                                                  test->type4};
            for (int c = 0; c < 4; ++c) {
                QString label = SelectedDeviceHelpers::SetTypeNameLabel(types[c], tr);
                // On Bluetooth the label of a running or finished run ends in the Cq in minutes,
                // such as " - 17". A time that comes to 0 minutes is left out.
                if (cq && host.IsBluetooth() && test->sample) {
                    const auto& time = test->sample->ThresholdTimes[c];
                    if (time && CqMinutes(*time) != 0)
                        label += QStringLiteral(" - ") + QString::number(CqMinutes(*time));
                }
                view.legends[c] = label;
            }
        }
        if (layout.hasNoPointsLabel) {
            // The axis, the maximum and the graph appear together or give way to the no-points
            // label. The limit of more than two points is the one UpdateWorkingData uses.
            const bool drawable = _el && _el->deviceStatus.uCntPoints > 2 && test && test->sample;
            view.timeAxisShown = drawable;
            view.ymaxShown = drawable;
            view.graphPartShown = drawable;
            view.noPointsLabel = !drawable;
        }
        // Opening needs the basic main menu, neither details nor options in front, and a single
        // selected device. Points are requested first; the data is drawn at once and again after 2
        // s, so points that arrive in between appear.
        if (view.chartsContainer) {
            view.chartsContainer = false;
        } else if (!host.DetailsShown() && !host.OptionsShown() && host.MainMenuBasic()) {
            if (GadgetElement* single = host.SingleSelected()) {
                host.CollectPoints(*single);
                view.chartsContainer = true;
                UpdateWorkingData();
                host.Timers().RunOnce(kChartsRefreshTask, kChartsRefreshDelay,
                                      [this] { UpdateWorkingData(); });
            }
        }
        Changed();
    }
    // With the details open, the same click also toggles the charts there. The block above can
    // then close this screen's container but not open it.
    if (host.DetailsShown())
        host.ToggleDetailsCharts();
}

// Until the guide closes, isWhatsNext sends swipes to it instead of to the device list.
void SelectedDeviceDesktop::ClickedWhatNext()
{
    qCInfo(lcSelected) << "Display what's next";
    whatNext.Show();
    view.chartsContainer = false;
    isWhatsNext = true;
    Changed();
}

// The host is told on each call, while the tabs and the raw mark change only when the single tab
// was not open yet.
void SelectedDeviceDesktop::ShowSingle()
{
    isMulti = false;
    host.SetMultiChart(false);
    if (!view.singleTab) {
        view.singleTab = true;
        if (!host.IsBluetooth()) {
            view.markAlpha = ChartRawFlag::isRaw ? 1.0 : 0.0;
            view.markScale = 1.0;
        }
        view.multiTab = false;
    }
    Changed();
}

void SelectedDeviceDesktop::ShowMulti()
{
    isMulti = true;
    host.SetMultiChart(true);
    if (!view.multiTab) {
        view.multiTab = true;
        view.singleTab = false;
    }
    Changed();
}

void SelectedDeviceDesktop::HideGraphs()
{
    if (view.chartsContainer) {
        view.chartsContainer = false;
        Changed();
    }
}

void SelectedDeviceDesktop::HideDebugGraphs()
{
    HideGraphs();
}

// Publishes an empty curve set with a hidden threshold, where ClearResult leaves the view with no
// set at all.
void SelectedDeviceDesktop::ClearGraphs()
{
    CurveSet empty;
    empty.threshold.visible = false;
    view.curves = empty;
    view.thresholdShown = false;
    Changed();
}

void SelectedDeviceDesktop::HideUpdatingSign()
{
    if (view.globalUpdateSign) {
        view.globalUpdateSign = false;
        Changed();
    }
}

void SelectedDeviceDesktop::DisplayFirstScreenWithNoData()
{
    view.panelInitial = true;
    view.panelWorking = false;
    view.btnStartNaming = true;
    view.circleContainer = false;
    Changed();
}

// Counts the inner grid only; DelayedRepo, used for the first Show, counts the top-level grid as
// well.
void SelectedDeviceDesktop::MinigridReposition()
{
    ++view.gridRepositions;
    Changed();
}

void SelectedDeviceDesktop::DelayedRepo()
{
    ++view.gridRepositions;
    ++view.toplevelGridRepositions;
    Changed();
}

// Ends the fade that Hide began. Clearing isHiding lets a later Hide take effect again.
void SelectedDeviceDesktop::SetDisable()
{
    host.Timers().Cancel(kDisableTask);
    view.active = false;
    isHiding = false;
    Changed();
}

void SelectedDeviceDesktop::ShowGraphCont()
{
    view.graphCont = true;
    Changed();
}

void SelectedDeviceDesktop::EnableGestures()
{
    qCInfo(lcSelected) << "::::: Enabling gestures at Selected Device Desktop";
}

// With the guide open, left and right page through it and a vertical swipe closes it. Otherwise,
// with several devices, left and right move between them and a vertical swipe deselects all; with
// one device the swipe changes nothing.
void SelectedDeviceDesktop::OnSwipe(Swipe direction)
{
    if (!view.active)
        return;
    // The guide's own view decides: a flag left set after it closed would send the swipe to a
    // guide that is not on screen.
    if (isWhatsNext && !whatNext.GetView().shown)
        isWhatsNext = false;
    host.SwipeDetectionOff();
    if (isWhatsNext) {
        qCInfo(lcSelected) << "isWhatsNext = true!";
        switch (direction) {
        case Swipe::Left:
            whatNext.ClickedNext();
            break;
        case Swipe::Right:
            whatNext.ClickedBack();
            break;
        case Swipe::Up:
        case Swipe::Down:
            isWhatsNext = false;
            whatNext.Hide();
            break;
        }
        Changed();
        return;
    }
    if (!host.SeveralDevices())
        return;
    switch (direction) {
    // The content follows the finger, so a swipe to the left scrolls the devices to the right.
    case Swipe::Left:
        host.ScrollRight();
        ++view.singlePanelFadeIns;
        break;
    case Swipe::Right:
        host.ScrollLeft();
        ++view.singlePanelFadeIns;
        break;
    case Swipe::Up:
    case Swipe::Down:
        isWhatsNext = false;
        host.DeselectAll();
        break;
    }
    Changed();
}

} // namespace Quenrix
