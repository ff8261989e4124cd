// The archive of a busy laboratory: 10,000 archived tests of 80 point rows each in a real
// desktop session (no devices attached), with the archive list and the details screen as the
// window shows them, offscreen.
//
//   BM_DisplayArchiveToFirstPaint  from the archive button (DisplayArchive: sort, rows, model
//                                  reset) to the list's first rows painted
//   BM_ArchiveStep                 one step to the next archived test that was opened before
//                                  (no marker to clear, so no save): CallNext, the details
//                                  screen's Init and its repaint
//   BM_ArchiveStepWithoutViews     the same step's presenters only (CallNext with the details
//                                  screen's Init), no widget rendering
//   BM_ArchiveStepClearingMarker   a step onto a result not opened yet: the same, plus the
//                                  save of the whole archive that keeps the cleared marker
//   BM_DisplayArchiveWithDeliveriesToFirstPaint
//                                  the first case with three laboratory systems' marks for
//                                  every test (the marks' map made afresh, as from the outbox)
//   BM_ArchiveDeliveriesChanged    the outbox moved on by one entry: the marks' map made again
//                                  and the one changed row told
#include "app/screens/details/DetailsDesktop.h"
#include "app/services/Scheduler.h"
#include "app/session/DesktopSession.h"
#include "protocol/ITransacter.h"
#include "records/SiteSettings.h"
#include "records/exports/ExportModel.h"
#include "records/store/MainDataStorage.h"
#include "ui/screens/ArchiveView.h"
#include "ui/screens/DetailsView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace Quenrix;

constexpr int kTests = 10'000;
constexpr int kRows = 80;

// No devices: the access layer's discovery finds nothing.
class NoDevices final : public ITransacter {
public:
    int Init() override { return 0; }
    void Exit() override {}
    int List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials) override
    {
        serials.clear();
        return 0;
    }
    int Open(std::uint16_t, std::uint16_t, const std::string&) override { return -1; }
    void Close() override {}
    int Write(std::span<const std::uint8_t>) override { return -1; }
    int Read(Report&, std::uint32_t) override { return -1; }
};

TestPtr MakeTest(int i)
{
    auto t = std::make_shared<CompletedTests>();
    t->id = QString::number(0x1A2B3C00 + i % 48, 16).toUpper();
    t->deviceID = t->id;
    t->cartridgeID = i % 17 == 0 ? QString() : QStringLiteral("Patient %1").arg(i);
    t->status = i % 29 == 0 ? TestStatus::error : TestStatus::completed;
    // Stored in the order runs ended on many devices: roughly, not exactly, by time.
    t->timeDateUnix = 1'709'283'900 + i * 60 + (i % 7) * 400;
    t->treshhold = 120;
    t->cntPoints = kRows;
    t->type1 = AnalizType::covid;
    t->type2 = AnalizType::fluB;
    t->type3 = AnalizType::fluA;
    t->type4 = AnalizType::IPC;
    t->showMarker = i % 3 == 0;
    Sample s;
    s.Threshold = 120;
    s.Channels = {ChannelType::Covid19, ChannelType::FluB, ChannelType::FluA, ChannelType::IPC};
    s.States = {i % 5 == 0 ? SampleState::Positive : SampleState::Negative, SampleState::Negative,
                SampleState::Negative, SampleState::Positive};
    for (auto& time : s.ThresholdTimes)
        time = ThresholdTimeAfter(0);
    s.Status = SampleStatus::Finished;
    PointRows rows(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kChannels; ++c) {
            const double raw = 1000 + 37 * c + ((r * 7919 + c * 104729 + i * 31) % 500);
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                Point{static_cast<double>(r), raw - 1000, raw};
        }
    s.Points = std::move(rows);
    t->sample = std::move(s);
    return t;
}

// One session over a store of kTests archived tests, built once for every case.
struct Lab {
    Lab() : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
        for (int i = 0; i < kTests; ++i)
            store.progress.completedTests.push_back(MakeTest(i));
        store.SaveGameProgress();
        session = std::make_unique<DesktopSession>(
            timers, store, [] { return std::make_shared<NoDevices>(); }, SiteSettings{},
            QStringLiteral("bench"));
        const Ui::Translator same = [](const QString& key) { return key; };
        archive = std::make_unique<Ui::ArchiveView>(session->Menu().Archive(), same);
        archive->resize(1400, 900);
        details = std::make_unique<Ui::DetailsView>(session->Details(), same);
        details->resize(1400, 900);
        session->Details().viewChanged = [this] {
            ++detailsRenders;
            details->Render();
        };
        archive->show();
        details->show();
        QCoreApplication::processEvents();
    }
    ~Lab()
    {
        session->Details().viewChanged = nullptr;
        details.reset();
        archive.reset();
        session.reset();
    }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler timers;
    std::unique_ptr<DesktopSession> session;
    std::unique_ptr<Ui::ArchiveView> archive;
    std::unique_ptr<Ui::DetailsView> details;
    int detailsRenders = 0;
};

// Made after the QApplication and gone before it: widgets must not outlive it.
std::unique_ptr<Lab> theLab;

Lab& TheLab()
{
    if (!theLab)
        theLab = std::make_unique<Lab>();
    return *theLab;
}

void BM_DisplayArchiveToFirstPaint(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    for (auto _ : state) {
        state.PauseTiming();
        menu.ClickedBackFromArchive();
        state.ResumeTiming();
        menu.ShowArchive();
        lab.archive->Render();
        lab.archive->List().viewport()->repaint(); // paints the visible rows now
    }
    state.counters["rows"] = static_cast<double>(menu.Archive().Rows().size());
}
BENCHMARK(BM_DisplayArchiveToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ArchiveStep(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    if (menu.Archive().Rows().empty())
        menu.ShowArchive();
    const int rendersBefore = lab.detailsRenders;
    for (auto _ : state) {
        state.PauseTiming();
        for (const TestPtr& test : lab.store.progress.completedTests)
            test->showMarker = false;
        state.ResumeTiming();
        menu.CallNext();
        lab.details->repaint();
    }
    state.counters["detailsShown"] = lab.session->Details().GetView().shown ? 1 : 0;
    state.counters["rendersPerStep"] =
        benchmark::Counter(static_cast<double>(lab.detailsRenders - rendersBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArchiveStep)->Unit(benchmark::kMillisecond);

void BM_ArchiveStepWithoutViews(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    auto render = lab.session->Details().viewChanged;
    lab.session->Details().viewChanged = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        for (const TestPtr& test : lab.store.progress.completedTests)
            test->showMarker = false;
        state.ResumeTiming();
        menu.CallNext();
    }
    lab.session->Details().viewChanged = render;
}
BENCHMARK(BM_ArchiveStepWithoutViews)->Unit(benchmark::kMillisecond);

void BM_ArchiveStepClearingMarker(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    if (menu.Archive().Rows().empty())
        menu.ShowArchive();
    for (auto _ : state) {
        state.PauseTiming();
        for (const TestPtr& test : lab.store.progress.completedTests)
            test->showMarker = true;
        state.ResumeTiming();
        menu.CallNext();
        lab.details->repaint();
    }
}
BENCHMARK(BM_ArchiveStepClearingMarker)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every test queued for three systems; `delivered` of them (from the oldest) through.
DeliveryMarks MarksOf(const std::vector<TestPtr>& tests, int delivered)
{
    DeliveryMarks marks;
    marks.reserve(tests.size());
    int n = 0;
    for (const TestPtr& test : tests) {
        const auto state =
            n++ < delivered ? DeliveryMark::State::Delivered : DeliveryMark::State::Waiting;
        marks[TestKey(*test)] = {{QStringLiteral("HL7"), state},
                                 {QStringLiteral("ASTM"), DeliveryMark::State::Delivered},
                                 {QStringLiteral("FHIR"), DeliveryMark::State::Refused}};
    }
    return marks;
}

void BM_DisplayArchiveWithDeliveriesToFirstPaint(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    menu.Archive().deliveryMarks = [&lab] { return MarksOf(lab.store.progress.completedTests, 0); };
    for (auto _ : state) {
        state.PauseTiming();
        menu.ClickedBackFromArchive();
        state.ResumeTiming();
        menu.ShowArchive();
        lab.archive->Render();
        lab.archive->List().viewport()->repaint();
    }
    menu.Archive().deliveryMarks = nullptr;
}
BENCHMARK(BM_DisplayArchiveWithDeliveriesToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ArchiveDeliveriesChanged(benchmark::State& state)
{
    Lab& lab = TheLab();
    MainMenuDesktop& menu = lab.session->Menu();
    int delivered = 0;
    menu.Archive().deliveryMarks = [&lab, &delivered] {
        return MarksOf(lab.store.progress.completedTests, delivered);
    };
    menu.ClickedBackFromArchive();
    menu.ShowArchive();
    for (auto _ : state) {
        ++delivered;
        menu.Archive().DeliveriesChanged();
        lab.archive->List().viewport()->repaint();
    }
    menu.Archive().deliveryMarks = nullptr;
}
BENCHMARK(BM_ArchiveDeliveriesChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false\nqt.qpa.*=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theLab.reset();
    return 0;
}
