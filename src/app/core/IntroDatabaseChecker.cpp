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
    if (MainDataStorage::Self() == nullptr) {
        scheduler.RunOnce(kInitTask, kInitRetrySeconds, [this] { Init(); });
        return;
    }
    if (store.basicParamsData.isAutoloadSuspended)
        return;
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
    switch (JsonDownloader::TransactStatus()) {
    case JsonDownloader::Idle:
    case JsonDownloader::Downloading:
        return;
    case JsonDownloader::Received:
        SetLabel(kActual);
        break;
    case JsonDownloader::Adopted:
        SetLabel(kUpdated);
        break;
    default:
        SetLabel(kCantConnect);
        break;
    }
    outcomeShown = true;
}

void IntroDatabaseChecker::SetLabel(const QString& key)
{
    if (key == labelKey)
        return;
    labelKey = key;
    if (labelChanged)
        labelChanged(labelKey);
}

} // namespace Quenrix
