// The audit view's presenter: each filter (time span, operator, device, test) as a table over
// one log, the view for administrators only, the chain's state, CSV that a spreadsheet cannot
// run; and an account made on the login screen is made by nobody.
#include "app/screens/audit/AuditDesktop.h"
#include "app/screens/users/UsersManagementDesktop.h"
#include "records/QuenrixUtils.h"
#include "records/audit/AuditTrail.h"
#include "records/store/MainDataStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

// The log's time zero: the tests give entries and filter bounds as seconds after it, so 60 stands
// for kT0 + 60,000 ms in both.
constexpr std::int64_t kT0 = 1'800'000'000'000; // ms

class AuditDesktopTest : public ::testing::Test {
protected:
    // Writes five entries a minute apart through the real trail, so every test starts from the
    // same log on disk. The operator and the time are handed over as functions reading `who` and
    // `now`, which lets one trail write entries of different people and moments.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        trail = std::make_unique<AuditTrail>(AuditTrail::Options{
            dir.path(), [this] { return who; }, [this] { return now; }, QStringLiteral("ws")});
        Add(QStringLiteral("alice"), 0, AuditAction::kLogin, QStringLiteral("account:alice"));
        Add(QStringLiteral("alice"), 60, AuditAction::kTestStarted,
            QStringLiteral("test:AB12/100"));
        Add(QStringLiteral("bob"), 120, AuditAction::kTestStopped, QStringLiteral("test:AB12/200"));
        Add(QStringLiteral("bob"), 180, AuditAction::kWarningConfirmed,
            QStringLiteral("device:CD34"));
        Add(QStringLiteral("alice"), 240, AuditAction::kResultExported,
            QStringLiteral("test:CD34/300"));
    }

    // Sets the operator and the clock before recording, since the trail asks for both through its
    // functions. The last values stay: after SetUp `who` is alice and `now` is 240 s. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void Add(const QString& name, int seconds, const char* action, const QString& object)
    {
        who = name;
        now = kT0 + seconds * 1000;
        ASSERT_TRUE(AuditTrail::Record(action, object));
    }

    QTemporaryDir dir;
    QString who;
    std::int64_t now = kT0;
    // Declared after `dir`, `who` and `now` so that it is destroyed before them; its functions
    // read those members.
    std::unique_ptr<AuditTrail> trail;
    bool admin = true;
};

TEST_F(AuditDesktopTest, EachFilterKeepsItsEntries)
{
    const auto at = [](int seconds) {
        return QDateTime::fromMSecsSinceEpoch(kT0 + seconds * 1000);
    };
    // The filter is filled by position: from, to, operator, device, test. An empty member does not
    // restrict anything.
    struct Case {
        const char* name;
        AuditFilter filter;
        std::vector<const char*> actions;
    };
    // Both ends of a span are inclusive: 60 to 180 keeps the entries at exactly 60 and 180. The
    // device matches in any letter case and also through a test's object, so cd34 finds
    // device:CD34 and test:CD34/300. Filters combine with "and": of alice's three entries, the
    // login has no device and the export belongs to CD34, which leaves test_started.
    const Case cases[] = {
        {"none",
         {},
         {"login", "test_started", "test_stopped", "warning_confirmed", "result_exported"}},
        {"from",
         {at(120), {}, {}, {}, {}},
         {"test_stopped", "warning_confirmed", "result_exported"}},
        {"span",
         {at(60), at(180), {}, {}, {}},
         {"test_started", "test_stopped", "warning_confirmed"}},
        {"operator",
         {{}, {}, QStringLiteral("bob"), {}, {}},
         {"test_stopped", "warning_confirmed"}},
        {"device of tests and itself",
         {{}, {}, {}, QStringLiteral("cd34"), {}},
         {"warning_confirmed", "result_exported"}},
        {"test", {{}, {}, {}, {}, QStringLiteral("AB12/200")}, {"test_stopped"}},
        {"all at once",
         {at(0), at(240), QStringLiteral("alice"), QStringLiteral("AB12"),
          QStringLiteral("AB12/100")},
         {"test_started"}},
    };
    AuditDesktop audit(dir.path(), [this] { return admin; });
    audit.Show();
    EXPECT_EQ(audit.GetView().total, 5);
    EXPECT_EQ(audit.GetView().operators, (QStringList{"alice", "bob"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is replaced whole, so no case inherits a bound from the one before, and the
        // rows follow without a Refresh.
        audit.SetFilter(c.filter);
        std::vector<QString> got;
        for (const AuditRow& r : audit.GetView().rows)
            got.push_back(r.action);
        std::vector<QString> want(c.actions.begin(), c.actions.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(AuditDesktopTest, OnlyAnAdministratorSeesTheTrailAndItsChain)
{
    // Refusal is a state of the view, not an error: Show still works, but gives no rows and a
    // chain text that says who may look.
    admin = false;
    AuditDesktop audit(dir.path(), [this] { return admin; });
    audit.Show();
    EXPECT_FALSE(audit.GetView().allowed);
    EXPECT_TRUE(audit.GetView().rows.empty());
    EXPECT_EQ(audit.GetView().chainKey, QStringLiteral("audit administrators only"));
    admin = true;
    // The right is asked for again here, so the same presenter opens up once the flag has changed.
    audit.Refresh();
    EXPECT_EQ(audit.GetView().rows.size(), 5u);
    EXPECT_TRUE(audit.GetView().intact);
    EXPECT_EQ(audit.GetView().chainKey, QStringLiteral("audit chain intact"));

    QFile log(dir.path() + QLatin1String(AuditLog::kLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadWrite));
    QByteArray bytes = log.readAll();
    // The new name has the same length, so only the content of bob's entries changes and the line
    // structure stays. His first entry is the third in the log, hence brokenAt is 3, counted from
    // one.
    bytes.replace("\"bob\"", "\"eve\"");
    // readAll leaves the position at the end; without the seek the altered log would be appended
    // to the old one.
    log.seek(0);
    log.write(bytes);
    log.close();
    audit.Refresh();
    EXPECT_FALSE(audit.GetView().intact);
    EXPECT_EQ(audit.GetView().brokenAt, 3);
    EXPECT_EQ(audit.GetView().chainKey, QStringLiteral("audit chain broken"));
}

TEST_F(AuditDesktopTest, CsvQuotesEveryFieldAndDefusesFormulas)
{
    // Fields beginning with = or + get an apostrophe inside their quotes, inner quotes are
    // doubled, and a null string still yields an empty quoted field, so each row keeps seven
    // columns.
    const QByteArray csv = AuditDesktop::Csv(
        {{QStringLiteral("t"), QStringLiteral("=HYPERLINK(1)"), QStringLiteral("w"),
          QStringLiteral("a"), QStringLiteral("say \"hi\""), QString(), QStringLiteral("+1")}});
    EXPECT_EQ(csv, QByteArray(
                       "time,operator,workstation,action,object,before,after\r\n"
                       "\"t\",\"'=HYPERLINK(1)\",\"w\",\"a\",\"say \"\"hi\"\"\",\"\",\"'+1\"\r\n"));
}

TEST_F(AuditDesktopTest, AnAccountMadeOnTheLoginScreenIsMadeByNobody)
{
    // The account store gets a directory of its own; the audit entries still go to the fixture's
    // `dir`, which is read back below.
    QTemporaryDir data;
    MainDataStorage store({data.path(), QuenrixUtils::GetMd5Hash(QStringLiteral("x")), false, {}});
    ASSERT_TRUE(store.Init());
    NewUserController controller(store, 4);
    controller.byNobody = true;
    MessageLine message;
    who = QStringLiteral("alice"); // still the store's last user, but nobody is logged in
    ASSERT_TRUE(controller.ApplyAddNewUser(QStringLiteral("carol"), QStringLiteral("c4r0l!pw"),
                                           message, true, false));
    std::vector<AuditEntry> entries;
    QString error;
    ASSERT_TRUE(AuditLog::ReadEntries(dir.path(), &entries, &error));
    // The new entry follows the five from SetUp, so it is the last one.
    EXPECT_EQ(entries.back().action, QStringLiteral("account_added"));
    EXPECT_EQ(entries.back().object, QStringLiteral("account:carol"));
    EXPECT_EQ(entries.back().operatorName, QString());
    // The entry shows that a password was set but carries a mask in place of the typed text.
    EXPECT_EQ(entries.back().after.value(QStringLiteral("userpassword")).toString(),
              QStringLiteral("***"));
}

} // namespace
} // namespace Quenrix
