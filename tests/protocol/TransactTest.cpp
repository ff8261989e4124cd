/*
 * Runs request and answer exchanges over a scripted transport and checks the bytes sent, the
 * result code and the closing of the connection. A test loads a request, queues reply reports,
 * then calls Transact, which opens the transport, writes the request in chunks, reads the answer
 * and closes. The outcome shows in the return value, in Response and in what the transport
 * recorded. Replies must be queued before the call, since a read that finds none left counts as a
 * time-out.
 */
#include "protocol/QuenrixMobile.h"
#include "support/ScriptedTransacter.h"

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Testing::AnswerReports;
using Testing::ErrorReport;
using Testing::ScriptedTransacter;

// Exposes the request buffer so a transaction can be run with any payload.
class Probe : public QuenrixMobile {
public:
    using QuenrixMobile::_abWrite;
    using QuenrixMobile::_cntWrite;

    // Loads a payload the way Transact expects it: bytes from index 0 of _abWrite, their number in
    // _cntWrite. The rest is zeroed so that nothing of an earlier request remains. The payload
    // must fit the buffer.
    void Request(std::vector<std::uint8_t> payload)
    {
        _abWrite.fill(0);
        std::copy(payload.begin(), payload.end(), _abWrite.begin());
        _cntWrite = static_cast<int>(payload.size());
    }
};

// gtest builds a new fixture for each test, so counters and queued replies start fresh. SetUp
// hands over the transport, which already counts as one init.
struct TransactFixture : ::testing::Test {
    std::shared_ptr<ScriptedTransacter> transport = std::make_shared<ScriptedTransacter>();
    Probe quenrix;
    const SAddress adr{"AB12\0", 3};

    void SetUp() override { quenrix.SetTransacter(transport); }
};

// Bytes that count up from first, so that a lost, doubled or swapped chunk shows as a wrong value;
// they wrap after 255.
std::vector<std::uint8_t> Payload(std::size_t n, std::uint8_t first)
{
    std::vector<std::uint8_t> p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>(first + i);
    return p;
}

TEST_F(TransactFixture, SevenByteRequestTravelsInOneReport)
{
    quenrix.Request(Payload(7, 0x04));
    // The answer has to begin with the command byte of the request, here 0x04, or Transact fails.
    transport->Answer({0x04});
    ASSERT_EQ(quenrix.Transact(adr), 0);

    ASSERT_EQ(transport->written.size(), 1u);
    const auto& r = transport->written[0];
    ASSERT_EQ(r.size(), 65u);
    // After a leading 0 come the chunk's offset and the total length, two bytes each with the low
    // byte first, then the chunk length, a 1, and the 3 from the address. These 8 bytes leave 65 -
    // 8 = 57 for payload.
    const std::vector<std::uint8_t> header{0, 0, 0, 7, 0, 7, 1, 3};
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.begin() + 8), header);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 8, r.begin() + 15), Payload(7, 0x04));
    EXPECT_TRUE(std::all_of(r.begin() + 15, r.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(transport->openedSerials, std::vector<std::string>{adr.sSerial});
    EXPECT_EQ(transport->opens, 1);
    EXPECT_EQ(transport->closes, 1);
}

TEST_F(TransactFixture, SixtyByteRequestTravelsInTwoReports)
{
    quenrix.Request(Payload(60, 0x10));
    transport->Answer({0x10});
    ASSERT_EQ(quenrix.Transact(adr), 0);

    ASSERT_EQ(transport->written.size(), 2u);
    const auto& a = transport->written[0];
    const auto& b = transport->written[1];
    // 60 bytes split into 57 + 3: the second report has offset 57, repeats the total of 60 and
    // gives its own length, 3.
    EXPECT_EQ((std::vector<std::uint8_t>{a[1], a[2], a[3], a[4], a[5], a[6], a[7]}),
              (std::vector<std::uint8_t>{0, 0, 60, 0, 57, 1, 3}));
    EXPECT_EQ((std::vector<std::uint8_t>{b[1], b[2], b[3], b[4], b[5], b[6], b[7]}),
              (std::vector<std::uint8_t>{57, 0, 60, 0, 3, 1, 3}));
    // Payload starts at index 8, so b[8] holds payload byte 57 and b[10] the last one, byte 59.
    EXPECT_EQ(b[8], 0x10 + 57);
    EXPECT_EQ(b[10], 0x10 + 59);
    EXPECT_TRUE(std::all_of(b.begin() + 11, b.end(), [](auto x) { return x == 0; }));
}

TEST_F(TransactFixture, EmptyRequestSendsNothingButStillReads)
{
    quenrix.Request({});
    // The request buffer was zeroed, so an answer that starts with 0 matches its first byte
    // although nothing is sent.
    transport->Answer({0x00});
    EXPECT_EQ(quenrix.Transact(adr), 0);
    EXPECT_TRUE(transport->written.empty());
}

TEST_F(TransactFixture, LongAnswerIsReassembledFromFullChunks)
{
    auto payload = Payload(120, 0x22);
    quenrix.Request({0x22});
    transport->Answer(payload);
    // 57 + 57 + 6 = 120, so the last of the three reports is only partly filled.
    ASSERT_EQ(transport->replies.size(), 3u);

    ASSERT_EQ(quenrix.Transact(adr, 250), 0);
    auto response = quenrix.Response();
    EXPECT_EQ(std::vector<std::uint8_t>(response.begin(), response.end()), payload);
    // The time-out is given to each read afresh, so three reports may take up to 750 ms together.
    EXPECT_EQ(transport->readTimeouts, (std::vector<std::uint32_t>{250, 250, 250}));
    EXPECT_TRUE(transport->replies.empty());
}

TEST_F(TransactFixture, MissingLaterReportFailsAndCloses)
{
    quenrix.Request({0x22});
    transport->Answer(Payload(120, 0x22));
    transport->replies.pop_back();
    EXPECT_EQ(quenrix.Transact(adr), 1);
    EXPECT_EQ(transport->closes, 1);
    // The 114 bytes that did arrive must not appear as a response.
    EXPECT_TRUE(quenrix.Response().empty());
}

TEST_F(TransactFixture, ZeroTimeoutMeansOneSecondPerReport)
{
    quenrix.Request({0x02});
    transport->Answer({0x02});
    quenrix.Transact(adr);
    EXPECT_EQ(transport->readTimeouts, std::vector<std::uint32_t>{1000});
}

TEST_F(TransactFixture, FailureRows)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedTransacter&)> script;
        int result;
        int closes;
    };
    auto errorAnswer = [](std::uint8_t cls, std::uint8_t code) {
        // Captures by copy, because cls and code are gone once errorAnswer has returned.
        return [=](ScriptedTransacter& t) { t.replies.push_back(ErrorReport(cls, code)); };
    };
    // Only a failed open leaves nothing to close, hence its 0. For error reports, class 11 is
    // itself the result and hides code 7, while with class 160 the code is the result, so 3. A
    // code of 0 becomes 1, because 0 would read as success.
    const Case cases[] = {
        {"open fails", [](ScriptedTransacter& t) { t.failOpen = true; }, 1, 0},
        {"write fails", [](ScriptedTransacter& t) { t.failWriteAt = 0; }, 1, 1},
        {"read times out", [](ScriptedTransacter&) {}, 1, 1},
        {"cluster changed wins over the code", errorAnswer(11, 7), 11, 1},
        {"command-specific code", errorAnswer(160, 3), 3, 1},
        {"error without a code is no success", errorAnswer(160, 0), 1, 1},
        {"answer to another command",
         [](ScriptedTransacter& t) {
             for (auto r : AnswerReports({0x03, 1, 2}))
                 t.replies.push_back(r);
         },
         1, 1},
        {"first chunk longer than a report",
         [](ScriptedTransacter& t) {
             auto r = AnswerReports({0x02, 9})[0];
             // Replies lack the leading 0 of written reports, so the chunk length is at index 4;
             // 58 is one more than fits after the 7 header bytes.
             r[4] = 58;
             t.replies.push_back(r);
         },
         1, 1},
        {"later chunk longer than a report",
         [](ScriptedTransacter& t) {
             auto reports = AnswerReports(Payload(100, 0x02));
             // 100 bytes arrive as 57 + 43; only the second length is spoiled, so checking the
             // first report alone would not catch it.
             reports[1][4] = 200;
             for (auto r : reports)
                 t.replies.push_back(r);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own transport and probe, so that counts and unread replies do not carry
        // over.
        auto t = std::make_shared<ScriptedTransacter>();
        c.script(*t);
        Probe q;
        q.SetTransacter(t);
        q.Request({0x02});
        EXPECT_EQ(q.Transact(adr), c.result);
        EXPECT_EQ(t->closes, c.closes);
        EXPECT_FALSE(t->isOpen);
    }
}

TEST_F(TransactFixture, WriteFailureStopsBeforeTheSecondChunk)
{
    transport->failWriteAt = 0;
    quenrix.Request(Payload(60, 1));
    EXPECT_EQ(quenrix.Transact(adr), 1);
    // The failed write is recorded too, so 1 means that the second chunk was not tried.
    EXPECT_EQ(transport->written.size(), 1u);
    EXPECT_TRUE(transport->readTimeouts.empty());
}

TEST_F(TransactFixture, ShortAnswerNeverShowsAnEarlierAnswer)
{
    SDeviceStatus ds;
    transport->Answer(std::vector<std::uint8_t>(22, 0x7F));
    // Index 7 is the first payload byte and must be the command 0x03 for the answer to be
    // accepted.
    transport->replies.front()[7] = 0x03;
    ASSERT_EQ(quenrix.GetDeviceStatus(adr, ds), Result::Success);
    EXPECT_EQ(ds.uNpressPoint, 0x7F7F);

    // Only the command and status 4, Finished, arrive. The other fields must take their defaults,
    // not 0x7F bytes left in the response buffer or in ds.
    transport->Answer({0x03, 4});
    ASSERT_EQ(quenrix.GetDeviceStatus(adr, ds), Result::Success);
    SDeviceStatus expected;
    expected.status = DeviceStatus::Finished;
    EXPECT_EQ(ds, expected);
}

TEST_F(TransactFixture, ReplacingTheTransportExitsTheOldAndInitsTheNew)
{
    auto next = std::make_shared<ScriptedTransacter>();
    EXPECT_EQ(transport->inits, 1);
    quenrix.SetTransacter(next);
    EXPECT_EQ(transport->exits, 1);
    EXPECT_EQ(next->inits, 1);
    // Null is allowed: it exits the current transport and leaves none, after which Transact
    // returns 1.
    quenrix.SetTransacter(nullptr);
    EXPECT_EQ(next->exits, 1);
    quenrix.Request({0x02});
    EXPECT_EQ(quenrix.Transact(adr), 1);
}

TEST_F(TransactFixture, ClustersComeFromTheTransportList)
{
    // The explicit length 3 keeps the trailing NUL, which conversion from a plain C string would
    // drop.
    transport->listed = {std::string("A3\0", 3), std::string("B7\0", 3)};
    std::vector<std::string> serials{"stale"};
    EXPECT_EQ(quenrix.GetClusters(serials), 2);
    EXPECT_EQ(serials, transport->listed);
}

} // namespace
} // namespace Quenrix
