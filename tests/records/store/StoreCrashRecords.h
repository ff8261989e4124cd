#pragma once

#include "records/store/StoreRecords.h"

#include <memory>

// The records the crash helper writes and the kill test checks: test n has 20 + n % 13 rows
// whose raw values are derived from n, so a half-written test cannot pass for a whole one.
namespace Quenrix {

inline const QString kCrashAdminDigest = QStringLiteral("bb97206a1db77492e401186c3153502f");

inline int CrashRows(int n)
{
    return 20 + n % 13;
}

inline TestPtr CrashTest(int n)
{
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("D1");
    test->deviceID = QStringLiteral("D1");
    test->cartridgeID = QStringLiteral("C%1").arg(n);
    test->timeDateUnix = n;
    test->status = TestStatus::completed;
    test->showMarker = true;
    test->cntPoints = CrashRows(n);
    Sample sample;
    PointRows rows(static_cast<std::size_t>(CrashRows(n)));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < kChannels; ++c)
            rows[r][c] =
                Point{static_cast<double>(r), 0, static_cast<double>(n * 1000 + r * 4 + c)};
    sample.Points = std::move(rows);
    test->sample = std::move(sample);
    return test;
}

inline bool CrashTestWhole(const CompletedTests& test, int n)
{
    if (test.cntPoints != CrashRows(n) || !test.sample || !test.sample->Points
        || test.sample->Points->size() != static_cast<std::size_t>(CrashRows(n)))
        return false;
    for (std::size_t r = 0; r < test.sample->Points->size(); ++r)
        for (std::size_t c = 0; c < kChannels; ++c)
            if ((*test.sample->Points)[r][c].RawY != static_cast<double>(n * 1000 + r * 4 + c))
                return false;
    return true;
}

// Two different whole stores for the kills during a replacement of all three files.
inline StoreContent CrashImportSet(int which)
{
    StoreContent content;
    content.basicCodes = JsonWizardCoder::BuiltIn();
    content.progress = GameProgressData::Default(kCrashAdminDigest);
    content.basicParamsData.default_code = QString::number(which);
    content.basicCodes.delivery = QString::number(500 + which);
    for (int n = 1; n <= 30 * (which + 1); ++n)
        content.progress.completedTests.push_back(CrashTest(n));
    return content;
}

} // namespace Quenrix
