/*
 * Runs QuenrixMobile commands against a scripted transport instead of a device. A test queues
 * reply payloads, makes the call, then checks the result code, the decoded outputs and the reports
 * the call wrote, which RequestOf joins back into one request. Multi-byte numbers travel low byte
 * first, except device serial numbers, which come high byte first. Replies are used up in the
 * order they were queued, so they must be in place before the call. Failure tests fill the outputs
 * with stale values first, because a failed read has to clear them.
 */
#include "protocol/QuenrixMobile.h"
#include "support/ScriptedTransacter.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quenrix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Testing::ScriptedTransacter;

// The request payload as the device reassembles it from the written reports.
Bytes RequestOf(const ScriptedTransacter& t, std::size_t first = 0, std::size_t count = ~0u)
{
    // Each written report has an 8-byte header: bytes 3 and 4 hold the length of the whole
    // request, byte 5 the number of payload bytes in this report. Joining stops once the whole
    // length is reached, so reports of a later request are not mixed in. Tests that send several
    // requests pick one by report index through first and count.
    Bytes payload;
    for (std::size_t i = first; i < t.written.size() && i < first + count; ++i) {
        const auto& r = t.written[i];
        payload.insert(payload.end(), r.begin() + 8, r.begin() + 8 + r[5]);
        if (payload.size() >= static_cast<std::size_t>(r[3] | r[4] << 8))
            break;
    }
    return payload;
}

// The test keeps its own pointer to the transport that the object under test uses, which lets it
// queue replies and read the written reports. GoogleTest builds a new fixture for each test, so
// neither carries over.
struct CommandsFixture : ::testing::Test {
    std::shared_ptr<ScriptedTransacter> transport = std::make_shared<ScriptedTransacter>();
    QuenrixMobile quenrix;
    // The explicit length 3 keeps the NUL in the serial text. The 2 is deliberately not 0, so that
    // a command sent to the master can be told from one sent to this address.
    const SAddress adr{std::string("M1\0", 3), 2};

    void SetUp() override { quenrix.SetTransacter(transport); }
};

TEST_F(CommandsFixture, RequestBytesOfEveryOperation)
{
    SDeviceInfo di;
    SDeviceStatus ds;
    std::vector<SDeviceStatus> ads;
    std::vector<SDevice> devices;
    std::vector<SError> errors;
    PointGrid points;
    Bytes bytes;
    SInclination incl;
    SPowerInfo pi;
    SHeaterChannelData hcd;
    SHeaterChannelParam hcp;
    std::int16_t reason = 0;
    int n = 0;
    std::int32_t v1, v2, v3, v4;
    // Negative numbers show the two's complement encoding. 0x12345 and 0xABCDEF are wider than
    // their 16-bit fields, so only 45 23 and EF CD go out.
    SHeaterChannelParam set{1, -1, 0x01020304, -2, 0x12345, 0xABCDEF, 7, -8};

    struct Case {
        const char* name;
        std::function<void()> call;
        Bytes request;
    };
    // Each request is the complete payload, command byte first. In Start, 3600 is 0x0E10 and
    // travels as 10 0E, and the 6500 appears nowhere. The three SetDisplayedData rows pass the
    // same arguments; the display type alone decides whether 5, 0x1234 or the pair 7 and 9 is
    // sent.
    const Case cases[] = {
        {"GetDeviceInfo", [&] { quenrix.GetDeviceInfo(adr, di); }, {0x02}},
        {"Enumerate", [&] { quenrix.Enumerate(adr, devices, n); }, {0x35}},
        {"GetDeviceStatus", [&] { quenrix.GetDeviceStatus(adr, ds); }, {0x03}},
        {"GetDeviceStatus buffered", [&] { quenrix.GetDeviceStatus(adr, 3, ads); }, {0x53}},
        {"GetPoints",
         [&] { quenrix.GetPoints(adr, 0, 20, 20, points, n); },
         {0x04, 1, 0, 20, 0, 20, 0}},
        {"GetPointsRemains",
         [&] { quenrix.GetPointsRemains(adr, 0, 0xFFFF, points, n); },
         {0x04, 2, 0, 0xFF, 0xFF, 0, 0}},
        {"SetPointCounter",
         [&] { quenrix.SetPointCounter(adr, 0, 0x0105); },
         {0x04, 3, 0, 0x05, 0x01, 0, 0}},
        {"Start 3600 s", [&] { quenrix.Start(adr, 3600, 6500); }, {0x05, 0x01, 0x10, 0x0E}},
        {"Start keeps the low 16 bits",
         [&] { quenrix.Start(adr, 0x12345, 0); },
         {0x05, 0x01, 0x45, 0x23}},
        {"Stop", [&] { quenrix.Stop(adr); }, {0x05, 0x02, 0, 0}},
        {"GetAssayInfo",
         [&] { quenrix.GetAssayInfo(adr, 28, 27, bytes, n); },
         {0x37, 28, 0, 27, 0}},
        {"WriteAssay",
         [&] {
             // The count decides what is sent, not the size of the data: 0xCC stays behind.
             quenrix.WriteAssay(adr, 27, 2, Bytes{0xAA, 0xBB, 0xCC}, n);
         },
         {0x38, 27, 0, 2, 0, 0xAA, 0xBB}},
        {"SetAssayStatus", [&] { quenrix.SetAssayStatus(adr, AssayStatus::Ready); }, {0x39, 2}},
        {"GetInclination", [&] { quenrix.GetInclination(adr, incl); }, {0x3A}},
        {"GetNvmInfo",
         [&] { quenrix.GetNvmInfo(adr, NvmType::Raw, 0, 100, bytes, n); },
         {0x40, 0, 0, 0, 100, 0}},
        {"WriteNvm",
         [&] {
             // The record offset 45 comes before the count 2, each as 16 bits.
             quenrix.WriteNvm(adr, NvmType::Raw, 45, 2, Bytes{1, 2}, n);
         },
         {0x41, 0, 45, 0, 2, 0, 1, 2}},
        {"Confirm", [&] { quenrix.Confirm(adr, ConfirmType::GetReason, reason); }, {0x42, 0xFF}},
        {"GetErrors", [&] { quenrix.GetErrors(adr, 10, errors, n); }, {0x45, 0, 10, 0}},
        {"SetErrorCounter", [&] { quenrix.SetErrorCounter(adr, 7); }, {0x45, 2, 7, 0}},
        {"SetDisplayedData ping",
         [&] { quenrix.SetDisplayedData(adr, DisplayType::PingTimeSec, 5, 0x1234, 7, 9); },
         {0x46, 0, 5, 0}},
        {"SetDisplayedData line",
         [&] { quenrix.SetDisplayedData(adr, DisplayType::LineNumber, 5, 0x1234, 7, 9); },
         {0x46, 1, 0x34, 0x12}},
        {"SetDisplayedData sound",
         [&] { quenrix.SetDisplayedData(adr, DisplayType::Sound, 5, 0x1234, 7, 9); },
         {0x46, 2, 7, 9}},
        {"GetPowerInfo", [&] { quenrix.GetPowerInfo(adr, pi); }, {0x49, 0}},
        {"GetHeaterData", [&] { quenrix.GetHeaterData(adr, 2, hcd); }, {0x07, 2}},
        {"GetHeaterParam", [&] { quenrix.GetHeaterParam(adr, 1, hcp); }, {0x08, 1}},
        {"SetHeaterParam",
         [&] { quenrix.SetHeaterParam(adr, set, 3); },
         {0x09, 3,    1,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 4, 3,    2,    1,    0xFE,
          0xFF, 0xFF, 0xFF, 0x45, 0x23, 0xEF, 0xCD, 7,    0,    0,    0, 0xF8, 0xFF, 0xFF, 0xFF}},
        {"HeatControl",
         [&] { quenrix.HeatControl(adr, 1, ChannelControl::PID, -5, 300); },
         {0x10, 1, 1, 0xFB, 0xFF, 0x2C, 0x01}},
        {"GetRawDetectorData", [&] { quenrix.GetRawDetectorData(adr, v1, v2, v3, v4); }, {0x22, 0}},
        {"DetectorControl", [&] { quenrix.DetectorControl(adr, 3, true); }, {0x34, 3, 1}},
        {"ResetErrors", [&] { quenrix.ResetErrors(adr); }, {0x78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->written.clear();
        transport->replies.clear();
        // A reply with just the command byte is enough to let the call run. It is too short for
        // many of the decoders, so the results are ignored here; the requests are what counts.
        transport->Answer({c.request[0]});
        c.call();
        ASSERT_FALSE(transport->written.empty());
        const auto& first = transport->written[0];
        // Checked apart from the payload, because RequestOf also stops when the reports run out: a
        // length that is too large would still yield the right bytes there.
        EXPECT_EQ(first[3] | first[4] << 8, static_cast<int>(c.request.size()));
        EXPECT_EQ(RequestOf(*transport), c.request);
    }
}

TEST_F(CommandsFixture, EnumerateGoesToTheMasterWithALongerTimeout)
{
    transport->Answer({0x35, 0});
    std::vector<SDevice> devices;
    // Starts at -1 so that the 0 below must come from the call.
    int n = -1;
    EXPECT_EQ(quenrix.Enumerate(adr, devices, n), Result::Success);
    EXPECT_EQ(transport->written[0][7], 0); // address byte of the report
    // One element also means that the answer was read in a single attempt.
    EXPECT_EQ(transport->readTimeouts, std::vector<std::uint32_t>{2000});
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(n, 0);
}

TEST_F(CommandsFixture, EnumerateSortsByAddressKeepingTheDeviceOrder)
{
    // A record is nine bytes: the address, then the serial number with its high byte first, so 01
    // 02 to 08 reads as 0x0102030405060708. The two devices at address 1 answer as 0x11, then
    // 0x12, and must stay in that order, which takes a stable sort.
    transport->Answer({0x35, 4,                            //
                       2,    0,    0, 0, 0, 0, 0, 0, 0x22, //
                       0,    0x01, 2, 3, 4, 5, 6, 7, 8,    //
                       1,    0,    0, 0, 0, 0, 0, 0, 0x11, //
                       1,    0,    0, 0, 0, 0, 0, 0, 0x12});
    std::vector<SDevice> devices;
    int n = 0;
    ASSERT_EQ(quenrix.Enumerate(adr, devices, n), Result::Success);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(devices,
              (std::vector<SDevice>{{0, 0x0102030405060708}, {1, 0x11}, {1, 0x12}, {2, 0x22}}));
}

TEST_F(CommandsFixture, DeviceInfoDecodesEveryField)
{
    // Both byte orders occur in this answer: DE AD BE EF is the serial 0xDEADBEEF, high byte
    // first, while C4 13 00 00 is the revision 0x13C4 = 5060, low byte first.
    transport->Answer({0x02, 0x01, 0x00, 0x05, 0x03, 0x34, 0x12, 7,    24,   0x00, 0x00, 0x00,
                       0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0xC4, 0x13, 0x00, 0x00, 0x40, 0x00, 4,
                       2,    1,    'Q',  'X',  '0',  '0',  '1',  '2',  '3',  0xE9});
    SDeviceInfo di;
    ASSERT_EQ(quenrix.GetDeviceInfo(adr, di), Result::Success);
    EXPECT_EQ(di.nProtocolVersion, 1);
    EXPECT_EQ(di.nHardwareVersion, 0x305);
    EXPECT_EQ(di.nFirmwareVersion, 0x1234);
    EXPECT_EQ(di.nProductionMonth, 7);
    EXPECT_EQ(di.nProductionYear, 24);
    EXPECT_EQ(di.nSerial, 0xDEADBEEFu);
    EXPECT_EQ(di.nRevision, 5060u);
    EXPECT_EQ(di.nCommandMaxSize, 64);
    EXPECT_EQ(di.nCntDetChannels, 4);
    EXPECT_EQ(di.nCntHeatChannels, 2);
    EXPECT_EQ(di.nFirmwareRevisionFlag, 1);
    // The answer ends with eight characters but nine are expected, the last a NUL, so the literal
    // needs its explicit length. The byte 0xE9 must come through unconverted.
    EXPECT_EQ(di.szMfgSerial, std::string("QX00123\xE9\0", 9));
}

TEST_F(CommandsFixture, StatusDecodesEveryField)
{
    // The flags are the byte 0x22 alone. The 0x99 behind it belongs to no checked field and must
    // not leak into the flags or the battery charge of 87.
    transport->Answer({0x03, 3,    2,  0x10, 0x0E, 0x2D, 0x00, 0x6D, 0x02, 0x15, 0x00,
                       0x22, 0x99, 87, 0x01, 0x06, 0x02, 0x00, 0x05, 0x00, 0x09, 0x01});
    SDeviceStatus ds;
    ASSERT_EQ(quenrix.GetDeviceStatus(adr, ds), Result::Success);
    EXPECT_EQ(ds.status, DeviceStatus::InProgress);
    EXPECT_EQ(ds.assayStatus, AssayStatus::Ready);
    EXPECT_EQ(ds.uSecFromStart, 3600);
    EXPECT_EQ(ds.uPercentComplete, 45);
    EXPECT_EQ(ds.uTemp, 621);
    EXPECT_EQ(ds.uCntPoints, 21);
    EXPECT_EQ(ds.Flags, Flag::UserInterrupted | Flag::ClusterChanged);
    EXPECT_EQ(ds.uPercentBatteryCharge, 87);
    EXPECT_EQ(ds.uLastError, 0x601);
    EXPECT_EQ(ds.uCntErrors, 2);
    EXPECT_EQ(ds.uPretreatmentStep, 5);
    EXPECT_EQ(ds.uNpressPoint, 0x109);
}

TEST_F(CommandsFixture, BufferedStatusStepsByRecordLength)
{
    // Device 1 with a short record (L = 18: no pre-treatment step, no press point), then
    // device 0 with a full one (L = 22).
    Bytes answer{0x53};
    // The length byte does not count itself but does count the address after it. This record thus
    // takes 18 + 1 = 19 bytes, and the next length byte follows directly.
    Bytes shortRecord{18, 1, 3,    1,    0x2C, 0x01, 50,   0, 0x6D, 0x02,
                      12, 0, 0x02, 0xAA, 60,   0x01, 0x05, 3, 0};
    Bytes fullRecord{22, 0, 4,  3, 0, 0, 100, 0, 0xF0, 0x00, 90, 0,
                     0,  0, 20, 0, 0, 0, 0,   7, 0,    9,    0};
    // The order of the records is the reverse of their addresses, so storing them in order of
    // arrival would fail the checks below.
    answer.insert(answer.end(), shortRecord.begin(), shortRecord.end());
    answer.insert(answer.end(), fullRecord.begin(), fullRecord.end());
    transport->Answer(answer);

    std::vector<SDeviceStatus> ads;
    ASSERT_EQ(quenrix.GetDeviceStatus(SAddress{adr.sSerial, 0}, 2, ads), Result::Success);
    ASSERT_EQ(ads.size(), 2u);
    // Results are indexed by the address in the record, so the record that came first is found at
    // 1.
    EXPECT_EQ(ads[1].status, DeviceStatus::InProgress);
    EXPECT_EQ(ads[1].uSecFromStart, 300);
    EXPECT_EQ(ads[1].uCntPoints, 12);
    EXPECT_EQ(ads[1].Flags, Flag::UserInterrupted);
    EXPECT_EQ(ads[1].uPercentBatteryCharge, 60);
    EXPECT_EQ(ads[1].uLastError, 0x501);
    EXPECT_EQ(ads[1].uCntErrors, 3);
    // Fields that the short record does not reach read as 0, although the bytes of the next record
    // follow at that place.
    EXPECT_EQ(ads[1].uPretreatmentStep, 0);
    EXPECT_EQ(ads[1].uNpressPoint, 0);
    EXPECT_EQ(ads[0].status, DeviceStatus::Finished);
    EXPECT_EQ(ads[0].uPercentComplete, 100);
    EXPECT_EQ(ads[0].uCntPoints, 90);
    EXPECT_EQ(ads[0].uPretreatmentStep, 7);
    EXPECT_EQ(ads[0].uNpressPoint, 9);
}

TEST_F(CommandsFixture, BufferedStatusTakesOnlyFieldsInsideTheRecord)
{
    // L = 19 and L = 21 end one byte into the 16-bit field: the next record's length byte
    // must not become its high byte.
    Bytes answer{0x53, 19, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0x05, 21,
                 1,    1,  1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0, 0x07};
    transport->Answer(answer);
    std::vector<SDeviceStatus> ads;
    ASSERT_EQ(quenrix.GetDeviceStatus(adr, 2, ads), Result::Success);
    // The first record ends with the low byte 05 and the next length byte is 21 (0x15). Reading
    // both would give 0x1505 = 5381; a half field counts as absent instead. In the second record
    // 06 00 is complete and gives 6, while the lone 07 is dropped.
    EXPECT_EQ(ads[0].uPretreatmentStep, 0);
    EXPECT_EQ(ads[1].uPretreatmentStep, 6);
    EXPECT_EQ(ads[1].uNpressPoint, 0);
}

TEST_F(CommandsFixture, PointsComeAsRowsOfFourChannels)
{
    // Seven header bytes with the row count in bytes 3 and 4, then eight bytes for each row. In
    // the second row 10 27 is 0x2710 = 10000 and 00 01 is 256.
    transport->Answer({0x04, 0,    0,    2,    0,    0,    0,    //
                       1,    0,    2,    0,    3,    0,    4, 0, //
                       0x10, 0x27, 0x20, 0x4E, 0xFF, 0xFF, 0, 1});
    PointGrid points;
    int n = 0;
    ASSERT_EQ(quenrix.GetPoints(adr, 0, 0, 2, points, n), GP_Result::Success);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(points.rows, 2);
    EXPECT_EQ(points.columns, 4);
    EXPECT_EQ(points.values, (std::vector<std::uint16_t>{1, 2, 3, 4, 10000, 20000, 65535, 256}));
    // Row 1, column 2 is element 1 * 4 + 2 = 6 of the flat values.
    EXPECT_EQ(points.At(1, 2), 65535);

    // No rows is a success: the old rows go, but the grid still has four columns. A failed call
    // leaves zero columns as well, which tells the two apart.
    transport->Answer({0x04, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(quenrix.GetPointsRemains(adr, 0, 0xFFFF, points, n), GP_Result::Success);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(points.rows, 0);
    EXPECT_EQ(points.columns, 4);
}

TEST_F(CommandsFixture, LargestPointsAnswerFitsTheBuffer)
{
    // 7 + 8 * 8191 = 65535 bytes, the most a 16-bit length can express; one more row would need
    // 65543.
    constexpr int kPoints = 8191;
    Bytes answer(7 + 8 * kPoints, 0);
    answer[0] = 0x04;
    answer[3] = kPoints & 0xFF;
    answer[4] = kPoints >> 8;
    // Marks the low byte of the fourth channel in each row. The last row, 8190 = 0x1FFE, holds
    // 0xFE = 254, so a shortened or shifted copy shows at the very end.
    for (int i = 0; i < kPoints; ++i)
        answer[7 + 8 * i + 6] = static_cast<std::uint8_t>(i);
    transport->Answer(answer);
    PointGrid points;
    int n = 0;
    ASSERT_EQ(quenrix.GetPointsRemains(adr, 0, 0xFFFF, points, n), GP_Result::Success);
    EXPECT_EQ(n, kPoints);
    EXPECT_EQ(points.At(kPoints - 1, 3), static_cast<std::uint8_t>(kPoints - 1));
}

TEST_F(CommandsFixture, AssayStringsTrimTrailingNuls)
{
    // The 27 bytes are 4 for the result, 20 for the sample id and 3 more. This id fills its field
    // with no NUL to end it, so the field width has to bound it.
    Bytes answer{0x37, 27, 0, 'P', 'O', 'S', 0};
    const std::string id = "SAMPLE-0123456789-AB";
    answer.insert(answer.end(), id.begin(), id.end());
    answer.insert(answer.end(), {0, 0, 0});
    transport->Answer(answer);
    std::string result, sampleId;
    ASSERT_EQ(quenrix.GetAssayInfo(adr, result, sampleId), GAI_Result::Success);
    EXPECT_EQ(result, "POS");
    EXPECT_EQ(sampleId, id);
    // The read starts at offset 28, where the result lies; the sample id follows at 28 + 4 = 32,
    // the same offset the second write piece uses.
    EXPECT_EQ(RequestOf(*transport), (Bytes{0x37, 28, 0, 27, 0}));
}

TEST_F(CommandsFixture, AssayRecordWriteSendsBothPiecesAndReportsTheFirstFailure)
{
    SAssayInfo ai;
    ai.szFinished = "1";
    ai.szResult = "NEG";
    ai.szSampleId = "S-42";
    // The first piece fails and the second succeeds. Both must still be sent, and the later
    // success must not hide the Busy.
    transport->replies.push_back(Testing::ErrorReport(160, 5)); // Busy
    transport->Answer({0x38, 20, 0});
    EXPECT_EQ(quenrix.WriteAssay(adr, ai), WA_Result::Busy);
    ASSERT_EQ(transport->written.size(), 2u);
    EXPECT_EQ(RequestOf(*transport, 0, 1), (Bytes{0x38, 27, 0, 5, 0, '1', 'N', 'E', 'G', 0}));
    // The short id is padded with NULs to its full 20 bytes, which with the 5 bytes of command,
    // offset and count makes 25. The padding overwrites whatever a longer id left there.
    Bytes second{0x38, 32, 0, 20, 0, 'S', '-', '4', '2'};
    second.resize(25, 0);
    EXPECT_EQ(RequestOf(*transport, 1, 1), second);
}

TEST_F(CommandsFixture, NvmRecordWriteStopsAfterAFailingFirstPiece)
{
    SNvmInfo nvm;
    nvm.QrCode = "0011";
    // Just one reply is queued: unlike the assay record, the memory record must not send its
    // second piece once the first has failed.
    transport->replies.push_back(Testing::ErrorReport(160, 2));
    EXPECT_EQ(quenrix.WriteNvm(adr, NvmType::Raw, nvm), Result::Error);
    EXPECT_EQ(transport->written.size(), 1u);

    transport->written.clear();
    transport->Answer({0x41, 45, 0});
    transport->Answer({0x41, 35, 0});
    ASSERT_EQ(quenrix.WriteNvm(adr, NvmType::Raw, nvm), Result::Success);
    // The 80-byte record is split into 45 and 35 bytes, each piece with 6 bytes of command, type,
    // offset and count in front. The second offset therefore equals the first count.
    ASSERT_EQ(transport->written.size(), 2u); // 51 request bytes, then 41
    const Bytes first = RequestOf(*transport, 0, 1);
    const Bytes second = RequestOf(*transport, 1, 1);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 6), (Bytes{0x41, 0, 0, 0, 45, 0}));
    EXPECT_EQ(first.size(), 51u);
    EXPECT_EQ(Bytes(second.begin(), second.begin() + 6), (Bytes{0x41, 0, 45, 0, 35, 0}));
    EXPECT_EQ(second.size(), 41u);
    EXPECT_EQ(first[6 + 36], 0x0B); // QrCode 11 at record offset 36
}

TEST_F(CommandsFixture, NvmRecordReadDeserializesOnlyAWholeRecord)
{
    SNvmInfo written;
    written.TimeUTC = 1700000000;
    written.ID = u"CART-7";
    written.QrCode = "1234567890123456";
    auto block = *written.Serialize();
    // 80 is the size of the whole record, the two write pieces of 45 and 35 bytes together.
    Bytes answer{0x40, 80, 0};
    answer.insert(answer.end(), block.begin(), block.end());
    transport->Answer(answer);

    SNvmInfo read;
    // A stale time that both reads below have to replace.
    read.TimeUTC = 99;
    ASSERT_EQ(quenrix.GetNvmInfo(adr, NvmType::Raw, read), Result::Success);
    EXPECT_EQ(read.TimeUTC, 1700000000u);
    EXPECT_EQ(read.QrCode, "1234567890123456");
    // Only the first six units are compared; what follows the text in its field is left open.
    EXPECT_EQ(read.ID.substr(0, 6), u"CART-7");

    // Three bytes are a valid answer but no whole record. The call succeeds, and the record goes
    // back to its defaults instead of keeping the values read before or taking a partial time.
    transport->Answer({0x40, 3, 0, 1, 2, 3});
    ASSERT_EQ(quenrix.GetNvmInfo(adr, NvmType::Raw, read), Result::Success);
    EXPECT_EQ(read.TimeUTC, 0u);
    EXPECT_TRUE(read.QrCode.empty());
}

TEST_F(CommandsFixture, SmallRecordsDecode)
{
    // Two 16-bit values, then three of 32 bits, all signed: FE FF is -2, four FF bytes are -1, and
    // 00 00 01 00 is 65536.
    transport->Answer(
        {0x3A, 0xFE, 0xFF, 0x02, 0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0});
    SInclination incl;
    ASSERT_EQ(quenrix.GetInclination(adr, incl), Result::Success);
    EXPECT_EQ(incl, (SInclination{-2, 2, 1, -1, 65536}));

    // The 3 is a single byte, so the 16-bit fields after it start at an odd offset: 10 0E is 3600
    // and 9C FF is -100.
    transport->Answer({0x49, 0, 3, 0x10, 0x0E, 0x9C, 0xFF, 0x19, 0, 10, 0, 20, 0, 30, 0, 95});
    SPowerInfo pi;
    ASSERT_EQ(quenrix.GetPowerInfo(adr, pi), Result::Success);
    EXPECT_EQ(pi, (SPowerInfo{3, 3600, -100, 25, 10, 20, 30, 95}));

    transport->Answer({0x07, 1, 0x6D, 0x02, 0x70, 0x02, 0x64, 0, 0x00, 0x10, 1});
    SHeaterChannelData hcd;
    ASSERT_EQ(quenrix.GetHeaterData(adr, 1, hcd), H_Result::Success);
    EXPECT_EQ(hcd, (SHeaterChannelData{621, 624, 100, 4096, ChannelControl::PID}));

    // Here the two 16-bit fields hold values that fit, 0x2345 and 0xCDEF. Wider ones would be cut
    // on the way out, and the comparison after the round trip could not succeed.
    SHeaterChannelParam set{1, -1, 0x01020304, -2, 0x2345, 0xCDEF, 7, -8};
    Bytes heaterAnswer{0x08, 0};
    {
        // A transport of its own, since the shared one already holds the reports of the calls
        // above and RequestOf starts at the first report.
        auto t = std::make_shared<ScriptedTransacter>();
        QuenrixMobile q;
        q.SetTransacter(t);
        t->Answer({0x09});
        q.SetHeaterParam(adr, set, 0);
        Bytes request = RequestOf(*t);
        // Leaves out the command and channel bytes; the parameters have the same layout in the
        // write request and in the read answer.
        heaterAnswer.insert(heaterAnswer.end(), request.begin() + 2, request.end());
    }
    transport->Answer(heaterAnswer);
    SHeaterChannelParam hcp;
    ASSERT_EQ(quenrix.GetHeaterParam(adr, 0, hcp), H_Result::Success);
    EXPECT_EQ(hcp, set);

    // The four values start at byte 2. 00 00 00 80 and FF FF FF 7F are the two ends of the signed
    // 32-bit range.
    transport->Answer(
        {0x22, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F});
    std::int32_t v[4];
    ASSERT_EQ(quenrix.GetRawDetectorData(adr, v[0], v[1], v[2], v[3]), Result::Success);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], INT32_MIN);
    EXPECT_EQ(v[3], INT32_MAX);

    transport->Answer({0x42, 0, 0x01, 0x03});
    std::int16_t reason = 0;
    ASSERT_EQ(quenrix.Confirm(adr, ConfirmType::GetReason, reason), Result::Success);
    EXPECT_EQ(reason, 0x301);

    // Entries of 6 bytes; an entry's uParams overlaps the next entry's time and is 0 for the
    // last one unless the device sent more.
    transport->Answer({0x45, 2, 0, 0x10, 0, 0, 0, 0x01, 0x06, 0x20, 0, 0, 0, 0x02, 0x0B});
    std::vector<SError> errors;
    int n = 0;
    ASSERT_EQ(quenrix.GetErrors(adr, 10, errors, n), Result::Success);
    EXPECT_EQ(n, 2);
    // The first entry's 32 is the second entry's time, 20 00, read a second time. Nothing follows
    // the second entry, so its last field is 0.
    EXPECT_EQ(errors, (std::vector<SError>{{16, 0x601, 32}, {32, 0xB02, 0}}));

    transport->Answer({0x38, 5, 0});
    // The call passes on the count from the answer: 5, even though a single byte was sent.
    int written = 0;
    ASSERT_EQ(quenrix.WriteAssay(adr, 0, 1, Bytes{9}, written), WA_Result::Success);
    EXPECT_EQ(written, 5);
}

// Answers whose counts claim more than they carry: a failed transaction, empty outputs.
TEST_F(CommandsFixture, CountsBeyondTheAnswerFail)
{
    // Fills with 0x5A rather than zeros, so that a decoder running over the filler yields visible
    // values and not ones that look empty.
    auto withCount = [](Bytes prefix, std::size_t payloadBytes) {
        prefix.resize(prefix.size() + payloadBytes, 0x5A);
        return prefix;
    };
    std::vector<SDevice> devices;
    std::vector<SDeviceStatus> ads;
    std::vector<SError> errors;
    PointGrid points;
    Bytes bytes;
    int n = 0;
    struct Case {
        const char* name;
        Bytes answer;
        // Returns int because the operations have different result types and share one table.
        std::function<int()> call;
        std::function<bool()> empty;
    };
    auto enumerate = [&] { return static_cast<int>(quenrix.Enumerate(adr, devices, n)); };
    auto noDevices = [&] { return devices.empty() && n == 0; };
    auto pointsOf = [&] { return static_cast<int>(quenrix.GetPoints(adr, 0, 0, 5, points, n)); };
    auto noPoints = [&] { return points.rows == 0 && points.columns == 0 && n == 0; };
    // The count is captured by value: it is a parameter of the outer lambda and is gone by the
    // time the case runs.
    auto buffered = [&](int cnt) {
        return [&, cnt] { return static_cast<int>(quenrix.GetDeviceStatus(adr, cnt, ads)); };
    };
    auto noStatuses = [&] { return ads.empty(); };
    // Two devices need 18 bytes and get 9; three rows need 24 and get 16. For two status records,
    // the first uses the address and 17 filler bytes, and the 18th, 0x5A, is then taken as a
    // length of 90 that runs past the end. With one device only address 0 is valid. A count of
    // 100000 has to be refused against the few bytes present.
    const Case cases[] = {
        {"enumeration with too few records", withCount({0x35, 2}, 9), enumerate, noDevices},
        {"enumeration without a count", {0x35}, enumerate, noDevices},
        {"points beyond the answer", withCount({0x04, 0, 0, 3, 0, 0, 0}, 16), pointsOf, noPoints},
        {"points beyond the buffer", withCount({0x04, 0, 0, 0xFF, 0xFF, 0, 0}, 100), pointsOf,
         noPoints},
        {"assay bytes beyond the answer", withCount({0x37, 10, 0}, 5),
         [&] { return static_cast<int>(quenrix.GetAssayInfo(adr, 0, 10, bytes, n)); },
         [&] { return bytes.empty() && n == 0; }},
        {"memory bytes beyond the answer", withCount({0x40, 100, 0}, 80),
         [&] { return static_cast<int>(quenrix.GetNvmInfo(adr, NvmType::Raw, 0, 100, bytes, n)); },
         [&] { return bytes.empty() && n == 0; }},
        {"error entries beyond the answer", withCount({0x45, 3, 0}, 12),
         [&] { return static_cast<int>(quenrix.GetErrors(adr, 3, errors, n)); },
         [&] { return errors.empty() && n == 0; }},
        {"status record past the end", {0x53, 18, 0, 1, 1}, buffered(1), noStatuses},
        {"fewer status records than devices", withCount({0x53, 18, 0}, 18), buffered(2),
         noStatuses},
        {"status address beyond the cluster", withCount({0x53, 18, 1}, 17), buffered(1),
         noStatuses},
        {"empty status record", {0x53, 0, 0}, buffered(1), noStatuses},
        {"more devices than the answer can hold", {0x53, 1, 0}, buffered(100000), noStatuses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every output starts out filled, so finding it empty proves that the call cleared it.
        devices = {{1, 1}};
        ads = {SDeviceStatus{}};
        errors = {SError{}};
        points = {1, 4, {1, 2, 3, 4}};
        bytes = {1};
        n = 7;
        transport->replies.clear();
        transport->Answer(c.answer);
        // All these answers give the same result, 1, whichever operation received them.
        EXPECT_EQ(c.call(), 1);
        EXPECT_TRUE(c.empty());
    }
}

TEST_F(CommandsFixture, FailedReadsClearEveryOutput)
{
    SDeviceInfo di;
    di.nSerial = 5;
    di.szMfgSerial = "stale";
    SDeviceStatus ds;
    ds.uCntPoints = 9;
    std::string result = "x", sampleId = "y";
    std::int16_t reason = 3;
    SNvmInfo nvm;
    nvm.QrCode = "42";
    // The transport cannot be opened, so no answer exists and the outputs must be cleared without
    // decoding anything.
    transport->failOpen = true;
    EXPECT_EQ(quenrix.GetDeviceInfo(adr, di), Result::ErrorIO);
    EXPECT_EQ(di, SDeviceInfo{});
    EXPECT_EQ(quenrix.GetDeviceStatus(adr, ds), Result::ErrorIO);
    EXPECT_EQ(ds, SDeviceStatus{});
    // This operation reports the same failure through its own result type.
    EXPECT_EQ(quenrix.GetAssayInfo(adr, result, sampleId), GAI_Result::UnknownCommand);
    EXPECT_TRUE(result.empty() && sampleId.empty());
    EXPECT_EQ(quenrix.Confirm(adr, ConfirmType::Proceed, reason), Result::ErrorIO);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(quenrix.GetNvmInfo(adr, NvmType::Raw, nvm), Result::ErrorIO);
    EXPECT_TRUE(nvm.QrCode.empty());
}

TEST_F(CommandsFixture, RawWritesThatDoNotFitAreRefusedWithoutTraffic)
{
    const Bytes data(70, 1);
    int written = 9;
    struct Case {
        const char* name;
        std::function<int()> call;
        int result;
        std::size_t reports;
    };
    // The limit is 65 request bytes: 5 + 60 for an assay and 6 + 59 for memory, which has a type
    // byte more. Such a request takes two reports. A refused write has to send none, since the
    // count in the request would otherwise promise data that never follows.
    const Case cases[] = {
        {"assay 60 bytes fit",
         [&] { return static_cast<int>(quenrix.WriteAssay(adr, 0, 60, data, written)); }, 0, 2},
        {"assay 61 bytes",
         [&] { return static_cast<int>(quenrix.WriteAssay(adr, 0, 61, data, written)); }, 3, 0},
        {"assay count beyond the data",
         [&] {
             // Four bytes asked of a vector of two: without the check the copy would read past its
             // end.
             return static_cast<int>(quenrix.WriteAssay(adr, 0, 4, Bytes{1, 2}, written));
         },
         3, 0},
        {"assay negative count",
         [&] { return static_cast<int>(quenrix.WriteAssay(adr, 0, -1, data, written)); }, 3, 0},
        {"memory 59 bytes fit",
         [&] {
             return static_cast<int>(quenrix.WriteNvm(adr, NvmType::Raw, 0, 59, data, written));
         },
         0, 2},
        {"memory 60 bytes",
         [&] {
             return static_cast<int>(quenrix.WriteNvm(adr, NvmType::Raw, 0, 60, data, written));
         },
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->written.clear();
        transport->replies.clear();
        transport->Answer({0x38, 0, 0});
        // The queued reply is for an assay write, so the memory cases need the command byte
        // changed to match. In a reply the payload begins at byte 7, whereas in a written report
        // that byte is the address and the payload begins at 8.
        transport->replies.front()[7] = c.name[0] == 'a' ? 0x38 : 0x41;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(transport->written.size(), c.reports);
        if (c.result != 0) {
            EXPECT_EQ(written, 0);
        }
    }

    // The overloads that take whole records refuse bad text as well: an ID of 17 characters, and a
    // result of 7 for a field of 4 bytes.
    SNvmInfo tooLong;
    tooLong.QrCode = "1";
    tooLong.ID = u"seventeen chars!!";
    EXPECT_EQ(quenrix.WriteNvm(adr, NvmType::Raw, tooLong), Result::Error);
    SAssayInfo badAssay;
    badAssay.szResult = "TOOLONG";
    EXPECT_EQ(quenrix.WriteAssay(adr, badAssay), WA_Result::InvalidLength);
}

TEST_F(CommandsFixture, StartLogsTheTemperatureItDoesNotSend)
{
    std::string line;
    // Each call of the log function replaces the text, so the temperature has to be in the last
    // line that Start logs. The log is the one place to find it, as the request carries just the
    // time.
    quenrix.SetLog([&](std::string_view l) { line = l; });
    transport->Answer({0x05});
    EXPECT_EQ(quenrix.Start(adr, 3600, 6500), S_Result::Success);
    EXPECT_NE(line.find("6500"), std::string::npos);
}

} // namespace
} // namespace Quenrix
