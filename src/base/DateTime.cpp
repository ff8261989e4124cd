/*
 * Turns DateTime and DateTimeOffset into text and ISO text back into values. Both types share
 * AppendIso and ParseIsoTicks for the part up to the fraction; the public methods add or strip the
 * suffix, 'Z' or an offset, around them. Parsing works on fixed positions and hands the range
 * checks to the factories, so bad text gives nullopt at the first step that fails and never a
 * partly read value.
 */
#include "base/DateTime.h"

#include <ostream>

namespace Quenrix {
namespace {

constexpr int FractionDigits = 7; // one digit per power of ten down to the 100 ns tick

// Writes digits from the right, padding with zeros: 7 at width 2 gives "07". The value must not be
// negative, width is at most 20, and digits beyond the width are lost.
void AppendDigits(std::string& out, std::int64_t value, int width)
{
    char digits[20];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(width));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly `width` decimal digits at `pos`; no signs, no spaces.
std::optional<int> ReadDigits(std::string_view text, std::size_t pos, std::size_t width)
{
    if (pos + width > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        // No overflow: the callers read at most 7 digits, and 9999999 fits an int.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void AppendIso(std::string& out, const DateTime& value)
{
    AppendDigits(out, value.Year(), 4);
    out += '-';
    AppendDigits(out, value.Month(), 2);
    out += '-';
    AppendDigits(out, value.Day(), 2);
    out += 'T';
    AppendDigits(out, value.Hour(), 2);
    out += ':';
    AppendDigits(out, value.Minute(), 2);
    out += ':';
    AppendDigits(out, value.Second(), 2);
    std::int64_t fraction = value.Ticks() % DateTime::TicksPerSecond;
    if (fraction != 0) {
        int digits = FractionDigits;
        // Ends because the fraction is nonzero. 5 ms is 50000 ticks: four zeros go, digits drops
        // from 7 to 3, and the padding below yields ".005".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        AppendDigits(out, fraction, digits);
    }
}

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1..7 digits and nothing after it. The
// suffixes ('Z', offsets) are the callers' business.
std::optional<std::int64_t> ParseIsoTicks(std::string_view text)
{
    constexpr std::size_t baseLength = 19;
    // The length is tested first, so the fixed indexes after it stay inside the text.
    if (text.size() < baseLength || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto year = ReadDigits(text, 0, 4);
    const auto month = ReadDigits(text, 5, 2);
    const auto day = ReadDigits(text, 8, 2);
    const auto hour = ReadDigits(text, 11, 2);
    const auto minute = ReadDigits(text, 14, 2);
    const auto second = ReadDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    // Catches what the digit checks let through, such as 2023-02-29 or hour 24.
    const auto whole = DateTime::FromParts(*year, *month, *day, *hour, *minute, *second);
    if (!whole)
        return std::nullopt;
    if (text.size() == baseLength)
        return whole->Ticks();

    // The text is longer than baseLength here, so this cannot wrap below zero; a lone '.' gives 0
    // digits and is rejected.
    const std::size_t digits = text.size() - baseLength - 1;
    if (text[baseLength] != '.' || digits < 1 || digits > FractionDigits)
        return std::nullopt;
    auto fraction = ReadDigits(text, baseLength + 1, digits);
    if (!fraction)
        return std::nullopt;
    // Scales to ticks by the missing digits: ".5" becomes 5000000 and ".05" becomes 500000.
    for (std::size_t i = digits; i < FractionDigits; ++i)
        *fraction *= 10;
    // A whole second ends at most at 23:59:59 of 9999-12-31, so adding under a second stays in
    // range.
    return whole->Ticks() + *fraction;
}

} // namespace

std::string DateTime::ToIsoString() const
{
    std::string out;
    out.reserve(28);
    AppendIso(out, *this);
    // Local gets no mark, so it reads back as Unspecified.
    if (kind == DateTimeKind::Utc)
        out += 'Z';
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text)
{
    DateTimeKind parsedKind = DateTimeKind::Unspecified;
    if (!text.empty() && text.back() == 'Z') {
        parsedKind = DateTimeKind::Utc;
        text.remove_suffix(1);
    }
    const auto parsedTicks = ParseIsoTicks(text);
    if (!parsedTicks)
        return std::nullopt;
    return FromTicks(*parsedTicks, parsedKind);
}

std::string DateTime::ToDisplayString() const
{
    std::string out;
    out.reserve(19);
    AppendDigits(out, Day(), 2);
    out += '.';
    AppendDigits(out, Month(), 2);
    out += '.';
    AppendDigits(out, Year(), 4);
    out += ' ';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    return out;
}

std::string DateTimeOffset::ToIsoString() const
{
    std::string out;
    out.reserve(34);
    AppendIso(out, ClockDateTime());
    out += offsetMinutes < 0 ? '-' : '+';
    // The sign is written separately, or -30 would lose it in the zero hours; -90 gives "-01:30".
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    AppendDigits(out, magnitude / 60, 2);
    out += ':';
    AppendDigits(out, magnitude % 60, 2);
    return out;
}

std::optional<DateTimeOffset> DateTimeOffset::ParseIso(std::string_view text)
{
    int offset = 0;
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    } else {
        constexpr std::size_t suffixLength = 6; // "+HH:MM"
        if (text.size() < suffixLength)
            return std::nullopt;
        const std::string_view suffix = text.substr(text.size() - suffixLength);
        const auto hours = ReadDigits(suffix, 1, 2);
        const auto minutes = ReadDigits(suffix, 4, 2);
        // Hours are not limited here: "+14:30" passes as 870 minutes and is refused by
        // FromClockTicks, whose limit is 840.
        if ((suffix[0] != '+' && suffix[0] != '-') || suffix[3] != ':' || !hours || !minutes
            || *minutes > 59)
            return std::nullopt;
        offset = *hours * 60 + *minutes;
        if (suffix[0] == '-')
            offset = -offset;
        text.remove_suffix(suffixLength);
    }
    // ParseIsoTicks rejects a 'Z' left in front of the offset.
    const auto clockTicks = ParseIsoTicks(text);
    if (!clockTicks)
        return std::nullopt;
    return FromClockTicks(*clockTicks, offset);
}

std::ostream& operator<<(std::ostream& out, const DateTime& value)
{
    out << value.ToIsoString();
    if (value.Kind() == DateTimeKind::Local)
        out << " (Local)";
    return out;
}

std::ostream& operator<<(std::ostream& out, const DateTimeOffset& value)
{
    // Equal values can print differently, since equality ignores the offset: 12:00+02:00 and
    // 10:00+00:00.
    return out << value.ToIsoString();
}

} // namespace Quenrix
