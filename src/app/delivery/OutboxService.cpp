/*
 * Runs the outbox on the UI thread, between the archive, the worker threads and the views. The
 * constructor turns the site settings into transports, Start opens the outbox, reconciles it with
 * the archive and starts the worker, and Archived adds each later test and wakes it. Results come
 * back through Collect, which logs and audits them and then tells the callbacks. A null `outbox`
 * means that delivery is not running: the calls then do nothing, return empty results or give a
 * reason, and `problem` keeps the text of a failed open.
 */
#include "app/delivery/OutboxService.h"

#include "app/services/Scheduler.h"
#include "records/SiteSettings.h"
#include "records/audit/AuditTrail.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLoggingCategory>

namespace Quenrix {

namespace {
Q_LOGGING_CATEGORY(lcOutbox, "quenrix.delivery.outbox")

QString AuditObject(const OutboxEntry& e)
{
    return QStringLiteral("test:") + e.test;
}

// The reason is left out when empty, so a Retry or Hold, which passes none, leaves no blank field
// in the trail.
QJsonObject AuditAfter(const OutboxEntry& e, const QString& reason)
{
    QJsonObject after{{QStringLiteral("destination"), DestinationName(e.destination)},
                      {QStringLiteral("messageId"), e.id},
                      {QStringLiteral("state"), StateName(e.state)}};
    if (!reason.isEmpty())
        after.insert(QStringLiteral("reason"), reason);
    return after;
}

// An administrator's Retry or Hold, with the state it changed.
void AuditManaged(const char* action, const std::optional<OutboxEntry>& was,
                  const std::optional<OutboxEntry>& is)
{
    // Either side is empty when the outbox gave no entry for the id; a change without both states
    // is not recorded.
    if (!was || !is)
        return;
    AuditTrail::Record(QString::fromLatin1(action), AuditObject(*is),
                       {{QStringLiteral("state"), StateName(was->state)}}, AuditAfter(*is, {}));
}
} // namespace

// The task name takes a number from the shared counter, so the first service cancels
// "outbox-collect-1" and a second one "outbox-collect-2", never each other's. The counter has no
// lock, so services must be made on one thread.
OutboxService::OutboxService(Scheduler& s, const SiteSettings& settings, QString folder)
    : scheduler(s), dataFolder(std::move(folder)),
      task(QStringLiteral("outbox-collect-%1").arg(++instances))
{
    // The transports run on the worker threads: the wall clock, never the Scheduler's.
    site = OutboxSiteOf(
        settings, [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; });
    // These lines are only logged. They do not go into `problem`, so a bad section does not turn
    // WorstState to Refused while another destination works.
    for (const QString& line : site.problems)
        qCWarning(lcOutbox).noquote() << "Destination not used:" << line;
}

OutboxService::~OutboxService()
{
    // The scheduled task holds `this` and the worker threads hold a reference to the outbox, so
    // both must end before the members go.
    Stop();
}

void OutboxService::Start(const std::vector<TestPtr>& archive, RendererSource renderer)
{
    // Stop keeps the outbox, so this also makes a Start after Stop do nothing.
    if (!Configured() || outbox)
        return;
    // Kept beyond this call so that Archived can ask again when no renderer can be had now.
    renderSource = std::move(renderer);
    Outbox::Options options;
    options.dataFolder = dataFolder;
    options.configured = site.configured;
    // The worker threads read the outbox's clock: the wall clock, not the Scheduler's (UI thread
    // only).
    auto box = std::make_unique<Outbox>(options);
    QString error;
    // The box stays local until it has opened, so the other methods never see a half-opened
    // outbox. The error is kept for the views and for the refusals of Retry and Hold.
    if (!box->Open(&error)) {
        problem = error;
        qCWarning(lcOutbox).noquote() << "Results are not delivered:" << error;
        return;
    }
    for (const QString& note : box->Notes())
        qCWarning(lcOutbox).noquote() << note;
    outbox = std::move(box);
    // A missing renderer does not stop the start: entries already in the outbox can still be sent,
    // and Reconcile gets an empty Renderer instead.
    if (renderSource)
        render = renderSource(&error);
    if (!render)
        qCWarning(lcOutbox).noquote() << "Messages cannot be made yet:" << error;
    // Done before the threads start, so that their first look at the queues finds the entries made
    // here.
    outbox->Reconcile(archive, render ? *render : Outbox::Renderer{});
    worker = std::make_unique<OutboxWorker>(*outbox, site.transports, OutboxWorker::Options{});
    worker->Start();
    scheduler.RunEvery(task, 1.0, [this] { Collect(); });
    if (onChanged)
        onChanged();
}

void OutboxService::Archived(const CompletedTests& test)
{
    if (!outbox)
        return;
    QString error;
    // Tried again for each archived test until it succeeds; after that the same renderer is
    // reused.
    if (!render && renderSource)
        render = renderSource(&error);
    if (!render) {
        qCWarning(lcOutbox).noquote() << "Not queued for delivery:" << error;
        return;
    }
    // A failed Add is logged but does not return: the entry is still queued in memory, so the
    // worker is woken for it all the same.
    if (!outbox->Add(test, *render, &error))
        qCWarning(lcOutbox).noquote() << "Queued for delivery in memory only:" << error;
    worker->Wake();
    if (onChanged)
        onChanged();
}

// The task goes first, then the worker is joined and dropped. The outbox stays, so Entries and
// Counts still answer afterwards. A second call finds no worker and does nothing more.
void OutboxService::Stop()
{
    scheduler.Cancel(task);
    if (worker)
        worker->Stop();
    worker.reset();
}

// Rights are checked before anything else, then whether there is an outbox. `error` must not be
// null, since the refusals write to it directly.
bool OutboxService::Retry(const QString& id, QString* error)
{
    if (!CanManage()) {
        *error = QStringLiteral("only an administrator may retry or hold a delivery");
        return false;
    }
    if (!outbox) {
        *error = problem.isEmpty() ? QStringLiteral("no destination is configured") : problem;
        return false;
    }
    // Read before the change, because the audit record needs the state the entry is about to
    // leave.
    const std::optional<OutboxEntry> was = outbox->Entry(id);
    if (!outbox->Retry(id, error))
        return false;
    AuditManaged(AuditAction::kDeliveryRetried, was, outbox->Entry(id));
    // The entry's thread may be asleep until a later due time, or without any time limit when its
    // queue had nothing to send; the wake makes it look again.
    if (worker)
        worker->Wake();
    if (onChanged)
        onChanged();
    return true;
}

// Makes the same checks in the same order as Retry, so `error` must not be null here either, and
// audits only a change the outbox accepted.
bool OutboxService::Hold(const QString& id, QString* error)
{
    if (!CanManage()) {
        *error = QStringLiteral("only an administrator may retry or hold a delivery");
        return false;
    }
    if (!outbox) {
        *error = problem.isEmpty() ? QStringLiteral("no destination is configured") : problem;
        return false;
    }
    const std::optional<OutboxEntry> was = outbox->Entry(id);
    if (!outbox->Hold(id, error))
        return false;
    AuditManaged(AuditAction::kDeliveryHeld, was, outbox->Entry(id));
    if (onChanged)
        onChanged();
    return true;
}

void OutboxService::Collect()
{
    if (!outbox)
        return;
    const std::vector<OutboxOutcome> outcomes = outbox->TakeOutcomes();
    // Each outcome is logged, audited if it ends the entry, and only then handed to onOutcome, so
    // the callback runs with the trail already written.
    for (const OutboxOutcome& o : outcomes) {
        qCInfo(lcOutbox).noquote() << DestinationName(o.entry.destination) << o.entry.test
                                   << OutcomeName(o.result.outcome) << o.result.reason;
        // Only what ends an entry is audited: a failure for now is tried again, and a week
        // offline would fill the trail with them.
        if (o.result.outcome == DeliveryOutcome::Delivered)
            AuditTrail::Record(AuditAction::kResultDelivered, AuditObject(o.entry), {},
                               AuditAfter(o.entry, o.result.reason));
        else if (o.result.outcome == DeliveryOutcome::Refused)
            AuditTrail::Record(AuditAction::kResultRefused, AuditObject(o.entry), {},
                               AuditAfter(o.entry, o.result.reason));
        if (onOutcome)
            onOutcome(o);
    }
    // Once for the whole batch: three outcomes give three onOutcome calls but a single onChanged.
    if (!outcomes.empty() && onChanged)
        onChanged();
}

std::vector<OutboxEntry> OutboxService::Entries() const
{
    return outbox ? outbox->Entries() : std::vector<OutboxEntry>{};
}

Outbox::Counts OutboxService::Counts() const
{
    return outbox ? outbox->CountsOf() : Outbox::Counts{};
}

// The checks run from worst to best and the first match wins: two waiting and one refused give
// Refused. A failed open also counts as Refused, though there are no entries then. With nothing
// refused or waiting the answer is Delivered, even for an empty outbox.
OutboxService::Worst OutboxService::WorstState() const
{
    if (!Configured())
        return Worst::Off;
    const Outbox::Counts counts = Counts();
    if (counts.refused > 0 || !problem.isEmpty())
        return Worst::Refused;
    if (counts.waiting > 0)
        return Worst::Waiting;
    return Worst::Delivered;
}

std::vector<std::pair<OutboxDestination, Outbox::Counts>> OutboxService::Destinations() const
{
    // Every configured destination gets a row of zeros first, so one without entries is still
    // listed. An entry whose destination is no longer configured matches no row and is not
    // counted.
    std::vector<std::pair<OutboxDestination, Outbox::Counts>> list;
    for (const OutboxDestination d : site.configured)
        list.emplace_back(d, Outbox::Counts{});
    for (const OutboxEntry& e : Entries())
        for (auto& [destination, counts] : list)
            if (destination == e.destination) {
                // Each comparison adds 0 or 1, so an entry raises at most one of the three counts.
                counts.delivered += e.state == OutboxState::Delivered;
                counts.waiting += e.state == OutboxState::Pending;
                // Held entries are counted with the refused ones: one refused and two held show as
                // 3.
                counts.refused += e.state == OutboxState::Refused || e.state == OutboxState::Held;
            }
    return list;
}

} // namespace Quenrix

namespace Quenrix {

QStringList
OutboxService::DestinationLines(const std::function<QString(const QString&)>& translate) const
{
    // With no translator the key itself is shown, as in "HL7: 3 Outbox delivered, 1 Outbox
    // waiting, 0 Outbox refused".
    const auto tr = [&translate](const QString& key) { return translate ? translate(key) : key; };
    QStringList lines;
    for (const auto& [destination, counts] : Destinations())
        lines << QStringLiteral("%1: %2 %3, %4 %5, %6 %7")
                     .arg(DestinationName(destination).toUpper())
                     .arg(counts.delivered)
                     .arg(tr(QStringLiteral("Outbox delivered")))
                     .arg(counts.waiting)
                     .arg(tr(QStringLiteral("Outbox waiting")))
                     .arg(counts.refused)
                     .arg(tr(QStringLiteral("Outbox refused")));
    // The reason comes last and untranslated, after the destination lines.
    if (!problem.isEmpty())
        lines << problem;
    return lines;
}

} // namespace Quenrix
