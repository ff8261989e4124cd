// The UI thread's cost of archiving one finished test in a data store that already holds
// 0, 1,000 or 10,000 archived tests: the save appends to the journal and returns; the files
// are rewritten on the store's worker. Each iteration archives one more test of 80 point rows.
#include "records/FileBytes.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace Quenrix;

// Prepares a gp.dat of the requested size, lets a MainDataStorage load it, then times adding one
// test and saving, over and over on the same store. FinishedTest supplies both the initial tests
// and the added ones. The file must be written before Init, and it is made with the same digest
// that the store is given.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef");

TestPtr FinishedTest(int i)
{
    auto t = std::make_shared<CompletedTests>();
    t->id = QString::number(0x1A2B3C00 + i, 16).toUpper();
    t->deviceID = t->id;
    t->cartridgeID = QStringLiteral("CART%1").arg(i);
    t->status = TestStatus::completed;
    t->timeDateUnix = 1709283900 + i * 60;
    t->cntPoints = 80;
    t->knownTest = true;
    t->showMarker = true;
    Sample s;
    PointRows rows(80);
    // Values run from 1000 to 1499 and are the same for every test: row 1, channel 1 gives 7920 %
    // 500 = 420, so 1420.
    for (std::size_t r = 0; r < 80; ++r)
        for (std::size_t c = 0; c < kChannels; ++c)
            rows[r][c] =
                Point{static_cast<double>(r), 0, static_cast<double>(1000 + (r * 7919 + c) % 500)};
    s.Points = std::move(rows);
    s.Status = SampleStatus::Finished;
    t->sample = std::move(s);
    return t;
}

void BM_ArchiveOneFinishedTest(benchmark::State& state)
{
    const int archived = static_cast<int>(state.range(0));
    // Declared before the store, so it is destroyed after it and the folder outlives the store's
    // use of it.
    QTemporaryDir folder;
    GameProgressData progress = GameProgressData::Default(kDigest);
    for (int i = 0; i < archived; ++i)
        progress.completedTests.push_back(FinishedTest(i));
    QString error;
    const std::optional<QByteArray> bytes = StoreCodec::Write(progress, &error);
    if (!bytes || !WriteFileAtomically(folder.filePath(QStringLiteral("gp.dat")), *bytes, &error)) {
        state.SkipWithError("the archive could not be written");
        return;
    }
    // Drops the source archive, so that the measured phase does not carry it beside the store's
    // own data.
    progress = {};
    MainDataStorage store({folder.path(), kDigest, false, {}});
    if (!store.Init()) {
        state.SkipWithError("the store did not load");
        return;
    }
    // Continues after the stored indices, so new ids do not repeat old ones: with 1000 archived,
    // the first new id is 1A2B3FE8.
    int next = archived;
    for (auto _ : state) {
        // Building the test is not part of archiving it, so the clock stands still meanwhile.
        state.PauseTiming();
        TestPtr test = FinishedTest(next++);
        state.ResumeTiming();
        store.progress.completedTests.push_back(std::move(test));
        if (!store.SaveGameProgress())
            state.SkipWithError("the save failed");
    }
    // Read before Flush, so the counter shows the state at the end of the timed loop; Flush itself
    // is not timed.
    state.counters["checkpoints"] = store.Checkpoints();
    store.Flush();
}
// The fixed count limits the store's growth: the 1000 case ends with 1200 tests.
BENCHMARK(BM_ArchiveOneFinishedTest)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
