// The code table's JSON form and the checks a downloaded table must pass.
#include "records/codes/CodeTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

// Builds a small table document with one short code and one long code. The version argument is
// pasted in as raw JSON, so the caller supplies any quotes: "16" without inner quotes becomes a
// number, not a string. codesTail lands after the last member, where it can add a second member
// with a name already used. The extra member matches no table field and must be skipped by the
// parser.
QByteArray Document(const char* version, const char* codesTail = "")
{
    return QByteArray("{\n  \"version\": ") + version
           + ",\n  \"delivery\": \"7\",\n  \"extra\": {\"x\": [1, null]},\n"
             "  \"shortCodes\": [\"0011\"],\n  \"longCodes\": [\"1200010304020407\"],\n"
             "  \"temperatures\": [\"6700\", \"6500\"]"
           + codesTail + "\n}";
}

TEST(CodeTable, BuiltInRoundTripsAndIsValid)
{
    const JsonWizardCoder table = JsonWizardCoder::BuiltIn();
    EXPECT_EQ(CodeTable::Problem(table), QString());
    EXPECT_EQ(CodeTable::Version(table), 16);
    const QByteArray json = CodeTable::ToJson(table);
    // Pins the layout as well as the content: two-space indentation, one array element per line,
    // and version ahead of delivery. A QJsonObject would sort its keys and put delivery first.
    EXPECT_TRUE(json.startsWith("{\n  \"version\": \"16\",\n  \"delivery\": \"505\",\n"
                                "  \"shortCodes\": [\n    \"0011\",\n"))
        << json.left(120).constData();
    QString error;
    const auto parsed = CodeTable::Parse(json, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(*parsed, table);
    // A byte order mark in front is accepted.
    EXPECT_EQ(CodeTable::Parse("\xEF\xBB\xBF" + json, nullptr), table);
}

TEST(CodeTable, ParseReadsMembersAndIgnoresOthers)
{
    QString error;
    const auto table = CodeTable::Parse(Document("\" -3 \""), &error);
    ASSERT_TRUE(table) << error.toStdString();
    // The version text is kept as written, blanks included, while Version skips the outer blanks
    // and yields -3. Comparing both shows that parsing does not normalise the stored text.
    EXPECT_EQ(table->version, QStringLiteral(" -3 "));
    EXPECT_EQ(CodeTable::Version(*table), -3);
    EXPECT_EQ(table->delivery, QStringLiteral("7"));
    EXPECT_EQ(table->shortCodes, std::vector<QString>{QStringLiteral("0011")});
    EXPECT_EQ(table->longCodes, std::vector<QString>{QStringLiteral("1200010304020407")});
    EXPECT_EQ(table->temperatures,
              (std::vector<QString>{QStringLiteral("6700"), QStringLiteral("6500")}));
    // Non-ASCII text survives the round trip.
    JsonWizardCoder other = *table;
    // Mixes a two-byte and a three-byte UTF-8 character, so a round trip through a one-byte
    // encoding would lose the euro sign.
    other.delivery = QStringLiteral("Lieferung \u00e4\u20ac");
    EXPECT_EQ(CodeTable::Parse(CodeTable::ToJson(other), nullptr), other);
}

// A byte-order mark opening a member's text is part of the text, however many there are,
// whether raw or escaped; only one in front of the whole document is skipped.
TEST(CodeTable, ParseKeepsAByteOrderMarkInsideTheText)
{
    const QString bom(QChar(0xFEFF));
    // Each pair holds the delivery member as JSON source and the text it must give. The first two
    // cases carry the mark as raw UTF-8 bytes, the third as a JSON escape. In the first, x is not
    // a hex digit, so it ends the \xBF escape and stays a character of its own.
    const std::pair<QByteArray, QString> cases[] = {
        {"\"\xEF\xBB\xBFx\"", bom + u'x'},
        {"\"\xEF\xBB\xBF\xEF\xBB\xBF\"", bom + bom},
        {"\"\\ufeff7\"", bom + u'7'},
    };
    for (const auto& [delivery, expected] : cases) {
        SCOPED_TRACE(delivery.constData());
        // The document starts with its own mark, so skipping that one and keeping those inside the
        // text are tested together. The temperature consists of nothing but a mark and must not
        // come back as an empty string.
        const QByteArray json = "\xEF\xBB\xBF{\"version\": \"1\", \"delivery\": " + delivery
                                + ", \"shortCodes\": [], \"longCodes\": [], \"temperatures\": "
                                  "[\"\\ufeff\"]}";
        QString error;
        const auto table = CodeTable::Parse(json, &error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(table->delivery, expected);
        EXPECT_EQ(table->temperatures, std::vector<QString>{bom});
        EXPECT_EQ(CodeTable::Parse(CodeTable::ToJson(*table), nullptr), table);
    }
}

TEST(CodeTable, ParseRejects)
{
    const struct {
        QByteArray json;
        const char* errorNames;
    } cases[] = {
        {"", "line 1"},
        {"{\n  \"version\": \"1\",\n  oops\n}", "line 3"},
        {"[1, 2]", "object"},
        {"{\"version\": \"1\"} trailing", "line 1"},
        {Document("16"), "\"version\""},
        {Document("\"1.5\""), "\"version\""},
        {Document("\"\""), "\"version\""},
        {Document("\"99999999999999999999\""), "\"version\""},
        {"{\"version\": \"1\", \"shortCodes\": [], \"longCodes\": [], \"temperatures\": []}",
         "\"delivery\""},
        {Document("\"1\"", ",\n  \"shortCodes\": [11]"), "\"shortCodes\""},
        {"{\"version\": \"1\", \"delivery\": \"\", \"shortCodes\": [], \"longCodes\": {}, "
         "\"temperatures\": []}",
         "\"longCodes\""},
        {"{\"version\": \"1\", \"delivery\": \"\", \"shortCodes\": [], \"longCodes\": [], "
         "\"temperatures\": null}",
         "\"temperatures\""},
        {"{\"version\": \"\xff\"}", "line 1"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(CodeTable::Parse(c.json, &error)) << c.json.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.errorNames)))
            << c.json.constData() << " -> " << error.toStdString();
    }
    // Callers may pass no error string, and a failing parse must cope with that too.
    EXPECT_FALSE(CodeTable::Parse("nope", nullptr));
}

TEST(CodeTable, Version)
{
    // Outer blanks, a plus sign and leading zeros are accepted, and 007 is read as decimal 7. The
    // two long long limits pass, while one above the maximum gives no value instead of wrapping
    // round.
    const struct {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"16", 16},
        {"  007\t", 7},
        {"+4", 4},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"\u0661", std::nullopt}, // ARABIC-INDIC DIGIT ONE
    };
    for (const auto& c : cases) {
        JsonWizardCoder table;
        // The literal is decoded as UTF-8 so that the Arabic-Indic digit arrives as one character.
        // It counts as a digit in Unicode, yet just ASCII digits are accepted.
        table.version = QString::fromUtf8(c.text);
        EXPECT_EQ(CodeTable::Version(table), c.value) << c.text;
    }
}

TEST(CodeTable, Problem)
{
    using Edit = std::function<void(JsonWizardCoder&)>;
    // Each edit damages one thing in a valid table, so the message can be traced to it. Indices in
    // the messages count from 0. The check digit case: the first fifteen digits of
    // 1200010304020408 add up to 17, which calls for a 7 at the end, not an 8.
    const struct {
        Edit edit;
        const char* problem;
    } cases[] = {
        {[](JsonWizardCoder& t) { t.version = QStringLiteral("v16"); },
         "version \"v16\" is not an integer"},
        {[](JsonWizardCoder& t) { t.longCodes.pop_back(); }, "50 short codes but 49 long codes"},
        {[](JsonWizardCoder& t) { t.shortCodes[3] = QStringLiteral("012"); },
         "short code 3 (\"012\") is not 4 decimal digits"},
        {[](JsonWizardCoder& t) { t.shortCodes[3] = QStringLiteral("01a2"); },
         "short code 3 (\"01a2\") is not 4 decimal digits"},
        {[](JsonWizardCoder& t) { t.shortCodes[9] = QStringLiteral("0011"); },
         "short code 9 (\"0011\") repeats short code 0"},
        {[](JsonWizardCoder& t) { t.longCodes[7] = QStringLiteral("1200010304020408"); },
         "long code 7 (\"1200010304020408\") fails its check digit"},
        {[](JsonWizardCoder& t) { t.longCodes[2] = QStringLiteral("120001030402040"); },
         "long code 2 (\"120001030402040\") is not 16 decimal digits"},
        {[](JsonWizardCoder& t) { t.longCodes[2] = QStringLiteral("12000103040204077"); },
         "long code 2 (\"12000103040204077\") is not 16 decimal digits"},
        {[](JsonWizardCoder& t) { t.longCodes[2] = QString::fromUtf8("120001030402040\u0667"); },
         "is not 16 decimal digits"},
        // The same long code under two short codes is allowed.
        {[](JsonWizardCoder& t) { t.longCodes[1] = t.longCodes[0]; }, ""},
        {[](JsonWizardCoder& t) { t.temperatures.clear(); }, ""},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one edit from showing up in the next.
        JsonWizardCoder table = JsonWizardCoder::BuiltIn();
        c.edit(table);
        const QString problem = CodeTable::Problem(table);
        // An empty expectation means the table must pass. It needs its own branch because
        // contains() with an empty string is true for any message, so the other check would accept
        // a table reported as faulty.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, QString());
        else
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
    }
}

} // namespace
} // namespace Quenrix
