// Transaction + decode throughput of the protocol over an in-memory transport that plays a
// fixed answer back: the cost the desktop's poll workers pay per device and per point page.
#include "protocol/QuenrixMobile.h"
#include "support/ScriptedTransacter.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace Quenrix;

// Replays the same reports forever without allocating.
class LoopTransacter : public ITransacter {
public:
    // The list must not be empty: Read takes the index modulo its size.
    explicit LoopTransacter(std::vector<Report> reports) : _reports(std::move(reports)) {}
    int Init() override { return 0; }
    void Exit() override {}
    int List(std::uint16_t, std::uint16_t, std::vector<std::string>&) override { return 0; }
    int Open(std::uint16_t, std::uint16_t, const std::string&) override { return 0; }
    // Rewinds, so that reading after a close begins with the answer's first report.
    void Close() override { _next = 0; }
    int Write(std::span<const std::uint8_t>) override { return 0; }
    int Read(Report& bytes, std::uint32_t) override
    {
        // The index keeps growing and wraps by the modulo: with three reports, the fourth read
        // returns the first again.
        bytes = _reports[_next++ % _reports.size()];
        return 0;
    }

private:
    std::vector<Report> _reports;
    std::size_t _next = 0;
};

// A header of 7 bytes and 8 bytes per row. The largest case, 8191 rows, makes 7 + 65528 = 65535
// bytes, the most a 16-bit length can express.
std::vector<std::uint8_t> PointsAnswer(int n)
{
    std::vector<std::uint8_t> answer(7 + 8 * static_cast<std::size_t>(n));
    answer[0] = 0x04;
    // The row count, low byte first: 8191 is 0x1FFF, stored as 0xFF, 0x1F.
    answer[3] = static_cast<std::uint8_t>(n);
    answer[4] = static_cast<std::uint8_t>(n >> 8);
    // Filler that repeats every 256 bytes; the row values carry no meaning.
    for (std::size_t i = 7; i < answer.size(); ++i)
        answer[i] = static_cast<std::uint8_t>(i);
    return answer;
}

void BM_Status(benchmark::State& state)
{
    std::vector<std::uint8_t> answer(22, 1);
    answer[0] = 0x03;
    QuenrixMobile q;
    q.SetTransacter(std::make_shared<LoopTransacter>(Testing::AnswerReports(answer)));
    const SAddress adr{"M\0", 1};
    SDeviceStatus ds;
    for (auto _ : state) {
        q.GetDeviceStatus(adr, ds);
        benchmark::DoNotOptimize(ds);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Status);

void BM_Points(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QuenrixMobile q;
    q.SetTransacter(std::make_shared<LoopTransacter>(Testing::AnswerReports(PointsAnswer(n))));
    const SAddress adr{"M\0", 1};
    PointGrid points;
    int cnt = 0;
    // The grid and the count live outside the loop and are passed to every call again.
    for (auto _ : state) {
        q.GetPoints(adr, 0, 0, n, points, cnt);
        benchmark::DoNotOptimize(points.values.data());
    }
    state.SetItemsProcessed(state.iterations());
    // An iteration counts as n points, and kIsRate divides the total by the elapsed time.
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Points)->Arg(20)->Arg(8191);

} // namespace
