// The outbox as the session runs it, against an HTTPS FHIR endpoint on loopback: each outcome
// that ends an entry and each administrator's Retry and Hold lands in the audit trail, under
// the logged-in operator, with destination, message id and reason, and never the token the
// receiver echoes back.
#include "app/delivery/OutboxService.h"
#include "app/delivery/OutboxFixture.h"
#include "app/services/Scheduler.h"
#include "records/SiteSettings.h"
#include "records/audit/AuditTrail.h"
#include "records/exports/ExportModel.h"
#include "support/ScriptPeer.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using Testing::OutboxTest;

// Runs OutboxService against a scripted HTTPS receiver and compares the audit trail on disk with
// the exact list of events expected. SetUp points the settings at the peer, creates the trail
// before the service, and archives three tests. Reaches then waits for an entry's state and
// advances the manual scheduler, which is when outcomes are collected. The test switches operator
// and administrator rights between calls through two shared members. This token goes into the
// settings and is later searched for in the raw log.
const QString kToken = QStringLiteral("tok-4f1b9c");

// The callbacks given to the trail and the service read operatorName and admin through `this`, so
// a test changes who is logged in by assigning these members, with no restart.
class OutboxServiceAudit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            // Static because QCoreApplication refers to argc and argv throughout its life.
            static int argc = 1;
            static char name[] = "test_app_outbox";
            static char* argv[] = {name, nullptr};
            app = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        // One accepted, one refused for good, one asked to wait (429), then every one accepted.
        peer = std::make_unique<Testing::ScriptPeer>(
            QX_PYTHON,
            std::vector<std::string>{QX_FHIR_SERVER_SCRIPT, peerFolder.path().toStdString(),
                                     "--requests", "0", "--mode", "accept,409,429,accept"});
        // The port is part of the base URL, so the peer must be up before the settings are
        // written.
        ASSERT_NE(peer->Port(), 0);
        settings.Set(QStringLiteral("fhir/baseUrl"),
                     QStringLiteral("https://127.0.0.1:%1/r4").arg(peer->Port()));
        settings.Set(QStringLiteral("fhir/caFile"), peerFolder.path() + "/cert.pem");
        settings.Set(QStringLiteral("fhir/token"), kToken);
        trail = std::make_unique<AuditTrail>(AuditTrail::Options{
            data.path(), [this] { return operatorName; }, {}, QStringLiteral("ws-1")});
        service = std::make_unique<OutboxService>(scheduler, settings, data.path());
        service->isAdministrator = [this] { return admin; };
        // The callback hands the service its renderer. The QString pointer is left unused, since
        // making this renderer does not fail.
        service->Start({}, [](QString*) -> std::optional<Outbox::Renderer> {
            ExportContext context;
            context.productWord = QStringLiteral("Quenrix");
            context.softwareName = QStringLiteral("test_app_outbox");
            context.clock = [] { return std::int64_t{1'700'000'000}; };
            return OutboxRenderer(context);
        });
        // A service that could not start would leave the tests waiting for entries, so its own
        // explanation is shown here.
        ASSERT_TRUE(service->Problem().isEmpty()) << service->Problem().toStdString();
        const int start = static_cast<int>(QDateTime::currentSecsSinceEpoch());
        // Starts one second apart fix the sending order as 1, 2, 3, which is what ties accept, 409
        // and 429 to those tests.
        for (int n = 1; n <= 3; ++n) {
            tests.push_back(OutboxTest(n, start + n));
            service->Archived(*tests.back());
        }
    }
    void TearDown() override
    {
        // Null when SetUp gave up before creating the service.
        if (service)
            service->Stop();
        // Taken down in the reverse order of creation, so the service is gone before the trail
        // that its outcomes are written to.
        service.reset();
        trail.reset();
    }
    // Computed from the test rather than read from the service, so the audited message id is
    // checked against an independent value.
    QString Id(int n) const
    {
        return OutboxEntryId(OutboxDestination::Fhir,
                             TestKey(*tests[static_cast<std::size_t>(n - 1)]));
    }
    // Waits until the entry of test n stands as `state` after `attempts` attempts, then lets
    // the service collect the outcomes as its Scheduler does.
    bool Reaches(int n, OutboxState state, int attempts)
    {
        // Polls in real time, every 5 ms for up to 30 seconds. State and attempt count must match
        // together: after a retry, Delivered with 2 attempts cannot be confused with an earlier
        // stand. An entry not yet listed just means polling on.
        const bool reached = Testing::PollUntil(
            [&] {
                for (const OutboxEntry& e : service->Entries())
                    if (e.id == Id(n))
                        return e.state == state && e.attempts == attempts;
                return false;
            },
            5ms, 30s);
        // Outcomes are audited in this step, so each Reaches puts them in the trail ahead of the
        // next Hold or Retry. The expected order of the records rests on that.
        scheduler.Advance(1);
        return reached;
    }
    std::vector<AuditEntry> Audited() const
    {
        std::vector<AuditEntry> entries;
        QString error;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value;
        // the caller's size check stops the test instead.
        EXPECT_TRUE(AuditLog::ReadEntries(data.path(), &entries, &error)) << error.toStdString();
        return entries;
    }

    static inline QCoreApplication* app = nullptr;
    QTemporaryDir data;
    QTemporaryDir peerFolder;
    std::unique_ptr<Testing::ScriptPeer> peer;
    SiteSettings settings;
    // Its time passes only on Advance, so the test decides when outcomes are collected.
    ManualScheduler scheduler;
    std::unique_ptr<AuditTrail> trail;
    std::unique_ptr<OutboxService> service;
    std::vector<TestPtr> tests;
    QString operatorName = QStringLiteral("Admin");
    bool admin = true;
};

TEST_F(OutboxServiceAudit, OutcomesThatEndAnEntryAndTheAdministratorsActionsAreAudited)
{
    ASSERT_TRUE(Reaches(1, OutboxState::Delivered, 1));
    ASSERT_TRUE(Reaches(2, OutboxState::Refused, 1));
    ASSERT_TRUE(Reaches(3, OutboxState::Pending, 1)) << "429: tried again later, not audited";

    QString error;
    // Both calls are refused to Bob. That they leave no record is checked later, by the exact
    // number of entries and by every record naming Admin.
    admin = false;
    operatorName = QStringLiteral("Bob");
    EXPECT_FALSE(service->Hold(Id(3), &error));
    EXPECT_FALSE(service->Retry(Id(2), &error));
    admin = true;
    operatorName = QStringLiteral("Admin");
    ASSERT_TRUE(service->Hold(Id(3), &error)) << error.toStdString();
    ASSERT_TRUE(service->Retry(Id(2), &error)) << error.toStdString();
    // The fourth request takes the script's last reply, accept, which also serves any request
    // after it.
    ASSERT_TRUE(Reaches(2, OutboxState::Delivered, 2));
    // Retry releases a held entry as well as a refused one.
    ASSERT_TRUE(service->Retry(Id(3), &error)) << error.toStdString();
    ASSERT_TRUE(Reaches(3, OutboxState::Delivered, 2));

    // One expected audit record; test is the number from 1, as in Id.
    struct Expected {
        const char* action;
        int test;
        const char* stateBefore; // "" for an outcome
        const char* state;
    };
    // In the order the events happened. The 429 has no row, because it left entry 3 pending.
    const Expected expected[] = {
        {AuditAction::kResultDelivered, 1, "", "delivered"},
        {AuditAction::kResultRefused, 2, "", "refused"},
        {AuditAction::kDeliveryHeld, 3, "pending", "held"},
        {AuditAction::kDeliveryRetried, 2, "refused", "pending"},
        {AuditAction::kResultDelivered, 2, "", "delivered"},
        {AuditAction::kDeliveryRetried, 3, "held", "pending"},
        {AuditAction::kResultDelivered, 3, "", "delivered"},
    };
    const std::vector<AuditEntry> entries = Audited();
    // Must hold before the loop, which indexes expected by the position in entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const AuditEntry& e = entries[i];
        const Expected& x = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.action, QLatin1String(x.action));
        EXPECT_EQ(e.object, AuditTrail::TestObject(*tests[static_cast<std::size_t>(x.test - 1)]));
        EXPECT_EQ(e.operatorName, QStringLiteral("Admin"));
        EXPECT_EQ(e.after.value(QStringLiteral("destination")).toString(), QStringLiteral("fhir"));
        EXPECT_EQ(e.after.value(QStringLiteral("messageId")).toString(), Id(x.test));
        EXPECT_EQ(e.after.value(QStringLiteral("state")).toString(), QLatin1String(x.state));
        // Outcomes carry no earlier state; a missing key reads as an empty string and so matches
        // "".
        EXPECT_EQ(e.before.value(QStringLiteral("state")).toString(), QLatin1String(x.stateBefore));
    }
    // Index 1 is the refusal of test 2.
    EXPECT_TRUE(entries[1].after.value(QStringLiteral("reason")).toString().contains("409"))
        << entries[1].after.value(QStringLiteral("reason")).toString().toStdString();

    // The 409's diagnostics echo the Authorization header: the trail keeps none of it.
    QFile log(data.path() + QLatin1String(AuditLog::kLogFile));
    // The raw bytes are searched, not parsed fields, so the token would be found wherever in the
    // log it stood.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_FALSE(bytes.contains(kToken.toUtf8()));
    EXPECT_TRUE(bytes.contains("***")) << "the reason still says a secret was there";
}

} // namespace
} // namespace Quenrix
