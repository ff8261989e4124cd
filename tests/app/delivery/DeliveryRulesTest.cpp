// The delivery rules that need no peer: the wait between attempts, the reasons shown, the
// destinations read from the site settings, and the wire formats of the three transports.
#include "app/delivery/AstmSender.h"
#include "app/delivery/DeliveryResult.h"
#include "app/delivery/DeliverySettings.h"
#include "app/delivery/FhirClient.h"
#include "app/delivery/MllpClient.h"
#include "records/SiteSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace Quenrix {
namespace {

struct BackoffCase {
    int failed;
    double random;
    std::optional<double> retryAfter;
    double expected;
};

// The delay is 5 s doubled per further failure and capped at 600 s, then moved by the draw, then
// capped again: 20 failures with draw 1.0 give 720, cut to 600, but with draw 0.0 give 480. Zero
// failures count as one, NaN acts like the middle draw, and a million failures must not overflow.
// A Retry-After wins only when it is longer: 7 s against 20 stays 20, 30 against 5 gives 30, and
// 1e12 is held to a day.
TEST(Backoff, GrowsWithJitterUnderTheCapAndHonoursRetryAfter)
{
    const BackoffPolicy policy; // 5 s doubling to 600 s, +/- 20 %, Retry-After up to a day
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BackoffCase cases[] = {
        {1, 0.5, {}, 5},    {2, 0.5, {}, 10},          {4, 0.5, {}, 40},   {0, 0.5, {}, 5},
        {1, 0.0, {}, 4},    {1, 1.0, {}, 6},           {20, 0.5, {}, 600}, {20, 1.0, {}, 600},
        {20, 0.0, {}, 480}, {1'000'000, 0.5, {}, 600}, {1, nan, {}, 5},    {1, 0.5, 30.0, 30},
        {3, 0.5, 7.0, 20},  {1, 0.5, 1e12, 86'400},    {1, 0.5, -5.0, 5},
    };
    for (const BackoffCase& c : cases)
        EXPECT_DOUBLE_EQ(NextAttemptDelay(policy, c.failed, c.random, c.retryAfter), c.expected)
            << c.failed << " failures, draw " << c.random;
}

TEST(Backoff, DrawsSpreadWithinTheJitterBand)
{
    const BackoffPolicy policy;
    double low = 1e9, high = 0;
    for (int i = 0; i < 100; ++i) {
        // Three failures mean 20 s before jitter. Draw 0.00 gives 20 * 0.8 = 16; the largest draw
        // is 0.99, which gives 20 * 1.196 = 23.92, hence the tolerance of 0.1 around 24.
        const double delay = NextAttemptDelay(policy, 3, i / 100.0);
        low = std::min(low, delay);
        high = std::max(high, delay);
    }
    EXPECT_DOUBLE_EQ(low, 16);
    EXPECT_NEAR(high, 24, 0.1);
}

TEST(DeliveryReason, BlotsOutSecretsAndControlsAndStaysShort)
{
    // The shorter secret is listed first and is the beginning of the longer one. Replacing in that
    // order would leave "***123", so the longer has to go first. The tab becomes a space and the
    // line end disappears, which keeps a reason on one line.
    EXPECT_EQ(CleanReason(QStringLiteral("auth Bearer abc123 and abc\tfailed\r\n"),
                          {QStringLiteral("abc"), QStringLiteral("abc123")}),
              QStringLiteral("auth Bearer *** and *** failed"));
    const QString longText = CleanReason(QString(500, QLatin1Char('x')));
    EXPECT_EQ(longText.size(), 300);
    EXPECT_TRUE(longText.endsWith(QStringLiteral("...")));
    EXPECT_EQ(OutcomeName(DeliveryOutcome::Refused), QStringLiteral("refused"));
}

// Each case: the settings' keys, and what the three readers make of them ("" = on).
struct SettingsCase {
    const char* name;
    std::map<QString, QString> keys;
    QString hl7, astm, fhir;
};

class DeliverySettingsTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    // The environment's token takes precedence over fhir/token, so a variable set on the machine
    // would change the results. It is cleared afterwards too, for the tests that follow in the
    // same process.
    void SetUp() override { qunsetenv("QUENRIX_FHIR_TOKEN"); }
    void TearDown() override { qunsetenv("QUENRIX_FHIR_TOKEN"); }
};

TEST_P(DeliverySettingsTest, ReadsOrSaysWhyNot)
{
    SiteSettings settings;
    for (const auto& [key, value] : GetParam().keys)
        settings.Set(key, value);
    QString why;
    // The condition is evaluated before why is read, so the reader has filled it by then. Clearing
    // it between the calls keeps one reader's text from passing as the next one's.
    EXPECT_EQ(Hl7DestinationOf(settings, &why) ? QString() : why, GetParam().hl7);
    why.clear();
    EXPECT_EQ(AstmDestinationOf(settings, &why) ? QString() : why, GetParam().astm);
    why.clear();
    EXPECT_EQ(FhirDestinationOf(settings, &why) ? QString() : why, GetParam().fhir);
}

const QString kHl7Off = QStringLiteral("hl7/host is not set");
const QString kAstmOff = QStringLiteral("astm/host is not set");
const QString kFhirOff = QStringLiteral("fhir/baseUrl is not set");

// hl7/port may be left out, as it has a default, but astm/port may not. A port above 65535 is an
// error and does not fall back to the default. Plain http is refused for FHIR, whose requests
// carry the token. Unlike the other bad values, a bad token is not quoted in the reason.
INSTANTIATE_TEST_SUITE_P(
    Sections, DeliverySettingsTest,
    ::testing::Values(SettingsCase{"NoneIsOff", {}, kHl7Off, kAstmOff, kFhirOff},
                      SettingsCase{"EveryDestination",
                                   {{"hl7/host", "lis"},
                                    {"hl7/tls", "true"},
                                    {"astm/host", "lis"},
                                    {"astm/port", "5001"},
                                    {"fhir/baseUrl", "https://fhir.lab/r4"}},
                                   "",
                                   "",
                                   ""},
                      SettingsCase{"PortsAndFlagsChecked",
                                   {{"hl7/host", "lis"},
                                    {"hl7/port", "70000"},
                                    {"astm/host", "lis"},
                                    {"fhir/baseUrl", "http://fhir.lab/r4"}},
                                   "hl7/port is not a port number: 70000",
                                   "astm/port is not set",
                                   "fhir/baseUrl is not an https URL: http://fhir.lab/r4"},
                      SettingsCase{"TlsWordAndTokenLineBreak",
                                   {{"hl7/host", "lis"},
                                    {"hl7/tls", "maybe"},
                                    {"fhir/baseUrl", "https://fhir.lab/r4"},
                                    {"fhir/token", "abc\ndef"}},
                                   "hl7/tls is neither true nor false: maybe",
                                   kAstmOff,
                                   "the FHIR token holds a control character"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DeliverySettings, ReadsEveryKeyAndTheEnvironmentTokenWins)
{
    SiteSettings settings;
    // Spaces around a value are cut, and "yes" further down is read as true.
    settings.Set(QStringLiteral("hl7/host"), QStringLiteral(" lis.lab "));
    settings.Set(QStringLiteral("hl7/port"), QStringLiteral("2600"));
    settings.Set(QStringLiteral("hl7/tls"), QStringLiteral("yes"));
    settings.Set(QStringLiteral("hl7/caFile"), QStringLiteral("/etc/lab-ca.pem"));
    settings.Set(QStringLiteral("hl7/sendingApplication"), QStringLiteral("Quenrix"));
    settings.Set(QStringLiteral("hl7/sendingFacility"), QStringLiteral("LAB1"));
    settings.Set(QStringLiteral("hl7/receivingApplication"), QStringLiteral("LIS"));
    settings.Set(QStringLiteral("hl7/receivingFacility"), QStringLiteral("LAB"));
    settings.Set(QStringLiteral("fhir/baseUrl"), QStringLiteral("https://fhir.lab/r4"));
    settings.Set(QStringLiteral("fhir/token"), QStringLiteral("from-file"));
    const std::optional<Hl7Destination> hl7 = Hl7DestinationOf(settings);
    ASSERT_TRUE(hl7);
    EXPECT_EQ(hl7->host, QStringLiteral("lis.lab"));
    EXPECT_EQ(hl7->port, 2600);
    EXPECT_TRUE(hl7->tls);
    EXPECT_EQ(hl7->caFile, QStringLiteral("/etc/lab-ca.pem"));
    EXPECT_EQ(hl7->sendingApplication + hl7->sendingFacility + hl7->receivingApplication
                  + hl7->receivingFacility,
              QStringLiteral("QuenrixLAB1LISLAB"));
    // An empty value counts as not set, so the default port applies.
    settings.Set(QStringLiteral("hl7/port"), QString());
    EXPECT_EQ(Hl7DestinationOf(settings)->port, 2575);

    EXPECT_EQ(FhirDestinationOf(settings)->token, QStringLiteral("from-file"));
    qputenv("QUENRIX_FHIR_TOKEN", "from-environment");
    EXPECT_EQ(FhirDestinationOf(settings)->token, QStringLiteral("from-environment"));
    // A token with CR LF would end the Authorization header and add a line of its own to the
    // request, so it is refused whole rather than cut. The reason must not repeat it.
    qputenv("QUENRIX_FHIR_TOKEN", "bad\r\nX-Injected: 1");
    QString why;
    EXPECT_FALSE(FhirDestinationOf(settings, &why));
    EXPECT_FALSE(why.contains(QStringLiteral("Injected")));
    qunsetenv("QUENRIX_FHIR_TOKEN");
}

const QByteArray kMessage = "MSH|^~\\&|Quenrix|LAB1|LIS|LAB|20240305120000||ORU^R01^ORU_R01|"
                            "QX-42-7|P|2.5.1\rPID|1||P1\rOBX|1|ST|94500-6||Detected\r";

TEST(Mllp, FramesAndCutsBlocks)
{
    // 0x0b opens a block, 0x1c and CR close it; the CR before them belongs to the last segment and
    // is kept.
    EXPECT_EQ(MllpFrame("MSH|x\r"), QByteArray("\x0bMSH|x\r\x1c\r"));
    struct Case {
        QByteArray received;
        MllpBlock::State state;
        QByteArray content;
    };
    using S = MllpBlock::State;
    // The literals are split after \x0b because a hex escape takes in every hex digit that
    // follows, and A, B and C are hex digits. A block that ends between 0x1c and CR is still
    // NeedMore. Bytes before the 0x0b are skipped, and bytes after the first block stay out of
    // content. 0x1c followed by another byte than CR is Invalid, as are more than kMaxMllpBlock
    // bytes without a start or without an end.
    const Case cases[] = {
        {"", S::NeedMore, ""},
        {"\x0b"
         "ABC",
         S::NeedMore, ""},
        {"\x0b"
         "ABC\x1c",
         S::NeedMore, ""},
        {"\x0b"
         "ABC\x1c\r",
         S::Block, "ABC"},
        {"\r\n\x0b"
         "A\rB\x1c\r\x0b"
         "next",
         S::Block, "A\rB"},
        {"\x0b"
         "A\x1cX",
         S::Invalid, ""},
        {QByteArray(kMaxMllpBlock + 1, 'x'), S::Invalid, ""},
        {"\x0b" + QByteArray(kMaxMllpBlock + 1, 'x'), S::Invalid, ""},
    };
    for (const Case& c : cases) {
        const MllpBlock block = MllpDeframe(c.received);
        EXPECT_EQ(block.state, c.state) << c.received.left(20).toStdString();
        EXPECT_EQ(block.content, c.content);
        EXPECT_EQ(block.error.isEmpty(), c.state != S::Invalid);
    }
}

TEST(Mllp, ReadsAcknowledgements)
{
    struct Case {
        QByteArray content;
        QByteArray code, controlId;
        QString text; // or the error when code is empty
    };
    // Segments may end with CR, LF or CRLF, and the last may have no end at all. The field
    // separator is the character after MSH, "#" in the third row. The code is raised to upper case
    // and cut at "^", so "AR^reject" gives AR. Other segments before MSA are skipped, and the text
    // is one field with its tab turned into a space.
    const Case cases[] = {
        {"MSH|^~\\&|LIS|LAB|Q|LAB1|20240305||ACK^R01^ACK|A1|P|2.5.1\rMSA|AA|QX-42-7\r", "AA",
         "QX-42-7", ""},
        {"MSH|^~\\&|LIS|LAB\nMSA|ae|QX-1|Unknown\tpatient\n", "AE", "QX-1", "Unknown patient"},
        {"MSH#^~\\&#LIS\r\nMSA#AR^reject#QX-2#no#more\r\n", "AR", "QX-2", "no"},
        {"MSH|^~\\&|LIS\rERR|x\rMSA|CA|QX-3", "CA", "QX-3", ""},
        {"MSH|^~\\&|LIS\rMSA|ZZ|QX-3", "", "", "unknown acknowledgement code \"ZZ\""},
        {"MSH|^~\\&|LIS\rPID|1", "", "", "the answer has no MSA segment"},
        {"MSA|AA|QX-3", "", "", "the answer does not begin with an MSH segment"},
        {"MSHA", "", "", "the answer does not begin with an MSH segment"},
        {"", "", "", "the answer does not begin with an MSH segment"},
    };
    for (const Case& c : cases) {
        QString error;
        const std::optional<MllpAck> ack = ParseMllpAck(c.content, &error);
        if (c.code.isEmpty()) {
            EXPECT_FALSE(ack) << c.content.toStdString();
            EXPECT_EQ(error, c.text);
            continue;
        }
        ASSERT_TRUE(ack) << c.content.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(ack->code, c.code);
        EXPECT_EQ(ack->controlId, c.controlId);
        EXPECT_EQ(ack->text, c.text);
    }
    EXPECT_EQ(Hl7ControlId(kMessage), QByteArray("QX-42-7"));
    // MSH-1 is the separator itself, so the encoding characters are MSH-2 and the field after
    // ORU^R01 is MSH-10. Here it is present but empty, which counts as no id.
    EXPECT_FALSE(Hl7ControlId("MSH|^~\\&|A|B|C|D|E||ORU^R01|\rPID|1"));
    EXPECT_FALSE(Hl7ControlId("PID|1"));
}

TEST(Mllp, RefusesMessagesItCannotCheckOrFrame)
{
    MllpClient::Options options;
    options.host = QStringLiteral("127.0.0.1");
    // Nothing has to listen on port 1, since the message is checked before the client connects. A
    // failed connection would give Retry, so Refused proves the order.
    options.port = 1;
    const MllpClient client(options);
    const DeliveryResult noId = client.Send("MSH|^~\\&|A|B\rPID|1\r");
    EXPECT_EQ(noId.outcome, DeliveryOutcome::Refused);
    EXPECT_EQ(noId.reason, QStringLiteral("the message has no control id (MSH-10)"));
    // This message has an id, but 0x1c CR inside it would end the block early at the receiver.
    EXPECT_EQ(client.Send(kMessage + "OBX|2|ST|x||\x1c\r").outcome, DeliveryOutcome::Refused);
}

TEST(Astm, ChecksumsAndFrames)
{
    // '1' 'A' 'B' 'C' CR ETX = 0x107: the low byte.
    EXPECT_EQ(AstmChecksum("1ABC\r\x03"), QByteArray("07"));
    EXPECT_EQ(AstmChecksum(QByteArray(1, '\xff') + '\x02'), QByteArray("01"));
    QString error;
    EXPECT_EQ(AstmFrames({"ABC"}, &error), std::vector<QByteArray>{"\x02"
                                                                   "1ABC\r\x03"
                                                                   "07\r\n"});

    // 500 characters and the CR: 240 + 240 + 21, numbered on from the record before.
    const QByteArray longRecord = "R|1|" + QByteArray(496, 'x');
    const std::vector<QByteArray> frames = AstmFrames({"H|\\^&", longRecord}, &error);
    ASSERT_EQ(frames.size(), 4u);
    const char* numbers = "1234";
    const char ends[] = {'\x03', '\x17', '\x17', '\x03'};
    const qsizetype lengths[] = {6, 240, 240, 21};
    QByteArray joined;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QByteArray& frame = frames[i];
        EXPECT_EQ(frame.at(1), numbers[i]);
        // Seven characters surround the text: STX and number before it, the end mark, two checksum
        // digits, CR and LF after it. So the end mark is at size - 5 and the digits begin at size
        // - 4. The checksum runs from the number through the end mark, without STX.
        EXPECT_EQ(frame.at(frame.size() - 5), ends[i]);
        EXPECT_EQ(frame.size() - 7, lengths[i]);
        EXPECT_EQ(frame.mid(frame.size() - 4, 2), AstmChecksum(frame.mid(1, frame.size() - 5)));
        if (i > 0)
            joined += frame.mid(2, frame.size() - 7);
    }
    EXPECT_EQ(joined, longRecord + '\r');

    // Frame numbers run 1..7, then 0.
    const std::vector<QByteArray> nine = AstmFrames(std::vector<QByteArray>(9, "R|1"), &error);
    QByteArray sequence;
    for (const QByteArray& frame : nine)
        sequence += frame.at(1);
    EXPECT_EQ(sequence, QByteArray("123456701"));

    // One bad record empties the whole result, including the frames of the good record before it,
    // so no part of the list can be sent. Records are counted from 1 in the error.
    EXPECT_TRUE(AstmFrames({"H|\\^&", "R|1|\x02"}, &error).empty());
    EXPECT_EQ(error, QStringLiteral("record 2 holds the control character 0x02"));
    AstmSender::Options options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = 1;
    const AstmSender sender(options);
    // CR ends a record, so one inside it would split it at the receiver. As with MLLP, Refused
    // shows that no connection was tried.
    EXPECT_EQ(sender.Send({"O|1|\rR"}).outcome, DeliveryOutcome::Refused);
}

TEST(Fhir, ReadsRetryAfter)
{
    const double now = 784'111'777; // Sun, 06 Nov 1994 08:49:37 GMT
    EXPECT_EQ(ParseRetryAfter("7", now), 7.0);
    EXPECT_EQ(ParseRetryAfter(" 120 ", now), 120.0);
    // 08:51:17 is 100 s after now. A date in the past gives 0, not a negative wait, while a
    // negative number of seconds is no valid value and gives nothing, as do words and empty text.
    EXPECT_EQ(ParseRetryAfter("Sun, 06 Nov 1994 08:51:17 GMT", now), 100.0);
    EXPECT_EQ(ParseRetryAfter("Sun, 06 Nov 1994 08:00:00 GMT", now), 0.0);
    EXPECT_FALSE(ParseRetryAfter("-1", now));
    EXPECT_FALSE(ParseRetryAfter("soon", now));
    EXPECT_FALSE(ParseRetryAfter("", now));
}

TEST(Fhir, InterpretsAnswers)
{
    const QByteArray created =
        R"({"resourceType":"Bundle","type":"transaction-response","entry":[)"
        R"({"response":{"status":"201 Created"}},{"response":{"status":"200 OK"}}]})";
    const QByteArray entryFailed =
        R"({"resourceType":"Bundle","type":"transaction-response","entry":[)"
        R"({"response":{"status":"201 Created"}},{"response":{"status":"422 Unprocessable",)"
        R"("outcome":{"resourceType":"OperationOutcome","issue":[{"diagnostics":"no subject"}]}}}]})";
    const QByteArray entryBusy = R"({"resourceType":"Bundle","type":"batch-response","entry":[)"
                                 R"({"response":{"status":"503 Service Unavailable"}}]})";
    const QByteArray outcome =
        R"({"resourceType":"OperationOutcome","issue":[{"details":{"text":"seen token s3cr3t"}}]})";
    struct Case {
        long status;
        QByteArray body;
        DeliveryOutcome outcome;
        QString reason;
    };
    using O = DeliveryOutcome;
    // With a 200 the entries decide: a failed one is named, counted from 1, and its own status
    // picks Refused (422) or Retry (503). An empty body, or one that is not JSON, still counts as
    // Delivered under a 2xx status. Of the error statuses, 408, 429, 500 and 503 are Retry, while
    // 400, 404 and 409 are Refused.
    const Case cases[] = {
        {200, created, O::Delivered, "HTTP 200, 2 entries"},
        {200, entryFailed, O::Refused, "HTTP 200, entry 2: 422 Unprocessable: no subject"},
        {200, entryBusy, O::Retry, "HTTP 200, entry 1: 503 Service Unavailable"},
        {200, "", O::Delivered, "HTTP 200"},
        {201, "not json", O::Delivered, "HTTP 201"},
        {400, outcome, O::Refused, "HTTP 400: seen token ***"},
        {404, "", O::Refused, "HTTP 404"},
        {409, "{}", O::Refused, "HTTP 409"},
        {408, "", O::Retry, "HTTP 408"},
        {429, outcome, O::Retry, "HTTP 429: seen token ***"},
        {500, "", O::Retry, "HTTP 500"},
        {503, "", O::Retry, "HTTP 503"},
        {302, "", O::Retry, "HTTP 302: not a transaction answer"},
    };
    for (const Case& c : cases) {
        const DeliveryResult result =
            InterpretFhirResponse(c.status, c.body, 9.0, {QStringLiteral("s3cr3t")});
        EXPECT_EQ(result.outcome, c.outcome) << c.status << " " << c.body.toStdString();
        EXPECT_EQ(result.reason, c.reason);
        // Every row passes 9 s as the Retry-After. It is kept for Retry alone, even when the
        // failure sits in an entry under a 200, and is dropped for 302.
        EXPECT_EQ(result.retryAfterSeconds.has_value(), c.outcome == O::Retry && c.status != 302)
            << c.status;
    }
}

} // namespace
} // namespace Quenrix
