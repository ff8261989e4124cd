#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The start screen's code-table line: says that the table is being fetched, then how the
// download ended (JsonDownloader's process-wide status). Publishes a localization key; the
// view translates it. UI thread only.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

class IntroDatabaseChecker final : public QObject {
public:
    static inline const QString kConnecting = QStringLiteral("database connecting");
    static inline const QString kActual = QStringLiteral("database is actual");
    static inline const QString kUpdated = QStringLiteral("database updated");
    static inline const QString kCantConnect = QStringLiteral("database cant connect");

    static inline const QString kInitTask = QStringLiteral("IntroDatabaseChecker.init");
    static inline const QString kWatchTask = QStringLiteral("IntroDatabaseChecker.watch");
    static constexpr double kInitRetrySeconds = 0.5;
    static constexpr double kWatchPeriodSeconds = 0.2;

    // `store` may be constructed but not initialised yet (Init waits for it).
    IntroDatabaseChecker(Scheduler& scheduler, MainDataStorage& store, QObject* parent = nullptr);
    ~IntroDatabaseChecker() override;
    IntroDatabaseChecker(const IntroDatabaseChecker&) = delete;
    IntroDatabaseChecker& operator=(const IntroDatabaseChecker&) = delete;

    // The element is shown: clears the label and, unless the update is suspended, watches.
    void Init();
    // The element is hidden: nothing more is watched or retried.
    void Deactivate();

    // The label's localization key; empty: no text.
    const QString& LabelKey() const { return labelKey; }
    bool IsWatching() const;

    // Told the new key whenever it changes.
    std::function<void(const QString&)> labelChanged;

private:
    void SetLabel(const QString& key);
    void Tick();

    Scheduler& scheduler;
    MainDataStorage& store;
    QString labelKey;
    bool outcomeShown = false;
};

} // namespace Quenrix
