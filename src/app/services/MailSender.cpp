/*
 * Builds plain-text mails with attachments on the UI thread and sends them one at a time over SMTP
 * from a worker thread. SendEmail and SendEmailErrorDesktop fill a Message, Send checks it and
 * turns it into a self-contained Job, and the Worker runs each Job through a curl multi handle and
 * queues a Result. A repeating Scheduler task takes the results back on the UI thread, logs them
 * and calls `finished` for result mails. `pending` counts the mails still to be ended and keeps
 * that task alive. The destructor must stop the worker before it reads the last results and counts
 * what was dropped.
 */
#include "app/services/MailSender.h"

#include "app/services/Curl.h"

#include "app/services/Scheduler.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QUuid>

#include <curl/curl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

Q_LOGGING_CATEGORY(lcMail, "quenrix.services.mail")

namespace Quenrix {

namespace {

// The user state the completion lines name, as the log readers know them.
const QString kToken = QStringLiteral("Message sent");
// The trailing space matters: service mails append the location directly to this text.
const QString kBody = QStringLiteral("The result is in the attached files. ");
// How often the UI thread looks for ended mails while some are under way.
constexpr double kCollectPeriodSeconds = 0.05;

// Plain ASCII addresses without anything that could end the SMTP command or the header.
bool IsAddress(const QString& address)
{
    // There must be exactly one '@' with text on both sides. "a@b" passes (position 1, size 3),
    // "@b" fails at position 0, "a@" fails because the '@' is the last character, and "a@b@c"
    // fails on the second search.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u >= 0x7f || QStringLiteral("<>()[],;:\"\\").contains(c))
            return false;
    }
    return true;
}

// Accepts only letters, digits, '.', '-' and ':', so the host cannot bring a path, a user part or
// a query into the smtp URL. The colon admits IPv6 addresses, which Send puts in brackets.
bool IsHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                        || u == '.' || u == '-' || u == ':';
        if (!ok)
            return false;
    }
    return true;
}

// True for an empty text, and for control characters too; callers that write headers run
// WithoutControls first.
bool IsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Replaces character for character, so the length stays the same and a CR LF pair becomes two
// spaces. Characters above 0x7f pass unchanged.
QString WithoutControls(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text;
}

// A display name: quoted when ASCII, encoded words otherwise.
QByteArray DisplayName(const QString& name)
{
    const QString clean = WithoutControls(name);
    if (!IsAscii(clean))
        return MailSender::EncodeHeaderText(clean);
    // Quotes and backslashes are escaped, so A "B" becomes "A \"B\"" and the quoted string cannot
    // end early. The narrowing to char below loses nothing, because non-ASCII names have already
    // returned.
    QByteArray quoted = "\"";
    for (const QChar c : clean) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += static_cast<char>(c.unicode());
    }
    return quoted + '"';
}

QByteArray Rfc2822Date(const QDateTime& time)
{
    // Qt writes this format with English month names whatever the locale, so the Latin-1
    // conversion loses nothing.
    return time.toString(Qt::RFC2822Date).toLatin1();
}

// Content-Disposition of an attachment: its name (RFC 2231 when not ASCII) and the file's
// dates (RFC 2183) where the file system knows them.
QByteArray Disposition(const QFileInfo& info)
{
    // A file name may legally hold line breaks, which would otherwise start a new header line.
    // Names with quotes or backslashes take the percent-encoded form as well, which avoids
    // escaping them: "é.pdf" becomes filename*=UTF-8''%C3%A9.pdf.
    const QString name = WithoutControls(info.fileName());
    QByteArray header = "Content-Disposition: attachment; ";
    if (IsAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
        header += "filename=\"" + name.toLatin1() + '"';
    else
        header += "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
    const std::pair<const char*, QDateTime> dates[] = {
        {"creation-date", info.birthTime()},
        {"modification-date", info.lastModified()},
        {"read-date", info.lastRead()},
    };
    // A date the file system cannot supply, often the creation time, is invalid and its parameter
    // is left out.
    for (const auto& [parameter, time] : dates)
        if (time.isValid())
            header += QByteArray("; ") + parameter + "=\"" + Rfc2822Date(time) + '"';
    return header;
}

QByteArray WithCrLf(const QString& text)
{
    // CR LF is first reduced to LF, so that line ends which are already right do not become CR CR
    // LF: "a\r\nb\nc" ends as "a\r\nb\r\nc".
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return normalized.toUtf8();
}

} // namespace

// The sending thread and its queues. `queue`, `results`, `sockets`, `stopping` and
// `cancelledInFlight` are guarded by `mutex`; `multi` and the transfer are the thread's alone
// (curl_multi_wakeup is thread-safe), until Stop() has joined it.
struct MailSender::Worker {
    // Everything one mail needs, held by value, so the worker reads neither the sender's settings
    // nor any file. Send has checked the addresses before they get here.
    struct Job {
        QByteArray url;
        QByteArray user, password, caFile;
        QByteArray from;
        std::vector<QByteArray> recipients;
        std::vector<QByteArray> headers;
        QByteArray body;
        std::vector<Attachment> attachments;
        long connectTimeout = 20;
        long transferTimeout = 300;
        bool isResult = false;
    };
    // `isResult` is carried over from the Job, because by the time the UI thread sees the outcome
    // it has nothing else to tell a result mail from an error report.
    struct Result {
        bool isResult = false;
        bool ok = false;
        QString error;
    };

    Worker()
    {
        // Created before the thread starts, which then uses it without a lock. If this fails the
        // thread still runs, and Transfer ends each mail with an error.
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }
    ~Worker() { Stop(); }

    // Flag, wake (the queue's wait and curl's poll), join. Idempotent.
    void Stop()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            // curl waits for a server's answer in places no wake reaches (the QUIT it says when
            // a session is cut short, the TLS handshake); a shut socket ends those waits.
            for (const curl_socket_t socket : sockets)
                shutdown(socket, SHUT_RDWR);
        }
        // Both waits need a wake: the condition variable when the worker is idle, curl's poll when
        // a mail is under way. The flag is already set under the mutex, so the worker cannot go
        // back to waiting for a job without seeing it.
        wake.notify_all();
        if (multi)
            curl_multi_wakeup(multi);
        if (thread.joinable())
            thread.join();
        // Only after the join, as the multi handle belongs to the thread until then. The mutex
        // must not be held here, because closing a leftover connection may call CloseSocket, which
        // locks it.
        if (multi)
            curl_multi_cleanup(multi);
        multi = nullptr;
    }

    // Jobs leave in the order they are posted. The lock is released before the notification, so
    // the woken thread can take the mutex at once.
    void Post(Job job)
    {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        wake.notify_all();
    }

    // The mails that have ended since the last call (UI thread).
    std::deque<Result> TakeResults()
    {
        // Swaps the whole queue out under the lock, so the caller logs and runs callbacks without
        // holding up the worker.
        const std::lock_guard lock(mutex);
        return std::exchange(results, {});
    }

    // After Stop(): the mails that never ended.
    int Dropped()
    {
        // A job being sent has already left `queue`, so it is added through `cancelledInFlight`:
        // two waiting mails and one cut short give 3.
        const std::lock_guard lock(mutex);
        return static_cast<int>(queue.size()) + (cancelledInFlight ? 1 : 0);
    }

private:
    void Run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                // Tested before the queue is touched, so on a stop the waiting jobs stay where
                // Dropped() can count them.
                if (stopping)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            // The transfer runs without the mutex, so Post and TakeResults on the UI thread never
            // wait for the network.
            QString error;
            const std::optional<bool> ok = Transfer(job, &error);
            if (!ok) {
                const std::lock_guard lock(mutex);
                cancelledInFlight = true;
                return;
            }
            const std::lock_guard lock(mutex);
            results.push_back({job.isResult, *ok, error});
        }
    }

    // True when the server took the message, false with the error, nullopt when stopped.
    std::optional<bool> Transfer(const Job& job, QString* error)
    {
        if (!multi) {
            *error = QStringLiteral("cannot start the mail transfer");
            return false;
        }
        CURL* easy = curl_easy_init();
        if (!easy) {
            *error = QStringLiteral("cannot start the mail transfer");
            return false;
        }
        // The error buffer, the recipient list and the header list must outlive the easy handle,
        // since curl keeps pointers to them instead of copies. `built` remembers the first
        // failure: later steps are then skipped through the && chains, and one check before the
        // transfer covers them all.
        char errorBuffer[CURL_ERROR_SIZE] = {};
        CurlSList recipients, headers;
        bool built = true;
        for (const QByteArray& to : job.recipients)
            built = built && recipients.Append("<" + to + ">");
        for (const QByteArray& header : job.headers)
            built = built && headers.Append(header);

        curl_mime* mime = curl_mime_init(easy);
        // Not listed by curl as its own: the 0 passed to curl_mime_headers leaves the lists with
        // the caller, so they are kept here until the mime tree has been freed at the end.
        std::vector<std::unique_ptr<CurlSList>> partHeaders;
        curl_mimepart* text = curl_mime_addpart(mime);
        built = built && text
                && curl_mime_data(text, job.body.constData(), static_cast<size_t>(job.body.size()))
                       == CURLE_OK
                && curl_mime_type(text, "text/plain; charset=UTF-8") == CURLE_OK
                && curl_mime_encoder(text, "quoted-printable") == CURLE_OK;
        for (const Attachment& file : job.attachments) {
            curl_mimepart* part = curl_mime_addpart(mime);
            auto disposition = std::make_unique<CurlSList>();
            built = built && part && disposition->Append(file.disposition)
                    && curl_mime_data(part, file.data.constData(),
                                      static_cast<size_t>(file.data.size()))
                           == CURLE_OK
                    && curl_mime_type(part, "application/octet-stream") == CURLE_OK
                    && curl_mime_encoder(part, "base64") == CURLE_OK
                    && curl_mime_headers(part, disposition->list, 0) == CURLE_OK;
            partHeaders.push_back(std::move(disposition));
        }

        // curl_easy_setopt is variadic, so the exact type of `value` reaches curl. Numeric options
        // must be passed as long (1L, not 1), which is why CURLUSESSL_ALL is cast.
        const auto set = [&](CURLoption option, auto value) {
            built = built && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, job.url.constData());
        set(CURLOPT_PROTOCOLS_STR, "smtp");
        // Never in the clear, never to a server whose certificate does not check out.
        set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        // Without a CA file the option is left alone and curl's default certificate store applies.
        if (!job.caFile.isEmpty())
            set(CURLOPT_CAINFO, job.caFile.constData());
        set(CURLOPT_USERNAME, job.user.constData());
        set(CURLOPT_PASSWORD, job.password.constData());
        set(CURLOPT_MAIL_FROM, job.from.constData());
        set(CURLOPT_MAIL_RCPT, recipients.list);
        set(CURLOPT_HTTPHEADER, headers.list);
        set(CURLOPT_MIMEPOST, mime);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
        set(CURLOPT_TIMEOUT, job.transferTimeout);
        set(CURLOPT_ERRORBUFFER, errorBuffer);
        // One connection per mail, closed when it is done; its sockets are known for Stop().
        set(CURLOPT_FORBID_REUSE, 1L);
        set(CURLOPT_OPENSOCKETFUNCTION, &Worker::OpenSocket);
        set(CURLOPT_OPENSOCKETDATA, this);
        set(CURLOPT_CLOSESOCKETFUNCTION, &Worker::CloseSocket);
        set(CURLOPT_CLOSESOCKETDATA, this);

        // Starts as a failure, so the error branches below only have to set the text.
        std::optional<bool> result = false;
        if (!built) {
            *error = QStringLiteral("the message could not be composed");
        } else if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            *error = QStringLiteral("cannot start the mail transfer");
        } else {
            CURLcode code = CURLE_OK;
            bool ended = false;
            // Each round lets curl do what it can, collects a finished transfer, then sleeps until
            // there is socket activity, a wake from Stop() or a second has passed. A failing
            // perform, or no running transfer without a DONE message, leaves `ended` false and is
            // reported as an unexpected stop.
            for (;;) {
                int running = 0;
                if (curl_multi_perform(multi, &running) != CURLM_OK)
                    break;
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                    if (message->msg == CURLMSG_DONE) {
                        code = message->data.result;
                        ended = true;
                    }
                }
                if (ended || running == 0)
                    break;
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
                // Lives only to the end of the round. Held across curl_multi_perform it would
                // deadlock, because OpenSocket and CloseSocket lock the same non-recursive mutex
                // from inside that call.
                const std::lock_guard lock(mutex);
                if (stopping)
                    break;
            }
            // The handle must leave the multi handle before curl_easy_cleanup.
            curl_multi_remove_handle(multi, easy);
            bool stopped = false;
            {
                // Read again because the loop can also end by itself while Stop() is running. A
                // message the server had already taken still counts as sent, even when stopping.
                const std::lock_guard lock(mutex);
                stopped = stopping;
            }
            // A transfer that fails once Stop() has shut its socket was cancelled, not refused.
            if (stopped && (!ended || code != CURLE_OK)) {
                result = std::nullopt;
            } else if (!ended) {
                *error = QStringLiteral("the mail transfer stopped unexpectedly");
            } else if (code == CURLE_OK) {
                result = true;
            } else {
                *error = QString::fromUtf8(curl_easy_strerror(code));
                // The buffer often holds more than the general text for the code, such as the
                // server's reply; it is appended only when it adds something.
                const QString detail = QString::fromUtf8(errorBuffer).trimmed();
                if (!detail.isEmpty() && detail != *error)
                    *error += QStringLiteral(": ") + detail;
            }
        }
        // The easy handle goes first, as it still refers to the mime tree and the lists.
        curl_easy_cleanup(easy);
        curl_mime_free(mime);
        return result;
    }

    static curl_socket_t OpenSocket(void* worker, curlsocktype, curl_sockaddr* address)
    {
        // SOCK_CLOEXEC keeps the connection from being inherited by programs the application
        // starts.
        const curl_socket_t socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return socket;
        Worker& self = *static_cast<Worker*>(worker);
        // Registering the socket and testing `stopping` under one lock leaves no gap: either
        // Stop() finds the socket in the list, or it is shut down here.
        const std::lock_guard lock(self.mutex);
        self.sockets.push_back(socket);
        if (self.stopping)
            shutdown(socket, SHUT_RDWR);
        return socket;
    }
    static int CloseSocket(void* worker, curl_socket_t socket)
    {
        Worker& self = *static_cast<Worker*>(worker);
        {
            // Forgotten before it is closed. Once closed, the descriptor number can be reused, and
            // Stop() would shut down somebody else's socket.
            const std::lock_guard lock(self.mutex);
            std::erase(self.sockets, socket);
        }
        return ::close(socket);
    }

    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<curl_socket_t> sockets; // the open sockets of the transfer
    std::condition_variable wake;
    std::deque<Job> queue;
    std::deque<Result> results;
    // Never reset, so a stopped worker cannot be started again.
    bool stopping = false;
    bool cancelledInFlight = false;
    std::thread thread;
};

MailSender::MailSender(Scheduler& uiScheduler, MailSettings mailAccount, Context mailContext)
    : scheduler(uiScheduler), account(std::move(mailAccount)), context(std::move(mailContext)),
      collectTask(QStringLiteral("MailSender.collect.%1").arg(++instances))
{
    // Must come before the Worker, whose constructor already calls into curl. The scheduler is
    // held by reference and has to outlive this object.
    CurlGlobalInit();
    worker = std::make_unique<Worker>();
}

MailSender::~MailSender()
{
    // Nobody hears the end any more; the ends already reached are still logged, and so are
    // the mails that never went.
    finished = nullptr;
    scheduler.Cancel(collectTask);
    // Joined before Collect(), so that a mail ending at the last moment is still logged and
    // Dropped() gives the final count. The `notComposed` entries can be cleared because Send has
    // already logged their reasons.
    worker->Stop();
    notComposed.clear();
    Collect();
    for (int i = worker->Dropped(); i > 0; --i) {
        qCInfo(lcMail).noquote() << "SendCompletedCallback!";
        qCWarning(lcMail).noquote() << kToken + QStringLiteral(" Send canceled.");
    }
}

void MailSender::Collect()
{
    // Taken out first: `finished` may start the next mail.
    std::deque<QString> failed = std::exchange(notComposed, {});
    std::deque<Worker::Result> ended = worker->TakeResults();
    for (const QString& problem : failed)
        Finish(false, problem);
    for (const Worker::Result& result : ended)
        SendCompletedCallback(result.isResult, result.ok, result.error);
    // Tested after the callbacks, since one of them may have started a mail and raised `pending`
    // again; the task then keeps running.
    if (pending <= 0)
        scheduler.Cancel(collectTask);
}

void MailSender::Watch()
{
    // Restarting a running task is avoided, so a mail sent while others are under way shares their
    // collecting task.
    if (!scheduler.IsScheduled(collectTask))
        scheduler.RunEvery(collectTask, kCollectPeriodSeconds, [this] { Collect(); });
}

QString MailSender::DefaultModelName()
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

QByteArray MailSender::EncodeHeaderText(const QString& text)
{
    const QString clean = WithoutControls(text);
    if (IsAscii(clean))
        return clean.toLatin1();
    // Encoded words of at most 75 characters: 45 bytes of UTF-8 each, never splitting a
    // character.
    QByteArray encoded;
    // 45 bytes give 60 base64 characters, and with the 12 around them a word has 72. The chunk is
    // flushed before a character that would overflow it: 44 bytes plus a two-byte character would
    // make 46, so that character opens the next word.
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!encoded.isEmpty())
            encoded += ' ';
        encoded += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        // A surrogate pair is taken as one unit of two, since its halves cannot be converted to
        // UTF-8 separately.
        const qsizetype length = (clean.at(i).isHighSurrogate() && i + 1 < clean.size()) ? 2 : 1;
        const QByteArray bytes = clean.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return encoded;
}

void MailSender::SetDeviceName(const QString& deviceName)
{
    devicename = deviceName;
}

void MailSender::SetResultFields(const ResultFields& resultFields)
{
    // Used by result mails that are not corporate: the timestamp goes into the subject, the
    // location and firmware into the body. Mails already queued keep the earlier values.
    fields = resultFields;
}

void MailSender::SetFinished(Finished callback)
{
    // Looked up when a mail ends, not when it is sent, so mails already under way end through the
    // newest callback.
    finished = std::move(callback);
}

void MailSender::AttachData(const QString& fileName, Message& mail) const
{
    if (fileName.isEmpty()) {
        qCWarning(lcMail).noquote() << "zero file name";
        return;
    }
    const QFileInfo info(fileName);
    if (!info.exists()) {
        qCWarning(lcMail).noquote() << fileName + " File doesn't exists";
        return;
    }
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMail).noquote() << "Filename = " + fileName + " tried to attach but failed";
        return;
    }
    Attachment attachment;
    attachment.name = info.fileName();
    attachment.data = file.readAll();
    // readAll returns what it got before an error, so this check keeps a truncated file out of the
    // mail.
    if (file.error() != QFileDevice::NoError) {
        qCWarning(lcMail).noquote() << "Filename = " + fileName + " tried to attach but failed";
        return;
    }
    attachment.disposition = Disposition(info);
    mail.attachments.push_back(std::move(attachment));
}

void MailSender::SendEmail(const QString& fileName, const QString& fileName2, bool isCorporate)
{
    Message mail;
    mail.isResult = true;
    if (isCorporate) {
        // A missing `currentUser` function counts as nobody logged in. The problems found here are
        // not reported at once; Send logs them and ends the mail like any other that cannot go.
        const UserPtr user = context.currentUser ? context.currentUser() : nullptr;
        if (!user)
            mail.problem = QStringLiteral("no user is logged in to send a corporate mail to");
        else if (user->doctors_email.trimmed().isEmpty())
            mail.problem = QStringLiteral("the user ") + user->username
                           + QStringLiteral(" has no doctor's e-mail address");
        else if (user->email.trimmed().isEmpty())
            mail.problem = QStringLiteral("the user ") + user->username
                           + QStringLiteral(" has no e-mail address");
        else
            mail.to << user->doctors_email.trimmed() << user->email.trimmed();
        mail.fromName = context.productWord;
        mail.subject = context.productWord + QStringLiteral(" test result");
        mail.body = kBody;
    } else {
        mail.to << account.resultsMailbox;
        mail.fromName = context.productWord + QLatin1Char(' ') + devicename;
        mail.subject = context.productWord + QStringLiteral(" test result") + QLatin1Char(' ')
                       + fields.timestamp;
        // With location "Lab", version "2.0", model "M" and firmware "7" the body ends in "Lab
        // V2.0 M 7".
        mail.body = kBody + fields.location + QStringLiteral(" V") + context.applicationVersion
                    + QLatin1Char(' ') + context.modelName + QLatin1Char(' ') + fields.firmware;
    }
    _filename = fileName;
    AttachData(fileName, mail);
    AttachData(fileName2, mail);
    Send(std::move(mail));
}

void MailSender::SendEmailErrorDesktop(const QString& text, const QString& errorCode)
{
    // `isResult` stays false, so the outcome of an error report is logged but never reaches
    // `finished`.
    Message mail;
    mail.to << account.resultsMailbox;
    mail.fromName = context.productWord + QStringLiteral("# ") + devicename;
    mail.subject = context.productWord + QStringLiteral(" #") + devicename
                   + QStringLiteral(" ERROR # ") + errorCode;
    mail.body = text;
    Send(std::move(mail));
}

void MailSender::Send(Message mail)
{
    QString problem = mail.problem;
    // A null QString equals an empty one, so this finds an unset results mailbox among the
    // recipients and names the setting, where the loop below would only say that an address is
    // empty. The first problem found is kept.
    if (problem.isEmpty() && mail.to.contains(QString()) && account.resultsMailbox.isEmpty())
        problem = QStringLiteral("no results mailbox is configured (mail/resultsMailbox)");
    if (problem.isEmpty() && !IsHost(account.host))
        problem = QStringLiteral("the mail host is not a host name: ") + account.host;
    else if (problem.isEmpty() && !IsAddress(account.user))
        problem = QStringLiteral("the sender account is not an e-mail address: ") + account.user;
    for (qsizetype i = 0; problem.isEmpty() && i < mail.to.size(); ++i) {
        const QString& to = mail.to.at(i);
        if (to.isEmpty())
            problem = QStringLiteral("a recipient's e-mail address is empty");
        else if (!IsAddress(to))
            problem = QStringLiteral("not a usable e-mail address: ") + WithoutControls(to);
    }
    if (!problem.isEmpty()) {
        qCWarning(lcMail).noquote() << "Mail not sent: " + problem;
        // Counted as pending so that the collecting task runs and Finish has something to take off
        // again. An error report ends here with the log line alone.
        if (mail.isResult) {
            ++pending;
            notComposed.push_back(problem);
            Watch();
        }
        return;
    }

    Worker::Job job;
    const QString host = account.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + account.host + QLatin1Char(']')
                             : account.host;
    job.url = "smtp://" + host.toLatin1() + ':' + QByteArray::number(account.port);
    job.user = account.user.toUtf8();
    job.password = account.password.toUtf8();
    job.caFile = account.caFile.toLocal8Bit();
    job.from = "<" + account.user.toLatin1() + ">";
    for (const QString& to : mail.to)
        job.recipients.push_back(to.toLatin1());
    const double unix = context.unixNow ? context.unixNow()
                                        : static_cast<double>(QDateTime::currentSecsSinceEpoch());
    // `unix` is in seconds and may have a fraction; 1.5 becomes 1500 ms.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unix * 1000.0));
    const QByteArray domain =
        account.user.mid(account.user.indexOf(QLatin1Char('@')) + 1).toLatin1();
    job.headers = {
        "Date: " + Rfc2822Date(date),
        "From: " + DisplayName(mail.fromName) + " <" + account.user.toLatin1() + ">",
        "To: " + mail.to.join(QStringLiteral(", ")).toLatin1(),
        "Subject: " + EncodeHeaderText(mail.subject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain
            + ">",
    };
    job.body = WithCrLf(mail.body);
    job.attachments = std::move(mail.attachments);
    job.connectTimeout = context.connectTimeoutSeconds;
    job.transferTimeout = context.transferTimeoutSeconds;
    job.isResult = mail.isResult;
    // Each posted job produces one Result, and its collection lowers the count again.
    ++pending;
    qCInfo(lcMail).noquote() << "Sending mail async";
    worker->Post(std::move(job));
    Watch();
}

void MailSender::SendCompletedCallback(bool isResult, bool ok, const QString& error)
{
    qCInfo(lcMail).noquote() << "SendCompletedCallback!";
    const QString message =
        ok ? QStringLiteral("Message sent.")
           : QStringLiteral("error sending mail! ") + kToken + QLatin1Char(' ') + Scrub(error);
    if (ok)
        qCInfo(lcMail).noquote() << message;
    else
        qCWarning(lcMail).noquote() << message;
    // A failed result mail passes on the bare error without the log line's prefix. For other mails
    // only the count goes down, as Finish does for result mails.
    if (isResult)
        Finish(ok, ok ? message : Scrub(error));
    else
        --pending;
}

void MailSender::Finish(bool sent, const QString& message)
{
    // Lowered before the callback, so Pending() called from within it no longer includes this
    // mail.
    --pending;
    if (finished)
        finished(sent, message);
}

QString MailSender::Scrub(QString text) const
{
    // An empty search text would match between all characters and fill the message with asterisks.
    if (account.password.isEmpty())
        return text;
    const QByteArray password = account.password.toUtf8();
    // The SMTP logins send the password in base64, alone or as NUL, user, NUL, password, and a
    // server's reply could echo either form. User "a@b" with password "pw" makes 7 bytes here.
    const QByteArray plain = QByteArray(1, '\0') + account.user.toUtf8() + '\0' + password;
    for (const QString& secret : {account.password, QString::fromLatin1(password.toBase64()),
                                  QString::fromLatin1(plain.toBase64())})
        text.replace(secret, QStringLiteral("***"));
    return text;
}

std::unique_ptr<IMailSender> CreateMailSender(Scheduler& scheduler, const SiteSettings& settings,
                                              MailSender::Context context)
{
    QString problem;
    std::optional<MailSettings> account = settings.Mail(&problem);
    if (!account) {
        qCInfo(lcMail).noquote() << "Mail is not configured (" + problem
                                        + "): result and error mails are not sent";
        return std::make_unique<UnconfiguredMailSender>();
    }
    return std::make_unique<MailSender>(scheduler, std::move(*account), std::move(context));
}

} // namespace Quenrix
