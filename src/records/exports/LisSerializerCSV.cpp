/*
 * Builds the record text of one finished test and writes it to a file. Serialize takes the test
 * that the caller put into the public pointer, gets the device identifier and the time through the
 * context and hands them to the static WriteTo, which touches no file and returns the encoded
 * bytes. WriteFileAtomically then puts those bytes at the path. Serialize clears lastError first,
 * so a reason found there afterwards belongs to the latest call.
 */
#include "records/exports/LisSerializerCSV.h"

#include "analysis/VirusChecker.h"
#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"

#include <string>

namespace Quenrix {

namespace {

const QString kRecordEnd = QStringLiteral("\r\n");

// yyyyddMMHHmmss: the laboratory side reads the day before the month.
QString HeaderTime(std::int64_t utcNow)
{
    // A time that cannot be converted falls back to a default DateTime instead of failing the
    // export. 5 March 2024, 14:07:09 gives 20240503140709.
    const std::optional<DateTime> time = DateTime::FromUnixSeconds(utcNow);
    const DateTime t = time.value_or(DateTime());
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1").arg(t.Year(), 4, 10, QLatin1Char('0')) + two(t.Day())
           + two(t.Month()) + two(t.Hour()) + two(t.Minute()) + two(t.Second());
}

} // namespace

LisSerializerCSV::LisSerializerCSV(Context ctx) : context(std::move(ctx))
{
    if (!self)
        self = this;
}

LisSerializerCSV::~LisSerializerCSV()
{
    // An instance created while another is registered never took the pointer, so its end must not
    // clear it.
    if (self == this)
        self = nullptr;
}

QByteArray LisSerializerCSV::WriteTo(const CompletedTests& test, const QString& productWord,
                                     const QString& manufacturer, std::int64_t utcNow)
{
    const Sample& sample = *test.sample;
    const QString user = QuenrixUtils::FromUtf8Exact(sample.User);
    QString text = QStringLiteral("H|\\^&|||") + productWord + u'^' + manufacturer
                   + QStringLiteral("^|||||||P||") + HeaderTime(utcNow) + kRecordEnd;
    text += QStringLiteral("O|1|") + QuenrixUtils::FromUtf8Exact(sample.Barcode) + QString(21, u'|')
            + kRecordEnd;
    const AnalizType types[kChannels] = {test.type1, test.type2, test.type3, test.type4};
    // A stopped or failed run has no value to report: the value stays empty and the result
    // status field says the test could not be done ("X"), where a finished one leaves it empty.
    const bool incomplete = IsIncomplete(test);
    // Counts the records written, not the channels: with targets on the first and third channel
    // alone, the records are R|1 and R|2.
    int number = 0;
    for (int c = 0; c < kChannels; ++c) {
        const QString name = QuenrixUtils::GetLisAnalizType(types[c]);
        if (name.isEmpty())
            continue;
        std::string result;
        if (!incomplete)
            VirusChecker::GetChannelResultForLIS(&sample, c, result);
        // Both variants hold seven separators, so the user stays in field 11 either way; counting
        // the R as field 1, the X lands in field 9.
        text += QStringLiteral("R|%1|").arg(++number) + name + u'|' + QString::fromStdString(result)
                + (incomplete ? QStringLiteral("|||||X||") : QStringLiteral("|||||||")) + user
                + kRecordEnd;
    }
    text += QStringLiteral("L|1|N");
    return QuenrixUtils::EncodeUtf16LEWithBom(text);
}

bool LisSerializerCSV::Serialize(const QString& filePath)
{
    lastError.clear();
    // WriteTo dereferences the sample without a check, so both pointers are tested here first.
    if (!test || !test->sample) {
        lastError = QStringLiteral("%1: no test with a sample to write").arg(filePath);
        return false;
    }
    // Without a lookup function the device id itself goes into the header; without a clock the
    // time is second 0, the start of 1970.
    const QString manufacturer =
        context.manufacturerName ? context.manufacturerName(test->deviceID) : test->deviceID;
    const std::int64_t now = context.clock ? context.clock() : 0;
    return WriteFileAtomically(filePath, WriteTo(*test, context.productWord, manufacturer, now),
                               &lastError);
}

bool LisSerializerCSV::Deserialize(const QString& filePath)
{
    lastError = QStringLiteral("%1: LIS record files are written only").arg(filePath);
    return false;
}

} // namespace Quenrix
