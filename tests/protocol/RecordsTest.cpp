/*
 * Pins down the fixed tables and byte layouts of the protocol: error codes map to tag texts, and
 * two record types become blocks in which each field has a set place. The record tests fill a
 * struct, call Serialize and inspect the block; the SNvmInfo ones also pass bytes to Deserialize
 * and compare what comes back. Serialize returns an empty optional when a text does not suit its
 * field. Expected bytes are written out by hand, so a mistake made alike in writing and reading
 * still shows.
 */
#include "protocol/Errors.h"
#include "protocol/SAssayInfo.h"
#include "protocol/SNvmInfo.h"

#include <gtest/gtest.h>

#include <set>

namespace Quenrix {
namespace {

TEST(ErrorsTest, TagsOfTheWholeTable)
{
    const std::pair<int, const char*> table[] = {
        {0x101, "ErrorNoConnectServomotor"},
        {0x102, "ErrorNoConnectHeater"},
        {0x103, "ErrorNoConnectOptical"},
        {0x104, "ErrorNoConnectRFID"},
        {0x105, "ErrorNoConnectTemperatureSensor"},
        {0x106, "ErrorNoConnectPressureSensor"},
        {0x107, "ErrorNoConnectChargeCircuit"},
        {0x108, "ErrorNoConnectPowerSupply"},
        {0x109, "ErrorNoConnectAccelerometer"},
        {0x10A, "ErrorNoConnectDisplay"},
        {0x201, "ErrorCurrentServomotor"},
        {0x202, "ErrorCurrentAccumulator"},
        {0x203, "ErrorCurrentCommonLine"},
        {0x301, "ErrorOverheatServomotor"},
        {0x302, "ErrorOverheatHeater"},
        {0x303, "ErrorOverheatHeaterAnalyse"},
        {0x401, "ErrorStartPositionServomotor"},
        {0x402, "ErrorStartPositionAccelerometer"},
        {0x403, "ErrorStartPositionRFID"},
        {0x501, "ErrorUnreachServomotor"},
        {0x502, "ErrorWrongPositionAccelerometer"},
        {0x503, "ErrorAssayRejectDuringTest"},
        {0x601, "ErrorPressureNotChanging"},
        {0x602, "ErrorPressureAreInsufficient"},
        {0x701, "ErrorLowTemperatureOnChannel"},
        {0x801, "ErrorIncorrectValuesOptical"},
        {0x901, "ErrorAssayRead"},
        {0x902, "ErrorAssayWrite"},
        {0xA01, "ErrorUpdate"},
        {0xB01, "ErrorBatteryOvervoltage"},
        {0xB02, "ErrorBatteryUndervoltage"},
        {0xB03, "ErrorBatteryState"},
    };
    // Collects the codes of the table so that the sweep below can skip them. A code that gets a
    // tag in Errors but no row here makes the sweep fail, if it lies within the sweep's range.
    std::set<int> known;
    for (auto [code, tag] : table) {
        EXPECT_EQ(Errors::GetTag(code), tag) << code;
        known.insert(code);
    }
    // Runs one step past the 16-bit range at either end and also hits the gaps inside a group,
    // such as 0x10B after 0x10A. ASSERT stops at the first bad code instead of reporting
    // thousands.
    for (int code = -1; code <= 0x10000; ++code) {
        if (!known.count(code)) {
            ASSERT_EQ(Errors::GetTag(code), "ErrorUnknown") << code;
        }
    }
}

TEST(SNvmInfoTest, LayoutOfASerializedRecord)
{
    SNvmInfo nvm;
    nvm.TimeUTC = 1;
    nvm.ID = u"AB\u00e9";
    nvm.QrCode = "0011";
    nvm.QrAdditional = u"xy";
    // Non-zero channels show that Serialize leaves them out: the checks below account for all 80
    // bytes, and no 9 is among them.
    nvm.Channels = {9, 9, 9, 9};
    auto block = nvm.Serialize();
    ASSERT_TRUE(block);
    const std::array<std::uint8_t, 80>& b = *block;
    // The time has its high byte first, unlike the texts and the QR number, which have the low
    // byte first.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin(), b.begin() + 4)),
              (std::vector<std::uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 4, b.begin() + 10)),
              (std::vector<std::uint8_t>{'A', 0, 'B', 0, 0xE9, 0}));
    // ID has bytes 4 to 35, room for 16 UTF-16 units; three units take 6 bytes and the other 26
    // stay zero.
    EXPECT_TRUE(std::all_of(b.begin() + 10, b.begin() + 36, [](auto x) { return x == 0; }));
    // The QR code is stored as a 64-bit number, not as text: "0011" is read as decimal 11, hence
    // 0x0B.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 36, b.begin() + 44)),
              (std::vector<std::uint8_t>{0x0B, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 44, b.begin() + 48)),
              (std::vector<std::uint8_t>{'x', 0, 'y', 0}));
    EXPECT_TRUE(std::all_of(b.begin() + 48, b.end(), [](auto x) { return x == 0; }));

    SNvmInfo back;
    back.Deserialize(b);
    // Reading back pads the number to 16 digits, so the original count of leading zeros is lost.
    EXPECT_EQ(back.QrCode, "0000000000000011");
    EXPECT_EQ(back.TimeUTC, 1u);
    // Texts come back at full field width, zero padding included, so only the first three units
    // can equal the original ID.
    ASSERT_EQ(back.ID.size(), 16u);
    EXPECT_EQ(back.ID.substr(0, 3), nvm.ID);
    EXPECT_EQ(back.ID[3], u'\0');
    EXPECT_EQ(back.QrAdditional.size(), 18u);
    EXPECT_EQ(back.Channels, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(SNvmInfoTest, QrCodeParsing)
{
    struct Case {
        const char* code;
        bool ok;
        const char* readBack;
    };
    // The number must fit a signed 64-bit integer: 9223372036854775807 is the largest that passes,
    // and its 19 digits come back whole because 16 is only a minimum width. A minus sign is put
    // before the 16 digits and does not count as one of them. Blanks around the number and a
    // single sign are accepted.
    const Case cases[] = {
        {"0011", true, "0000000000000011"},
        {"1234567890123456", true, "1234567890123456"},
        {"9223372036854775807", true, "9223372036854775807"},
        {"-11", true, "-0000000000000011"},
        {" +42 ", true, "0000000000000042"},
        {"9223372036854775808", false, ""},
        {"", false, ""},
        {"12a", false, ""},
        {"+-1", false, ""},
        {"0x10", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SNvmInfo nvm;
        nvm.QrCode = c.code;
        auto block = nvm.Serialize();
        ASSERT_EQ(block.has_value(), c.ok);
        if (!block)
            continue;
        SNvmInfo back;
        back.Deserialize(*block);
        EXPECT_EQ(back.QrCode, c.readBack);
    }
}

TEST(SNvmInfoTest, TextsLongerThanTheirRoomDoNotSerialize)
{
    SNvmInfo nvm;
    // An empty QR code makes Serialize fail by itself, so a valid one is set to let the text
    // lengths alone decide.
    nvm.QrCode = "1";
    // 16 and 18 units fill their fields of 32 and 36 bytes exactly; no terminator is needed.
    nvm.ID = std::u16string(16, u'I');
    nvm.QrAdditional = std::u16string(18, u'Q');
    EXPECT_TRUE(nvm.Serialize());
    nvm.ID.push_back(u'I');
    EXPECT_FALSE(nvm.Serialize());
    // With ID back at 16 units, QrAdditional is the sole cause of the next failure.
    nvm.ID.pop_back();
    nvm.QrAdditional.push_back(u'Q');
    EXPECT_FALSE(nvm.Serialize());
}

TEST(SNvmInfoTest, DeserializeNeedsAWholeRecord)
{
    SNvmInfo nvm;
    nvm.TimeUTC = 7;
    nvm.QrCode = "5";
    std::vector<std::uint8_t> bytes(100, 0);
    bytes[3] = 0x2A;
    // Index 80 is the first byte after the record; a longer buffer is accepted.
    bytes[80] = 0xFF;
    // One byte short, so the earlier values must stay in place.
    nvm.Deserialize(std::span(bytes).first(79));
    EXPECT_EQ(nvm.TimeUTC, 7u);
    EXPECT_EQ(nvm.QrCode, "5");
    nvm.Deserialize(bytes);
    EXPECT_EQ(nvm.TimeUTC, 42u);
    EXPECT_EQ(nvm.QrCode, "0000000000000000");
}

TEST(SNvmInfoTest, Text)
{
    SNvmInfo nvm;
    nvm.ID = u"C1";
    nvm.TimeUTC = 1700000000;
    nvm.QrCode = "0011";
    nvm.Channels = {1, 2, 3, 250};
    // QrCode is printed as the struct holds it, without padding to 16 digits, and channels as
    // decimal numbers.
    EXPECT_EQ(nvm.ToString(), "ID: C1\tTimeUTC: 1700000000\tQrCode: 0011\tChannels: 1 2 3 250");
}

TEST(SAssayInfoTest, OnlyTheResultSet)
{
    SAssayInfo ai;
    ai.szResult = "POS";
    auto block = ai.Serialize();
    ASSERT_TRUE(block);
    for (std::size_t i = 0; i < block->size(); ++i) {
        // The result starts at 28, after 9 + 6 + 7 + 2 + 2 + 1 + 1 bytes of earlier fields. Fields
        // left at their defaults give zero bytes.
        const std::uint8_t expected = i == 28 ? 'P' : i == 29 ? 'O' : i == 30 ? 'S' : 0;
        EXPECT_EQ((*block)[i], expected) << i;
    }
}

TEST(SAssayInfoTest, EveryFieldAtItsOffset)
{
    SAssayInfo ai;
    ai.szSerial = "SER123456";
    ai.szExpiryDate = "31.12.27";
    ai.szLot = "LOT4567";
    // Two characters are stored, so the x is dropped; serial, lot, result and sample id refuse
    // surplus length instead.
    ai.szCartridgeVersion = "V2x";
    ai.szDiseaseCode = "07";
    ai.szStarted = "1";
    ai.szFinished = "0";
    ai.szResult = "NEG!";
    ai.szSampleId = "12345678901234567890";
    auto block = ai.Serialize();
    ASSERT_TRUE(block);
    // The dots of the expiry date are left out, giving 311227. Comparing one whole string also
    // fixes the length at 52 bytes.
    const std::string text(block->begin(), block->end());
    EXPECT_EQ(text, "SER123456311227LOT4567V2071"
                    "0NEG!12345678901234567890");
}

TEST(SAssayInfoTest, TextsThatDoNotFitFail)
{
    // The first four are one character over their room of 9, 7, 4 and 20; the last three are too
    // short for their fields.
    const std::function<void(SAssayInfo&)> breakers[] = {
        [](SAssayInfo& a) { a.szSerial = "0123456789"; },
        [](SAssayInfo& a) { a.szLot = "LOT45678"; },
        [](SAssayInfo& a) { a.szResult = "POSIT"; },
        [](SAssayInfo& a) { a.szSampleId = std::string(21, 'x'); },
        [](SAssayInfo& a) { a.szExpiryDate = "31.12.2"; },
        [](SAssayInfo& a) { a.szCartridgeVersion = "V"; },
        [](SAssayInfo& a) { a.szStarted = ""; },
    };
    for (std::size_t i = 0; i < std::size(breakers); ++i) {
        SAssayInfo ai;
        breakers[i](ai);
        EXPECT_FALSE(ai.Serialize()) << i;
    }
}

} // namespace
} // namespace Quenrix
