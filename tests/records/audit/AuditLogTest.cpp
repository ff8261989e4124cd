// The audit log: entries read back as written, every kind of tampering found at the entry it
// touches (edited, removed, swapped, the file cut short, the head gone), the crash cases that
// are not tampering (a torn last line, a head one entry behind) accepted, and secrets never
// written.
#include "records/audit/AuditLog.h"
#include "records/FileBytes.h"
#include "records/audit/AuditTrail.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace Quenrix {
namespace {

// A failed open is reported but does not stop the test: the caller then gets empty bytes.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The assertion leaves only this function, so a failed open does not end the calling test.
// Truncating matters because most tampered logs are shorter than the file they replace.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Keeps one AuditTrail alive per test. The static AuditTrail::Record calls reach it without being
// handed it, so they write to this fixture's folder.
class AuditLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The callbacks read the fixture's members at each call, so a test can change the operator
        // between entries. The clock steps 1000 ms per reading, which gives the first entry
        // 1'800'000'001'000.
        trail = std::make_unique<AuditTrail>(
            AuditTrail::Options{dir.path(), [this] { return operatorName; },
                                [this] { return now += 1000; }, QStringLiteral("bench-7")});
    }

    // Five entries: the lines of the log.
    QList<QByteArray> FiveEntries()
    {
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(AuditTrail::Record(AuditAction::kTestStarted,
                                           AuditTrail::TestObject(QStringLiteral("A1"), 100 + i)));
        QList<QByteArray> lines = ReadAll(LogPath()).split('\n');
        lines.removeLast(); // after the last newline
        return lines;
    }

    // No separator is added here, so the file name constants must bring their own leading slash.
    QString LogPath() const { return dir.path() + QLatin1String(AuditLog::kLogFile); }
    QString HeadPath() const { return dir.path() + QLatin1String(AuditLog::kHeadFile); }

    QTemporaryDir dir;
    QString operatorName = QStringLiteral("alice");
    std::int64_t now = 1'800'000'000'000;
    // Declared last and so destroyed first, while the folder, operator name and clock its
    // callbacks use still exist.
    std::unique_ptr<AuditTrail> trail;
};

TEST_F(AuditLogTest, EntriesReadBackAsWrittenAndTheChainIsIntact)
{
    ASSERT_TRUE(AuditTrail::Record(AuditAction::kSettingsChanged, QStringLiteral("settings"),
                                   {{QStringLiteral("ampTime"), 35}},
                                   {{QStringLiteral("ampTime"), 40}}));
    // With no current operator, RecordBy has to take the name from its argument.
    operatorName.clear();
    ASSERT_TRUE(AuditTrail::RecordBy(QStringLiteral("mallory"), AuditAction::kLoginRefused,
                                     AuditTrail::AccountObject(QStringLiteral("mallory"))));
    std::vector<AuditEntry> entries;
    QString error;
    ASSERT_TRUE(AuditLog::ReadEntries(dir.path(), &entries, &error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].seq, 1);
    EXPECT_EQ(entries[0].operatorName, QStringLiteral("alice"));
    EXPECT_EQ(entries[0].workstation, QStringLiteral("bench-7"));
    EXPECT_EQ(entries[0].utcMs, 1'800'000'001'000);
    EXPECT_EQ(entries[0].before.value(QStringLiteral("ampTime")).toInt(), 35);
    EXPECT_EQ(entries[0].after.value(QStringLiteral("ampTime")).toInt(), 40);
    EXPECT_EQ(entries[1].operatorName, QStringLiteral("mallory"));
    EXPECT_EQ(entries[1].object, QStringLiteral("account:mallory"));
    const QJsonObject listed = entries[0].ToListJson();
    // QJsonObject returns its keys sorted, hence the alphabetical order. The sequence number and
    // the hash are not part of the listing.
    EXPECT_EQ(listed.keys(), (QStringList{"action", "after", "before", "object", "operator", "time",
                                          "workstation"}));
    // An entry recorded without earlier values still lists the member, as null.
    EXPECT_TRUE(entries[1].ToListJson().value(QStringLiteral("before")).isNull());
    EXPECT_TRUE(AuditLog::Verify(dir.path()).intact)
        << AuditLog::Verify(dir.path()).problem.toStdString();
}

// Nothing was ever written here, neither log nor head. An emptied log whose head still counts
// entries is a different case and is reported as truncated.
TEST_F(AuditLogTest, NoFolderNoLogIsIntact)
{
    EXPECT_TRUE(AuditLog::Verify(dir.path() + QStringLiteral("/none")).intact);
}

// One way of spoiling a five-entry log. The change gets the lines without their newlines and
// returns the whole file; brokenAt counts entries from 1, and says is a part of the expected
// problem text.
struct Tamper {
    const char* name;
    std::function<QByteArray(QList<QByteArray>)> change; // the log's new bytes
    std::int64_t brokenAt;
    const char* says;
};

// Puts a newline after the last line too, so unchanged lines give back the original file exactly.
QByteArray Joined(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + '\n';
    return out;
}

TEST_F(AuditLogTest, EveryTamperingIsFoundAtTheEntryItTouches)
{
    const Tamper cases[] = {
        {"edited",
         [](QList<QByteArray> l) {
             // Index 2 is entry 3, whose object is test 103. Its stored hash stays as it was, so
             // it no longer fits the content.
             l[2].replace("A1/103", "B2/103");
             return Joined(l);
         },
         3, "altered"},
        {"edited with its hash recomputed",
         [](QList<QByteArray> l) {
             AuditEntry e;
             e.seq = 3;
             e.action = QStringLiteral("test_started");
             e.object = QStringLiteral("test:B2/103");
             QByteArray hash;
             // This line agrees with its own hash, but it is chained on 32 made-up bytes instead
             // of entry 2's hash, so only the link to the previous entry gives it away. The
             // encoder's newline is cut because Joined adds one.
             l[2] = AuditLog::EncodeLine(e, QByteArray(32, 'x'), &hash).chopped(1);
             return Joined(l);
         },
         3, "does not follow"},
        {"deleted",
         [](QList<QByteArray> l) {
             // Entry 3 moves up to second place while still chained on the removed entry, so the
             // break shows at 2.
             l.removeAt(1);
             return Joined(l);
         },
         2, "does not follow"},
        {"swapped",
         [](QList<QByteArray> l) {
             l.swapItemsAt(1, 2);
             return Joined(l);
         },
         2, "does not follow"},
        {"truncated at a line's end",
         [](QList<QByteArray> l) {
             // The four lines left form a valid chain. Only the head, which still counts five
             // entries, shows that the fifth is gone.
             l.removeLast();
             return Joined(l);
         },
         5, "truncated"},
        {"truncated mid-line", [](QList<QByteArray> l) { return Joined(l).chopped(30); }, 5,
         "truncated"},
        {"emptied", [](QList<QByteArray>) { return QByteArray(); }, 1, "truncated"},
        {"a line that is no entry",
         [](QList<QByteArray> l) {
             // Inserted at index 4, it becomes the fifth line and pushes the real entry 5 to sixth
             // place.
             l.insert(4, "{\"note\":\"hello\"}");
             return Joined(l);
         },
         5, "cannot be read"},
    };
    for (const Tamper& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        // The new trail is built before the assignment destroys the old one, so the old one's
        // destructor must leave the new one in place for Record.
        trail = std::make_unique<AuditTrail>(
            AuditTrail::Options{caseDir.path(), [] { return QStringLiteral("alice"); },
                                [this] { return now += 1; }, QStringLiteral("bench-7")});

        const QString log = caseDir.path() + QLatin1String(AuditLog::kLogFile);
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(AuditTrail::Record(AuditAction::kTestStarted,
                                           AuditTrail::TestObject(QStringLiteral("A1"), 100 + i)));
        // Checked before the change, so that a break found afterwards can only come from the
        // tampering.
        ASSERT_TRUE(AuditLog::Verify(caseDir.path()).intact);
        QList<QByteArray> lines = ReadAll(log).split('\n');
        lines.removeLast();
        WriteAll(log, c.change(lines));
        const AuditVerdict v = AuditLog::Verify(caseDir.path());
        EXPECT_FALSE(v.intact);
        EXPECT_EQ(v.brokenAt, c.brokenAt) << v.problem.toStdString();
        EXPECT_TRUE(v.problem.contains(QLatin1String(c.says))) << v.problem.toStdString();
    }
}

TEST_F(AuditLogTest, AMissingOrDamagedHeadIsReportedAndTheNextEntrySaysSo)
{
    FiveEntries();
    const QByteArray head = ReadAll(HeadPath());
    QByteArray damaged = head;
    // A single flipped bit must be enough for the head to be recognised as damaged.
    damaged[12] = static_cast<char>(damaged[12] ^ 1);
    WriteAll(HeadPath(), damaged);
    EXPECT_TRUE(AuditLog::Verify(dir.path()).problem.contains(QLatin1String("damaged")));
    QFile::remove(HeadPath());
    const AuditVerdict gone = AuditLog::Verify(dir.path());
    EXPECT_FALSE(gone.intact);
    EXPECT_TRUE(gone.problem.contains(QLatin1String("missing")));
    ASSERT_TRUE(AuditTrail::Record(AuditAction::kLogout, AuditTrail::AccountObject("alice")));
    std::vector<AuditEntry> entries;
    QString error;
    ASSERT_TRUE(AuditLog::ReadEntries(dir.path(), &entries, &error));
    // The five entries, then a marker that the trail adds on its own because the head is missing,
    // then the logout. The loss thus stays visible in the log after a new head is written.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[5].action, QStringLiteral("audit_head_lost"));
    EXPECT_EQ(entries[6].action, QStringLiteral("logout"));
}

TEST_F(AuditLogTest, ACrashBetweenTheTwoFlushesOrMidLineIsNoTampering)
{
    const QList<QByteArray> lines = FiveEntries();
    // The head as it was before the last append: the log is one entry ahead.
    AuditHead before;
    before.entries = 4;
    // The size covers the newlines of the four lines, which Joined restores.
    before.bytes = Joined(lines.mid(0, 4)).size();
    // The line opens with {"hash":" which is 9 characters; the 64 hex digits after it decode to
    // the 32 bytes of entry 4's hash. Entry 5 must chain on exactly these to be accepted beyond
    // the head.
    before.lastHash = QByteArray::fromHex(lines[3].mid(9, 64));
    WriteAll(HeadPath(), before.Encode());
    EXPECT_TRUE(AuditLog::Verify(dir.path()).intact)
        << AuditLog::Verify(dir.path()).problem.toStdString();
    // And a line cut short past it: dropped by the next append, which chains on entry 5.
    QFile log(LogPath());
    ASSERT_TRUE(log.open(QIODevice::Append));
    // No newline follows, as when a write stops partway.
    log.write("{\"hash\":\"00");
    log.close();
    EXPECT_TRUE(AuditLog::Verify(dir.path()).intact);
    ASSERT_TRUE(AuditTrail::Record(AuditAction::kLogout, AuditTrail::AccountObject("alice")));
    const AuditVerdict v = AuditLog::Verify(dir.path());
    EXPECT_TRUE(v.intact) << v.problem.toStdString();
    // Five entries and the logout: the fragment is not counted, and no marker entry is added for
    // it.
    EXPECT_EQ(v.entries, 6);
    // Had the append simply followed the fragment, its opening brace would stand right after the
    // two zeros.
    EXPECT_FALSE(ReadAll(LogPath()).contains("{\"hash\":\"00{"));
}

// Values are masked by the name of their member, in the before and after sets alike, and also
// inside a nested object such as fhir, where the capital in Password makes no difference.
TEST_F(AuditLogTest, SecretsNeverReachTheFile)
{
    const QString password = QStringLiteral("S3cret!pw");
    const QString digest = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");
    const QString token = QStringLiteral("tok-8c1e44");
    ASSERT_TRUE(AuditTrail::Record(
        AuditAction::kAccountChanged, AuditTrail::AccountObject("bob"),
        {{QStringLiteral("userpassword"), digest}, {QStringLiteral("isAdmin"), false}},
        {{QStringLiteral("userpassword"), QStringLiteral("0c9669ec677a29edba9daea8a68227df")},
         {QStringLiteral("isAdmin"), true}}));
    ASSERT_TRUE(AuditTrail::Record(
        AuditAction::kSettingsChanged, QStringLiteral("settings"), {},
        {{QStringLiteral("fhir"),
          QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("Password"), password}}}}));
    // Reads the raw file rather than the parsed entries, so a secret anywhere in a line would be
    // found.
    const QByteArray bytes = ReadAll(LogPath());
    for (const QString& secret : {password, digest, token})
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
    // Members with ordinary names keep their values, and a masked one keeps its name, so the log
    // still shows that the password changed.
    EXPECT_TRUE(bytes.contains("\"isAdmin\":true"));
    EXPECT_TRUE(bytes.contains("\"userpassword\":\"***\""));
}

TEST(AuditTrailNames, SecretMembersAreKnownByName)
{
    // The telling word may stand anywhere in the name and in either case, as in
    // defaultAdminPasswordMd5 and lastHash.
    for (const char* name : {"userpassword", "passw", "password", "token", "digest",
                             "defaultAdminPasswordMd5", "secretKey", "lastHash"})
        EXPECT_TRUE(AuditTrail::IsSecretName(QLatin1String(name))) << name;
    // A name with key in it is not secret for that alone: isDefaultKey passes, while secretKey
    // above does not.
    for (const char* name : {"username", "isAdmin", "treshhold", "default_code", "savePath",
                             "isDefaultKey", "doctors_email"})
        EXPECT_FALSE(AuditTrail::IsSecretName(QLatin1String(name))) << name;
}

// Needs no trail alive in the process; the fixture's own ends with each of its tests. Record then
// returns false instead of failing hard, so a caller can tell that nothing was written.
TEST(AuditTrailNames, WithoutATrailNothingIsRecorded)
{
    EXPECT_EQ(AuditTrail::Self(), nullptr);
    EXPECT_FALSE(AuditTrail::Record(AuditAction::kLogin, QStringLiteral("account:x")));
}

} // namespace
} // namespace Quenrix
