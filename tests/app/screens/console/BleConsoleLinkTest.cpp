// The console over the phone's link: a simulated master behind the simulated central, the BLE
// engine and the queue manager on virtual time, the core's handlers and queue stood in for.
#include "app/screens/console/BleConsoleLink.h"
#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/services/Scheduler.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "support/FakeBleCentral.h"
#include "transports/SimulatedBleCentral.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// The core's part: its queue, and handlers that only note which answers reached them.
struct Core final : IMobileResults, IQueueHost {
    void ResultDeviceInfoBT(Result, const SDeviceInfo&) override { calls << "info"; }
    // The only handler that notes the result too, so a failed poll can be told from an answered
    // one.
    void ResultDeviceStatusBT(Result r, const SDeviceStatus&) override
    {
        calls << (r == Result::Success ? "status" : "status failed");
    }
    void ResultPointsBT(Result, const RawPoints&, int) override { calls << "points"; }
    void ResultDeviceStartOrStopBT(Result, int) override { calls << "startstop"; }
    void ResultEnumerateBT(Result, int, const std::vector<SDevice>&) override
    {
        calls << "enumerate";
    }
    void ResultSetAssayStatusBT(Result) override { calls << "assay"; }
    void ResultReadFromDeviceBT(Result, const SNvmInfo&) override { calls << "nvmread"; }
    void ResultWriteToDevice(Result) override { calls << "nvmwrite"; }
    void ResultConfirmBT(Result, std::int16_t, ConfirmType) override { calls << "confirm"; }
    void ResultResetErrorsBT(Result) override { calls << "reset"; }
    void CheckQueue() override { manager.CheckQueue(); }

    bool IsQueueConnected() const override { return connected; }
    // Handed out by reference: the manager works on this very vector, which is why a test can push
    // entries into it and later expect it to be empty.
    std::vector<SendingQueueData>& QueueList() override { return queue; }
    int& IsFreeCounter() override { return busyChecks; }
    void SetCurrentElemToRead(GadgetElement*) override {}

    QueueMobileManager manager;
    // The tags in order of arrival. An answer to a console command must never show up here, which
    // several tests check by expecting the list to be empty.
    QStringList calls;
    bool connected = true;
    std::vector<SendingQueueData> queue;
    int busyChecks = 0;
};

class BleConsoleLinkTest : public ::testing::Test {
protected:
    // Brings the link up in the order the engine needs: connect to the peripheral, tell the engine
    // the address and the result handler, subscribe, and only then start the queue manager. The
    // console is shown last, when there is a device to list. The link gets CheckQueue as a
    // function, so a newly queued command can be started at once.
    BleConsoleLinkTest()
        : clock(std::make_shared<Sim::ManualClock>()),
          sim(std::make_shared<Sim::Simulator>(Fleet(), clock)), central(scheduler, sim),
          engine(scheduler, central), link(engine, core, [this] { core.CheckQueue(); }),
          console(scheduler, link)
    {
        // The simulated devices run on this clock, while the Bluetooth side runs on `scheduler`;
        // advancing one does not move the other.
        clock->Advance(10'000); // past the power-up Initialization
        central.Initialize(
            true, false, [] {}, [](const QString&) {});
        address = central.Peripherals().front().address;
        central.ConnectToPeripheral(
            address, [](const QString&, const QString&, const QString&) {}, [](const QString&) {});
        Advance(1);
        // The address is read at each call through the lambda, not copied when the source is set.
        engine.SetLinkSource({[this] { return std::optional<QString>(address); }, {}});
        engine.SetResults(&core);
        engine.SubscribeChar();
        core.manager.Init(core, engine);
        Advance(0.5);
        // Drops whatever was traced during the set-up, so a test sees only its own reports.
        ReportTrace::Global().Clear();
        console.Show();
    }

    // The trace is global to the process; left on or filled, it would reach into the tests that
    // run afterwards.
    ~BleConsoleLinkTest() override
    {
        ReportTrace::Global().SetEnabled(false);
        ReportTrace::Global().Clear();
    }

    // One cluster with one device leaves a single possible target, so the tests need not choose a
    // device and may take the first peripheral. Static because it is called in the initializer
    // list, before the fixture is complete.
    static Sim::SimConfig Fleet()
    {
        Sim::SimConfig config;
        config.clusters = 1;
        config.devicesPerCluster = 1;
        return config;
    }

    // Moves in steps of 10 ms, not in one jump, so that work scheduled by one callback gets its
    // turn within the same wait. Half a second takes about fifty steps.
    void Advance(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.01)
            scheduler.Advance(0.01);
    }

    // Sends the chosen command with `params` and waits for its answer.
    const Console::Outcome& SendAndWait(const std::string& name,
                                        const std::vector<std::pair<QString, QString>>& params)
    {
        EXPECT_TRUE(console.SelectCommandName(name)) << name;
        for (const auto& [param, value] : params)
            console.SetParam(param, value);
        // Commands that change the device stop at a question first; confirming it here lets
        // reading and changing commands share this helper.
        console.ClickedSend();
        if (console.CurrentView().confirming)
            console.ClickedConfirm();
        // Waits at most 400 steps of 10 ms, four virtual seconds. This also has to cover the link
        // giving up on a silent device, because the command must no longer be busy afterwards.
        for (int i = 0; i < 400 && console.CurrentView().busy; ++i)
            scheduler.Advance(0.01);
        EXPECT_FALSE(console.CurrentView().busy) << name;
        // Refers to the console's last outcome, so callers finish with it before they send the
        // next command.
        return *console.LastOutcome();
    }

    // Joins the names with commas, so one string comparison checks the names, their number and
    // their order.
    static std::string FieldNames(const Console::Outcome& o)
    {
        std::string names;
        for (const Console::AnswerField& f : o.fields)
            names += (names.empty() ? "" : ",") + f.name;
        return names;
    }

    ManualScheduler scheduler;
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    SimulatedBleCentral central;
    CoreMobile engine;
    Core core;
    BleConsoleLink link;
    ConsolePresenter console;
    QString address;
};

TEST_F(BleConsoleLinkTest, EveryReadOnlyCommandAnswersWithItsNamedFieldsOverTheLink)
{
    const std::string status = "status,assayStatus,uSecFromStart,uPercentComplete,uTemp,"
                               "uCntPoints,Flags,uPercentBatteryCharge,uLastError,uCntErrors,"
                               "uPretreatmentStep,uNpressPoint";
    struct Case {
        std::string command;
        std::vector<std::pair<QString, QString>> params;
        std::string fields;
    };
    // Parameters not listed are left as the console has them, so these rows also exercise sending
    // without input. ENUMERATE and the status are commands the core uses as well, which makes the
    // check of the core's calls at the end meaningful.
    const std::vector<Case> cases{
        {"GET_DEVICE_INFO",
         {},
         "nProtocolVersion,nHardwareVersion,nFirmwareVersion,nProductionMonth,nProductionYear,"
         "nSerial,nRevision,nCommandMaxSize,nCntDetChannels,nCntHeatChannels,"
         "nFirmwareRevisionFlag,szMfgSerial"},
        {"GET_DEVICE_STATUS", {}, status},
        {"ENUMERATE", {}, "cntDevices,records"},
        {"GET_PD_DATA", {{"cnt", "10"}}, "cntPoints,points"},
        {"GET_ASSAY_INFO", {{"from", "0"}, {"cnt", "52"}}, "cntReaded,bytesOut"},
        {"GET_INCLINATION", {}, "Alpha,Beta,AccelX,AccelY,AccelZ"},
        {"GET_NVM_DATA", {{"cnt", "80"}}, "cntReaded,bytesOut"},
        {"CONFIRM", {}, "reason"},
        {"GET_ERRORS", {{"cnt", "5"}}, "cntReaded,errors"},
        {"GET_POWER_INFO", {}, "Status,Voltage,Current,Temp,CurrentMah,TotalMah,IRes,Health"},
        {"GET_HEATER_DATA", {}, "iTempCurrent,iTempSet,nPWM,nRawAdc,tempControl"},
        {"GET_HEATER_PARAM", {}, "iP,iI,iD,iIWindow,nILimit,nMaxPWM,iTempOffset,iTemp"},
        {"GET_RAW_DETECTOR_DATA", {}, "iVal1,iVal2,iVal3,iVal4"},
    };
    // Stops early if the link offers no device; every case below would otherwise fail for the same
    // reason.
    ASSERT_EQ(console.CurrentView().devices.size(), 1);
    for (const Case& c : cases) {
        const Console::Outcome& o = SendAndWait(c.command, c.params);
        EXPECT_EQ(o.result, 0) << c.command << " " << o.resultText;
        EXPECT_EQ(FieldNames(o), c.fields) << c.command;
        // The reports are the link's own: the request out, its notification in.
        ASSERT_GE(o.reports.size(), 2u) << c.command;
        EXPECT_TRUE(o.reports.front().out) << c.command;
        EXPECT_FALSE(o.reports.back().out) << c.command;
        EXPECT_EQ(o.reports.front().link, address.toStdString());
        // Byte 7 of the request carries the command code, so this proves that the chosen command
        // went out and not another one.
        EXPECT_EQ(o.reports.front().bytes.at(7), Console::FindCommand(c.command)->code);
    }
    // None of the answers may have been handed to the core's handlers, although they came through
    // the same engine.
    EXPECT_TRUE(core.calls.isEmpty()) << core.calls.join(',').toStdString();
}

// What the phone decodes is what the desktop's access reads from the same device, field by
// field (the memory record's answer needs two reports on the desktop, one notification here).
TEST_F(BleConsoleLinkTest, TheAnswersMatchTheDesktopsReadOfTheSameDevice)
{
    // A second way into the same simulator, with no Bluetooth in between and no delay, so any
    // difference in the fields comes from the path and not from the device.
    QuenrixMobile desktop;
    desktop.SetTransacter(std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)));
    // The peripheral's master serial with index 0 addresses the master itself, the device the
    // phone is connected to.
    const SAddress master{central.Peripherals().front().masterSerial, 0};
    struct Case {
        std::string command;
        std::map<std::string, std::string, std::less<>> params;
    };
    for (const Case& c : std::vector<Case>{{"GET_ASSAY_INFO", {{"from", "0"}, {"cnt", "52"}}},
                                           {"GET_NVM_DATA", {{"cnt", "80"}}},
                                           {"GET_DEVICE_INFO", {}},
                                           {"GET_HEATER_PARAM", {{"nChannel", "1"}}}}) {
        const Console::ConsoleCommand& cmd = *Console::FindCommand(c.command);
        // The desktop's answer is read first as the expected value. Validate's result is used
        // unchecked, so the parameters in the table have to be valid ones.
        const Console::Outcome wanted =
            Console::Run(desktop, master, cmd, *Console::Validate(cmd, c.params, nullptr), 1);
        std::vector<std::pair<QString, QString>> params;
        for (const auto& [name, value] : c.params)
            params.emplace_back(QString::fromStdString(name), QString::fromStdString(value));
        const Console::Outcome& o = SendAndWait(c.command, params);
        ASSERT_EQ(o.result, 0) << c.command;
        // Must hold before the loop, which indexes both lists with the same counter.
        ASSERT_EQ(o.fields.size(), wanted.fields.size()) << c.command;
        for (std::size_t i = 0; i < o.fields.size(); ++i)
            EXPECT_EQ(o.fields[i].json, wanted.fields[i].json)
                << c.command << " " << o.fields[i].name;
    }
}

TEST_F(BleConsoleLinkTest, ACommandWaitsItsTurnAndTheCoresAnswersStayTheCores)
{
    // The order of sending is read from the trace below, and nothing is recorded while it is off.
    ReportTrace::Global().SetEnabled(true);
    SendingQueueData poll;
    poll.command = SendingCommand::GetDeviceStatusBT;
    core.queue.push_back(poll); // queued before the console's command
    core.queue.push_back(poll);
    // Keeps the queue from starting anything, so the console's command can be seen waiting behind
    // the two polls.
    engine.isFree = false; // a transaction of the core's is in flight
    console.SelectCommandName("GET_POWER_INFO");
    console.ClickedSend();
    EXPECT_TRUE(console.CurrentView().busy);
    // The console's command joins the core's own queue at its end; it neither overtakes the polls
    // nor replaces them.
    ASSERT_EQ(core.queue.size(), 3u);
    EXPECT_EQ(core.queue.back().command, SendingCommand::ConsoleBT);

    engine.isFree = true;
    // Setting the flag by hand wakes nobody, so the queue has to be checked once. After that, the
    // three commands follow one another as the scheduler advances.
    core.CheckQueue();
    for (int i = 0; i < 400 && console.CurrentView().busy; ++i)
        scheduler.Advance(0.01);
    ASSERT_FALSE(console.CurrentView().busy);
    EXPECT_EQ(console.LastOutcome()->result, 0);
    // Both polls reached the core with success, and the power answer, which came last, did not.
    EXPECT_EQ(core.calls, QStringList({"status", "status"}));
    std::vector<std::string> order;
    // Only outgoing reports count here; the notifications would put each command in the list a
    // second time.
    for (const TracedReport& r : ReportTrace::Global().Snapshot())
        if (r.out)
            order.push_back(CommandName(r.command));
    EXPECT_EQ(order, (std::vector<std::string>{"GET_DEVICE_STATUS", "GET_DEVICE_STATUS",
                                               "GET_POWER_INFO"}));
    EXPECT_TRUE(core.queue.empty());
}

TEST_F(BleConsoleLinkTest, FailuresOfTheLinkAreFailuresOfTheCommand)
{
    // A device that stops answering: no answer is no success, and the queue goes on.
    central.SetAnswering(false);
    const Console::Outcome& silent = SendAndWait("GET_DEVICE_STATUS", {});
    // The result is nonzero and `sent` is false. The engine also has to be free again, or the next
    // command would wait for ever behind the lost one.
    EXPECT_EQ(silent.result, 1);
    EXPECT_FALSE(silent.sent);
    EXPECT_TRUE(engine.isFree);
    central.SetAnswering(true);

    // A request longer than one report never leaves the phone.
    const Console::Outcome& tooLong =
        SendAndWait("SET_NVM_DATA", {{"bytes", QString(QStringLiteral("AB")).repeated(59)}});
    // The text is 118 digits, 59 bytes, the most that the parameter check lets through for this
    // command. So it is the link that refuses it, and the empty report list shows that nothing was
    // sent.
    EXPECT_EQ(tooLong.result, 1);
    EXPECT_TRUE(tooLong.reports.empty());

    // The device's own refusal keeps its code.
    const Console::Outcome& refused = SendAndWait("SET_TEST_STATE", {{"op", "2"}});
    // Code 4 comes from the device, unlike the 1 that the two failures of the link above gave, so
    // the operator can tell a refusal from a lost connection.
    EXPECT_EQ(refused.result, 4);
    EXPECT_EQ(refused.resultText, "TestNotRunning");

    // No link, no device to address.
    core.connected = false;
    // The device list is taken anew here; with the queue reported as unconnected, the link has no
    // device to offer.
    console.RefreshDevices();
    EXPECT_TRUE(console.CurrentView().devices.isEmpty());
    // The failures stay with the console too: the silent status request would otherwise have left
    // "status failed" here.
    EXPECT_TRUE(core.calls.isEmpty()) << core.calls.join(',').toStdString();
}

// A device's information whose manufacturing serial is not UTF-8 still decodes, the bad byte
// shown as U+FFFD, instead of failing (or throwing out of) the answer.
TEST(BleConsoleLinkAnswers, ATextThatIsNotUtf8IsReplacedNotFatal)
{
    // Built without the fixture, because the simulator would answer by itself; the fake central
    // delivers exactly the bytes the test composes.
    ManualScheduler scheduler;
    Testing::FakeBleCentral central;
    Core core;
    CoreMobile engine(scheduler, central);
    engine.SetResults(&core);
    engine.SetLinkSource({[] { return std::optional<QString>(QStringLiteral("00:11")); }, {}});
    engine.SubscribeChar();
    core.manager.Init(core, engine);
    BleConsoleLink link(engine, core, [&core] { core.CheckQueue(); });

    // Filled by the callback through a reference. It stays empty until an answer arrives, which
    // the assertion further down relies on.
    std::optional<Console::Outcome> outcome;
    const Console::ConsoleCommand& cmd = *Console::FindCommand("GET_DEVICE_INFO");
    // Goes straight to the link, without the presenter. True means only that the command was
    // accepted; the outcome follows through the callback.
    ASSERT_TRUE(link.Send(link.Devices().at(0), cmd, *Console::Validate(cmd, {}, nullptr),
                          [&](Console::Outcome o) { outcome = std::move(o); }));
    // Eight header bytes and 33 bytes of content: 25 zeros for the number fields, then eight
    // letters for the serial, 41 bytes in all.
    QByteArray answer = QByteArray::fromHex("0000220022000002");
    for (int i = 0; i < 33; ++i)
        answer.append(static_cast<char>(i < 25 ? 0 : 'A'));
    // Index 33 is the first byte of the serial. 0xEC announces a sequence of three bytes in UTF-8,
    // but the letter A that follows cannot continue it.
    answer[8 + 25] = static_cast<char>(0xEC); // the serial's first byte: a lone lead byte
    // Lets the request go out first, so that the notification finds a command waiting for it.
    scheduler.Advance(0.05);
    central.Notify(answer);
    scheduler.Advance(1.0);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->result, 0);
    EXPECT_EQ(outcome->fields.back().name, "szMfgSerial");
    // These three bytes are U+FFFD in UTF-8. The serial is the last field, so back() reaches it.
    EXPECT_NE(outcome->fields.back().json.find("\xEF\xBF\xBD"), std::string::npos)
        << outcome->fields.back().json;
    EXPECT_TRUE(core.calls.isEmpty());
}

} // namespace
} // namespace Quenrix
