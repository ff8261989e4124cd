#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <optional>

// The report of a device error: mailed to the service mailbox and appended to the daily
// error log. The mail transport is an interface; until one is configured the report is only
// logged, with a note that mail is not configured.
namespace Quenrix {

class ErrorLogger;

class IMailSender {
public:
    // What a result mail to the service mailbox carries besides its files.
    struct ResultFields {
        QString timestamp; // the report's time text
        QString location;  // the device's location text, "" when unknown
        QString firmware;  // the device's firmware version, "" when unknown
    };
    // How a result mail ended: sent, failed at the server, or never composed or started.
    using Finished = std::function<void(bool sent, const QString& message)>;

    virtual ~IMailSender() = default;
    // The manufacturer identifier the next mails name as their device.
    virtual void SetDeviceName(const QString& deviceName) = 0;
    virtual void SetResultFields(const ResultFields& fields) = 0;
    // The result mail with up to two attached files (either may be "" or missing; the mail
    // still goes). Asynchronous; `finished` (below) runs on the UI thread once it has ended,
    // whether it was sent, failed, or could not be composed.
    virtual void SendEmail(const QString& fileName, const QString& fileName2, bool isCorporate) = 0;
    // The error report to the service mailbox; `errorCode` is the last error in upper-case
    // hex. Asynchronous; failures are the sender's to log.
    virtual void SendEmailErrorDesktop(const QString& text, const QString& errorCode) = 0;
    // Who hears the end of result mails (the details screen clears its report flag).
    virtual void SetFinished(Finished finished) = 0;
};

// Stands in while no mail account is configured: says so in the log, sends nothing, and ends
// every result mail at once as not sent.
class UnconfiguredMailSender final : public IMailSender {
public:
    void SetDeviceName(const QString& deviceName) override { name = deviceName; }
    void SetResultFields(const ResultFields&) override {}
    void SendEmail(const QString& fileName, const QString& fileName2, bool isCorporate) override;
    void SendEmailErrorDesktop(const QString& text, const QString& errorCode) override;
    void SetFinished(Finished callback) override { finished = std::move(callback); }

private:
    QString name;
    Finished finished;
};

class ErrorMailLogger {
public:
    struct Context {
        std::function<QString(const QString& uid)> manufacturerName; // the core's GetManuf
        // The device's firmware version, nullopt while unknown.
        std::function<std::optional<int>(const QString& uid)> firmware;
        // Localized text of a key (the error tags); identity until translations exist.
        std::function<QString(const QString& key)> translate;
        QString applicationVersion;
    };

    ErrorMailLogger(IMailSender& mail, const ErrorLogger& log, Context context);

    // Mails and logs the report of a device error. False (and nothing sent or logged) while
    // the device's firmware version is not known.
    bool SendError(const SDeviceStatus& deviceStatus, const CompletedTests& test,
                   const QString& uid);

    // The report's text.
    static QString ErrorReport(const SDeviceStatus& deviceStatus, const CompletedTests& test,
                               const QString& manufacturer, const QString& tagText,
                               const QString& applicationVersion, int firmware);

private:
    IMailSender& mail;
    const ErrorLogger& log;
    Context context;
};

} // namespace Quenrix
