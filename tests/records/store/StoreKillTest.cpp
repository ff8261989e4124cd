// The store under SIGKILL: a helper process saves in a loop and is killed at random moments;
// after each kill the store must load with every test whose save was reported, none of them
// half-written, the settings and the archive of one state, and no new files left behind.
// Also the journal's own cases: a torn last record, replay over the files, a checkpoint.
#include "records/FileBytes.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "records/store/StoreCrashRecords.h"
#include "records/store/StoreJournal.h"
#include "records/store/StoreLoader.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace Quenrix {
namespace {

// Counts what an interrupted write could leave in the folder. QDir::Hidden is needed because names
// that begin with a dot are left out of the listing otherwise.
int Strays(const QString& folder)
{
    return static_cast<int>(
        QDir(folder)
            .entryList({QStringLiteral("*.new-*"), QStringLiteral("store.commit")},
                       QDir::Files | QDir::Hidden)
            .size());
}

// Runs the helper until it has reported `lines` saves, then kills it; the last number read.
// Started with fork and exec rather than QProcess: QProcess's vfork-like start runs the child
// on the parent's memory, which leaves ThreadSanitizer blind to the parent's later locking.
int RunAndKill(const char* mode, const QString& folder, int lines)
{
    // The helper writes its numbers to out[1] and this process reads them from out[0].
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return -1;
    }
    // Encoded before the fork, so the child needs no Qt call or allocation before exec. A lock
    // held by another thread at the fork would stay locked in the child for good.
    const QByteArray path = QFile::encodeName(folder);
    // The child leaves through _exit when exec fails, so it does not run this test program's exit
    // handlers. Its status of 127 then fails the signal check below.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(QX_CRASH_HELPER, QX_CRASH_HELPER, mode, path.constData(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // Stays -1 when no line arrives, which the caller's std::max ignores.
    int last = -1;
    if (FILE* stream = ::fdopen(out[0], "r")) {
        char line[64];
        // Also ends when the helper closes its output by ending early, so a broken helper does not
        // hang the test. Numbers still in the pipe after the last read are dropped: the helper may
        // have saved more than is returned, not less.
        while (lines > 0 && std::fgets(line, sizeof line, stream)) {
            last = std::atoi(line);
            --lines;
        }
        ::kill(pid, SIGKILL);
        // Closed after the kill, not before: a helper writing to a pipe without a reader would die
        // of SIGPIPE, and the check for SIGKILL would fail. fclose closes out[0] as well, since
        // the stream has taken it over.
        std::fclose(stream);
    } else {
        ::kill(pid, SIGKILL);
        ::close(out[0]);
    }
    // Waiting also makes sure the helper is gone before the caller opens the same folder.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal sent to a process that has already ended does not change its status, so a helper
    // that failed by itself shows up here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper ended by itself: " << status;
    return last;
}

TEST(StoreKill, ArchivingKilledAtRandomLosesNothing)
{
    // The rounds share one folder: the helper goes on numbering from the size of the archive it
    // loads, so each kill hits a store that carries the earlier tests.
    QTemporaryDir dir;
    // The fixed seed repeats the line counts from run to run; the exact moment of the kill still
    // depends on scheduling.
    std::mt19937 random(19);
    int kills = 0, loaded = 0, lost = 0, mixed = 0, strays = 0, half = 0, torn = 0;
    // The highest number reported so far over the rounds, so a test reported in round 1 is still
    // looked for in round 110.
    int reported = 0;
    for (int round = 0; round < 110; ++round) {
        const int last =
            RunAndKill("archive", dir.path(), std::uniform_int_distribution(1, 3)(random));
        ++kills;
        reported = std::max(reported, last);
        // Counted once the store that checks is gone: its own checkpoint writes new files.
        struct CountStrays {
            // Brace initialisation of this aggregate keeps the temporary from dir.path() alive as
            // long as countStrays. With a constructor the reference would dangle by the time the
            // destructor runs.
            const QString& folder;
            int& strays;
            // countStrays is declared before the store and so destroyed after it, also when the
            // round is left by continue.
            ~CountStrays() { strays += Strays(folder); }
        } countStrays{dir.path(), strays};
        MainDataStorage store({dir.path(), kCrashAdminDigest, false, {}});
        if (!store.Init())
            continue;
        ++loaded;
        // A note is no failure here: a record torn by the kill may be dropped, as long as no
        // reported test is missing below.
        torn += static_cast<int>(store.JournalNotes().size());
        const auto& archive = store.progress.completedTests;
        // Indexed by test number. An archive of 5 gives indices 0 to 6, so tests 1 to 5 fit with
        // one to spare, and a number beyond that is counted as half-written instead of written out
        // of bounds.
        std::vector<int> seen(archive.size() + 2, 0);
        int highest = 0;
        for (const TestPtr& test : archive) {
            // "C12" gives 12. An empty entry or an unreadable number gives 0, which the next check
            // rejects.
            const int n = test ? test->cartridgeID.mid(1).toInt() : 0;
            if (n <= 0 || n >= static_cast<int>(seen.size()) || !CrashTestWhole(*test, n)) {
                ++half;
                continue;
            }
            // Counted rather than flagged, so that a test replayed twice is noticed.
            ++seen[static_cast<std::size_t>(n)];
            highest = std::max(highest, n);
        }
        // A reported test must be there exactly once: missing and doubled both count as lost.
        // Tests above the last reported number may exist, as the kill can fall between the save
        // and the reading of its line.
        for (int n = 1; n <= reported; ++n)
            lost += n >= static_cast<int>(seen.size()) || seen[static_cast<std::size_t>(n)] != 1;
        // The settings are saved just before the test of the same number.
        const int settings = store.basicParamsData.default_code.toInt();
        // With tests up to 7 in the archive the settings may say 7, or 8 if the kill fell between
        // the two saves. Anything else means that the settings and the archive come from different
        // states.
        mixed += settings != highest && settings != highest + 1;
    }
    std::printf("archive kills %d, stores loaded %d, tests lost %d, half-written %d, mixed %d, "
                "stray files %d, torn records dropped %d, tests reported %d\n",
                kills, loaded, lost, half, mixed, strays, torn, reported);
    EXPECT_GE(kills, 100);
    EXPECT_EQ(loaded, kills);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(strays, 0);
    // Each round waits for at least one new number and some wait for two or three, so the total
    // must pass the number of kills. Otherwise the helper would be starting over instead of going
    // on.
    EXPECT_GT(reported, kills);
}

TEST(StoreKill, ReplacingAllFilesKilledAtRandomLeavesOneSet)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(MainDataStorage::ReplaceFiles(dir.path(), CrashImportSet(0), &error));
    // The bytes expected for either set, in the order of kJournaledFiles, because they are
    // compared by index below. The two sets differ in the default code, the number of tests (30 or
    // 60) and the delivery, so each of the three files tells them apart.
    std::array<std::array<QByteArray, 3>, 2> sets;
    for (int which = 0; which < 2; ++which) {
        const StoreContent content = CrashImportSet(which);
        sets[which] = {*StoreCodec::Write(content.basicParamsData, &error),
                       *StoreCodec::Write(content.progress, &error),
                       *StoreCodec::Write(content.basicCodes, &error)};
    }
    std::mt19937 random(7);
    int kills = 0, loaded = 0, mixed = 0, strays = 0;
    for (int round = 0; round < 100; ++round) {
        // The helper alternates between the sets, beginning with set 0, so the kill can land in a
        // change in either direction.
        RunAndKill("import", dir.path(), std::uniform_int_distribution(1, 4)(random));
        ++kills;
        // Declared before the store for the same reason as in the archiving test: the count is
        // taken after the store is gone.
        struct CountStrays {
            const QString& folder;
            int& strays;
            ~CountStrays() { strays += Strays(folder); }
        } countStrays{dir.path(), strays};
        MainDataStorage store({dir.path(), kCrashAdminDigest, false, {}});
        loaded += store.Init();
        // Read after Init, so the comparison sees the files as they stand once the store has
        // loaded. A file that cannot be read gives empty bytes, which match neither set.
        std::array<QByteArray, 3> files;
        for (std::size_t i = 0; i < files.size(); ++i)
            files[i] = ReadFileBytes(dir.path() + QLatin1String(kJournaledFiles[i]), &error)
                           .value_or(QByteArray());
        mixed += files != sets[0] && files != sets[1];
    }
    std::printf("import kills %d, stores loaded %d, mixed file sets %d, stray files %d\n", kills,
                loaded, mixed, strays);
    EXPECT_EQ(loaded, kills);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(strays, 0);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own.
class Journal : public ::testing::Test {
protected:
    MainDataStorage::Options Options() const
    {
        // The clock is fixed so that a file name made from the time can be checked exactly.
        return MainDataStorage::Options{dir.path(), kCrashAdminDigest, false,
                                        [] { return std::int64_t{1766474400}; }};
    }
    QString Path(const char* file) const { return dir.path() + QLatin1Char('/') + file; }
    QTemporaryDir dir;
};

TEST_F(Journal, SavesAndCheckpointsReplayToTheSameState)
{
    {
        // The inner scope ends this store before the next one opens the folder, which would be
        // refused as a second writer otherwise.
        MainDataStorage store(Options());
        ASSERT_TRUE(store.Init());
        for (int n = 1; n <= 3; ++n) {
            store.progress.completedTests.push_back(CrashTest(n));
            ASSERT_TRUE(store.SaveGameProgress());
            // Waiting here puts a checkpoint between the saves, so the later ones are written on
            // top of files that already hold the earlier tests.
            store.WaitForCheckpoint();
        }
        // The second test's marker is cleared and the first deleted, behind a checkpoint.
        store.progress.completedTests[1]->showMarker = false;
        // The marker above was cleared while C2 was still at index 1; after this erase C2 is at
        // index 0, where the second store looks for it.
        store.progress.completedTests.erase(store.progress.completedTests.begin());
        ASSERT_TRUE(store.SaveGameProgress());
        store.WaitForCheckpoint();
        store.basicParamsData.default_code = QStringLiteral("0011");
        ASSERT_TRUE(store.SaveDataVersion());
        store.progress.completedTests.push_back(CrashTest(4));
        ASSERT_TRUE(store.SaveGameProgress());
        store.progress.completedTests.push_back(CrashTest(5));
        ASSERT_TRUE(store.SaveGameProgress());
        // The six are three saves in the loop, one after the deletion, and one each for C4 and C5.
        // SaveDataVersion does not add to this count.
        EXPECT_EQ(store.GameProgressWrites(), 1 + 6); // the first start's defaults, then ours
    }
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    std::vector<QString> ids;
    for (const TestPtr& test : store.progress.completedTests)
        ids.push_back(test->cartridgeID);
    EXPECT_EQ(ids, (std::vector<QString>{"C2", "C3", "C4", "C5"}));
    EXPECT_FALSE(store.progress.completedTests[0]->showMarker);
    EXPECT_TRUE(store.progress.completedTests[1]->showMarker);
    EXPECT_EQ(store.basicParamsData.default_code, QStringLiteral("0011"));
    // After a flush the files alone hold it, exactly as a whole save writes them.
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(QFileInfo::exists(Path("store.journal")));
    QString error;
    // Saves that went through journal and checkpoints must end in the same bytes as one direct
    // write of the final state, so the files do not depend on the path taken.
    EXPECT_EQ(ReadFileBytes(Path("gp.dat"), &error), StoreCodec::Write(store.progress, &error));
}

// The archive may hold empty entries and one test twice, and a device's current test may be
// archived too: the replay puts each where it stood, shared as it was.
TEST_F(Journal, EmptyEntriesAndRepeatsReplayInPlace)
{
    {
        MainDataStorage store(Options());
        ASSERT_TRUE(store.Init());
        const TestPtr one = CrashTest(1), two = CrashTest(2), three = CrashTest(3);
        store.progress.completedTests = {one, nullptr, two, one};
        store.progress.gadgetDict.Set(QStringLiteral("D1"), two);
        // The third test is at first the current test alone and enters the archive with the second
        // save, so the replay has to join it to an object that is already known elsewhere.
        store.progress.currentTest = three;
        ASSERT_TRUE(store.SaveGameProgress());
        // Changed through the shared pointer, so the archive entry and the gadget's test change
        // together.
        two->showMarker = false;
        store.progress.completedTests.push_back(three);
        ASSERT_TRUE(store.SaveGameProgress());
    }
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    const auto& archive = store.progress.completedTests;
    ASSERT_EQ(archive.size(), 5u);
    EXPECT_EQ(archive[1], nullptr);
    ASSERT_TRUE(archive[0] && archive[2] && archive[4]);
    // Pointers are compared: the repeat must be one object in two places. Two equal copies would
    // drift apart at the next change.
    EXPECT_EQ(archive[0], archive[3]);
    EXPECT_EQ(archive[0]->cartridgeID, QStringLiteral("C1"));
    EXPECT_EQ(archive[2]->cartridgeID, QStringLiteral("C2"));
    EXPECT_FALSE(archive[2]->showMarker);
    ASSERT_TRUE(store.progress.gadgetDict.Find(QStringLiteral("D1")));
    EXPECT_EQ(*store.progress.gadgetDict.Find(QStringLiteral("D1")), archive[2]);
    EXPECT_EQ(store.progress.currentTest, archive[4]);
    EXPECT_TRUE(CrashTestWhole(*archive[4], 3));
}

TEST_F(Journal, AJournalOfOtherFilesIsKeptAsideNotReplayed)
{
    {
        MainDataStorage store(Options());
        ASSERT_TRUE(store.Init());
        store.progress.completedTests.push_back(CrashTest(1));
        ASSERT_TRUE(store.SaveGameProgress());
        store.WaitForCheckpoint();
        // Saved after the checkpoint, so the journal holds a test that the files do not have yet.
        store.progress.completedTests.push_back(CrashTest(2));
        ASSERT_TRUE(store.SaveGameProgress());
        // As a crash would leave it: the journal, kept before the store ends it.
        ASSERT_EQ(::link(QFile::encodeName(Path("store.journal")).constData(),
                         QFile::encodeName(Path("kept")).constData()),
                  0);
    }
    // QFile::rename does not replace an existing file, so a journal the store may have left has to
    // go first.
    QFile::remove(Path("store.journal"));
    ASSERT_TRUE(QFile::rename(Path("kept"), Path("store.journal")));
    // Someone puts another archive in place.
    QString error;
    // An archive without tests, written past the store, so that the journal put back no longer
    // belongs to gp.dat.
    GameProgressData other = GameProgressData::Default(kCrashAdminDigest);
    ASSERT_TRUE(WriteFileAtomically(Path("gp.dat"), *StoreCodec::Write(other, &error), &error));
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    // Empty means that nothing of the journal was applied: replaying it would have brought back
    // the second test.
    EXPECT_TRUE(store.progress.completedTests.empty());
    ASSERT_EQ(store.JournalNotes().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(Path("store.journal.unmatched-20251223T072000Z")));
}

// A second writer would lose saves; a reader changes nothing and may look on. (The kill
// tests take over the lock of each killed helper.)
TEST_F(Journal, ASecondWriterIsRefusedAReaderIsNot)
{
    // An optional, so that the first store can be ended by reset() in mid-test to give up the
    // lock.
    std::optional<MainDataStorage> first;
    first.emplace(Options());
    ASSERT_TRUE(first->Init());
    first->progress.completedTests.push_back(CrashTest(1));
    ASSERT_TRUE(first->SaveGameProgress());
    // Both stores live in this process, so the lock has to refuse a second owner within one
    // process too, and the process named is our own.
    const QString expected = QStringLiteral("the data store is in use by another program "
                                            "(process %1); close it first")
                                 .arg(::getpid());
    {
        MainDataStorage second(Options());
        EXPECT_FALSE(second.Init());
        ASSERT_EQ(second.Problems().size(), 1u);
        EXPECT_EQ(second.Problems().front().file, QStringLiteral("/store.lock"));
        EXPECT_EQ(second.Problems().front().reason, expected);
        // Emptied first so that a save let through by mistake would do visible damage: the count
        // of 2 at the end would not hold.
        second.progress.completedTests.clear();
        EXPECT_FALSE(second.SaveGameProgress());
        EXPECT_FALSE(second.SaveDataVersion());
        EXPECT_EQ(second.LastError(), Path("store.lock") + QStringLiteral(": ") + expected);
        QString error;
        // Replacing the files needs the same lock, although no store object is involved.
        EXPECT_FALSE(MainDataStorage::ReplaceFiles(dir.path(), CrashImportSet(0), &error));
        EXPECT_EQ(error, Path("store.lock") + QStringLiteral(": ") + expected);

        // The reader opens while the first store still holds the lock and sees the test that store
        // has saved. It is gone before the first store saves again.
        MainDataStorage reader({dir.path(), kCrashAdminDigest, true, {}});
        ASSERT_TRUE(reader.Init());
        ASSERT_EQ(reader.progress.completedTests.size(), 1u);
    }
    first->progress.completedTests.push_back(CrashTest(2));
    ASSERT_TRUE(first->SaveGameProgress());
    // Gives up the lock, so the next store is accepted as writer.
    first.reset();
    MainDataStorage next(Options());
    ASSERT_TRUE(next.Init());
    EXPECT_EQ(next.progress.completedTests.size(), 2u);
}

// The window's start-up: the store loads on a worker (a journal to replay included), the
// store in use refuses saves and is not Self() until it takes the result over.
TEST_F(Journal, ALoaderFillsTheStoreInUseOnlyWhenTakenOver)
{
    {
        MainDataStorage store(Options());
        ASSERT_TRUE(store.Init());
        for (int n = 1; n <= 3; ++n) {
            store.progress.completedTests.push_back(CrashTest(n));
            ASSERT_TRUE(store.SaveGameProgress());
        }
    }
    MainDataStorage store(Options());
    // Starts at -1 and must end at 0, so the callback has to run exactly once: no call leaves -1,
    // a second one gives 1.
    int told = -1;
    store.onLanguage = [&](const QString&) { ++told; };
    {
        StoreLoader loader(store);
        // Until the takeover the store holds nothing loaded. A save allowed now would write this
        // empty archive over the three tests in the folder.
        store.progress.completedTests.clear();
        EXPECT_FALSE(store.SaveGameProgress());
        EXPECT_EQ(store.LastError(),
                  dir.path() + QStringLiteral(": the data store is still being loaded"));
        EXPECT_NE(MainDataStorage::Self(), &store);
        // Polls every 5 ms and gives up after 30 seconds, so a loader that hangs fails the test
        // rather than blocking it.
        ASSERT_TRUE(Testing::PollUntil([&] { return loader.Poll().done; },
                                       std::chrono::milliseconds(5), std::chrono::seconds(30)));
        EXPECT_EQ(loader.Poll().percent, 100);
        ASSERT_TRUE(loader.TakeOver());
    }
    EXPECT_EQ(MainDataStorage::Self(), &store);
    EXPECT_EQ(told, 0);
    ASSERT_EQ(store.progress.completedTests.size(), 3u);
    EXPECT_TRUE(CrashTestWhole(*store.progress.completedTests[2], 3));
    // It is the folder's writer now: it saves, another is refused, and what it saved stays.
    store.progress.completedTests.push_back(CrashTest(4));
    ASSERT_TRUE(store.SaveGameProgress());
    // Refused although store itself did not call Init: the lock taken while loading has passed to
    // it with the contents.
    MainDataStorage second(Options());
    EXPECT_FALSE(second.Init());
    ASSERT_TRUE(store.Flush());
    // A reader is used to check the folder because the store is still its writer.
    MainDataStorage reader({dir.path(), kCrashAdminDigest, true, {}});
    ASSERT_TRUE(reader.Init());
    EXPECT_EQ(reader.progress.completedTests.size(), 4u);
}

TEST_F(Journal, ARecordCutShortIsDroppedAndTheNextAppendFollowsTheIntactOnes)
{
    const QString path = Path("store.journal");
    // The same small record is appended throughout, so the file's size tells how many whole ones
    // it holds.
    JournalRecord record;
    record.settings = QByteArray("settings");
    {
        StoreJournal journal;
        journal.Begin(path, StoreJournal::Header{});
        QString error;
        ASSERT_TRUE(journal.Append(record, &error));
        ASSERT_TRUE(journal.Append(record, &error));
    }
    const qint64 whole = QFileInfo(path).size();
    // The cuts of 1, 9 and 16 bytes all fall within the second record, so one intact record must
    // remain each time.
    for (const qint64 cut : {qint64{1}, qint64{9}, qint64{16}}) {
        ASSERT_TRUE(QFile::resize(path, whole - cut));
        QString error;
        const std::optional<StoreJournal::Contents> contents = StoreJournal::Read(path, &error);
        ASSERT_TRUE(contents) << error.toStdString();
        EXPECT_EQ(contents->records.size(), 1u) << cut;
        EXPECT_FALSE(contents->damage.isEmpty());
        StoreJournal journal;
        // Opened at the end of the last intact record, so the next append starts where the torn
        // one began. Left in place, the torn bytes would stand between the records and reading
        // would stop at them.
        ASSERT_TRUE(journal.Open(path, contents->goodBytes, &error));
        ASSERT_TRUE(journal.Append(record, &error));
        // The size is back at that of two whole records, which also restores the starting point
        // for the next cut.
        EXPECT_EQ(QFileInfo(path).size(), whole);
        EXPECT_EQ(StoreJournal::Read(path, &error)->records.size(), 2u);
    }
}

TEST(FileBytes, ReadsOnlyRegularFilesOfAPlausibleSize)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(4096));
    file.close();
    const QString link = dir.filePath(QStringLiteral("zero"));
    // The check has to look at the target of the link: /dev/zero has no end, and reading it would
    // not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    struct Case {
        QString path;
        // With 4095 the file of 4096 bytes is refused, and with 4096 it is read at the end of the
        // test, so the limit itself is still allowed.
        std::int64_t limit;
        const char* reason;
    } cases[] = {{link, kMaxRecordFileBytes, "not a regular file"},
                 {QStringLiteral("/dev/null"), kMaxRecordFileBytes, "not a regular file"},
                 {big, 4095, "4096 bytes, more than the 4095"}};
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReadFileBytes(c.path, &error, c.limit)) << c.path.toStdString();
        // The message begins with the path as it was passed in, here the link's own name and not
        // its target.
        EXPECT_TRUE(error.startsWith(c.path + QStringLiteral(": ") + QLatin1String(c.reason)))
            << error.toStdString();
    }
    QString error;
    EXPECT_EQ(ReadFileBytes(big, &error, 4096)->size(), 4096);
}

} // namespace
} // namespace Quenrix
