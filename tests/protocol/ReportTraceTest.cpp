/*
 * Exercises the process-wide report trace: what it holds while switched off, how it bounds and
 * orders the reports of a link, and whether links stay apart when several threads record at once.
 * The first tests call Record by hand with made-up bytes. The last one lets a simulated
 * QuenrixMultiThread layer record real request and answer traffic, then replays each link's
 * snapshot as a small state machine. The tests share ReportTrace::Global(), so its switch,
 * capacity and contents have to be put back after each of them.
 */
#include "protocol/ReportTrace.h"
#include "protocol/QuenrixMultiThread.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quenrix {
namespace {

class ReportTraceTest : public ::testing::Test {
protected:
    // Without this, a test that enables the trace or shrinks its rings would change what the next
    // one sees.
    void TearDown() override
    {
        trace.SetEnabled(false);
        trace.SetCapacity(ReportTrace::kDefaultCapacity);
        trace.Clear();
    }

    ReportTrace& trace = ReportTrace::Global();
};

TEST_F(ReportTraceTest, OffRecordsNothingAndIsInactive)
{
    trace.Clear();
    EXPECT_FALSE(ReportTrace::Active());
    const std::vector<std::uint8_t> bytes(64, 1);
    trace.Record("M1", 0, true, 3, bytes);
    EXPECT_TRUE(trace.Snapshot().empty());

    ReportCapture capture;
    ReportCapture* slot = nullptr;
    {
        // The scope points slot at capture and makes Active() true although the trace itself is
        // still disabled; both end with the block.
        CaptureScope scope(slot, capture);
        EXPECT_TRUE(ReportTrace::Active());
        trace.Record("M1", 2, true, 3, bytes, slot);
    }
    EXPECT_FALSE(ReportTrace::Active());
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].address, 2);
    EXPECT_TRUE(trace.Snapshot().empty()) << "a capture alone does not fill the trace";
}

TEST_F(ReportTraceTest, EachLinkKeepsItsLastReportsInOrder)
{
    trace.SetEnabled(true);
    trace.SetCapacity(3);
    for (std::uint8_t i = 0; i < 5; ++i) {
        // The length argument keeps the NUL in the string; a bare literal would stop before it.
        trace.Record(std::string("A\0", 2), 0, true, 2, std::vector<std::uint8_t>{i});
        trace.Record("B", 1, false, 3, std::vector<std::uint8_t>{i});
    }
    // With a capacity of 3, the values 0 to 4 leave 2, 3 and 4: the oldest go first.
    const auto a = trace.Snapshot("A"); // the serial's trailing NUL is not part of the link
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].bytes[0], 2);
    EXPECT_EQ(a[2].bytes[0], 4);
    // The capacity counts per link, so 3 reports of A and 3 of B remain.
    EXPECT_EQ(trace.Snapshot().size(), 6u);
    // Since excludes the number given: after a[1] only a[2] is left for A, and B's later report is
    // filtered out.
    EXPECT_EQ(trace.Since(a[1].seq, "A").size(), 1u);
    EXPECT_EQ(ReportTrace::TextLine(a[2]).substr(13), "out A/0 GET_DEVICE_INFO 04");
    EXPECT_NE(ReportTrace::JsonLine(a[2]).find(R"("link":"A","address":0,"dir":"out",)"
                                               R"("command":"GET_DEVICE_INFO","hex":"04")"),
              std::string::npos);
}

// Several masters polled at once, each by its own thread: every link's reports are whole
// transactions in order (a request, then its answer, for the same command and device), and
// nothing of one master lands in another's ring.
TEST_F(ReportTraceTest, ConcurrentMastersKeepTheirOwnOrder)
{
    Sim::SimConfig config;
    config.clusters = 4;
    config.devicesPerCluster = 3;
    auto clock = std::make_shared<Sim::ManualClock>();
    auto sim = std::make_shared<Sim::Simulator>(config, clock);
    clock->Advance(10'000);
    QuenrixMultiThread layer(
        [sim] { return std::make_shared<Sim::SimTransacter>(sim, std::chrono::microseconds(0)); },
        false);
    layer.RetryDelayMs = 0;
    layer.nowMs = [clock] { return clock->NowMs(); };
    layer.RunDiscoveryPass();
    std::vector<std::string> serials;
    layer.GetClusters(serials);
    ASSERT_EQ(serials.size(), 4u);

    trace.Clear();
    // Recording starts after discovery, so each ring opens with a request of a worker cycle, as
    // the replay below expects.
    trace.SetEnabled(true);
    constexpr int kCycles = 20;
    std::vector<std::thread> masters;
    for (const std::string& serial : serials)
        masters.emplace_back([&layer, serial] {
            for (int i = 0; i < kCycles; ++i)
                layer.RunWorkerCycle(serial, 2);
        });
    // The console reads while they record.
    std::size_t seen = 0;
    // This ends because 4 masters, 20 cycles and at least 3 requests a cycle make 240 reports or
    // more.
    while (seen < 100)
        seen = trace.Snapshot().size();
    for (std::thread& t : masters)
        t.join();

    const auto links = trace.Links();
    ASSERT_EQ(links.size(), 4u);
    for (const std::string& serial : serials) {
        const std::string link = serial.substr(0, serial.find('\0'));
        const auto reports = trace.Snapshot(link);
        SCOPED_TRACE(link);
        // A request, then its answer in one or more reports (the memory record takes two).
        const TracedReport* request = nullptr;
        bool awaitingFirstAnswer = false;
        int transactions = 0;
        std::uint64_t seq = 0;
        for (const TracedReport& r : reports) {
            EXPECT_EQ(r.link, link);
            EXPECT_GT(r.seq, seq);
            seq = r.seq;
            if (r.out) {
                EXPECT_EQ(r.bytes[7], r.command);
                // Points into reports, which must not change during the loop.
                request = &r;
                awaitingFirstAnswer = true;
                ++transactions;
                continue;
            }
            ASSERT_NE(request, nullptr) << "an answer before any request";
            EXPECT_EQ(r.command, request->command);
            EXPECT_EQ(r.address, request->address);
            EXPECT_LE(request->tMicros, r.tMicros);
            // Later reports of the same answer are not checked at byte 7, yet their command field
            // must still match the request.
            if (awaitingFirstAnswer) { // the answer's first report echoes the command
                EXPECT_EQ(r.bytes[7], request->command);
            }
            awaitingFirstAnswer = false;
        }
        // Three statuses a cycle at least.
        EXPECT_GE(transactions, 3 * kCycles);
    }
    layer.Clear();
}

} // namespace
} // namespace Quenrix
