/*
 * Reads and writes one sample as tab-separated text with its parts at fixed lines: user, date,
 * device id, barcode, threshold, one line per channel, status, then measurement rows. Reading
 * detects the encoding, decodes the bytes and cuts the text into line views, which small parsers
 * turn into fields; the first bad value ends the read with its line number. Writing builds the
 * lines in that order and encodes them as UTF-16. Deserialize appends to the shared list,
 * Serialize writes its first sample, and both leave the reason for a failure in lastError.
 */
#include "records/samples/SampleSerializerCSV.h"

#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"
#include "records/samples/SampleFileBytes.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Quenrix {

namespace {

// Line numbers (0-based) of the fixed part of the file.
constexpr qsizetype kDateLine = 1;
constexpr qsizetype kIdLine = 2;
constexpr qsizetype kBarcodeLine = 3;
constexpr qsizetype kThresholdLine = 4;
constexpr qsizetype kFirstChannelLine = 5;
constexpr qsizetype kStatusLine = 9;
constexpr qsizetype kFirstRowLine = 10;

// The reader cuts each label off by its length and does not compare its text, so the spaces at the
// end count: "Device ID:  " is 12 characters, and "Device ID:  Q7" gives "Q7".
const QString kIdLabel = QStringLiteral("Device ID:  ");
const QString kBarcodeLabel = QStringLiteral("SAMPLE BARCODE: ");
const QString kThresholdLabel = QStringLiteral("Threshold: ");
const QString kStatusLabel = QStringLiteral("STATUS: ");
// Holds no "min", which is how ReadFrom tells a channel without a threshold time from one with a
// Cq to parse.
const QString kNoCq = QStringLiteral("   Cq: N\\A.");

// These words are the file format, and ChannelFromWord compares against them too, so changing one
// changes what both the writer and the reader accept.
QString ChannelWord(ChannelType type)
{
    switch (type) {
    case ChannelType::Covid19:
        return QStringLiteral("COVID");
    case ChannelType::FluA:
        return QStringLiteral("FLUA");
    case ChannelType::FluB:
        return QStringLiteral("FLUB");
    case ChannelType::IPC:
        return QStringLiteral("IPC");
    case ChannelType::GBS:
        return QStringLiteral("GBS");
    case ChannelType::CT:
        return QStringLiteral("CT");
    case ChannelType::NG:
        return QStringLiteral("NG");
    case ChannelType::MTB:
        return QStringLiteral("MTB");
    case ChannelType::MG:
        return QStringLiteral("MG");
    case ChannelType::none:
        break;
    }
    return QStringLiteral("None");
}

// Inverts ChannelWord by trying each listed type, so the two cannot drift apart. A new channel
// type must be added to this list as well, or its word reads back as none. The match is exact,
// including case.
ChannelType ChannelFromWord(QStringView word)
{
    static const ChannelType types[] = {ChannelType::Covid19, ChannelType::FluA, ChannelType::FluB,
                                        ChannelType::IPC,     ChannelType::GBS,  ChannelType::CT,
                                        ChannelType::NG,      ChannelType::MTB,  ChannelType::MG};
    for (ChannelType type : types) {
        if (word == ChannelWord(type))
            return type;
    }
    return ChannelType::none;
}

// Several states share a word: Invalid and IPC_Invalid both give "INVALID TEST", so the word alone
// does not tell them apart and ToSampleState needs its isIPC argument. Valid and None give an
// empty string.
QString StateWord(SampleState state)
{
    switch (state) {
    case SampleState::Negative:
        return QStringLiteral("NEGATIVE");
    case SampleState::Positive:
        return QStringLiteral("POSITIVE");
    case SampleState::Invalid:
    case SampleState::IPC_Invalid:
        return QStringLiteral("INVALID TEST");
    case SampleState::Unknown:
    case SampleState::IPC_Unknown:
        return QStringLiteral("UNKNOWN");
    case SampleState::IPC_Valid:
        return QStringLiteral("VALID TEST");
    case SampleState::Valid:
    case SampleState::None:
        break;
    }
    return {};
}

// The switch has no default, so a value that matches no case falls through to the number below it.
QString StatusWord(SampleStatus status)
{
    switch (status) {
    case SampleStatus::Progress:
        return QStringLiteral("PROGRESS");
    case SampleStatus::Finished:
        return QStringLiteral("FINISHED");
    case SampleStatus::Error:
        return QStringLiteral("ERROR");
    case SampleStatus::Unknown:
        return QStringLiteral("UNKNOWN");
    case SampleStatus::Cancelled:
        return QStringLiteral("CANCELLED");
    }
    // A value outside the enumeration is written as its number, as an enum name would be.
    return QString::number(static_cast<int>(status));
}

// Any other word, a number written by StatusWord included, becomes Unknown rather than an error.
SampleStatus StatusFromWord(QStringView word)
{
    if (word == u"FINISHED")
        return SampleStatus::Finished;
    if (word == u"PROGRESS")
        return SampleStatus::Progress;
    if (word == u"CANCELLED")
        return SampleStatus::Cancelled;
    if (word == u"ERROR")
        return SampleStatus::Error;
    return SampleStatus::Unknown;
}

// The white space that integer and decimal fields may carry around them (the line's CR).
bool IsFieldSpace(QChar c)
{
    // The range from tab to CR takes in tab, LF, vertical tab, form feed and CR.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Narrows the view without copying, so the result is valid only as long as the text it looks into.
QStringView TrimField(QStringView text)
{
    while (!text.isEmpty() && IsFieldSpace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && IsFieldSpace(text.back()))
        text.chop(1);
    return text;
}

// An optionally signed decimal 32-bit integer with surrounding white space.
std::optional<int> ParseInt(QStringView text)
{
    text = TrimField(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        // The sign is kept aside and the digits are gathered as a positive number. A lone sign
        // leaves nothing to read and is refused below.
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // One more than the largest int is let through here because -2147483648 needs the
        // magnitude 2147483648; the check after the sign is applied refuses it when positive.
        // Leaving the loop this early also keeps the 64-bit value from overflowing on a long run
        // of digits.
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A finite decimal number (sign, fraction and exponent allowed) with surrounding white space.
std::optional<double> ParseDecimal(QStringView text)
{
    text = TrimField(text);
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.isEmpty() && text.front() == u'+')
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e'
                             || c == u'E' || c == u'+';
        if (!allowed) // keeps "inf", "nan" and hexadecimal forms out
            return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every machine. It
    // stops at the first character it cannot use, hence the test of `end`: "1.2.3" stops at the
    // second point and is refused.
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Lines are split at LF only, so a CR LF file leaves a CR at the end of each line. At most one is
// removed, and other trailing white space stays part of the value.
QStringView ChopCr(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Gives -1 when either character is not an ASCII digit. The caller must make sure that at + 1 lies
// inside the text; ParseDateLine does so by checking the length first.
int TwoDigits(QStringView text, qsizetype at)
{
    const QChar a = text[at];
    const QChar b = text[at + 1];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// "DATE: MM/dd/yy  HH:mm:ss" and CR, nothing else. Two-digit years 00..49 are 2000..2049,
// 50..99 are 1950..1999.
std::optional<DateTime> ParseDateLine(QStringView line)
{
    // A 0 in the shape marks a place for a digit and every other character must match as it
    // stands. The offsets below are those of the zero pairs: month at 6, day at 9, year at 12,
    // hour at 16, minute at 19, second at 22.
    static const QString shape = QStringLiteral("DATE: 00/00/00  00:00:00\r");
    if (line.size() != shape.size())
        return std::nullopt;
    for (qsizetype i = 0; i < shape.size(); ++i) {
        if (shape[i] != u'0' && line[i] != shape[i])
            return std::nullopt;
    }
    const int month = TwoDigits(line, 6);
    const int day = TwoDigits(line, 9);
    const int year = TwoDigits(line, 12);
    const int hour = TwoDigits(line, 16);
    const int minute = TwoDigits(line, 19);
    const int second = TwoDigits(line, 22);
    if (month < 0 || day < 0 || year < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // Only digits have been checked so far, so a month of 13 gets as far as FromParts.
    return DateTime::FromParts(year < 50 ? 2000 + year : 1900 + year, month, day, hour, minute,
                               second);
}

// The threshold time of a Cq field such as "   Cq: 12 min.", or an error text.
std::optional<DateTimeOffset> ParseCq(QStringView field, QString* why)
{
    // In "   Cq: 12 min." the label is at 3 and "min" at 10, so the number is the four characters
    // from 6, " 12 ", which ParseDecimal trims. The search for the unit starts after the label, so
    // an earlier "min" does not count.
    const qsizetype label = field.indexOf(u"Cq:");
    const qsizetype unit = label < 0 ? -1 : field.indexOf(u"min", label + 3);
    if (unit < 0) {
        *why = QStringLiteral("the Cq field has no \"Cq: ... min\"");
        return std::nullopt;
    }
    const QStringView number = field.mid(label + 3, unit - label - 3);
    const std::optional<double> minutes = ParseDecimal(number);
    // Rounded to whole milliseconds, as time spans given in minutes are.
    constexpr double maxMinutes =
        static_cast<double>(DateTime::MaxTicks / DateTime::TicksPerMinute);
    // The upper bound must be tested before the conversion below, since casting a double too large
    // for a 64-bit integer is undefined.
    if (!minutes || *minutes < 0 || *minutes > maxMinutes) {
        *why = QStringLiteral("the Cq \"%1\" is not a number of minutes").arg(number);
        return std::nullopt;
    }
    // Adding 0.5 before the cut rounds to nearest, which holds because negative values are already
    // refused. 12 minutes give 720000 milliseconds, which become ticks counted from zero with no
    // offset.
    const auto millis = static_cast<std::int64_t>(*minutes * 60'000 + 0.5);
    auto time = DateTimeOffset::FromUtcTicks(millis * DateTime::TicksPerMillisecond, 0);
    if (!time)
        *why = QStringLiteral("the Cq \"%1\" is out of range").arg(number);
    return time;
}

// RFC 2152 text: '+' opens modified base64 of UTF-16 code units, '-' or any other
// non-base64 character closes it, "+-" is a plain '+'.
QString DecodeUtf7(QByteArrayView bytes)
{
    // Gives the 6-bit value of a base64 character, or -1 for one that ends the shifted run.
    auto base64 = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    QString text;
    text.reserve(bytes.size());
    bool shifted = false;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (!shifted) {
            // Has to be tested before the plain '+' case, which would otherwise open a run that
            // the '-' closes at once, losing the plus sign.
            if (c == '+' && i + 1 < bytes.size() && bytes[i + 1] == '-') {
                text.append(u'+');
                ++i;
            } else if (c == '+') {
                shifted = true;
                bits = 0;
                bitCount = 0;
            } else {
                // Outside a run each byte becomes the code unit of the same number.
                text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(c))));
            }
            continue;
        }
        const int value = base64(c);
        if (value >= 0) {
            // Bits collect at the low end until 16 are there for a code unit. For "+AGE-" the
            // values 0, 6 and 4 make 18 bits; shifted right by the 2 left over they give 0x61,
            // "a". At most 14 bits wait before a step and so at most 20 after it, which the 22-bit
            // mask keeps while dropping those already used.
            bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0x3FFFFF;
            bitCount += 6;
            if (bitCount >= 16) {
                bitCount -= 16;
                text.append(QChar(static_cast<char16_t>(bits >> bitCount)));
            }
            continue;
        }
        // Bits left over at the end of a run are padding and are dropped. A '-' is swallowed as
        // the closing mark, while another character is text and is kept.
        shifted = false;
        if (c != '-')
            text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(c))));
    }
    // The mark that GetEncoding recognises decodes to U+FEFF: "+/v8-" gives the values 63, 47 and
    // 60. It must go, or it would stand as the first character of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString DecodeText(const QByteArray& bytes)
{
    using Enc = SampleSerializerCSV::Encoding;
    QStringConverter::Encoding qtEncoding = QStringConverter::Utf8;
    switch (SampleSerializerCSV::GetEncoding(bytes)) {
    case Enc::Utf7:
        // Qt's string converters have no UTF-7, so this case leaves before a decoder is made.
        return DecodeUtf7(bytes);
    case Enc::Utf8:
        qtEncoding = QStringConverter::Utf8;
        break;
    case Enc::Utf16LE:
        qtEncoding = QStringConverter::Utf16LE;
        break;
    case Enc::Utf16BE:
        qtEncoding = QStringConverter::Utf16BE;
        break;
    case Enc::Utf32LE:
        qtEncoding = QStringConverter::Utf32LE;
        break;
    case Enc::Utf32BE:
        qtEncoding = QStringConverter::Utf32BE;
        break;
    }
    // The decoder drops a leading byte-order mark; malformed bytes become U+FFFD.
    QStringDecoder decoder(qtEncoding);
    return decoder.decode(bytes);
}

// Shortest decimal text that reads back as the same number: whole numbers without a
// fraction or exponent, others as %g with an upper-case exponent.
QString NumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Below 1e15 the cast to a 64-bit integer is exact and in range. NaN and the infinities have
    // to be handled before this point, since they cannot be cast.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // An integer has no negative zero, so its sign would be lost in the cast.
        if (value == 0 && std::signbit(value))
            return QStringLiteral("-0");
        return QString::number(static_cast<qlonglong>(value));
    }
    char buffer[64];
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
    // the result's error code needs no test.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'e', u'E');
    return text;
}

// The empty field between the two tabs puts the Cq in field 2, where ReadFrom looks for it:
// "COVID", "", "   Cq: 12 min.", "POSITIVE". Without a threshold time the line is just the word
// and a tab. A time that comes to 0 minutes, or a channel of type none, is written as no Cq and
// NEGATIVE.
QString ChannelLine(const Sample& sample, int c)
{
    QString line = ChannelWord(sample.Channels[c]) + u'\t';
    if (const auto& time = sample.ThresholdTimes[c]) {
        const int minutes = CqMinutes(*time);
        // A stopped or failed run's partial curves give no Cq and no result to read.
        if (sample.Channels[c] != ChannelType::none && IsIncomplete(sample.Status))
            line += u'\t' + kNoCq + QStringLiteral("\tUNKNOWN");
        else if (sample.Channels[c] != ChannelType::none && minutes != 0)
            line += QStringLiteral("\t   Cq: %1 min.\t").arg(minutes) + StateWord(sample.States[c]);
        else
            line += u'\t' + kNoCq + QStringLiteral("\tNEGATIVE");
    }
    return line + QStringLiteral("\r\n");
}

} // namespace

SampleSerializerCSV::Encoding SampleSerializerCSV::GetEncoding(const QByteArray& bytes)
{
    // Input shorter than four bytes is filled up with zeros, so the comparisons below need no
    // length checks.
    unsigned char b[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < 4 && i < bytes.size(); ++i)
        b[i] = static_cast<unsigned char>(bytes[i]);
    if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
        return Encoding::Utf32BE;
    if (b[0] == 0x2B && b[1] == 0x2F && b[2] == 0x76)
        return Encoding::Utf7;
    if (b[0] == 0xFE && b[1] == 0xFF)
        return Encoding::Utf16BE;
    // The UTF-16 mark FF FE is also the start of the UTF-32 one, FF FE 00 00, so the next two
    // bytes decide. Files from WriteTo go on with the "U" of "USER", 55 00, and so are taken as
    // UTF-16.
    if (b[0] == 0xFF && b[1] == 0xFE)
        return b[2] == 0 && b[3] == 0 ? Encoding::Utf32LE : Encoding::Utf16LE;
    return Encoding::Utf8;
}

// Looks at the first four bytes only. A file that cannot be opened gives Utf8, the same answer as
// one without a mark, so the result does not show that the file is readable.
SampleSerializerCSV::Encoding SampleSerializerCSV::GetEncoding(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return Encoding::Utf8;
    return GetEncoding(file.read(4));
}

// An exact, case-sensitive match. `isIPC` picks the IPC form of the valid, invalid and unknown
// states; POSITIVE and NEGATIVE are the same for both kinds, and an unmatched word gives the plain
// Unknown even for IPC.
SampleState SampleSerializerCSV::ToSampleState(QStringView word, bool isIPC)
{
    if (word == u"POSITIVE")
        return SampleState::Positive;
    if (word == u"NEGATIVE")
        return SampleState::Negative;
    if (word == u"VALID TEST")
        return isIPC ? SampleState::IPC_Valid : SampleState::Valid;
    if (word == u"INVALID TEST")
        return isIPC ? SampleState::IPC_Invalid : SampleState::Invalid;
    if (word == u"UNKNOWN" && isIPC)
        return SampleState::IPC_Unknown;
    return SampleState::Unknown;
}

std::optional<Sample> SampleSerializerCSV::ReadFrom(const QByteArray& bytes, QString* error,
                                                    const Limits& limits)
{
    // Takes a 0-based line and reports it counted from 1. `error` may be null, in which case only
    // the empty result tells of the failure.
    auto fail = [error](qsizetype line, const QString& why) -> std::optional<Sample> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line + 1).arg(why);
        return std::nullopt;
    };
    if (bytes.size() > limits.bytes) {
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(limits.bytes);
        return std::nullopt;
    }
    // The line and field views below point into this string, so it must outlive them and stay
    // unchanged; text that goes into the sample is copied out.
    const QString text = DecodeText(bytes);
    // A final line end closes the last line rather than opening an empty one; a last line
    // without a line end is still a line (and may be a measurement row). Counted before the
    // split, which takes memory for every line.
    const qsizetype lineCount =
        text.count(u'\n') + (text.endsWith(u'\n') || text.isEmpty() ? 0 : 1);
    if (lineCount < kFirstRowLine)
        return fail(lineCount, QStringLiteral("missing; the file ends too early"));
    const qsizetype rows = lineCount - kFirstRowLine;
    if (rows > limits.rows) {
        // Names the first row beyond the limit.
        return fail(kFirstRowLine + limits.rows,
                    QStringLiteral("more than %1 measurement rows").arg(limits.rows));
    }
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // Splitting text that ends in LF yields an empty last piece. Removing it makes the list agree
    // with lineCount, on which the row loop relies.
    if (text.endsWith(u'\n') || text.isEmpty())
        lines.removeLast();

    Sample sample;
    sample.DateTimeStart = ParseDateLine(lines[kDateLine]);
    if (!sample.DateTimeStart)
        return fail(kDateLine, QStringLiteral("not a date line \"DATE: MM/dd/yy  HH:mm:ss\""));

    // Checked so that the cut below starts within the line; an empty value after the label is
    // accepted.
    if (lines[kIdLine].size() < kIdLabel.size())
        return fail(kIdLine, QStringLiteral("shorter than its label \"%1\"").arg(kIdLabel));
    sample.Id = ChopCr(lines[kIdLine].mid(kIdLabel.size())).toString().toStdString();

    if (lines[kBarcodeLine].size() < kBarcodeLabel.size()) {
        return fail(kBarcodeLine,
                    QStringLiteral("shorter than its label \"%1\"").arg(kBarcodeLabel));
    }
    sample.Barcode = ChopCr(lines[kBarcodeLine].mid(kBarcodeLabel.size())).toString().toStdString();

    if (lines[kThresholdLine].size() < kThresholdLabel.size()) {
        return fail(kThresholdLine,
                    QStringLiteral("shorter than its label \"%1\"").arg(kThresholdLabel));
    }
    const QStringView thresholdText = ChopCr(lines[kThresholdLine].mid(kThresholdLabel.size()));
    sample.Threshold = ParseInt(thresholdText);
    if (!sample.Threshold) {
        return fail(
            kThresholdLine,
            QStringLiteral("the threshold \"%1\" is not a whole number").arg(thresholdText));
    }

    // The result word in a channel line is not read here, so each state starts, and stays,
    // Negative.
    sample.States.fill(SampleState::Negative);
    for (int c = 0; c < kChannels; ++c) {
        const qsizetype index = kFirstChannelLine + c;
        const QList<QStringView> fields = lines[index].split(u'\t');
        sample.Channels[c] = ChannelFromWord(fields[0]);
        // The field count is tested first because a channel without a threshold time has only two
        // fields. A Cq of "N\A" has no "min" and leaves the time unset instead of failing.
        if (fields.size() >= 3 && fields[2].contains(u"min")) {
            QString why;
            sample.ThresholdTimes[c] = ParseCq(fields[2], &why);
            if (!sample.ThresholdTimes[c])
                return fail(index, why);
        }
    }

    // A status line too short for its label leaves the status unset.
    const QStringView statusField = lines[kStatusLine].split(u'\t')[0];
    // The field ends at the first tab, and the tab that WriteTo puts after the word keeps line-end
    // characters out of the comparison. A label with nothing after it gives Unknown.
    if (statusField.size() >= kStatusLabel.size())
        sample.Status = StatusFromWord(statusField.mid(kStatusLabel.size()));

    // Sized from the row count, which has passed the limit above, before any row is parsed.
    PointRows points(static_cast<std::size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r) {
        PointRow& row = points[static_cast<std::size_t>(r)];
        // X is the row's index and is set before the line is looked at, so a skipped row still has
        // its place on the time axis.
        for (Point& point : row)
            point.X = static_cast<double>(r);
        const QStringView line = lines[kFirstRowLine + r];
        // A line without exactly four fields is skipped: its row keeps zero values, so the
        // later rows stay at their time steps.
        if (line.count(u'\t') != kChannels - 1)
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        for (int c = 0; c < kChannels; ++c) {
            const std::optional<int> value = ParseInt(fields[c]);
            if (!value) {
                return fail(kFirstRowLine + r,
                            QStringLiteral("value %1 \"%2\" is not a whole number")
                                .arg(c + 1)
                                .arg(TrimField(fields[c])));
            }
            row[c].RawY = *value;
            row[c].Y = *value;
        }
    }
    sample.Points = std::move(points);
    return sample;
}

// The order of the lines must match the line constants at the top, because ReadFrom finds the
// fixed part by position and not by label.
QByteArray SampleSerializerCSV::WriteTo(const Sample& sample)
{
    QString text;
    text += QStringLiteral("USER: ") + QuenrixUtils::FromUtf8Exact(sample.User)
            + QStringLiteral("\r\n");
    text += QStringLiteral("DATE: ");
    if (const auto& start = sample.DateTimeStart) {
        text += QStringLiteral("%1/%2/%3  %4:%5:%6")
                    .arg(start->Month(), 2, 10, QChar(u'0'))
                    .arg(start->Day(), 2, 10, QChar(u'0'))
                    .arg(start->Year() % 100, 2, 10, QChar(u'0'))
                    .arg(start->Hour(), 2, 10, QChar(u'0'))
                    .arg(start->Minute(), 2, 10, QChar(u'0'))
                    .arg(start->Second(), 2, 10, QChar(u'0'));
    }
    text += QStringLiteral("\r\n");
    text += kIdLabel + QuenrixUtils::FromUtf8Exact(sample.Id) + QStringLiteral("\r\n");
    text += kBarcodeLabel + QuenrixUtils::FromUtf8Exact(sample.Barcode) + QStringLiteral("\r\n");
    text += kThresholdLabel + (sample.Threshold ? QString::number(*sample.Threshold) : QString())
            + QStringLiteral("\r\n");
    for (int c = 0; c < kChannels; ++c)
        text += ChannelLine(sample, c);
    // The tab before the line end is part of the format: ReadFrom takes the status up to the first
    // tab.
    if (sample.Status)
        text += kStatusLabel + StatusWord(*sample.Status) + QStringLiteral("\t\n");
    if (sample.Points) {
        for (const PointRow& row : *sample.Points) {
            for (int c = 0; c < kChannels; ++c) {
                if (c > 0)
                    text += u'\t';
                text += NumberText(row[c].RawY);
            }
            text += QStringLiteral("\r\n");
        }
    }
    return QuenrixUtils::EncodeUtf16LEWithBom(text);
}

// The sample is added to the list only after the whole file has been read, so a failure leaves the
// list as it was. `list` must point to a living list.
bool SampleSerializerCSV::Deserialize(const QString& filePath)
{
    lastError.clear();
    const auto bytes = ReadSampleFile(filePath, kMaxFileBytes, &lastError);
    if (!bytes)
        return false;
    QString why;
    std::optional<Sample> sample = ReadFrom(*bytes, &why);
    if (!sample) {
        // ReadFrom knows only the line, so the path is put in front here; an error from
        // ReadSampleFile already starts with it.
        lastError = QStringLiteral("%1: %2").arg(filePath, why);
        return false;
    }
    list->push_back(std::move(*sample));
    return true;
}

// Writes only the first sample of the list, however many it holds; an empty list gives an empty
// file.
bool SampleSerializerCSV::Serialize(const QString& filePath)
{
    lastError.clear();
    return WriteFileAtomically(filePath, list->empty() ? QByteArray() : WriteTo(list->front()),
                               &lastError);
}

} // namespace Quenrix
