// The target mappings, the Unix time helpers in a fixed time zone and the password digest.
#include "records/QuenrixUtils.h"

#include "support/TimeZoneGuard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ctime>
#include <limits>
#include <optional>

namespace Quenrix {
namespace {

using namespace QuenrixUtils;

// Casts without a range check, which is how the tests reach numbers that have no enumerator.
AnalizType Type(int value)
{
    return static_cast<AnalizType>(value);
}

// Values 0..9 and two outside the enumeration.
constexpr int kFirst = -1;
// The tables below are indexed with v - kFirst, so each needs 12 entries, the first and last being
// for the two outside values. For example, v = 4 reads index 5. A new enumerator means moving
// kLast and extending every such table.
constexpr int kLast = 10;

TEST(QuenrixUtils, TypeNumber)
{
    const char* const expected[] = {"", "0", "3", "4", "2", "1", "5", "6", "7", "9", "8", ""};
    for (int v = kFirst; v <= kLast; ++v)
        EXPECT_EQ(GetTypeNumber(Type(v)), QString::fromLatin1(expected[v - kFirst])) << v;
    // QString compares a null string equal to an empty one, so the loop above cannot tell them
    // apart. This check requires an empty string that is not null.
    EXPECT_FALSE(GetTypeNumber(Type(kLast)).isNull());
}

TEST(QuenrixUtils, TypeByByte)
{
    // The bytes are numbered differently from the enumeration, so a plain cast would be wrong:
    // value 1 is fluA, GetTypeNumber gives "3" for it, and byte 3 leads back to fluA. Bytes above
    // 9 fall back to none.
    const struct {
        // Kept as an int so that a failure prints a number; a std::uint8_t would be streamed as a
        // character.
        int byte;
        AnalizType type;
    } cases[] = {
        {0, AnalizType::none}, {1, AnalizType::IPC},   {2, AnalizType::covid},
        {3, AnalizType::fluA}, {4, AnalizType::fluB},  {5, AnalizType::GBS},
        {6, AnalizType::CT},   {7, AnalizType::NG},    {8, AnalizType::MG},
        {9, AnalizType::MTB},  {10, AnalizType::none}, {255, AnalizType::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTypeByByte(static_cast<std::uint8_t>(c.byte)), c.type) << c.byte;
    // The byte numbering is the one GetTypeNumber prints.
    for (int v = 0; v <= 9; ++v)
        EXPECT_EQ(GetTypeByByte(static_cast<std::uint8_t>(GetTypeNumber(Type(v)).toInt())),
                  Type(v));
}

TEST(QuenrixUtils, QRCodeAnalizType)
{
    // Always two digits. Values outside the enumeration share "00" with none, whereas
    // GetTypeNumber gives them an empty string.
    const char* const expected[] = {"00", "00", "03", "04", "02", "01",
                                    "05", "06", "07", "09", "08", "00"};
    for (int v = kFirst; v <= kLast; ++v)
        EXPECT_EQ(GetQRCodeAnalizType(Type(v)), QString::fromLatin1(expected[v - kFirst])) << v;
}

TEST(QuenrixUtils, LisAnalizType)
{
    // Here none and the outside values are alike: all of them give an empty string.
    const char* const expected[] = {
        "", "", "FlyA", "FlyB", "SARSCoV2 E gen", "IPC", "GBS", "CT", "NG", "MTB", "MG", ""};
    for (int v = kFirst; v <= kLast; ++v)
        EXPECT_EQ(GetLisAnalizType(Type(v)), QString::fromLatin1(expected[v - kFirst])) << v;
}

TEST(QuenrixUtils, AnalizTypeToSampleParam)
{
    const ChannelType expected[] = {
        ChannelType::none,    ChannelType::none, ChannelType::FluA, ChannelType::FluB,
        ChannelType::Covid19, ChannelType::IPC,  ChannelType::GBS,  ChannelType::CT,
        ChannelType::NG,      ChannelType::MTB,  ChannelType::MG,   ChannelType::none,
    };
    for (int v = kFirst; v <= kLast; ++v)
        EXPECT_EQ(AnalizTypeToSampleParam(Type(v)), expected[v - kFirst]) << v;
}

TEST(QuenrixUtils, NameKey)
{
    // none has a key of its own here, so an empty result means only that the value lies outside
    // the enumeration.
    const char* const expected[] = {"",    "none", "fluA", "fluB", "covid", "ipc",
                                    "GBS", "CT",   "NG",   "MTB",  "MG",    ""};
    for (int v = kFirst; v <= kLast; ++v)
        EXPECT_EQ(GetNameKey(Type(v)), QString::fromLatin1(expected[v - kFirst])) << v;
}

TEST(QuenrixUtils, Md5OfAsciiBytes)
{
    // Expected digests from python3 hashlib.md5 of the ASCII bytes shown.
    const struct {
        // A QString and not a char pointer, because the cases include a null string and a lone
        // surrogate. Each character outside ASCII is hashed as one question mark, and a surrogate
        // pair counts as one character, so different texts can share a digest.
        QString text;
        const char* md5;
    } cases[] = {
        {QStringLiteral("fixture-admin"), "bb97206a1db77492e401186c3153502f"},
        {QStringLiteral(""), "d41d8cd98f00b204e9800998ecf8427e"},
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QString::fromUtf8("pässword"), "c0060859e24d230671220d23e4b22cb7"},     // "p?ssword"
        {QString::fromUtf8("a\U0001F600b"), "0166d849f21a9d699d896ea2a79a375f"}, // "a?b"
        {QString::fromUtf8("ß€"), "ea03fcb8c47822bce772cf6c07d0ebbb"},           // "??"
        {QString(QChar(0xD800)), "d1457b72c3fb323a2671125aef3eab5d"},            // "?"
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMd5Hash(c.text), QString::fromLatin1(c.md5)) << c.text.toStdString();
}

// Dereferences the result unchecked, so the parts must form a valid date and time.
DateTime Local(int year, int month, int day, int hour, int minute, int second)
{
    return *DateTime::FromParts(year, month, day, hour, minute, second, 0, DateTimeKind::Local);
}

TEST(QuenrixUtils, UnixTimeInBerlin)
{
    // The expected texts hold only under Berlin's rules, so the zone is set before the first
    // conversion. The last two rows are one second apart, yet the local clock goes from 01:59:59
    // to 03:00:00.
    const TimeZoneGuard zone("Europe/Berlin");
    const struct {
        std::int64_t seconds;
        DateTime local;
        const char* text;
    } cases[] = {
        {1705320000, Local(2024, 1, 15, 13, 0, 0), "15.01.2024 13:00:00"}, // CET, +1 h
        {1721044800, Local(2024, 7, 15, 14, 0, 0), "15.07.2024 14:00:00"}, // CEST, +2 h
        {1709626021, Local(2024, 3, 5, 9, 7, 1), "05.03.2024 09:07:01"},
        {1711846799, Local(2024, 3, 31, 1, 59, 59), "31.03.2024 01:59:59"}, // before the jump
        {1711846800, Local(2024, 3, 31, 3, 0, 0), "31.03.2024 03:00:00"},   // after it
    };
    for (const auto& c : cases) {
        const DateTime local = UnixToLocal(c.seconds);
        EXPECT_EQ(local, c.local) << c.seconds;
        EXPECT_EQ(local.Kind(), DateTimeKind::Local) << c.seconds;
        EXPECT_EQ(GetDateTimeString(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(LocalToUnix(local), static_cast<double>(c.seconds)) << c.seconds;
        // A time of unspecified kind has to be read as local time, giving the same seconds as the
        // one marked Local.
        EXPECT_EQ(LocalToUnix(local.WithKind(DateTimeKind::Unspecified)),
                  static_cast<double>(c.seconds))
            << c.seconds;
    }
    // Utc is taken as it is; the fraction is kept.
    const DateTime utc = *DateTime::FromUnixSeconds(1721044800);
    EXPECT_EQ(LocalToUnix(utc), 1721044800.0);
    // A quarter of a second is exact in a double, so the comparison needs no tolerance.
    EXPECT_EQ(LocalToUnix(*UnixToLocal(1705320000).AddTicks(DateTime::TicksPerSecond / 4)),
              1705320000.25);
}

TEST(QuenrixUtils, DateTimeStringLeavesTheYearUnpadded)
{
    // Under UTC local time equals Unix time, so the expected texts contain no offset. Year 999
    // must print with three digits, not as 0999.
    const TimeZoneGuard zone("UTC");
    EXPECT_EQ(GetDateTimeString(-30628713600), QStringLiteral("01.06.999 00:00:00"));
    EXPECT_EQ(GetDateTimeString(0), QStringLiteral("01.01.1970 00:00:00"));
    // Beyond the calendar the clock time is clamped rather than wrapped.
    EXPECT_EQ(UnixToLocal(std::numeric_limits<std::int64_t>::max()).Ticks(), DateTime::MaxTicks);
    // Turning either extreme into ticks would overflow 64 bits, so the range has to be checked
    // before multiplying. The lower end is tick 0.
    EXPECT_EQ(UnixToLocal(std::numeric_limits<std::int64_t>::min()).Ticks(), 0);
}

} // namespace
} // namespace Quenrix
