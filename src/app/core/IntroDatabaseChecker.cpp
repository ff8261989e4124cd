/*
 * Polls the downloader's process-wide status from a named scheduler task and turns it into one
 * label key. Init clears the line and starts the watch, Tick maps the first settled status to a
 * key, and the tick after that ends the watch. Label changes all go through SetLabel, which keeps
 * key, version and reason in step and notifies the view.
 */
#include "app/core/IntroDatabaseChecker.h"

#include "app/services/JsonDownloader.h"
#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"

namespace Quenrix {

IntroDatabaseChecker::IntroDatabaseChecker(Scheduler& scheduler_, MainDataStorage& store_,
                                           QObject* parent)
    : QObject(parent), scheduler(scheduler_), store(store_)
{
}

IntroDatabaseChecker::~IntroDatabaseChecker()
{
    Deactivate();
}

void IntroDatabaseChecker::Init()
{
    qCInfo(lcCodes) << "Initing autoupdater module";
    SetLabel(QString());
    scheduler.Cancel(kWatchTask);
    // While there is no store instance, Init books itself again every 0.5 s and reads nothing from
    // `store`.
    if (MainDataStorage::Self() == nullptr) {
        scheduler.RunOnce(kInitTask, kInitRetrySeconds, [this] { Init(); });
        return;
    }
    if (store.basicParamsData.isAutoloadSuspended)
        return;
    // No watch is started here, so this text stays until the next Init.
    if (source && source->address.isEmpty()) {
        SetLabel(kNoAddress, store.basicCodes.version);
        return;
    }
    SetLabel(kConnecting);
    outcomeShown = false;
    scheduler.RunEvery(kWatchTask, kWatchPeriodSeconds, [this] { Tick(); });
}

void IntroDatabaseChecker::Deactivate()
{
    scheduler.Cancel(kInitTask);
    scheduler.Cancel(kWatchTask);
}

bool IntroDatabaseChecker::IsWatching() const
{
    return scheduler.IsScheduled(kWatchTask);
}

void IntroDatabaseChecker::Tick()
{
    // The outcome stays on screen for one more period before the watch ends.
    if (outcomeShown) {
        scheduler.Cancel(kWatchTask);
        return;
    }
    const int status = JsonDownloader::TransactStatus();
    if (status == JsonDownloader::Idle || status == JsonDownloader::Downloading)
        return;
    // Received alone does not tell success from refusal; the downloader's problem text does.
    // Without a downloader, Received always reads as kActual.
    const bool refused =
        status == JsonDownloader::Received && source && !source->Problem().isEmpty();
    const QString key = refused                              ? kRefused
                        : status == JsonDownloader::Received ? kActual
                        : status == JsonDownloader::Adopted  ? kUpdated
                                                             : kCantConnect;
    if (source)
        SetLabel(key, store.basicCodes.version, source->Problem());
    else
        SetLabel(key);
    outcomeShown = true;
}

void IntroDatabaseChecker::SetLabel(const QString& key, const QString& newVersion,
                                    const QString& newReason)
{
    // Callers may repeat a label freely, since an unchanged line sends no notification. A change
    // in version or reason alone does notify, with the same key.
    if (key == labelKey && newVersion == version && newReason == reason)
        return;
    labelKey = key;
    version = newVersion;
    reason = newReason;
    if (labelChanged)
        labelChanged(labelKey);
}

QString IntroDatabaseChecker::Text(const std::function<QString(const QString&)>& translate) const
{
    if (labelKey.isEmpty())
        return {};
    // Without a translator the keys themselves are shown.
    const auto tr = [&translate](const QString& key) { return translate ? translate(key) : key; };
    QString text = tr(labelKey);
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QStringLiteral(")");
    if (!version.isEmpty())
        text += QStringLiteral("  \u00b7  ") + tr(kVersion) + QLatin1Char(' ') + version;
    return text;
}

} // namespace Quenrix
