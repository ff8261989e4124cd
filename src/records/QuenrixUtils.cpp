/*
 * Stateless conversions between the forms that targets, times, digests and text take in the
 * records, the files and on the screen. The target functions are separate tables over AnalizType,
 * each with its own fallback for values it does not list, so a new target needs an entry in each
 * of them. Time passes through UnixToLocal on its way to display and through LocalToUnix on the
 * way back, both using the system time zone. The text functions take care to keep apart what Qt
 * would merge or drop, such as null and empty strings or a U+FEFF.
 */
#include "records/QuenrixUtils.h"

#include "base/Utf16.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace Quenrix::QuenrixUtils {

// These digits are a numbering of their own, not the enum's values, so the result must not be
// replaced by printing the enum as a number. GetTypeByByte reads the same numbering back.
QString GetTypeNumber(AnalizType type)
{
    switch (type) {
    case AnalizType::none:
        return QStringLiteral("0");
    case AnalizType::IPC:
        return QStringLiteral("1");
    case AnalizType::covid:
        return QStringLiteral("2");
    case AnalizType::fluA:
        return QStringLiteral("3");
    case AnalizType::fluB:
        return QStringLiteral("4");
    case AnalizType::GBS:
        return QStringLiteral("5");
    case AnalizType::CT:
        return QStringLiteral("6");
    case AnalizType::NG:
        return QStringLiteral("7");
    case AnalizType::MG:
        return QStringLiteral("8");
    case AnalizType::MTB:
        return QStringLiteral("9");
    }
    // Reached only by a value outside the enum's names, for example one cast from a stored number.
    // It differs from none, which gives "0".
    return QStringLiteral("");
}

AnalizType GetTypeByByte(std::uint8_t value)
{
    // Each number must match GetTypeNumber: fluA is written as "3" there and 3 comes back as fluA
    // here. A plain cast would be right only for 5 to 7.
    switch (value) {
    case 1:
        return AnalizType::IPC;
    case 2:
        return AnalizType::covid;
    case 3:
        return AnalizType::fluA;
    case 4:
        return AnalizType::fluB;
    case 5:
    case 6:
    case 7:
        // GBS, CT and NG carry the same number in both numberings.
        return static_cast<AnalizType>(value);
    case 8:
        return AnalizType::MG;
    case 9:
        return AnalizType::MTB;
    // 0 and everything above 9 end up as none, so an unknown byte cannot become an enum value
    // without a name.
    default:
        return AnalizType::none;
    }
}

// GetTypeNumber's digit with a zero in front, so the two tables must change together: MTB is "9"
// there and "09" here. They part on values outside the enum, which give "00" here but "" there.
QString GetQRCodeAnalizType(AnalizType type)
{
    switch (type) {
    case AnalizType::fluA:
        return QStringLiteral("03");
    case AnalizType::fluB:
        return QStringLiteral("04");
    case AnalizType::covid:
        return QStringLiteral("02");
    case AnalizType::IPC:
        return QStringLiteral("01");
    case AnalizType::GBS:
        return QStringLiteral("05");
    case AnalizType::CT:
        return QStringLiteral("06");
    case AnalizType::NG:
        return QStringLiteral("07");
    case AnalizType::MTB:
        return QStringLiteral("09");
    case AnalizType::MG:
        return QStringLiteral("08");
    case AnalizType::none:
        break;
    }
    return QStringLiteral("00");
}

// The spellings differ from GetNameKey's ("FlyA" here, "fluA" there), so neither table can stand
// in for the other.
QString GetLisAnalizType(AnalizType type)
{
    switch (type) {
    case AnalizType::fluA:
        return QStringLiteral("FlyA");
    case AnalizType::fluB:
        return QStringLiteral("FlyB");
    case AnalizType::covid:
        return QStringLiteral("SARSCoV2 E gen");
    case AnalizType::IPC:
        return QStringLiteral("IPC");
    case AnalizType::GBS:
        return QStringLiteral("GBS");
    case AnalizType::CT:
        return QStringLiteral("CT");
    case AnalizType::NG:
        return QStringLiteral("NG");
    case AnalizType::MTB:
        return QStringLiteral("MTB");
    case AnalizType::MG:
        return QStringLiteral("MG");
    case AnalizType::none:
        break;
    }
    return QStringLiteral("");
}

// Maps name to name instead of casting, so the two enums may number their members differently.
ChannelType AnalizTypeToSampleParam(AnalizType type)
{
    switch (type) {
    case AnalizType::fluA:
        return ChannelType::FluA;
    case AnalizType::fluB:
        return ChannelType::FluB;
    case AnalizType::covid:
        return ChannelType::Covid19;
    case AnalizType::IPC:
        return ChannelType::IPC;
    case AnalizType::GBS:
        return ChannelType::GBS;
    case AnalizType::CT:
        return ChannelType::CT;
    case AnalizType::NG:
        return ChannelType::NG;
    case AnalizType::MTB:
        return ChannelType::MTB;
    case AnalizType::MG:
        return ChannelType::MG;
    case AnalizType::none:
        break;
    }
    return ChannelType::none;
}

// Position matters: entry n belongs to type n of the test. An unused slot stays in the list as
// ChannelType::none instead of being dropped, which would shift the ones after it.
ChannelTypeList ChannelTypesOf(const CompletedTests& test)
{
    return {AnalizTypeToSampleParam(test.type1), AnalizTypeToSampleParam(test.type2),
            AnalizTypeToSampleParam(test.type3), AnalizTypeToSampleParam(test.type4)};
}

// Letter case is part of the key: IPC gives "ipc" while GBS gives "GBS".
QString GetNameKey(AnalizType type)
{
    switch (type) {
    case AnalizType::none:
        return QStringLiteral("none");
    case AnalizType::fluA:
        return QStringLiteral("fluA");
    case AnalizType::fluB:
        return QStringLiteral("fluB");
    case AnalizType::covid:
        return QStringLiteral("covid");
    case AnalizType::IPC:
        return QStringLiteral("ipc");
    case AnalizType::GBS:
        return QStringLiteral("GBS");
    case AnalizType::CT:
        return QStringLiteral("CT");
    case AnalizType::NG:
        return QStringLiteral("NG");
    case AnalizType::MTB:
        return QStringLiteral("MTB");
    case AnalizType::MG:
        return QStringLiteral("MG");
    }
    return QStringLiteral("");
}

DateTime UnixToLocal(std::int64_t unixSeconds)
{
    // The zone's offset at that instant, so that a summer time stamp read in winter still
    // shows summer time.
    const QDateTime instant =
        QDateTime::fromSecsSinceEpoch(unixSeconds, QTimeZone::systemTimeZone());
    // The offset is added to the seconds, so that splitting the sum as if it were UTC yields local
    // clock fields. At an offset of +3 hours, 0 becomes 10800 and reads 03:00:00 on 1 January
    // 1970.
    const std::int64_t localSeconds = unixSeconds + instant.offsetFromUtc();
    if (const auto local = DateTime::FromUnixSeconds(localSeconds))
        return local->WithKind(DateTimeKind::Local);
    // Before year 1 or after year 9999 there is no clock time to show: clamp.
    return *DateTime::FromTicks(localSeconds < 0 ? 0 : DateTime::MaxTicks, DateTimeKind::Local);
}

double LocalToUnix(const DateTime& time)
{
    // The part below a whole second is set aside here and added at the end, because both branches
    // below work in whole seconds. Half a second's worth of ticks gives 0.5.
    const std::int64_t fractionTicks = time.Ticks() % DateTime::TicksPerSecond;
    const double fraction =
        static_cast<double>(fractionTicks) / static_cast<double>(DateTime::TicksPerSecond);
    if (time.Kind() == DateTimeKind::Utc)
        return static_cast<double>(time.ToUnixSeconds()) + fraction;
    // Built without milliseconds, so the fraction is not counted twice. Qt finds the offset in
    // force on that date, not today's.
    const QDateTime local(QDate(time.Year(), time.Month(), time.Day()),
                          QTime(time.Hour(), time.Minute(), time.Second()),
                          QTimeZone::systemTimeZone());
    return static_cast<double>(local.toSecsSinceEpoch()) + fraction;
}

QString GetDateTimeString(std::int64_t unixSeconds)
{
    const DateTime local = UnixToLocal(unixSeconds);
    // Pads to two digits with zeros: 7 becomes "07", 12 stays "12".
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(two(local.Day()), two(local.Month()), QString::number(local.Year()), two(local.Hour()),
             two(local.Minute()), two(local.Second()));
}

bool DigestsEqual(const QString& stored, const QString& computed)
{
    // Both sides are lowercased first, so "AB12" equals "ab12".
    const QByteArray a = stored.toLower().toLatin1();
    const QByteArray b = computed.toLower().toLatin1();
    // Without the empty check, two empty digests would pass the loop below and count as equal.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    // Differences are gathered with OR and looked at only after the last byte, so the loop does
    // not stop at the first mismatch. 'a' against 'b' adds 0x61 ^ 0x62 = 0x03, and no later byte
    // can clear those bits.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

QString GetMd5Hash(const QString& text)
{
    // Holds one byte per character: "aé" becomes "a?" before hashing. Encoding as UTF-8 instead
    // would change the digest of any text outside ASCII and no longer match stored ones.
    QByteArray ascii;
    ascii.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            ascii.append(static_cast<char>(ch.unicode()));
            continue;
        }
        // A surrogate pair is one character and so one '?'.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ascii.append('?');
    }
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Md5).toHex());
}

QString ManufacturerDisplayName(const StringDictionary<QString>& uidToManufact, const QString& uid,
                                const QString& notSetText)
{
    const QString* serial = uidToManufact.Find(uid);
    if (!serial)
        return uid;
    // Must come before the NULs are removed, or the mark of an unprogrammed device would be lost.
    // The explicit length 3 is needed because the literal consists of NULs.
    if (serial->contains(QStringView(u"\0\0\0", 3)))
        return notSetText;
    QString name = WithoutNuls(*serial);
    // The length is taken after the NULs are gone: "0012" followed by one NUL counts four
    // characters and gives "12", while "012" followed by one NUL counts three and stays "012".
    if (name.size() > 3) {
        qsizetype zeros = 0;
        while (zeros < name.size() && name[zeros] == u'0')
            ++zeros;
        name.remove(0, zeros);
    }
    return name;
}

QString WithoutNuls(const QString& text)
{
    // remove works in place, so it is done on a copy and the caller's text stays as it was.
    QString result = text;
    result.remove(QChar(u'\0'));
    return result;
}

QString FromUtf8Exact(std::string_view text)
{
    // "" stays distinct from null, and a leading U+FEFF (which QString::fromUtf8 drops) is
    // data here.
    if (text.empty())
        return QStringLiteral("");
    // The length goes along with the pointer below, so NULs inside the text survive.
    const std::u16string units = Utf8ToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

QString FromUtf8Exact(const std::optional<std::string>& text)
{
    // nullopt becomes a null QString, while a present but empty string becomes an empty one that
    // is not null, so callers can still tell them apart.
    return text ? FromUtf8Exact(std::string_view(*text)) : QString();
}

QByteArray EncodeUtf16LEWithBom(const QString& text)
{
    // Not QStringEncoder: it drops a U+FEFF inside the text, which is data here.
    const auto bytes =
        EncodeUtf16LE(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())),
                      true);
    // Copies the bytes, since the buffer they come from is local to this function.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

QString FileNameDateTime(const DateTime& time)
{
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    // The separators avoid the colon, which some file systems refuse in names. The year is padded
    // as well: 987 becomes "0987".
    return QStringLiteral("%1-%2-%3_%4-%5-%6")
        .arg(QString::number(time.Day()), two(time.Month()),
             QStringLiteral("%1").arg(time.Year(), 4, 10, QLatin1Char('0')), two(time.Hour()),
             two(time.Minute()), two(time.Second()));
}

} // namespace Quenrix::QuenrixUtils
