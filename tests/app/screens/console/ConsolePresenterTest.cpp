/*
 * Drives the console's presenter against a simulated fleet, through the access layer that the
 * desktop uses, without any real waiting. A command passes in three steps: the presenter hands it
 * to the link, a worker cycle run by the test has the device answer it, and the presenter fetches
 * the answer at its next poll on the virtual scheduler. The steps must come in this order, and
 * tests that look at the moment in between take them apart. The report trace is global, so it is
 * cleared before each test and switched off after it.
 */
#include "app/screens/console/ConsolePresenter.h"

#include "app/services/Scheduler.h"
#include "app/supervision/SupervisionState.h"
#include "protocol/QuenrixMultiThread.h"
#include "records/audit/AuditLog.h"
#include "records/audit/AuditTrail.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// A two-cluster simulated fleet behind the access layer, its cycles run by the test; the
// console over it on a virtual clock.
class ConsolePresenterTest : public ::testing::Test {
protected:
    // Builds from the bottom up: clock, simulator, access layer, link, console. The first Cycle
    // has to run before Show, since the console lists the devices that discovery has already
    // found.
    void SetUp() override
    {
        Sim::SimConfig config;
        config.clusters = 2;
        config.devicesPerCluster = 3;
        clock = std::make_shared<Sim::ManualClock>();
        sim = std::make_shared<Sim::Simulator>(config, clock);
        clock->Advance(10'000); // past the power-up Initialization
        // Each transacter made here shares the simulator through its own pointer, so all of them
        // talk to the same fleet. The delay of zero keeps the exchanges from taking real time.
        layer = std::make_unique<QuenrixMultiThread>(
            [s = sim] {
                return std::make_shared<Sim::SimTransacter>(s, std::chrono::microseconds(0));
            },
            false);
        // A repeated attempt follows at once; a pause here would be real time, which the virtual
        // clocks cannot skip.
        layer->RetryDelayMs = 0;
        // The layer reads the same clock as the simulated devices, so its notion of time agrees
        // with theirs.
        layer->nowMs = [c = clock] { return c->NowMs(); };
        Cycle();
        link = std::make_unique<LayerConsoleLink>(*layer);
        console = std::make_unique<ConsolePresenter>(scheduler, *link);
        // Collects the audit events in `audits`, so a test can compare them with what the audit
        // log holds.
        console->audited = [this](const ConsoleAuditEvent& e) { audits.push_back(e); };
        console->Show();
        ReportTrace::Global().Clear();
    }

    void TearDown() override
    {
        ReportTrace::Global().SetEnabled(false);
        ReportTrace::Global().Clear();
    }

    // Does by hand what the layer's threads would do: one discovery pass, then one worker cycle
    // for each cluster found. It carries out waiting console commands and also polls the devices,
    // so it leaves reports in the trace even when nobody sent anything.
    void Cycle()
    {
        layer->RunDiscoveryPass();
        std::vector<std::string> serials;
        layer->GetClusters(serials);
        for (const std::string& s : serials)
            layer->RunWorkerCycle(s, 2);
    }

    // Sends what the console holds, confirming when asked, and lets the worker answer.
    void SendAndAnswer(bool confirm = true)
    {
        console->ClickedSend();
        if (console->CurrentView().confirming && confirm)
            console->ClickedConfirm();
        // The worker comes before the poll. The other way round, the poll would find no answer and
        // the command would still be busy on return.
        Cycle();
        scheduler.Advance(ConsolePresenter::kAnswerPollSeconds);
    }

    // Needs an outcome to be present, as it is dereferenced unchecked; callers assert that first.
    std::vector<std::string> FieldNames() const
    {
        std::vector<std::string> names;
        for (const auto& f : console->LastOutcome()->fields)
            names.push_back(f.name);
        return names;
    }

    ManualScheduler scheduler;
    std::shared_ptr<Sim::ManualClock> clock;
    std::shared_ptr<Sim::Simulator> sim;
    // Each of these three is declared after what it refers to, so the console goes before the link
    // and the link before the layer.
    std::unique_ptr<QuenrixMultiThread> layer;
    std::unique_ptr<LayerConsoleLink> link;
    std::unique_ptr<ConsolePresenter> console;
    std::vector<ConsoleAuditEvent> audits;
};

// One row of the table: the parameters to set, the result code to expect and the exact field names
// in order. A command that only changes something has no fields.
struct CommandCase {
    std::string name;
    std::vector<std::pair<QString, QString>> params;
    int result;
    std::vector<std::string> fields;
};

TEST_F(ConsolePresenterTest, EveryCommandAnswersWithItsNamedFields)
{
    const std::vector<std::string> status{"status",
                                          "assayStatus",
                                          "uSecFromStart",
                                          "uPercentComplete",
                                          "uTemp",
                                          "uCntPoints",
                                          "Flags",
                                          "uPercentBatteryCharge",
                                          "uLastError",
                                          "uCntErrors",
                                          "uPretreatmentStep",
                                          "uNpressPoint"};
    // Commands whose operations answer differently have several rows: GET_PD_DATA gives points for
    // a plain read and for op 2, but no fields for op 3. The value 0xFFFF shows that numbers may
    // be typed in hexadecimal. WRITE_ASSAY puts four bytes at 32, which ends at 36 and stays
    // inside the block of 52.
    const std::vector<CommandCase> cases{
        {"GET_DEVICE_INFO",
         {},
         0,
         {"nProtocolVersion", "nHardwareVersion", "nFirmwareVersion", "nProductionMonth",
          "nProductionYear", "nSerial", "nRevision", "nCommandMaxSize", "nCntDetChannels",
          "nCntHeatChannels", "nFirmwareRevisionFlag", "szMfgSerial"}},
        {"GET_DEVICE_STATUS", {}, 0, status},
        {"GET_DEVICE_STATUS_BUFFERED", {}, 0, {"ads"}},
        {"ENUMERATE", {}, 0, {"cntDevices", "records"}},
        {"GET_PD_DATA", {{"cnt", "5"}}, 0, {"cntPoints", "points"}},
        {"GET_PD_DATA", {{"op", "2"}, {"cnt", "0xFFFF"}}, 0, {"cntPoints", "points"}},
        {"GET_PD_DATA", {{"op", "3"}}, 0, {}},
        {"GET_ASSAY_INFO", {}, 0, {"cntReaded", "bytesOut"}},
        {"WRITE_ASSAY", {{"from", "32"}, {"bytes", "41424344"}}, 0, {"cntWritted"}},
        {"SET_ASSAY_STATUS", {{"stat", "2"}}, 0, {}},
        {"GET_INCLINATION", {}, 0, {"Alpha", "Beta", "AccelX", "AccelY", "AccelZ"}},
        {"GET_NVM_DATA", {}, 0, {"cntReaded", "bytesOut"}},
        {"SET_NVM_DATA", {{"from", "40"}, {"bytes", "0102"}}, 0, {"cntWritted"}},
        {"CONFIRM", {}, 0, {"reason"}},
        {"GET_ERRORS", {}, 0, {"cntReaded", "errors"}},
        {"GET_ERRORS", {{"op", "2"}, {"counter", "0"}}, 0, {}},
        {"SET_DISPLAYED_DATA", {{"dt", "1"}, {"nLineNumber", "7"}}, 0, {}},
        {"GET_POWER_INFO",
         {},
         0,
         {"Status", "Voltage", "Current", "Temp", "CurrentMah", "TotalMah", "IRes", "Health"}},
        {"GET_HEATER_DATA",
         {{"nChannel", "1"}},
         0,
         {"iTempCurrent", "iTempSet", "nPWM", "nRawAdc", "tempControl"}},
        {"GET_HEATER_PARAM",
         {},
         0,
         {"iP", "iI", "iD", "iIWindow", "nILimit", "nMaxPWM", "iTempOffset", "iTemp"}},
        {"SET_HEATER_PARAM", {{"iP", "1200"}, {"iTemp", "950"}}, 0, {}},
        {"HEAT_CONTROL", {{"control", "0"}}, 0, {}},
        {"GET_RAW_DETECTOR_DATA", {}, 0, {"iVal1", "iVal2", "iVal3", "iVal4"}},
        {"DETECTOR_CONTROL", {{"nType", "1"}, {"bLedState", "1"}}, 0, {}},
        {"SET_TEST_STATE", {{"op", "2"}}, 4, {}}, // nothing runs: TestNotRunning
        {"ERROR_RESET", {}, 2, {}},               // no errors to reset: NoErrors
    };
    // Chosen once for the whole table; selecting another command keeps the device.
    ASSERT_TRUE(console->SelectDeviceKey(link->Devices()[1].key));
    std::vector<std::string> covered;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(console->SelectCommandName(c.name));
        for (const auto& [name, value] : c.params)
            console->SetParam(name, value);
        SendAndAnswer();
        // Has to hold before the outcome is dereferenced, here and in FieldNames.
        ASSERT_TRUE(console->LastOutcome());
        EXPECT_FALSE(console->CurrentView().busy);
        EXPECT_EQ(console->LastOutcome()->result, c.result) << console->LastOutcome()->resultText;
        EXPECT_EQ(FieldNames(), c.fields);
        // The raw request names the command; an answer follows it.
        const auto& reports = console->LastOutcome()->reports;
        ASSERT_GE(reports.size(), 2u);
        EXPECT_TRUE(reports.front().out);
        // Byte 7 of a request holds the command code, so the raw report is checked against the
        // catalog, not only the decoded answer.
        EXPECT_EQ(reports.front().bytes[7], Console::FindCommand(c.name)->code);
        EXPECT_FALSE(reports.back().out);
        // The view shows every report of the outcome. The cast only brings the two size types to
        // the same signedness.
        EXPECT_EQ(console->CurrentView().reports.size(), static_cast<qsizetype>(reports.size()));
        covered.push_back(c.name);
    }
    // Checks the other direction: a command added to the catalog fails here until the table has a
    // row for it.
    for (const Console::ConsoleCommand& cmd : Console::Catalog())
        EXPECT_NE(std::find(covered.begin(), covered.end(), cmd.name), covered.end())
            << cmd.name << " has no case";
}

TEST_F(ConsolePresenterTest, AnswersAreTheChosenDevicesOwn)
{
    const std::vector<ConsoleDevice> devices = link->Devices();
    ASSERT_EQ(devices.size(), 6u);
    // Two of the six devices are asked in turn, so an answer taken from a fixed device, or left
    // over from the first round, would not match.
    for (const ConsoleDevice& d : {devices[1], devices[4]}) {
        ASSERT_TRUE(console->SelectDeviceKey(d.key));
        ASSERT_TRUE(console->SelectCommandName("GET_DEVICE_INFO"));
        SendAndAnswer();
        const auto& fields = console->LastOutcome()->fields;
        const auto serial = std::find_if(fields.begin(), fields.end(),
                                         [](const auto& f) { return f.name == "nSerial"; });
        ASSERT_NE(serial, fields.end());
        // The serial arrives as decimal text; turned into a number and then into a key, it must
        // give the key the command was addressed to.
        EXPECT_EQ(DeviceKey(std::stoull(serial->json)).toStdString(), d.key);
    }
}

// `says` is only a part of the message, so the wording around it may change without breaking the
// test.
struct Refusal {
    std::string command;
    QString param;
    QString value;
    std::string says;
};

TEST_F(ConsolePresenterTest, RefusesParametersOutsideTheirRanges)
{
    // Most rows lie just outside a limit: 256 where 255 is the highest, 122 digits for 61 bytes
    // where 60 fit, 120 digits for 60 bytes where 59 fit. Seven digits do not make whole bytes.
    // Reading from 40 is inside the block of 52 bytes by itself; it is refused because the count
    // left in the other parameter runs past the end.
    const std::vector<Refusal> refusals{
        {"GET_HEATER_DATA", "nChannel", "256", "nChannel must be from 0 to 255"},
        {"GET_PD_DATA", "from", "-1", "from must be from 0 to 65535"},
        {"GET_PD_DATA", "cnt", "twenty", "cnt must be a whole number"},
        {"SET_TEST_STATE", "secTime", "0", "secTime must be from 1 to 65535"},
        {"SET_ASSAY_STATUS", "stat", "8", "stat must be from 0 to 7"},
        {"GET_ASSAY_INFO", "from", "40", "within the cartridge block's 52 bytes"},
        {"WRITE_ASSAY", "bytes", "4142434", "hexadecimal, two digits a byte"},
        {"WRITE_ASSAY", "bytes", QString(122, QLatin1Char('0')), "takes 1 to 60 bytes, not 61"},
        {"SET_NVM_DATA", "bytes", QString(120, QLatin1Char('A')), "takes 1 to 59 bytes, not 60"},
        {"CONFIRM", "ct", "7", "ct must be 0 (refuse), 1 (proceed) or 255"},
        {"HEAT_CONTROL", "iTemp", "40000", "iTemp must be from -32768 to 32767"},
    };
    // Without a device the error could be about that, and the rows would not test the parameters.
    ASSERT_FALSE(console->CurrentView().devices.isEmpty());
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.command + " " + r.param.toStdString());
        ASSERT_TRUE(console->SelectCommandName(r.command));
        console->SetParam(r.param, r.value);
        console->ClickedSend();
        EXPECT_NE(console->CurrentView().error.toStdString().find(r.says), std::string::npos)
            << console->CurrentView().error.toStdString();
        // A refused parameter stops the command before the question, so it is neither on its way
        // nor waiting for a confirmation.
        EXPECT_FALSE(console->CurrentView().busy);
        EXPECT_FALSE(console->CurrentView().confirming);
    }
    // Checked after all the rows: not one of them led to an outcome.
    EXPECT_FALSE(console->LastOutcome());
}

TEST_F(ConsolePresenterTest, ChangingCommandsWaitForAConfirmationAndAreAudited)
{
    ASSERT_TRUE(console->SelectDeviceKey(link->Devices()[2].key));
    ASSERT_TRUE(console->SelectCommandName("SET_ASSAY_STATUS"));
    console->SetParam("stat", "2");
    console->ClickedSend();
    ASSERT_TRUE(console->CurrentView().confirming);
    // The question names the command and its arguments, so the operator sees what is about to
    // change.
    EXPECT_TRUE(console->CurrentView().confirmText.contains("SET_ASSAY_STATUS stat=2"));
    // Gives a command sent too early the chance to be answered; without the cycle, the missing
    // outcome would prove nothing.
    Cycle();
    scheduler.Advance(1);
    EXPECT_FALSE(console->LastOutcome()) << "sent before the confirmation";

    console->ClickedCancel();
    Cycle();
    scheduler.Advance(1);
    EXPECT_FALSE(console->LastOutcome()) << "sent after a cancel";
    // A cancelled command leaves no audit event, since it was never sent.
    EXPECT_TRUE(audits.empty());

    // A change after the question needs a new confirmation.
    console->ClickedSend();
    console->SetParam("stat", "1");
    EXPECT_FALSE(console->CurrentView().confirming);
    // The changed parameter has already closed the question, so this click has nothing to confirm
    // and must not send.
    console->ClickedConfirm();
    Cycle();
    scheduler.Advance(1);
    EXPECT_FALSE(console->LastOutcome());

    QTemporaryDir data;
    // Set up only now, so the log holds just what follows. The clock and the workstation are left
    // empty, as the test does not look at them.
    AuditTrail trail({data.path(), [] { return QStringLiteral("admin"); }, {}, {}});
    // Nothing has set `stat` since it was changed to 1, which is why the entry below says stat=1
    // and not stat=2.
    SendAndAnswer();
    ASSERT_TRUE(console->LastOutcome());
    std::vector<AuditEntry> entries;
    QString error;
    ASSERT_TRUE(AuditLog::ReadEntries(data.path(), &entries, &error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].action, QStringLiteral("device_command"));
    EXPECT_EQ(entries[0].operatorName, QStringLiteral("admin"));
    // The object names the device by the same key that was selected at the start.
    EXPECT_EQ(entries[0].object,
              QStringLiteral("device:") + QString::fromStdString(link->Devices()[2].key));
    EXPECT_EQ(entries[0].after.value(QStringLiteral("command")).toString(),
              QStringLiteral("SET_ASSAY_STATUS"));
    EXPECT_EQ(entries[0].after.value(QStringLiteral("arguments")).toString(),
              QStringLiteral("stat=1"));
    // The event and the log entry describe the same command; the event also carries the result,
    // compared here with the console's outcome.
    ASSERT_EQ(audits.size(), 1u);
    EXPECT_EQ(audits[0].deviceKey, link->Devices()[2].key);
    EXPECT_EQ(audits[0].command, "SET_ASSAY_STATUS");
    EXPECT_EQ(audits[0].arguments, "stat=1");
    EXPECT_EQ(audits[0].result, console->LastOutcome()->result);

    // Reading goes at once and is not audited.
    ASSERT_TRUE(console->SelectCommandName("GET_DEVICE_STATUS"));
    // Passes false so that an unexpected question would stay open instead of being confirmed
    // silently.
    SendAndAnswer(false);
    EXPECT_EQ(console->LastOutcome()->result, 0);
    EXPECT_EQ(audits.size(), 1u);
    ASSERT_TRUE(AuditLog::ReadEntries(data.path(), &entries, &error));
    // The same vector is read into again, so one entry means both that it is filled anew and that
    // reading added nothing to the log.
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(ConsolePresenterTest, AnAnswerThatNeverComesEndsAsNoAnswer)
{
    ASSERT_TRUE(console->SelectCommandName("GET_POWER_INFO"));
    console->ClickedSend();
    EXPECT_TRUE(console->CurrentView().busy);
    // Goes just past the limit, by 0.1 s. With no worker cycle the request stays unanswered in the
    // layer.
    scheduler.Advance(ConsolePresenter::kAnswerTimeoutSeconds + 0.1); // no worker cycle
    EXPECT_FALSE(console->CurrentView().busy);
    EXPECT_EQ(console->CurrentView().error, QStringLiteral("console no answer"));
    // A time-out still produces an outcome, with a nonzero result and no fields, so nothing from
    // an earlier command can be taken for its answer.
    EXPECT_NE(console->LastOutcome()->result, 0);
    EXPECT_TRUE(console->LastOutcome()->fields.empty());
}

TEST_F(ConsolePresenterTest, TraceIsLivePausedFilteredAndSaved)
{
    // This cycle exchanges reports as well, but with the trace off they must not be kept.
    Cycle();
    scheduler.Advance(1);
    EXPECT_TRUE(console->CurrentView().traceLines.isEmpty()) << "the trace records while off";

    console->ClickedTrace(true);
    Cycle();
    // The view takes over new reports at its own poll, so the cycle alone would not show any
    // lines.
    scheduler.Advance(ConsolePresenter::kTracePollSeconds);
    const qsizetype live = console->CurrentView().traceLines.size();
    EXPECT_GT(live, 0);
    EXPECT_TRUE(console->CurrentView().traceLines.front().contains("GET_DEVICE_STATUS"));
    // One link for each of the two clusters; their devices share it.
    ASSERT_EQ(console->CurrentView().traceLinks.size(), 2);

    console->ClickedPause(true);
    Cycle();
    scheduler.Advance(ConsolePresenter::kTracePollSeconds);
    // Pausing holds the view only; the recording goes on behind it.
    EXPECT_EQ(console->CurrentView().traceLines.size(), live);
    console->ClickedPause(false);
    // The lines missed during the pause appear at once, without another poll.
    EXPECT_GT(console->CurrentView().traceLines.size(), live);

    const QString first = console->CurrentView().traceLinks.front();
    console->SetTraceFilter(first);
    // A line gives the link and then a slash, so the slash keeps a link whose name merely begins
    // the same from matching.
    for (const QString& line : console->CurrentView().traceLines)
        EXPECT_TRUE(line.contains(first + QLatin1Char('/'))) << line.toStdString();

    QTemporaryDir dir;
    const QString text = dir.filePath("trace.txt");
    const QString jsonl = dir.filePath("trace.jsonl");
    // The second argument chooses the format: false writes plain text, true writes one JSON object
    // a line.
    ASSERT_TRUE(console->SaveTrace(text, false));
    ASSERT_TRUE(console->SaveTrace(jsonl, true));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QStringList textLines = QString::fromUtf8(t.readAll()).split('\n', Qt::SkipEmptyParts);
    QFile j(jsonl);
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QList<QByteArray> jsonLines = j.readAll().split('\n');
    // Saving follows the filter, so the file has as many lines as the snapshot of that one link.
    // No cycle runs in between, so the trace has not grown.
    EXPECT_EQ(textLines.size(), ReportTrace::Global().Snapshot(first.toStdString()).size());
    std::uint64_t seq = 0;
    for (const QByteArray& line : jsonLines) {
        // A closing line break leaves an empty last piece, which is not JSON; the text file above
        // skips it while splitting.
        if (line.isEmpty())
            continue;
        const auto json = nlohmann::json::parse(line.toStdString());
        EXPECT_EQ(json["link"], first.toStdString());
        // Starting from 0 means the first number must be at least 1, and the rest must rise
        // strictly. Gaps are allowed, since the filter leaves out the other link's reports.
        EXPECT_GT(json["seq"].get<std::uint64_t>(), seq);
        seq = json["seq"].get<std::uint64_t>();
        // Two digits a byte: 128 digits are a full report of 64 bytes.
        EXPECT_EQ(json["hex"].get<std::string>().size(), 128u);
    }
    // The missing folder is not created; the failure comes back as false.
    EXPECT_FALSE(console->SaveTrace(dir.filePath("missing/dir/trace.txt"), false));
}

} // namespace
} // namespace Quenrix
