#pragma once

#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"
#include "protocol/Records.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the selected-device screen shows for one status update of its device, decided from the
// update alone: SelectedDeviceDesktop::SetData gathers the facts, applies the state to its view,
// runs the actions the state asks for and publishes. No host, no clock, no widgets.
namespace Quenrix {

// The four signs beside the battery; a change moves the row's grid.
struct SelectedIndicators {
    bool timer = false;
    bool noCartridge = false;
    bool termoSign = false;
    bool firmwareWarning = false;
    friend bool operator==(const SelectedIndicators&, const SelectedIndicators&) = default;
};

// The battery frame of a charge in percent.
struct SelectedBattery {
    int height = 0; // 0..1000
    QString text;
    bool low = false; // the red label; it also hides the no-cartridge sign
    std::optional<RgbColour> colour;
};

// The phone's debug line: what the host tells of the app and the device.
struct SelectedDebugFacts {
    QString appVersion;
    QString connectedName;
    std::optional<int> firmware;
    bool severalDevices = false;
};

struct SelectedDeviceFacts {
    SDeviceStatus device;
    const CompletedTests* test = nullptr; // the device's current test, if any
    bool ble = false;
    SelectedDeviceDesktop::Layout layout;
    Translator tr;
    QString manufacturer; // the device's name as the fleet knows it
    // The phone's debug facts; absent when the layout has no debug line or the host failed.
    std::optional<SelectedDebugFacts> debug;
    bool displayError = false; // phone: an error is shown rather than reset
    // The two checks that ran before (desktop): a thermo device shows its temperature.
    bool termo = false;
    bool termoSign = false;
    bool firmwareWarning = false;
    SelectedIndicators shownBefore;
    bool graphPanelShown = false;
    bool showingDropWarning = false; // phone: the warning panel already asked the device
    // Desktop warning: the collector's reason, -1 while it is being fetched.
    std::optional<std::int16_t> warningReason;
    bool manualPuncture = false; // the manual setting with the puncture step
    int isThreeCovidNew = 0;     // the three-covid rule of the verdict
};

// How the device's run stands, as its result area tells it.
enum class SelectedRun {
    None,     // no run to show: idle, busy, warning, or no curves yet
    Running,  // curves so far; a positive may be announced early
    Finished, // the verdict
    Stopped,  // the operator stopped it: partial curves, no verdict
    Failed,   // a device error ended it: partial curves, no verdict
};

// The result area and the curves, from the device's own status and test alone.
struct SelectedResult {
    SelectedRun run = SelectedRun::None;
    bool curves = false;            // the test's own curves are drawn
    std::array<QString, 4> legends; // red, yellow, blue, green; all empty without curves
    QString text;                   // the verdict lines, the partial-curves note, or nothing
};

struct SelectedDeviceState {
    QString header;
    QString assayId;
    QString deviceUid;
    std::optional<QString> debugVersion;
    bool panelInitial = true;
    bool panelWorking = false;
    bool panelFinished = false;
    bool graphPanel = false;
    bool noCartridge = false;
    bool timer = false;
    std::optional<QString> testIsWorking;
    SelectedBattery battery;
    bool btnStartNaming = false;
    bool btnRename = false;
    bool btnLaunchTest = false;
    bool btnError = false;
    // Desktop: an error names what to do about it and offers its reset.
    QString errorHelp;
    bool btnResetErrors = false;
    // nullopt where the layout lacks the part, or the state leaves it as it is.
    std::optional<bool> btnDropWarning;
    std::optional<bool> btnExpandOldData;
    bool circleContainer = false;
    std::optional<bool> showingDropWarning;
    std::optional<QString> warningCode;
    // Desktop: the warning's reason in words, once the collector has it.
    std::optional<QString> warningReason;
    bool hideCharts = false;
    // What SetData does besides showing.
    bool repositionIndicators = false;
    bool refreshWorkingData = false;
    bool autoResetErrors = false;
    // Phone: ask the device for its warning, then show this text until the answer comes.
    std::optional<QString> requestWarning;
    SelectedResult result;
};

SelectedBattery DecideBattery(int percent);
// What the operator is told to do about a device error: by the unit in its high byte.
QString ErrorHelpKey(int errorCode);
// A warning code ("W303", "W303h") in words; a reason without words of its own says its code.
QString WarningReasonText(const QString& code, const Translator& tr);
// Whether a prepared test carries the name a run needs before it can start.
bool NamedTest(const CompletedTests* test, const Translator& tr);
// Reads the device status, the test, the setting, the translator and the three-covid rule.
SelectedResult DecideSelectedResult(const SelectedDeviceFacts& facts);
SelectedDeviceState DecideSelectedDevice(const SelectedDeviceFacts& facts);

} // namespace Quenrix
