#pragma once

#include "records/store/StoreRecords.h"

#include <memory>

// Archived tests for the outbox's tests: test n of device "DEV1" started at `start`, a covid
// and an IPC channel, a small negative curve.
namespace Quenrix::Testing {

inline TestPtr OutboxTest(int n, int start)
{
    auto t = std::make_shared<CompletedTests>();
    t->id = QStringLiteral("DEV1");
    t->deviceID = QStringLiteral("DEV1");
    t->cartridgeID = QStringLiteral("S-%1").arg(n, 4, 10, QLatin1Char('0'));
    t->status = TestStatus::finished;
    t->timeDateUnix = start;
    t->type1 = AnalizType::covid;
    t->type2 = AnalizType::IPC;
    WizardSelectedPreset preset;
    preset.code = QStringLiteral("0011");
    t->preset = preset;
    Sample s;
    s.States = {SampleState::Negative, SampleState::Positive, SampleState::Negative,
                SampleState::Negative};
    PointRows rows(6);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < kChannels; ++c)
            rows[r][c] =
                Point{static_cast<double>(r), 0, static_cast<double>(1000 + 100 * c + r * 3)};
    s.Points = rows;
    t->sample = s;
    t->cntPoints = 6;
    return t;
}

} // namespace Quenrix::Testing
