#pragma once

#include "base/DateTime.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The measurement of one test: four optical channels, one point every 30 s of assay time.
// Plain data shared by the smoothers, the result interpretation, the sample files, the
// stored test records and the charts. Strings are UTF-8; null strings are nullopt.
namespace Quenrix {

// The target measured on a channel. Note none = 8 and MG = 9.
enum class ChannelType : int {
    Covid19 = 0,
    FluA = 1,
    FluB = 2,
    IPC = 3,
    GBS = 4,
    CT = 5,
    NG = 6,
    MTB = 7,
    none = 8,
    MG = 9,
};

// The smoothers produce only Negative, Positive and Invalid; the others are known to the
// file formats and the result texts. Only Positive counts as detected.
enum class SampleState : int {
    Negative = 0,
    Positive = 1,
    Valid = 2,
    Invalid = 3,
    Unknown = 4,
    None = 5,
    IPC_Valid = 6,
    IPC_Invalid = 7,
    IPC_Unknown = 8,
};

enum class SampleStatus : int { Progress = 0, Finished = 1, Error = 2, Unknown = 3, Cancelled = 4 };

// One measured value of one channel at one time step.
struct Point {
    double X = 0;    // index of the measurement in the run (one step is 30 s)
    double Y = 0;    // processed value written by a smoother; 0 until smoothed
    double RawY = 0; // raw count from the device; smoothers only read it

    friend bool operator==(const Point&, const Point&) = default;
};

inline constexpr int kChannels = 4;

// Row r holds the four channels' points with X = r.
using PointRow = std::array<Point, kChannels>;
using PointRows = std::vector<PointRow>;

// A sample's point grid, or null. Copies share one grid that never changes once it is held
// here: a stored test, its saved copy and the clones made for the files read the same rows
// instead of each keeping its own. Reads look like std::optional<PointRows>; a change goes
// through Edit(), which first gives this sample a grid of its own, so no other copy sees it.
// Edit()'s reference is for changes made before the sample is next copied.
class SharedPointRows {
public:
    SharedPointRows() = default;
    SharedPointRows(std::nullopt_t) {}
    SharedPointRows(PointRows points) : rows(std::make_shared<PointRows>(std::move(points))) {}
    SharedPointRows& operator=(std::nullopt_t)
    {
        rows.reset();
        return *this;
    }
    SharedPointRows& operator=(PointRows points)
    {
        rows = std::make_shared<PointRows>(std::move(points));
        return *this;
    }

    bool has_value() const { return rows != nullptr; }
    explicit operator bool() const { return has_value(); }
    const PointRows& operator*() const { return *rows; }
    const PointRows* operator->() const { return rows.get(); }
    void reset() { rows.reset(); }

    // This sample's own grid, copied from the shared one (an empty one when null).
    PointRows& Edit()
    {
        rows = rows ? std::make_shared<PointRows>(*rows) : std::make_shared<PointRows>();
        return *rows;
    }
    // Whether both hold the same grid object (not merely equal rows).
    bool SharesWith(const SharedPointRows& other) const { return rows && rows == other.rows; }

    friend bool operator==(const SharedPointRows& a, const SharedPointRows& b)
    {
        if (a.rows == b.rows)
            return true;
        return a.rows && b.rows && *a.rows == *b.rows;
    }

private:
    // Never changed through this pointer once another copy may hold it (see Edit).
    std::shared_ptr<PointRows> rows;
};

// Threshold (Cq) times are durations stored as date-times with offset: the zero instant
// (0001-01-01T00:00:00+00:00) plus the time from the start of the run at which the channel
// crossed. Consumers read only the whole-minute component (0..59).
struct Sample {
    std::optional<std::string> User;
    std::optional<DateTime> DateTimeStart; // local time
    std::optional<DateTimeOffset> Time;    // not set by the application; carried
    std::optional<std::string> Id;         // the device's manufacturer identifier
    std::optional<std::string> Barcode;    // the cartridge code
    std::optional<int> Threshold;
    std::array<SampleState, kChannels> States{SampleState::Invalid, SampleState::Invalid,
                                              SampleState::Invalid, SampleState::Invalid};
    std::array<ChannelType, kChannels> Channels{ChannelType::none, ChannelType::none,
                                                ChannelType::none, ChannelType::none};
    std::array<std::optional<DateTimeOffset>, kChannels> ThresholdTimes{};
    std::optional<SampleStatus> Status;
    SharedPointRows Points; // null until the run's points are known

    friend bool operator==(const Sample&, const Sample&) = default;
};

// The zero instant plus `seconds`: how threshold times are stored.
inline DateTimeOffset ThresholdTimeAfter(double seconds)
{
    const auto ticks = static_cast<std::int64_t>(seconds * DateTime::TicksPerSecond);
    return *DateTimeOffset::FromUtcTicks(ticks, 0);
}

// The whole-minute component of a threshold time (what screens and files show as Cq).
inline int CqMinutes(const DateTimeOffset& thresholdTime)
{
    return thresholdTime.ClockDateTime().Minute();
}

} // namespace Quenrix
