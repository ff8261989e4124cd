/*
 * Checks the packet a simulated master returns when a phone writes a request to it over BLE. A
 * test builds the write buffer with Request, passes it to BlePeripheral::Exchange and compares the
 * bytes of the notification with what the same Simulator reports directly or through a
 * QuenrixMobile client. Both routes reach one master, so a run started by the client shows up in
 * the packets, and device time moves only when a test advances the manual clock.
 */
#include "sim/BlePeripheral.h"

#include "base/ByteOrder.h"
#include "protocol/QuenrixMobile.h"

#include <gtest/gtest.h>

namespace Quenrix::Sim {
namespace {

// One master with no devices behind it, as a BLE device is; the USB client sets runs up.
struct BlePeripheralTest : ::testing::Test {
    // Initialised in declaration order, and each later member needs an earlier one: the simulator
    // takes the clock, the serial comes from the simulator, the peripheral takes both.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Simulator> sim = std::make_shared<Simulator>(OneDevice(), clock);
    std::string serial = sim->ListSerials().front();
    BlePeripheral peripheral{*sim, serial};

    static SimConfig OneDevice()
    {
        SimConfig config;
        config.devicesPerCluster = 1;
        return config;
    }

    // The 65-byte buffer the phone's engine writes: one report, then a zero byte.
    static std::vector<std::uint8_t> Request(std::uint8_t address,
                                             std::vector<std::uint8_t> payload)
    {
        std::vector<std::uint8_t> buffer(kHidReportSize, 0);
        // The whole payload travels in one chunk, so the total length here and the chunk length at
        // byte 4 are equal. The payload starts at byte 7, which leaves room for 57 bytes in the
        // 64-byte report.
        WriteLE<std::uint16_t>(buffer, 2, static_cast<std::uint16_t>(payload.size()));
        buffer[4] = static_cast<std::uint8_t>(payload.size());
        buffer[5] = 1;
        buffer[6] = address;
        std::copy(payload.begin(), payload.end(), buffer.begin() + 7);
        return buffer;
    }

    void StartRun()
    {
        QuenrixMobile q;
        q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
        const SAddress master{serial, 0};
        // Start is refused unless the assay status was set to Ready first. A failed ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_EQ(q.SetAssayStatus(master, AssayStatus::Ready), SAS_Result::Success);
        ASSERT_EQ(q.Start(master, 3600, 6700), S_Result::Success);
    }
};

TEST_F(BlePeripheralTest, StatusRequestIsAnsweredByOneNotification)
{
    StartRun();
    // 95 s is just past the point at 90 s, so the run holds four points: 0, 30, 60 and 90 s.
    clock->Advance(95'000);
    const SDeviceStatus expected = *sim->StatusOf(serial, 0);

    const auto request = Request(0, {3});
    const auto packet = peripheral.Exchange(request);
    ASSERT_TRUE(packet);
    const std::vector<std::uint8_t>& p = *packet;
    ASSERT_GE(p.size(), 7u + 18u);
    const std::size_t total = ReadLE<std::uint16_t>(p, 2);
    EXPECT_EQ(ReadLE<std::uint16_t>(p, 0), 0);
    EXPECT_EQ(p[4], total);
    EXPECT_EQ(p.size(), 7 + total);
    EXPECT_EQ(p[5], 0) << "no error bit";
    EXPECT_EQ(p[6], 0);
    EXPECT_EQ(p[7], 3) << "the echoed command";
    EXPECT_EQ(p[8], static_cast<std::uint8_t>(DeviceStatus::InProgress));
    EXPECT_EQ(p[9], static_cast<std::uint8_t>(expected.assayStatus));
    EXPECT_EQ(ReadLE<std::uint16_t>(p, 7 + 3), expected.uSecFromStart);
    EXPECT_EQ(ReadLE<std::uint16_t>(p, 7 + 9), expected.uCntPoints);
    EXPECT_EQ(p[7 + 13], expected.uPercentBatteryCharge);

    // The clock has not moved since the first exchange, so the whole packet can be compared, time
    // fields included.
    const std::span<const std::uint8_t> report(request.data(), kReportSize);
    EXPECT_EQ(peripheral.Exchange(report), packet) << "the bare 64-byte report answers alike";
}

TEST_F(BlePeripheralTest, LongAnswerKeepsItsTotalLengthButCarriesOnly237Bytes)
{
    StartRun();
    clock->Advance(15 * 60'000); // 31 points: 7 + 31 * 8 = 255 payload bytes
    const auto packet = peripheral.Exchange(Request(0, {4, 1, 0, 0, 0, 40, 0}));
    ASSERT_TRUE(packet);
    const std::vector<std::uint8_t>& p = *packet;
    EXPECT_EQ(ReadLE<std::uint16_t>(p, 2), 255);
    // The chunk length is what fits after the 7-byte header, while the total at byte 2 still tells
    // the receiver that 255 bytes exist.
    EXPECT_EQ(p[4], 237);
    ASSERT_EQ(p.size(), BlePeripheral::kPacketSize);
    EXPECT_EQ(p[7], 4);
    EXPECT_EQ(ReadLE<std::uint16_t>(p, 7 + 3), 31) << "the point count";

    // The bytes past the first 57 come from the following reports, in place.
    QuenrixMobile q;
    q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
    PointGrid grid;
    int n = 0;
    ASSERT_EQ(q.GetPoints({serial, 0}, 0, 0, 40, grid, n), GP_Result::Success);
    // Point 6 fills payload bytes 55 to 62 and so straddles the end of the first 57-byte report.
    // Point 28 would need bytes 231 to 238 and is cut.
    for (int i : {0, 6, 27}) // point 27 ends at payload byte 230
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ReadLE<std::uint16_t>(p, 7 + 7 + 8 * i + 2 * c), grid.At(i, c))
                << "point " << i << " channel " << c;
}

TEST_F(BlePeripheralTest, ErrorAnswerKeepsTheFirmwaresErrorBit)
{
    // The fleet is a lone master at address 0, so address 5 does not exist. The error code takes
    // the place of the echoed command.
    const auto packet = peripheral.Exchange(Request(5, {3}));
    ASSERT_TRUE(packet);
    EXPECT_EQ((*packet)[5] & 0x80, 0x80);
    EXPECT_EQ((*packet)[6], 5);
    EXPECT_EQ((*packet)[7], static_cast<std::uint8_t>(ERROR::WRONG_ADDRESS));
}

TEST_F(BlePeripheralTest, NoNotificationWithoutAWholeAnswer)
{
    EXPECT_FALSE(peripheral.Exchange(std::vector<std::uint8_t>{0, 0, 1, 0})) << "no header";
    auto first = Request(0, std::vector<std::uint8_t>(57, 0));
    first[7] = 65;
    // Raises the total from 57 to 60, so three bytes are still outstanding.
    WriteLE<std::uint16_t>(first, 2, 60);
    EXPECT_FALSE(peripheral.Exchange(first)) << "the first chunk of a longer request";

    ASSERT_TRUE(sim->Unplug(serial));
    EXPECT_FALSE(peripheral.Exchange(Request(0, {3})));
    ASSERT_TRUE(sim->Replug(serial));
    EXPECT_TRUE(peripheral.Exchange(Request(0, {3})));
}

} // namespace
} // namespace Quenrix::Sim
