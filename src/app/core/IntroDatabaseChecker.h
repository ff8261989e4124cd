#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The start screen's code-table line: says that the table is being fetched, then how the
// download ended (JsonDownloader's process-wide status). Publishes a localization key, and,
// given the downloader, the version of the table in use and why a download failed; the view
// translates it. UI thread only.
namespace Quenrix {

class JsonDownloader;
class MainDataStorage;
class Scheduler;

class IntroDatabaseChecker final : public QObject {
public:
    static inline const QString kConnecting = QStringLiteral("database connecting");
    static inline const QString kActual = QStringLiteral("database is actual");
    static inline const QString kUpdated = QStringLiteral("database updated");
    static inline const QString kCantConnect = QStringLiteral("database cant connect");
    // A table arrived but was not usable or was refused: the server answered, the stored
    // codes stay in use.
    static inline const QString kRefused = QStringLiteral("database refused");
    static inline const QString kNoAddress = QStringLiteral("database no address");
    static inline const QString kVersion = QStringLiteral("database version");

    static inline const QString kInitTask = QStringLiteral("IntroDatabaseChecker.init");
    static inline const QString kWatchTask = QStringLiteral("IntroDatabaseChecker.watch");
    static constexpr double kInitRetrySeconds = 0.5;
    static constexpr double kWatchPeriodSeconds = 0.2;

    // `store` may be constructed but not initialised yet (Init waits for it).
    IntroDatabaseChecker(Scheduler& scheduler, MainDataStorage& store, QObject* parent = nullptr);
    ~IntroDatabaseChecker() override;
    IntroDatabaseChecker(const IntroDatabaseChecker&) = delete;
    IntroDatabaseChecker& operator=(const IntroDatabaseChecker&) = delete;

    // The download the line tells of: with it, a missing address is said at once (nothing is
    // downloaded) and the outcome carries the table's version and the download's problem.
    void SetDownloader(const JsonDownloader* downloader) { source = downloader; }

    // The element is shown: clears the label and, unless the update is suspended, watches.
    void Init();
    // The element is hidden: nothing more is watched or retried.
    void Deactivate();

    // The label's localization key; empty: no text.
    const QString& LabelKey() const { return labelKey; }
    // With a downloader, once the outcome is known: the version of the table in use, and why
    // the download failed or its table was not taken ("" when nothing went wrong).
    const QString& Version() const { return version; }
    const QString& Reason() const { return reason; }
    // The line as shown: the key's text, the reason in brackets, then the version.
    QString Text(const std::function<QString(const QString&)>& translate) const;
    bool IsWatching() const;

    // Told the new key whenever the line changes.
    std::function<void(const QString&)> labelChanged;

private:
    void SetLabel(const QString& key, const QString& newVersion = {},
                  const QString& newReason = {});
    void Tick();

    Scheduler& scheduler;
    MainDataStorage& store;
    const JsonDownloader* source = nullptr;
    QString labelKey;
    QString version;
    QString reason;
    bool outcomeShown = false;
};

} // namespace Quenrix
