#pragma once

#include "analysis/Sample.h"
#include "analysis/VirusChecker.h"
#include "base/DateTime.h"
#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small conversions shared by the store, the exports, the wizard and the screens.
namespace Quenrix::QuenrixUtils {

// The number string of a target: IPC "1", covid "2", fluA "3", fluB "4", GBS "5", CT "6",
// NG "7", MG "8", MTB "9", none "0", anything else "".
QString GetTypeNumber(AnalizType type);
// The inverse on a byte: 1 IPC, 2 covid, 3 fluA, 4 fluB, 5..7 GBS/CT/NG, 8 MG, 9 MTB, else none.
AnalizType GetTypeByByte(std::uint8_t value);
// The two-digit code of a target in test codes: IPC "01", covid "02", ..., other "00".
QString GetQRCodeAnalizType(AnalizType type);
// The target's name in LIS files ("FlyA", "SARSCoV2 E gen", ...); "" for none and others.
QString GetLisAnalizType(AnalizType type);
// The measurement model's channel type of a target; none and values outside 1..9 give none.
ChannelType AnalizTypeToSampleParam(AnalizType type);
// The channel types of a test's four targets (type1..type4).
ChannelTypeList ChannelTypesOf(const CompletedTests& test);
// The localization key of a target's display name ("none", "fluA", ..., "ipc", ..., "MG"),
// "" for values outside 0..9.
QString GetNameKey(AnalizType type);

// Unix seconds as local date-time (kind Local) in the machine's time zone.
DateTime UnixToLocal(std::int64_t unixSeconds);
// A date-time as Unix seconds with the fraction; Local and Unspecified kinds are read in the
// machine's time zone, Utc as it is.
double LocalToUnix(const DateTime& time);
// day.month.year hour:minute:second, everything but the year two digits, in local time.
QString GetDateTimeString(std::int64_t unixSeconds);

// The password digest the store keeps: MD5 of the text's ASCII bytes (other characters count
// as '?', as .NET's ASCII encoding writes them), 32 lowercase hex digits.
QString GetMd5Hash(const QString& text);
// Two digests compared without letting the time taken tell where they differ (letter case
// does not count); an empty digest matches nothing.
bool DigestsEqual(const QString& stored, const QString& computed);

// The manufacturer identifier shown and written for a device: the uid itself when the
// dictionary has no entry; notSetText when the stored serial holds three NULs in a row (an
// unprogrammed device); otherwise the serial without NULs, and when longer than three
// characters without its leading zeros ("00012345" -> "12345", "012" stays).
QString ManufacturerDisplayName(const StringDictionary<QString>& uidToManufact, const QString& uid,
                                const QString& notSetText);

// The text without NUL characters (cartridge codes arrive NUL-padded).
QString WithoutNuls(const QString& text);
// UTF-8 model text as QString, every code unit kept (QString::fromUtf8 drops a leading
// U+FEFF); nullopt gives a null QString.
QString FromUtf8Exact(std::string_view text);
QString FromUtf8Exact(const std::optional<std::string>& text);
// The text as UTF-16LE bytes after the byte-order mark FF FE, every code unit as it is.
QByteArray EncodeUtf16LEWithBom(const QString& text);
// The date-time part of result file names: day unpadded, the rest two digits, a four-digit
// year: 5 March 2024 09:07:02 -> "5-03-2024_09-07-02".
QString FileNameDateTime(const DateTime& time);

} // namespace Quenrix::QuenrixUtils
