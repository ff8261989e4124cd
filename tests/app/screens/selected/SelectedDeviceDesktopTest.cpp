/*
 * Drives the screen of one selected device through device states, clicks and passing time, and
 * checks the view it publishes and the calls it makes to its host. A test changes the element's
 * status or record, hands it over with SetData and reads the view; nothing is seen before that
 * call. The fake host counts calls, and its manual clock moves only on Advance, so delays are
 * exact. The same screen is tested in a desktop and a phone setting, chosen by `ble`. Two large
 * tables fix what each state shows and that nothing of a previously selected device remains.
 */
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"

#include "app/cluster/GadgetElement.h"
#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"
#include "support/NullGadgetHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

using namespace Quenrix;

namespace {

// Translate marks every key so that the published texts show which key they came from.
class FakeHost : public ISelectedDeviceHost {
public:
    explicit FakeHost(const QString& folder)
        : store({folder, QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
    }

    bool IsBluetooth() const override { return ble; }
    bool SeveralDevices() const override { return several; }
    bool SingleDeviceConnected() const override { return connected; }
    Scheduler& Timers() override { return scheduler; }
    double UnixNow() const override { return scheduler.UnixNow(); }
    double ScreenAspect() const override { return aspect; }
    QString AppVersion() const override { return QStringLiteral("1.2"); }
    QString ConnectedDeviceName() const override { return QStringLiteral("Quenrix-7"); }
    QString Translate(const QString& key) const override { return QStringLiteral("T:") + key; }
    QString GetManuf(const QString& uid) const override { return QStringLiteral("M") + uid; }
    // An absent entry gives nullopt, which means the firmware is unknown and is not the same as
    // version 0. The screen treats the two differently, so tests clear the map to get the unknown
    // case.
    std::optional<int> FirmwareOf(const QString& uid) const override
    {
        auto it = firmware.find(uid);
        return it == firmware.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<int> TypeOf(const QString& uid) const override
    {
        auto it = types.find(uid);
        return it == types.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<QString> FirmwareGenerationOf(const QString&) const override
    {
        return generation;
    }
    MainDataStorage& Store() override { return store; }
    QString LoggedInUserName() const override { return QStringLiteral("op"); }
    std::int16_t WarningReason(const GadgetElement&) override { return reason; }
    void StopTestDirect(GadgetElement&) override { ++stops; }
    void SetReady(GadgetElement*) override { ++readies; }
    void AutoResetErrorsBT() override { ++autoResets; }
    void GetWarningBT(std::uint8_t) override { ++warningRequests; }
    void ConfirmBT(std::uint8_t, int com) override { bleConfirms.push_back(com); }
    void Confirm(const GadgetElement&, ConfirmType ct) override { confirms.push_back(ct); }
    void ResetErrors(GadgetElement&) override { ++errorResets; }
    void StartPreparedTest() override { ++starts; }
    void CollectPoints(GadgetElement&) override { ++collects; }
    void ShowDetails(const TestPtr& test) override { details.push_back(test); }
    void OpenNewTest() override { ++newTests; }
    bool DetailsShown() const override { return false; }
    bool OptionsShown() const override { return false; }
    bool MainMenuBasic() const override { return true; }
    void ToggleDetailsCharts() override {}
    void SetMenuBattery(int percent) override { menuBattery = percent; }
    GadgetElement* SingleSelected() override { return selected; }
    void SetMultiChart(bool) override {}
    void SwipeDetectionOff() override {}
    // Right adds and left subtracts, so `scrolls` is the net movement and not a number of calls:
    // two to the right and one to the left leave 1.
    void ScrollRight() override { ++scrolls; }
    void ScrollLeft() override { --scrolls; }
    void DeselectAll() override { ++deselects; }

    ManualScheduler scheduler;
    MainDataStorage store;
    bool ble = false;
    bool several = false;
    bool connected = true;
    double aspect = 16.0 / 9.0;
    std::map<QString, int> firmware;
    std::map<QString, int> types;
    std::optional<QString> generation;
    // With -1 the screen shows its loading text in place of a reason. A test sets a value such as
    // 0x303 to let the reason arrive.
    std::int16_t reason = -1;
    GadgetElement* selected = nullptr;
    int stops = 0, readies = 0, autoResets = 0, warningRequests = 0, collects = 0;
    // menuBattery starts at -1, a value no battery level has, so a check can tell that the menu
    // was really updated.
    int newTests = 0, menuBattery = -1, scrolls = 0, deselects = 0, errorResets = 0, starts = 0;
    std::vector<int> bleConfirms;
    std::vector<ConfirmType> confirms;
    std::vector<TestPtr> details;
};

// Holds one device, A1, in a quiet state: an injected cartridge, 80 % battery and a firmware
// number, so no sign shows unless a test asks for it. The screen is already initialised and shown
// when a test body starts.
class SelectedDevice : public ::testing::Test {
protected:
    // Show leaves a grid repositioning pending on the scheduler. A test that counts repositionings
    // has to advance the clock past it first.
    SelectedDevice() : host(folder.path()), el(elementHost, false)
    {
        el.uid = QStringLiteral("A1");
        el.deviceStatus.assayStatus = AssayStatus::Injected;
        el.deviceStatus.uPercentBatteryCharge = 80;
        host.firmware[el.uid] = 351;
        screen = std::make_unique<SelectedDeviceDesktop>(host, SelectedDeviceDesktop::Layout{});
        screen->Init();
        screen->Show();
    }

    // The returned pointer and el.CurTest() are the same record, so changing it changes what the
    // next SetData reads. Only types 1 and 2 are set; channels 3 and 4 keep their default and
    // count as unused. Calling it again replaces the record, sample included.
    TestPtr WithTest(int ampTime = 40)
    {
        auto test = std::make_shared<CompletedTests>();
        test->cartridgeID = QStringLiteral("C-1");
        test->ampTime = ampTime;
        test->type1 = AnalizType::covid;
        test->type2 = AnalizType::IPC;
        el.SetCurTest(test);
        return test;
    }

    // A sample of `rows` rows with the given states of channels 0 and 1.
    void WithSample(SampleState covid, SampleState ipc, int rows = 5)
    {
        Sample sample;
        sample.States = {covid, ipc, SampleState::Negative, SampleState::Negative};
        PointRows points(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                points[r][c] = Point{double(r), double(r * (c + 1)), double(r)};
        sample.Points = points;
        sample.ThresholdTimes[0] = ThresholdTimeAfter(14 * 60 + 50);
        el.CurTest()->sample = sample;
    }

    // Changes the element alone. The screen learns of it at the next SetData, and tests use that
    // gap to check what is shown before and after. The point count defaults to 0, so a run with
    // curves must pass it.
    void Status(DeviceStatus status, int points = 0)
    {
        el.deviceStatus.status = status;
        el.deviceStatus.uCntPoints = static_cast<std::uint16_t>(points);
    }

    const SelectedDeviceDesktop::View& View() const { return screen->GetView(); }

    // The order of these members matters. The folder must exist before the host opens its store in
    // it, and elementHost before the element that refers to it. The screen comes last, so it is
    // destroyed first, while the host and the element are still there.
    QTemporaryDir folder;
    FakeHost host;
    NullGadgetHost elementHost;
    GadgetElement el;
    std::unique_ptr<SelectedDeviceDesktop> screen;
};

} // namespace

TEST_F(SelectedDevice, BatteryColoursAndLowBatteryLabel)
{
    const RgbColour green{175, 205, 84}, yellow{192, 255, 0}, red{255, 82, 0};
    struct Case {
        int percent;
        RgbColour colour;
        bool lowLabel;
        bool noCartridge;
    };
    // The cases sit on both sides of the two limits: 51 is green and 50 yellow, 21 is yellow and
    // 20 red. At 20 the low-battery label also takes the place of the no-cartridge sign, although
    // the cartridge is still rejected.
    for (const Case& c : {Case{51, green, false, true}, Case{50, yellow, false, true},
                          Case{21, yellow, false, true}, Case{20, red, true, false}}) {
        SCOPED_TRACE(c.percent);
        el.deviceStatus.assayStatus = AssayStatus::Rejected; // would show the no-cartridge sign
        el.deviceStatus.uPercentBatteryCharge = static_cast<std::uint8_t>(c.percent);
        screen->SetData(&el);
        EXPECT_EQ(View().batteryColour, c.colour);
        EXPECT_EQ(View().batteryBorderColour, c.colour);
        EXPECT_EQ(View().batteryHeight, c.percent * 10);
        EXPECT_EQ(View().batteryText, QString::number(c.percent) + "%");
        EXPECT_EQ(View().redLabel, c.lowLabel);
        EXPECT_EQ(View().noCartridge, c.noCartridge);
    }
}

TEST_F(SelectedDevice, TimeLeftTexts)
{
    WithTest(40);
    struct Case {
        int permille;
        QString text;
    };
    // The rest of a 40-minute run: 500 per mille leaves 20 minutes, 475 leaves 40 × 0.525 = 21.
    // The number 21 takes the same word form as 1. At 999 only 0.04 minutes remain, and the text
    // still says 1, not 0.
    for (const Case& c : {Case{500, "~20 T:min left"}, Case{475, "~21 T:one minute left"},
                          Case{999, "~1 T:one minute left"}}) {
        SCOPED_TRACE(c.permille);
        Status(DeviceStatus::InProgress, 1);
        el.deviceStatus.uPercentComplete = static_cast<std::uint16_t>(c.permille);
        screen->SetData(&el);
        EXPECT_EQ(View().timeLeft, c.text);
    }
    // These read what the last case, 999 per mille, left in the view. The same number appears as
    // text with one decimal, as a width in thousandths and as a ring target between 0 and 1.
    EXPECT_EQ(View().percent, "99.9% T:completed");
    EXPECT_EQ(View().progressWidth, 999);
    EXPECT_DOUBLE_EQ(screen->targetCircle, 0.999);
}

TEST_F(SelectedDevice, InProgressWithoutPointsIsSamplePreparation)
{
    WithTest();
    // Without points the run counts as still preparing: both texts say so and the clock stands at
    // 00:00.
    Status(DeviceStatus::InProgress, 0);
    screen->SetData(&el);
    EXPECT_EQ(View().testIsWorking, "T:Probopodgotovka");
    EXPECT_EQ(View().timeLeft, "T:Probopodgotovka");
    EXPECT_FALSE(View().timer);
    EXPECT_EQ(View().timerLabel, "00:00");

    // Once points come the clock counts from the test's start, every second.
    el.CurTest()->timeDateUnix = static_cast<int>(host.scheduler.UnixNow()) - 3599;
    Status(DeviceStatus::InProgress, 1);
    screen->SetData(&el);
    EXPECT_TRUE(View().timer);
    EXPECT_EQ(View().testIsWorking, "T:test is working");
    EXPECT_EQ(View().timerLabel, "59:59");
    host.scheduler.Advance(1.0);
    EXPECT_EQ(View().timerLabel, "01:00:00");

    // Another device selected shows its own elapsed time at once, not at the next tick.
    GadgetElement other(elementHost, false);
    other.uid = QStringLiteral("B2");
    // The copied status has the same run and point count, so only the start time in the test
    // record tells the two devices apart: 44 seconds against an hour.
    other.deviceStatus = el.deviceStatus;
    auto test = std::make_shared<CompletedTests>();
    test->timeDateUnix = static_cast<int>(host.scheduler.UnixNow()) - 44;
    other.SetCurTest(test);
    screen->SetData(&other);
    EXPECT_EQ(View().timerLabel, "00:44");
    // `other` ends with this test while the screen lives on in the fixture, so the screen is given
    // the fixture's element again first.
    screen->SetData(&el);
}

// One device state and all that the screen shows for it. The eight flags at the end are
// positional, so a new one has to be added in the same place in every row and in the test body.
struct StateRow {
    const char* name;
    bool ble;
    DeviceStatus status;
    int points;
    Flag flags;
    bool displayError;
    QString header;
    bool startNaming, launch, rename, error, finishedPanel, workingPanel, ring, expandOld;
};

class SelectedDeviceStates : public SelectedDevice,
                             public ::testing::WithParamInterface<StateRow> {};

TEST_P(SelectedDeviceStates, HeaderButtonsAndPanels)
{
    const StateRow& row = GetParam();
    host.ble = row.ble;
    WithTest();
    Status(row.status, row.points);
    // The error code is set for every row, so rows without an error also prove that it stays out
    // of their header. The header prints it in hexadecimal: 0x101 becomes E:101.
    el.deviceStatus.uLastError = 0x101;
    el.deviceStatus.Flags = row.flags;
    screen->SetData(&el, row.displayError);
    EXPECT_EQ(View().header, row.header);
    EXPECT_EQ(View().btnStartNaming, row.startNaming);
    EXPECT_EQ(View().btnLaunchTest, row.launch);
    EXPECT_EQ(View().btnRename, row.rename);
    EXPECT_EQ(View().btnError, row.error);
    EXPECT_EQ(View().panelFinished, row.finishedPanel);
    EXPECT_EQ(View().panelWorking, row.workingPanel);
    EXPECT_EQ(View().circleContainer, row.ring);
    EXPECT_EQ(View().btnExpandOldData, row.expandOld);
    // The host marks the uid with an M, so MA1 shows that the label uses the manufacturer's form
    // of the id and not the uid itself.
    EXPECT_EQ(View().deviceUid, "T:device id: MA1");
    // The phone clears a device error by itself, once, unless the caller asked for the error to be
    // shown. The desktop never does so in this table.
    EXPECT_EQ(host.autoResets,
              row.ble && row.status == DeviceStatus::Error && !row.displayError ? 1 : 0);
}

const QString kErr = QStringLiteral("T:ErrorNoConnectServomotor");

// Old data can be expanded from two points on, in Available and Error: one point isn't enough.
// Maintenance, firmware update and initialization share the busy text, and a number outside the
// known ones, 9, gives the warming-up text. On the phone a shown error gets the finished panel and
// the ring, which the desktop doesn't give it, and its header has no code. Phone headers begin
// with a line break.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectedDeviceStates,
    ::testing::Values(
        // name, ble, status, points, flags, displayError, header,
        // startNaming launch rename error finished working ring expandOld
        StateRow{"Available", false, DeviceStatus::Available, 2, Flag::None, false,
                 "T:status: T:Available", true, false, false, false, false, false, false, true},
        StateRow{"AvailableOnePoint", false, DeviceStatus::Available, 1, Flag::None, false,
                 "T:status: T:Available", true, false, false, false, false, false, false, false},
        StateRow{"Ready", false, DeviceStatus::Ready, 0, Flag::None, false, "T:status: T:Ready",
                 false, true, true, false, false, false, false, false},
        StateRow{"InProgress", false, DeviceStatus::InProgress, 2, Flag::None, false,
                 "T:status: T:In progress", false, false, false, false, false, true, true, false},
        StateRow{"Finished", false, DeviceStatus::Finished, 2, Flag::None, false,
                 "T:status: T:Completed", false, false, false, false, true, false, true, false},
        StateRow{"Error", false, DeviceStatus::Error, 2, Flag::None, false,
                 "T:status: T:Error\n" + kErr + " (E:101)", false, false, false, true, false, false,
                 false, true},
        StateRow{"ErrorAborted", false, DeviceStatus::Error, 0, Flag::UserInterrupted, false,
                 "T:status: T:Error\nT:error aborted", false, false, false, true, false, false,
                 false, false},
        StateRow{"Maintenance", false, DeviceStatus::Maintenance, 0, Flag::None, false,
                 "T:status: T:Busy", false, false, false, false, false, false, false, false},
        StateRow{"FirmwareUpdate", false, DeviceStatus::FirmwareUpdate, 0, Flag::None, false,
                 "T:status: T:Busy", false, false, false, false, false, false, false, false},
        StateRow{"Initialization", false, DeviceStatus::Initialization, 0, Flag::None, false,
                 "T:status: T:Busy", false, false, false, false, false, false, false, false},
        StateRow{"Unknown", false, static_cast<DeviceStatus>(9), 0, Flag::None, false,
                 "T:status: T:status warming up", false, false, false, false, false, false, false,
                 false},
        StateRow{"PhoneReady", true, DeviceStatus::Ready, 0, Flag::None, false,
                 "\nT:status: T:Ready", false, true, true, false, false, false, false, false},
        StateRow{"PhoneErrorAutoReset", true, DeviceStatus::Error, 0, Flag::None, false,
                 "\nT:status: T:Available", true, false, false, false, false, false, false, false},
        StateRow{"PhoneErrorShown", true, DeviceStatus::Error, 0, Flag::None, true,
                 "\nT:status: T:Error\n" + kErr, false, false, false, true, true, false, true,
                 false},
        StateRow{"PhoneErrorAborted", true, DeviceStatus::Error, 0, Flag::UserInterrupted, true,
                 "\nT:status: \nT:error aborted", false, false, false, true, true, false, true,
                 false}),
    [](const ::testing::TestParamInfo<StateRow>& row) { return std::string(row.param.name); });

TEST_F(SelectedDevice, SampleLabelBySetting)
{
    auto test = WithTest();
    Status(DeviceStatus::Ready);
    screen->SetData(&el);
    EXPECT_EQ(View().assayId, "T:assay id: C-1");
    // The record still holds C-1, but an available device has no prepared sample, so the label
    // falls back to the placeholder.
    Status(DeviceStatus::Available);
    screen->SetData(&el);
    EXPECT_EQ(View().assayId, "T:assay id: T:Not set");

    // The phone shows the bare name, and a nameless prepared test cannot be launched.
    host.ble = true;
    Status(DeviceStatus::Ready);
    screen->SetData(&el);
    EXPECT_EQ(View().assayId, "C-1");
    EXPECT_EQ(host.menuBattery, 80);
    // The name now equals the translated placeholder, which counts as no name. The phone then
    // withdraws the launch button and offers naming instead.
    test->cartridgeID = QStringLiteral("T:Not set");
    screen->SetData(&el);
    EXPECT_FALSE(View().btnLaunchTest);
    EXPECT_TRUE(View().btnStartNaming);
    el.SetCurTest(nullptr);
    screen->SetData(&el);
    EXPECT_EQ(View().assayId, "T:Not set");
}

TEST_F(SelectedDevice, DesktopWarningReasonFromCollector)
{
    WithTest();
    Status(DeviceStatus::Warning);
    screen->SetData(&el);
    // The warning is announced before its reason is known, and the button is there already; the
    // operator needn't wait for the reason to answer.
    EXPECT_EQ(View().header, "T:status: T:Warning\nT:Loading");
    EXPECT_TRUE(View().btnDropWarning);

    struct Case {
        bool manual, puncture;
        QString code;
    };
    // The reason is a number whose hexadecimal digits form the code: 0x303 gives W303. The suffix
    // h, which selects another text, needs both settings, manual and puncture, so each one alone
    // is tested too.
    for (const Case& c :
         {Case{true, true, "W303h"}, Case{true, false, "W303"}, Case{false, true, "W303"}}) {
        host.store.basicParamsData.isManual = c.manual;
        host.store.basicParamsData.isPuncture = c.puncture;
        host.reason = 0x303;
        screen->SetData(&el);
        EXPECT_EQ(screen->warningCode, c.code);
        EXPECT_EQ(View().header, "T:status: T:Warning\nT:" + c.code);
    }
    screen->ClickedResetWarning();
    screen->ClickedDenyWarning();
    EXPECT_EQ(host.confirms, (std::vector<ConfirmType>{ConfirmType::Proceed, ConfirmType::Refuse}));
    EXPECT_FALSE(View().btnDropWarning);
}

TEST_F(SelectedDevice, PhoneWarningAsksOnceAndShowsTheReasonPicture)
{
    host.ble = true;
    host.store.basicParamsData.isManual = true;
    host.store.basicParamsData.isPuncture = true;
    Status(DeviceStatus::Warning);
    screen->SetData(&el);
    // The second update of the same warning must not send a second request. The phone asks for the
    // reason once and shows the loading text and the default picture until it comes.
    screen->SetData(&el);
    EXPECT_EQ(host.warningRequests, 1);
    EXPECT_TRUE(View().btnDropWarning);
    EXPECT_EQ(View().warningReason, "T:Loading");
    EXPECT_TRUE(View().imgDefault);

    // The same h rule holds for a reason that arrives as text, but only for this code: W302 below
    // keeps its plain text under the same two settings. Each new reason replaces the picture of
    // the one before.
    screen->GotReasonBT(QStringLiteral("W303"));
    EXPECT_TRUE(View().imgSticker);
    EXPECT_FALSE(View().imgDefault);
    EXPECT_EQ(View().warningReason, "T:W303h");
    screen->GotReasonBT(QStringLiteral("W302"));
    EXPECT_TRUE(View().imgCartridge);
    EXPECT_EQ(View().warningReason, "T:W302");

    // Answering swallows the next update and asks again on the next warning.
    screen->ClickedResetWarning();
    EXPECT_EQ(host.bleConfirms, std::vector<int>{0});
    EXPECT_TRUE(View().panelUpdating);
    // Of these two updates the first is dropped, since it may have been read before the answer,
    // and the second asks anew. That makes two requests in all. Continue is sent to the phone's
    // device as confirmation 0.
    screen->SetData(&el);
    screen->SetData(&el);
    EXPECT_EQ(host.warningRequests, 2);
}

TEST_F(SelectedDevice, UpdateAfterNeedUpdateIsSwallowed)
{
    WithTest();
    Status(DeviceStatus::Ready);
    screen->SetData(&el);
    // NeedUpdate marks the next update as outdated. The first SetData only shows the updating
    // panel and leaves the old header; the second is the one that shows the run.
    screen->NeedUpdate();
    Status(DeviceStatus::InProgress, 1);
    screen->SetData(&el);
    EXPECT_EQ(View().header, "T:status: T:Ready");
    EXPECT_TRUE(View().panelUpdating);
    EXPECT_FALSE(View().panelInitial);
    screen->SetData(&el);
    EXPECT_EQ(View().header, "T:status: T:In progress");
    EXPECT_FALSE(View().panelUpdating);
}

TEST_F(SelectedDevice, TestRecordFollowsTheDevice)
{
    auto test = WithTest();
    WithSample(SampleState::Positive, SampleState::Negative);
    Status(DeviceStatus::Finished, 1);
    // SetData also writes to the test record and not only to the view: the device's state becomes
    // the record's status, and the channel states become result numbers, 2 for positive and 1 for
    // negative.
    screen->SetData(&el);
    EXPECT_EQ(test->status, TestStatus::completed);
    EXPECT_EQ(std::vector<int>({test->res1, test->res2, test->res3, test->res4}),
              std::vector<int>({2, 1, 1, 1}));
}

TEST(SelectedDeviceTranslateStatus, Table)
{
    // The numbers are the raw status values. 0, 6 and 7 all mean busy. 200 lies far outside the
    // others and still gives a defined result, available, so an unexpected value from a device
    // doesn't leave the record without a status.
    const std::vector<std::pair<int, TestStatus>> table{
        {0, TestStatus::busy},      {1, TestStatus::available},
        {2, TestStatus::ready},     {3, TestStatus::progress_connected},
        {4, TestStatus::completed}, {5, TestStatus::error},
        {6, TestStatus::busy},      {7, TestStatus::busy},
        {8, TestStatus::available}, {200, TestStatus::available}};
    for (const auto& [status, expected] : table)
        EXPECT_EQ(SelectedDeviceDesktop::TranslateStatus(static_cast<DeviceStatus>(status)),
                  expected)
            << status;
}

TEST_F(SelectedDevice, ResultTextsByState)
{
    WithTest();
    struct Case {
        bool ble;
        DeviceStatus status;
        SampleState covid, ipc;
        QString text;
    };
    // The finished desktop text puts blank lines between its parts; the phone and the early result
    // of a running test use single line breaks. That is why nearly equal strings appear below.
    const QString plus = "T:_result\n\nT:covid19plus\n\nT:finalPlus";
    for (const Case& c :
         {Case{false, DeviceStatus::Finished, SampleState::Positive, SampleState::Positive, plus},
          Case{false, DeviceStatus::Finished, SampleState::Negative, SampleState::Positive,
               "T:_result\n\nT:finalMinus"},
          // A run that a device error ended has no verdict.
          Case{false, DeviceStatus::Error, SampleState::Negative, SampleState::Positive,
               "T:Run failed: partial curves"},
          Case{false, DeviceStatus::Finished, SampleState::Negative, SampleState::Negative,
               "T:_result\n\nT:covid19invalid\nT:final Invalid"},
          Case{true, DeviceStatus::Finished, SampleState::Positive, SampleState::Positive,
               "T:_result\nT:covid19plus\nT:finalPlus"},
          Case{true, DeviceStatus::Finished, SampleState::Negative, SampleState::Positive,
               "T:_result\nT:finalMinus"},
          Case{true, DeviceStatus::Finished, SampleState::Negative, SampleState::Negative,
               "T:_result\nT:covid19invalid"},
          Case{false, DeviceStatus::InProgress, SampleState::Positive, SampleState::Negative,
               "T:_result\nT:covid19plus\nT:finalPlus"},
          Case{false, DeviceStatus::InProgress, SampleState::Negative, SampleState::Positive,
               ""}}) {
        SCOPED_TRACE(c.text.toStdString());
        host.ble = c.ble;
        // Covid alone makes the run positive, and IPC decides the rest: with covid negative, a
        // positive IPC gives a negative result and a negative IPC an invalid one. While the run
        // goes on only a positive is announced; a negative could still change, so the text stays
        // empty.
        WithSample(c.covid, c.ipc);
        Status(c.status, 5);
        screen->SetData(&el);
        EXPECT_EQ(View().resultText, c.text);
        EXPECT_TRUE(View().graphPanel);
    }
}

TEST_F(SelectedDevice, LegendsAndCurvesOnTheDesktop)
{
    WithTest();
    WithSample(SampleState::Positive, SampleState::Negative);
    Status(DeviceStatus::Finished, 5);
    screen->SetData(&el);
    // The click comes after the data is set, so the curves must be rebuilt from it without another
    // SetData. The yellow legend stays listed and is dimmed to 0.3, while its curve is hidden.
    screen->ClickedLegend(QStringLiteral("yellow"));
    EXPECT_EQ(View().legends[0], "T:covid - 14");
    EXPECT_EQ(View().legends[1], "T:ipc - N/A");
    EXPECT_EQ(View().legendShown, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(View().legendOpacity, (std::array<double, 4>{1, 0.3, 1, 1}));
    // Switched off and unused are separate things. Channels 3 and 4 have no target, so their
    // legends are hidden, yet their switches are still on; the curve builder gets both lists.
    EXPECT_EQ(View().curveShown, (std::array<bool, 4>{true, false, true, true}));
    // What the curves were built from: the switches, the none channels, the threshold line.
    EXPECT_EQ(View().curveInput.shown, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_EQ(View().curveInput.channelNone, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_TRUE(View().curveInput.emptyNoneChannels);
    EXPECT_EQ(View().curveInput.threshold, 120);
    EXPECT_TRUE(View().thresholdShown);
    ASSERT_TRUE(View().curves.has_value());
    EXPECT_EQ(View().ymax, QString::number(static_cast<int>(View().curves->scaleMax)));

    // Clearing hides the threshold line but keeps the curves object, so the optional can still be
    // read here.
    screen->ClearGraphs();
    EXPECT_FALSE(View().curves->threshold.visible);
}

TEST(SelectedDeviceHelpers, LegendString)
{
    NullGadgetHost elementHost;
    GadgetElement el(elementHost, false);
    auto test = std::make_shared<CompletedTests>();
    Sample sample;
    // Each channel covers another reason for having no number. Channel 1 has a time but is
    // negative, channel 2 is positive but has no time, and channel 3 has both but no target.
    sample.States = {SampleState::Positive, SampleState::Negative, SampleState::Positive,
                     SampleState::Positive};
    sample.ThresholdTimes = {ThresholdTimeAfter(14 * 60 + 50), ThresholdTimeAfter(600),
                             std::nullopt, ThresholdTimeAfter(300)};
    test->sample = sample;
    el.SetCurTest(test);
    struct Case {
        AnalizType type;
        int channel;
        bool ble;
        QString expected;
    };
    // A number needs all three: a target, a positive state and a threshold time. 890 seconds are
    // cut to 14 whole minutes, not rounded to 15. The desktop puts a dash before the number and
    // the phone only a space. In the other cases the passed ending is added to the name.
    for (const Case& c :
         {Case{AnalizType::covid, 0, false, "L - 14"}, Case{AnalizType::covid, 0, true, "L 14"},
          Case{AnalizType::IPC, 1, false, "L - N/A"},   // negative
          Case{AnalizType::covid, 2, false, "L - N/A"}, // no threshold time
          Case{AnalizType::none, 3, false, "L - N/A"}}) // no target
        EXPECT_EQ(SelectedDevicePointHandler::HandleLegendString(c.type, c.channel, " - N/A", el,
                                                                 "L", c.ble),
                  c.expected)
            << c.channel;
}

TEST(SelectedDeviceHelpers, ResultWordsNamesAndColours)
{
    const Translator tr = [](const QString& key) { return "T:" + key; };
    const std::vector<std::pair<SampleState, QString>> phone{
        {SampleState::Negative, "T:negative"},
        {SampleState::Positive, "T:positive"},
        {SampleState::Valid, "T:Valid"},
        {SampleState::Invalid, "T:Invalid"},
        {SampleState::Unknown, "T:unknown"},
        {SampleState::None, "T:unknown"},
        {SampleState::IPC_Valid, "T:IPC_Valid"},
        {SampleState::IPC_Invalid, "T:IPC_Invalid"},
        {SampleState::IPC_Unknown, "T:IPC_Unknown"},
        {static_cast<SampleState>(42), ""}};
    // The phone has a word for each known state and an empty text for an unknown number, 42. The
    // desktop names only a positive and answers N/A to everything else, the unknown number
    // included.
    for (const auto& [state, word] : phone) {
        EXPECT_EQ(SelectedDeviceHelpers::GetResultByEnum(state, SampleState::None, AnalizType::none,
                                                         true, tr),
                  word);
        EXPECT_EQ(SelectedDeviceHelpers::GetResultByEnum(state, SampleState::None, AnalizType::none,
                                                         false, tr),
                  state == SampleState::Positive ? "T:positive" : "N/A");
    }
    EXPECT_EQ(SelectedDeviceHelpers::SetTypeNameLabel(AnalizType::IPC, tr), "T:ipc");
    // A target number outside the known ones is named like none, so a legend always has some text.
    EXPECT_EQ(SelectedDeviceHelpers::SetTypeNameLabel(static_cast<AnalizType>(77), tr), "T:none");
    EXPECT_EQ(SelectedDeviceHelpers::SetColorElem("red"), (RgbColour{255, 82, 0, 1.0}));
    // The red part of green is 175 out of 255, about 0.686. An unknown colour name gives no value,
    // so a caller must check before using it.
    EXPECT_NEAR(SelectedDeviceHelpers::SetColorElem("green")->RedF(), 0.6862745, 1e-7);
    EXPECT_FALSE(SelectedDeviceHelpers::SetColorElem("purple").has_value());
}

TEST_F(SelectedDevice, FirmwareAndThermoChecks)
{
    struct Case {
        std::optional<int> firmware;
        std::optional<QString> generation;
        int type;
        bool warning;
        bool termo;
    };
    // Generation 305 needs at least 351, so 350 warns and 351 doesn't. A firmware that can't be
    // read also warns when the generation is known, while an unknown or absent generation never
    // does. Type 1 is the thermo kind: it shows the temperature sign and skips the firmware check,
    // even for 350.
    for (const Case& c :
         {Case{350, "305", 0, true, false}, Case{351, "305", 0, false, false},
          Case{5135, "132", 0, true, false}, Case{18, "1002", 0, true, false},
          Case{1, "999", 0, false, false}, Case{1, std::nullopt, 0, false, false},
          Case{std::nullopt, "305", 0, true, false}, Case{350, "305", 1, false, true},
          Case{std::nullopt, std::nullopt, 1, false, true}}) {
        SCOPED_TRACE(c.firmware.value_or(-1));
        host.firmware.clear();
        if (c.firmware)
            host.firmware[el.uid] = *c.firmware;
        host.generation = c.generation;
        host.types[el.uid] = c.type;
        // The temperature is in tenths of a degree and is cut, not rounded: 375 is shown as 37.
        el.deviceStatus.uTemp = 375;
        screen->SetData(&el);
        EXPECT_EQ(View().firmwareWarning, c.warning);
        EXPECT_EQ(screen->currentFirmware, c.warning);
        EXPECT_EQ(View().termoSign, c.termo);
        // Every kind shows its battery; the temperature carries its unit.
        EXPECT_TRUE(View().batteryBorder);
        if (c.termo) {
            EXPECT_EQ(View().termoLabel, "T:temperature 37 °C");
        }
    }
}

TEST_F(SelectedDevice, IndicatorChangeRepositionsTheGridLater)
{
    screen->SetData(&el);
    // This runs off the repositioning left from the fixture's Show. Otherwise it would be counted
    // together with the one that the changed indicator causes.
    host.scheduler.Advance(1.0); // the first Show's own repositioning
    const int before = View().gridRepositions;
    el.deviceStatus.assayStatus = AssayStatus::Used;
    screen->SetData(&el);
    EXPECT_TRUE(View().noCartridge);
    // The sign is shown at once, but the grid moves a tenth of a second later, so the count must
    // not have changed yet.
    EXPECT_EQ(View().gridRepositions, before);
    host.scheduler.Advance(0.1);
    EXPECT_EQ(View().gridRepositions, before + 1);
}

TEST_F(SelectedDevice, RingEasesTowardItsTarget)
{
    WithTest();
    Status(DeviceStatus::InProgress, 1);
    el.deviceStatus.uPercentComplete = 1000;
    screen->SetData(&el);
    // Each frame covers 5 % of the distance still left: from 0 to 0.05, then 0.95 × 0.05 more, to
    // 0.0975. The steps shrink, so it takes many frames to reach the target; the loop below gives
    // it 1000.
    screen->Frame();
    EXPECT_DOUBLE_EQ(View().ringFill, 0.05);
    screen->Frame();
    EXPECT_DOUBLE_EQ(View().ringFill, 0.05 + 0.95 * 0.05);
    for (int i = 0; i < 1000; ++i)
        screen->Frame();
    EXPECT_DOUBLE_EQ(View().ringFill, 1.0);
}

TEST_F(SelectedDevice, AbortNeedsTheConfirmationWithinFourSeconds)
{
    screen->SetData(&el);
    // The first click only opens the question; nothing is sent to the device until the second
    // button is pressed.
    screen->ClickedAbortTest();
    EXPECT_TRUE(View().areYouSureButton);
    // The confirmation comes at 3.9 seconds, just inside the limit, and stops the test once. At
    // 4.0 seconds the button is gone.
    host.scheduler.Advance(3.9);
    screen->ClickedAbortConfirmed();
    EXPECT_EQ(host.stops, 1);
    host.scheduler.Advance(0.1);
    EXPECT_FALSE(View().areYouSureButton);
    EXPECT_EQ(View().abortButtonPlays, 1);
}

TEST_F(SelectedDevice, ConfirmButtonHidesAfterFiveSeconds)
{
    ConfirmButtonScript& button = screen->WarningConfirm();
    button.ClickedButton();
    host.scheduler.Advance(4.0);
    // The second click comes at 4 seconds. Counted from the first click, the button would be gone
    // at 5; it's still there at 8.9 and goes at 9.
    button.ClickedButton(); // a second click starts the five seconds again
    host.scheduler.Advance(4.9);
    EXPECT_TRUE(button.GetView().finalButton);
    host.scheduler.Advance(0.1);
    EXPECT_FALSE(button.GetView().finalButton);
}

// The error panel says what to do and offers the reset; the reset goes out once.
TEST_F(SelectedDevice, ErrorPanelExplainsAndResetsTheErrors)
{
    WithTest();
    Status(DeviceStatus::Error, 0);
    // The help text is chosen by the upper byte of the code, so 0x503 takes the text for 5. Errors
    // of one group share their advice.
    el.deviceStatus.uLastError = 0x503;
    screen->SetData(&el);
    EXPECT_EQ(View().errorHelp, "T:error help 5");
    ASSERT_TRUE(View().btnResetErrors);
    // The click takes the button away at once, so a second click before the next device update
    // does nothing.
    screen->ClickedResetErrors();
    screen->ClickedResetErrors();
    EXPECT_EQ(host.errorResets, 1);
    EXPECT_FALSE(View().btnResetErrors);

    // Back to Available: nothing left to reset or explain.
    Status(DeviceStatus::Available);
    screen->SetData(&el);
    EXPECT_FALSE(View().btnResetErrors);
    EXPECT_TRUE(View().errorHelp.isEmpty());
    // After the error has gone, a late click must not reach the device, which is why the counter
    // stays at 1.
    screen->ClickedResetErrors();
    EXPECT_EQ(host.errorResets, 1);
}

// A named prepared test starts from its own panel, once a press; an unnamed one cannot.
TEST_F(SelectedDevice, PreparedTestStartsFromThePanel)
{
    auto test = WithTest();
    Status(DeviceStatus::Ready);
    screen->SetData(&el);
    ASSERT_TRUE(View().btnLaunchTest);
    // Two presses without an update between them must start one run only. The screen has to
    // remember the press itself, since the device still reports Ready.
    screen->ClickedLaunchTest();
    screen->ClickedLaunchTest();
    EXPECT_EQ(host.starts, 1);

    // The name is removed from the record the device already holds. After the next update the
    // button is gone, and even a direct call to the handler starts nothing.
    test->cartridgeID.clear();
    screen->SetData(&el);
    EXPECT_FALSE(View().btnLaunchTest);
    EXPECT_TRUE(View().btnStartNaming);
    screen->ClickedLaunchTest();
    EXPECT_EQ(host.starts, 1);
}

// An answer, Continue or Refuse, is sent once; statuses read before it reached the device
// still say Warning and do not ask again, until the device moves on or the wait runs out.
TEST_F(SelectedDevice, AnsweredWarningDoesNotAskAgainWhileTheDeviceCatchesUp)
{
    struct Case {
        bool proceed;
        ConfirmType sent;
        DeviceStatus after;
    };
    // Both answers go through the same steps and differ only in what is sent and in the state the
    // device takes afterwards.
    for (const Case& c : {Case{true, ConfirmType::Proceed, DeviceStatus::InProgress},
                          Case{false, ConfirmType::Refuse, DeviceStatus::Finished}}) {
        SCOPED_TRACE(c.proceed ? "proceed" : "refuse");
        host.confirms.clear();
        WithTest();
        Status(DeviceStatus::Warning, 3);
        host.reason = 0x301;
        screen->SetData(&el);
        ASSERT_TRUE(View().btnDropWarning);
        EXPECT_EQ(View().warningReason, "T:W301");
        EXPECT_TRUE(View().imgCartridge);

        // The confirmation stays open across updates of the same warning.
        screen->WarningConfirm().ClickedButton();
        host.scheduler.Advance(1.0);
        screen->SetData(&el);
        EXPECT_TRUE(screen->WarningConfirm().GetView().finalButton);

        if (c.proceed)
            screen->ClickedResetWarning();
        else
            screen->ClickedDenyWarning();
        EXPECT_EQ(host.confirms, std::vector<ConfirmType>{c.sent});
        EXPECT_FALSE(screen->WarningConfirm().GetView().finalButton);

        // One second later the device still reports Warning. The screen keeps the button hidden
        // and notes in the header that the answer was sent, so the operator isn't asked twice
        // about one warning.
        host.scheduler.Advance(1.0);
        screen->SetData(&el); // read before the answer arrived
        EXPECT_FALSE(View().btnDropWarning);
        EXPECT_TRUE(View().header.endsWith("(T:warning answer sent)"))
            << View().header.toStdString();

        // Leaving the warning state is what ends the wait. Without this step the next warning
        // would look like the old one and stay unanswered.
        Status(c.after, 4);
        screen->SetData(&el);
        EXPECT_FALSE(View().btnDropWarning);

        // A new warning asks at once.
        Status(DeviceStatus::Warning, 4);
        screen->SetData(&el);
        EXPECT_TRUE(View().btnDropWarning);
    }

    // An answer the device never took: the panel asks again after the wait.
    screen->ClickedResetWarning();
    // The wait is checked on both sides: half a second before its end the button is still hidden,
    // and at its end the next update brings it back.
    host.scheduler.Advance(SelectedDeviceDesktop::kAnswerWaitSeconds - 0.5);
    screen->SetData(&el);
    EXPECT_FALSE(View().btnDropWarning);
    host.scheduler.Advance(0.5);
    screen->SetData(&el);
    EXPECT_TRUE(View().btnDropWarning);
}

TEST_F(SelectedDevice, NewTestWaitsForTheThermoDeviceToBeReady)
{
    host.types[el.uid] = 1;
    Status(DeviceStatus::Finished);
    screen->SetData(&el);
    // A thermo device is first asked to become ready, and the wizard opens only after a delay of
    // up to 0.6 seconds. Other devices, tested below, open it at once and get no such request.
    screen->ClickedStartNewTest();
    EXPECT_EQ(host.readies, 1);
    EXPECT_EQ(host.newTests, 0);
    host.scheduler.Advance(0.6);
    EXPECT_EQ(host.newTests, 1);

    host.types[el.uid] = 0;
    screen->SetData(&el);
    screen->ClickedStartNewTest();
    EXPECT_EQ(host.newTests, 2);
    EXPECT_EQ(host.readies, 1);
}

TEST_F(SelectedDevice, HideFadesOutThenDisables)
{
    // `shown` goes off at the start of the fade and `active` only at its end, 0.4 seconds later. A
    // second Hide during the fade has no effect of its own.
    screen->Hide();
    EXPECT_FALSE(View().shown);
    EXPECT_TRUE(View().active);
    screen->Hide(); // already fading
    host.scheduler.Advance(0.4);
    EXPECT_FALSE(View().active);
    EXPECT_FALSE(screen->isHiding);

    // The phone keeps the screen of its one connected device.
    host.ble = true;
    screen->Show();
    // On the phone Hide does nothing while the device is connected. Once the connection is gone it
    // works, and the menu battery goes to 100, since no device is left to report a level.
    screen->Hide();
    EXPECT_TRUE(View().shown);
    host.connected = false;
    screen->Hide();
    EXPECT_FALSE(View().shown);
    EXPECT_EQ(host.menuBattery, 100);
}

TEST_F(SelectedDevice, ExpandOldTakesTheDeviceRecord)
{
    WithTest();
    WithSample(SampleState::Positive, SampleState::Positive);
    SNvmInfo nvm;
    nvm.TimeUTC = 1'650'000'000;
    nvm.ID = u"CART-9";
    // This text can't be parsed, on purpose. The targets then have to come from the test record,
    // while the time and the name come from the device's stored data.
    nvm.QrCode = "not a code";
    el.sinfo = nvm;
    screen->ExpandOldClicked();
    EXPECT_TRUE(host.details.empty()); // nothing selected
    // The button works on the host's selected device and not on the last one given to SetData, so
    // before this line the click opens nothing.
    host.selected = &el;
    screen->ExpandOldClicked();
    ASSERT_EQ(host.details.size(), 1u);
    const CompletedTests& clone = *host.details[0];
    // The details get a copy. The device's time and name are written into it, and the element's
    // own test must stay as it was.
    EXPECT_NE(host.details[0], el.CurTest());
    EXPECT_EQ(clone.timeDateUnix, 1'650'000'000);
    EXPECT_EQ(clone.cartridgeID, "CART-9");
    EXPECT_EQ(clone.sample->Barcode, std::optional<std::string>("CART-9"));
    // A stored code that does not parse keeps the targets the test ran with.
    EXPECT_EQ(clone.type1, AnalizType::covid);
    EXPECT_FALSE(View().graphCont);
}

TEST(WhatNextDesktopSwipes, Table)
{
    struct Case {
        const char* name;
        std::vector<SelectedDeviceDesktop::Swipe> swipes;
        bool open;
        int index;
    };
    using S = SelectedDeviceDesktop::Swipe;
    // There are two pages, 0 and 1. A left swipe adds 1 and a right swipe subtracts 1; leaving the
    // range, at 2 or -1, closes the panel and keeps that index. Up and down close it without
    // changing the index.
    for (const Case& c :
         {Case{"up closes", {S::Up}, false, 0}, Case{"down closes", {S::Down}, false, 0},
          Case{"left shows page 2", {S::Left}, true, 1},
          Case{"left twice closes", {S::Left, S::Left}, false, 2},
          Case{"left, right back to page 1", {S::Left, S::Right}, true, 0},
          Case{"right closes", {S::Right}, false, -1}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        FakeHost host(folder.path());
        host.ble = true;
        host.several = true;
        SelectedDeviceDesktop screen(host, {});
        screen.Init();
        screen.Show();
        screen.ClickedWhatNext();
        ASSERT_TRUE(screen.isWhatsNext);
        for (S s : c.swipes)
            screen.OnSwipe(s);
        EXPECT_EQ(screen.WhatNext().GetView().shown, c.open);
        EXPECT_EQ(screen.isWhatsNext, c.open);
        EXPECT_EQ(screen.WhatNext().indx, c.index);
        if (c.open) {
            EXPECT_EQ(screen.WhatNext().GetView().panel2, c.index == 1);
        }
        EXPECT_EQ(host.scrolls, 0); // the panel takes the swipes, not the carousel
    }
}

TEST(WhatNextDesktopSwipes, WithoutThePanelSwipesMoveBetweenDevices)
{
    QTemporaryDir folder;
    FakeHost host(folder.path());
    host.ble = true;
    host.several = true;
    SelectedDeviceDesktop screen(host, {});
    screen.Init();
    // Init alone doesn't make the screen active. Before Show a swipe must not move the carousel of
    // a screen that isn't seen.
    screen.OnSwipe(SelectedDeviceDesktop::Swipe::Left); // inactive: ignored
    EXPECT_EQ(host.scrolls, 0);
    screen.Show();
    screen.OnSwipe(SelectedDeviceDesktop::Swipe::Left);
    screen.OnSwipe(SelectedDeviceDesktop::Swipe::Left);
    screen.OnSwipe(SelectedDeviceDesktop::Swipe::Right);
    screen.OnSwipe(SelectedDeviceDesktop::Swipe::Up);
    // Left scrolls right and the other way round: 1 + 1 - 1 = 1. The upward swipe deselects the
    // devices and doesn't count here. Each of the three sideways swipes fades the panel in again.
    EXPECT_EQ(host.scrolls, 1);
    EXPECT_EQ(host.deselects, 1);
    EXPECT_EQ(screen.GetView().singlePanelFadeIns, 3);
}

namespace {

// The device's current test: none, prepared by the wizard, or a run with a sample of the
// row's verdict (covid, IPC); `Stopped` is the same run after the operator stopped it.
enum class TestKind { None, Prepared, Run, Stopped };
// The verdict to build into the sample: positive and negative have a valid IPC, invalid has covid
// and IPC both negative. NoSample leaves the record without a sample.
enum class Outcome { Positive, Negative, Invalid, NoSample };

// Input first, then what must be shown. The defaults after `ble` mean that nothing is shown, so
// the idle rows can leave them out; a row that expects curves, a text or the ring has to say so.
struct ResultRow {
    const char* name;
    DeviceStatus status;
    TestKind test;
    Outcome outcome;
    int points = 5;
    Flag flags = Flag::None;
    bool ble = false;
    // What the screen shows of this device alone.
    QString result{};
    bool curves = false;
    QString covidLegend{}; // channel 0 (covid); empty: no legend text
    bool ring = false;
    QString headerEnd{}; // the header ends with it
};

// GoogleTest finds this function by its argument and prints the row's name when a check fails.
// Otherwise it would print the bytes of the struct.
void PrintTo(const ResultRow& row, std::ostream* os)
{
    *os << row.name;
}

class SelectedDeviceResults : public SelectedDevice,
                              public ::testing::WithParamInterface<ResultRow> {};

// Every row is shown after another device's positive finished run: nothing of that run
// (its verdict, curves, Cq legends, progress) may stay on the screen.
TEST_P(SelectedDeviceResults, ShowOnlyTheSelectedDevicesOwnRun)
{
    const ResultRow& row = GetParam();
    host.ble = row.ble;

    // This device leaves as much as possible on the screen: full progress, a positive result,
    // curves and a threshold time of 24 minutes. The row's own run has 14, so a legend left over
    // could be told by its number.
    GadgetElement finished(elementHost, false);
    finished.uid = QStringLiteral("B2");
    finished.deviceStatus = el.deviceStatus;
    finished.deviceStatus.status = DeviceStatus::Finished;
    finished.deviceStatus.uCntPoints = 5;
    finished.deviceStatus.uPercentComplete = 1000;
    {
        auto other = std::make_shared<CompletedTests>();
        other->cartridgeID = QStringLiteral("OTHER");
        other->ampTime = 40;
        other->type1 = AnalizType::covid;
        other->type2 = AnalizType::IPC;
        Sample sample;
        sample.States = {SampleState::Positive, SampleState::Positive, SampleState::Negative,
                         SampleState::Negative};
        PointRows points(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                points[r][c] = Point{double(r), double(r * 3), double(r)};
        sample.Points = points;
        sample.ThresholdTimes[0] = ThresholdTimeAfter(24 * 60);
        other->sample = sample;
        finished.SetCurTest(other);
    }
    screen->SetData(&finished);
    // These two have to hold, or the checks below would pass without proving that anything was
    // cleared.
    ASSERT_TRUE(View().curves.has_value());
    ASSERT_FALSE(View().resultText.isEmpty());

    if (row.test != TestKind::None) {
        auto test = WithTest();
        test->status = row.test == TestKind::Prepared  ? TestStatus::ready
                       : row.test == TestKind::Stopped ? TestStatus::user_aborted
                                                       : TestStatus::started;
        // A prepared test has no sample, whatever the row's outcome says, because it hasn't run
        // yet.
        if (row.test != TestKind::Prepared && row.outcome != Outcome::NoSample) {
            const SampleState ipc =
                row.outcome == Outcome::Invalid ? SampleState::Negative : SampleState::Positive;
            WithSample(row.outcome == Outcome::Positive ? SampleState::Positive
                                                        : SampleState::Negative,
                       ipc);
        }
    }
    Status(row.status, row.points);
    el.deviceStatus.Flags = row.flags;
    // Progress and an error code are set in every row, so an idle device has to ignore its own
    // leftover numbers as well as those of the other one.
    el.deviceStatus.uPercentComplete = 500;
    el.deviceStatus.uLastError = 0x101;
    // The flag asks for errors to be shown. Without it the phone would reset the error and show
    // the device as available, and the phone's error rows would test nothing.
    screen->SetData(&el, true);

    EXPECT_EQ(View().resultText, row.result);
    EXPECT_EQ(View().curves.has_value(), row.curves);
    EXPECT_EQ(View().graphPanel, row.curves);
    EXPECT_EQ(View().legends[0], row.covidLegend);
    // The IPC channel has no threshold time: its word, not a Cq.
    const QString ipcLegend = !row.curves                        ? QString()
                              : !row.covidLegend.contains(" - ") ? QStringLiteral("T:ipc")
                              : row.outcome == Outcome::Invalid
                                  ? QStringLiteral("T:ipc - N/A")
                                  : QStringLiteral("T:ipc - T:positive");
    EXPECT_EQ(View().legends[1], ipcLegend);
    EXPECT_EQ(View().legends[2], QString());
    EXPECT_EQ(View().circleContainer, row.ring);
    EXPECT_TRUE(View().header.endsWith(row.headerEnd)) << View().header.toStdString();
    EXPECT_FALSE(View().assayId.contains("OTHER")) << View().assayId.toStdString();
    // Only these three states have progress. In the others the time, the bar and the ring target
    // must be back at zero, although the device before stood at 100 % and this one reports 50 %.
    if (row.status != DeviceStatus::InProgress && row.status != DeviceStatus::Finished
        && row.status != DeviceStatus::Error) {
        // No progress of its own: none of the other run's.
        EXPECT_EQ(View().timeLeft, QString());
        EXPECT_EQ(View().progressWidth, 0);
        EXPECT_EQ(screen->targetCircle, 0);
    }
}

using D = DeviceStatus;
using K = TestKind;
using O = Outcome;
const QString kPlus = "T:_result\n\nT:covid19plus\n\nT:finalPlus";
const QString kMinus = "T:_result\n\nT:finalMinus";
const QString kInvalid = "T:_result\n\nT:covid19invalid\nT:final Invalid";
// The same words as kPlus but with single line breaks: the text of a run that hasn't ended yet.
const QString kEarlyPlus = "T:_result\nT:covid19plus\nT:finalPlus";
const QString kStopped = "T:Run stopped: partial curves";
const QString kFailed = "T:Run failed: partial curves";
const QString kCompleted = "T:status: T:Completed";
const QString kAborted = "T:status: T:error aborted";

// A stopped run is known by the device's flag or by the status in the record. StoppedFlagOnly and
// StoppedRecordOnly show that either one is enough to withhold the verdict and the Cq.
// StoppedIntoError shows that a stop comes before the device error in the texts. Curves need a
// test, a sample and more than two points, and the partial-curves texts appear only together with
// curves. The ring stays for a desktop run in progress or finished, but not for an error.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectedDeviceResults,
    ::testing::Values(
        // Idle devices show no run, whatever their record holds.
        ResultRow{"AvailableWithoutTest", D::Available, K::None, O::NoSample, 0},
        ResultRow{"AvailableAfterAPositiveRun", D::Available, K::Run, O::Positive},
        ResultRow{"AvailableAfterAStoppedRun", D::Available, K::Stopped, O::Positive, 5,
                  Flag::UserInterrupted},
        ResultRow{"ReadyPrepared", D::Ready, K::Prepared, O::NoSample, 0},
        ResultRow{"ReadyAfterANegativeRun", D::Ready, K::Run, O::Negative},
        ResultRow{"BusyWithoutTest", D::Maintenance, K::None, O::NoSample, 0},
        ResultRow{"InitializingAfterARun", D::Initialization, K::Run, O::Positive},
        ResultRow{"WarningMidRun", D::Warning, K::Run, O::Positive},
        ResultRow{"UnknownStatusAfterARun", static_cast<D>(9), K::Run, O::Invalid},

        // Running: curves as they come; a positive may be announced early.
        ResultRow{"RunningPositive", D::InProgress, K::Run, O::Positive, 5, Flag::None, false,
                  kEarlyPlus, true, "T:covid - 14", true},
        ResultRow{"RunningNegative", D::InProgress, K::Run, O::Negative, 5, Flag::None, false, "",
                  true, "T:covid - N/A", true},
        ResultRow{"RunningInvalid", D::InProgress, K::Run, O::Invalid, 5, Flag::None, false, "",
                  true, "T:covid - N/A", true},
        ResultRow{"RunningWithoutPoints", D::InProgress, K::Run, O::NoSample, 0, Flag::None, false,
                  "", false, "", true},
        ResultRow{"RunningTwoPoints", D::InProgress, K::Run, O::Positive, 2, Flag::None, false, "",
                  false, "", true},
        ResultRow{"RunningWithoutTest", D::InProgress, K::None, O::NoSample, 5, Flag::None, false,
                  "", false, "", true},
        ResultRow{"StopSentStillRunning", D::InProgress, K::Stopped, O::Positive, 5, Flag::None,
                  false, kStopped, true, "T:covid", true},

        // Finished: the verdict of the run.
        ResultRow{"FinishedPositive", D::Finished, K::Run, O::Positive, 5, Flag::None, false, kPlus,
                  true, "T:covid - 14", true, kCompleted},
        ResultRow{"FinishedNegative", D::Finished, K::Run, O::Negative, 5, Flag::None, false,
                  kMinus, true, "T:covid - N/A", true, kCompleted},
        ResultRow{"FinishedInvalid", D::Finished, K::Run, O::Invalid, 5, Flag::None, false,
                  kInvalid, true, "T:covid - N/A", true, kCompleted},
        ResultRow{"FinishedWithoutPoints", D::Finished, K::Run, O::NoSample, 0, Flag::None, false,
                  "", false, "", true, kCompleted},
        ResultRow{"FinishedWithoutTest", D::Finished, K::None, O::NoSample, 5, Flag::None, false,
                  "", false, "", true, kCompleted},

        // Stopped by the operator: aborted, partial curves, never a verdict or a Cq.
        ResultRow{"StoppedPositive", D::Finished, K::Stopped, O::Positive, 5, Flag::UserInterrupted,
                  false, kStopped, true, "T:covid", true, kAborted},
        ResultRow{"StoppedNegative", D::Finished, K::Stopped, O::Negative, 5, Flag::UserInterrupted,
                  false, kStopped, true, "T:covid", true, kAborted},
        ResultRow{"StoppedInvalid", D::Finished, K::Stopped, O::Invalid, 5, Flag::UserInterrupted,
                  false, kStopped, true, "T:covid", true, kAborted},
        ResultRow{"StoppedWithoutPoints", D::Finished, K::Stopped, O::NoSample, 0,
                  Flag::UserInterrupted, false, "", false, "", true, kAborted},
        ResultRow{"StoppedFlagOnly", D::Finished, K::Run, O::Positive, 5, Flag::UserInterrupted,
                  false, kStopped, true, "T:covid", true, kAborted},
        ResultRow{"StoppedRecordOnly", D::Finished, K::Stopped, O::Positive, 5, Flag::None, false,
                  kStopped, true, "T:covid", true, kAborted},
        ResultRow{"StoppedIntoError", D::Error, K::Stopped, O::Positive, 5, Flag::UserInterrupted,
                  false, kStopped, true, "T:covid", false, "T:error aborted"},

        // Device errors: the error, partial curves, never a verdict or a Cq.
        ResultRow{"ErrorPositive", D::Error, K::Run, O::Positive, 5, Flag::None, false, kFailed,
                  true, "T:covid", false, "(E:101)"},
        ResultRow{"ErrorNegative", D::Error, K::Run, O::Negative, 5, Flag::None, false, kFailed,
                  true, "T:covid", false, "(E:101)"},
        ResultRow{"ErrorInvalid", D::Error, K::Run, O::Invalid, 5, Flag::None, false, kFailed, true,
                  "T:covid", false, "(E:101)"},
        ResultRow{"ErrorWithoutPoints", D::Error, K::Run, O::NoSample, 0, Flag::None, false, "",
                  false, "", false, "(E:101)"},
        ResultRow{"ErrorOnePoint", D::Error, K::Run, O::Positive, 1, Flag::None, false, "", false,
                  "", false, "(E:101)"},
        ResultRow{"ErrorWithoutTest", D::Error, K::None, O::NoSample, 5, Flag::None, false, "",
                  false, "", false, "(E:101)"},

        // The phone: its own words, the same rules.
        ResultRow{"PhoneFinishedPositive", D::Finished, K::Run, O::Positive, 5, Flag::None, true,
                  "T:_result\nT:covid19plus\nT:finalPlus", true, "T:covid", true,
                  "T:status: T:Completed"},
        ResultRow{"PhoneFinishedNegative", D::Finished, K::Run, O::Negative, 5, Flag::None, true,
                  "T:_result\nT:finalMinus", true, "T:covid", true, "T:status: T:Completed"},
        ResultRow{"PhoneFinishedInvalid", D::Finished, K::Run, O::Invalid, 5, Flag::None, true,
                  "T:_result\nT:covid19invalid", true, "T:covid", true, "T:status: T:Completed"},
        ResultRow{"PhoneStopped", D::Finished, K::Stopped, O::Positive, 5, Flag::UserInterrupted,
                  true, kStopped, true, "T:covid", true, kAborted},
        ResultRow{"PhoneError", D::Error, K::Run, O::Positive, 5, Flag::None, true, kFailed, true,
                  "T:covid", true, "T:ErrorNoConnectServomotor"},
        ResultRow{"PhoneErrorStopped", D::Error, K::Stopped, O::Positive, 5, Flag::UserInterrupted,
                  true, kStopped, true, "T:covid", true, "T:error aborted"},
        ResultRow{"PhoneAvailableAfterARun", D::Available, K::Run, O::Positive, 5, Flag::None,
                  true}),
    [](const ::testing::TestParamInfo<ResultRow>& row) { return std::string(row.param.name); });

} // namespace

// The phone's chart legends carry the Cq of a run that ended, never of one that was stopped.
// (Opening the charts redraws the legends from the working data; closing them leaves these.)
TEST_F(SelectedDevice, PhoneChartLegendsShowNoCqOfAStoppedRun)
{
    host.ble = true;
    host.selected = &el;
    WithTest();
    WithSample(SampleState::Positive, SampleState::Positive);
    Status(DeviceStatus::Finished, 5);
    // The same record is shown twice and only the flag differs, so the missing number in the
    // second pass comes from the stop and not from the sample.
    for (const Flag flags : {Flag::None, Flag::UserInterrupted}) {
        el.deviceStatus.Flags = flags;
        screen->SetData(&el);
        screen->ClickedShowCharts();
        EXPECT_EQ(View().legends[0], "T:covid");
        // The second click closes the charts. An ended run now shows 14, the whole minutes of its
        // 890 seconds, while the stopped one keeps the bare name.
        screen->ClickedShowCharts();
        EXPECT_FALSE(View().chartsContainer);
        EXPECT_EQ(View().legends[0], flags == Flag::None ? "T:covid - 14" : "T:covid");
    }
    EXPECT_EQ(View().resultText, "T:Run stopped: partial curves");
}

namespace {

// The phone's expand button opens the element's own test in the details screen; a running
// test goes there as in progress, with the device's last error.
TEST_F(SelectedDevice, PhoneExpandOpensTheElementsTestInTheDetails)
{
    struct Case {
        DeviceStatus status;
        bool withTest;
        TestStatus shownStatus;
    };
    // The record starts as completed in each case, so in_progress in the first row has to come
    // from the device's state. The last row has no test, so its status is never compared: the
    // click opens nothing.
    const Case cases[] = {
        {DeviceStatus::InProgress, true, TestStatus::in_progress},
        {DeviceStatus::Finished, true, TestStatus::completed},
        {DeviceStatus::Error, true, TestStatus::completed},
        {DeviceStatus::Finished, false, TestStatus::started},
    };
    host.ble = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        host.details.clear();
        // The old record is dropped first, otherwise the row without a test would still find the
        // one from the row before.
        el.SetCurTest(nullptr);
        if (c.withTest)
            WithTest()->status = TestStatus::completed;
        Status(c.status, 12);
        el.deviceStatus.uLastError = 0x2A;
        screen->SetData(&el);
        screen->ExpandClicked();
        EXPECT_FALSE(View().graphCont);
        ASSERT_EQ(host.details.size(), c.withTest ? 1u : 0u);
        if (!c.withTest)
            continue;
        // Here the details get the element's own record and not a copy, so the status and error
        // code written for the screen are seen in the element too.
        EXPECT_EQ(host.details[0], el.CurTest()); // the element's own record
        EXPECT_EQ(host.details[0]->status, c.shownStatus);
        EXPECT_EQ(host.details[0]->errorCode, 0x2A);
    }
}

// The phone's charts button: points are fetched when it opens, the charts refreshed once more
// after the fetch had time, and a run with too few points says so.
TEST_F(SelectedDevice, PhoneChartsButtonFetchesAndTellsOfTooFewPoints)
{
    struct Case {
        int points;
        bool withSample;
        bool drawable;
    };
    // The device's point count alone isn't enough: in the third case it reports 12 points, but no
    // sample has been fetched, so there is nothing to draw. In the second the sample is there but
    // has only two rows.
    const Case cases[] = {{12, true, true}, {2, true, false}, {12, false, false}};
    host.ble = true;
    host.selected = &el;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        el.SetCurTest(nullptr);
        WithTest();
        if (c.withSample)
            WithSample(SampleState::Negative, SampleState::Positive, c.points);
        Status(DeviceStatus::InProgress, c.points);
        screen->SetData(&el);
        // The counter runs on over the cases, so each one compares with its own starting value:
        // one more after opening, and no more after closing.
        const int collects = host.collects;
        screen->ClickedShowCharts();
        EXPECT_TRUE(View().chartsContainer);
        EXPECT_EQ(host.collects, collects + 1);
        EXPECT_EQ(View().noPointsLabel, !c.drawable);
        EXPECT_EQ(View().graphPartShown, c.drawable);
        // The fetch gives no sign when it's done, so a later refresh is put on the scheduler under
        // a fixed name. Here only its being scheduled is checked.
        EXPECT_TRUE(host.scheduler.IsScheduled(QStringLiteral("SelectedDevice.ChartsRefresh")));
        screen->ClickedShowCharts();
        EXPECT_FALSE(View().chartsContainer);
        EXPECT_EQ(host.collects, collects + 1); // closing fetches nothing
    }
}

// Single and multi tabs: the raw-data mark is the desktop's; the phone leaves it alone.
TEST_F(SelectedDevice, SingleAndMultiTabsOnBothSettings)
{
    for (const bool ble : {false, true}) {
        SCOPED_TRACE(ble);
        host.ble = ble;
        // The flag is static and is set before the tabs change, because the mark is worked out
        // when the single tab is opened. The second half of the loop sets it back to false, so
        // later tests start without it.
        ChartRawFlag::isRaw = true;
        screen->ShowMulti();
        EXPECT_TRUE(screen->isMulti);
        EXPECT_TRUE(View().multiTab);
        EXPECT_FALSE(View().singleTab);
        // On the phone the mark must keep the value it had, whatever that was, so it is read just
        // before the switch. On the desktop it follows the flag: 1 for raw data, 0 otherwise.
        const double markBefore = View().markAlpha;
        screen->ShowSingle();
        EXPECT_FALSE(screen->isMulti);
        EXPECT_TRUE(View().singleTab);
        EXPECT_FALSE(View().multiTab);
        EXPECT_DOUBLE_EQ(View().markAlpha, ble ? markBefore : 1.0);
        ChartRawFlag::isRaw = false;
        screen->ShowMulti();
        screen->ShowSingle();
        EXPECT_DOUBLE_EQ(View().markAlpha, ble ? markBefore : 0.0);
    }
}

} // namespace
