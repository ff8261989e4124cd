/*
 * Keeps the store's settings, test progress and code tables in memory and makes a save durable by
 * appending what changed to a journal. A worker thread later rewrites the files from copies held
 * since the last saves, and Install renames them into place and begins the journal anew. Load goes
 * the other way: it finishes an interrupted commit, checks that the journal belongs to the files,
 * reads both and lets FinishInit build the saved state. Saves asked for during Load just set flags
 * that FinishInit works off. The mutex covers the hand-over to the worker, not the records.
 */
#include "records/store/MainDataStorage.h"

#include "records/FileBytes.h"
#include "records/store/StoreCodec.h"
#include "records/store/StoreJournal.h"
#include "records/store/StoreLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcStore, "quenrix.records.store")

const QString kJournalFile = QStringLiteral("/store.journal");
// Lists the renames of a commit under way; a start-up that finds it finishes them in Recover.
const QString kCommitFile = QStringLiteral("/store.commit");
const QString kCommitMagic = QStringLiteral("quenrix store commit 1");
constexpr int kCollectMilliseconds = 20;

// Everything but the points, whose rows only grow or change while a run is followed: an
// archived test changes in its flags, results and sample states, never in its curve.
bool SameButPoints(const CompletedTests& a, const CompletedTests& b)
{
    // std::tie compares by reference, without copying. A field missing from these lists is one
    // whose change alone does not get an archived test saved again, so a new member of
    // CompletedTests belongs here too.
    const auto head = [](const CompletedTests& t) {
        return std::tie(t.id, t.preset, t.startDate, t.startTime, t.deviceID, t.cartridgeID,
                        t.status, t.deviceStatus, t.profileName, t.timeDateUnix,
                        t.timeDateUnixAmplificationStarted, t.errorCode, t.myEmail, t.doctorsEmail,
                        t.res1, t.res2, t.res3, t.res4, t.treshhold, t.timeToTest, t.ampTime,
                        t.percent);
    };
    const auto tail = [](const CompletedTests& t) {
        return std::tie(t.type1, t.type2, t.type3, t.type4, t.points1, t.points2, t.points3,
                        t.points4, t.hasPoints, t.cntPoints, t.knownTest, t.pointsStamp,
                        t.isErrorSaved, t.showMarker, t.isLisSaved, t.sampleNulls);
    };
    if (head(a) != head(b) || tail(a) != tail(b) || a.sample.has_value() != b.sample.has_value())
        return false;
    if (!a.sample)
        return true;
    const auto sample = [](const Sample& x) {
        return std::tie(x.User, x.DateTimeStart, x.Time, x.Id, x.Barcode, x.Threshold, x.States,
                        x.Channels, x.ThresholdTimes, x.Status);
    };
    const Sample& x = *a.sample;
    const Sample& y = *b.sample;
    // Of the curve, just its presence and row count are compared: 100 rows against 101 is a
    // change, another value within a row is not.
    return sample(x) == sample(y) && x.Points.has_value() == y.Points.has_value()
           && (!x.Points || x.Points->size() == y.Points->size());
}

std::optional<QByteArray> EncodeTest(const TestPtr& test, QString* error)
{
    // Wraps the test in an otherwise empty progress, so the codec needs no format for a single
    // test. LoadGameProgress unwraps it and insists on finding exactly one test inside.
    GameProgressData holder;
    holder.completedTests.push_back(test);
    return StoreCodec::Write(holder, error);
}

// A code-table version as the integer it must be; nullopt for anything else.
std::optional<long long> VersionNumber(const QString& version)
{
    // Outer blanks are allowed: " 12 " gives 12, while "1.2" and an empty text give nullopt.
    bool ok = false;
    const long long number = version.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

} // namespace

// What was saved, kept apart from the live records that screens change in place: the copies
// the checkpoint writes from and the journal's numbering of the tests.
struct MainDataStorage::Journaled {
    struct Entry {
        TestPtr live; // held, so that its address is not reused for another test
        TestPtr copy; // as last saved; never changed
        // The number by which journal records name the test. A changed test keeps it, so at replay
        // the newer body takes the older one's place; Install hands out new numbers together with
        // the new journal.
        std::uint32_t id = 0;
        bool followed = false; // was a current test at the last save
        // The save that last met this test in the progress. An entry left with an older round
        // belongs to a deleted test and is dropped at the end of SaveGameProgress.
        std::uint64_t round = 0;
    };

    // What a checkpoint writes: only the files whose saved version is newer than theirs.
    struct Snapshot {
        std::optional<BasicParamsData> settings;
        // Its tests are the saved copies, shared by pointer. As those are not changed after the
        // save, the worker can read them while screens edit the live tests.
        std::optional<GameProgressData> progress;
        std::optional<JsonWizardCoder> codes;
        std::uint64_t settingsVersion = 0;
        std::uint64_t progressVersion = 0;
        std::uint64_t codesVersion = 0;
    };
    struct Result {
        std::vector<std::pair<QString, QString>> temporaries; // store file, its new file
        // The position here is the test's number in the journal that follows: the first is 0.
        std::vector<TestPtr> order;                           // TestsOf the written progress
        QString error;
    };

    QString folder;
    StoreJournal journal;
    bool active = false; // Init done and writable

    // The start-up's view of the journal.
    std::optional<StoreJournal::Contents> contents;
    std::vector<TestPtr> table; // the tests by number while replaying
    // How many places at the front of the table came from the progress file; tests the journal
    // added stand behind them.
    std::size_t baseCount = 0;
    bool initializing = false;
    bool reset = false; // a file was set aside or reset: the journal no longer applies
    // Set by the Save functions while the store is initializing, in place of a write; FinishInit
    // acts on them.
    bool dirtySettings = false, dirtyProgress = false, dirtyCodes = false;
    // Keyed by the address of the live test, which Entry::live keeps from being reused.
    std::unordered_map<const CompletedTests*, Entry> entries;
    std::uint32_t nextId = 0;
    std::uint64_t round = 0;
    // The tests of "/gp.dat" in the journal's numbering; null where the journal replaced one.
    std::vector<TestPtr> base;
    // The state as the journal and files together hold it. It moves on after an append has
    // succeeded, so a failed save is not mistaken for a finished one.
    BasicParamsData savedSettings;
    JsonWizardCoder savedCodes;
    GameProgressData savedProgress; // of copies
    std::uint64_t settingsVersion = 0, progressVersion = 0, codesVersion = 0;
    // The version that each file holds. With progressVersion 5 and filesProgress 3, two saves are
    // in the journal alone and a checkpoint is due (Dirty).
    std::uint64_t filesSettings = 0, filesProgress = 0, filesCodes = 0;
    int checkpoints = 0;

    // The worker.
    std::thread worker;
    // Guards job, inFlight, result, stopping and again. The entries, the saved state and the
    // journal belong to the owner's side; the worker reads nothing but its snapshot and the
    // folder.
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<const Snapshot> job;      // waiting for the worker
    // Stays set from Request until Install and so outlives job, which the worker clears once the
    // files are written. While it is set, no second snapshot is handed over.
    std::shared_ptr<const Snapshot> inFlight; // taken by the worker, not yet installed
    std::optional<Result> result;
    bool stopping = false;
    bool closing = false; // the store is going: no further checkpoint
    bool again = false;   // a save came while a checkpoint was in flight
    // Collects a finished checkpoint on the thread that owns the store, while one is in
    // flight; without an event loop the next save, Flush or WaitForCheckpoint collects it.
    std::unique_ptr<QTimer> collector;

    ~Journaled()
    {
        // The timer goes first because its callback uses this object. The flag is set under the
        // mutex so that the worker cannot miss it between testing its condition and falling
        // asleep, and the join is needed because destroying a joinable std::thread ends the
        // program. A job not yet begun is dropped; its saves are still in the journal.
        collector.reset();
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }

    QString Path(const QString& file) const { return folder + file; }

    void Collect()
    {
        // The result is looked at under the lock, but Install runs without it, since it takes the
        // same non-recursive mutex.
        bool done = false;
        {
            std::lock_guard lock(mutex);
            done = result.has_value();
        }
        if (done)
            Install();
        // Install may have started a follow-up checkpoint; then inFlight is set again and the
        // timer has to go on.
        std::lock_guard lock(mutex);
        if (!inFlight && collector)
            collector->stop();
    }

    // Polls for the checkpoint's end when called on the application's thread.
    void Collecting()
    {
        // The timer must run in the application's event loop, so on another thread nothing is
        // started here. Adopt calls this again when it takes over a store with a checkpoint in
        // flight.
        const QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return;
        // Request calls this with the mutex held. That does not deadlock, because starting the
        // timer does not run Collect; the event loop does so later.
        if (!collector) {
            collector = std::make_unique<QTimer>();
            collector->setInterval(kCollectMilliseconds);
            QObject::connect(collector.get(), &QTimer::timeout, [this] { Collect(); });
        }
        if (!collector->isActive())
            collector->start();
    }

    void Run()
    {
        for (;;) {
            std::shared_ptr<const Snapshot> snapshot;
            {
                std::unique_lock lock(mutex);
                // The condition is needed for spurious wake-ups and because WaitForCheckpoint
                // sleeps on the same variable, so a notice may be meant for the other side.
                wake.wait(lock, [&] { return stopping || job; });
                if (stopping)
                    return;
                snapshot = job;
            }
            // Runs without the lock, so saves can go on being journaled while the files are
            // written.
            Result done = Write(*snapshot);
            {
                std::lock_guard lock(mutex);
                // The job goes and the result comes under one lock: the loop cannot take the same
                // job twice, and a waiter that sees the result finds the work done.
                job.reset();
                result = std::move(done);
            }
            wake.notify_all();
        }
    }

    Result Write(const Snapshot& snapshot) const
    {
        // Runs on the worker and leaves the store's files as they are: the new contents go to
        // temporary files beside them, for Install to rename. The first error skips the remaining
        // files and removes the temporaries made so far, so a result carries either its whole set
        // of files or an error.
        Result done;
        const auto put = [&](const QString& file, std::optional<QByteArray> bytes,
                             const QString& error) {
            if (!done.error.isEmpty())
                return;
            if (!bytes) {
                done.error = Path(file) + QStringLiteral(": ") + error;
                return;
            }
            QString failure;
            const QString temporary = WriteTemporaryBeside(Path(file), *bytes, &failure);
            if (temporary.isEmpty())
                done.error = failure;
            else
                done.temporaries.emplace_back(file, temporary);
        };
        QString error;
        // put takes error by reference and reads it after the codec has filled it, so the order in
        // which the arguments are evaluated does not matter.
        if (snapshot.settings)
            put(QStringLiteral("/dv.dat"), StoreCodec::Write(*snapshot.settings, &error), error);
        if (snapshot.codes)
            put(QStringLiteral("/cf.dat"), StoreCodec::Write(*snapshot.codes, &error), error);
        if (snapshot.progress && done.error.isEmpty()) {
            // Straight into the file: the archive's stream is never whole in memory.
            const QString file = QStringLiteral("/gp.dat");
            QString failure;
            const QString temporary = WriteTemporaryBeside(
                Path(file),
                [&](const ChunkWriter& write, QString* why) {
                    const auto chunk = [&write](const char* bytes, std::size_t size) {
                        return write(bytes, static_cast<std::int64_t>(size));
                    };
                    if (StoreCodec::Write(*snapshot.progress, chunk, &error))
                        return true;
                    *why = Path(file) + QStringLiteral(": ") + error;
                    return false;
                },
                &failure);
            if (temporary.isEmpty())
                done.error = failure;
            else
                done.temporaries.emplace_back(file, temporary);
            // Taken from the snapshot that was written, not from the progress of today, because a
            // later start-up numbers the tests as it finds them in this file.
            done.order = TestsOf(*snapshot.progress);
        }
        if (!done.error.isEmpty())
            Discard(done);
        return done;
    }

    static void Discard(const Result& done)
    {
        for (const auto& [file, temporary] : done.temporaries)
            QFile::remove(temporary);
    }

    bool Dirty() const
    {
        return settingsVersion > filesSettings || progressVersion > filesProgress
               || codesVersion > filesCodes;
    }

    // Starts a checkpoint of what was saved, or has the one in flight followed by another.
    void Request()
    {
        if (!active || !Dirty())
            return;
        std::lock_guard lock(mutex);
        // One snapshot at a time: a request made meanwhile is only remembered, and Install then
        // starts a checkpoint of the state at that moment. Ten saves during one long write cost
        // one more checkpoint, not ten.
        if (inFlight) {
            again = true;
            return;
        }
        // Copied here, on the owner's side, since the saved state moves on with the next save
        // while the worker still writes.
        auto snapshot = std::make_shared<Snapshot>();
        if (settingsVersion > filesSettings)
            snapshot->settings = savedSettings;
        if (progressVersion > filesProgress)
            snapshot->progress = savedProgress;
        if (codesVersion > filesCodes)
            snapshot->codes = savedCodes;
        // The three versions are noted whether or not their file is written; Install uses a
        // version only where the snapshot has that content.
        snapshot->settingsVersion = settingsVersion;
        snapshot->progressVersion = progressVersion;
        snapshot->codesVersion = codesVersion;
        inFlight = snapshot;
        job = snapshot;
        again = false;
        // The thread starts with the first checkpoint and then stays, waiting for further ones.
        if (!worker.joinable())
            worker = std::thread([this] { Run(); });
        wake.notify_all();
        Collecting();
    }

    // The record that brings files whose tests are `newBase` to what was saved, numbering
    // the tests afresh; nullopt when the files hold it all.
    std::optional<JournalRecord>
    Rebased(const std::vector<TestPtr>& newBase, bool settings, bool codes, bool withProgress,
            std::unordered_map<const CompletedTests*, std::uint32_t>& ids, QString* error) const
    {
        // Tests are matched by the address of their saved copy. One unchanged since the snapshot
        // still has the copy its file was written from and takes its position there as number; one
        // saved since has a new copy and goes into the record with its body. With a base of three
        // tests and one of them changed since, two keep their positions and the changed one
        // becomes number 3.
        std::unordered_map<const CompletedTests*, std::uint32_t> index;
        index.reserve(newBase.size());
        for (std::uint32_t i = 0; i < newBase.size(); ++i)
            if (newBase[i])
                index.emplace(newBase[i].get(), i);
        JournalRecord record;
        auto next = static_cast<std::uint32_t>(newBase.size());
        for (const auto& [key, entry] : entries) {
            const auto found = index.find(entry.copy.get());
            if (found != index.end()) {
                ids[key] = found->second;
                continue;
            }
            // Each entry gets a number, found or new, because Install looks all of them up with
            // at().
            ids[key] = next;
            std::optional<QByteArray> body = EncodeTest(entry.copy, error);
            if (!body)
                return std::nullopt;
            record.tests.emplace_back(next++, std::move(*body));
        }
        if (settings)
            record.settings = StoreCodec::Write(savedSettings, error);
        if (codes)
            record.codes = StoreCodec::Write(savedCodes, error);
        if (withProgress) {
            // savedProgress points to copies while entries are keyed by live tests, so the numbers
            // are turned round to be found by copy.
            std::unordered_map<const CompletedTests*, std::uint32_t> byCopy;
            byCopy.reserve(entries.size());
            for (const auto& [key, entry] : entries)
                byCopy.emplace(entry.copy.get(), ids.at(key));
            record.layout = Layout(savedProgress, [&](const CompletedTests* copy) {
                return static_cast<std::int32_t>(byCopy.at(copy));
            });
        }
        // Layout has no error result of its own: people that could not be encoded show as a null
        // byte array.
        if ((settings && !record.settings) || (codes && !record.codes)
            || (record.layout && record.layout->people.isNull()))
            return std::nullopt;
        return record;
    }

    // The layout of a progress, each test by the number `idOf` gives it.
    template <typename IdOf>
    static JournalLayout Layout(const GameProgressData& progress, IdOf idOf)
    {
        // Describes the progress without the bodies of its tests. Users and gadget assignments are
        // encoded as a progress that has no tests, and the tests appear as numbers, with -1 for an
        // empty place: test 4, a gap and test 7 become 4, -1, 7.
        JournalLayout layout;
        GameProgressData people;
        people.currentUser = progress.currentUser;
        people.users = progress.users;
        people.assignedGadgets = progress.assignedGadgets;
        people.uidToManufact = progress.uidToManufact;
        QString error;
        layout.people = StoreCodec::Write(people, &error).value_or(QByteArray());
        layout.completedTests.reserve(progress.completedTests.size());
        // The archive is walked first and in its own order, which the cursor in SaveGameProgress
        // counts on to avoid lookups.
        for (const TestPtr& test : progress.completedTests)
            layout.completedTests.push_back(test ? idOf(test.get()) : -1);
        layout.currentTest = progress.currentTest ? idOf(progress.currentTest.get()) : -1;
        for (const auto& [key, test] : progress.gadgetDict)
            layout.gadgetDict.emplace_back(key, test ? idOf(test.get()) : -1);
        return layout;
    }

    // Puts a finished checkpoint's files in place and begins the journal over them.
    void Install()
    {
        std::optional<Result> done;
        std::shared_ptr<const Snapshot> snapshot;
        {
            std::lock_guard lock(mutex);
            if (!result)
                return;
            done = std::move(result);
            // A moved-from optional still has a value; without the reset the same result would be
            // installed again.
            result.reset();
            snapshot = inFlight;
            inFlight.reset();
        }
        if (!done->error.isEmpty()) {
            qCWarning(lcStore).noquote() << "The store's files were not rewritten:" << done->error;
            return; // the journal still holds everything; the next save tries again
        }
        const bool progressWritten = snapshot->progress.has_value();
        const std::vector<TestPtr>& newBase = progressWritten ? done->order : base;
        // A file that was not in the snapshot keeps the version it had.
        const std::uint64_t newSettings =
            snapshot->settings ? snapshot->settingsVersion : filesSettings;
        const std::uint64_t newProgress =
            progressWritten ? snapshot->progressVersion : filesProgress;
        const std::uint64_t newCodes = snapshot->codes ? snapshot->codesVersion : filesCodes;
        std::unordered_map<const CompletedTests*, std::uint32_t> ids;
        QString error;
        // Saves may have come while the worker wrote. If the snapshot held progress version 5 and
        // the store is now at 6, the files get 5 and the new journal has to begin with a record of
        // what 6 changed.
        const bool rest = settingsVersion > newSettings || progressVersion > newProgress
                          || codesVersion > newCodes;
        std::optional<JournalRecord> record;
        if (rest) {
            record = Rebased(newBase, settingsVersion > newSettings, codesVersion > newCodes,
                             progressVersion > newProgress, ids, &error);
            if (!record) {
                Discard(*done);
                qCWarning(lcStore).noquote() << "The store's files were not rewritten:" << error;
                return;
            }
        } else {
            // Called for ids alone; no save has come since the snapshot, so the record it returns
            // is not needed.
            Rebased(newBase, false, false, false, ids, &error);
        }
        // The stamps tie the journal to the exact files it builds on, and Load compares them. For
        // a file about to be replaced, the stamp comes from its temporary, which the rename turns
        // into that file.
        StoreJournal::Header header;
        for (std::size_t i = 0; i < kJournaledFiles.size(); ++i) {
            const QString file = QLatin1String(kJournaledFiles[i]);
            QString path = Path(file);
            for (const auto& [written, temporary] : done->temporaries)
                if (written == file)
                    path = temporary;
            header.base[i] = FileStamp::Of(path);
        }
        // When there is something left to record, the new journal is written out with its first
        // record and renamed in the same commit as the files. Otherwise the commit removes the old
        // journal and an empty one is begun afterwards.
        std::vector<std::pair<QString, QString>> renames = done->temporaries;
        QByteArray journalBytes;
        if (record) {
            journalBytes = StoreJournal::EncodeHeader(header) + StoreJournal::EncodeRecord(*record);
            const QString temporary =
                WriteTemporaryBeside(Path(kJournalFile), journalBytes, &error);
            if (temporary.isEmpty()) {
                Discard(*done);
                qCWarning(lcStore).noquote() << "The store's files were not rewritten:" << error;
                return;
            }
            renames.emplace_back(kJournalFile, temporary);
        }
        if (!Commit(folder, renames, !record, &error)) {
            qCWarning(lcStore).noquote() << "The store's files were not rewritten:" << error;
            for (const auto& [file, temporary] : renames)
                QFile::remove(temporary);
            return;
        }
        // The open journal is the file just replaced or removed, so appending to it further would
        // lose the saves at the next start.
        journal.Close();
        if (record) {
            if (!journal.Open(Path(kJournalFile), journalBytes.size(), &error))
                qCWarning(lcStore).noquote() << error;
        } else {
            journal.Begin(Path(kJournalFile), header);
        }
        // The new numbers mean something in the new journal only. They are taken over after the
        // commit, so that on the earlier returns the old journal goes on with the old ones.
        for (auto& [key, entry] : entries)
            entry.id = ids.at(key);
        // Must lie above the base as well as the entries, because a deleted test still takes up
        // its place in the file. With a base of 5 and two later tests numbered 5 and 6, the next
        // is 7.
        nextId = static_cast<std::uint32_t>(newBase.size());
        for (const auto& [key, entry] : entries)
            nextId = std::max(nextId, entry.id + 1);
        base = newBase;
        filesSettings = newSettings;
        filesProgress = newProgress;
        filesCodes = newCodes;
        ++checkpoints;
        bool follow = false;
        {
            // Read under the lock and acted on after it, as Request takes the mutex itself.
            std::lock_guard lock(mutex);
            follow = again;
        }
        // The destructor sets closing and waits for one checkpoint; without this test, another
        // would be started behind it.
        if ((follow || Dirty()) && !closing)
            Request();
    }

    // Renames the new files over the old ones (and removes the journal when `dropJournal`)
    // as one step: the list of renames is made durable first, so that a start-up after a
    // crash in between finishes them (Recover).
    static bool Commit(const QString& folder,
                       const std::vector<std::pair<QString, QString>>& renames, bool dropJournal,
                       QString* error)
    {
        // Each line names files without their folder: "R" with a temporary and its target, or "U"
        // with a file to remove. A commit of the settings alone gives the magic line, one "R" line
        // ending in "dv.dat", and "end".
        QStringList lines{kCommitMagic};
        for (const auto& [file, temporary] : renames)
            lines << QStringLiteral("R\t%1\t%2").arg(QFileInfo(temporary).fileName(), file.mid(1));
        if (dropJournal)
            lines << QStringLiteral("U\t%1").arg(kJournalFile.mid(1));
        lines << QStringLiteral("end");
        // The turning point: before this list is in place the old files count, and from then on
        // Recover can finish the change. The commit uses Recover itself, so a normal run and a
        // start-up after a crash take the same path.
        if (!WriteFileAtomically(folder + kCommitFile, lines.join(QLatin1Char('\n')).toUtf8(),
                                 error))
            return false;
        return Recover(folder, error);
    }

    // Finishes the renames of a commit list, if one is there; false when one fails.
    static bool Recover(const QString& folder, QString* error)
    {
        const QString listPath = folder + kCommitFile;
        if (!QFileInfo::exists(listPath))
            return true;
        const std::optional<QByteArray> bytes = ReadFileBytes(listPath, error, 1 << 20);
        if (!bytes)
            return false;
        const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
        // The closing "end" shows that the list is whole. Without it nothing is renamed, and the
        // list is merely removed.
        bool ok = lines.size() >= 2 && lines.front() == kCommitMagic && lines.back() == "end";
        if (ok) {
            for (const QString& line : lines.mid(1, lines.size() - 2)) {
                const QStringList parts = line.split(QLatin1Char('\t'));
                if (parts.size() == 3 && parts[0] == QLatin1String("R")) {
                    const QString from = folder + QLatin1Char('/') + parts[1];
                    const QString to = folder + QLatin1Char('/') + parts[2];
                    // A temporary that is gone was renamed before the crash, so its line is done
                    // and is passed over; this lets the list be worked through again from the top.
                    // The C function is used because QFile::rename refuses a target that exists,
                    // while POSIX rename replaces it in one step.
                    if (QFileInfo::exists(from)
                        && ::rename(QFile::encodeName(from).constData(),
                                    QFile::encodeName(to).constData())
                               != 0) {
                        *error = to + QStringLiteral(": cannot be replaced");
                        return false;
                    }
                } else if (parts.size() == 2 && parts[0] == QLatin1String("U")) {
                    QFile::remove(folder + QLatin1Char('/') + parts[1]);
                }
            }
        }
        // A list that is not whole was never acted on: its new files are strays.
        if (!SyncFolder(folder, error) || !QFile::remove(listPath)) {
            if (error->isEmpty())
                *error = listPath + QStringLiteral(": cannot be removed");
            return false;
        }
        // The folder is synced once before the list is removed, so the renames are on disk while
        // the list can still repeat them, and once more here to make the removal itself last.
        return SyncFolder(folder, error);
    }
};

MainDataStorage::MainDataStorage(Options storeOptions)
    : journaled(std::make_unique<Journaled>()), options(std::move(storeOptions))
{
    // The clock dates the names of files that are moved aside; without one in the options the
    // system's is used.
    if (!options.now)
        options.now = [] { return QDateTime::currentSecsSinceEpoch(); };
    journaled->folder = options.dataFolder;
    // Defaults, so the records can be used before Init has read anything.
    progress = DefaultProgress();
    basicCodes = JsonWizardCoder::BuiltIn();
}

MainDataStorage::~MainDataStorage()
{
    // Set first, so that the Install within the wait starts no further checkpoint. Saves not yet
    // in the files stay in the journal for the next start.
    journaled->closing = true;
    WaitForCheckpoint();
    // Another store may have become the current one through Init or Adopt; its pointer must stay.
    if (self == this)
        self = nullptr;
}

GameProgressData MainDataStorage::DefaultProgress() const
{
    return GameProgressData::Default(options.defaultAdminPasswordMd5);
}

bool MainDataStorage::Init()
{
    self = this;
    return Load();
}

bool MainDataStorage::Load()
{
    Progress(0);
    problems.clear();
    journalNotes.clear();
    basicParamsData = BasicParamsData{};
    progress = DefaultProgress();
    basicCodes = JsonWizardCoder::BuiltIn();
    Journaled& j = *journaled;
    j.initializing = true;
    j.reset = false;
    j.dirtySettings = j.dirtyProgress = j.dirtyCodes = false;

    // A second Load keeps the lock already held, and a read-only store takes none.
    if (!options.readOnly && !folderLock) {
        QString error;
        folderLock = StoreLock::Take(options.dataFolder, &error);
        if (!folderLock) {
            // Kept beyond this call: from now on the Save functions fail with this text (Refused).
            refusal = error;
            // A problem names its file separately, so the path is cut from the front of the
            // message.
            const QString prefix = FilePath(StoreLock::kFile) + QStringLiteral(": ");
            problems.push_back(Problem{StoreLock::kFile,
                                       error.startsWith(prefix) ? error.mid(prefix.size()) : error,
                                       QString()});
            j.initializing = false;
            return false;
        }
        refusal.clear();
    }
    if (!options.readOnly) {
        QString error;
        if (!Journaled::Recover(options.dataFolder, &error))
            problems.push_back(Problem{kCommitFile, error, QString()});
        // What a crash during a write left behind.
        QDir folder(options.dataFolder);
        // Must follow Recover, which may still need temporaries named in its list.
        for (const QString& name : folder.entryList(
                 {QStringLiteral("*") + QLatin1String(kTemporaryInfix) + QStringLiteral("*")},
                 QDir::Files | QDir::Hidden)) {
            // Cuts the name at the infix and removes strays of the store's own five files; another
            // file that happens to contain the infix stays.
            const QString stem = name.left(name.indexOf(QLatin1String(kTemporaryInfix)));
            if (stem == QLatin1String("dv.dat") || stem == QLatin1String("gp.dat")
                || stem == QLatin1String("cf.dat") || stem == kJournalFile.mid(1)
                || stem == kCommitFile.mid(1))
                folder.remove(name);
        }
    }
    {
        QString error;
        j.contents = StoreJournal::Read(FilePath(kJournalFile), &error);
        if (!error.isEmpty())
            journalNotes.push_back(error);
        if (j.contents) {
            // Records name tests by their position in the progress file, so replaying them over
            // any other file would put bodies and layout on the wrong tests. One differing stamp
            // is enough to refuse.
            bool matches = true;
            for (std::size_t i = 0; i < kJournaledFiles.size(); ++i)
                matches = matches
                          && j.contents->header.base[i]
                                 == FileStamp::Of(FilePath(QLatin1String(kJournaledFiles[i])));
            if (!j.contents->damage.isEmpty())
                journalNotes.push_back(FilePath(kJournalFile) + QStringLiteral(": ")
                                       + j.contents->damage + QStringLiteral("; dropped it"));
            // A journal without records has nothing to lose, so a mismatch there passes without a
            // note and FinishInit begins a new one.
            if (!matches && !j.contents->records.empty()) {
                QString note = FilePath(kJournalFile)
                               + QStringLiteral(": begun on other store files; not replayed");
                if (!options.readOnly) {
                    const QString aside = MoveAside(kJournalFile, QStringLiteral(".unmatched-"));
                    note += aside.isEmpty() ? QStringLiteral(" and could not be moved aside")
                                            : QStringLiteral(", kept as ") + aside;
                }
                journalNotes.push_back(note);
                j.contents.reset();
            }
        }
        for (const QString& note : journalNotes)
            qCWarning(lcStore).noquote() << note;
    }

    Progress(5);
    // Code tables and settings come before the progress, because the settings' layout version
    // decides whether the archive is kept.
    CheckCodesFile();
    bool needToEraseSavedata = false;
    LoadDataVersion(needToEraseSavedata);
    Progress(10);
    if (onSmoothAlgorithm)
        onSmoothAlgorithm(basicParamsData.curSmoothAlg);
    if (onLanguage)
        onLanguage(basicParamsData.param_selectedLang);
    if (needToEraseSavedata) {
        j.reset = true;
        // The old layout's archive is reset, as a settings layout change demands; the file
        // itself is kept aside so the results in it can still be recovered.
        if (!options.readOnly && QFileInfo::exists(FilePath(gameProgressFile))
            && MoveAside(gameProgressFile, QStringLiteral(".before-reset-")).isEmpty()) {
            // Keeps the defaults saved below from being written over an archive that could not be
            // moved.
            blocked.push_back(gameProgressFile);
            problems.push_back(Problem{gameProgressFile,
                                       QStringLiteral("the settings layout changed, but the old "
                                                      "archive could not be moved aside"),
                                       QString()});
        }
        SaveDefaultProgress();
    } else {
        LoadGameProgress();
    }
    FinishInit();
    // Set after FinishInit has taken its copy of the settings, so this and the cluster default of
    // 2 live in memory until the settings are next saved.
    basicParamsData.ng_multiplier = 1;
    if (basicParamsData.numClusters == 0)
        basicParamsData.numClusters = 2;
    Progress(100);
    return problems.empty();
}

std::optional<QByteArray> MainDataStorage::EffectiveBytes(const QString& file)
{
    // A record holds settings or codes whole, so the newest one wins and the search runs from the
    // end: with settings in records 2 and 4, those of 4 are returned. The file is read when no
    // record has them. Progress is not fetched this way, as its records build on one another.
    const Journaled& j = *journaled;
    if (j.contents) {
        for (auto it = j.contents->records.rbegin(); it != j.contents->records.rend(); ++it) {
            if (file == dataVersionFile && it->settings)
                return it->settings;
            if (file == codesFile && it->codes)
                return it->codes;
        }
    }
    return ReadStoreFile(file);
}

// Builds the saved state from what Load read and then takes one of two ways. With no journal to
// carry on, the changed files are written here and an empty journal is begun. After a replay, the
// journal is opened again, start-up changes become its next records, and a checkpoint brings the
// files up to date.
void MainDataStorage::FinishInit()
{
    Progress(90);
    Journaled& j = *journaled;
    j.initializing = false;
    // Both values are read before the contents are released. As initializing is off by now, the
    // Save functions called below do their full work.
    const bool replayed = j.contents && !j.contents->records.empty();
    const std::int64_t goodBytes = j.contents ? j.contents->goodBytes : 0;
    j.contents.reset();
    if (options.readOnly)
        return;

    // The saved state, in the journal's numbering: the replayed table's, or the file's.
    const std::vector<TestPtr> live = TestsOf(progress);
    // Without a replay the numbers are simply the positions in the progress.
    if (!replayed || j.reset)
        j.table = live;
    std::unordered_map<const CompletedTests*, std::uint32_t> number;
    number.reserve(j.table.size());
    for (std::uint32_t i = 0; i < j.table.size(); ++i)
        if (j.table[i])
            number.emplace(j.table[i].get(), i);
    j.entries.clear();
    j.entries.reserve(live.size());
    std::unordered_map<const CompletedTests*, TestPtr> copies;
    copies.reserve(live.size());
    j.base.assign(replayed && !j.reset ? j.baseCount : live.size(), nullptr);
    for (const TestPtr& test : live) {
        Journaled::Entry entry;
        entry.live = test;
        // Screens change the live test in place, so the next save can tell what changed only by
        // comparing with a copy.
        entry.copy = std::make_shared<CompletedTests>(*test);
        entry.id = number.at(test.get());
        copies.emplace(test.get(), entry.copy);
        if (entry.id < j.base.size() && j.table[entry.id] == test)
            j.base[entry.id] = entry.copy;
        j.entries.emplace(test.get(), std::move(entry));
    }
    // In the base file but replaced by the journal: numbered, not shared with any copy.
    for (std::size_t i = 0; i < j.base.size(); ++i)
        if (!j.base[i])
            j.base[i] = std::make_shared<CompletedTests>();
    // A deleted test's number is not given out again: with a table of 12 and 10 live tests, the
    // next is 12.
    j.nextId = static_cast<std::uint32_t>(std::max(j.table.size(), live.size()));
    j.table.clear();
    // This first shares the live tests and users; the loops below then exchange each pointer for
    // its copy. A test that is both archived and current stays one test that way.
    j.savedProgress = progress;
    for (TestPtr& test : j.savedProgress.completedTests)
        if (test)
            test = copies.at(test.get());
    if (j.savedProgress.currentTest)
        j.savedProgress.currentTest = copies.at(j.savedProgress.currentTest.get());
    for (auto& [key, test] : j.savedProgress.gadgetDict)
        if (test)
            test = copies.at(test.get());
    std::unordered_map<const UserData*, UserPtr> users;
    for (UserPtr& user : j.savedProgress.users) {
        if (user) {
            auto copy = std::make_shared<UserData>(*user);
            users.emplace(user.get(), copy);
            user = copy;
        }
    }
    // Must point to the copy made for the user list, or the saved state would hold two separate
    // records of one user. A current user outside the list gets a copy of his own.
    if (j.savedProgress.currentUser) {
        const auto found = users.find(j.savedProgress.currentUser.get());
        j.savedProgress.currentUser = found != users.end()
                                          ? found->second
                                          : std::make_shared<UserData>(*progress.currentUser);
    }
    j.savedSettings = basicParamsData;
    j.savedCodes = basicCodes;
    // Equal versions mean that files and saved state agree (see Dirty).
    j.settingsVersion = j.progressVersion = j.codesVersion = 0;
    j.filesSettings = j.filesProgress = j.filesCodes = 0;

    // A function rather than a value, because the stamps have to be taken after the files below
    // are written.
    const auto stamps = [&] {
        StoreJournal::Header header;
        for (std::size_t i = 0; i < kJournaledFiles.size(); ++i)
            header.base[i] = FileStamp::Of(FilePath(QLatin1String(kJournaledFiles[i])));
        return header;
    };
    if (!replayed || j.reset) {
        // Nothing pending, or a journal that no longer applies: the files are written here,
        // and they are small (defaults) unless a journal was replayed over a reset file.
        const bool all = replayed && j.reset;
        // With `all`, the three files are written even if start-up changed nothing, since part of
        // the state came from a journal that is not carried on.
        QString error;
        if (j.dirtyCodes || all)
            SaveOrReport(codesFile,
                         WriteStoreFile(codesFile, StoreCodec::Write(basicCodes, &error), error));
        if (j.dirtySettings || all)
            SaveOrReport(
                dataVersionFile,
                WriteStoreFile(dataVersionFile, StoreCodec::Write(basicParamsData, &error), error));
        if ((j.dirtyProgress && !options.defaultAdminPasswordMd5.isEmpty()) || all) {
            const bool saved =
                WriteStoreFile(gameProgressFile, StoreCodec::Write(progress, &error), error);
            gameProgressWrites += saved;
            SaveOrReport(gameProgressFile, saved);
        }
        if (replayed)
            QFile::remove(FilePath(kJournalFile));
        j.journal.Begin(FilePath(kJournalFile), stamps());
        j.active = true;
        return;
    }
    // The journal goes on from where it ended; what the start-up changed is its next record,
    // and the files catch up in a checkpoint.
    QString error;
    // Carries on at the end of the last good record, so new records do not land behind a damaged
    // tail.
    if (!j.journal.Open(FilePath(kJournalFile), goodBytes, &error)) {
        problems.push_back(Problem{kJournalFile, error, QString()});
        return;
    }
    j.active = true;
    // One ahead of the files' zero, so all three count as dirty: what was replayed is in the
    // journal alone, and the first checkpoint must write it out.
    j.settingsVersion = j.progressVersion = j.codesVersion = 1;
    if (j.dirtySettings)
        SaveOrReport(dataVersionFile, SaveDataVersion());
    if (j.dirtyCodes)
        SaveOrReport(codesFile, SaveCodes());
    if (j.dirtyProgress)
        SaveOrReport(gameProgressFile, SaveGameProgress());
    // Needed when start-up saved nothing itself. If it did, a checkpoint may already be in flight,
    // and this only asks for another after it.
    j.Request();
}

std::optional<QByteArray> MainDataStorage::ReadStoreFile(const QString& file)
{
    const QString path = FilePath(file);
    // A missing file is not reported, whereas one that exists but cannot be read goes through
    // Unusable. The caller gets nullopt for both.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    if (!bytes)
        Unusable(file, error);
    return bytes;
}

QString MainDataStorage::MoveAside(const QString& file, const QString& suffix)
{
    const QString path = FilePath(file);
    const QString stamp = QDateTime::fromSecsSinceEpoch(options.now(), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString aside = path + suffix + stamp;
    // The time has whole seconds, so a second file moved in the same second gets "-2", the next
    // "-3". An empty result means that the file stayed where it was.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + suffix + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, aside) ? aside : QString();
}

void MainDataStorage::Unusable(const QString& file, const QString& reason)
{
    // Tells LoadGameProgress not to replay the journal, whose records build on the file now given
    // up, and FinishInit to write the files whole.
    journaled->reset = true;
    Problem problem{file, reason, QString()};
    if (!options.readOnly) {
        problem.keptAs = MoveAside(file, QStringLiteral(".unreadable-"));
        if (problem.keptAs.isEmpty())
            blocked.push_back(file);
    }
    problems.push_back(std::move(problem));
}

bool MainDataStorage::IsBlocked(const QString& file) const
{
    return std::find(blocked.begin(), blocked.end(), file) != blocked.end();
}

void MainDataStorage::SaveOrReport(const QString& file, bool saved)
{
    // A blocked file has its problem on the list already.
    if (!saved && !IsBlocked(file))
        problems.push_back(Problem{file, lastError, QString()});
}

bool MainDataStorage::Journalable(const QString& file, const std::optional<QByteArray>& bytes,
                                  const QString& encodeError)
{
    // A blocked file may not be saved through the journal either, since a checkpoint would later
    // put that content over it.
    if (IsBlocked(file)) {
        lastError = QStringLiteral("%1: not replaced, because the unreadable file could not be "
                                   "moved aside")
                        .arg(FilePath(file));
        return false;
    }
    if (!bytes) {
        lastError = QStringLiteral("%1: %2").arg(FilePath(file), encodeError);
        return false;
    }
    return true;
}

bool MainDataStorage::WriteStoreFile(const QString& file, const std::optional<QByteArray>& bytes,
                                     const QString& encodeError)
{
    lastError.clear();
    // Counts as success, so a read-only store reports no failed saves.
    if (options.readOnly)
        return true;
    const QString path = FilePath(file);
    if (IsBlocked(file)) {
        lastError = QStringLiteral("%1: not replaced, because the unreadable file could not be "
                                   "moved aside")
                        .arg(path);
        return false;
    }
    if (!bytes) {
        lastError = QStringLiteral("%1: %2").arg(path, encodeError);
        return false;
    }
    return WriteFileAtomically(path, *bytes, &lastError);
}

void MainDataStorage::CheckCodesFile()
{
    if (const std::optional<QByteArray> bytes = EffectiveBytes(codesFile)) {
        QString error;
        if (std::optional<JsonWizardCoder> stored = StoreCodec::ReadCodes(*bytes, &error)) {
            const std::optional<long long> storedVersion = VersionNumber(stored->version);
            const std::optional<long long> builtInVersion = VersionNumber(basicCodes.version);
            // A stored table stays if it is at least as new as the built-in one: stored 12 holds
            // against built-in 11 or 12 and gives way to 13.
            if (storedVersion && builtInVersion && *storedVersion >= *builtInVersion) {
                basicCodes = std::move(*stored);
                return;
            }
            // A table that is merely older is replaced without a report; one whose version is no
            // number is set aside as unusable.
            if (!storedVersion)
                Unusable(codesFile,
                         QStringLiteral("the version \"%1\" is not a number").arg(stored->version));
        } else {
            Unusable(codesFile, error);
        }
    }
    basicCodes = JsonWizardCoder::BuiltIn();
    SaveOrReport(codesFile, SaveCodes());
}

void MainDataStorage::LoadDataVersion(bool& needToEraseSavedata)
{
    needToEraseSavedata = false;
    const std::optional<QByteArray> bytes = EffectiveBytes(dataVersionFile);
    if (bytes) {
        QString error;
        if (std::optional<BasicParamsData> stored = StoreCodec::ReadBasicParams(*bytes, &error)) {
            // Settings of another version are not converted. Only the chosen language is carried
            // over, and the caller learns that the archive must be reset as well.
            if (stored->version == BasicParamsData::CurrentVersion) {
                basicParamsData = std::move(*stored);
                return;
            }
            needToEraseSavedata = true;
            basicParamsData = BasicParamsData{};
            basicParamsData.param_selectedLang = stored->param_selectedLang;
        } else {
            Unusable(dataVersionFile, error);
            basicParamsData = BasicParamsData{};
        }
    }
    // Reached when the settings are missing, unreadable or of another version. During Load this
    // just marks them for FinishInit.
    SaveOrReport(dataVersionFile, SaveDataVersion());
}

void MainDataStorage::LoadGameProgress()
{
    Journaled& j = *journaled;
    const bool journal = j.initializing && j.contents && !j.contents->records.empty();
    std::optional<GameProgressData> loaded;
    if (const std::optional<QByteArray> bytes = ReadStoreFile(gameProgressFile)) {
        Progress(40);
        QString error;
        loaded = StoreCodec::ReadGameProgress(*bytes, &error);
        Progress(85);
        if (!loaded)
            Unusable(gameProgressFile, error);
    } else if (journal && !j.reset) {
        loaded.emplace(); // the journal holds the whole progress
    }
    if (loaded && journal && !j.reset) {
        // The journal's saves over the file's tests, numbered as TestsOf lists them.
        j.table = TestsOf(*loaded);
        j.baseCount = j.table.size();
        // A number outside the table gives null, just like -1, so a layout cannot reach past the
        // tests that were read.
        const auto test = [&](std::int32_t id) -> TestPtr {
            return id >= 0 && static_cast<std::size_t>(id) < j.table.size() ? j.table[id] : nullptr;
        };
        // Oldest first: a later body replaces an earlier one under the same number, and each
        // layout describes the whole progress, so the last readable one stands.
        for (const JournalRecord& record : j.contents->records) {
            for (const auto& [id, body] : record.tests) {
                QString error;
                std::optional<GameProgressData> holder = StoreCodec::ReadGameProgress(body, &error);
                // The bound on the number comes before the table is resized to it, so that a
                // damaged number cannot demand a huge table.
                if (!holder || holder->completedTests.size() != 1 || id > (1u << 24)) {
                    journalNotes.push_back(
                        FilePath(kJournalFile)
                        + QStringLiteral(": test %1 cannot be read: %2").arg(id).arg(error));
                    continue;
                }
                // Numbers may leave gaps: with three tests in the table, number 5 makes it six
                // long, and places 3 and 4 stay empty.
                if (j.table.size() <= id)
                    j.table.resize(id + 1);
                j.table[id] = holder->completedTests.front();
            }
            if (!record.layout)
                continue;
            const JournalLayout& layout = *record.layout;
            QString error;
            std::optional<GameProgressData> people =
                StoreCodec::ReadGameProgress(layout.people, &error);
            if (!people) {
                journalNotes.push_back(FilePath(kJournalFile)
                                       + QStringLiteral(": the users cannot be read: ") + error);
                continue;
            }
            GameProgressData next = std::move(*people);
            next.completedTests.clear();
            // -1 was an empty place when saved and is kept as one; a number whose test could not
            // be read is left out.
            for (const std::int32_t id : layout.completedTests)
                if (id < 0 || test(id))
                    next.completedTests.push_back(test(id));
            next.currentTest = test(layout.currentTest);
            next.gadgetDict.Clear();
            for (const auto& [key, id] : layout.gadgetDict)
                next.gadgetDict.Set(key, test(id));
            *loaded = std::move(next);
        }
        for (const QString& note : journalNotes)
            qCWarning(lcStore).noquote() << note;
    }
    if (loaded) {
        progress = std::move(*loaded);
        return;
    }
    progress = DefaultProgress();
    SaveDefaultProgress();
}

// Compares the live tests with their saved copies, appends one record with the new and changed
// tests and the full layout, and only then moves the saved state on. A return before that point
// leaves the copies as they were, so the next save finds the same changes again.
bool MainDataStorage::SaveGameProgress()
{
    if (options.readOnly)
        return true;
    if (Refused())
        return false;
    Journaled& j = *journaled;
    if (j.initializing) {
        j.dirtyProgress = true;
        return true;
    }
    lastError.clear();
    if (!j.active) {
        // A store that was never loaded has no journal to add to: the file is written whole.
        QString error;
        const bool written =
            WriteStoreFile(gameProgressFile, StoreCodec::Write(progress, &error), error);
        gameProgressWrites += written;
        return written;
    }
    // Nothing is encoded yet; of Journalable's checks, the one for a blocked file is what matters
    // here.
    if (!Journalable(gameProgressFile, QByteArray(""), QString()))
        return false;
    // Has to come before any number is looked up: installing a checkpoint renumbers the entries
    // and exchanges the journal that this record goes into.
    j.Install();

    // What changed since the last save: new tests, tests changed, and the layout.
    const std::vector<TestPtr> live = TestsOf(progress);
    // The tests whose curves can still grow: the current one and those held by gadgets.
    std::unordered_set<const CompletedTests*> followed;
    if (progress.currentTest)
        followed.insert(progress.currentTest.get());
    for (const auto& [key, test] : progress.gadgetDict)
        if (test)
            followed.insert(test.get());
    const std::uint64_t round = j.round + 1;
    JournalRecord record;
    std::unordered_map<const CompletedTests*, std::pair<std::uint32_t, TestPtr>> changed;
    // A local counter, like round above, so that a failed save uses up no numbers.
    std::uint32_t next = j.nextId;
    QString error;
    // Per test of `live`: its entry (null when new), and its number and copy as saved now.
    std::vector<Journaled::Entry*> entryOf(live.size(), nullptr);
    std::vector<std::pair<std::uint32_t, const TestPtr*>> resolved(live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        const TestPtr& test = live[i];
        const auto found = j.entries.find(test.get());
        std::uint32_t id = 0;
        if (found == j.entries.end()) {
            id = next++;
        } else {
            Journaled::Entry& entry = found->second;
            entryOf[i] = &entry;
            resolved[i] = {entry.id, &entry.copy};
            // entry.followed covers the first save after a run ends: the test is no longer
            // followed, but its last points may be missing from the copy. Such tests are compared
            // with their curve, archived ones without it.
            const bool whole = entry.followed || followed.count(test.get());
            if (whole ? *test == *entry.copy : SameButPoints(*test, *entry.copy))
                continue;
            id = entry.id;
        }
        // The copy is encoded rather than the live test, and the same copy later goes to the
        // checkpoint, so journal and files say the same.
        auto copy = std::make_shared<CompletedTests>(*test);
        std::optional<QByteArray> body = EncodeTest(copy, &error);
        if (!body) {
            lastError = FilePath(gameProgressFile) + QStringLiteral(": ") + error;
            return false;
        }
        record.tests.emplace_back(id, std::move(*body));
        const auto placed = changed.emplace(test.get(), std::make_pair(id, std::move(copy)));
        // Points into the map's element. An unordered_map leaves its elements where they are when
        // it grows, so the pointer holds while more tests are added.
        resolved[i] = {id, &placed.first->second.second};
    }
    // The archive lists its tests in the order of `live` (but for empty entries and repeats),
    // so a walk along it finds most without a lookup.
    std::size_t cursor = 0;
    const auto resolve =
        [&](const CompletedTests* key) -> std::pair<std::uint32_t, const TestPtr*> {
        // With live tests A, B, C and an archive of A, an empty place, B, C, the cursor meets all
        // three, since empty places are not asked for.
        if (cursor < live.size() && live[cursor].get() == key)
            return resolved[cursor++];
        // Looked up before the entries, which still hold the previous copy until the append has
        // succeeded.
        const auto fresh = changed.find(key);
        if (fresh != changed.end())
            return {fresh->second.first, &fresh->second.second};
        const Journaled::Entry& entry = j.entries.at(key);
        return {entry.id, &entry.copy};
    };
    const auto copyOf = [&](const CompletedTests* key) -> const TestPtr& {
        return *resolve(key).second;
    };
    const auto idOf = [&](const CompletedTests* key) {
        return static_cast<std::int32_t>(resolve(key).first);
    };
    // Put together before the append, so that once the record is durable the new state only has to
    // be moved into place.
    GameProgressData saved;
    std::unordered_map<const UserData*, UserPtr> users;
    for (const UserPtr& user : progress.users) {
        saved.users.push_back(user ? std::make_shared<UserData>(*user) : nullptr);
        if (user)
            users.emplace(user.get(), saved.users.back());
    }
    if (progress.currentUser) {
        const auto found = users.find(progress.currentUser.get());
        saved.currentUser = found != users.end()
                                ? found->second
                                : std::make_shared<UserData>(*progress.currentUser);
    }
    saved.assignedGadgets = progress.assignedGadgets;
    saved.uidToManufact = progress.uidToManufact;
    saved.completedTests.reserve(progress.completedTests.size());
    for (const TestPtr& test : progress.completedTests)
        saved.completedTests.push_back(test ? copyOf(test.get()) : nullptr);
    if (progress.currentTest)
        saved.currentTest = copyOf(progress.currentTest.get());
    for (const auto& [key, test] : progress.gadgetDict)
        saved.gadgetDict.Set(key, test ? copyOf(test.get()) : nullptr);
    // Layout walks the archive again from its start. Without the reset the answers would be the
    // same, but by way of lookups.
    cursor = 0;
    record.layout =
        Journaled::Layout(progress, [&](const CompletedTests* key) { return idOf(key); });
    if (record.layout->people.isNull()) {
        lastError = FilePath(gameProgressFile) + QStringLiteral(": the users cannot be written");
        return false;
    }
    if (!j.journal.Append(record, &error)) {
        lastError = FilePath(gameProgressFile) + QStringLiteral(": not saved: ") + error;
        return false;
    }

    // Durable: the saved state moves on.
    for (std::size_t i = 0; i < live.size(); ++i) {
        const TestPtr& test = live[i];
        // A new test is inserted here. That may rehash the map, but the pointers in entryOf stay
        // valid.
        Journaled::Entry& entry = entryOf[i] ? *entryOf[i] : j.entries[test.get()];
        if (!entryOf[i] || !changed.empty()) {
            const auto fresh = changed.find(test.get());
            if (fresh != changed.end()) {
                entry.live = test;
                entry.id = fresh->second.first;
                // Empties the pointer that resolved refers to, so resolved, copyOf and idOf are
                // not to be used from here on; saved already shares the copy.
                entry.copy = std::move(fresh->second.second);
            }
        }
        entry.followed = !followed.empty() && followed.count(test.get()) > 0;
        entry.round = round;
    }
    // Tests gone from the progress (deleted) leave the saved state too.
    if (j.entries.size() != live.size())
        for (auto it = j.entries.begin(); it != j.entries.end();)
            it = it->second.round == round ? std::next(it) : j.entries.erase(it);
    j.round = round;
    j.nextId = next;
    j.savedProgress = std::move(saved);
    ++j.progressVersion;
    ++gameProgressWrites;
    j.Request();
    return true;
}

bool MainDataStorage::SaveDataVersion()
{
    if (options.readOnly)
        return true;
    if (Refused())
        return false;
    Journaled& j = *journaled;
    if (j.initializing) {
        j.dirtySettings = true;
        return true;
    }
    lastError.clear();
    QString error;
    JournalRecord record;
    record.settings = StoreCodec::Write(basicParamsData, &error);
    if (!j.active)
        return WriteStoreFile(dataVersionFile, record.settings, error);
    if (!Journalable(dataVersionFile, record.settings, error))
        return false;
    // Must not move between the append and the version count below: the journal it begins would
    // then lack the record just written, as the versions would not show it.
    j.Install();
    if (!j.journal.Append(record, &error)) {
        lastError = FilePath(dataVersionFile) + QStringLiteral(": not saved: ") + error;
        return false;
    }
    j.savedSettings = basicParamsData;
    ++j.settingsVersion;
    j.Request();
    return true;
}

// Takes the same steps as SaveDataVersion. Neither compares with the last save, so saving twice
// without a change adds two records.
bool MainDataStorage::SaveCodes()
{
    if (options.readOnly)
        return true;
    if (Refused())
        return false;
    Journaled& j = *journaled;
    if (j.initializing) {
        j.dirtyCodes = true;
        return true;
    }
    lastError.clear();
    QString error;
    JournalRecord record;
    record.codes = StoreCodec::Write(basicCodes, &error);
    if (!j.active)
        return WriteStoreFile(codesFile, record.codes, error);
    if (!Journalable(codesFile, record.codes, error))
        return false;
    j.Install();
    if (!j.journal.Append(record, &error)) {
        lastError = FilePath(codesFile) + QStringLiteral(": not saved: ") + error;
        return false;
    }
    j.savedCodes = basicCodes;
    ++j.codesVersion;
    j.Request();
    return true;
}

bool MainDataStorage::DeleteGameProgress()
{
    // The records in memory are reset first, so this takes effect even when the store is read-only
    // or the save is refused.
    progress = DefaultProgress();
    if (options.readOnly)
        return true;
    if (Refused())
        return false;
    if (options.defaultAdminPasswordMd5.isEmpty()) {
        // Nothing to save in its place (see SaveDefaultProgress): the file goes now.
        if (!Flush())
            return false;
        const QString path = FilePath(gameProgressFile);
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            lastError = QStringLiteral("%1: could not be deleted").arg(path);
            return false;
        }
        // The removal changes what the stamps describe, so a journal is begun over the files that
        // remain; the stamps are taken here, after the removal. Flush has already moved the old
        // journal's saves into the files.
        journaled->journal.Begin(FilePath(kJournalFile), [&] {
            StoreJournal::Header header;
            for (std::size_t i = 0; i < kJournaledFiles.size(); ++i)
                header.base[i] = FileStamp::Of(FilePath(QLatin1String(kJournaledFiles[i])));
            return header;
        }());
        return true;
    }
    return SaveDefaultProgress();
}

bool MainDataStorage::SaveDefaultProgress()
{
    // An administrator without a password digest could never log in, and a saved user list
    // is not made again: keep it in memory until the site settings give the digest.
    if (options.defaultAdminPasswordMd5.isEmpty())
        return true;
    const bool saved = SaveGameProgress();
    SaveOrReport(gameProgressFile, saved);
    return saved;
}

void MainDataStorage::WaitForCheckpoint()
{
    Journaled& j = *journaled;
    {
        std::unique_lock lock(j.mutex);
        if (!j.inFlight)
            return;
        // The worker delivers a result on failure too, so the wait ends either way. Half a second
        // passes silently; a longer wait is logged with its duration.
        if (!j.wake.wait_for(lock, std::chrono::milliseconds(500),
                             [&] { return j.result.has_value(); })) {
            qCInfo(lcStore).noquote() << "Waiting for the data store's files to be written...";
            QElapsedTimer timer;
            timer.start();
            j.wake.wait(lock, [&] { return j.result.has_value(); });
            qCInfo(lcStore).noquote()
                << "The data store's files are written after" << timer.elapsed() << "ms";
        }
    }
    // Outside the block above, because Install locks the mutex itself.
    j.Install();
}

bool MainDataStorage::Flush()
{
    Journaled& j = *journaled;
    // Each attempt installs what is in flight, then asks for whatever is still newer than the
    // files and waits for that. A failed write leaves the store dirty, so the number of attempts
    // is bounded.
    for (int attempt = 0; attempt < 3 && j.active; ++attempt) {
        WaitForCheckpoint();
        if (!j.Dirty())
            return true;
        j.Request();
        WaitForCheckpoint();
        if (!j.Dirty())
            return true;
    }
    if (j.Dirty()) {
        lastError =
            FilePath(gameProgressFile) + QStringLiteral(": the files could not be rewritten");
        return false;
    }
    return true;
}

bool MainDataStorage::ReplaceFiles(const QString& dataFolder, const StoreContent& content,
                                   QString* error)
{
    // Held until the function returns, so no other store can take the folder while its files are
    // exchanged.
    const std::unique_ptr<StoreLock> held = StoreLock::Take(dataFolder, error);
    if (!held)
        return false;
    // Finishes an earlier commit first; the list written below would take the place of its list
    // and leave that change half done.
    if (!Journaled::Recover(dataFolder, error))
        return false;
    QString encodeError;
    const std::pair<QString, std::optional<QByteArray>> files[] = {
        {QStringLiteral("/dv.dat"), StoreCodec::Write(content.basicParamsData, &encodeError)},
        {QStringLiteral("/gp.dat"), StoreCodec::Write(content.progress, &encodeError)},
        {QStringLiteral("/cf.dat"), StoreCodec::Write(content.basicCodes, &encodeError)},
    };
    std::vector<std::pair<QString, QString>> renames;
    // Returns false so that a failing step can clean up and leave in one statement.
    const auto discard = [&] {
        for (const auto& [file, temporary] : renames)
            QFile::remove(temporary);
        return false;
    };
    for (const auto& [file, bytes] : files) {
        if (!bytes) {
            *error = dataFolder + file + QStringLiteral(": ") + encodeError;
            return discard();
        }
        const QString temporary = WriteTemporaryBeside(dataFolder + file, *bytes, error);
        if (temporary.isEmpty())
            return discard();
        renames.emplace_back(file, temporary);
    }
    // The old journal belongs to the old files, so it is removed in the same commit. After a crash
    // there are either the old files with their journal or, once recovered, the new ones without
    // it.
    if (!Journaled::Commit(dataFolder, renames, true, error))
        return discard();
    return true;
}

bool MainDataStorage::Refused()
{
    // While another store object is loading the folder, this one holds nothing worth saving; Adopt
    // ends that state.
    if (loading) {
        lastError = options.dataFolder + QStringLiteral(": the data store is still being loaded");
        return true;
    }
    if (refusal.isEmpty())
        return false;
    lastError = refusal;
    return true;
}

void MainDataStorage::Progress(int percent) const
{
    if (onProgress)
        onProgress(percent);
}

void MainDataStorage::Adopt(MainDataStorage& loaded)
{
    progress = std::move(loaded.progress);
    basicParamsData = std::move(loaded.basicParamsData);
    basicCodes = std::move(loaded.basicCodes);
    uidToFirmwareGeneration = std::move(loaded.uidToFirmwareGeneration);
    gameProgressWrites = loaded.gameProgressWrites;
    // Swapped rather than moved, so that `loaded` keeps a Journaled for its destructor to use. The
    // worker thread holds the address of its Journaled, which stays the same because only the
    // owning pointers change places.
    std::swap(journaled, loaded.journaled);
    folderLock = std::move(loaded.folderLock);
    refusal = std::move(loaded.refusal);
    journalNotes = std::move(loaded.journalNotes);
    problems = std::move(loaded.problems);
    blocked = std::move(loaded.blocked);
    lastError = std::move(loaded.lastError);
    loading = false;
    self = this;
    if (onSmoothAlgorithm)
        onSmoothAlgorithm(basicParamsData.curSmoothAlg);
    if (onLanguage)
        onLanguage(basicParamsData.param_selectedLang);
    // A checkpoint begun by the loader (after a journal's replay) is collected here from now on.
    Journaled& j = *journaled;
    bool inFlight = false;
    {
        std::lock_guard lock(j.mutex);
        inFlight = j.inFlight != nullptr;
    }
    if (inFlight)
        j.Collecting();
}

int MainDataStorage::Checkpoints() const
{
    return journaled->checkpoints;
}

} // namespace Quenrix
