#include "protocol/TransacterLibusb.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kPid = 0xB151;

TEST(TransacterLibusb, SelectUnitChoosesListedUnit)
{
    struct Case {
        std::vector<std::string> listed;
        std::string serial;
        int chosen;
    };
    const Case cases[] = {
        {{}, "", -1},
        {{}, "A3", -1},
        {{"A3", "B7"}, "", 0}, // empty serial after a List of two: the first
        {{"A3", "B7"}, "B7", 1},
        {{"A3", "B7"}, "C1", -1},
        {{"A3", "B7"}, "B7\0"s, -1}, // no NUL in libusb serials: the HID form is another serial
        {{"", "B7"}, "", 0},
        {{"A3", "A3"}, "A3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransacterLibusb::SelectUnit(c.listed, c.serial), c.chosen)
            << testing::PrintToString(c.listed) << " / " << testing::PrintToString(c.serial);
}

// Without Init() there is no context: every operation fails cleanly.
TEST(TransacterLibusb, WithoutContextEverythingFails)
{
    TransacterLibusb transacter(0ms);
    std::vector<std::string> serials = {"stale"};
    EXPECT_EQ(transacter.List(kVid, kPid, serials), 0);
    EXPECT_TRUE(serials.empty());
    EXPECT_EQ(transacter.Open(kVid, kPid), 1);

    const std::array<std::uint8_t, kHidReportSize> hid{};
    EXPECT_LT(transacter.Write(hid), 0);
    Report report;
    report.fill(0xAA);
    EXPECT_LT(transacter.Read(report, 10), 0);
    EXPECT_EQ(report, Report{});
    transacter.Close();
    transacter.Exit();
}

// libusb_init() fails in a sandbox without /dev/bus/usb; either way nothing may crash, the
// count matches the list and, with no unit chosen, transfers fail with a zeroed report.
TEST(TransacterLibusb, InitListExitWithRealLibrary)
{
    TransacterLibusb transacter(0ms);
    const int init = transacter.Init();
    EXPECT_LE(init, 0);
    std::vector<std::string> serials = {"stale"};
    const int count = transacter.List(kVid, kPid, serials);
    EXPECT_EQ(count, static_cast<int>(serials.size()));
    if (init != 0) {
        EXPECT_EQ(count, 0);
    }

    EXPECT_EQ(transacter.Open(kVid, kPid, "QX-NOT-ATTACHED"), 1);
    const std::array<std::uint8_t, kHidReportSize> hid{};
    EXPECT_LT(transacter.Write(hid), 0);
    Report report;
    report.fill(0xAA);
    EXPECT_LT(transacter.Read(report, 10), 0);
    EXPECT_EQ(report, Report{});

    transacter.Exit();
    transacter.Exit();
    EXPECT_EQ(transacter.List(kVid, kPid, serials), 0);
    EXPECT_LE(transacter.Init(), 0); // a second life after Exit()
}

TEST(TransacterLibusb, InitWaitsTheSettleDelayWhateverTheResult)
{
    constexpr auto delay = 30ms;
    TransacterLibusb transacter(delay);
    const auto start = std::chrono::steady_clock::now();
    transacter.Init();
    EXPECT_GE(std::chrono::steady_clock::now() - start, delay);
}

} // namespace
} // namespace Quenrix
