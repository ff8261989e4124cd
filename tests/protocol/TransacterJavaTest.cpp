/*
 * Checks how reports travel to and from the phone's plugin as hex text, and which results the
 * caller sees when the plugin fails. Each test shares one FakePlugin with the transacter through a
 * shared pointer, sets its canned answers, and afterwards looks at the text it recorded. Outgoing
 * reports are compared as the string that reached the plugin, incoming ones as bytes decoded from
 * a prepared answer. Several calls return 0 even if the plugin throws or is null, so the output
 * arguments and the record matter as much as the results.
 */
#include "protocol/TransacterJava.h"
#include "protocol/JavaController.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

// Stands in for the phone's host plugin, which is outside this system: answers with fixed
// texts, records what it was given, and throws on request.
class FakePlugin final : public IHostPlugin {
public:
    void initUsbDevice() override
    {
        if (throws)
            throw std::runtime_error("no USB host");
    }
    std::string InitList() override
    {
        if (throws)
            throw std::runtime_error("no USB host");
        return listAnswer;
    }
    std::string Write(const std::string& text) override
    {
        // The text is stored before the throw check, so a failing call still shows what it was
        // given.
        written.push_back(text);
        if (throws)
            throw std::runtime_error("no USB host");
        // Neither hex nor a status: Write has to return 0 without drawing anything from this
        // answer.
        return "ignored";
    }
    std::string Read(const std::string& text) override
    {
        readArguments.push_back(text);
        if (throws)
            throw std::runtime_error("no USB host");
        return readAnswer;
    }

    // One flag makes all four calls throw, which is how a test takes the whole plugin away.
    bool throws = false;
    std::string listAnswer;
    std::string readAnswer;
    std::vector<std::string> written;
    std::vector<std::string> readArguments;
};

TEST(JavaController, ByteArrayToStringWritesLowerCasePairs)
{
    EXPECT_EQ(JavaController::ByteArrayToString({}), "");
    // 0x00 and 0x09 need their leading zero; without it the pairs after them would shift by one
    // digit.
    const std::array<std::uint8_t, 5> bytes{0x00, 0x09, 0xAB, 0xF0, 0xFF};
    EXPECT_EQ(JavaController::ByteArrayToString(bytes), "0009abf0ff");
}

TEST(JavaController, StringToByteArrayReadsPairsOrRefuses)
{
    using Bytes = std::vector<std::uint8_t>;
    // Empty text is a valid encoding of no bytes and must stay distinct from nullopt, the refusal
    // of the whole text. The explicit length 2 in the last entry keeps its NUL, which would
    // otherwise end the string.
    const std::vector<std::pair<std::string, std::optional<Bytes>>> cases = {
        {"", Bytes{}},
        {"0009abf0ff", Bytes{0x00, 0x09, 0xAB, 0xF0, 0xFF}},
        {"ABcDeF", Bytes{0xAB, 0xCD, 0xEF}},
        {"abc", std::nullopt}, // odd length
        {"0g", std::nullopt},  // not a digit
        {"g0", std::nullopt},
        {"+1", std::nullopt}, // what strtol would take
        {" 1", std::nullopt},
        {"0x12", std::nullopt},
        {std::string("0\0", 2), std::nullopt},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(JavaController::StringToByteArray(text), bytes) << testing::PrintToString(text);
}

TEST(TransacterJava, WriteSendsReportAndZeroByteAsHex)
{
    auto plugin = std::make_shared<FakePlugin>();
    TransacterJava transacter(plugin);
    std::array<std::uint8_t, kHidReportSize> hid{0x00, 0x00, 0x00, 0x01, 0x00,
                                                 0x01, 0x01, 0x00, 0x03};
    hid[64] = 0xEE; // last report byte, just before the appended zero
    ASSERT_EQ(transacter.Write(hid), 0);
    ASSERT_EQ(plugin->written.size(), 1u);
    const std::string& text = plugin->written[0];
    // 64 report bytes and the appended zero make 65 bytes, so 130 digits.
    EXPECT_EQ(text.size(), 130u);
    // The text starts at hid[1]; the leading byte hid[0] is not sent.
    EXPECT_EQ(text.substr(0, 16), "0000010001010003");
    // Character 124 begins the last three bytes: hid[63], hid[64] and the appended zero.
    EXPECT_EQ(text.substr(124), "00ee00");
}

TEST(TransacterJava, WriteNeverFailsExceptOnWrongSize)
{
    auto plugin = std::make_shared<FakePlugin>();
    TransacterJava transacter(plugin);
    const std::array<std::uint8_t, kHidReportSize> hid{};
    // 64 bytes instead of 65 are refused before the plugin is called, as the empty record shows.
    EXPECT_EQ(transacter.Write(std::span(hid).first(kReportSize)), -1);
    EXPECT_TRUE(plugin->written.empty());

    plugin->throws = true;
    EXPECT_EQ(transacter.Write(hid), 0);
    EXPECT_EQ(TransacterJava(nullptr).Write(hid), 0);
}

TEST(TransacterJava, ListSplitsAtEveryCommaAndReturnsZero)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {""}}, {"A3", {"A3"}}, {"A3,B7", {"A3", "B7"}}, {"A3,", {"A3", ""}}, {",", {"", ""}},
    };
    auto plugin = std::make_shared<FakePlugin>();
    TransacterJava transacter(plugin);
    for (const auto& [answer, listed] : cases) {
        plugin->listAnswer = answer;
        // Old entries must be replaced, not appended to.
        std::vector<std::string> serials = {"stale", "stale"};
        EXPECT_EQ(transacter.List(0x1209, 0xB151, serials), 0);
        EXPECT_EQ(serials, listed) << testing::PrintToString(answer);
    }
}

TEST(TransacterJava, UnreachablePluginListsOneEmptySerial)
{
    auto plugin = std::make_shared<FakePlugin>();
    plugin->throws = true;
    // The second transacter has no plugin at all and must behave just like the one whose plugin
    // throws.
    for (TransacterJava transacter : {TransacterJava(plugin), TransacterJava(nullptr)}) {
        EXPECT_EQ(transacter.Init(), 0);
        std::vector<std::string> serials;
        EXPECT_EQ(transacter.List(0x1209, 0xB151, serials), 0);
        EXPECT_EQ(serials, std::vector<std::string>{""});
        EXPECT_EQ(transacter.Open(0x1209, 0xB151, "A3"), 0);
    }
}

TEST(TransacterJava, ReadDecodesAReportOrFailsWithZeros)
{
    Report expected;
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::uint8_t>(i * 3 + 1);
    const std::string full = JavaController::ByteArrayToString(expected);

    struct Case {
        const char* what;
        std::string answer;
        int result;
    };
    // Surplus bytes are dropped, but the answer must decode as a whole: one extra digit after 64
    // good bytes still fails.
    const Case cases[] = {
        {"exactly 64 bytes", full, 0},
        {"more than 64 bytes: the first 64", full + "ffff", 0},
        {"upper case",
         [&] {
             std::string upper = full;
             for (char& c : upper)
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return upper;
         }(),
         0},
        {"63 bytes", full.substr(0, 126), -1},
        {"empty", "", -1},
        {"odd length", full + "f", -1},
        {"bad digit", "zz" + full.substr(2), -1},
    };
    auto plugin = std::make_shared<FakePlugin>();
    TransacterJava transacter(plugin);
    for (const auto& c : cases) {
        plugin->readAnswer = c.answer;
        Report report;
        // A non-zero fill proves that a failed Read clears the report instead of leaving it
        // untouched.
        report.fill(0xAA);
        EXPECT_EQ(transacter.Read(report, 250), c.result) << c.what;
        EXPECT_EQ(report, c.result == 0 ? expected : Report{}) << c.what;
    }
    EXPECT_EQ(plugin->readArguments.back(), "250");
}

TEST(TransacterJava, ReadFailsWhenPluginThrowsOrIsMissing)
{
    auto plugin = std::make_shared<FakePlugin>();
    plugin->throws = true;
    for (TransacterJava transacter : {TransacterJava(plugin), TransacterJava(nullptr)}) {
        Report report;
        report.fill(0xAA);
        // The largest 32-bit timeout must reach the plugin as an unsigned decimal, not as -1.
        EXPECT_EQ(transacter.Read(report, 4294967295u), -1);
        EXPECT_EQ(report, Report{});
    }
    // One entry for two transacters: the first call was recorded before it threw, and the second
    // had no plugin to record it.
    EXPECT_EQ(plugin->readArguments, std::vector<std::string>{"4294967295"});
}

} // namespace
} // namespace Quenrix
