#pragma once

#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxSite.h"
#include "app/delivery/OutboxWorker.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The outbox as a session runs it, on the UI thread: opened and brought up to the archive at
// start, told of each test as it is archived, delivered by the worker threads, and looked at
// every second (through the Scheduler) for outcomes, which it hands to `onOutcome` and
// announces through `onChanged` (the header's indicator, the outbox panel, the archive's
// marks). The audit trail gets each outcome that ends an entry (result_delivered,
// result_refused: destination, message id, reason) and each administrator's Retry and Hold,
// recorded here on the UI thread under the logged-in operator.
// With no destination configured it does nothing and says so in Problem().
namespace Quenrix {

class Scheduler;
class SiteSettings;

class OutboxService {
public:
    // The message's maker for the archive's tests; nullopt with *error when it cannot be had.
    using RendererSource = std::function<std::optional<Outbox::Renderer>(QString* error)>;

    OutboxService(Scheduler& scheduler, const SiteSettings& settings, QString dataFolder);
    ~OutboxService();
    OutboxService(const OutboxService&) = delete;
    OutboxService& operator=(const OutboxService&) = delete;

    bool Configured() const { return !site.configured.empty(); }
    // Opens the outbox, makes the entries the archive calls for and starts delivering.
    void Start(const std::vector<TestPtr>& archive, RendererSource renderer);
    // A test just archived.
    void Archived(const CompletedTests& test);
    // Flag, wake, join; pending entries wait for the next start.
    void Stop();

    // The administrator's Retry and Hold: refused for anyone else.
    bool CanManage() const { return isAdministrator && isAdministrator(); }
    bool Retry(const QString& id, QString* error);
    bool Hold(const QString& id, QString* error);
    // Whether the logged-in user is an administrator.
    std::function<bool()> isAdministrator;

    // For the views: every entry, the counts, and the worst state, which the indicator shows
    // in its colour (refused: red, waiting: amber, delivered: green, off: grey).
    enum class Worst { Off, Delivered, Waiting, Refused };
    std::vector<OutboxEntry> Entries() const;
    Outbox::Counts Counts() const;
    Worst WorstState() const;
    // The destinations configured and, per destination, its counts: "hl7: 3 delivered, 1
    // waiting, 0 refused".
    std::vector<std::pair<OutboxDestination, Outbox::Counts>> Destinations() const;
    // One line per destination for the options screen: "HL7: 3 delivered, 1 waiting, 0
    // refused", through `translate` (keys shown as they are when empty).
    QStringList DestinationLines(const std::function<QString(const QString&)>& translate) const;
    // Why delivery is not running ("" when it is, or when nothing is configured).
    const QString& Problem() const { return problem; }

    std::function<void(const OutboxOutcome&)> onOutcome;
    std::function<void()> onChanged;

    // Looks for outcomes now (the Scheduler does it every second).
    void Collect();

private:
    Scheduler& scheduler;
    OutboxSite site;
    QString dataFolder;
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<OutboxWorker> worker;
    std::optional<Outbox::Renderer> render;
    RendererSource renderSource;
    QString problem;
    QString task;
    static inline int instances = 0;
};

} // namespace Quenrix
