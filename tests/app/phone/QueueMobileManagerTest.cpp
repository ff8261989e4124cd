// The phone's command queue over the real BLE engine and a fake central: one transaction at a
// time, in order, the busy count that frees a stuck engine, and the dispatch of every command.
#include "app/phone/QueueMobileManager.h"
#include "app/core/CoreDesktop.h"
#include "app/phone/CoreMobile.h"
#include "app/services/Scheduler.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"
#include "support/FakeBleCentral.h"
#include "support/LogCapture.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Testing::FakeBleCentral;

using Testing::LogCapture;

// The core's side of the engine, reduced to what the queue needs: completions are counted and
// every one asks the queue for the next record.
struct Answers final : IMobileResults {
    // Only a reference is kept, so the queue manager has to outlive this object.
    explicit Answers(QueueMobileManager& queue) : manager(queue) {}
    void ResultDeviceInfoBT(Result, const SDeviceInfo&) override { ++completions; }
    void ResultDeviceStatusBT(Result, const SDeviceStatus&) override { ++completions; }
    void ResultPointsBT(Result, const RawPoints&, int) override { ++completions; }
    void ResultDeviceStartOrStopBT(Result, int) override { ++completions; }
    void ResultEnumerateBT(Result, int, const std::vector<SDevice>&) override { ++completions; }
    void ResultSetAssayStatusBT(Result) override { ++completions; }
    void ResultReadFromDeviceBT(Result, const SNvmInfo&) override { ++completions; }
    void ResultWriteToDevice(Result) override { ++completions; }
    void ResultConfirmBT(Result, std::int16_t, ConfirmType) override { ++completions; }
    void ResultResetErrorsBT(Result) override { ++completions; }
    // This closes the loop: a finished transaction leads back to the manager, which can then send
    // the next record without help from the test.
    void CheckQueue() override { manager.CheckQueue(); }

    QueueMobileManager& manager;
    int completions = 0;
};

// The other fields keep their defaults; tests fill in those that a command reads.
SendingQueueData Record(SendingCommand command, std::uint8_t address = 0)
{
    SendingQueueData data;
    data.command = command;
    data.nAddress = address;
    return data;
}

// Members are destroyed in reverse order, so each is declared after those it refers to: the core
// after its scheduler, store and samples, the engine after the central, and the answers after the
// manager.
class Queue : public ::testing::Test {
protected:
    Queue()
    {
        engine.SetResults(&answers);
        // The source always names a connected device, so the engine sees a link without any scan
        // or connect taking place.
        engine.SetLinkSource({[] { return std::optional<QString>(QStringLiteral("AA:01")); }, {}});
        engine.SubscribeChar();
        manager.Init(core, engine);
        // The manager sends only while the core counts as connected; without this, every record
        // would stay in the queue.
        core.state.isConnected = true;
    }

    // Queues and checks at once, so on a free engine the record goes out before this returns.
    // Tests that must not trigger a check push to the queue directly.
    void Append(SendingQueueData data)
    {
        core.queueList.push_back(std::move(data));
        manager.CheckQueue();
    }
    // Needs at least one write, since it reads the last one.
    std::uint8_t LastCommand() const
    {
        return static_cast<std::uint8_t>(central.writes.back().buffer[7]);
    }
    // Answers the request in flight with its own echo and lets the routine complete.
    void Answer()
    {
        // Time has to pass before the answer, and again after it, because the engine's routine
        // moves on only with the scheduler. The second advance also lets the completion send the
        // next queued record.
        scheduler.Advance(0.05);
        QByteArray packet(7, '\0');
        // Bytes 2 and 4 are the payload and chunk lengths, both 1 because the command echo is the
        // whole payload.
        packet[2] = packet[4] = 1;
        packet.append(static_cast<char>(LastCommand()));
        central.Notify(packet);
        scheduler.Advance(0.1);
    }

    LogCapture log;
    QTemporaryDir folder;
    ManualScheduler scheduler;
    Samples samples;
    MainDataStorage store{
        {folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}}};
    CoreDesktop core{{.scheduler = scheduler, .store = store, .samples = samples}};
    FakeBleCentral central;
    CoreMobile engine{scheduler, central};
    QueueMobileManager manager;
    Answers answers{manager};
};

// One record is in flight while three more are added. Each of those checks finds the engine busy,
// which raises the counter to 3 and logs a line, but must not write anything.
TEST_F(Queue, RecordsQueuedDuringATransactionGoOutInOrder)
{
    Append(Record(SendingCommand::GetDeviceStatusBT));
    ASSERT_EQ(central.writes.size(), 1u);
    Append(Record(SendingCommand::GetDeviceInfoBT));
    Append(Record(SendingCommand::ResetErrorsBT));
    Append(Record(SendingCommand::SetAssayStatusBT));
    EXPECT_EQ(central.writes.size(), 1u);
    EXPECT_EQ(core.isFreeCounter, 3);
    EXPECT_EQ(log.Count(QStringLiteral("qxad.isFree = false")), 3);

    std::vector<std::uint8_t> sent{LastCommand()};
    for (int i = 0; i < 3; ++i) {
        const std::size_t before = central.writes.size();
        // Time alone must not release the next record; only the answer below does.
        scheduler.Advance(0.03);
        EXPECT_EQ(central.writes.size(), before); // nothing before the completion
        Answer();
        ASSERT_EQ(central.writes.size(), before + 1);
        sent.push_back(LastCommand());
    }
    // The command numbers in the order queued: status, info, reset errors, assay status.
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{3, 2, 120, 57}));
    Answer();
    EXPECT_EQ(central.writes.size(), 4u);
    EXPECT_EQ(answers.completions, 4);
    EXPECT_TRUE(core.queueList.empty());
    // The count of busy checks starts over once a record is sent, so ordinary waiting does not add
    // up to a forced reset.
    EXPECT_EQ(core.isFreeCounter, 0);
}

TEST_F(Queue, ElevenBusyChecksFreeTheEngineAndTheTwelfthSends)
{
    Append(Record(SendingCommand::GetDeviceStatusBT));
    // Pushed directly, because Append would make a busy check of its own and shift the count by
    // one.
    core.queueList.push_back(Record(SendingCommand::GetDeviceInfoBT));
    const QString reset = QStringLiteral("Resetting transacter due to timeout. Isfree=true!");
    for (int i = 1; i <= 10; ++i)
        manager.CheckQueue();
    EXPECT_FALSE(engine.isFree);
    EXPECT_EQ(log.Count(reset), 0);
    // The eleventh busy check frees the engine but sends nothing itself, so the write count stays
    // at 1 and the record goes out with the check after it.
    manager.CheckQueue();
    EXPECT_TRUE(engine.isFree);
    EXPECT_EQ(log.Count(reset), 1);
    EXPECT_EQ(log.Count(QStringLiteral("qxad.isFree = false")), 11);
    EXPECT_EQ(central.writes.size(), 1u);

    manager.CheckQueue();
    ASSERT_EQ(central.writes.size(), 2u);
    EXPECT_EQ(LastCommand(), 2);
    EXPECT_EQ(core.isFreeCounter, 0);
}

// A confirmation with a count of 2 has no request. The record is removed, yet the same check does
// not go on to the next one; as no transaction started, no completion will either, so another
// check is needed.
TEST_F(Queue, DroppedRecordSendsNothingAndTheNextWaits)
{
    SendingQueueData confirm = Record(SendingCommand::ConfirmBT);
    confirm.cnt = 2;
    core.queueList.push_back(confirm);
    core.queueList.push_back(Record(SendingCommand::GetDeviceStatusBT));
    manager.CheckQueue();
    EXPECT_TRUE(central.writes.empty());
    ASSERT_EQ(core.queueList.size(), 1u);
    // The engine must not be left marked busy for a record that sent nothing, or the queue would
    // stall until the busy count frees it.
    EXPECT_TRUE(engine.isFree);
    manager.CheckQueue();
    ASSERT_EQ(central.writes.size(), 1u);
    EXPECT_EQ(LastCommand(), 3);
}

TEST_F(Queue, WhileDisconnectedRecordsWaitUntilCleared)
{
    core.state.isConnected = false;
    for (auto command : {SendingCommand::GetDeviceStatusBT, SendingCommand::StopBT,
                         SendingCommand::GetEnumerateBT})
        Append(Record(command));
    EXPECT_TRUE(central.writes.empty());
    EXPECT_EQ(core.queueList.size(), 3u);

    // A busy engine and a half-run counter are set by hand, to show that clearing resets both
    // along with the queue.
    engine.isFree = false;
    core.isFreeCounter = 4;
    // Connected again before the last check, so that a record left behind would really be sent and
    // show up.
    core.state.isConnected = true;
    manager.ClearQueue();
    EXPECT_TRUE(core.queueList.empty());
    EXPECT_TRUE(engine.isFree);
    EXPECT_EQ(core.isFreeCounter, 0);
    manager.CheckQueue();
    EXPECT_TRUE(central.writes.empty());
}

// Each row gives a record and the bytes expected from byte 7 on. Two-byte values go low byte
// first: a time of 3600 is 0x0E10 and is sent as 0x10, 0x0E. The start's temperature does not
// appear in its request.
TEST_F(Queue, EachCommandBecomesItsRequest)
{
    // The read record carries a pointer to this element, and the check at the end shows that the
    // core remembers it as the one being read.
    GadgetElement element{core, false};
    // Sets the address to 1 for every row, so one header check serves them all.
    auto with = [](SendingCommand command, auto set) {
        SendingQueueData data = Record(command, 1);
        set(data);
        return data;
    };
    auto plain = [](SendingQueueData&) {};
    struct Case {
        const char* name;
        SendingQueueData record;
        std::vector<std::uint8_t> payload; // empty: nothing is sent
        const char* logLine = nullptr;
    };
    const Case cases[] = {
        {"points",
         with(SendingCommand::GetPointsBT, [](SendingQueueData& d) { d.from = 40, d.cnt = 20; }),
         {4, 1, 0, 40, 0, 20, 0}},
        {"display", with(SendingCommand::SetDisplayedData, plain), {70, 0, 2, 0}},
        {"remains", with(SendingCommand::GetPointsRemains, plain), {4, 2, 0, 0xFF, 0xFF, 0, 0}},
        {"counter", with(SendingCommand::SetPointCounter, plain), {4, 3, 0, 0, 0, 0, 0}},
        {"ready", with(SendingCommand::SetAssayStatusBT, plain), {57, 2}},
        {"start",
         with(SendingCommand::InitTestBT,
              [](SendingQueueData& d) { d.time = 3600, d.temperature = 6700; }),
         {5, 1, 0x10, 0x0E}},
        {"reset", with(SendingCommand::ResetErrorsBT, plain), {120}},
        {"stop", with(SendingCommand::StopBT, plain), {5, 2, 0, 0}},
        {"info", with(SendingCommand::GetDeviceInfoBT, plain), {2}},
        {"status", with(SendingCommand::GetDeviceStatusBT, plain), {3}},
        {"old write", with(SendingCommand::WriteToDeviceBT, plain), {}},
        {"write",
         with(SendingCommand::WriteToDeviceIphoneBT,
              [](SendingQueueData& d) {
                  // Offset 40 and length 3 become 40, 0 and 3, 0, followed by the three data
                  // bytes; the length comes from the data and is not set here.
                  d.from = 40, d.bytes = {7, 8, 9};
              }),
         {65, 0, 40, 0, 3, 0, 7, 8, 9}},
        {"read",
         with(SendingCommand::ReadFromDeviceBT,
              [&element](SendingQueueData& d) { d.el = &element; }),
         {64, 0, 0, 0, 80, 0}},
        {"warning", with(SendingCommand::GetWarningBT, plain), {66, 255}},
        {"proceed",
         with(SendingCommand::ConfirmBT, [](SendingQueueData& d) { d.cnt = 0; }),
         {66, 1},
         "::preparing ConfirmType.Proceed"},
        {"refuse",
         with(SendingCommand::ConfirmBT, [](SendingQueueData& d) { d.cnt = 1; }),
         {66, 0},
         "::preparing ConfirmType.Refuse"},
        {"confirm 2", with(SendingCommand::ConfirmBT, [](SendingQueueData& d) { d.cnt = 2; }), {}},
        {"enumerate", with(SendingCommand::GetEnumerateBT, plain), {53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row is ever answered, so without this the second row would find the engine busy and
        // stay queued.
        manager.ClearQueue(); // abandons the previous row's transaction
        const std::size_t before = central.writes.size();
        Append(c.record);
        // The record leaves the queue even when its command sends nothing, so it cannot block
        // those behind it.
        EXPECT_TRUE(core.queueList.empty());
        if (c.payload.empty()) {
            EXPECT_EQ(central.writes.size(), before);
            continue;
        }
        ASSERT_EQ(central.writes.size(), before + 1);
        const QByteArray& buffer = central.writes.back().buffer;
        const auto n = static_cast<int>(c.payload.size());
        // Byte 2 of the header is the payload length, command byte included.
        EXPECT_EQ(buffer[2], n);
        EXPECT_EQ(buffer[6], 1); // the record's address
        // Takes one byte more than the payload, so that data running on past the stated length is
        // caught too.
        const std::vector<std::uint8_t> written(buffer.begin() + 7, buffer.begin() + 7 + n + 1);
        std::vector<std::uint8_t> expected = c.payload;
        expected.push_back(0); // nothing past the request
        EXPECT_EQ(written, expected);
        if (c.logLine) {
            // The log is kept across rows, so a count of 1 also shows that no earlier row wrote
            // the same line.
            EXPECT_EQ(log.Count(QString::fromLatin1(c.logLine)), 1);
        }
    }
    EXPECT_EQ(core.currentElemToRead, &element);
}

} // namespace
} // namespace Quenrix
