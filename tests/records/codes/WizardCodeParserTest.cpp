// Test codes typed or scanned by the operator, read against the built-in code table.
#include "records/codes/WizardCodeParser.h"

#include <gtest/gtest.h>

#include <QString>

namespace Quenrix {
namespace {

using A = AnalizType;

// Init has to run before any lookup, since it hands the parser its table and the manual mode. The
// parser is returned by value, so each test owns its own.
WizardCodeParser Parser(bool manualMode = false)
{
    WizardCodeParser parser;
    parser.Init(JsonWizardCoder::BuiltIn(), manualMode);
    return parser;
}

// The arguments follow the member order of WizardSelectedPreset, because the braces fill it by
// position. Both flags default to false, which suits most codes.
WizardSelectedPreset Preset(const char* code, A c1, A c2, A c3, A c4, int threshold, int ampTime,
                            int zabType, bool isDirect = false, bool isProkol = false)
{
    return {
        QString::fromLatin1(code), c1, c2, c3, c4, threshold, ampTime, zabType, isDirect, isProkol};
}

TEST(WizardCodeParser, TargetCodes)
{
    // The position in the array is the two-digit target code: 00 is none, 05 is GBS and 09 is MTB.
    // The size check together with the ten lookups shows that no further code is known.
    const A expected[] = {A::none, A::IPC, A::covid, A::fluA, A::fluB,
                          A::GBS,  A::CT,  A::NG,    A::MG,   A::MTB};
    const WizardCodeParser parser = Parser();
    ASSERT_EQ(parser.codeToAnaliz.size(), std::size(expected));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(parser.codeToAnaliz.at(QStringLiteral("0%1").arg(i)), expected[i]) << i;
}

TEST(WizardCodeParser, BuiltInTable)
{
    const JsonWizardCoder table = JsonWizardCoder::BuiltIn();
    const WizardCodeParser parser = Parser();
    ASSERT_EQ(parser.shortCodeAlias.size(), table.shortCodes.size());
    // Short and long codes belong together by index. Both must give the same preset, which carries
    // the long code even when the short one was entered. The way back through GetShortCode works
    // for every row because no long code appears twice in the built-in table.
    for (std::size_t i = 0; i < table.shortCodes.size(); ++i) {
        const QString& longCode = table.longCodes[i];
        EXPECT_TRUE(parser.CheckValidity(longCode)) << longCode.toStdString();
        WizardSelectedPreset byShort;
        WizardSelectedPreset byLong;
        EXPECT_TRUE(parser.ParseCode(table.shortCodes[i], byShort)) << i;
        EXPECT_TRUE(parser.ParseCode(longCode, byLong)) << i;
        EXPECT_EQ(byShort.code, longCode);
        EXPECT_EQ(byShort, byLong) << i;
        EXPECT_EQ(parser.GetShortCode(longCode), table.shortCodes[i]);
    }
}

TEST(WizardCodeParser, Decodes)
{
    // The digits of 0303000501002408 show the layout. 03 gives threshold 30 and the next 03
    // zabType 3. Then come four target pairs in reverse channel order: 00 is the fourth channel,
    // 05 (GBS) the third, 01 (IPC) the second and 00 the first. The digit 2 is the handling, 40
    // the ampTime and 8 the check digit. Handling 1 sets isDirect, 2 sets isProkol and 3 sets
    // both.
    const struct {
        const char* text;
        WizardSelectedPreset preset;
    } cases[] = {
        {"0011", Preset("1200010304020407", A::covid, A::fluB, A::fluA, A::IPC, 120, 40, 0)},
        {"0033", Preset("1202020202010406", A::IPC, A::covid, A::covid, A::covid, 120, 40, 2)},
        {"0774", Preset("0303010000050451", A::GBS, A::none, A::none, A::IPC, 30, 45, 3)},
        {"0392",
         Preset("0303000501002408", A::none, A::IPC, A::GBS, A::none, 30, 40, 3, false, true)},
        {"0257", Preset("1801000102000384", A::none, A::covid, A::IPC, A::none, 180, 38, 1)},
        {"0752", Preset("0303010000080409", A::MG, A::none, A::none, A::IPC, 30, 40, 3)},
        // Not in the table but valid: handling 1 and 3, targets 06, 07, 09.
        {"1200090000001407",
         Preset("1200090000001407", A::none, A::none, A::none, A::MTB, 120, 40, 0, true)},
        {"0005060700093055",
         Preset("0005060700093055", A::MTB, A::none, A::NG, A::CT, 0, 5, 5, true, true)},
        // Handling digits above 3 set neither flag.
        {"1200010304027404",
         Preset("1200010304027404", A::covid, A::fluB, A::fluA, A::IPC, 120, 40, 0)},
        // Only the first 16 characters count.
        {"12000103040204079",
         Preset("1200010304020407", A::covid, A::fluB, A::fluA, A::IPC, 120, 40, 0)},
        {"1200010304020407 trailing text",
         Preset("1200010304020407", A::covid, A::fluB, A::fluA, A::IPC, 120, 40, 0)},
    };
    const WizardCodeParser parser = Parser();
    for (const auto& c : cases) {
        WizardSelectedPreset preset;
        EXPECT_TRUE(parser.ParseCode(QString::fromLatin1(c.text), preset)) << c.text;
        EXPECT_EQ(preset, c.preset) << c.text;
    }
    // The lookup cuts its argument to 16 characters as well. An unknown long code, or a short code
    // given in its place, yields an empty string.
    EXPECT_EQ(parser.GetShortCode(QStringLiteral("12000103040204079")), QStringLiteral("0011"));
    EXPECT_EQ(parser.GetShortCode(QStringLiteral("1200010304020408")), QString());
    EXPECT_EQ(parser.GetShortCode(QStringLiteral("0011")), QString());
}

TEST(WizardCodeParser, Rejects)
{
    // Manual mode forgives a wrong check digit and nothing else. In 1200010304100406 the check
    // digit is right (the sum is 16), so the unknown target pair 10 alone causes the refusal.
    // Texts shorter than 16 characters that are not short codes leave an empty code, while longer
    // ones leave their first 16 characters.
    const struct {
        const char* text;
        bool manualAccepts;
        const char* keptCode; // preset.code afterwards; null: the text itself
    } cases[] = {
        {"1200010304020408", true, nullptr},  // check digit off by one
        {"1200010304100406", false, nullptr}, // target pair 10
        {"9999999999999999", false, nullptr}, // digit sum >= 100, target pair 99
        {"120001030402040", false, ""},       // 15 digits
        {"12345", false, ""},
        {"", false, ""},
        {"1234", false, ""}, // not a short code
        {"120001030402040x", false, nullptr},
        {"12000103040a0407", false, nullptr},
        {"\u0661200010304020407", false, nullptr}, // a non-ASCII digit
        {"12000103040204081", true, "1200010304020408"},
    };
    for (const bool manual : {false, true}) {
        const WizardCodeParser parser = Parser(manual);
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            // Filled with values no refused code should leave behind, so the comparison below
            // proves that a failed parse resets every field except the code.
            WizardSelectedPreset preset = Preset("x", A::CT, A::CT, A::CT, A::CT, 1, 2, 3, true);
            const bool accepted = parser.ParseCode(text, preset);
            EXPECT_EQ(accepted, manual && c.manualAccepts) << c.text << " manual " << manual;
            if (!accepted) {
                const QString kept = c.keptCode ? QString::fromUtf8(c.keptCode) : text;
                EXPECT_EQ(preset, WizardSelectedPreset{kept}) << c.text;
            }
        }
    }
}

TEST(WizardCodeParser, CheckDigit)
{
    // The last digit must equal the last digit of the sum of those before it, as long as that sum
    // is below 100. A single 0 passes because nothing stands before it and the sum is 0. Manual
    // mode skips the comparison but still demands at least one character and ASCII digits
    // throughout, so a trailing blank fails in both modes.
    const struct {
        const char* text;
        bool valid;
        bool manualValid;
    } cases[] = {
        {"1200010304020407", true, true},
        {"1200010304020408", false, true},
        {"0", true, true},
        {"5", false, true},
        {"23", false, true},
        {"22", true, true},
        {"5555", true, true},           // 15 -> 5
        {"999999999999", true, true},   // 99 -> 9
        {"1999999999990", false, true}, // 100 stays 100
        {"", false, false},
        {"12a3", false, false},
        {"123x", false, false},
        {"1234 ", false, false},
        {"\u06611", false, false},
        {"1\u0661", false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(WizardCodeParser::CheckDigitValid(text, false), c.valid) << c.text;
        EXPECT_EQ(WizardCodeParser::CheckDigitValid(text, true), c.manualValid) << c.text;
    }
    // From a digit sum of 100 up no check digit matches.
    for (char last = '0'; last <= '9'; ++last) {
        // Fifteen nines add up to 135. If the sum were simply reduced to its last digit, the text
        // ending in 5 would pass, which is why all ten endings are tried.
        const QString text = QStringLiteral("999999999999999") + QLatin1Char(last);
        EXPECT_FALSE(Parser(false).CheckValidity(text)) << last;
        EXPECT_TRUE(Parser(true).CheckValidity(text)) << last;
    }
}

} // namespace
} // namespace Quenrix
