// The outbox's worker against real receivers on loopback, with the outbox's clock virtual:
// every archived test reaches each receiver (counted by the id it de-duplicates on), refusals
// are held for the operator and go again on an administrator's Retry, failures for now are
// retried after their backoff or the receiver's Retry-After, in order per destination.
#include "app/delivery/AstmSender.h"
#include "app/delivery/FhirClient.h"
#include "app/delivery/MllpClient.h"
#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxFixture.h"
#include "app/delivery/OutboxSite.h"
#include "app/delivery/OutboxWorker.h"
#include "records/exports/Hl7Writer.h"
#include "support/ScriptPeer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Testing::OutboxTest;
using Testing::ScriptPeer;

// Puts an OutboxWorker between an Outbox on a temporary folder and a scripted receiver, and checks
// both ends. Open queues three tests for one destination and starts the worker with the given
// transport, so attempts begin as soon as it returns. A test then waits for a total number of
// attempts, reads the entries' states, and moves the virtual clock or retries an entry to let more
// go. Both the outbox and the worker read that clock. The worker is stopped before the peer's
// printed lines are collected and compared with what was archived.
class OutboxLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv for as long as it lives, so they
            // are static and not locals of this function.
            static int argc = 1;
            static char name[] = "test_app_outbox";
            static char* argv[] = {name, nullptr};
            app = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite()
    {
        // Still null when another suite had already made the application; deleting it then does
        // nothing.
        delete app;
        app = nullptr;
    }
    void Open(OutboxDestination destination, OutboxWorker::Transport transport)
    {
        Outbox::Options options;
        options.dataFolder = data.path();
        options.configured = {destination};
        // Read on every call, so a later Advance is seen by an outbox that is already open.
        options.unixNow = [this] { return clock.load(); };
        // The middle of the random range leaves the backoff unjittered, which lets tests expect
        // waits of exactly 5 and 10 seconds.
        options.random01 = [] { return 0.5; };
        box = std::make_unique<Outbox>(options);
        QString error;
        ASSERT_TRUE(box->Open(&error)) << error.toStdString();
        ExportContext context;
        context.productWord = QStringLiteral("Quenrix");
        context.softwareName = QStringLiteral("test_app_outbox");
        context.clock = [] { return std::int64_t{1'700'000'000}; };
        render = OutboxRenderer(context);
        // The starts rise by one second with n, and an outbox sends by start, so test n is the
        // n-th to go. The receivers' scripted replies are matched to tests by that order.
        for (int n = 1; n <= 3; ++n) {
            tests.push_back(OutboxTest(n, static_cast<int>(clock.load()) + n));
            ASSERT_TRUE(box->Add(*tests.back(), render));
        }
        worker = std::make_unique<OutboxWorker>(
            *box, std::map<OutboxDestination, OutboxWorker::Transport>{{destination, transport}},
            OutboxWorker::Options{[this] { return clock.load(); }, false});
        // Started only after all three entries are in, so the first attempt already finds the
        // whole queue.
        worker->Start();
    }
    // Moves the virtual clock past the next attempt and lets the worker look.
    void Advance(double seconds)
    {
        // The clock moves before the wake: a worker woken first could read the old time, find
        // nothing due and wait again.
        clock = clock + seconds;
        worker->Wake();
    }
    // The count is the total since the worker started, not the number still to come: after three
    // first attempts, one retry is awaited with Attempts(4). The 30 seconds are real time, not the
    // virtual clock's.
    bool Attempts(int count) { return worker->WaitForAttempts(count, 30s); }
    // Test numbers start at 1. The entry must exist, since the result is dereferenced unchecked;
    // it does for the destination given to Open.
    OutboxEntry EntryOf(OutboxDestination d, int n) const
    {
        return *box->Entry(OutboxEntryId(d, TestKey(*tests[static_cast<std::size_t>(n - 1)])));
    }
    // Picks what the peer reported under one word, in order and with duplicates kept: for "KEY", a
    // line "KEY abc" yields "abc". The space keeps longer words with the same beginning out.
    static QList<QByteArray> Said(const QList<QByteArray>& lines, const QByteArray& word)
    {
        QList<QByteArray> found;
        for (const QByteArray& line : lines)
            if (line.startsWith(word + ' '))
                found << line.mid(word.size() + 1);
        return found;
    }

    QTemporaryDir data;
    // Passed to the FHIR script, and the place where the client finds cert.pem to trust.
    QTemporaryDir peerFolder;
    // Atomic because the test moves it while the worker is running.
    std::atomic<double> clock{1'700'000'000};
    std::unique_ptr<Outbox> box;
    Outbox::Renderer render;
    std::vector<TestPtr> tests;
    // Declared after box, so it is destroyed first and does not outlive the outbox it works on.
    std::unique_ptr<OutboxWorker> worker;

private:
    static inline QCoreApplication* app = nullptr;
};

// Replies AA, AE, AA go to tests 1, 2 and 3; the fourth connection is for the retry of test 2 and
// gets the last AA.
TEST_F(OutboxLoopback, Hl7RefusalsAreHeldAndGoAgainOnRetry)
{
    if (std::string(QX_HL7_PYTHON).empty())
        GTEST_SKIP() << "no python3 with the hl7 module (python3-hl7)";
    ScriptPeer peer(QX_HL7_PYTHON,
                    {QX_MLLP_SERVER_SCRIPT, "--connections", "4", "--mode", "AA,AE,AA,AA"});
    ASSERT_NE(peer.Port(), 0);
    MllpClient::Options options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = peer.Port();
    options.connectTimeout = 5s;
    options.ackTimeout = 10s;
    // Each attempt builds its own client from options captured by value. The stop is passed on so
    // that Stop can end a send under way.
    Open(OutboxDestination::Hl7, [options](const QByteArray& message, const DeliveryStop& stop) {
        return MllpClient(options).Send(message, &stop);
    });
    ASSERT_TRUE(Attempts(3));
    EXPECT_EQ(EntryOf(OutboxDestination::Hl7, 1).state, OutboxState::Delivered);
    const OutboxEntry refused = EntryOf(OutboxDestination::Hl7, 2);
    EXPECT_EQ(refused.state, OutboxState::Refused);
    EXPECT_TRUE(refused.lastError.contains(QStringLiteral("AE")))
        << refused.lastError.toStdString();
    EXPECT_EQ(EntryOf(OutboxDestination::Hl7, 3).state, OutboxState::Delivered)
        << "a refused message does not hold up the next";
    QString error;
    // Retry only changes the entry; the Wake after it makes the worker look again.
    ASSERT_TRUE(box->Retry(refused.id, &error));
    worker->Wake();
    ASSERT_TRUE(Attempts(4));
    EXPECT_EQ(EntryOf(OutboxDestination::Hl7, 2).state, OutboxState::Delivered);
    // Retry keeps the count: one refused attempt and one accepted make 2.
    EXPECT_EQ(EntryOf(OutboxDestination::Hl7, 2).attempts, 2);

    worker->Stop();
    // Sets, because test 2 was sent twice under one id and the receiver would count it once.
    std::set<QByteArray> received;
    for (const QByteArray& id : Said(peer.RemainingLines(), "MESSAGE"))
        received.insert(id);
    std::set<QByteArray> archived;
    for (const TestPtr& test : tests)
        archived.insert(Hl7Writer::ControlId(*test).toUtf8());
    EXPECT_EQ(received, archived);
}

// The five replies fall as 500, 429 and accept on test 1, 409 on test 2 and accept on test 3.
TEST_F(OutboxLoopback, FhirRetriesServerErrorsAfterTheirWaitAndHoldsAConflict)
{
    ScriptPeer peer(QX_PYTHON, {QX_FHIR_SERVER_SCRIPT, peerFolder.path().toStdString(),
                                "--requests", "5", "--mode", "500,429,accept,409,accept"});
    ASSERT_NE(peer.Port(), 0);
    FhirClient::Options options;
    options.baseUrl = QStringLiteral("https://127.0.0.1:%1/r4").arg(peer.Port());
    options.caFile = peerFolder.path() + QStringLiteral("/cert.pem");
    options.token = QStringLiteral("s3cret-token");
    options.unixNow = [] { return 1'700'000'000.0; };
    Open(OutboxDestination::Fhir, [options](const QByteArray& message, const DeliveryStop& stop) {
        return FhirClient(options).Send(message, &stop);
    });
    ASSERT_TRUE(Attempts(1));
    OutboxEntry first = EntryOf(OutboxDestination::Fhir, 1);
    EXPECT_EQ(first.state, OutboxState::Pending);
    // Exact, because the clock has not moved since the attempt was recorded.
    EXPECT_DOUBLE_EQ(first.nextAttempt - clock, 5);
    EXPECT_EQ(worker->Attempts(), 1) << "nothing goes before its time";
    Advance(5);
    ASSERT_TRUE(Attempts(2));
    first = EntryOf(OutboxDestination::Fhir, 1);
    EXPECT_DOUBLE_EQ(first.nextAttempt - clock, 10) << "the backoff above Retry-After: 7";
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 2).attempts, 0) << "in order";
    Advance(10);
    // One advance brings three attempts: test 1 is accepted, which frees test 2, and its 409 ends
    // that entry, which frees test 3. Neither needs more waiting.
    ASSERT_TRUE(Attempts(5));
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 1).state, OutboxState::Delivered);
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 1).attempts, 3);
    const OutboxEntry conflict = EntryOf(OutboxDestination::Fhir, 2);
    EXPECT_EQ(conflict.state, OutboxState::Refused);
    EXPECT_FALSE(conflict.lastError.contains(QStringLiteral("s3cret"))) << "no token shown";
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 3).state, OutboxState::Delivered);

    worker->Stop();
    const QList<QByteArray> keys = Said(peer.RemainingLines(5s), "KEY");
    // Three requests for test 1, one each for tests 2 and 3: the first three keys are equal, and
    // the five hold three distinct values.
    ASSERT_EQ(keys.size(), 5);
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], keys[2]);
    EXPECT_EQ(std::set<QByteArray>(keys.begin(), keys.end()).size(), 3u) << "one id per test";
}

// The second session is NAKed throughout. That ends entry 2 as refused rather than leaving it to
// block entry 3, so three attempts settle all three.
TEST_F(OutboxLoopback, AstmCarriesTheEntryIdAndHoldsWhatIsNakedToTheEnd)
{
    ScriptPeer peer(QX_PYTHON,
                    {QX_ASTM_RECEIVER_SCRIPT, "--sessions", "3", "--mode", "ok,nak-always,ok"});
    ASSERT_NE(peer.Port(), 0);
    AstmSender::Options options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = peer.Port();
    options.connectTimeout = 5s;
    options.replyTimeout = 5s;
    Open(OutboxDestination::Astm, [options](const QByteArray& message, const DeliveryStop& stop) {
        return AstmSender(options).Send(AstmRecordsOf(message), &stop);
    });
    ASSERT_TRUE(Attempts(3));
    EXPECT_EQ(EntryOf(OutboxDestination::Astm, 1).state, OutboxState::Delivered);
    EXPECT_EQ(EntryOf(OutboxDestination::Astm, 2).state, OutboxState::Refused);
    EXPECT_EQ(EntryOf(OutboxDestination::Astm, 3).state, OutboxState::Delivered);
    worker->Stop();
    std::vector<QByteArray> headers;
    // Only header records count here; the entry id is their third field, index 2 after the split.
    // value() gives an empty array for a short header, which fails the comparison instead of
    // reading out of range.
    for (const QByteArray& record : Said(peer.RemainingLines(), "RECORD"))
        if (record.startsWith("H|"))
            headers.push_back(record.split('|').value(2));
    // A vector, not a set: the order and the absence of test 2 are checked too.
    const std::vector<QByteArray> expected{EntryOf(OutboxDestination::Astm, 1).id.toUtf8(),
                                           EntryOf(OutboxDestination::Astm, 3).id.toUtf8()};
    EXPECT_EQ(headers, expected);
}

// The server holds its reply back, so Stop arrives in the middle of a send. Such an attempt is not
// counted and the entry stays pending, free to go again.
TEST_F(OutboxLoopback, AStopEndsTheAttemptUnderWayWithoutAVerdict)
{
    ScriptPeer peer(QX_PYTHON,
                    {QX_FHIR_SERVER_SCRIPT, peerFolder.path().toStdString(), "--mode", "late"});
    ASSERT_NE(peer.Port(), 0);
    FhirClient::Options options;
    options.baseUrl = QStringLiteral("https://127.0.0.1:%1/r4").arg(peer.Port());
    options.caFile = peerFolder.path() + QStringLiteral("/cert.pem");
    options.unixNow = [] { return 1'700'000'000.0; };
    Open(OutboxDestination::Fhir, [options](const QByteArray& message, const DeliveryStop& stop) {
        return FhirClient(options).Send(message, &stop);
    });
    // Without this wait, Stop could come before anything was sent and the test would show nothing
    // about an interrupted attempt.
    ASSERT_TRUE(peer.NextLine(20s)); // the request has arrived
    worker->Stop();
    EXPECT_EQ(worker->Attempts(), 0);
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 1).attempts, 0);
    EXPECT_EQ(EntryOf(OutboxDestination::Fhir, 1).state, OutboxState::Pending);
}

} // namespace
} // namespace Quenrix
