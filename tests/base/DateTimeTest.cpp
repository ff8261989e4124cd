/*
 * Checks a date-time type that counts ticks from the start of year 1 and carries a kind, and an
 * offset type that pairs a UTC instant with minutes of offset. The tests convert between ticks,
 * calendar parts, Unix seconds, a 64-bit binary form and ISO text, mostly there and back. Invalid
 * or out-of-range input has to give an empty result, so many tests probe the first and last valid
 * value and the one just beyond. Equality ignores the kind and the offset, which is why round
 * trips compare those separately.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace Quenrix {
namespace {

constexpr std::int64_t Tick = 1;
// One second is 10,000,000 ticks, so a tick is 100 ns and a fraction of a second has at most seven
// digits.
constexpr std::int64_t Second = DateTime::TicksPerSecond;

// Shortcut for ticks known to be valid: value() throws on an empty result, which fails the test.
DateTime At(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
{
    return DateTime::FromTicks(ticks, kind).value();
}

// Calendar arithmetic is usable at compile time.
static_assert(DateTime::FromParts(1970, 1, 1)->Ticks() == DateTime::UnixEpochTicks);
static_assert(DateTime::FromTicks(DateTime::MaxTicks)->Year() == 9999);

// One moment given both as fields and as ticks. FromParts takes nothing finer than a millisecond,
// so the ticks below that stand apart. Days of the week count from Sunday as 0: 2000-12-31 is 0
// and 0001-01-01, a Monday, is 1.
struct KnownDate {
    int year, month, day, hour, minute, second, millisecond;
    std::int64_t subMillisecondTicks;
    std::int64_t ticks;
    int dayOfWeek;
};

// Ticks checked against an independent calendar; the rows sit on the edges of the 4-, 100-
// and 400-year cycles, where day-to-date conversion typically goes wrong.
constexpr KnownDate KnownDates[] = {
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 1},
    {1, 12, 31, 23, 59, 59, 0, 0, 315'359'990'000'000, 1},
    {4, 2, 29, 0, 0, 0, 0, 0, 997'056'000'000'000, 0},
    {1600, 2, 29, 0, 0, 0, 0, 0, 504'645'984'000'000'000, 2},
    {1900, 3, 1, 0, 0, 0, 0, 0, 599'317'056'000'000'000, 4},
    {1970, 1, 1, 0, 0, 0, 0, 0, 621'355'968'000'000'000, 4},
    {1996, 12, 31, 0, 0, 0, 0, 0, 629'875'872'000'000'000, 2},
    {2000, 2, 29, 12, 34, 56, 789, 0, 630'874'244'967'890'000, 2},
    {2000, 12, 31, 0, 0, 0, 0, 0, 631'138'176'000'000'000, 0},
    {2024, 2, 29, 6, 7, 8, 0, 0, 638'447'836'280'000'000, 4},
    {9999, 12, 31, 23, 59, 59, 999, 9'999, 3'155'378'975'999'999'999, 5},
};

TEST(DateTimeTest, PartsAndTicksAgreeOnKnownDates)
{
    for (const KnownDate& c : KnownDates) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        const auto built =
            DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        ASSERT_TRUE(built);
        // In the last row the parts end at 999 ms, and the further 9'999 ticks lead to the very
        // last tick of year 9999.
        EXPECT_EQ(built->Ticks() + c.subMillisecondTicks, c.ticks);

        const DateTime t = At(c.ticks);
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hour(), c.hour);
        EXPECT_EQ(t.Minute(), c.minute);
        EXPECT_EQ(t.Second(), c.second);
        EXPECT_EQ(t.Millisecond(), c.millisecond);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.TicksOfDay(), c.ticks % DateTime::TicksPerDay);
    }
}

TEST(DateTimeTest, EveryDayOfALeapCycleRoundTrips)
{
    // 1997..2000 covers a common year, a leap year and the end of a 400-year cycle.
    const std::int64_t first = DateTime::FromParts(1997, 1, 1)->Ticks();
    // Four years with one leap day are 1461 days, so the last one checked is 2000-12-31. The fatal
    // checks stop at the first wrong date instead of reporting hundreds.
    for (int day = 0; day < 4 * 365 + 1; ++day) {
        const DateTime t = At(first + day * DateTime::TicksPerDay);
        const auto again = DateTime::FromParts(t.Year(), t.Month(), t.Day());
        ASSERT_TRUE(again) << t;
        ASSERT_EQ(again->Ticks(), t.Ticks()) << t;
    }
}

TEST(DateTimeTest, FromPartsRejectsInvalidFields)
{
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each row has a single field out of range. 1900 and 2100 are divisible by 100 but not by 400
    // and so have no February 29; 2000 has one, as the check after the loop confirms.
    constexpr Case cases[] = {
        {1900, 2, 29, 0, 0, 0, 0}, {2100, 2, 29, 0, 0, 0, 0},   {2023, 2, 29, 0, 0, 0, 0},
        {2000, 2, 30, 0, 0, 0, 0}, {2000, 4, 31, 0, 0, 0, 0},   {2000, 13, 1, 0, 0, 0, 0},
        {2000, 0, 1, 0, 0, 0, 0},  {2000, 1, 0, 0, 0, 0, 0},    {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0}, {2000, 1, 1, 24, 0, 0, 0},   {2000, 1, 1, 0, 60, 0, 0},
        {2000, 1, 1, 0, 0, 60, 0}, {2000, 1, 1, 0, 0, 0, 1000}, {2000, 1, 1, -1, 0, 0, 0},
        {2000, 1, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond))
            << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':'
            << c.second << '.' << c.millisecond;
    }
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
}

TEST(DateTimeTest, TicksOutsideTheRangeAreRejected)
{
    // Valid ticks run from 0 to MaxTicks, both included; one step beyond either end gives an empty
    // result.
    EXPECT_FALSE(DateTime::FromTicks(-1, DateTimeKind::Unspecified));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MaxTicks + 1, DateTimeKind::Unspecified));

    const DateTime max = At(DateTime::MaxTicks, DateTimeKind::Local);
    EXPECT_FALSE(max.AddTicks(Tick));
    EXPECT_FALSE(DateTime().AddTicks(-Tick));
    // This many seconds do not fit into 64 bits once turned into ticks. The result must be empty
    // and not a wrapped value that happens to lie in range.
    EXPECT_FALSE(DateTime().AddSeconds(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(max.AddSeconds(std::numeric_limits<std::int64_t>::min()));
    // Going back by the full range lands exactly on 0, which is still valid.
    EXPECT_EQ(max.AddTicks(-DateTime::MaxTicks)->Ticks(), 0);
}

TEST(DateTimeTest, AddingKeepsTheKind)
{
    const DateTime feb28 = DateTime::FromParts(2000, 2, 28, 0, 0, 0, 0, DateTimeKind::Utc).value();
    // 86'400 seconds lead across midnight into the leap day, so the calendar fields change while
    // the kind stays.
    const auto feb29 = feb28.AddSeconds(24 * 3600);
    ASSERT_TRUE(feb29);
    EXPECT_EQ(feb29->Day(), 29);
    EXPECT_EQ(feb29->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(feb28.AddTicks(-Tick)->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, UnixSecondsConvertOnBothSidesOfTheEpoch)
{
    struct Case {
        std::int64_t seconds;
        std::int64_t ticks;
    };
    constexpr std::int64_t epoch = DateTime::UnixEpochTicks;
    // The last row holds both ends: -62'135'596'800 is the start of year 1, tick 0, and
    // 253'402'300'799 is the last whole second of year 9999, which lies 9'999'999 ticks before
    // MaxTicks.
    constexpr Case cases[] = {
        {0, epoch},           {1, epoch + Second},
        {-1, epoch - Second}, {1'700'000'000, epoch + 1'700'000'000 * Second},
        {-62'135'596'800, 0}, {253'402'300'799, DateTime::MaxTicks - (Second - 1)},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::FromUnixSeconds(c.seconds);
        ASSERT_TRUE(t) << c.seconds;
        EXPECT_EQ(t->Ticks(), c.ticks);
        EXPECT_EQ(t->Kind(), DateTimeKind::Utc);
        EXPECT_EQ(t->ToUnixSeconds(), c.seconds);
    }
    // One second beyond either end of the table above has no valid ticks.
    EXPECT_FALSE(DateTime::FromUnixSeconds(-62'135'596'801));
    EXPECT_FALSE(DateTime::FromUnixSeconds(253'402'300'800));
}

TEST(DateTimeTest, ToUnixSecondsRoundsTowardsThePast)
{
    constexpr std::int64_t epoch = DateTime::UnixEpochTicks;
    // Plain integer division would cut towards zero and turn one tick before the epoch into 0.
    // Rounding down gives -1, and one second and one tick before it gives -2.
    EXPECT_EQ(At(epoch - Tick).ToUnixSeconds(), -1);
    EXPECT_EQ(At(epoch - Second).ToUnixSeconds(), -1);
    EXPECT_EQ(At(epoch - Second - Tick).ToUnixSeconds(), -2);
    EXPECT_EQ(At(epoch + Second - Tick).ToUnixSeconds(), 0);
}

TEST(DateTimeTest, BinaryFormCarriesTheKindInTheTopBits)
{
    constexpr std::int64_t ticks = 637'134'336'000'000'000; // 2020-01-01
    struct Case {
        std::uint64_t raw;
        DateTimeKind kind;
    };
    // The top two bits hold the kind and the lower 62 the ticks: 00 is unspecified, 01 is UTC, and
    // both 10 and 11 read as local. The four rows differ in these bits alone.
    constexpr Case cases[] = {
        {0x08D7'8E4D'8B7C'0000, DateTimeKind::Unspecified},
        {0x48D7'8E4D'8B7C'0000, DateTimeKind::Utc},
        {0x88D7'8E4D'8B7C'0000, DateTimeKind::Local},
        {0xC8D7'8E4D'8B7C'0000, DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        const auto t = DateTime::FromBinaryRaw(c.raw);
        ASSERT_TRUE(t) << std::hex << c.raw;
        EXPECT_EQ(t->Ticks(), ticks);
        EXPECT_EQ(t->Kind(), c.kind);
    }
    // The fourth row is left out because local is written back as 10, so the form with 11 can be
    // read but is not produced.
    for (const Case& c : std::span(cases).first(3))
        EXPECT_EQ(At(ticks, c.kind).ToBinaryRaw(), c.raw);

    EXPECT_FALSE(DateTime::FromBinaryRaw(static_cast<std::uint64_t>(DateTime::MaxTicks) + 1));
    // The top bits 01 are a valid kind here, but the lower 62 bits, all set, are more than
    // MaxTicks.
    EXPECT_FALSE(DateTime::FromBinaryRaw(0x7FFF'FFFF'FFFF'FFFF));
}

TEST(DateTimeTest, ComparisonsIgnoreTheKind)
{
    const DateTime utc = At(1000, DateTimeKind::Utc);
    const DateTime local = At(1000, DateTimeKind::Local);
    // The two kinds differ but the ticks are equal, and that is what counts; no time zone
    // conversion takes place.
    EXPECT_EQ(utc, local);
    EXPECT_LT(At(999, DateTimeKind::Utc), local);
    EXPECT_GT(At(1001), utc);
    EXPECT_EQ(utc.WithKind(DateTimeKind::Local).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime().Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeTest, IsoTextRoundTrips)
{
    struct Case {
        std::int64_t ticks;
        DateTimeKind kind;
        const char* text;
    };
    const std::int64_t t = DateTime::FromParts(2000, 2, 29, 10, 20, 30)->Ticks();
    // The fraction is written without trailing zeros and left out when it is zero: 1'200'000 ticks
    // become .12, while a single tick needs all seven digits, .0000001.
    const Case cases[] = {
        {0, DateTimeKind::Unspecified, "0001-01-01T00:00:00"},
        {t, DateTimeKind::Unspecified, "2000-02-29T10:20:30"},
        {t + Second / 2, DateTimeKind::Unspecified, "2000-02-29T10:20:30.5"},
        {t + 1'200'000, DateTimeKind::Utc, "2000-02-29T10:20:30.12Z"},
        {t + 1'234'567, DateTimeKind::Unspecified, "2000-02-29T10:20:30.1234567"},
        {DateTime::UnixEpochTicks + Tick, DateTimeKind::Utc, "1970-01-01T00:00:00.0000001Z"},
        {DateTime::MaxTicks, DateTimeKind::Utc, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(At(c.ticks, c.kind).ToIsoString(), c.text);
        const auto parsed = DateTime::ParseIso(c.text);
        ASSERT_TRUE(parsed);
        // Ticks and kind are compared one by one, since == would not notice a wrong kind.
        EXPECT_EQ(parsed->Ticks(), c.ticks);
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
}

TEST(DateTimeTest, IsoTextOfLocalHasNoSuffixAndReadsBackUnspecified)
{
    const DateTime local = At(DateTime::UnixEpochTicks, DateTimeKind::Local);
    EXPECT_EQ(local.ToIsoString(), "1970-01-01T00:00:00");
    // Without a suffix the text cannot say that the time was local, so the kind is lost on the way
    // through ISO text.
    EXPECT_EQ(DateTime::ParseIso(local.ToIsoString())->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeTest, ParseIsoAcceptsPaddedFractions)
{
    const std::int64_t base = DateTime::FromParts(2000, 1, 1)->Ticks();
    // Zeros at the end of a fraction are accepted although ToIsoString does not write them. Digits
    // count by their place: .007 is 7 ms, or 70'000 ticks.
    EXPECT_EQ(DateTime::ParseIso("2000-01-01T00:00:00.5000000")->Ticks(), base + Second / 2);
    EXPECT_EQ(DateTime::ParseIso("2000-01-01T00:00:00.0")->Ticks(), base);
    EXPECT_EQ(DateTime::ParseIso("2000-01-01T00:00:00.007")->Ticks(), base + 70'000);
}

TEST(DateTimeTest, ParseIsoIsStrict)
{
    using namespace std::string_literals;
    // These are std::string and not char pointers because one entry ends in a null character. As a
    // C string it would stop before that and be a valid text.
    const std::string rejects[] = {
        "",
        "2000-01-01",
        "2000-01-01T00:00",
        "2000-01-01 00:00:00",
        "2000-01-01t00:00:00",
        "2000/01/01T00:00:00",
        "2000-1-01T00:00:00",
        "02000-01-01T00:00:00",
        "+200-01-01T00:00:00",
        "0000-01-01T00:00:00",
        "2000-02-30T00:00:00",
        "2000-13-01T00:00:00",
        "2000-01-01T24:00:00",
        "2000-01-01T00:60:00",
        "2000-01-01T00:00:60",
        "2000-01-01T00:00:0a",
        "2000-01-01T00:00:00.",
        "2000-01-01T00:00:00.12345678",
        "2000-01-01T00:00:00.-1",
        "2000-01-01T00:00:00,5",
        "2000-01-01T00:00:00z",
        "2000-01-01T00:00:00ZZ",
        "2000-01-01T00:00:00Z ",
        " 2000-01-01T00:00:00",
        "2000-01-01T00:00:00+01:00",
        "2000-01-01T00:00:00\0"s,
        "Z",
    };
    for (const std::string& text : rejects)
        EXPECT_FALSE(DateTime::ParseIso(text)) << '"' << text << '"';
}

TEST(DateTimeTest, DisplayTextPadsEveryField)
{
    // The 999 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(DateTime::FromParts(2000, 2, 9, 8, 7, 6, 999)->ToDisplayString(),
              "09.02.2000 08:07:06");
    EXPECT_EQ(DateTime().ToDisplayString(), "01.01.0001 00:00:00");
    EXPECT_EQ(At(DateTime::MaxTicks).ToDisplayString(), "31.12.9999 23:59:59");
}

TEST(DateTimeOffsetTest, IsoTextRoundTrips)
{
    // The clock time is what the text shows; the UTC instant is that minus the offset. Noon at
    // +120 minutes is 10:00 UTC, noon at -330 is 17:30 UTC.
    struct Case {
        std::int64_t clockTicks;
        int offsetMinutes;
        const char* text;
    };
    const std::int64_t noon = DateTime::FromParts(2021, 6, 15, 12)->Ticks();
    const Case cases[] = {
        {12 * DateTime::TicksPerMinute, 0, "0001-01-01T00:12:00+00:00"},
        {noon, 120, "2021-06-15T12:00:00+02:00"},
        {noon + Second / 4, -330, "2021-06-15T12:00:00.25-05:30"},
        {noon, 840, "2021-06-15T12:00:00+14:00"},
        {noon, -840, "2021-06-15T12:00:00-14:00"},
        {noon, -1, "2021-06-15T12:00:00-00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = DateTimeOffset::FromClockTicks(c.clockTicks, c.offsetMinutes);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->UtcTicks(), c.clockTicks - c.offsetMinutes * DateTime::TicksPerMinute);
        EXPECT_EQ(value->ToIsoString(), c.text);
        const auto parsed = DateTimeOffset::ParseIso(c.text);
        ASSERT_TRUE(parsed);
        // EqualsExact also compares the offset; == would accept a parsed value with the right
        // instant but the wrong offset.
        EXPECT_TRUE(parsed->EqualsExact(*value)) << *parsed;
    }
}

TEST(DateTimeOffsetTest, ParseIsoReadsZAsZeroOffset)
{
    const auto parsed = DateTimeOffset::ParseIso("2021-06-15T12:00:00.5Z");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->OffsetMinutes(), 0);
    // Z is understood on reading, but a zero offset is always written as +00:00, so this text does
    // not come back unchanged.
    EXPECT_EQ(parsed->ToIsoString(), "2021-06-15T12:00:00.5+00:00");
}

TEST(DateTimeOffsetTest, ParseIsoIsStrict)
{
    // An offset needs a sign, two digits, a colon and two digits, with minutes below 60 and at
    // most 14:00 in total. Unlike DateTime, a text without any offset is refused.
    const char* rejects[] = {
        "2021-06-15T12:00:00",
        "2021-06-15T12:00:00+02",
        "2021-06-15T12:00:00+0200",
        "2021-06-15T12:00:00 +02:00",
        "2021-06-15T12:00:00+2:00",
        "2021-06-15T12:00:00*02:00",
        "2021-06-15T12:00:00+02:60",
        "2021-06-15T12:00:00+14:01",
        "2021-06-15T12:00:00+15:00",
        "2021-06-15T12:00:00Z+02:00",
        "2021-06-15T12:00:00ZZ",
        "2021-06-15T12:00:00+02:00Z",
        "2021-06-15T12:00:00.+02:00",
        "2021-06-15+02:00",
        "+02:00",
        // The UTC instant would fall outside the range.
        "0001-01-01T00:00:00+00:01",
        "9999-12-31T23:59:59-00:01",
    };
    for (const char* text : rejects)
        EXPECT_FALSE(DateTimeOffset::ParseIso(text)) << '"' << text << '"';
}

TEST(DateTimeOffsetTest, FactoriesKeepUtcAndClockTimeInRange)
{
    // Offsets reach from -840 to 840 minutes, which is 14 hours either way.
    EXPECT_FALSE(DateTimeOffset::FromUtcTicks(0, 841));
    EXPECT_FALSE(DateTimeOffset::FromUtcTicks(0, -841));
    // The UTC time 0 is valid in itself, but the clock would show one minute before year 1. Both
    // times have to be in range, so this is refused, as is the mirrored case at MaxTicks.
    EXPECT_FALSE(DateTimeOffset::FromUtcTicks(0, -1));
    EXPECT_FALSE(DateTimeOffset::FromUtcTicks(DateTime::MaxTicks, 1));
    EXPECT_FALSE(DateTimeOffset::FromUtcTicks(std::numeric_limits<std::int64_t>::max(), -840));
    // The same rule from the other side: here the clock time is valid and the UTC instant would be
    // a minute too early.
    EXPECT_FALSE(DateTimeOffset::FromClockTicks(0, 1));
    EXPECT_FALSE(DateTimeOffset::FromClockTicks(DateTime::MaxTicks, -1));
    EXPECT_FALSE(DateTimeOffset::FromClockTicks(std::numeric_limits<std::int64_t>::min(), 0));
    // The largest offsets are fine at the ends of the range as long as they move the clock
    // inwards.
    EXPECT_TRUE(DateTimeOffset::FromUtcTicks(0, 840));
    EXPECT_TRUE(DateTimeOffset::FromUtcTicks(DateTime::MaxTicks, -840));
}

TEST(DateTimeOffsetTest, ExposesBothTimesAndComparesTheInstant)
{
    const std::int64_t tenUtc = DateTime::FromParts(2021, 6, 15, 10)->Ticks();
    // Both values share the instant 10:00 UTC, but this one's clock shows 12:00.
    const DateTimeOffset plusTwo = DateTimeOffset::FromUtcTicks(tenUtc, 120).value();
    const DateTimeOffset zero = DateTimeOffset::FromUtcTicks(tenUtc, 0).value();

    EXPECT_EQ(plusTwo.ClockTicks(), tenUtc + 2 * DateTime::TicksPerHour);
    EXPECT_EQ(plusTwo.ClockDateTime().Hour(), 12);
    EXPECT_EQ(plusTwo.ClockDateTime().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(plusTwo.UtcDateTime().Hour(), 10);
    EXPECT_EQ(plusTwo.UtcDateTime().Kind(), DateTimeKind::Utc);

    EXPECT_EQ(plusTwo, zero);
    EXPECT_FALSE(plusTwo.EqualsExact(zero));
    // One tick earlier in UTC sorts first, although its clock is 14 hours ahead: order goes by the
    // instant, not by the clock.
    EXPECT_LT(DateTimeOffset::FromUtcTicks(tenUtc - 1, 840).value(), zero);
    EXPECT_TRUE(DateTimeOffset().EqualsExact(DateTimeOffset::FromUtcTicks(0, 0).value()));
}

} // namespace
} // namespace Quenrix
