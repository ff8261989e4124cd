// Start-up load, saves and the damaged-file path of the data store, on real files in a
// temporary folder.
#include "records/store/MainDataStorage.h"
#include "records/FileBytes.h"
#include "records/store/StoreCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Quenrix {
namespace {

// The stores under test get this digest through Options, so a freshly built administrator can be
// recognised by comparing userpassword with it.
const QString kAdminDigest = QStringLiteral("bb97206a1db77492e401186c3153502f");

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own, which QTemporaryDir removes afterwards. The helpers read and write that folder
// directly, past the store, so what is on disk can be compared with what the store holds in
// memory.
class StoreFolder : public ::testing::Test {
protected:
    QString Path(const char* file) const { return folder.path() + QLatin1Char('/') + file; }

    // The clock is fixed, which makes the names of files set aside predictable: 1766474400 is
    // 2025-12-23 07:20:00 UTC, hence the suffix 20251223T072000Z in the tests below.
    MainDataStorage::Options Options(bool readOnly = false) const
    {
        return MainDataStorage::Options{folder.path(), kAdminDigest, readOnly,
                                        [] { return std::int64_t{1766474400}; }};
    }

    // A file that cannot be read comes back as an empty array and the error is dropped, so a
    // missing file and an empty one look the same to the caller.
    QByteArray Bytes(const char* file) const
    {
        QString error;
        return ReadFileBytes(Path(file), &error).value_or(QByteArray());
    }

    // Writes a record in the store's own format before a store is started on it. It returns void
    // because ASSERT_TRUE needs that; a failed assertion leaves Put but does not by itself end the
    // calling test.
    template <typename Record>
    void Put(const char* file, const Record& record)
    {
        QString error;
        ASSERT_TRUE(WriteFileAtomically(Path(file), *StoreCodec::Write(record, &error), &error));
    }

    // Decodes gp.dat anew on each call, so it shows what was really saved. An unreadable file
    // marks the test as failed and yields an empty record, so check sizes before indexing into the
    // result.
    GameProgressData ProgressOnDisk() const
    {
        QString error;
        auto progress = StoreCodec::ReadGameProgress(Bytes("gp.dat"), &error);
        EXPECT_TRUE(progress) << error.toStdString();
        return progress.value_or(GameProgressData{});
    }

    // Sorted by name and limited to files, so the expected lists must be alphabetical and must
    // also name store.lock and any copies set aside.
    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Adds a second user and two tests of 80 rows each to the default record. After a reset one
    // user and no tests remain, so either count tells whether the archive survived.
    static GameProgressData ArchiveOfTwo()
    {
        GameProgressData progress = GameProgressData::Default(kAdminDigest);
        auto nurse = std::make_shared<UserData>();
        nurse->username = QStringLiteral("nurse");
        progress.users.push_back(nurse);
        for (int i = 0; i < 2; ++i) {
            auto test = std::make_shared<CompletedTests>();
            test->id = QStringLiteral("DEV%1").arg(i);
            test->sample = Sample{};
            test->sample->Points = PointRows(80);
            progress.completedTests.push_back(test);
        }
        return progress;
    }

    QTemporaryDir folder;
};

TEST_F(StoreFolder, FirstStartWritesDefaults)
{
    MainDataStorage store(Options());
    int algorithm = -1;
    QString language;
    // The callbacks have to be in place before Init, which is what calls them here. The starting
    // values, -1 and a null string, differ from the expected ones, so a callback that never ran is
    // noticed.
    store.onSmoothAlgorithm = [&](int value) { algorithm = value; };
    store.onLanguage = [&](const QString& value) { language = value; };
    ASSERT_TRUE(store.Init());
    EXPECT_EQ(MainDataStorage::Self(), &store);
    EXPECT_EQ(Entries(), (QStringList{"cf.dat", "dv.dat", "gp.dat", "store.lock"}));
    EXPECT_EQ(algorithm, 0);
    EXPECT_EQ(language, QStringLiteral("English"));

    const GameProgressData progress = ProgressOnDisk();
    ASSERT_EQ(progress.users.size(), 1u);
    EXPECT_EQ(progress.users[0]->username, QStringLiteral("Admin"));
    EXPECT_EQ(progress.users[0]->userpassword, kAdminDigest);
    EXPECT_TRUE(progress.users[0]->isAdmin);
    QString error;
    EXPECT_EQ(*StoreCodec::ReadCodes(Bytes("cf.dat"), &error), JsonWizardCoder::BuiltIn());
    EXPECT_EQ(*StoreCodec::ReadBasicParams(Bytes("dv.dat"), &error), BasicParamsData{});
    // Start-up adjustments, not saved.
    EXPECT_EQ(store.basicParamsData.ng_multiplier, 1);
    EXPECT_EQ(StoreCodec::ReadBasicParams(Bytes("dv.dat"), &error)->ng_multiplier, 5);
}

TEST_F(StoreFolder, FreshUsersAreNotSavedWithoutTheAdministratorDigest)
{
    MainDataStorage::Options options = Options();
    // Without a digest Init still succeeds and keeps one user in memory, but it leaves gp.dat
    // unwritten. The file appears only after the explicit save further down.
    options.defaultAdminPasswordMd5.clear();
    MainDataStorage store(options);
    ASSERT_TRUE(store.Init());
    EXPECT_TRUE(store.AdminPasswordUnset());
    EXPECT_EQ(Entries(), (QStringList{"cf.dat", "dv.dat", "store.lock"}));
    ASSERT_EQ(store.progress.users.size(), 1u);
    // Once users change, they are saved as usual.
    ASSERT_TRUE(store.SaveGameProgress());
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(Entries().contains(QStringLiteral("gp.dat")));
}

TEST_F(StoreFolder, OtherSettingsVersionResetsAllButTheLanguage)
{
    // Version 101 stands for settings of another version. The threshold and saveAllTests are moved
    // off their defaults so that the reset shows, while the language is the one value that has to
    // survive it.
    BasicParamsData old;
    old.version = 101;
    old.param_selectedLang = QStringLiteral("Deutsch");
    old.treshhold = 99;
    old.saveAllTests = true;
    Put("dv.dat", old);
    Put("gp.dat", ArchiveOfTwo());
    const QByteArray oldArchive = Bytes("gp.dat");

    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    // Built from the defaults, with the kept language and the multiplier of 1 that Init sets in
    // memory, so comparing whole records also covers the fields not named here.
    BasicParamsData expected;
    expected.param_selectedLang = QStringLiteral("Deutsch");
    expected.ng_multiplier = 1;
    EXPECT_EQ(store.basicParamsData, expected);
    ASSERT_EQ(store.progress.users.size(), 1u);
    EXPECT_TRUE(store.progress.completedTests.empty());
    const GameProgressData onDisk = ProgressOnDisk();
    ASSERT_EQ(onDisk.users.size(), 1u);
    EXPECT_EQ(onDisk.users[0]->username, QStringLiteral("Admin"));
    // The reset archive itself is kept aside.
    const QString aside = QStringLiteral("gp.dat.before-reset-20251223T072000Z");
    EXPECT_TRUE(Entries().contains(aside)) << Entries().join(' ').toStdString();
    EXPECT_EQ(Bytes(aside.toUtf8().constData()), oldArchive);
}

TEST_F(StoreFolder, CodeTableAdoptedByVersion)
{
    struct Case {
        const char* version;
        bool adopted;
    };
    // The three versions lie on both sides of the boundary: 15 is refused, 16 is the lowest tried
    // that is adopted, and 17 shows that newer ones are taken too.
    for (const Case c : {Case{"15", false}, Case{"16", true}, Case{"17", true}}) {
        SCOPED_TRACE(c.version);
        JsonWizardCoder table = JsonWizardCoder::BuiltIn();
        table.version = QString::fromLatin1(c.version);
        // The changed delivery text and the shortened lists keep the stored table from equalling
        // the built-in one, whatever version that has, so the comparison below can tell which of
        // the two was chosen.
        table.delivery = QStringLiteral("999");
        table.shortCodes.resize(3);
        table.longCodes.resize(3);
        Put("cf.dat", table);
        MainDataStorage store(Options());
        store.Init();
        EXPECT_EQ(store.basicCodes, c.adopted ? table : JsonWizardCoder::BuiltIn());
        QString error;
        // Holds in both cases: an adopted table stays in the file, and a refused one is replaced
        // there by the built-in table.
        EXPECT_EQ(*StoreCodec::ReadCodes(Bytes("cf.dat"), &error), store.basicCodes);
    }
}

TEST_F(StoreFolder, StoredClusterCountAndMultiplierAreAdjusted)
{
    BasicParamsData stored;
    stored.numClusters = 0;
    stored.ng_multiplier = 3;
    Put("dv.dat", stored);
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    EXPECT_EQ(store.basicParamsData.numClusters, 2);
    EXPECT_EQ(store.basicParamsData.ng_multiplier, 1);
    stored.numClusters = 5;
    Put("dv.dat", stored);
    // Init runs a second time on the same store and must read dv.dat again. A count of 0 was
    // raised to 2 before, while 5 is kept as stored.
    store.Init();
    EXPECT_EQ(store.basicParamsData.numClusters, 5);
}

TEST_F(StoreFolder, UnreadableFileIsKeptAsideAndReported)
{
    Put("gp.dat", ArchiveOfTwo());
    QByteArray damaged = Bytes("gp.dat");
    // Only the tail is cut, so the stream still starts correctly and the reader fails on the way,
    // which is why the reason is expected to begin with an offset.
    damaged.truncate(damaged.size() - 100);
    {
        // The inner block closes the file before any store opens it; until then the bytes may
        // still sit in QFile's buffer.
        QFile file(Path("gp.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    // Read only (store export): reported, nothing touched.
    MainDataStorage peek(Options(true));
    EXPECT_FALSE(peek.Init());
    ASSERT_EQ(peek.Problems().size(), 1u);
    EXPECT_EQ(peek.Problems()[0].file, QStringLiteral("/gp.dat"));
    EXPECT_TRUE(peek.Problems()[0].reason.startsWith(QStringLiteral("offset ")))
        << peek.Problems()[0].reason.toStdString();
    // The exact list shows that a read-only start creates no lock file, no default files and no
    // copy of the damaged one.
    EXPECT_EQ(Entries(), QStringList{"gp.dat"});

    {
        MainDataStorage store(Options());
        EXPECT_FALSE(store.Init());
        ASSERT_EQ(store.Problems().size(), 1u);
        const QString keptAs = store.Problems()[0].keptAs;
        EXPECT_EQ(keptAs, Path("gp.dat.unreadable-20251223T072000Z"));
        // The copy must hold the damaged bytes unchanged, while gp.dat itself has already been
        // replaced by a readable default with one user.
        EXPECT_EQ(Bytes("gp.dat.unreadable-20251223T072000Z"), damaged);
        EXPECT_EQ(store.progress.users.size(), 1u);
        EXPECT_EQ(ProgressOnDisk().users.size(), 1u);
    }

    // A second damaged file on the same second gets a name of its own (the next start).
    {
        QFile file(Path("gp.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("garbage");
    }
    // The clock gives the same second again, so the plain name is already taken by the first copy.
    // The suffix -2 keeps that copy from being overwritten.
    MainDataStorage again(Options());
    EXPECT_FALSE(again.Init());
    EXPECT_TRUE(Entries().contains(QStringLiteral("gp.dat.unreadable-20251223T072000Z-2")));
}

TEST_F(StoreFolder, SaveFailingMidwayLeavesTheOldFile)
{
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    store.progress = ArchiveOfTwo();
    ASSERT_TRUE(store.SaveGameProgress());
    ASSERT_TRUE(store.Flush());
    const QByteArray before = Bytes("gp.dat");

    // Grow the archive past what the file-size limit lets through, as a full disk would.
    for (int i = 0; i < 20; ++i)
        store.progress.completedTests.push_back(
            std::make_shared<CompletedTests>(*store.progress.completedTests[0]));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which is what the store has to cope with.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The limit is 1000 bytes above the old file's size, so the larger archive fails partway
    // through and not at its first byte. Only the soft limit is lowered, because an unprivileged
    // process could not raise the hard one again.
    small.rlim_cur = static_cast<rlim_t>(before.size()) + 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit and the signal handler apply to the
    // whole process and must be restored before anything else writes a file.
    const bool written = store.SaveGameProgress();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(store.LastError().startsWith(Path("gp.dat"))) << store.LastError().toStdString();
    EXPECT_EQ(Bytes("gp.dat"), before);
    // The list also shows that the failed attempt leaves no partial or temporary file behind.
    EXPECT_EQ(Entries(), (QStringList{"cf.dat", "dv.dat", "gp.dat", "store.lock"}));
}

// The saved copy shares the live test's grid; a change to the live points made after the
// save stays out of what the files are rewritten from.
TEST_F(StoreFolder, PointsChangedAfterArchivingLeaveTheArchivedCopy)
{
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    auto test = std::make_shared<CompletedTests>();
    test->id = QStringLiteral("DEV7");
    test->sample = Sample{};
    test->sample->Points = PointRows(3, PointRow{Point{0, 1, 2}, {}, {}, {}});
    store.progress.completedTests.push_back(test);
    ASSERT_TRUE(store.SaveGameProgress());

    // Both edits fall between the save and Flush. A writer that looked at the live test would
    // store 999 and 40 rows; the archived copy must still have 2 and 3 rows.
    test->sample->Points.Edit()[1][0].RawY = 999;
    test->sample->Points.Edit().resize(40);
    ASSERT_TRUE(store.Flush());
    const GameProgressData disk = ProgressOnDisk();
    ASSERT_EQ(disk.completedTests.size(), 1u);
    const CompletedTests& archived = *disk.completedTests[0];
    ASSERT_TRUE(archived.sample && archived.sample->Points);
    ASSERT_EQ(archived.sample->Points->size(), 3u);
    EXPECT_EQ((*archived.sample->Points)[1][0].RawY, 2);
}

TEST_F(StoreFolder, DeleteGameProgressLeavesOnlyTheAdministrator)
{
    Put("gp.dat", ArchiveOfTwo());
    MainDataStorage store(Options());
    ASSERT_TRUE(store.Init());
    ASSERT_EQ(store.progress.completedTests.size(), 2u);
    // The second user and both tests must disappear from memory and from disk; the file is checked
    // only after Flush.
    ASSERT_TRUE(store.DeleteGameProgress());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.progress.users.size(), 1u);
    EXPECT_TRUE(ProgressOnDisk().completedTests.empty());
    EXPECT_EQ(ProgressOnDisk().users.size(), 1u);
}

} // namespace
} // namespace Quenrix
