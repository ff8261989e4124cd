#include "app/screens/selected/SelectedDeviceState.h"

#include "analysis/VirusChecker.h"
#include "protocol/Enums.h"
#include "protocol/Errors.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Quenrix {

namespace {

QString Hex(unsigned value)
{
    return QString::number(value, 16).toUpper();
}

// One update's decision, section by section, into `s`.
class Decision {
public:
    explicit Decision(const SelectedDeviceFacts& facts)
        : f(facts), ds(facts.device), test(facts.test), ble(facts.ble)
    {
    }

    SelectedDeviceState Run();

private:
    QString T(const QString& key) const { return f.tr(key); }
    QString HeaderOf(const QString& key) const
    {
        return T(QStringLiteral("status")) + QStringLiteral(": ") + T(key);
    }
    // Names the device's own test; a device without one has nothing to name.
    QString SampleLabel() const
    {
        return T(QStringLiteral("assay id")) + QStringLiteral(": ")
               + (test && !test->cartridgeID.isEmpty() ? test->cartridgeID
                                                       : T(QStringLiteral("Not set")));
    }
    bool HasDebugLine() const;
    void PhoneDebugLine();
    QString CarouselPrefix() const;
    void Indicators();
    void Available();
    void Ready();
    void Running();
    void Finished();
    void Error();
    void Warning();
    void PhoneWarning();

    const SelectedDeviceFacts& f;
    const SDeviceStatus& ds;
    const CompletedTests* test;
    const bool ble;
    SelectedDeviceState s;
};

SelectedDeviceState Decision::Run()
{
    s.result = DecideSelectedResult(f);
    PhoneDebugLine();
    Indicators();
    // Every update starts from no actions offered; the status below grants the ones it allows.
    if (f.layout.hasWarningPanel)
        s.btnDropWarning = false;
    if (f.layout.hasExpandOldData)
        s.btnExpandOldData = false;

    switch (ds.status) {
    case DeviceStatus::Available:
        Available();
        break;
    case DeviceStatus::Ready:
        Ready();
        break;
    case DeviceStatus::InProgress:
        Running();
        break;
    case DeviceStatus::Finished:
        Finished();
        break;
    case DeviceStatus::Error:
        Error();
        break;
    case DeviceStatus::Maintenance:
    case DeviceStatus::FirmwareUpdate:
    case DeviceStatus::Initialization:
        s.header = HeaderOf(QStringLiteral("Busy"));
        if (!ble)
            s.assayId = SampleLabel();
        break;
    case DeviceStatus::Warning:
        Warning();
        break;
    default:
        if (!ble) {
            s.header = HeaderOf(QStringLiteral("status warming up"));
            s.assayId = QString();
        }
        break;
    }

    // The phone names the test by its bare cartridge and puts the carousel's id above the state.
    if (ble) {
        s.assayId =
            test && !test->cartridgeID.isEmpty() ? test->cartridgeID : T(QStringLiteral("Not set"));
        s.header = CarouselPrefix() + QLatin1Char('\n') + s.header;
    }
    s.deviceUid = T(QStringLiteral("device id")) + QStringLiteral(": ") + f.manufacturer;
    return s;
}

bool Decision::HasDebugLine() const
{
    return ble && f.layout.hasDebugLabel && f.debug;
}

void Decision::PhoneDebugLine()
{
    if (!HasDebugLine())
        return;
    const SelectedDebugFacts& debug = *f.debug;
    QString line =
        debug.appVersion + QLatin1Char(' ')
        + (debug.severalDevices ? f.manufacturer : debug.connectedName) + QLatin1Char(' ')
        + (debug.firmware ? QString::number(*debug.firmware) : QString()) + QStringLiteral(" t");
    if (test)
        for (AnalizType type : {test->type1, test->type2, test->type3, test->type4})
            line += QuenrixUtils::GetTypeNumber(type);
    s.debugVersion = line;
}

// Tells the devices of the carousel apart; it comes with the debug line's facts.
QString Decision::CarouselPrefix() const
{
    if (HasDebugLine() && f.debug->severalDevices && !f.manufacturer.isEmpty())
        return QStringLiteral("ID: ") + f.manufacturer;
    return {};
}

// The panels, the curves and the signs beside the battery, before the status has its say.
void Decision::Indicators()
{
    // Only the device's own run draws curves; whatever was shown before does not count.
    s.graphPanel = s.result.curves;

    // The thermo variant never shows the cartridge sign.
    s.noCartridge =
        ds.assayStatus != AssayStatus::Injected && ds.assayStatus != AssayStatus::Ready && !f.termo;
    // The clock runs from the first point; before it the device prepares the sample.
    const bool working = ds.status == DeviceStatus::InProgress;
    s.timer = working && ds.uCntPoints > 0;
    if (f.layout.hasWorkingText)
        s.testIsWorking = T(working && ds.uCntPoints == 0 ? QStringLiteral("Probopodgotovka")
                                                          : QStringLiteral("test is working"));
    // Compared before the battery's say on the cartridge sign, as the row was laid out.
    s.repositionIndicators =
        f.shownBefore != SelectedIndicators{s.timer, s.noCartridge, f.termoSign, f.firmwareWarning};

    s.battery = DecideBattery(ds.uPercentBatteryCharge);
    if (s.battery.low)
        s.noCartridge = false;
}

void Decision::Available()
{
    s.showingDropWarning = false;
    s.header = HeaderOf(QStringLiteral("Available"));
    if (!ble)
        s.assayId =
            T(QStringLiteral("assay id")) + QStringLiteral(": ") + T(QStringLiteral("Not set"));
    s.btnStartNaming = true;
    // The desktop can reopen the device's last run while it waits for the next.
    if (!ble && f.layout.hasExpandOldData && ds.uCntPoints > 1)
        s.btnExpandOldData = true;
}

void Decision::Ready()
{
    s.showingDropWarning = false;
    s.header = HeaderOf(QStringLiteral("Ready"));
    s.btnLaunchTest = true;
    s.btnRename = true;
    if (!ble)
        s.assayId = SampleLabel();
    // Only a named test is started; an unnamed one is named first.
    if (!NamedTest(test, f.tr)) {
        s.btnLaunchTest = false;
        s.btnRename = false;
        s.btnStartNaming = true;
    }
}

void Decision::Running()
{
    s.showingDropWarning = false;
    if (!ble)
        s.assayId = SampleLabel();
    s.header = HeaderOf(QStringLiteral("In progress"));
    s.panelWorking = true;
    s.circleContainer = true;
    s.refreshWorkingData = true;
}

void Decision::Finished()
{
    s.showingDropWarning = false;
    if (!ble)
        s.assayId = SampleLabel();
    // A stopped run ends as Finished on the device; it did not complete.
    s.header = HeaderOf(s.result.run == SelectedRun::Stopped ? QStringLiteral("error aborted")
                                                             : QStringLiteral("Completed"));
    s.panelFinished = true;
    s.refreshWorkingData = true;
    s.circleContainer = true;
    // The new-test button makes a thermo device ready itself, so a finished run offers it.
    if (f.termo)
        s.btnStartNaming = true;
}

void Decision::Error()
{
    s.showingDropWarning = false;
    if (!ble)
        s.assayId = SampleLabel();
    const bool interrupted = HasFlag(ds.Flags, Flag::UserInterrupted);
    QString errorText = T(QString::fromStdString(Errors::GetTag(ds.uLastError)));
    if (!ble)
        errorText += QStringLiteral(" (E:") + Hex(ds.uLastError) + QLatin1Char(')');
    if (interrupted)
        errorText = T(QStringLiteral("error aborted"));

    // The desktop shows the error with its code, and the run's curves so far; without them
    // it offers the run the device still holds.
    if (!ble) {
        if (f.layout.hasExpandOldData && ds.uCntPoints > 1 && !s.graphPanel)
            s.btnExpandOldData = true;
        s.header = HeaderOf(QStringLiteral("Error")) + QLatin1Char('\n') + errorText;
        s.btnError = true;
        s.errorHelp =
            T(interrupted ? QStringLiteral("error help stopped") : ErrorHelpKey(ds.uLastError));
        s.btnResetErrors = true;
        s.refreshWorkingData = true;
        return;
    }
    // The phone shows an error only when asked to; otherwise it resets it and offers a new test.
    if (f.displayError) {
        s.header = T(QStringLiteral("status")) + QStringLiteral(": ")
                   + (interrupted ? QString() : T(QStringLiteral("Error"))) + QLatin1Char('\n')
                   + errorText;
        s.btnError = true;
        s.panelFinished = true;
        s.circleContainer = true;
        s.refreshWorkingData = true;
        return;
    }
    s.header = HeaderOf(QStringLiteral("Available"));
    s.btnStartNaming = true;
    s.autoResetErrors = true;
    s.graphPanel = false;
    s.result = {};
}

// The desktop reads the reason from the collector at every update; the phone asks the device
// once per warning and waits for GotReasonBT.
void Decision::Warning()
{
    if (ble) {
        PhoneWarning();
        return;
    }
    s.assayId = SampleLabel();
    s.header = HeaderOf(QStringLiteral("Warning")) + QLatin1Char('\n');
    const std::int16_t reason = f.warningReason.value_or(-1);
    if (reason == -1) {
        s.header += T(QStringLiteral("Loading"));
    } else {
        QString code = QStringLiteral("W") + Hex(static_cast<std::uint16_t>(reason));
        // With the manual puncture step the sticker warning asks for the hole instead.
        if (code == QLatin1String("W303") && f.manualPuncture)
            code = QStringLiteral("W303h");
        s.warningReason = WarningReasonText(code, f.tr);
        s.header += *s.warningReason;
        s.warningCode = code;
    }
    if (f.layout.hasWarningPanel)
        s.btnDropWarning = true;
}

void Decision::PhoneWarning()
{
    if (!f.layout.hasWarningPanel)
        return;
    s.btnDropWarning = true;
    if (f.showingDropWarning)
        return;
    s.hideCharts = true;
    s.showingDropWarning = true;
    s.requestWarning = T(QStringLiteral("Loading"));
}

} // namespace

SelectedBattery DecideBattery(int percent)
{
    SelectedBattery battery;
    const int p = std::min(percent, 100);
    battery.height = static_cast<int>(std::floor(p / 100.0 * 1000.0));
    battery.text = QString::number(p) + QLatin1Char('%');
    battery.low = p <= 20;
    battery.colour = SelectedDeviceHelpers::SetColorElem(p > 50   ? QStringLiteral("green")
                                                         : p > 20 ? QStringLiteral("yellow")
                                                                  : QStringLiteral("red"));
    return battery;
}

QString ErrorHelpKey(int errorCode)
{
    const int unit = (errorCode >> 8) & 0xFF;
    if (Errors::GetTag(errorCode) == "ErrorUnknown" || unit < 1 || unit > 11)
        return QStringLiteral("error help unknown");
    return QStringLiteral("error help %1").arg(unit);
}

QString WarningReasonText(const QString& code, const Translator& tr)
{
    static const QStringList worded{QStringLiteral("W301"), QStringLiteral("W302"),
                                    QStringLiteral("W303"), QStringLiteral("W303h"),
                                    QStringLiteral("W304")};
    if (worded.contains(code))
        return tr(code);
    return tr(QStringLiteral("warning unknown reason")).arg(code);
}

bool NamedTest(const CompletedTests* test, const Translator& tr)
{
    return test && !test->cartridgeID.isEmpty()
           && test->cartridgeID != tr(QStringLiteral("Not set"));
}

SelectedResult DecideSelectedResult(const SelectedDeviceFacts& f)
{
    SelectedResult r;
    const SDeviceStatus& ds = f.device;
    const CompletedTests* test = f.test;
    const bool runState = ds.status == DeviceStatus::InProgress
                          || ds.status == DeviceStatus::Finished
                          || ds.status == DeviceStatus::Error;
    if (!runState || !test)
        return r;
    // The device flags a stop when it ends the run; the record knows it from the stop command.
    if (ds.status == DeviceStatus::InProgress && !HasFlag(ds.Flags, Flag::UserInterrupted)
        && test->status != TestStatus::user_aborted) {
        r.run = SelectedRun::Running;
    } else {
        const RunEnd end = EndedRunOf(ds, test);
        r.run = end == RunEnd::Aborted ? SelectedRun::Stopped
                : end == RunEnd::Error ? SelectedRun::Failed
                                       : SelectedRun::Finished;
    }
    r.curves =
        ds.uCntPoints > 2 && test->sample && test->sample->Points && !test->sample->Points->empty();
    if (!r.curves)
        return r;

    const Sample& sample = *test->sample;
    const std::array<AnalizType, 4> types{test->type1, test->type2, test->type3, test->type4};
    // A cut-off run has no result per channel either: its legends name the targets only.
    const bool verdict = r.run == SelectedRun::Running || r.run == SelectedRun::Finished;
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (types[i] == AnalizType::none)
            continue;
        r.legends[i] = SelectedDeviceHelpers::SetTypeNameLabel(types[i], f.tr);
        if (verdict && !f.ble)
            r.legends[i] = SelectedDevicePointHandler::LegendOf(
                types[i], c,
                QStringLiteral(" - ")
                    + SelectedDeviceHelpers::GetResultByEnum(sample.States[i], SampleState::None,
                                                             types[i], f.ble, f.tr),
                sample, r.legends[i], f.ble);
    }

    if (r.run == SelectedRun::Stopped) {
        r.text = f.tr(QStringLiteral("Run stopped: partial curves"));
        return r;
    }
    if (r.run == SelectedRun::Failed) {
        r.text = f.tr(QStringLiteral("Run failed: partial curves"));
        return r;
    }
    const Verdict v =
        DetermineVerdict(&sample, QuenrixUtils::ChannelTypesOf(*test), f.isThreeCovidNew);
    const QString lines = SelectedDeviceHelpers::DetectedLines(v.detected, f.tr);
    const QString result = f.tr(QStringLiteral("_result"));
    const bool empty = v.detected.empty();
    if (r.run == SelectedRun::Running) {
        // A positive can be announced before the run ends; nothing else can.
        if (!empty)
            r.text = result + QLatin1Char('\n') + lines + f.tr(QStringLiteral("finalPlus"));
        return r;
    }
    if (!f.ble) {
        if (empty && v.isValid)
            r.text = result + QStringLiteral("\n\n") + f.tr(QStringLiteral("finalMinus"));
        else if (empty)
            r.text = result + QStringLiteral("\n\n") + f.tr(QStringLiteral("covid19invalid"))
                     + QLatin1Char('\n') + f.tr(QStringLiteral("final Invalid"));
        else
            r.text = result + QStringLiteral("\n\n") + lines + QLatin1Char('\n')
                     + f.tr(QStringLiteral("finalPlus"));
    } else if (empty) {
        r.text =
            result + QLatin1Char('\n')
            + f.tr(v.isValid ? QStringLiteral("finalMinus") : QStringLiteral("covid19invalid"));
    } else {
        r.text = result + QLatin1Char('\n') + lines + f.tr(QStringLiteral("finalPlus"));
    }
    return r;
}

SelectedDeviceState DecideSelectedDevice(const SelectedDeviceFacts& facts)
{
    return Decision(facts).Run();
}

} // namespace Quenrix
