#pragma once

#include "app/delivery/DeliveryResult.h"
#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The results still to reach the laboratory's systems, kept in the data folder beside the
// archive: one entry per archived test and configured destination, with its state (pending,
// delivered, refused, held), attempts, last error and the time of its next attempt.
//
// Durability: the outbox keeps an append-only journal of its own ("/outbox.journal": records of
// length, CRC-32 and bytes, each flushed to the disk before the call returns; a record cut
// short by a crash is dropped with everything after it). The journal holds only what changed:
// the time each destination was first seen configured (its mark) and the states of entries.
// An archived test that started at or after a destination's mark and has no state yet is
// pending there: so a test the store reported saved gets its entries even when the process
// died between the store's save and the outbox's own record, and no edit of the store's
// internals is needed. Tests archived before a destination existed are not sent to it.
//
// Threads: Open, Reconcile and Add on the thread that owns the archive (they read tests);
// everything else from any thread. One mutex guards the entries, the payloads and the
// journal; no call holds it while a message travels.
namespace Quenrix {

enum class OutboxDestination { Hl7, Astm, Fhir };
inline constexpr OutboxDestination kOutboxDestinations[] = {
    OutboxDestination::Hl7, OutboxDestination::Astm, OutboxDestination::Fhir};
// "hl7", "astm", "fhir".
QString DestinationName(OutboxDestination destination);

enum class OutboxState { Pending, Delivered, Refused, Held };
// "pending", "delivered", "refused", "held".
QString StateName(OutboxState state);

struct OutboxEntry {
    QString id; // "hl7-" and 16 hex digits of the test's key: the same on every start
    OutboxDestination destination = OutboxDestination::Hl7;
    QString test;              // "DEVICEKEY/UNIXTIME"
    std::int64_t testTime = 0; // the test's start, Unix seconds: the order per destination
    OutboxState state = OutboxState::Pending;
    int attempts = 0;
    int failures = 0; // attempts that failed in a row, for the backoff
    QString lastError;
    double nextAttempt = 0; // Unix seconds; 0: as soon as it is its turn
};

// The id of the entry of `testKey` for `destination`.
QString OutboxEntryId(OutboxDestination destination, const QString& testKey);

// What one attempt came to, for those who keep a record of deliveries (the audit log).
struct OutboxOutcome {
    OutboxEntry entry; // as it stands after the attempt
    DeliveryResult result;
};

class Outbox {
public:
    // The message of a test for a destination; nullopt with *error when there is none.
    using Renderer = std::function<std::optional<QByteArray>(
        OutboxDestination, const CompletedTests&, const QString& entryId, QString* error)>;

    struct Options {
        QString dataFolder;
        std::vector<OutboxDestination> configured;
        std::function<double()> unixNow;  // wall-clock Unix seconds (a virtual clock in tests)
        std::function<double()> random01; // a draw from [0, 1) for the backoff's jitter
        BackoffPolicy backoff;
        bool readOnly = false; // list only: nothing is written
    };

    explicit Outbox(Options options);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    static inline const QString kJournalFile = QStringLiteral("/outbox.journal");
    // Held (flock) by the one process that delivers from a data folder.
    static inline const QString kLockFile = QStringLiteral("/outbox.lock");

    // Takes the folder's delivery lock (unless read-only), reads the journal (a torn tail is
    // cut off unless read-only) and marks the destinations configured for the first time. False
    // with *error when the journal cannot be read or written; a damaged tail is not an error
    // (Notes() tells).
    bool Open(QString* error);
    const std::vector<QString>& Notes() const { return notes; }

    // Brings the entries up to the archive: pending entries for tests without a state that
    // started at or after their destination's mark, a message for every entry not yet
    // delivered; an entry whose test is gone from the archive is held.
    void Reconcile(const std::vector<TestPtr>& archive, const Renderer& render);
    // A test just archived: its entries, pending, recorded before this returns (also for a
    // test that started before a destination's mark). False with *error when the journal
    // could not take them (they are still pending in memory).
    bool Add(const CompletedTests& test, const Renderer& render, QString* error = nullptr);

    // Every entry, per destination in delivery order.
    std::vector<OutboxEntry> Entries() const;
    std::optional<OutboxEntry> Entry(const QString& id) const;
    // A refused or held entry back to pending, due now (an administrator's Retry).
    bool Retry(const QString& id, QString* error);
    // A pending entry put aside until someone retries it (an administrator's Hold).
    bool Hold(const QString& id, QString* error);

    struct Counts {
        int delivered = 0;
        int waiting = 0; // pending
        int refused = 0; // refused or held
    };
    Counts CountsOf() const;
    int Pending() const { return CountsOf().waiting; }

    // The worker's side. The destination's next entry in order: nullopt when none is pending;
    // `due` says when it may go (Unix seconds). Entries behind it wait their turn.
    struct Next {
        OutboxEntry entry;
        QByteArray message; // empty: there is nothing to send (held when recorded)
        double due = 0;
    };
    std::optional<Next> NextOf(OutboxDestination destination) const;
    // Every pending entry due now, whatever its backoff said (a delivery asked for by hand).
    void DueNow();
    // Applies an attempt's result to the entry, records it and queues the outcome.
    void Record(const QString& id, const DeliveryResult& result);
    // The outcomes since the last call, oldest first.
    std::vector<OutboxOutcome> TakeOutcomes();

private:
    struct Item {
        OutboxEntry entry;
        QByteArray message;
        bool recorded = false; // the journal holds a state of it
    };
    bool Append(const std::vector<OutboxEntry>& states, QString* error); // under the mutex
    void Ensure(const CompletedTests& test, const Renderer& render, bool always,
                std::vector<OutboxEntry>& added); // under the mutex
    bool Compact(QString* error);                 // under the mutex
    double Now() const;

    Options options;
    std::vector<QString> notes;

    mutable std::mutex mutex; // guards everything below
    std::map<OutboxDestination, double> marks;
    std::map<QString, Item> items;
    std::vector<OutboxOutcome> outcomes;
    int journalFd = -1;
    int lockFd = -1;
    std::int64_t journalRecords = 0;
};

} // namespace Quenrix
