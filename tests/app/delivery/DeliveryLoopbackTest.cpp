// The three transports against real receivers on loopback, started per test: an MLLP server
// on Debian's python3-hl7 (skipped where that is not installed), an ASTM low-level receiver
// (tests/support/astm_receiver.py) and an HTTPS FHIR endpoint (fhir_server.py), each with the
// behaviours a laboratory's systems show: accepting, refusing, busy, late, silent, gone.
#include "app/delivery/AstmSender.h"
#include "app/delivery/DeliveryResult.h"
#include "app/delivery/FhirClient.h"
#include "app/delivery/MllpClient.h"
#include "support/ScriptPeer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptPeer;

// MSH-10 holds QX-42-7, the control id that the client compares with the acknowledgement and that
// the receiver prints back after MESSAGE. Each segment ends with CR, as HL7 asks, not with LF.
const QByteArray kMessage = "MSH|^~\\&|Quenrix|LAB1|LIS|LAB|20240305120000||ORU^R01^ORU_R01|"
                            "QX-42-7|P|2.5.1\rPID|1||P1\rOBX|1|ST|94500-6||Detected\r";

// Base of the three transport fixtures, holding what they share: one QCoreApplication, a temporary
// folder per test, and helpers for a port without a listener and for sorting what a peer printed.
class Loopback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt allows one application object at a time, so an existing one is reused. argc, name and
        // argv are static because QCoreApplication refers to them for its whole life, which goes
        // on after this function returns.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_app_delivery";
            static char* argv[] = {name, nullptr};
            app = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    // Port 0 makes the system pick a free port, and the number is read before probe is destroyed
    // and stops listening. The caller gets a port that was free a moment ago, so a connection to
    // it finds no listener.
    static quint16 ClosedPort()
    {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        return probe.serverPort();
    }
    // The lines a peer printed that begin with `word`, without it.
    static QList<QByteArray> Said(const QList<QByteArray>& lines, const QByteArray& word)
    {
        QList<QByteArray> found;
        // Asking for the space after the word keeps out longer words with the same beginning.
        // "FRAME 0 ETX" gives "0 ETX"; a line that is just the word, such as "EOT", makes mid()
        // start past the end and gives an empty entry, so size() still counts it.
        for (const QByteArray& line : lines)
            if (line == word || line.startsWith(word + ' '))
                found << line.mid(word.size() + 1);
        return found;
    }
    // Each test object has its own folder, deleted with it. TLS peers get its path as an argument
    // and clients take cert.pem from it; no test writes that file, so the peer has to be started
    // first.
    QTemporaryDir folder;

private:
    static inline QCoreApplication* app = nullptr;
};

// --- HL7 over MLLP -------------------------------------------------------------------------

class MllpLoopback : public Loopback {
protected:
    void SetUp() override
    {
        if (std::string(QX_HL7_PYTHON).empty())
            GTEST_SKIP() << "no python3 with the hl7 module (python3-hl7)";
    }
    std::unique_ptr<ScriptPeer> Server(const std::string& mode, bool tls = false,
                                       double delay = 1.0)
    {
        std::vector<std::string> arguments{QX_MLLP_SERVER_SCRIPT, "--mode", mode, "--delay",
                                           std::to_string(delay)};
        if (tls) {
            arguments.push_back("--tls");
            arguments.push_back(folder.path().toStdString());
        }
        auto peer = std::make_unique<ScriptPeer>(QX_HL7_PYTHON, arguments);
        // EXPECT rather than ASSERT: the fatal macros return without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_NE(peer->Port(), 0) << "the MLLP server did not start";
        return peer;
    }
    MllpClient::Options Options(int port, bool tls = false) const
    {
        MllpClient::Options options;
        options.host = QStringLiteral("127.0.0.1");
        options.port = port;
        options.tls = tls;
        options.connectTimeout = 5s;
        options.ackTimeout = 5s;
        return options;
    }
};

struct MllpCase {
    const char* mode;
    DeliveryOutcome outcome;
    const char* reason;
};

class MllpAnswers : public MllpLoopback, public ::testing::WithParamInterface<MllpCase> {};

TEST_P(MllpAnswers, MapToOutcomes)
{
    // The 2 s delay and the 300 ms limit belong together: in the late row the client gives up well
    // before an answer could come, and its reason shows the limit as 0.3 s. The other rows keep
    // the 5 s of Options().
    const auto peer = Server(GetParam().mode, false, 2.0);
    MllpClient::Options options = Options(peer->Port());
    if (std::string(GetParam().mode) == "late")
        options.ackTimeout = 300ms;
    const DeliveryResult result = MllpClient(options).Send(kMessage);
    EXPECT_EQ(result.outcome, GetParam().outcome) << result.reason.toStdString();
    EXPECT_EQ(result.reason, QString::fromUtf8(GetParam().reason));
    // The receiver's own HL7 parser read the message whole.
    EXPECT_EQ(peer->NextLine(10s), QByteArray("MESSAGE QX-42-7"));
}

// AA and CA are final successes; AE, AR, CE and CR are final refusals, with the receiver's text
// after the code where it sent one. The last three rows bring no answer that belongs to this
// message, so whether it was taken is unknown and the result is Retry.
INSTANTIATE_TEST_SUITE_P(
    Receiver, MllpAnswers,
    ::testing::Values(MllpCase{"AA", DeliveryOutcome::Delivered, "AA"},
                      MllpCase{"CA", DeliveryOutcome::Delivered, "CA"},
                      MllpCase{"AE", DeliveryOutcome::Refused, "AE: Unknown patient id"},
                      MllpCase{"AR", DeliveryOutcome::Refused, "AR: Unknown patient id"},
                      MllpCase{"CE", DeliveryOutcome::Refused, "CE"},
                      MllpCase{"CR", DeliveryOutcome::Refused, "CR"},
                      MllpCase{"other-id", DeliveryOutcome::Retry,
                               "the acknowledgement names message SOMEONE-ELSE, not QX-42-7"},
                      MllpCase{"drop", DeliveryOutcome::Retry,
                               "the connection closed before the acknowledgement came"},
                      MllpCase{"late", DeliveryOutcome::Retry, "no acknowledgement within 0.3 s"}),
    [](const auto& test) {
        std::string name = test.param.mode;
        std::erase(name, '-');
        return name;
    });

TEST_F(MllpLoopback, TlsChecksTheCertificateAgainstTheSiteCa)
{
    const auto peer = Server("AA", true);
    // Without the site's CA the platform's store does not know the server: nothing is sent.
    MllpClient::Options options = Options(peer->Port(), true);
    const DeliveryResult unknown = MllpClient(options).Send(kMessage);
    EXPECT_EQ(unknown.outcome, DeliveryOutcome::Retry);
    EXPECT_TRUE(unknown.reason.startsWith(QStringLiteral("cannot connect over TLS")))
        << unknown.reason.toStdString();
    options.caFile = folder.filePath(QStringLiteral("cert.pem"));
    const DeliveryResult known = MllpClient(options).Send(kMessage);
    EXPECT_EQ(known.outcome, DeliveryOutcome::Delivered) << known.reason.toStdString();
    // One MESSAGE line for two calls of Send() shows that the first ended before the HL7 text was
    // written.
    EXPECT_EQ(Said(peer->RemainingLines(), "MESSAGE"), QList<QByteArray>{"QX-42-7"});
}

TEST_F(MllpLoopback, NoListenerIsRetriedLater)
{
    const DeliveryResult result = MllpClient(Options(ClosedPort())).Send(kMessage);
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("cannot connect to 127.0.0.1:")))
        << result.reason.toStdString();
}

// The outbox's worker waits for an acknowledgement; a stop from another thread ends the wait.
TEST_F(MllpLoopback, StopFromAnotherThreadEndsTheWait)
{
    // The stop has to be what ends the wait: the answer is set to come after 60 s and the client
    // would wait 120 s, so neither can happen within a normal run.
    const auto peer = Server("late", false, 60.0);
    MllpClient::Options options = Options(peer->Port());
    options.ackTimeout = 120s;
    // stop and result are declared before the worker, which holds references to both. The worker
    // writes result, so it may be read only after join().
    DeliveryStop stop;
    DeliveryResult result;
    std::thread worker([&] { result = MllpClient(options).Send(kMessage, &stop); });
    // The MESSAGE line proves that the text has arrived, so the stop meets the wait for the
    // acknowledgement and not the connecting.
    EXPECT_EQ(peer->NextLine(10s), QByteArray("MESSAGE QX-42-7"));
    stop.Request();
    worker.join();
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_EQ(result.reason, QStringLiteral("delivery stopped"));
}

// --- ASTM records over the low-level protocol ---------------------------------------------

class AstmLoopback : public Loopback {
protected:
    std::unique_ptr<ScriptPeer> Receiver(const std::string& mode, int frame = 1)
    {
        auto peer = std::make_unique<ScriptPeer>(
            QX_PYTHON, std::vector<std::string>{QX_ASTM_RECEIVER_SCRIPT, "--mode", mode, "--frame",
                                                std::to_string(frame)});
        EXPECT_NE(peer->Port(), 0) << "the ASTM receiver did not start";
        return peer;
    }
    // The standard's times, shortened.
    AstmSender::Options Options(int port) const
    {
        AstmSender::Options options;
        options.host = QStringLiteral("127.0.0.1");
        options.port = port;
        options.connectTimeout = 5s;
        options.replyTimeout = 5s;
        options.busyDelay = 200ms;
        options.contentionDelay = 300ms;
        return options;
    }
    // Header, patient, order, six results (one longer than a frame), terminator: eleven
    // frames, so the numbers wrap past 7.
    static QList<QByteArray> RecordList()
    {
        const std::vector<QByteArray> records = Records();
        return QList<QByteArray>(records.begin(), records.end());
    }
    static std::vector<QByteArray> Records()
    {
        std::vector<QByteArray> records{"H|\\^&|||Quenrix^QXM0001|||||||P|1|20240305120000",
                                        "P|1||P1", "O|1|S-17||^^^0011|R"};
        for (int i = 1; i <= 6; ++i)
            records.push_back("R|" + QByteArray::number(i) + "|^^^SARS-CoV-2^N|Detected||||||F");
        // Index 4 is result 2. Its 35 characters grow to 536, and with the closing CR to 537,
        // which the sender cuts into 240 + 240 + 57. Three frames for this record and one for each
        // of the other nine make the 12 frames that the tests expect.
        records[4] += "|" + QByteArray(500, 'c');
        records.push_back("L|1|N");
        return records;
    }
};

TEST_F(AstmLoopback, DeliversEveryRecordInCheckedFrames)
{
    const auto peer = Receiver("ok");
    const DeliveryResult result = AstmSender(Options(peer->Port())).Send(Records());
    EXPECT_EQ(result.outcome, DeliveryOutcome::Delivered) << result.reason.toStdString();
    EXPECT_EQ(result.reason, QStringLiteral("10 records in 12 frames"));
    const QList<QByteArray> lines = peer->RemainingLines();
    EXPECT_TRUE(Said(lines, "BAD").isEmpty()) << lines.join('\n').toStdString();
    EXPECT_EQ(Said(lines, "RECORD"), RecordList());
    // The first four records take frames 1 to 4, the long one 5, 6 and 7, and result 3 comes next
    // as frame 0, whole and thus closed by ETX. A second 0 would need 16 frames.
    EXPECT_EQ(Said(lines, "FRAME").count("0 ETX"), 1);
    EXPECT_EQ(Said(lines, "FRAME").count("5 ETB"), 1); // the long record's first part
    EXPECT_EQ(Said(lines, "EOT").size(), 1);
}

struct AstmCase {
    const char* mode;
    int frame;
    DeliveryOutcome outcome;
    const char* reason;
    int enqs;   // ENQs the receiver saw
    int frames; // frames it saw
};

class AstmAnswers : public AstmLoopback, public ::testing::WithParamInterface<AstmCase> {};

TEST_P(AstmAnswers, MapToOutcomes)
{
    const AstmCase& c = GetParam();
    const auto peer = Receiver(c.mode, c.frame);
    AstmSender::Options options = Options(peer->Port());
    if (std::string(c.mode).starts_with("silent"))
        options.replyTimeout = 300ms;
    const DeliveryResult result = AstmSender(options).Send(Records());
    EXPECT_EQ(result.outcome, c.outcome) << result.reason.toStdString();
    EXPECT_EQ(result.reason, QString::fromUtf8(c.reason));
    const QList<QByteArray> lines = peer->RemainingLines();
    EXPECT_EQ(Said(lines, "ENQ").size(), c.enqs) << lines.join('\n').toStdString();
    EXPECT_EQ(Said(lines, "FRAME").size(), c.frames);
    EXPECT_TRUE(Said(lines, "BAD").isEmpty());
    if (c.outcome == DeliveryOutcome::Delivered) {
        EXPECT_EQ(Said(lines, "RECORD"), RecordList());
    }
    // Every session that got under way ends with EOT, the aborted ones too.
    if (c.frames > 0) {
        EXPECT_EQ(Said(lines, "EOT").size(), 1);
    }
    if (std::string(c.mode) == "contention") {
        const QList<QByteArray> gap = Said(lines, "GAP");
        // ASSERT because gap[0] is read next. The bound of 0.25 s lies a little under the 300 ms
        // of contentionDelay, which leaves room for how the gap is measured.
        ASSERT_EQ(gap.size(), 1);
        EXPECT_GE(gap[0].toDouble(), 0.25); // the sender yielded before asking again
    }
}

// The last number counts sends, not distinct frames: nak-frame has 12 plus one repeat of frame 3,
// and nak-always sees frame 1 six times before the sender gives up. After silence nothing is
// repeated: silent-frame gets frames 1 and 2 once each. Busy and contention cost a second ENQ
// within the same Send(), but no extra frame.
INSTANTIATE_TEST_SUITE_P(
    Receiver, AstmAnswers,
    ::testing::Values(
        AstmCase{"nak-frame", 3, DeliveryOutcome::Delivered, "10 records in 12 frames", 1, 13},
        AstmCase{"busy", 1, DeliveryOutcome::Delivered, "10 records in 12 frames", 2, 12},
        AstmCase{"contention", 1, DeliveryOutcome::Delivered, "10 records in 12 frames", 2, 12},
        AstmCase{"nak-always", 1, DeliveryOutcome::Refused,
                 "the receiver refused frame 1 of 12 6 times", 1, 6},
        AstmCase{"silent-frame", 2, DeliveryOutcome::Retry,
                 "no answer to frame 2 of 12 within 0.3 s", 1, 2},
        AstmCase{"silent-enq", 1, DeliveryOutcome::Retry, "no answer to ENQ within 0.3 s", 1, 0}),
    [](const auto& test) {
        std::string name = test.param.mode;
        std::erase(name, '-');
        return name;
    });

// A busy receiver means a long pause before the next ENQ; a stop does not wait for it.
TEST_F(AstmLoopback, StopFromAnotherThreadEndsThePause)
{
    const auto peer = Receiver("busy");
    AstmSender::Options options = Options(peer->Port());
    options.busyDelay = 120s;
    DeliveryStop stop;
    DeliveryResult result;
    std::thread worker([&] { result = AstmSender(options).Send(Records(), &stop); });
    // The ENQ line shows that the session has begun. The worker then waits for the answer or is
    // already in the pause, and the test expects the same reason for both.
    EXPECT_EQ(peer->NextLine(10s), QByteArray("ENQ"));
    stop.Request();
    worker.join();
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_EQ(result.reason, QStringLiteral("delivery stopped"));
}

TEST_F(AstmLoopback, NoListenerIsRetriedLater)
{
    const DeliveryResult result = AstmSender(Options(ClosedPort())).Send(Records());
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("cannot connect to 127.0.0.1:")));
}

// --- FHIR over HTTPS ------------------------------------------------------------------------

const QByteArray kBundle = R"({"resourceType":"Bundle","type":"transaction","entry":[]})";
const QString kToken = QStringLiteral("tok-5ecret-42");

class FhirLoopback : public Loopback {
protected:
    std::unique_ptr<ScriptPeer> Endpoint(const std::string& mode)
    {
        auto peer = std::make_unique<ScriptPeer>(
            QX_PYTHON, std::vector<std::string>{QX_FHIR_SERVER_SCRIPT, folder.path().toStdString(),
                                                "--mode", mode});
        EXPECT_NE(peer->Port(), 0) << "the FHIR endpoint did not start";
        return peer;
    }
    FhirClient::Options Options(int port, bool withCa = true) const
    {
        FhirClient::Options options;
        options.baseUrl = QStringLiteral("https://127.0.0.1:%1/r4").arg(port);
        options.token = kToken;
        if (withCa)
            options.caFile = folder.filePath(QStringLiteral("cert.pem"));
        options.connectTimeoutSeconds = 5;
        options.transferTimeoutSeconds = 10;
        // The client takes the time from this function. Here it is the real clock, since a
        // Retry-After given as a date becomes a wait only by comparing it with now.
        options.unixNow = [] { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); };
        return options;
    }
};

struct FhirCase {
    const char* mode;
    DeliveryOutcome outcome;
    const char* reason;
    std::optional<double> retryAfter;
};

class FhirAnswers : public FhirLoopback, public ::testing::WithParamInterface<FhirCase> {};

TEST_P(FhirAnswers, MapToOutcomes)
{
    const FhirCase& c = GetParam();
    const auto peer = Endpoint(c.mode);
    const DeliveryResult result = FhirClient(Options(peer->Port())).Send(kBundle);
    EXPECT_EQ(result.outcome, c.outcome) << result.reason.toStdString();
    EXPECT_EQ(result.reason, QString::fromUtf8(c.reason));
    // The 409 row puts this to the test: its answer repeats the request's bearer value, and the
    // reason must show *** in its place.
    EXPECT_FALSE(result.reason.contains(kToken));
    if (std::string(c.mode) == "503-date") {
        ASSERT_TRUE(result.retryAfterSeconds);
        // A wait taken from a date shrinks with the time that passes before the client reads it,
        // and both HTTP dates and unixNow count whole seconds, so a range is checked instead of
        // one number.
        EXPECT_GT(*result.retryAfterSeconds, 100);
        EXPECT_LE(*result.retryAfterSeconds, 121);
    } else {
        EXPECT_EQ(result.retryAfterSeconds, c.retryAfter);
    }
    const QList<QByteArray> lines = peer->RemainingLines();
    // Comparing the whole list also fixes the count: one Send() makes one request, and the Retry
    // rows are not repeated inside the client.
    EXPECT_EQ(Said(lines, "REQUEST"), QList<QByteArray>{"POST /r4"});
    EXPECT_EQ(Said(lines, "AUTH"), QList<QByteArray>{"Bearer " + kToken.toUtf8()});
    EXPECT_EQ(Said(lines, "TYPE"), QList<QByteArray>{"application/fhir+json"});
    EXPECT_EQ(Said(lines, "BODY"), QList<QByteArray>{kBundle});
}

// The HTTP status alone does not decide: entry-failed answers 200 but carries an entry with status
// 400, which makes the delivery Refused. Of the error statuses, 500, 429 and 503 give Retry, while
// 409 is final.
INSTANTIATE_TEST_SUITE_P(
    Server, FhirAnswers,
    ::testing::Values(
        FhirCase{"accept", DeliveryOutcome::Delivered, "HTTP 200, 2 entries", std::nullopt},
        FhirCase{"500", DeliveryOutcome::Retry, "HTTP 500: database unavailable", std::nullopt},
        FhirCase{"429", DeliveryOutcome::Retry, "HTTP 429: slow down", 7.0},
        FhirCase{"503-date", DeliveryOutcome::Retry, "HTTP 503", std::nullopt},
        FhirCase{"409", DeliveryOutcome::Refused, "HTTP 409: duplicate; request had Bearer ***",
                 std::nullopt},
        FhirCase{"entry-failed", DeliveryOutcome::Refused,
                 "HTTP 200, entry 2: 400 Bad Request: Observation.subject is required",
                 std::nullopt}),
    [](const auto& test) {
        // "503-date" becomes "m503date": GoogleTest does not allow a hyphen in a test name, and
        // the letter keeps the name from starting with a digit.
        std::string name = test.param.mode;
        std::erase(name, '-');
        return "m" + name;
    });

TEST_F(FhirLoopback, AnUnknownCertificateGetsNoRequest)
{
    const auto peer = Endpoint("accept");
    const DeliveryResult result = FhirClient(Options(peer->Port(), false)).Send(kBundle);
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << result.reason.toStdString();
    // The token travels in the request, so an empty list also means that it did not reach a server
    // the client could not identify.
    EXPECT_TRUE(Said(peer->RemainingLines(), "REQUEST").isEmpty());
}

TEST_F(FhirLoopback, StopFromAnotherThreadEndsTheTransfer)
{
    const auto peer = Endpoint("late");
    FhirClient::Options options = Options(peer->Port());
    options.transferTimeoutSeconds = 120;
    DeliveryStop stop;
    DeliveryResult result;
    std::thread worker([&] { result = FhirClient(options).Send(kBundle, &stop); });
    std::optional<QByteArray> line;
    // The server prints several lines per request, so the loop passes over those before BODY. An
    // empty optional, when no line came within 10 s, ends it as well.
    while ((line = peer->NextLine(10s)) && !line->startsWith("BODY")) {
    }
    // EXPECT lets the test go on to Request() and join() even when no request came. An early
    // return would destroy a joinable std::thread, which calls std::terminate().
    EXPECT_TRUE(line) << "the request never came";
    stop.Request();
    worker.join();
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_EQ(result.reason, QStringLiteral("delivery stopped"));
}

TEST_F(FhirLoopback, NoListenerIsRetriedLater)
{
    const DeliveryResult result = FhirClient(Options(ClosedPort())).Send(kBundle);
    EXPECT_EQ(result.outcome, DeliveryOutcome::Retry);
    EXPECT_TRUE(result.reason.startsWith(QStringLiteral("Couldn't connect")))
        << result.reason.toStdString();
}

} // namespace
} // namespace Quenrix
