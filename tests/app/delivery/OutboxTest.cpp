// The outbox on its own: its journal across restarts and crashes, the entries a test archived
// without its outbox record still gets, the order per destination, the backoff, the
// administrator's Retry and Hold, and the one delivering process per data folder.
#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxFixture.h"
#include "records/exports/ExportModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using Testing::OutboxTest;

// Works an Outbox by hand, with no worker and no network: tests add entries, record made-up
// delivery results and ask what would go next. A restart is played by closing one box and opening
// another on the same folder, and Reconcile then gives the new box the archived tests. The first
// box must be gone by then, because an open one keeps the folder to itself. Time is the member
// now, which moves only when a test changes it.
class OutboxFixture : public ::testing::Test {
protected:
    // The clock callback reads now through `this`, so changing now reaches boxes already open. A
    // failed open is reported, but the box is still returned.
    std::unique_ptr<Outbox> Open(std::vector<OutboxDestination> configured = {
                                     OutboxDestination::Hl7, OutboxDestination::Fhir})
    {
        Outbox::Options options;
        options.dataFolder = folder.path();
        options.configured = std::move(configured);
        options.unixNow = [this] { return now; };
        // Gives the unjittered backoff, so waits can be compared exactly.
        options.random01 = [] { return 0.5; };
        auto box = std::make_unique<Outbox>(options);
        QString error;
        EXPECT_TRUE(box->Open(&error)) << error.toStdString();
        return box;
    }
    // Messages name the destination and the test, so a test can see which one went.
    static Outbox::Renderer Render()
    {
        // For the first test on FHIR this gives "fhir", the entry id and "S-0001", separated by
        // spaces.
        return [](OutboxDestination d, const CompletedTests& test, const QString& id,
                  QString*) -> std::optional<QByteArray> {
            return (DestinationName(d) + u' ' + id + u' ' + test.cartridgeID).toUtf8();
        };
    }
    // Keeps the order of Entries(), so index 0 is the test that started first.
    std::vector<OutboxEntry> Of(const Outbox& box, OutboxDestination d) const
    {
        std::vector<OutboxEntry> found;
        for (const OutboxEntry& e : box.Entries())
            if (e.destination == d)
                found.push_back(e);
        return found;
    }
    QTemporaryDir folder;
    double now = 1'700'000'000;
};

TEST_F(OutboxFixture, StatesSurviveARestart)
{
    const TestPtr a = OutboxTest(1, 1'700'000'100);
    const TestPtr b = OutboxTest(2, 1'700'000'200);
    {
        auto box = Open();
        ASSERT_TRUE(box->Add(*a, Render()));
        ASSERT_TRUE(box->Add(*b, Render()));
        box->Record(OutboxEntryId(OutboxDestination::Hl7, TestKey(*a)),
                    DeliveryResult::Delivered(QStringLiteral("AA")));
        box->Record(OutboxEntryId(OutboxDestination::Hl7, TestKey(*b)),
                    DeliveryResult::Refused(QStringLiteral("AE: unknown patient")));
        box->Record(OutboxEntryId(OutboxDestination::Fhir, TestKey(*a)),
                    DeliveryResult::Retry(QStringLiteral("HTTP 500")));
    }
    auto box = Open();
    // Supplies the tests again, so that messages can be rendered for entries the journal still
    // holds as unfinished.
    box->Reconcile({a, b}, Render());
    const std::vector<OutboxEntry> hl7 = Of(*box, OutboxDestination::Hl7);
    ASSERT_EQ(hl7.size(), 2u);
    // The key is the device id and the start time, here "DEV1" and 1700000100.
    EXPECT_EQ(hl7[0].test, QStringLiteral("DEV1/1700000100"));
    EXPECT_EQ(hl7[0].state, OutboxState::Delivered);
    EXPECT_EQ(hl7[1].state, OutboxState::Refused);
    EXPECT_EQ(hl7[1].lastError, QStringLiteral("AE: unknown patient"));
    const std::vector<OutboxEntry> fhir = Of(*box, OutboxDestination::Fhir);
    ASSERT_EQ(fhir.size(), 2u);
    EXPECT_EQ(fhir[0].state, OutboxState::Pending);
    EXPECT_EQ(fhir[0].attempts, 1);
    EXPECT_EQ(fhir[0].lastError, QStringLiteral("HTTP 500"));
    EXPECT_DOUBLE_EQ(fhir[0].nextAttempt, now + 5); // the first backoff step, unjittered
    // The refused message can go again after a restart: it was made anew from the archive.
    const std::optional<Outbox::Next> next = box->NextOf(OutboxDestination::Fhir);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->message, "fhir " + fhir[0].id.toUtf8() + " S-0001");
    const Outbox::Counts counts = box->CountsOf();
    // Four entries over both destinations: HL7 has one delivered and one refused; on FHIR the
    // failed one and the untouched one both wait.
    EXPECT_EQ(counts.delivered, 1);
    EXPECT_EQ(counts.waiting, 2);
    EXPECT_EQ(counts.refused, 1);
}

TEST_F(OutboxFixture, ATestArchivedWithoutItsRecordIsPendingAfterARestart)
{
    // The temporary box is destroyed at the end of this statement, which frees the folder and
    // leaves the marks in the journal.
    Open(); // marks both destinations configured from `now` on
    const TestPtr before = OutboxTest(1, static_cast<int>(now) - 60);
    const TestPtr after = OutboxTest(2, static_cast<int>(now) + 60);
    // The process died after the store's save and before the outbox's record.
    now += 3600;
    // The marks stay where the first open put them. Had this open moved them an hour on, the test
    // started at 60 seconds would lie before them and be missed.
    auto box = Open();
    box->Reconcile({before, after}, Render());
    const std::vector<OutboxEntry> entries = box->Entries();
    // One entry per destination for the later test; the one from 60 seconds before the mark gets
    // none.
    ASSERT_EQ(entries.size(), 2u);
    for (const OutboxEntry& e : entries) {
        EXPECT_EQ(e.test, TestKey(*after));
        EXPECT_EQ(e.state, OutboxState::Pending);
        EXPECT_EQ(e.attempts, 0);
    }
    // A destination configured later starts from its own mark.
    now += 60;
    // Closed first, because the assignment below would otherwise run Open while the old box still
    // held the folder.
    box.reset();
    box = Open({OutboxDestination::Hl7, OutboxDestination::Astm, OutboxDestination::Fhir});
    box->Reconcile({before, after}, Render());
    // ASTM's mark lies 3660 seconds after the first one, later than both starts, so it adds
    // nothing.
    EXPECT_EQ(box->Entries().size(), 2u);
    // Archived live, a test is sent wherever it started.
    EXPECT_TRUE(box->Add(*before, Render()));
    // The two from before, plus the earlier test once for each of three destinations.
    EXPECT_EQ(box->Entries().size(), 5u);
}

TEST_F(OutboxFixture, ATornLastRecordIsDroppedAndTheJournalGoesOn)
{
    const TestPtr a = OutboxTest(1, static_cast<int>(now) + 1);
    const TestPtr b = OutboxTest(2, static_cast<int>(now) + 2);
    const QString journal = folder.path() + Outbox::kJournalFile;
    qint64 sizeBefore = 0;
    {
        auto box = Open({OutboxDestination::Hl7});
        ASSERT_TRUE(box->Add(*a, Render()));
        box->Record(OutboxEntryId(OutboxDestination::Hl7, TestKey(*a)),
                    DeliveryResult::Delivered(QStringLiteral("AA")));
        // Taken with the box still open, so the result just recorded must already be in the file.
        // It marks the end of the last record that stays whole.
        sizeBefore = QFile(journal).size();
        ASSERT_TRUE(box->Add(*b, Render()));
    }
    // The crash cut the last record (b's entry) short.
    ASSERT_TRUE(QFile::resize(journal, QFile(journal).size() - 3));
    {
        auto box = Open({OutboxDestination::Hl7});
        // The dropped record is reported in one note, and opening still succeeds.
        EXPECT_EQ(box->Notes().size(), 1u);
        // The file is cut back to the end of the last whole record, so what is appended next does
        // not follow a fragment.
        EXPECT_EQ(QFile(journal).size(), sizeBefore);
        box->Reconcile({a, b}, Render()); // b started after the mark: pending again
        ASSERT_EQ(box->Entries().size(), 2u);
        EXPECT_EQ(box->Entries()[0].state, OutboxState::Delivered);
        EXPECT_EQ(box->Entries()[1].state, OutboxState::Pending);
        // Appended after the repair; the next open has to read it back.
        box->Record(box->Entries()[1].id, DeliveryResult::Refused(QStringLiteral("AR")));
    }
    auto box = Open({OutboxDestination::Hl7});
    // No note this time: the damage was removed from the file, not merely skipped while reading.
    EXPECT_TRUE(box->Notes().empty());
    box->Reconcile({a, b}, Render());
    EXPECT_EQ(box->Entries()[1].state, OutboxState::Refused);
    // Something that is not an outbox journal is not taken for one.
    box.reset();
    ASSERT_TRUE(QFile::remove(journal));
    QFile other(journal);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a journal at all");
    other.close();
    // The clock and random callbacks are left empty, as this open is meant to fail. The last
    // option is false for a box that delivers and true for one that only reads.
    Outbox broken(Outbox::Options{folder.path(), {OutboxDestination::Hl7}, {}, {}, {}, false});
    QString error;
    // Foreign content is an error, not a torn record to be cut away.
    EXPECT_FALSE(broken.Open(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("not an outbox journal")));
}

TEST_F(OutboxFixture, EntriesGoInOrderWithBackoffAndAnAdministratorsRetryAndHold)
{
    auto box = Open({OutboxDestination::Hl7});
    // Added before the earlier test on purpose: the order follows the start time, not the order of
    // adding.
    const TestPtr later = OutboxTest(2, static_cast<int>(now) + 20);
    const TestPtr first = OutboxTest(1, static_cast<int>(now) + 10);
    box->Add(*later, Render());
    box->Add(*first, Render());
    const QString a = OutboxEntryId(OutboxDestination::Hl7, TestKey(*first));
    const QString b = OutboxEntryId(OutboxDestination::Hl7, TestKey(*later));
    EXPECT_EQ(box->NextOf(OutboxDestination::Hl7)->entry.id, a);
    // A destination that is not configured has nothing to send.
    EXPECT_FALSE(box->NextOf(OutboxDestination::Fhir));

    struct Step {
        DeliveryResult result;
        double wait; // after the attempt, until the head may go again
    };
    // The backoff doubles with each failure: 5, 10, 20, 40. The longer of it and the receiver's
    // wait counts, so the third step waits 300 instead of 20, and the fourth 40 instead of 1. The
    // third failure still counted towards the doubling.
    const Step steps[] = {
        {DeliveryResult::Retry(QStringLiteral("refused connection")), 5},
        {DeliveryResult::Retry(QStringLiteral("no ACK")), 10},
        {DeliveryResult::Retry(QStringLiteral("busy"), 300.0), 300}, // Retry-After wins
        {DeliveryResult::Retry(QStringLiteral("busy"), 1.0), 40},    // the backoff wins
    };
    for (const Step& step : steps) {
        box->Record(a, step.result);
        const Outbox::Next next = *box->NextOf(OutboxDestination::Hl7);
        EXPECT_EQ(next.entry.id, a) << "the entry behind waits its turn";
        EXPECT_DOUBLE_EQ(next.due - now, step.wait);
        EXPECT_EQ(next.entry.lastError, step.result.reason);
        // Moves to the moment the entry is due, so each wait is measured from its own attempt.
        now = next.due;
    }
    box->Record(a, DeliveryResult::Refused(QStringLiteral("AR: no such test")));
    // A refusal ends the entry's turn and lets the one behind it go.
    EXPECT_EQ(box->NextOf(OutboxDestination::Hl7)->entry.id, b);
    QString error;
    EXPECT_FALSE(box->Retry(b, &error)) << "a pending entry is not retried";
    EXPECT_TRUE(box->Hold(b, &error));
    // With one entry refused and the other held, nothing is left to send.
    EXPECT_FALSE(box->NextOf(OutboxDestination::Hl7));
    EXPECT_TRUE(box->Retry(a, &error));
    const Outbox::Next again = *box->NextOf(OutboxDestination::Hl7);
    EXPECT_EQ(again.entry.id, a);
    // Four failures and one refusal; Retry keeps the count, though it starts the backoff over.
    EXPECT_EQ(again.entry.attempts, 5);
    // A due time of 0 lies in the past, so the entry may go at once.
    EXPECT_DOUBLE_EQ(again.due, 0);
    box->Record(a, DeliveryResult::Retry(QStringLiteral("no ACK")));
    // Without the restart the next step after 40 would be 80.
    EXPECT_DOUBLE_EQ(box->NextOf(OutboxDestination::Hl7)->due - now, 5) << "a fresh backoff";
    // An id that has no entry is turned down as well.
    EXPECT_FALSE(box->Retry(QStringLiteral("hl7-0000"), &error));

    const std::vector<OutboxOutcome> outcomes = box->TakeOutcomes();
    // One for each recorded result: four failures, the refusal at index 4, and the failure after
    // the retry. Hold and Retry add none. Taking the outcomes empties the list, so a second call
    // finds nothing.
    ASSERT_EQ(outcomes.size(), 6u);
    EXPECT_EQ(outcomes[4].entry.state, OutboxState::Refused);
    EXPECT_TRUE(box->TakeOutcomes().empty());
}

TEST_F(OutboxFixture, ALongJournalIsRewrittenShortWithTheSameStates)
{
    const TestPtr a = OutboxTest(1, static_cast<int>(now) + 1);
    const TestPtr b = OutboxTest(2, static_cast<int>(now) + 2);
    const QString journal = folder.path() + Outbox::kJournalFile;
    const QString id = OutboxEntryId(OutboxDestination::Hl7, TestKey(*a));
    {
        auto box = Open({OutboxDestination::Hl7});
        box->Add(*a, Render());
        box->Add(*b, Render());
        // A week offline: thousands of failed attempts, each one record.
        for (int i = 0; i < 2500; ++i)
            box->Record(id, DeliveryResult::Retry(QStringLiteral("refused connection %1").arg(i)));
        box->Record(OutboxEntryId(OutboxDestination::Hl7, TestKey(*b)),
                    DeliveryResult::Refused(QStringLiteral("AR")));
    }
    // Measured after the box has closed, with a record for each of the 2500 failures in the file.
    const qint64 before = QFile(journal).size();
    {
        auto box = Open({OutboxDestination::Hl7});
        // Opening alone does the rewriting. One record per entry takes the place of thousands,
        // which brings the file under a hundredth of its size.
        EXPECT_LT(QFile(journal).size(), before / 100);
        // Recorded before Reconcile: a result needs only the entry, not its message. It also shows
        // that the rewritten journal can be appended to.
        box->Record(id, DeliveryResult::Delivered(QStringLiteral("AA")));
    }
    auto box = Open({OutboxDestination::Hl7});
    box->Reconcile({a, b}, Render());
    const std::vector<OutboxEntry> entries = box->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].state, OutboxState::Delivered);
    // The 2500 failures and the delivery; the count outlives the rewriting although the single
    // records do not.
    EXPECT_EQ(entries[0].attempts, 2501);
    EXPECT_EQ(entries[1].state, OutboxState::Refused);
    EXPECT_EQ(entries[1].lastError, QStringLiteral("AR"));
    EXPECT_TRUE(box->Notes().empty());
}

TEST_F(OutboxFixture, OneProcessDeliversFromAFolder)
{
    auto box = Open({OutboxDestination::Hl7});
    // Both boxes live in this one process, so the folder's lock has to tell two Outbox objects
    // apart too. The first stays open to the end of the test.
    Outbox second(Outbox::Options{folder.path(), {OutboxDestination::Hl7}, {}, {}, {}, false});
    QString error;
    EXPECT_FALSE(second.Open(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("another process is delivering")));
    // Opened with the last option true, to read only, it gets in beside the delivering box.
    Outbox reader(Outbox::Options{folder.path(), {OutboxDestination::Hl7}, {}, {}, {}, true});
    EXPECT_TRUE(reader.Open(&error)) << error.toStdString();
}

} // namespace
} // namespace Quenrix
