// Smoothing throughput of the two user-selectable algorithms on realistic four-channel runs,
// and what explaining a smoothed run costs beside it (done on demand, never per poll).
#include "analysis/ChartSmooth.h"
#include "analysis/Explanation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

using namespace Quenrix;

// Channel 0 amplifies mid-run, 1 is an early control, 2 stays flat, 3 amplifies late; all carry
// a little deterministic noise. The curve shape is stretched with the row count so longer runs
// keep the same structure.
PointRows RealisticRows(int rows)
{
    const double midpoints[kChannels]{0.5, 0.3, 1e9, 0.9};
    const double amplitudes[kChannels]{3000, 1500, 0, 800};
    PointRows points(static_cast<std::size_t>(rows));
    std::uint32_t seed = 2024;
    const double span = 30.0 * rows;
    for (int r = 0; r < rows; ++r) {
        const double t = 30.0 * (r + 1);
        for (int c = 0; c < kChannels; ++c) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double>(seed >> 28);
            const double mid = midpoints[c] * span;
            const double k = 0.01 * 2400.0 / span;
            const double y = 1000.0 + amplitudes[c] / (1.0 + std::exp(-k * (t - mid))) + noise;
            points[r][c] = Point{static_cast<double>(r), 0.0, std::round(y)};
        }
    }
    return points;
}

void SmoothSamples(benchmark::State& state, int algorithm)
{
    const int rows = static_cast<int>(state.range(0));
    const PointRows input = RealisticRows(rows);
    const auto smoother = CreateSmoother(algorithm);
    const ChannelTypes channels{ChannelType::Covid19, ChannelType::IPC, ChannelType::FluA,
                                ChannelType::FluB};
    for (auto _ : state) {
        PointRows points = input;
        SampleStates states{};
        ThresholdTimes times{};
        smoother->Smooth(points, states, times, 120, channels);
        benchmark::DoNotOptimize(points.data());
        benchmark::DoNotOptimize(states);
    }
    state.SetItemsProcessed(state.iterations()); // items = samples
    state.SetComplexityN(rows);
}

void BM_Quest(benchmark::State& state)
{
    SmoothSamples(state, 0);
}

void BM_Math(benchmark::State& state)
{
    SmoothSamples(state, 1);
}

// One "Why this result?": the run decided again under its smoother on a copy.
void ExplainSamples(benchmark::State& state, int algorithm)
{
    const int rows = static_cast<int>(state.range(0));
    Sample sample;
    sample.Threshold = 120;
    sample.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::FluA,
                       ChannelType::FluB};
    sample.Points = RealisticRows(rows);
    CreateSmoother(algorithm)->Smooth(sample.Points.Edit(), sample.States, sample.ThresholdTimes,
                                      120, sample.Channels);
    for (auto _ : state) {
        const Explanation ex = ExplainResult(&sample, sample.Channels, 0, algorithm);
        benchmark::DoNotOptimize(ex.channels);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetComplexityN(rows);
}

void BM_ExplainQuest(benchmark::State& state)
{
    ExplainSamples(state, 0);
}

void BM_ExplainMath(benchmark::State& state)
{
    ExplainSamples(state, 1);
}

} // namespace

BENCHMARK(BM_ExplainQuest)->Arg(80)->Arg(800)->Complexity(benchmark::oN);
BENCHMARK(BM_ExplainMath)->Arg(80)->Arg(800)->Complexity(benchmark::oN);
BENCHMARK(BM_Quest)->Arg(80)->Arg(800)->Arg(8000)->Complexity(benchmark::oN);
BENCHMARK(BM_Math)->Arg(80)->Arg(800)->Arg(8000)->Complexity(benchmark::oN);
