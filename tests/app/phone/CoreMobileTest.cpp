// The BLE engine over a fake central on virtual time: request framing, the nine checks, the
// answer checks and the decoding handed to the core's handlers.
#include "app/phone/CoreMobile.h"
#include "app/services/Scheduler.h"
#include "support/FakeBleCentral.h"
#include "support/LogCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Testing::FakeBleCentral;

// The one address used throughout: the fixture selects it, and the subscription and the write are
// expected to name it.
const QString kDevice = QStringLiteral("C0:FF:EE:00:00:01");

// Collects the log lines of the test's lifetime.
using Testing::LogCapture;

// Records what the engine hands back, so a test can tell which handler ran, how often and with
// what. Payload fields keep the last value received. Handlers that carry no number record -1.
struct Results final : IMobileResults {
    void ResultDeviceInfoBT(Result r, const SDeviceInfo& di) override
    {
        Called("info", r, -1);
        info = di;
    }
    void ResultDeviceStatusBT(Result r, const SDeviceStatus& ds) override
    {
        Called("status", r, -1);
        status = ds;
    }
    void ResultPointsBT(Result r, const RawPoints& p, int cnt) override
    {
        Called("points", r, cnt);
        points = p;
    }
    void ResultDeviceStartOrStopBT(Result r, int details) override
    {
        Called("startstop", r, details);
    }
    void ResultEnumerateBT(Result r, int cnt, const std::vector<SDevice>& d) override
    {
        Called("enumerate", r, cnt);
        devices = d;
    }
    void ResultSetAssayStatusBT(Result r) override { Called("assay", r, -1); }
    void ResultReadFromDeviceBT(Result r, const SNvmInfo& nvm) override
    {
        Called("nvmread", r, -1);
        nvmInfo = nvm;
    }
    void ResultWriteToDevice(Result r) override { Called("nvmwrite", r, -1); }
    void ResultConfirmBT(Result r, std::int16_t reason, ConfirmType ct) override
    {
        Called("confirm", r, reason);
        confirmType = ct;
    }
    void ResultResetErrorsBT(Result r) override { Called("reset", r, -1); }
    void CheckQueue() override { ++checks; }
    void ShowDebugLine(const QString& text) override { debugLines << text; }

    // The calls accumulate while result and last are overwritten. Tests that issue several
    // requests either assign a fresh Results or count the names. That assignment happens in place,
    // so the pointer given to the engine stays valid.
    void Called(const char* name, Result r, int value)
    {
        calls << QString::fromLatin1(name);
        result = r;
        last = value;
    }

    QStringList calls;
    Result result = Result::Success;
    int last = 0; // details, count or reason
    int checks = 0;
    QStringList debugLines;
    SDeviceInfo info;
    SDeviceStatus status;
    RawPoints points;
    std::vector<SDevice> devices;
    SNvmInfo nvmInfo;
    ConfirmType confirmType = ConfirmType::Refuse;
};

// A notification: the packet header, then the answer payload.
QByteArray Answer(const std::vector<std::uint8_t>& payload, int total = -1, std::uint8_t flags = 0,
                  std::uint8_t address = 0)
{
    // A total above the payload's size imitates an answer cut to its first notification: 247 is
    // announced in bytes 2 and 3 as 0xF7, 0x00, while byte 4 holds only what this packet carries.
    const int length = total < 0 ? static_cast<int>(payload.size()) : total;
    QByteArray packet(7, '\0');
    packet[2] = static_cast<char>(length & 0xFF);
    packet[3] = static_cast<char>(length >> 8);
    packet[4] = static_cast<char>(payload.size());
    packet[5] = static_cast<char>(flags);
    packet[6] = static_cast<char>(address);
    for (std::uint8_t b : payload)
        packet.append(static_cast<char>(b));
    return packet;
}

std::vector<std::uint8_t> Bytes(const QByteArray& buffer)
{
    return {buffer.begin(), buffer.end()};
}

// Wires the engine to a scheduler the test moves by hand and to a central that records writes.
// Nothing is timed by the real clock: a request stays in flight until the test advances the
// scheduler.
class Engine : public ::testing::Test {
protected:
    Engine()
    {
        engine.SetResults(&results);
        // The lambda reads the member at each call, so a test can take the device away later by
        // resetting `selected`, without wiring the engine again.
        engine.SetLinkSource({[this] { return selected; }, {}});
        engine.SubscribeChar();
    }

    // Answers the request in flight after `after` seconds and lets the routine finish.
    void AnswerAfter(double after, const QByteArray& packet)
    {
        // The packet arrives between two advances. The final second is longer than the whole span
        // of checks, so the routine has ended on return, whether the answer was taken or not.
        scheduler.Advance(after);
        central.Notify(packet);
        scheduler.Advance(1.0);
    }
    // The request payload of the last write (after the 7-byte header, `length` bytes).
    std::vector<std::uint8_t> LastPayload(int length) const
    {
        // Needs at least one earlier write, because back() on an empty list is undefined. The
        // caller gives the length, since the buffer is padded with zeros beyond the payload.
        const auto bytes = Bytes(central.writes.back().buffer);
        return {bytes.begin() + 7, bytes.begin() + 7 + length};
    }

    LogCapture log;
    ManualScheduler scheduler;
    FakeBleCentral central;
    std::optional<QString> selected = kDevice;
    // Members are built in declaration order, so the scheduler and the central must stay above the
    // engine that is constructed from them.
    CoreMobile engine{scheduler, central};
    Results results;
};

TEST_F(Engine, StatusRequestIsOneFramedWriteAndItsAnswerIsDecoded)
{
    // The fixture's constructor has already subscribed, so one entry exists before any request.
    ASSERT_EQ(central.subscriptions, std::vector<QString>{kDevice});
    engine.GetDeviceStatusBT({std::string(), 0});

    ASSERT_EQ(central.writes.size(), 1u);
    const auto& write = central.writes[0];
    // The whole zero-filled buffer is compared, so a stray byte after the one-byte payload would
    // fail too.
    std::vector<std::uint8_t> expected(65, 0);
    expected[2] = 1; // total length
    expected[4] = 1; // chunk length
    expected[5] = 1;
    expected[7] = 3; // GET_DEVICE_STATUS
    EXPECT_EQ(Bytes(write.buffer), expected);
    EXPECT_EQ(write.address, kDevice);
    EXPECT_EQ(write.characteristic, BleUuids::WriteCharacteristic());
    EXPECT_EQ(write.length, 20);
    EXPECT_TRUE(write.withResponse);
    // The engine stays busy from the write until the handler has run; the queue looks at this
    // flag.
    EXPECT_FALSE(engine.isFree);
    EXPECT_EQ(results.debugLines, QStringList{QStringLiteral("::Start command = 3")});

    // Running, Ready, 120 s, 45 %, 65.3 degrees, 37 points, battery 88, error 0x0102, 3
    // errors; the pretreatment fields are not taken on this link.
    AnswerAfter(
        0.2, Answer({3, 3, 2, 120, 0, 45, 0, 0x8D, 0x02, 37, 0, 0, 0, 88, 2, 1, 3, 0, 9, 9, 9, 9}));
    ASSERT_EQ(results.calls, QStringList{QStringLiteral("status")});
    EXPECT_EQ(results.result, Result::Success);
    SDeviceStatus want;
    want.status = static_cast<DeviceStatus>(3);
    want.assayStatus = AssayStatus::Ready;
    want.uSecFromStart = 120;
    want.uPercentComplete = 45;
    // Words arrive low byte first: 0x8D, 0x02 is 0x028D = 653, the temperature in tenths of a
    // degree.
    want.uTemp = 653;
    want.uCntPoints = 37;
    want.uPercentBatteryCharge = 88;
    want.uLastError = 0x0102;
    want.uCntErrors = 3;
    // `want` starts from the defaults, so equality also shows that the trailing 9s of the answer
    // were left out.
    EXPECT_EQ(results.status, want);
    EXPECT_EQ(engine.LastStatus(), want);
    EXPECT_TRUE(engine.isFree);
    // Each finished request asks the queue once to look for further work.
    EXPECT_EQ(results.checks, 1);
}

// Nine checks 0.04 s apart put the last one at 8 * 0.04 = 0.32 s. The two cases sit 0.01 s on
// either side of it, so a change to the interval or the number of checks shows up here.
TEST_F(Engine, AnswerMustArriveBeforeTheNinthCheck)
{
    const QByteArray answer = Answer({3, 2});
    // Checks run at 0, 0.04, ... 0.32 s after the write; the ninth gives up.
    for (const auto& [at, ok] : {std::pair{0.31, true}, std::pair{0.33, false}}) {
        SCOPED_TRACE(at);
        results = Results{};
        // The failure counter lives in the engine and is not cleared with the results, so each
        // round compares against its own starting value.
        const int failedBefore = engine.counterWrite;
        engine.GetDeviceStatusBT({std::string(), 0});
        scheduler.Advance(at);
        // This holds in the late case too: at 0.33 s the ninth check has given up, but the handler
        // is called only after one further wait.
        EXPECT_TRUE(results.calls.isEmpty());
        central.Notify(answer);
        scheduler.Advance(1.0);
        ASSERT_EQ(results.calls, QStringList{QStringLiteral("status")});
        EXPECT_EQ(results.result, ok ? Result::Success : Result::TransactError);
        EXPECT_EQ(engine.counterWrite, failedBefore + (ok ? 0 : 1));
        EXPECT_FALSE(engine.isTransacting); // the late notification was not taken
        EXPECT_TRUE(engine.isFree);
        EXPECT_EQ(results.checks, 1);
    }
    EXPECT_TRUE(log.Has(QStringLiteral("::ERROR WRITE = 1")));
    EXPECT_TRUE(log.Has(QStringLiteral("::ERROR GET_DEVICE_STATUS failed")));
}

// Giving up at 0.32 s is followed by one more 0.04 s wait, so the handler runs at about 0.36 s.
// The test looks at 0.35 s and at 0.37 s.
TEST_F(Engine, TimedOutRequestCompletesAfterOneMoreWait)
{
    engine.GetDeviceStatusBT({std::string(), 0});
    scheduler.Advance(0.35);
    EXPECT_TRUE(results.calls.isEmpty());
    scheduler.Advance(0.02);
    EXPECT_EQ(results.calls, QStringList{QStringLiteral("status")});
    EXPECT_EQ(results.result, Result::TransactError);
}

TEST_F(Engine, PointsAreThoseOfTheFirstNotificationOnly)
{
    engine.GetPointsBT({std::string(), 2}, 5, 0, 30);
    // After command 4 and the read operation 1, the first point 5 stands at bytes 3 and 4 and the
    // count 30 at bytes 5 and 6, both low byte first.
    EXPECT_EQ(LastPayload(7), (std::vector<std::uint8_t>{4, 1, 0, 5, 0, 30, 0}));
    EXPECT_EQ(Bytes(central.writes.back().buffer)[6], 2); // address

    // 30 points need 247 bytes; one notification carries 237: 28 whole points.
    std::vector<std::uint8_t> payload{4, 0, 0, 30, 0, 0, 0};
    // Each data byte holds its own index, so a decoded row shows which bytes it came from. After
    // the 7 leading bytes there are 230 left: 28 rows of 8 bytes, and 6 bytes that make no whole
    // row.
    for (int i = 0; payload.size() < 237; ++i)
        payload.push_back(static_cast<std::uint8_t>(i));
    AnswerAfter(0.1, Answer(payload, 247));

    ASSERT_EQ(results.calls, QStringList{QStringLiteral("points")});
    EXPECT_EQ(results.result, Result::Success);
    // The handler gets the number of rows decoded, not the 30 asked for, so a caller must not
    // assume that it received the full page.
    EXPECT_EQ(results.last, 28);
    ASSERT_EQ(results.points.size(), 28u);
    // Point 27 starts at payload byte 7 + 216, i.e. raw counter 216.
    EXPECT_EQ(results.points[27],
              (RawPointRow{216 | 217 << 8, 218 | 219 << 8, 220 | 221 << 8, 222 | 223 << 8}));
    // This is the total announced in the packet header, not the 237 bytes that arrived.
    EXPECT_EQ(engine.ReadLength(), 247);
}

TEST_F(Engine, ConfirmReasonIsPayloadBytesTwoAndThree)
{
    engine.ConfirmBT({std::string(), 0}, ConfirmType::GetReason);
    EXPECT_EQ(LastPayload(3), (std::vector<std::uint8_t>{66, 255, 0}));
    AnswerAfter(0.1, Answer({66, 0, 2, 1}));
    ASSERT_EQ(results.calls, QStringList{QStringLiteral("confirm")});
    // Bytes 2 and 1, low byte first, give 2 + 1 * 256 = 258.
    EXPECT_EQ(results.last, 258);
    EXPECT_EQ(results.confirmType, ConfirmType::GetReason);
}

// A request without a device still completes: its handler reports the failure and the engine is
// free again. The scheduler is never advanced here, so all of this happens inside the call.
TEST_F(Engine, WithoutSelectedDeviceNothingIsWritten)
{
    selected.reset();
    engine.SubscribeChar();
    EXPECT_TRUE(log.Has(QStringLiteral("::: ERROR! CANT SUB! THE DEVICE IS NULL")));
    EXPECT_EQ(central.subscriptions.size(), 1u); // only the fixture's

    engine.InitTestBT({std::string(), 0}, 3600, 6700);
    EXPECT_TRUE(central.writes.empty());
    EXPECT_TRUE(log.Has(QStringLiteral("::: ERROR! CANT TRANSACT! THE DEVICE IS NULL")));
    ASSERT_EQ(results.calls, QStringList{QStringLiteral("startstop")});
    EXPECT_EQ(results.result, Result::TransactError);
    // With no answer to take details from, the handler still learns which operation failed.
    EXPECT_EQ(results.last, CoreMobile::kTypeStart);
    EXPECT_TRUE(engine.isFree);
    EXPECT_EQ(results.checks, 1);
}

// Start and stop share command 5 and one handler, so the details value has to tell them apart on
// success. On failure it carries either a code from the answer or the operation type.
TEST_F(Engine, StartAndStopAnswersReachTheirHandlerWithDetails)
{
    struct Case {
        const char* name;
        bool start;
        QByteArray answer;
        Result result;
        int details;
    };
    // With flag 0x80 the details come from the answer: 11 is the first payload byte itself, while
    // for 160 it is the third byte, 3. The last case has no flag but echoes command 3 instead of
    // 5, and falls back to the operation type.
    const Case cases[] = {
        {"start ok", true, Answer({5, 0}), Result::Success, CoreMobile::kTypeStart},
        {"stop ok", false, Answer({5, 0}), Result::Success, CoreMobile::kTypeStopOrPoints},
        {"cluster changed", true, Answer({11, 0, 7}, -1, 0x80, 1), Result::TransactError, 11},
        {"device code", true, Answer({160, 0, 3}, -1, 0x80), Result::TransactError, 3},
        {"other echo", true, Answer({3, 0}), Result::TransactError, CoreMobile::kTypeStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results = Results{};
        if (c.start)
            engine.InitTestBT({std::string(), 0}, 3600, 6700);
        else
            engine.StopBT({std::string(), 0});
        // The start's 3600 is sent low byte first: 0x10 + 0x0E * 256 = 16 + 3584. A stop sends
        // zeros there.
        EXPECT_EQ(LastPayload(4), c.start ? (std::vector<std::uint8_t>{5, 1, 0x10, 0x0E})
                                          : (std::vector<std::uint8_t>{5, 2, 0, 0}));
        AnswerAfter(0.05, c.answer);
        ASSERT_EQ(results.calls, QStringList{QStringLiteral("startstop")});
        EXPECT_EQ(results.result, c.result);
        EXPECT_EQ(results.last, c.details);
    }
    // Raw index 7 is the first payload byte, just after the 7-byte packet header.
    const QString deviceError = QStringLiteral("::ERROR Default error. abReadRaw[7] = 160");
    EXPECT_TRUE(log.Has(deviceError));
    EXPECT_TRUE(log.Has(QStringLiteral("::ERROR SET_TEST_STATE failed")));
}

TEST_F(Engine, MismatchedEchoIsLoggedWithThePreviousCommand)
{
    // This first exchange only sets the previous command to 3, which the log line below must then
    // name.
    engine.GetDeviceStatusBT({std::string(), 0});
    AnswerAfter(0.05, Answer({3}));
    results = Results{};
    engine.GetDeviceInfoBT({std::string(), 0});
    AnswerAfter(0.05, Answer({57, 0}));
    ASSERT_EQ(results.calls, QStringList{QStringLiteral("info")});
    EXPECT_EQ(results.result, Result::TransactError);
    EXPECT_EQ(results.info, SDeviceInfo{});
    EXPECT_TRUE(log.Has(
        QStringLiteral("::ERROR  ReceivedCommand =57 AskedCommand = 2, previous command =3")));
    EXPECT_TRUE(log.Has(QStringLiteral("::ERROR GET_DEVICE_INFO failed")));
}

TEST_F(Engine, DecodesInformationEnumerationAndMemory)
{
    engine.GetDeviceInfoBT({std::string(), 0});
    // Byte 0 echoes the command. The serial fills bytes 9 to 16 with the highest first, so 0x01
    // lands in the top byte and 0x23 in the lowest.
    std::vector<std::uint8_t> info(34, 0);
    info[0] = 2;
    info[1] = 7;    // protocol 7
    info[9] = 0x01; // serial, big-endian
    info[16] = 0x23;
    for (int i = 0; i < 8; ++i)
        info[26 + i] = static_cast<std::uint8_t>('A' + i);
    AnswerAfter(0.05, Answer(info));
    EXPECT_EQ(results.info.nProtocolVersion, 7);
    EXPECT_EQ(results.info.nSerial, 0x0100000000000023u);
    // The explicit length 9 keeps the closing zero in the expected string; without it the literal
    // would stop after 8 characters and not match.
    EXPECT_EQ(results.info.szMfgSerial, std::string("ABCDEFGH\0", 9));

    // The device's order stays: no sorting on this link.
    engine.GetEnumerateBT({std::string(), 0});
    // After the echo and the count, every entry takes 9 bytes: the address, then an 8-byte serial
    // with the highest byte first, so only its last byte is set here.
    std::vector<std::uint8_t> listing{53, 3};
    for (const std::uint8_t address : {std::uint8_t{2}, std::uint8_t{0}, std::uint8_t{1}}) {
        listing.push_back(address);
        for (int i = 0; i < 7; ++i)
            listing.push_back(0);
        listing.push_back(static_cast<std::uint8_t>(0xA0 + address));
    }
    AnswerAfter(0.05, Answer(listing));
    EXPECT_EQ(results.last, 3);
    EXPECT_EQ(results.devices, (std::vector<SDevice>{{2, 0xA2}, {0, 0xA0}, {1, 0xA1}}));

    SNvmInfo stored;
    stored.TimeUTC = 1700000000;
    stored.ID = u"CARTRIDGE-7";
    stored.QrCode = "1234567890123456";
    const auto block = stored.Serialize();
    ASSERT_TRUE(block);
    engine.ReadDeviceDataBT({std::string(), 0});
    EXPECT_EQ(LastPayload(6), (std::vector<std::uint8_t>{64, 0, 0, 0, 80, 0}));
    // The answer repeats the command and the length 80, low byte first, ahead of the stored block.
    std::vector<std::uint8_t> memory{64, 80, 0};
    memory.insert(memory.end(), block->begin(), block->end());
    AnswerAfter(0.05, Answer(memory));
    EXPECT_EQ(results.nvmInfo.TimeUTC, 1700000000u);
    EXPECT_EQ(results.nvmInfo.QrCode, stored.QrCode);

    // A failed read still reaches the handler, with an empty record.
    engine.ReadDeviceDataBT({std::string(), 0});
    // No notification is sent, so the read runs out of checks.
    scheduler.Advance(1.0);
    EXPECT_EQ(results.result, Result::TransactError);
    EXPECT_EQ(results.nvmInfo.TimeUTC, 0u);
    // The results are not reset in this test, so both reads are counted.
    EXPECT_EQ(results.calls.count(QStringLiteral("nvmread")), 2);
}

TEST_F(Engine, MemoryChunkThatDoesNotFitOneReportIsRefused)
{
    engine.WriteDeviceDataIphoneBT({std::string(), 0}, 40, std::vector<std::uint8_t>(40, 0xAB));
    ASSERT_EQ(central.writes.size(), 1u);
    // 6 bytes of command, position and size plus 40 of data make 46.
    EXPECT_EQ(Bytes(central.writes[0].buffer)[4], 46); // chunk length
    EXPECT_EQ(LastPayload(6), (std::vector<std::uint8_t>{65, 0, 40, 0, 40, 0}));
    // Index 45 is the last of the 46 payload bytes, so the data went out to its end.
    EXPECT_EQ(Bytes(central.writes[0].buffer)[7 + 45], 0xAB);
    AnswerAfter(0.05, Answer({65, 40, 0}));
    EXPECT_EQ(results.calls, QStringList{QStringLiteral("nvmwrite")});
    EXPECT_EQ(results.result, Result::Success);

    // 52 bytes would be cut at the report's end: refused, nothing written.
    engine.WriteDeviceDataIphoneBT({std::string(), 0}, 0, std::vector<std::uint8_t>(52, 1));
    EXPECT_EQ(central.writes.size(), 1u);
    // The previous write left Success here, so the changed value shows that the handler ran for
    // the refused one, without any time passing.
    EXPECT_EQ(results.result, Result::TransactError);
    EXPECT_TRUE(engine.isFree);
}

// Setting isFree by hand lets a second request start while the first still has checks scheduled.
// The first must then neither call its handler nor count as a failure, or its late end would be
// mistaken for the new request's.
TEST_F(Engine, ForcedFreeSupersedesThePendingRoutine)
{
    engine.GetDeviceStatusBT({std::string(), 0});
    scheduler.Advance(0.1);
    engine.isFree = true; // what the queue does after too many busy checks
    engine.GetDeviceInfoBT({std::string(), 0});
    scheduler.Advance(2.0);
    EXPECT_EQ(results.calls, QStringList{QStringLiteral("info")});
    // Only the second request ran out of checks; the superseded one would have made this 2.
    EXPECT_EQ(engine.counterWrite, 1);

    // Also when the new request fails at once: the old routine never completes.
    engine.GetDeviceStatusBT({std::string(), 0});
    scheduler.Advance(0.1);
    selected.reset();
    engine.GetDeviceInfoBT({std::string(), 0});
    scheduler.Advance(2.0);
    EXPECT_EQ(results.calls, (QStringList{QStringLiteral("info"), QStringLiteral("info")}));
    // A request that fails for want of a device does not count as a failed write, and neither does
    // the routine it replaced.
    EXPECT_EQ(engine.counterWrite, 1);
}

TEST_F(Engine, ShortOrUnsolicitedNotificationsAreHarmless)
{
    central.Notify(Answer({3, 2})); // nothing awaited: dropped
    EXPECT_TRUE(results.calls.isEmpty());
    engine.GetDeviceStatusBT({std::string(), 0});
    // Three bytes end before the packet header does, so there is neither a full length nor an echo
    // to read. The request must still end with its handler called.
    AnswerAfter(0.05, QByteArray(3, '\x80'));
    EXPECT_EQ(results.calls, QStringList{QStringLiteral("status")});
    EXPECT_EQ(results.result, Result::TransactError);
}

} // namespace
} // namespace Quenrix
