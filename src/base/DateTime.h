#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Quenrix {

// The kind stored with a DateTime, with .NET's numbers: they travel in the top two bits of the
// binary form.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A .NET-compatible date and time: 100 ns ticks since 0001-01-01T00:00:00 in the proleptic
// Gregorian calendar, plus a kind. The records layer reads and writes it in BinaryFormatter
// files and JSON; every layer above uses it for time stamps. The kind is only a label: nothing
// here converts between UTC and local time (the time zone comes from the scheduler).
//
// Comparisons and equality look at the ticks only, as .NET's do, so 10:00 UTC == 10:00 local;
// compare Kind() as well where the label matters. A value always holds ticks in range, which
// is why every factory that can fail returns an optional. Thread-safe as any plain value.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01T00:00:00
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01T00:00:00, Unspecified: .NET's default(DateTime).
    constexpr DateTime() = default;

    // nullopt unless 0 <= ticks <= MaxTicks.
    static constexpr std::optional<DateTime>
    FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
    {
        if (ticks < 0 || ticks > MaxTicks)
            return std::nullopt;
        return DateTime(ticks, kind);
    }

    // nullopt when any field is out of its range (year 1..9999, day within the month, hour
    // 0..23, minute and second 0..59, millisecond 0..999).
    static constexpr std::optional<DateTime>
    FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified)
    {
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
            || day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59
            || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
            return std::nullopt;
        const std::int64_t days = DaysBeforeYear(year) + DaysBeforeMonth(year, month) + day - 1;
        return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute
                            + second * TicksPerSecond + millisecond * TicksPerMillisecond,
                        kind);
    }

    static constexpr bool IsLeapYear(int year)
    {
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    }

    // 0 for a month outside 1..12.
    static constexpr int DaysInMonth(int year, int month)
    {
        if (month < 1 || month > 12)
            return 0;
        return DaysBeforeMonth(year, month + 1) - DaysBeforeMonth(year, month);
    }

    // From Unix time (seconds since 1970-01-01T00:00:00 UTC); kind Utc. nullopt outside the
    // range of DateTime.
    static constexpr std::optional<DateTime> FromUnixSeconds(std::int64_t seconds)
    {
        constexpr std::int64_t minSeconds = -UnixEpochTicks / TicksPerSecond;
        constexpr std::int64_t maxSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
        if (seconds < minSeconds || seconds > maxSeconds)
            return std::nullopt;
        return DateTime(UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc);
    }

    // Whole seconds since the Unix epoch, rounded towards the past (so 1969-12-31T23:59:59.5
    // gives -1, not 0). The kind is ignored: the caller decides whether the clock time is UTC.
    constexpr std::int64_t ToUnixSeconds() const
    {
        const std::int64_t delta = ticks - UnixEpochTicks;
        const std::int64_t quotient = delta / TicksPerSecond;
        return delta % TicksPerSecond < 0 ? quotient - 1 : quotient;
    }

    // .NET's internal 64-bit form (MS-NRBF primitive DateTime): ticks in the low 62 bits, the
    // kind in the top two.
    constexpr std::uint64_t ToBinaryRaw() const
    {
        return static_cast<std::uint64_t>(ticks)
               | std::uint64_t{static_cast<std::uint8_t>(kind)} << 62;
    }

    // The inverse of ToBinaryRaw. Kind bits 3 are .NET's "local, in the repeated hour of a
    // daylight-saving change" and read as Local. nullopt when the ticks are out of range.
    static constexpr std::optional<DateTime> FromBinaryRaw(std::uint64_t raw)
    {
        const auto kindBits = static_cast<std::uint8_t>(raw >> 62);
        const auto rawTicks = static_cast<std::int64_t>(raw & ((std::uint64_t{1} << 62) - 1));
        const DateTimeKind rawKind = kindBits == 0   ? DateTimeKind::Unspecified
                                     : kindBits == 1 ? DateTimeKind::Utc
                                                     : DateTimeKind::Local;
        return FromTicks(rawTicks, rawKind);
    }

    constexpr std::int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    // The same clock time with another kind label (.NET's SpecifyKind).
    constexpr DateTime WithKind(DateTimeKind newKind) const { return DateTime(ticks, newKind); }

    constexpr int Year() const { return Civil().year; }
    constexpr int Month() const { return Civil().month; }
    constexpr int Day() const { return Civil().day; }
    constexpr int Hour() const { return static_cast<int>(TicksOfDay() / TicksPerHour); }
    constexpr int Minute() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Second() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr int Millisecond() const
    {
        return static_cast<int>(ticks / TicksPerMillisecond % 1000);
    }
    // 0 = Sunday .. 6 = Saturday, as .NET's DayOfWeek.
    constexpr int DayOfWeek() const
    {
        // 0001-01-01 was a Monday.
        return static_cast<int>((ticks / TicksPerDay + 1) % 7);
    }
    constexpr std::int64_t TicksOfDay() const { return ticks % TicksPerDay; }

    // nullopt when the result leaves the range; the kind is kept.
    constexpr std::optional<DateTime> AddTicks(std::int64_t delta) const
    {
        // Both bounds are representable because 0 <= ticks <= MaxTicks.
        if (delta > MaxTicks - ticks || delta < -ticks)
            return std::nullopt;
        return DateTime(ticks + delta, kind);
    }

    constexpr std::optional<DateTime> AddSeconds(std::int64_t seconds) const
    {
        // Anything beyond the whole range fails anyway; checking first keeps the product from
        // overflowing.
        constexpr std::int64_t limit = MaxTicks / TicksPerSecond + 1;
        if (seconds > limit || seconds < -limit)
            return std::nullopt;
        return AddTicks(seconds * TicksPerSecond);
    }

    // "YYYY-MM-DDTHH:MM:SS", then '.' and up to 7 fraction digits without trailing zeros when
    // the sub-second part is nonzero, then 'Z' for kind Utc. The form of the JSON files.
    std::string ToIsoString() const;

    // Reads exactly the form ToIsoString writes: the fraction may have 1 to 7 digits, trailing
    // zeros allowed; a trailing 'Z' gives kind Utc, otherwise Unspecified. Anything else
    // (spaces, offsets, lower case, out-of-range fields) gives nullopt. Never throws.
    static std::optional<DateTime> ParseIso(std::string_view text);

    // "dd.MM.yyyy HH:mm:ss" for log lines and results; the sub-second part is dropped.
    std::string ToDisplayString() const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b)
    {
        return a.ticks == b.ticks;
    }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b)
    {
        return a.ticks <=> b.ticks;
    }

private:
    struct CivilDate {
        int year;
        int month;
        int day;
    };

    constexpr DateTime(std::int64_t initialTicks, DateTimeKind initialKind)
        : ticks(initialTicks), kind(initialKind)
    {
    }

    static constexpr std::int64_t DaysBeforeYear(int year)
    {
        const std::int64_t y = year - 1;
        return y * 365 + y / 4 - y / 100 + y / 400;
    }

    // Days from January 1st to the first of the month; month 13 gives the length of the year.
    static constexpr int DaysBeforeMonth(int year, int month)
    {
        constexpr int before[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
        return before[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
    }

    constexpr CivilDate Civil() const
    {
        constexpr std::int64_t daysPer400Years = 146'097;
        constexpr std::int64_t daysPer100Years = 36'524;
        constexpr std::int64_t daysPer4Years = 1'461;
        std::int64_t n = ticks / TicksPerDay;
        const std::int64_t y400 = n / daysPer400Years;
        n -= y400 * daysPer400Years;
        // The last day of a 400-year cycle (and of a 4-year cycle, below) would otherwise
        // count as the start of a fifth period.
        std::int64_t y100 = n / daysPer100Years;
        if (y100 == 4)
            y100 = 3;
        n -= y100 * daysPer100Years;
        const std::int64_t y4 = n / daysPer4Years;
        n -= y4 * daysPer4Years;
        std::int64_t y1 = n / 365;
        if (y1 == 4)
            y1 = 3;
        n -= y1 * 365;
        const int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
        const int dayOfYear = static_cast<int>(n);
        int month = 1;
        while (month < 12 && dayOfYear >= DaysBeforeMonth(year, month + 1))
            ++month;
        return {year, month, dayOfYear - DaysBeforeMonth(year, month) + 1};
    }

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

// A .NET-compatible DateTimeOffset: a clock time together with its offset from UTC in whole
// minutes (within +-14 h). It holds the UTC ticks and the offset, which is what
// BinaryFormatter writes (members "DateTime", the UTC date-time, and "OffsetMinutes"); the
// records layer uses it for run and threshold times. Both the UTC and the clock time are
// always in the range of DateTime.
//
// Comparisons and equality look at the UTC instant only, as .NET's do, so
// 12:00+02:00 == 10:00+00:00; EqualsExact also compares the offset.
class DateTimeOffset {
public:
    static constexpr int MaxOffsetMinutes = 14 * 60;

    // 0001-01-01T00:00:00+00:00.
    constexpr DateTimeOffset() = default;

    // nullopt when the offset exceeds +-14 h or the UTC or clock time leaves the range.
    static constexpr std::optional<DateTimeOffset> FromUtcTicks(std::int64_t utcTicks,
                                                                int offsetMinutes)
    {
        if (offsetMinutes < -MaxOffsetMinutes || offsetMinutes > MaxOffsetMinutes)
            return std::nullopt;
        if (!DateTime::FromTicks(utcTicks)
            || !DateTime::FromTicks(utcTicks + OffsetTicks(offsetMinutes)))
            return std::nullopt;
        return DateTimeOffset(utcTicks, static_cast<std::int16_t>(offsetMinutes));
    }

    // From the wall-clock time of the given offset, e.g. 12:00 at +120 is 10:00 UTC.
    static constexpr std::optional<DateTimeOffset> FromClockTicks(std::int64_t clockTicks,
                                                                  int offsetMinutes)
    {
        if (offsetMinutes < -MaxOffsetMinutes || offsetMinutes > MaxOffsetMinutes
            || !DateTime::FromTicks(clockTicks))
            return std::nullopt;
        return FromUtcTicks(clockTicks - OffsetTicks(offsetMinutes), offsetMinutes);
    }

    constexpr std::int64_t UtcTicks() const { return utcTicks; }
    constexpr std::int64_t ClockTicks() const { return utcTicks + OffsetTicks(offsetMinutes); }
    constexpr std::int16_t OffsetMinutes() const { return offsetMinutes; }
    // The instant as a DateTime of kind Utc (what BinaryFormatter stores).
    constexpr DateTime UtcDateTime() const
    {
        return *DateTime::FromTicks(utcTicks, DateTimeKind::Utc);
    }
    // The wall-clock time of the offset, kind Unspecified (as .NET's DateTimeOffset.DateTime).
    constexpr DateTime ClockDateTime() const { return *DateTime::FromTicks(ClockTicks()); }

    constexpr bool EqualsExact(const DateTimeOffset& other) const
    {
        return utcTicks == other.utcTicks && offsetMinutes == other.offsetMinutes;
    }

    // The clock time in DateTime's ISO form (never 'Z'), then "+HH:MM" or "-HH:MM"; a zero
    // offset is "+00:00".
    std::string ToIsoString() const;

    // Reads the form ToIsoString writes; a trailing 'Z' instead of the offset means +00:00.
    // The offset's minutes must be 0..59 and the whole offset within +-14 h. nullopt for
    // anything else or when the UTC time leaves the range. Never throws.
    static std::optional<DateTimeOffset> ParseIso(std::string_view text);

    friend constexpr bool operator==(const DateTimeOffset& a, const DateTimeOffset& b)
    {
        return a.utcTicks == b.utcTicks;
    }
    friend constexpr std::strong_ordering operator<=>(const DateTimeOffset& a,
                                                      const DateTimeOffset& b)
    {
        return a.utcTicks <=> b.utcTicks;
    }

private:
    constexpr DateTimeOffset(std::int64_t initialUtcTicks, std::int16_t initialOffsetMinutes)
        : utcTicks(initialUtcTicks), offsetMinutes(initialOffsetMinutes)
    {
    }

    static constexpr std::int64_t OffsetTicks(int minutes)
    {
        return minutes * DateTime::TicksPerMinute;
    }

    std::int64_t utcTicks = 0;
    std::int16_t offsetMinutes = 0;
};

// For test output and diagnostics: the ISO text, with " (Local)" for kind Local so that it
// differs visibly from Unspecified.
std::ostream& operator<<(std::ostream& out, const DateTime& value);
std::ostream& operator<<(std::ostream& out, const DateTimeOffset& value);

} // namespace Quenrix
