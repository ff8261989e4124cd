#pragma once

#include "app/services/ErrorMailLogger.h"
#include "records/SiteSettings.h"
#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Result mails and device error reports over SMTP (libcurl): STARTTLS is required and the
// server's certificate is checked against the platform's store, or against the site's own
// CA file. Messages are composed on the UI thread (attachments are read then) and handed to
// one worker thread that sends them one after another, so a slow or dead server never blocks
// the screens and mails leave in the order they were asked for. Every end of a result mail -
// sent, refused, or never composed - reaches `finished` on the UI thread, on a later turn of
// the Scheduler than the call that started it.
//
// Threads: construct, call and destroy on the UI thread. The worker touches only its queues
// (under its mutex) and curl and logs nothing itself; while mails are under way the UI thread
// collects the ended ones every 50 ms through the Scheduler (the hand-over the cluster updater
// uses too: nothing of Qt crosses threads) and logs them. The destructor stops the worker
// (flag, wake, join), cancelling the mail in flight and dropping queued ones ("Message sent
// Send canceled.") without calling `finished`.
namespace Quenrix {

class Scheduler;

class MailSender final : public IMailSender {
public:
    struct Context {
        QString productWord = QStringLiteral("Quenrix");
        QString applicationVersion;
        QString modelName = DefaultModelName(); // the machine named in service mails
        // The logged-in user, whose doctor's and own addresses get corporate mails.
        std::function<UserPtr()> currentUser;
        // Wall-clock Unix seconds for the Date header.
        std::function<double()> unixNow;
        long connectTimeoutSeconds = 20;
        long transferTimeoutSeconds = 300;
    };

    // A message as composed on the UI thread, with its files already read.
    struct Attachment {
        QString name; // file name without folder
        QByteArray data;
        QByteArray disposition; // the whole Content-Disposition header
    };
    struct Message {
        QString fromName;
        QStringList to;
        QString subject;
        QString body;
        std::vector<Attachment> attachments;
        bool isResult = false; // result mails end through `finished`
        QString problem;       // why it cannot be composed, "" when it can
    };

    MailSender(Scheduler& scheduler, MailSettings account, Context context);
    ~MailSender() override;
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // The machine's name in service mails on a desktop: the operating system's name and the
    // processor architecture ("Debian GNU/Linux 12 (bookworm) x86_64").
    static QString DefaultModelName();
    // A header text as RFC 2047 encoded words when it is not plain ASCII; control characters
    // become spaces either way, so no outside text can add a header line.
    static QByteArray EncodeHeaderText(const QString& text);

    void SetDeviceName(const QString& deviceName) override;
    void SetResultFields(const ResultFields& fields) override;
    void SendEmail(const QString& fileName, const QString& fileName2, bool isCorporate) override;
    void SendEmailErrorDesktop(const QString& text, const QString& errorCode) override;
    void SetFinished(Finished callback) override;

    // Mails waiting or being sent (UI thread).
    int Pending() const { return pending; }

private:
    struct Worker;

    // Adds the file to the mail; logs and leaves it out when it cannot be read.
    void AttachData(const QString& fileName, Message& mail) const;
    // Checks and queues the message; a mail that cannot go is logged and, for a result mail,
    // ended through `finished` (on a later turn of the Scheduler, like every other end).
    void Send(Message mail);
    // Ends what has ended (UI thread); stops looking once nothing is under way.
    void Collect();
    void Watch();
    // SendCompletedCallback of the worker's result, on the UI thread.
    void SendCompletedCallback(bool isResult, bool cancelled, const QString& error);
    void Finish(bool sent, const QString& message);
    // The error text with the password (and its encodings) blotted out.
    QString Scrub(QString text) const;

    Scheduler& scheduler;
    MailSettings account;
    Context context;
    QString collectTask;
    QString devicename;
    ResultFields fields;
    QString _filename;
    Finished finished;
    int pending = 0;
    std::deque<QString> notComposed; // result mails that could not go, to be ended
    std::unique_ptr<Worker> worker;
    static inline int instances = 0; // names each sender's Scheduler task
};

// The sender the site's settings call for: a MailSender when [mail] names a host, a user and
// a password, otherwise the UnconfiguredMailSender (with the reason logged once).
std::unique_ptr<IMailSender> CreateMailSender(Scheduler& scheduler, const SiteSettings& settings,
                                              MailSender::Context context);

} // namespace Quenrix
