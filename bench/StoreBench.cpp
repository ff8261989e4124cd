// Saving and loading the archive file gp.dat with N archived tests of 80 point rows each, the
// same tests the BinaryFormatter fixture builds (tests/records/interop/StoreFixture.cs,
// MakeTest), so that bench/store_side_by_side.py can set both codecs side by side.
//
//   bench_store                      Google Benchmark cases for 1,000 and 10,000 tests
//   bench_store --single N DIR       one save and one load in this fresh process, as one JSON
//                                    line: tests, rows, bytes, saveMs, loadMs, peakMemoryBytes
//   bench_store --load DIR           one load of DIR/gp.dat in this fresh process, as the
//                                    application starts: tests, bytes, loadMs, peakMemoryBytes
//   bench_store --save N DIR         one save of N tests in this fresh process: tests, bytes,
//                                    saveMs, peakMemoryBytes (the archive in memory included)
#include "records/FileBytes.h"
#include "records/store/StoreCodec.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace Quenrix;

// Builds reproducible archives in memory and measures how long encoding plus writing, and reading
// plus decoding, take. MakeSample fills the point rows, MakeTest wraps them in a finished test and
// MakeArchive collects the tests. Save and Load are the timed units, shared by the benchmark cases
// and the command-line modes. Those modes read the process's peak memory last, so the figure
// covers everything done before it. A failure shows as a benchmark error or as exit code 1 without
// a JSON line.
Sample MakeSample(int rows, int seed)
{
    Sample s;
    PointRows points(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kChannels; ++c) {
            // Irregular whole numbers that repeat for the same row, channel and seed, from 1000 +
            // 37c to 1499 + 37c. Row 1, channel 0, seed 0 gives 7919 % 500 = 419, so raw is 1419
            // and the point holds 1, 473 and 1419.
            const double raw = 1000 + 37 * c + ((r * 7919 + c * 104729 + seed * 31) % 500);
            points[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                Point{static_cast<double>(r), raw / 3.0, raw};
        }
    s.Points = std::move(points);
    return s;
}

// The index i alone varies the identifiers, times and point values, so two runs with the same
// count build equal tests.
TestPtr MakeTest(int i, int rows)
{
    auto t = std::make_shared<CompletedTests>();
    // Uppercase hexadecimal that stays distinct as i grows: i = 10 gives 1A2B3C0A.
    t->id = QString::number(0x1A2B3C00 + i, 16).toUpper();
    t->deviceID = t->id;
    t->cartridgeID = QStringLiteral("CART%1").arg(i);
    // The remainder keeps the day between 1 and 28, so it is valid in any month; i = 28 starts
    // again at day 1.
    t->startDate = QStringLiteral("2024.3.%1").arg(1 + i % 28);
    t->startTime = QStringLiteral("9:5:%1").arg(i % 60);
    t->status = TestStatus::completed;
    t->timeDateUnix = 1709283900 + i * 60;
    t->treshhold = 120;
    t->ampTime = 40;
    t->cntPoints = rows;
    t->knownTest = true;
    t->type1 = AnalizType::covid;
    t->type2 = AnalizType::fluB;
    t->type3 = AnalizType::fluA;
    t->type4 = AnalizType::IPC;
    // Copies type1 to type4, so they must be set before this; 120 and 40 repeat treshhold and
    // ampTime.
    t->preset = WizardSelectedPreset{QStringLiteral("1200010304020407"),
                                     t->type1,
                                     t->type2,
                                     t->type3,
                                     t->type4,
                                     120,
                                     40,
                                     0,
                                     false,
                                     false};
    t->deviceStatus.status = DeviceStatus::Finished;
    t->deviceStatus.assayStatus = AssayStatus::Used;
    // 80 rows give 2400. The 16-bit field holds the product up to 2184 rows (65520); beyond that
    // the cast wraps.
    t->deviceStatus.uSecFromStart = static_cast<std::uint16_t>(rows * 30);
    t->deviceStatus.uPercentComplete = 100;
    t->deviceStatus.uTemp = 645;
    t->deviceStatus.uCntPoints = static_cast<std::uint16_t>(rows);
    t->deviceStatus.uPercentBatteryCharge = 87;
    Sample s = MakeSample(rows, i);
    s.User = "Admin";
    s.Id = "M00" + std::to_string(i);
    s.Barcode = t->cartridgeID.toStdString();
    s.Threshold = 120;
    // Start times move on by one minute per index, added in ticks.
    s.DateTimeStart = DateTime::FromTicks(DateTime::FromParts(2024, 3, 1, 9, 5, 0)->Ticks()
                                              + i * DateTime::TicksPerMinute,
                                          DateTimeKind::Local);
    s.States = {SampleState::Negative, SampleState::Negative, SampleState::Negative,
                SampleState::Positive};
    s.Channels = {ChannelType::Covid19, ChannelType::FluB, ChannelType::FluA, ChannelType::IPC};
    // Index 3 is the one channel marked Positive above, so it alone gets a threshold time, from 21
    // * 60 + 30 = 1290.
    s.ThresholdTimes[3] = ThresholdTimeAfter(21 * 60 + 30);
    s.Status = SampleStatus::Finished;
    t->sample = std::move(s);
    return t;
}

GameProgressData MakeArchive(int tests)
{
    GameProgressData progress =
        GameProgressData::Default(QStringLiteral("0123456789abcdef0123456789abcdef"));
    // Room for the known count up front, so the list does not reallocate while it is filled.
    progress.completedTests.reserve(static_cast<std::size_t>(tests));
    for (int i = 0; i < tests; ++i)
        progress.completedTests.push_back(MakeTest(i, 80));
    return progress;
}

// Encodes the whole archive in memory, then writes it, so a timing around this call includes both
// steps. If the codec yields no bytes, the file is not touched. Either failure returns false, and
// the error text is dropped.
bool Save(const GameProgressData& progress, const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = StoreCodec::Write(progress, &error);
    return bytes && WriteFileAtomically(path, *bytes, &error);
}

// An unreadable file and bytes the codec turns down both come back as nullopt, so callers cannot
// tell the two apart.
std::optional<GameProgressData> Load(const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    return bytes ? StoreCodec::ReadGameProgress(*bytes, &error) : std::nullopt;
}

void BM_SaveArchive(benchmark::State& state)
{
    // Built before the loop, which keeps the cost of making the tests out of the measured time.
    const GameProgressData progress = MakeArchive(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gp.dat"));
    for (auto _ : state)
        if (!Save(progress, path))
            state.SkipWithError("save failed");
    // Each iteration saves the same archive to the same path, so the size of the last file times
    // the iterations gives the total written.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_SaveArchive)->Arg(1000)->Unit(benchmark::kMillisecond);
// The fixed count bounds the run time of the large case.
BENCHMARK(BM_SaveArchive)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadArchive(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gp.dat"));
    // The archive is a temporary that dies with this condition, so no source copy stays in memory
    // while the loop loads.
    if (!Save(MakeArchive(static_cast<int>(state.range(0))), path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // Declared inside the loop, so freeing the loaded archive counts towards the measured time
        // too.
        std::optional<GameProgressData> loaded = Load(path);
        if (!loaded || loaded->completedTests.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_LoadArchive)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchive)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The process's peak resident set size (VmHWM), as the fixture reports its own.
long long PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number follows the six characters of the label and is in kB: "VmHWM: 2048 kB" gives 2048
    // * 1024 = 2097152. stoll skips the blanks before it and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    // Reached when the file cannot be opened or has no such line, as on systems without Linux's
    // /proc.
    return -1;
}

int Single(int tests, const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/gp.dat");
    // An optional, so that the archive can be released between the two phases.
    std::optional<GameProgressData> progress = MakeArchive(tests);
    using Clock = std::chrono::steady_clock;
    const auto saveStart = Clock::now();
    if (!Save(*progress, path))
        return 1;
    const double saveMs =
        std::chrono::duration<double, std::milli>(Clock::now() - saveStart).count();
    // Comes after the save time is taken and before the load clock starts: the release is in
    // neither figure, and the loaded archive does not have to share memory with the source.
    progress.reset();
    const auto loadStart = Clock::now();
    progress = Load(path);
    const double loadMs =
        std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    // A load that succeeds with the wrong number of tests counts as a failure as well.
    if (!progress || progress->completedTests.size() != static_cast<std::size_t>(tests))
        return 1;
    std::printf(
        "{\"tests\": %d, \"rows\": 80, \"bytes\": %lld, \"saveMs\": %.1f, \"loadMs\": %.1f, "
        "\"peakMemoryBytes\": %lld}\n",
        tests, static_cast<long long>(QFileInfo(path).size()), saveMs, loadMs, PeakResidentBytes());
    return 0;
}

// Unlike Single, the heap is fresh: no save has left freed memory behind to reuse.
int LoadOnly(const QString& folder)
{
    const QString path = folder + QStringLiteral("/gp.dat");
    using Clock = std::chrono::steady_clock;
    const auto loadStart = Clock::now();
    const std::optional<GameProgressData> progress = Load(path);
    const double loadMs =
        std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    if (!progress)
        return 1;
    // The count comes from the loaded archive, since this mode is given no expected number to
    // compare.
    std::printf("{\"tests\": %zu, \"bytes\": %lld, \"loadMs\": %.1f, \"peakMemoryBytes\": %lld}\n",
                progress->completedTests.size(), static_cast<long long>(QFileInfo(path).size()),
                loadMs, PeakResidentBytes());
    return 0;
}

int SaveOnly(int tests, const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/gp.dat");
    // Built before the clock starts and alive until the function returns.
    const GameProgressData progress = MakeArchive(tests);
    using Clock = std::chrono::steady_clock;
    const auto saveStart = Clock::now();
    if (!Save(progress, path))
        return 1;
    const double saveMs =
        std::chrono::duration<double, std::milli>(Clock::now() - saveStart).count();
    std::printf("{\"tests\": %d, \"bytes\": %lld, \"saveMs\": %.1f, \"peakMemoryBytes\": %lld}\n",
                tests, static_cast<long long>(QFileInfo(path).size()), saveMs, PeakResidentBytes());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The argument count must match exactly, otherwise the call falls through to Google Benchmark.
    // atoi turns text that is no number into 0, which measures an empty archive.
    if (argc == 4 && std::strcmp(argv[1], "--single") == 0)
        return Single(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0)
        return SaveOnly(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return LoadOnly(QString::fromLocal8Bit(argv[2]));
    // The modes above return before this, so no registered case runs in their process and adds to
    // its peak memory.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
