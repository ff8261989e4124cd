#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The code table's download and the start screen's line about it log here.
Q_DECLARE_LOGGING_CATEGORY(lcCodes)

// Downloads the test code table (codes.json) once per application start and adopts it when
// it is newer than the store's and fit for the parser. Only https is fetched, with the
// platform's certificate checks; plain http only from this computer (loopback), for tests.
// A redirect is checked like the first address before it is followed. The download ends
// after 30 s without data and, however steadily data trickles in, after deadlineSeconds on
// the scheduler's clock. Addresses are logged and reported with any password shown as "***".
// The outcome is published in a process-wide status the start screen watches. UI thread
// only; the download runs on the Qt event loop.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

class JsonDownloader final : public QObject {
public:
    // The process-wide download status.
    enum Status : int {
        Idle = 0,        // not started
        Downloading = 1, // the request is on its way
        Received = 2,    // a table arrived; the store's table stays
        Failed = 3,      // no table arrived
        Adopted = 4,     // a newer table was adopted and saved
    };

    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;
    // Without any data for this long, the download fails.
    static constexpr int kTransferTimeoutMs = 30'000;
    static constexpr double kDeadlineSeconds = 60.0;
    static constexpr int kMaxRedirects = 5;

    // `store` may be constructed but not initialised yet (DownloadData waits for it).
    // `network`: nullptr makes the downloader its own.
    JsonDownloader(Scheduler& scheduler, MainDataStorage& store, QNetworkAccessManager* network,
                   QUrl address, QObject* parent = nullptr);
    ~JsonDownloader() override;
    JsonDownloader(const JsonDownloader&) = delete;
    JsonDownloader& operator=(const JsonDownloader&) = delete;

    static int TransactStatus() { return transactStatus; }
    // Tests only: the process starts over, or stands where a download would have left it.
    static void ResetTransactStatus(Status status = Idle) { transactStatus = status; }

    // The store's current table.
    const JsonWizardCoder& GetData() const;

    // The application's start: waits (0.3 s steps) for the store to be initialised, then
    // downloads unless the operator suspended the automatic update.
    void DownloadData();
    // Downloads now, whatever isAutoloadSuspended says (the explicit command).
    void StartDownload();
    bool IsDownloading() const { return reply != nullptr; }
    // Why the last download did not adopt a table (or could not save it); empty otherwise.
    const QString& Problem() const { return problem; }

    // The address as messages show it: "https://user:***@host/path" for one with a password.
    static QString Shown(const QUrl& url);
    // `text` with the credentials of `url`, and any other "scheme://user:password@" in it,
    // shown as Shown() shows them.
    static QString Redacted(const QString& text, const QUrl& url);

    // Empty: no address configured.
    QUrl address;
    // The whole download, redirects included, must end within this time from its start.
    double deadlineSeconds = kDeadlineSeconds;
    // Told every table that was downloaded and parsed, before the versions are compared.
    std::function<void(const JsonWizardCoder&)> transactCompleted;
    // Told when a download has ended, however it ended (possibly from StartDownload itself).
    std::function<void()> finished;
    // The last table downloaded and parsed.
    JsonWizardCoder json;

    static inline const QString kRetryTask = QStringLiteral("JsonDownloader.retry");
    static inline const QString kDeadlineTask = QStringLiteral("JsonDownloader.deadline");

private:
    void OnRedirected(QNetworkReply* from, const QUrl& target);
    void OnDeadline();
    void OnReplyFinished();
    void Adopt();
    void End(Status status, const QString& why);

    Scheduler& scheduler;
    MainDataStorage& store;
    QNetworkAccessManager* network;
    QNetworkReply* reply = nullptr;
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    int redirects = 0;
    QString refusedRedirect;
    QString problem;

    static inline int transactStatus = Idle;
};

} // namespace Quenrix
