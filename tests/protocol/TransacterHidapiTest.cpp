/*
 * Checks how the hidapi transport turns device serials into the protocol's strings and back, and
 * how it behaves while no unit is open. The conversion tests need no hardware: they link
 * enumeration nodes by hand or pass strings straight to static functions. The remaining tests call
 * the real library between Init and Exit, with checks that do not depend on a unit being attached.
 */
#include "protocol/TransacterHidapi.h"

#include <hidapi/hidapi.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::string_literals;

constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kPid = 0xB151;

// Enumeration nodes of the real library's struct, linked in the given order; nullopt stands
// for a unit that reports no serial string.
std::vector<hid_device_info> Nodes(std::vector<std::optional<std::wstring>>& serials)
{
    // Sized once, since next holds addresses of elements. The elements are value-initialised, so
    // fields not set below are zero or null.
    std::vector<hid_device_info> nodes(serials.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].vendor_id = kVid;
        nodes[i].product_id = kPid;
        // Points into serials, which must therefore outlive the nodes and cannot be const.
        nodes[i].serial_number = serials[i] ? serials[i]->data() : nullptr;
        nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    // Returned without copying the elements; in a copied vector the next links would still lead
    // into the old one.
    return nodes;
}

struct SerialsCase {
    // Becomes part of the gtest name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<std::optional<std::wstring>> enumerated;
    std::vector<std::string> listed;
};

class SerialsOfTest : public testing::TestWithParam<SerialsCase> {};

TEST_P(SerialsOfTest, FormatsAndSortsSerials)
{
    // GetParam gives a const object, but the nodes need mutable text, so they point into this
    // local copy.
    auto enumerated = GetParam().enumerated;
    const auto nodes = Nodes(enumerated);
    // The library, too, reports an empty enumeration as null.
    EXPECT_EQ(TransacterHidapi::SerialsOf(nodes.empty() ? nullptr : nodes.data()),
              GetParam().listed);
}

// A serial string is listed as UTF-8 plus one NUL and a missing one as an empty string, so the two
// stay distinct. U+00C4 becomes C3 84; 0x110000, one past the last code point, becomes U+FFFD,
// which is EF BF BD. The literal is split before the 1 because a hex escape would take it as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialsOfTest,
    testing::Values(SerialsCase{"NoUnits", {}, {}},
                    SerialsCase{"TwoMastersSortedWithNul", {L"B7", L"A3"}, {"A3\0"s, "B7\0"s}},
                    SerialsCase{"NoSerialStringIsEmpty", {std::nullopt}, {""}},
                    SerialsCase{"EmptySerialIsOneNul", {L""}, {"\0"s}},
                    // Ordinal order, so the NUL sorts before every character: "A\0" < "AB\0".
                    SerialsCase{"OrdinalOrder",
                                {L"B", std::nullopt, L"AB", L"", L"A"},
                                {"", "\0"s, "A\0"s, "AB\0"s, "B\0"s}},
                    SerialsCase{"NonAsciiAsUtf8",
                                {L"\u00C41", L"\U0001F600"},
                                {"\xC3\x84"
                                 "1\0"s,
                                 "\xF0\x9F\x98\x80\0"s}},
                    SerialsCase{"InvalidCodePointReplaced",
                                {std::wstring(1, static_cast<wchar_t>(0x110000))},
                                {"\xEF\xBF\xBD\0"s}}),
    [](const testing::TestParamInfo<SerialsCase>& param) { return param.param.name; });

TEST(TransacterHidapi, WideSerialStopsAtNulAndDecodesUtf8)
{
    // Malformed bytes become U+FFFD: C0 AF gives two and ED A0 80 three, one for each byte, while
    // E2 82 is a valid start cut short and gives one. The s suffix keeps NULs that a plain literal
    // would lose.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"AB12\0"s, L"AB12"},
        {"", L""},
        {"\0"s, L""},
        {"A\0B"s, L"A"},
        {"\xC3\x84"
         "1\0"s,
         L"\u00C41"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"\xFF"
         "A",
         L"\uFFFDA"},                            // not a lead byte
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xE2\x82", L"\uFFFD"},                 // truncated: one maximal subpart
    };
    for (const auto& [serial, wide] : cases)
        EXPECT_EQ(TransacterHidapi::WideSerialOf(serial), wide) << testing::PrintToString(serial);
}

class TransacterHidapiLibrary : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a library that did
    // not start.
    void SetUp() override { ASSERT_EQ(transacter.Init(), 0); }
    void TearDown() override { transacter.Exit(); }

    TransacterHidapi transacter;
};

TEST_F(TransacterHidapiLibrary, ListCountsWhatItLists)
{
    std::vector<std::string> serials = {"stale"};
    // Units may be attached, so no number is expected; the count must match the list, and the old
    // entry must be gone.
    const int count = transacter.List(kVid, kPid, serials);
    EXPECT_EQ(count, static_cast<int>(serials.size()));
    for (const auto& serial : serials)
        EXPECT_NE(serial, "stale");
}

TEST_F(TransacterHidapiLibrary, OpenOfAbsentUnitFails)
{
    EXPECT_EQ(transacter.Open(kVid, kPid, "QX-NOT-ATTACHED\0"s), 1);
    // No vendor uses 0x0000:0x0000, so the empty serial finds nothing either.
    EXPECT_EQ(transacter.Open(0, 0), 1);
}

TEST_F(TransacterHidapiLibrary, WithoutUnitReadAndWriteFailAtOnce)
{
    ASSERT_EQ(transacter.Open(kVid, kPid, "QX-NOT-ATTACHED\0"s), 1);
    Report report;
    // A non-zero fill, so that the comparison below shows Read clearing the report even when it
    // fails.
    report.fill(0xAA);
    // A longest time-out: returning at all shows that nothing was waited for.
    EXPECT_EQ(transacter.Read(report, UINT32_MAX), -1);
    EXPECT_EQ(report, Report{});

    const std::array<std::uint8_t, kHidReportSize> hid{};
    EXPECT_EQ(transacter.Write(hid), -1);
    EXPECT_EQ(transacter.Write(std::span(hid).first(kReportSize)), -1);
    // Close must tolerate having nothing open, even twice in a row.
    transacter.Close();
    transacter.Close();
}

} // namespace
} // namespace Quenrix
