#include "records/exports/TestCloner.h"

#include <bit>

namespace Quenrix {

namespace {

Sample StandInSample(const QString& currentUserName, const std::function<std::int64_t()>& clock)
{
    Sample sample;
    sample.ThresholdTimes = {};
    // Without a clock the start is Unix time 0, the beginning of 1970.
    sample.DateTimeStart = DateTime::FromUnixSeconds(clock ? clock() : 0);
    sample.Id = "ERROR_UID";
    sample.Points = PointRows{};
    sample.User = currentUserName.toStdString();
    return sample;
}

} // namespace

CompletedTests TestCloner::CloneTest(const CompletedTests& test, const QString& currentUserName,
                                     const std::function<std::int64_t()>& clock,
                                     const std::function<void(const QString&)>& log)
{
    CompletedTests clone;
    Sample sample;
    if (!test.sample && log)
        log(QStringLiteral("::Fatal error: _myTest.sample = null at DETAILS"));
    const Sample source = test.sample ? *test.sample : StandInSample(currentUserName, clock);

    sample.Id = source.Id;
    sample.Barcode = source.Barcode;
    sample.User = source.User;
    sample.DateTimeStart = source.DateTimeStart;
    sample.Time = source.Time;
    sample.Threshold = source.Threshold;
    sample.States = source.States;
    sample.Channels = source.Channels;
    sample.ThresholdTimes = source.ThresholdTimes;
    sample.Status = source.Status;

    // Compares bit patterns, not values, so -0.0 in row 0 counts as different from 0.0 and leads
    // to a rebuild. A grid without rows passes.
    const auto numbered = [](const PointRows& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const Point& point : rows[r])
                if (std::bit_cast<std::uint64_t>(point.X)
                    != std::bit_cast<std::uint64_t>(static_cast<double>(r)))
                    return false;
        return true;
    };
    if (source.Points && numbered(*source.Points)) {
        sample.Points = source.Points; // already as the files want it: shared, not copied
    } else if (source.Points) {
        // Y and RawY are kept and X is replaced: rows with X 1, 2, 3 come out as 0, 1, 2.
        PointRows points(source.Points->size());
        for (std::size_t r = 0; r < points.size(); ++r) {
            for (int c = 0; c < kChannels; ++c) {
                const Point& from = (*source.Points)[r][c];
                points[r][c] = Point{static_cast<double>(r), from.Y, from.RawY};
            }
        }
        sample.Points = std::move(points);
    } else {
        // The clone therefore has a grid with at least this row even when the source had none.
        sample.Points = PointRows(1);
    }
    clone.sample = std::move(sample);

    // cntPoints and res1 to res4 are left out on purpose, as the class comment states; copying
    // them would change the written files.
    clone.errorCode = test.errorCode;
    clone.startDate = test.startDate;
    clone.startTime = test.startTime;
    clone.deviceStatus = test.deviceStatus;
    clone.status = test.status;
    clone.deviceID = test.deviceID;
    clone.cartridgeID = test.cartridgeID;
    clone.profileName = test.profileName;
    clone.timeDateUnix = test.timeDateUnix;
    clone.knownTest = test.knownTest;
    clone.showMarker = test.showMarker;
    clone.isLisSaved = test.isLisSaved;
    clone.ampTime = test.ampTime;
    clone.type1 = test.type1;
    clone.type2 = test.type2;
    clone.type3 = test.type3;
    clone.type4 = test.type4;
    clone.points1 = test.points1;
    clone.points2 = test.points2;
    clone.points3 = test.points3;
    clone.points4 = test.points4;
    clone.treshhold = test.treshhold;
    clone.id = test.id;
    clone.preset = test.preset;
    return clone;
}

} // namespace Quenrix
