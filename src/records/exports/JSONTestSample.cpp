/*
 * Turns one completed test into a JSON file, building the text by hand. WriteTo() collects ready
 * "name: value" lines and joins them at the end, so the order of the add() calls is the order of
 * the members in the file. The helpers above it quote strings, adapt locale formats and cut
 * numbers to integers. SaveJSON() checks that test and sample exist, which WriteTo() takes for
 * granted, and then writes the bytes. An incomplete run keeps its curve points but gets 0 for
 * results and Cq values.
 */
#include "records/exports/JSONTestSample.h"

#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenrix {

namespace {

QString JsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            continue;
        case u'\\':
            out += QStringLiteral("\\\\");
            continue;
        case u'\b':
            out += QStringLiteral("\\b");
            continue;
        case u'\f':
            out += QStringLiteral("\\f");
            continue;
        case u'\n':
            out += QStringLiteral("\\n");
            continue;
        case u'\r':
            out += QStringLiteral("\\r");
            continue;
        case u'\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        // The bounds test comes before text[i + 1], so a high surrogate at the very end counts as
        // unpaired. A real pair is copied whole and the index moves past its second half.
        const bool pairedHigh =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pairedHigh) {
            out += c;
            out += text[++i];
        } else if (c.unicode() < 0x20 || c.isSurrogate()) {
            // A lone surrogate would make the UTF-16 text invalid; escaped it stays JSON.
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + u'"';
}

// Towards zero, saturating; NaN as 0.
int TruncatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are checked before the cast, because converting a double outside the range of int
    // is undefined behaviour. 3e9 gives 2147483647 and -1.9 gives -1.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// M/d/yy becomes M/d/yyyy. The check is needed because replacing "yy" inside an existing "yyyy"
// would double it to eight letters.
QString WidenYear(QString format)
{
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// Puts the seconds right behind the minutes, with the separator that stands before them: h:mm AP
// becomes h:mm:ss AP and HH.mm becomes HH.mm.ss. A colon is used when no separator precedes "mm";
// a format without "mm" is returned unchanged.
QString WithSeconds(QString format)
{
    if (format.contains(u's'))
        return format;
    const qsizetype minutes = format.indexOf(QStringLiteral("mm"));
    if (minutes < 0)
        return format;
    const QChar separator =
        minutes > 0 && !format[minutes - 1].isLetter() ? format[minutes - 1] : QChar(u':');
    format.insert(minutes + 2, QString(separator) + QStringLiteral("ss"));
    return format;
}

// The run's status by the names of the sample files' statuses.
QString StatusName(const CompletedTests& test)
{
    switch (SampleStatusOf(test)) {
    case SampleStatus::Cancelled:
        return QStringLiteral("Cancelled");
    case SampleStatus::Error:
        return QStringLiteral("Error");
    case SampleStatus::Progress:
        return QStringLiteral("Progress");
    default:
        return QStringLiteral("Finished");
    }
}

} // namespace

JSONTestSample::JSONTestSample(Context ctx) : context(std::move(ctx))
{
}

QString JSONTestSample::GeneralDateTime(std::int64_t unixSeconds, const QLocale& locale)
{
    const DateTime local = QuenrixUtils::UnixToLocal(unixSeconds);
    const QDate date(local.Year(), local.Month(), local.Day());
    const QTime time(local.Hour(), local.Minute(), local.Second());
    return locale.toString(date, WidenYear(locale.dateFormat(QLocale::ShortFormat))) + u' '
           + locale.toString(time, WithSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QByteArray JSONTestSample::WriteTo(const CompletedTests& test) const
{
    const Sample& sample = *test.sample;
    const QString manufacturer =
        context.manufacturerName ? context.manufacturerName(test.deviceID) : test.deviceID;
    QStringList members;
    // The value must already be valid JSON. It is appended after arg() has run, so a "%1" inside
    // it is not taken for a placeholder.
    const auto add = [&members](const char* name, const QString& jsonValue) {
        members.append(QStringLiteral("  \"%1\": ").arg(QLatin1String(name)) + jsonValue);
    };
    add("user", JsonString(QuenrixUtils::FromUtf8Exact(sample.User)));
    add("dateTimeStart", JsonString(GeneralDateTime(test.timeDateUnix, context.locale)));
    add("deviceId", JsonString(context.productWord + u'^' + manufacturer));
    add("testId", JsonString(QuenrixUtils::WithoutNuls(test.cartridgeID)));
    add("threshold", QString::number(test.treshhold));
    add("status", JsonString(StatusName(test)));
    // Written empty, so the object has the same members for every test.
    add("LOT", JsonString(QString()));
    add("manufDateTime", JsonString(QString()));

    const AnalizType types[kChannels] = {test.type1, test.type2, test.type3, test.type4};
    // Channels count from 1 in the file: channel 0 and "name" give channel1_name. The temporary
    // string lives until the add() call it is passed to has returned.
    const auto channelName = [](const char* what, int c) {
        return QStringLiteral("channel%1_%2").arg(c + 1).arg(QLatin1String(what)).toStdString();
    };
    for (int c = 0; c < kChannels; ++c)
        add(channelName("name", c).c_str(), JsonString(QuenrixUtils::GetLisAnalizType(types[c])));
    // A stopped or failed run's partial curves are no result: nothing detected, no Cq.
    const bool incomplete = IsIncomplete(test);
    for (int c = 0; c < kChannels; ++c) {
        const bool positive = !incomplete && sample.States[c] == SampleState::Positive;
        add(channelName("result", c).c_str(), positive ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (int c = 0; c < kChannels; ++c) {
        // 0 stands for no Cq. The value follows the threshold time, not the positive state used
        // for the result.
        const auto& time = sample.ThresholdTimes[c];
        add(channelName("ct", c).c_str(),
            QString::number(time && !incomplete ? CqMinutes(*time) : 0));
    }
    // Only the rows the run reported: the grid may be longer than cntPoints, never padded.
    const std::size_t available = sample.Points ? sample.Points->size() : 0;
    // cntPoints is tested before the cast, as a negative count would turn into a huge size. With
    // 60 rows and a count of 45 the file gets 45; with 0 rows the arrays are written as [].
    const std::size_t rows =
        test.cntPoints > 0 ? std::min(available, static_cast<std::size_t>(test.cntPoints)) : 0;
    for (int c = 0; c < kChannels; ++c) {
        QStringList values;
        for (std::size_t r = 0; r < rows; ++r)
            values.append(QString::number(TruncatedInt((*sample.Points)[r][c].Y)));
        add(channelName("points", c).c_str(), u'[' + values.join(QStringLiteral(", ")) + u']');
    }
    const QString text =
        QStringLiteral("{\n") + members.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
    return QuenrixUtils::EncodeUtf16LEWithBom(text);
}

bool JSONTestSample::SaveJSON(const CompletedTests* test, const QString& filePath)
{
    // Cleared first, so an error from an earlier save is not reported for this one.
    lastError.clear();
    if (!test || !test->sample)
        return false;
    return WriteFileAtomically(filePath, WriteTo(*test), &lastError);
}

} // namespace Quenrix
