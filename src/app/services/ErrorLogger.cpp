/*
 * Appends time-stamped error entries to a text file named after the current local date. LogData
 * asks FilePath for the name on each call, so the first entry after midnight starts a new file. No
 * file stays open between calls.
 */
#include "app/services/ErrorLogger.h"

#include "records/QuenrixUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcErrorLog, "quenrix.services.errorlog")

namespace Quenrix {

ErrorLogger::ErrorLogger(QString folder, std::function<double()> clock)
    : dataFolder(std::move(folder)), unixNow(std::move(clock))
{
}

QString ErrorLogger::GetTimestamp() const
{
    return QuenrixUtils::GetDateTimeString(static_cast<std::int64_t>(std::floor(unixNow())));
}

QString ErrorLogger::FilePath() const
{
    const DateTime today =
        QuenrixUtils::UnixToLocal(static_cast<std::int64_t>(std::floor(unixNow())));
    // Month and day are not zero-padded: 3 February 2024 gives logs/2024_2_3.txt.
    return dataFolder
           + QStringLiteral("/logs/%1_%2_%3.txt")
                 .arg(today.Year())
                 .arg(today.Month())
                 .arg(today.Day());
}

bool ErrorLogger::LogData(const QString& text) const
{
    qCInfo(lcErrorLog).noquote() << "Saving to log file data: " + text;
    const QString path = FilePath();
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qCWarning(lcErrorLog).noquote() << path + ": cannot create the folder";
        return false;
    }
    // Must be asked before open, which creates the file; afterwards the heading would never be
    // written.
    const bool isNew = !QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qCWarning(lcErrorLog).noquote() << path + ": " + file.errorString();
        return false;
    }
    QString entry;
    if (isNew)
        entry += QStringLiteral("Starting new log: ") + QFileInfo(path).completeBaseName()
                 + QLatin1Char('\n');
    entry += GetTimestamp() + QLatin1Char('\n') + text + QLatin1Char('\n')
             + QStringLiteral("End of error\n");
    const QByteArray bytes = entry.toUtf8();
    // QFile buffers writes, so a full disk may show up only at the flush. Without it the method
    // could report success for an entry that never reached the file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcErrorLog).noquote() << path + ": " + file.errorString();
        return false;
    }
    qCInfo(lcErrorLog).noquote() << "Saved error log to file : " + path;
    return true;
}

} // namespace Quenrix
