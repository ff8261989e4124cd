/*
 * Turns a device error into a text report, hands it to the mail sender and appends it to the error
 * log. SendError gathers the firmware, manufacturer name and error tag through the callbacks in
 * Context, and ErrorReport formats them without touching any state. UnconfiguredMailSender fills
 * the sender's place by logging a warning instead of mailing.
 */
#include "app/services/ErrorMailLogger.h"

#include "app/services/ErrorLogger.h"
#include "protocol/Errors.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrorMail, "quenrix.services.errormail")

namespace Quenrix {

namespace {

// Upper case without prefix or padding: 26 becomes "1A".
QString Hex(unsigned value)
{
    return QString::number(value, 16).toUpper();
}

} // namespace

void UnconfiguredMailSender::SendEmailErrorDesktop(const QString&, const QString& errorCode)
{
    qCWarning(lcErrorMail).noquote() << "Mail is not configured: the error report of " + name
                                            + " (error " + errorCode + ") was not mailed";
}

void UnconfiguredMailSender::SendEmail(const QString&, const QString&, bool)
{
    const QString message = QStringLiteral("Mail is not configured: the result mail was not sent");
    qCWarning(lcErrorMail).noquote() << message;
    // The callback runs before SendEmail returns, so a caller must set its own state first. An
    // empty std::function would throw if called.
    if (finished)
        finished(false, message);
}

// The sender and the log are kept as references and must outlive this object.
ErrorMailLogger::ErrorMailLogger(IMailSender& sender, const ErrorLogger& errorLog,
                                 Context errorContext)
    : mail(sender), log(errorLog), context(std::move(errorContext))
{
}

// The number bases are mixed: battery charge, cntPoints and firmware are decimal, while the other
// status numbers are hex without a prefix. A uTemp of 37 therefore reads "25".
QString ErrorMailLogger::ErrorReport(const SDeviceStatus& s, const CompletedTests& test,
                                     const QString& manufacturer, const QString& tagText,
                                     const QString& applicationVersion, int firmware)
{
    QString report = QStringLiteral("\n*******\nGot error!\n");
    report += QStringLiteral("device id = ") + test.deviceID + QLatin1Char('\n');
    report += QStringLiteral("device # = ") + manufacturer + QLatin1Char('\n');
    report += QStringLiteral("deviceStatus.uPercentBatteryCharge = ")
              + QString::number(s.uPercentBatteryCharge) + QLatin1Char('\n');
    report +=
        QStringLiteral("deviceStatus.uSecFromStart = ") + Hex(s.uSecFromStart) + QLatin1Char('\n');
    report += QStringLiteral("deviceStatus.uTemp = ") + Hex(s.uTemp) + QLatin1Char('\n');
    report += QStringLiteral("deviceStatus.uLastError = ") + Hex(s.uLastError) + QLatin1Char('\n');
    report += QStringLiteral("Error tag =") + tagText + QLatin1Char('\n');
    report += QStringLiteral("deviceStatus.uCntErrors=") + Hex(s.uCntErrors) + QLatin1Char('\n');
    report += QStringLiteral("cntPoints=") + QString::number(test.cntPoints) + QLatin1Char('\n');
    report += QStringLiteral("Application.version = ") + applicationVersion + QLatin1Char('\n');
    report += QStringLiteral("Fimware = ") + QString::number(firmware);
    return report;
}

bool ErrorMailLogger::SendError(const SDeviceStatus& deviceStatus, const CompletedTests& test,
                                const QString& uid)
{
    // Checked before anything is sent or written, so a false result leaves no trace beyond the
    // warning. A missing callback counts as an unknown version.
    const std::optional<int> firmware = context.firmware ? context.firmware(uid) : std::nullopt;
    if (!firmware) {
        qCWarning(lcErrorMail).noquote()
            << "No firmware version known for " + uid + ": error report not sent";
        return false;
    }
    // Without a callback the uid stands in for the manufacturer name.
    const QString manufacturer = context.manufacturerName ? context.manufacturerName(uid) : uid;
    const QString tag = QString::fromStdString(Errors::GetTag(deviceStatus.uLastError));
    // The raw tag comes first and its translation second; without a translator the tag appears
    // twice.
    const QString tagText =
        tag + QLatin1Char(' ') + (context.translate ? context.translate(tag) : tag);
    const QString report = ErrorReport(deviceStatus, test, manufacturer, tagText,
                                       context.applicationVersion, *firmware);
    // The name applies to the mails that follow, so it must be set before sending, or the report
    // would go out under the previous device.
    mail.SetDeviceName(manufacturer);
    mail.SendEmailErrorDesktop(report, Hex(deviceStatus.uLastError));
    log.LogData(report);
    return true;
}

} // namespace Quenrix
