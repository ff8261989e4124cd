#include "app/screens/selected/SelectedDeviceState.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Quenrix;

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one stands
// outside the unnamed namespace, next to the global QString. With it a failed comparison prints
// the quoted text, in which a leading line break or a missing space can be seen.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One status update of the device "M7" with the test "C-1" (covid and IPC), as SetData would
// gather it: 80% battery, the cartridge in, nothing shown before. With `sample` the test holds
// five rows of points with the covid channel `covid` (Cq 14) and the IPC channel positive.
struct In {
    DeviceStatus status = DeviceStatus::Available;
    // The device's own count, independent of the sample: the test body gives a sample five rows of
    // points whatever stands here. Rows that set `covid` therefore also set 5, to keep the two in
    // step.
    int points = 0;
    // Injected and Ready raise no cartridge sign; Used and Rejected do, unless a low battery or
    // the thermo input keeps it away.
    AssayStatus assay = AssayStatus::Injected;
    // Narrowed to eight bits on its way into the facts, so keep it within 0 to 255. Values above
    // 100 are allowed on purpose: 150 has to come out as 100%.
    int battery = 80;
    // UserInterrupted turns both a Finished and an Error status into a stopped run, with the
    // aborted text in the header.
    Flag flags = Flag::None;
    // Selects the phone's side of the decision. The debug facts are filled only when this is set,
    // and the header then starts with a line of its own, empty or "ID: M7", while the assay label
    // loses its "assay id" prefix.
    bool ble = false;
    // Has an effect only together with `ble`, because it travels inside the debug facts.
    bool several = false;
    // Left alone, the layout has its optional parts: rows that don't set it expect real values for
    // the working text, the old-data button and the warning button. Use LayoutWith to take parts
    // away.
    SelectedDeviceDesktop::Layout layout{};
    // Passes a null test to the decision; `cartridge`, `covid` and `testStatus` then no longer
    // matter.
    bool noTest = false;
    // Two values count as unnamed: the empty string and, on the phone, the translated placeholder
    // itself, here "T:Not set". Both lead to naming the test instead of launching it.
    QString cartridge = "C-1";
    // Decides what a phone does with an Error status: unset, the screen looks Available and the
    // errors are reset automatically; set, the error is shown and nothing is reset.
    bool displayError = false;
    // Feeds both thermo facts at once. The row that sets it has a Used assay and still expects no
    // cartridge sign.
    bool termo = false;
    // The signs on screen before this update. They are compared with the new ones to decide
    // whether the row of signs has to be laid out again.
    SelectedIndicators before{};
    // Rows that set this expect the graph panel to be hidden all the same, which proves that
    // curves shown earlier do not carry over into the new state.
    bool graphShown = false;
    bool asked = false; // the phone's warning panel asked already
    // The value -1 means that no reason has arrived yet, and the desktop then shows "Loading". It
    // reaches the facts only for a desktop Warning; in other rows it is ignored.
    std::int16_t reason = -1;
    // Changes the wording of reason 0x303 alone, from W303 to W303h; 0x301 stays W301 with the
    // same flag.
    bool puncture = false;
    // No value means a test without a sample, and so no curves, even when `points` says 5.
    std::optional<SampleState> covid{}; // the test's sample
    // The record can mark a run as stopped without help from the device: user_aborted with no flag
    // set gives the same screen as UserInterrupted.
    TestStatus testStatus = TestStatus::started;
};

// What the screen is to show; the defaults are those of the update above.
struct Shown {
    QString header{};
    QString assayId{};
    // No value is expected on the desktop, and also on a phone whose layout lacks the debug label.
    std::optional<QString> debug{};
    bool working = false;
    // Expected for finished runs and also for an error shown on the phone; a desktop error shows
    // neither this panel nor the working one.
    bool finished = false;
    bool graph = false;
    bool noCartridge = false;
    bool timer = false;
    // The text is decided even when nothing runs, hence a default that is not empty. Sample
    // preparation replaces it, and a layout without the working text yields no value.
    std::optional<QString> isWorking = "T:test is working";
    // Ten units for each percent after capping at 100: 80 gives 800, 21 gives 210, and 150 gives
    // 1000.
    int batteryHeight = 800;
    QString batteryText = "80%";
    // The limit is inclusive: 20 is low, 21 is not.
    bool batteryLow = false;
    // The colour of a well charged battery, expected at 80 and at the capped 150; 50 and 21 are
    // yellow, 20 is red.
    RgbColour batteryColour{175, 205, 84};
    // In the Ready rows naming excludes the two buttons below: an unnamed or absent test offers
    // naming alone, a named one offers renaming and launching together.
    bool naming = false;
    bool rename = false;
    bool launch = false;
    bool error = false;
    // Filled on the desktop only. An aborted run gets the "stopped" help although the last error
    // is still 0x101, so the interruption outranks the code.
    QString errorHelp{};
    bool resetErrors = false;
    // Three answers: true shows the button, false hides it, and no value means that the layout has
    // no warning panel to hold it.
    std::optional<bool> dropWarning = false;
    // True takes the desktop, at least two points and no curves on show: Available with 2 points
    // offers the old data, with 1 point it does not, and an error that draws its own curves does
    // not either. No value means the layout has no such button.
    std::optional<bool> expandOld = false;
    bool ring = false;
    // The new state of the phone's "asked already" mark. It is true only in the update that asks,
    // false for available, ready, running, finished and error states, and without a value for the
    // busy, unknown and remaining warning rows.
    std::optional<bool> asked{};
    std::optional<QString> warningCode{};
    std::optional<QString> warningReason{};
    // Goes with the phone's request for the warning and is not repeated once the panel has asked.
    bool hideCharts = false;
    // Follows a change in the signs, not their presence: a cartridge sign that was already shown
    // needs no new layout, one that comes or goes does. The timer of a run with points counts as
    // such a change too.
    bool reposition = false;
    bool workingData = false;
    bool autoReset = false;
    // The text to show while the phone waits for the device's answer. It has a value only in the
    // update that asks, so a repeated Warning sends no second request.
    std::optional<QString> requestWarning{};
    // Stopped and Failed are kept apart: an interruption gives Stopped under both Finished and
    // Error, and an error without the flag gives Failed.
    SelectedRun run = SelectedRun::None;
    QString result{};
    // The number is given only while the run can still have a verdict: a positive shows "T:covid -
    // 14", a negative "T:covid - N/A", and a stopped or failed run just the bare name.
    QString covidLegend{};
};

struct Row {
    // Becomes part of the test's name in GoogleTest, so it must be unique within the table and
    // free of spaces and punctuation.
    const char* name;
    In in;
    Shown out;
};

// Placed in the same namespace as Row so that GoogleTest finds it; otherwise a failure would print
// the row as raw bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

const RgbColour kYellow{192, 255, 0};
const RgbColour kRed{255, 82, 0};
// Made of the version, the device's name, the number 351 and a tail taken from the test. Without a
// test the tail shrinks to "t", and with several devices "M7" takes the place of the name.
const QString kPhoneDebug = "1.2 Quenrix-7 351 t2100";
// Belongs to the code 0x101 that the test body puts into each update; change the two together.
const QString kErrorTag = "T:ErrorNoConnectServomotor";

// Keys with a placeholder keep it, as their translations do.
const Translator kTr = [](const QString& key) {
    // The one key with a placeholder must keep its "%1", or the code would have nowhere to go:
    // reason 1 has to read "T:warning unknown reason W1".
    return "T:" + key + (key == "warning unknown reason" ? " %1" : "");
};

class SelectedDeviceStateTable : public ::testing::TestWithParam<Row> {};

// Compares every listed output in every row, so a field that a row does not mention is still held
// to its default. The checks are EXPECT, not ASSERT: one run reports all the fields that differ.
TEST_P(SelectedDeviceStateTable, Decides)
{
    const In& in = GetParam().in;
    CompletedTests test;
    test.cartridgeID = in.cartridge;
    test.type1 = AnalizType::covid;
    test.type2 = AnalizType::IPC;
    test.status = in.testStatus;
    if (in.covid) {
        Sample sample;
        // The states follow the order of the types above: covid first, as the row gives it, then
        // the IPC. The last two channels have no type assigned here and stay negative.
        sample.States = {*in.covid, SampleState::Positive, SampleState::Negative,
                         SampleState::Negative};
        sample.Points = PointRows(5);
        // Deliberately not a whole number of minutes: 14 * 60 + 50 is 890, or about 14.8 sixties,
        // and the legend must say 14. Rounding up to 15 would therefore fail the test.
        sample.ThresholdTimes[0] = ThresholdTimeAfter(14 * 60 + 50);
        test.sample = sample;
    }

    SelectedDeviceFacts facts;
    facts.device.status = in.status;
    facts.device.uCntPoints = static_cast<std::uint16_t>(in.points);
    facts.device.assayStatus = in.assay;
    facts.device.uPercentBatteryCharge = static_cast<std::uint8_t>(in.battery);
    // Set in healthy updates as well, which shows that a left-over code stays off the screen
    // unless the status is Error. On the desktop it is written in hex, as "E:101".
    facts.device.uLastError = 0x101;
    facts.device.Flags = in.flags;
    // The facts hold a plain pointer to the local test, which has to outlive the decision below.
    facts.test = in.noTest ? nullptr : &test;
    facts.ble = in.ble;
    facts.layout = in.layout;
    facts.tr = kTr;
    facts.manufacturer = "M7";
    if (in.ble)
        facts.debug = SelectedDebugFacts{"1.2", "Quenrix-7", 351, in.several};
    facts.displayError = in.displayError;
    facts.termo = facts.termoSign = in.termo;
    facts.shownBefore = in.before;
    facts.graphPanelShown = in.graphShown;
    facts.showingDropWarning = in.asked;
    // The phone gets no reason here, since it has to ask the device. For a desktop Warning even -1
    // is passed on, so the "Loading" case comes from a reason that is present but not yet known.
    if (!in.ble && in.status == DeviceStatus::Warning)
        facts.warningReason = in.reason;
    facts.manualPuncture = in.puncture;

    const SelectedDeviceState s = DecideSelectedDevice(facts);
    const Shown& out = GetParam().out;
    EXPECT_EQ(s.header, out.header);
    EXPECT_EQ(s.assayId, out.assayId);
    // Expected without a field in Shown, because the device line is the same in each row, on the
    // desktop and on the phone; the initial panel below is treated likewise.
    EXPECT_EQ(s.deviceUid, "T:device id: M7");
    EXPECT_EQ(s.debugVersion, out.debug);
    EXPECT_TRUE(s.panelInitial);
    EXPECT_EQ(s.panelWorking, out.working);
    EXPECT_EQ(s.panelFinished, out.finished);
    EXPECT_EQ(s.graphPanel, out.graph);
    EXPECT_EQ(s.noCartridge, out.noCartridge);
    EXPECT_EQ(s.timer, out.timer);
    EXPECT_EQ(s.testIsWorking, out.isWorking);
    EXPECT_EQ(s.battery.height, out.batteryHeight);
    EXPECT_EQ(s.battery.text, out.batteryText);
    EXPECT_EQ(s.battery.low, out.batteryLow);
    EXPECT_EQ(s.battery.colour, out.batteryColour);
    EXPECT_EQ(s.btnStartNaming, out.naming);
    EXPECT_EQ(s.btnRename, out.rename);
    EXPECT_EQ(s.btnLaunchTest, out.launch);
    EXPECT_EQ(s.btnError, out.error);
    EXPECT_EQ(s.errorHelp, out.errorHelp);
    EXPECT_EQ(s.btnResetErrors, out.resetErrors);
    EXPECT_EQ(s.btnDropWarning, out.dropWarning);
    EXPECT_EQ(s.btnExpandOldData, out.expandOld);
    EXPECT_EQ(s.circleContainer, out.ring);
    EXPECT_EQ(s.showingDropWarning, out.asked);
    EXPECT_EQ(s.warningCode, out.warningCode);
    EXPECT_EQ(s.warningReason, out.warningReason);
    EXPECT_EQ(s.hideCharts, out.hideCharts);
    EXPECT_EQ(s.repositionIndicators, out.reposition);
    EXPECT_EQ(s.refreshWorkingData, out.workingData);
    EXPECT_EQ(s.autoResetErrors, out.autoReset);
    EXPECT_EQ(s.requestWarning, out.requestWarning);
    EXPECT_EQ(s.result.run, out.run);
    // Compared with the same expectation as the graph panel, so the panel cannot open without
    // curves to draw, nor curves be drawn behind a closed panel.
    EXPECT_EQ(s.result.curves, out.graph);
    EXPECT_EQ(s.result.text, out.result);
    EXPECT_EQ(s.result.legends[0], out.covidLegend);
}

using S = DeviceStatus;

// Names the optional parts a layout has. The debug label comes last and defaults to present, as
// just one row needs it gone.
SelectedDeviceDesktop::Layout LayoutWith(bool workingText, bool expandOld, bool warningPanel,
                                         bool debugLabel = true)
{
    SelectedDeviceDesktop::Layout layout{};
    layout.hasWorkingText = workingText;
    layout.hasExpandOldData = expandOld;
    layout.hasWarningPanel = warningPanel;
    layout.hasDebugLabel = debugLabel;
    return layout;
}

// Designated initialisers must keep the order in which In and Shown declare their fields, and a
// field left out takes its default. To add a case, start from the nearest row and write only the
// differences. For example, a battery of 20 with a Used assay expects height 200, red and low, no
// cartridge sign, and yet a new layout of the signs.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectedDeviceStateTable,
    ::testing::Values(
        // Waiting for a test: the desktop offers the device's last run.
        Row{"Available",
            {.status = S::Available, .points = 2},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .naming = true,
             .expandOld = true,
             .asked = false}},
        Row{"AvailableOnePoint",
            {.status = S::Available, .points = 1},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .naming = true,
             .asked = false}},
        Row{"AvailablePhone",
            {.status = S::Available, .points = 2, .ble = true},
            {.header = "\nT:status: T:Available",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .naming = true,
             .asked = false}},
        Row{"AvailablePhoneOfSeveral",
            {.status = S::Available, .ble = true, .several = true},
            {.header = "ID: M7\nT:status: T:Available",
             .assayId = "C-1",
             .debug = "1.2 M7 351 t2100",
             .naming = true,
             .asked = false}},
        Row{"PhoneWithoutDebugLine",
            {.status = S::Available,
             .ble = true,
             .several = true,
             .layout = LayoutWith(true, true, true, false)},
            {.header = "\nT:status: T:Available",
             .assayId = "C-1",
             .naming = true,
             .asked = false}},
        Row{"LayoutWithoutOptionalParts",
            {.status = S::Available, .points = 2, .layout = LayoutWith(false, false, false)},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .isWorking = std::nullopt,
             .naming = true,
             .dropWarning = std::nullopt,
             .expandOld = std::nullopt,
             .asked = false}},

        // Prepared: the phone launches only a named test. No ring: nothing runs.
        Row{"Ready",
            {.status = S::Ready},
            {.header = "T:status: T:Ready",
             .assayId = "T:assay id: C-1",
             .rename = true,
             .launch = true,
             .asked = false}},
        // Nothing to start without a named test: it is named first.
        Row{"ReadyWithoutTest",
            {.status = S::Ready, .noTest = true},
            {.header = "T:status: T:Ready",
             .assayId = "T:assay id: T:Not set",
             .naming = true,
             .asked = false}},
        Row{"ReadyUnnamed",
            {.status = S::Ready, .cartridge = ""},
            {.header = "T:status: T:Ready",
             .assayId = "T:assay id: T:Not set",
             .naming = true,
             .asked = false}},
        Row{"ReadyPhone",
            {.status = S::Ready, .ble = true},
            {.header = "\nT:status: T:Ready",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .rename = true,
             .launch = true,
             .asked = false}},
        Row{"ReadyPhoneUnnamed",
            {.status = S::Ready, .ble = true, .cartridge = ""},
            {.header = "\nT:status: T:Ready",
             .assayId = "T:Not set",
             .debug = kPhoneDebug,
             .naming = true,
             .asked = false}},
        Row{"ReadyPhoneNamedNotSet",
            {.status = S::Ready, .ble = true, .cartridge = "T:Not set"},
            {.header = "\nT:status: T:Ready",
             .assayId = "T:Not set",
             .debug = kPhoneDebug,
             .naming = true,
             .asked = false}},
        Row{"ReadyPhoneWithoutTest",
            {.status = S::Ready, .ble = true, .noTest = true},
            {.header = "\nT:status: T:Ready",
             .assayId = "T:Not set",
             .debug = "1.2 Quenrix-7 351 t",
             .naming = true,
             .asked = false}},

        // Running: without points the device prepares the sample and shows no curves.
        Row{"SamplePreparation",
            {.status = S::InProgress, .graphShown = true},
            {.header = "T:status: T:In progress",
             .assayId = "T:assay id: C-1",
             .working = true,
             .isWorking = "T:Probopodgotovka",
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Running}},
        // A positive may be announced before the run ends.
        Row{"RunningWithPoints",
            {.status = S::InProgress, .points = 5, .covid = SampleState::Positive},
            {.header = "T:status: T:In progress",
             .assayId = "T:assay id: C-1",
             .working = true,
             .graph = true,
             .timer = true,
             .ring = true,
             .asked = false,
             .reposition = true,
             .workingData = true,
             .run = SelectedRun::Running,
             .result = "T:_result\nT:covid19plus\nT:finalPlus",
             .covidLegend = "T:covid - 14"}},
        // The curves shown before were another device's: without a sample there are none.
        Row{"RunningWithoutSample",
            {.status = S::InProgress, .points = 5, .graphShown = true},
            {.header = "T:status: T:In progress",
             .assayId = "T:assay id: C-1",
             .working = true,
             .timer = true,
             .ring = true,
             .asked = false,
             .reposition = true,
             .workingData = true,
             .run = SelectedRun::Running}},
        Row{"RunningPhone",
            {.status = S::InProgress, .points = 5, .ble = true},
            {.header = "\nT:status: T:In progress",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .working = true,
             .timer = true,
             .ring = true,
             .asked = false,
             .reposition = true,
             .workingData = true,
             .run = SelectedRun::Running}},

        // Finished: the working data fills the result area.
        Row{"Finished",
            {.status = S::Finished, .points = 5, .covid = SampleState::Negative},
            {.header = "T:status: T:Completed",
             .assayId = "T:assay id: C-1",
             .finished = true,
             .graph = true,
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Finished,
             .result = "T:_result\n\nT:finalMinus",
             .covidLegend = "T:covid - N/A"}},
        // Stopped by the operator: the device ends it as Finished; aborted, no verdict.
        Row{"StoppedByTheOperator",
            {.status = S::Finished,
             .points = 5,
             .flags = Flag::UserInterrupted,
             .covid = SampleState::Positive},
            {.header = "T:status: T:error aborted",
             .assayId = "T:assay id: C-1",
             .finished = true,
             .graph = true,
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Stopped,
             .result = "T:Run stopped: partial curves",
             .covidLegend = "T:covid"}},
        Row{"StoppedAsTheRecordSays",
            {.status = S::Finished,
             .points = 5,
             .covid = SampleState::Positive,
             .testStatus = TestStatus::user_aborted},
            {.header = "T:status: T:error aborted",
             .assayId = "T:assay id: C-1",
             .finished = true,
             .graph = true,
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Stopped,
             .result = "T:Run stopped: partial curves",
             .covidLegend = "T:covid"}},
        Row{"FinishedThermoWithoutCartridge",
            {.status = S::Finished, .assay = AssayStatus::Used, .termo = true},
            {.header = "T:status: T:Completed",
             .assayId = "T:assay id: C-1",
             .finished = true,
             .naming = true,
             .ring = true,
             .asked = false,
             .reposition = true,
             .workingData = true,
             .run = SelectedRun::Finished}},

        // Errors: the desktop shows the code and the run's own curves so far, never a verdict;
        // the working data runs at every error update, so nothing shown before stays.
        Row{"Error",
            {.status = S::Error, .points = 2},
            {.header = "T:status: T:Error\n" + kErrorTag + " (E:101)",
             .assayId = "T:assay id: C-1",
             .error = true,
             .errorHelp = "T:error help 1",
             .resetErrors = true,
             .expandOld = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Failed}},
        Row{"ErrorWithCurves",
            {.status = S::Error, .points = 5, .covid = SampleState::Positive},
            {.header = "T:status: T:Error\n" + kErrorTag + " (E:101)",
             .assayId = "T:assay id: C-1",
             .graph = true,
             .error = true,
             .errorHelp = "T:error help 1",
             .resetErrors = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Failed,
             .result = "T:Run failed: partial curves",
             .covidLegend = "T:covid"}},
        Row{"ErrorOnePointShowsNoCurves",
            {.status = S::Error, .points = 1, .graphShown = true},
            {.header = "T:status: T:Error\n" + kErrorTag + " (E:101)",
             .assayId = "T:assay id: C-1",
             .error = true,
             .errorHelp = "T:error help 1",
             .resetErrors = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Failed}},
        Row{"ErrorAborted",
            {.status = S::Error, .flags = Flag::UserInterrupted},
            {.header = "T:status: T:Error\nT:error aborted",
             .assayId = "T:assay id: C-1",
             .error = true,
             .errorHelp = "T:error help stopped",
             .resetErrors = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Stopped}},
        Row{"ErrorPhoneResetsItself",
            {.status = S::Error, .ble = true},
            {.header = "\nT:status: T:Available",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .naming = true,
             .asked = false,
             .autoReset = true}},
        // The ring shows this device's progress, through the working data.
        Row{"ErrorPhoneShown",
            {.status = S::Error, .ble = true, .displayError = true},
            {.header = "\nT:status: T:Error\n" + kErrorTag,
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .finished = true,
             .error = true,
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Failed}},
        Row{"ErrorPhoneAborted",
            {.status = S::Error, .flags = Flag::UserInterrupted, .ble = true, .displayError = true},
            {.header = "\nT:status: \nT:error aborted",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .finished = true,
             .error = true,
             .ring = true,
             .asked = false,
             .workingData = true,
             .run = SelectedRun::Stopped}},

        // Busy: the desktop's assay label names this device's test, or nothing.
        Row{"Maintenance",
            {.status = S::Maintenance},
            {.header = "T:status: T:Busy", .assayId = "T:assay id: C-1"}},
        Row{"FirmwareUpdate",
            {.status = S::FirmwareUpdate},
            {.header = "T:status: T:Busy", .assayId = "T:assay id: C-1"}},
        Row{"Initialization",
            {.status = S::Initialization},
            {.header = "T:status: T:Busy", .assayId = "T:assay id: C-1"}},
        Row{"BusyWithoutTest",
            {.status = S::Maintenance, .noTest = true},
            {.header = "T:status: T:Busy", .assayId = "T:assay id: T:Not set"}},
        Row{"UnknownStatus",
            {.status = static_cast<DeviceStatus>(9)},
            {.header = "T:status: T:status warming up", .assayId = ""}},
        Row{"UnknownStatusPhone",
            {.status = static_cast<DeviceStatus>(9), .ble = true},
            {.header = "\n", .assayId = "C-1", .debug = kPhoneDebug}},

        // Warnings: the desktop reads the collector's reason, the phone asks the device once.
        Row{"WarningLoading",
            {.status = S::Warning},
            {.header = "T:status: T:Warning\nT:Loading",
             .assayId = "T:assay id: C-1",
             .dropWarning = true}},
        Row{"WarningSticker",
            {.status = S::Warning, .reason = 0x303},
            {.header = "T:status: T:Warning\nT:W303",
             .assayId = "T:assay id: C-1",
             .dropWarning = true,
             .warningCode = "W303",
             .warningReason = "T:W303"}},
        Row{"WarningPunctureHole",
            {.status = S::Warning, .reason = 0x303, .puncture = true},
            {.header = "T:status: T:Warning\nT:W303h",
             .assayId = "T:assay id: C-1",
             .dropWarning = true,
             .warningCode = "W303h",
             .warningReason = "T:W303h"}},
        Row{"WarningCartridgeWithPuncture",
            {.status = S::Warning, .reason = 0x301, .puncture = true},
            {.header = "T:status: T:Warning\nT:W301",
             .assayId = "T:assay id: C-1",
             .dropWarning = true,
             .warningCode = "W301",
             .warningReason = "T:W301"}},
        // A reason without words of its own says so, with its code, rather than the bare code.
        Row{"WarningUnworded",
            {.status = S::Warning, .reason = 1},
            {.header = "T:status: T:Warning\nT:warning unknown reason W1",
             .assayId = "T:assay id: C-1",
             .dropWarning = true,
             .warningCode = "W1",
             .warningReason = "T:warning unknown reason W1"}},
        Row{"WarningWithoutPanel",
            {.status = S::Warning, .layout = LayoutWith(true, true, false), .reason = 0x302},
            {.header = "T:status: T:Warning\nT:W302",
             .assayId = "T:assay id: C-1",
             .dropWarning = std::nullopt,
             .warningCode = "W302",
             .warningReason = "T:W302"}},
        Row{"WarningPhoneAsks",
            {.status = S::Warning, .ble = true},
            {.header = "\n",
             .assayId = "C-1",
             .debug = kPhoneDebug,
             .dropWarning = true,
             .asked = true,
             .hideCharts = true,
             .requestWarning = "T:Loading"}},
        Row{"WarningPhoneAskedAlready",
            {.status = S::Warning, .ble = true, .asked = true},
            {.header = "\n", .assayId = "C-1", .debug = kPhoneDebug, .dropWarning = true}},
        Row{"WarningPhoneWithoutPanel",
            {.status = S::Warning, .ble = true, .layout = LayoutWith(true, true, false)},
            {.header = "\n", .assayId = "C-1", .debug = kPhoneDebug, .dropWarning = std::nullopt}},

        // The cartridge sign, and the row of signs moving when one comes or goes.
        Row{"NoCartridge",
            {.status = S::Available, .assay = AssayStatus::Used},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .noCartridge = true,
             .naming = true,
             .asked = false,
             .reposition = true}},
        Row{"NoCartridgeShownAlready",
            {.status = S::Available,
             .assay = AssayStatus::Rejected,
             .before = {.noCartridge = true}},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .noCartridge = true,
             .naming = true,
             .asked = false}},
        Row{"CartridgeReady",
            {.status = S::Available, .assay = AssayStatus::Ready, .before = {.noCartridge = true}},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .naming = true,
             .asked = false,
             .reposition = true}},

        // The battery: a low one hides the cartridge sign, after the row was compared.
        Row{"BatteryLowHidesTheCartridgeSign",
            {.status = S::Available, .assay = AssayStatus::Used, .battery = 20},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .batteryHeight = 200,
             .batteryText = "20%",
             .batteryLow = true,
             .batteryColour = kRed,
             .naming = true,
             .asked = false,
             .reposition = true}},
        Row{"Battery21",
            {.status = S::Available, .battery = 21},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .batteryHeight = 210,
             .batteryText = "21%",
             .batteryColour = kYellow,
             .naming = true,
             .asked = false}},
        Row{"Battery50",
            {.status = S::Available, .battery = 50},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .batteryHeight = 500,
             .batteryText = "50%",
             .batteryColour = kYellow,
             .naming = true,
             .asked = false}},
        Row{"BatteryOverfull",
            {.status = S::Available, .battery = 150},
            {.header = "T:status: T:Available",
             .assayId = "T:assay id: T:Not set",
             .batteryHeight = 1000,
             .batteryText = "100%",
             .naming = true,
             .asked = false}}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

} // namespace

namespace {

// The help an error gives follows the unit in its high byte; a code the table does not know
// gets the general advice.
TEST(SelectedDeviceErrorHelp, ByUnit)
{
    // The unit is the code without its last two hex digits, while the key counts in decimal: 0xA01
    // is unit 10. The last line shows the three ways to miss: no unit at all, a known unit with an
    // unlisted code (0x1FF, although 0x101 and 0x10A are found), and a unit past the last one.
    const std::pair<int, const char*> cases[] = {
        {0x101, "error help 1"},   {0x10A, "error help 1"},       {0x203, "error help 2"},
        {0x302, "error help 3"},   {0x401, "error help 4"},       {0x503, "error help 5"},
        {0x601, "error help 6"},   {0x701, "error help 7"},       {0x801, "error help 8"},
        {0x902, "error help 9"},   {0xA01, "error help 10"},      {0xB03, "error help 11"},
        {0, "error help unknown"}, {0x1FF, "error help unknown"}, {0xC01, "error help unknown"},
    };
    // The keys are compared untranslated, so no "T:" appears here. The code is printed in hex on
    // failure, to match the notation of the table.
    for (const auto& [code, key] : cases)
        EXPECT_EQ(ErrorHelpKey(code), QString::fromLatin1(key)) << std::hex << code;
}

} // namespace
