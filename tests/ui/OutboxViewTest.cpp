// The header's delivery indicator and the outbox panel in the window, over a real session
// delivering to an HTTPS FHIR endpoint on loopback: a refused message held and shown in red,
// then retried by an administrator and delivered; an operator sees no Retry or Hold; the
// archive's rows with where each result went. With screenshots.
#include "ui/screens/OutboxView.h"
#include "app/delivery/OutboxFixture.h"
#include "app/services/Localization.h"
#include "ui/screens/ArchiveView.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/ScriptPeer.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QLabel>
#include <QListView>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenrix::UiTest {
namespace {

// Bring-up order matters here: the peer must be listening before its port goes into the site keys,
// and the keys must be in place before the fleet opens its session. Deliveries travel over real
// sockets, so tests wait for them with Counts, while the outcomes reach the screens through the
// fleet's virtual timers, which Shot advances.
class OutboxViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_outbox");
        // The mode list scripts the answers in order: the first message is accepted, the second
        // gets 409, the third is accepted. A retry of the second is therefore a fourth request,
        // and the tests rely on it being accepted.
        peer = std::make_unique<Testing::ScriptPeer>(
            QX_PYTHON,
            std::vector<std::string>{QX_FHIR_SERVER_SCRIPT, peerFolder.path().toStdString(),
                                     "--requests", "0", "--mode", "accept,409,accept"});
        // Stops here if the script did not come up, since the base URL below is built from this
        // port.
        ASSERT_NE(peer->Port(), 0);
        fleet.siteKeys.emplace_back(QStringLiteral("fhir/baseUrl"),
                                    QStringLiteral("https://127.0.0.1:%1/r4").arg(peer->Port()));
        fleet.siteKeys.emplace_back(QStringLiteral("fhir/caFile"), peerFolder.path() + "/cert.pem");
        if (unreachableHl7) {
            // A port nobody listens on: the HL7 entries keep waiting for their next attempt.
            QTcpServer probe;
            // Listening without a port number lets the system pick a free one. Closing the probe
            // frees it again, so connections to it find no listener.
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            fleet.siteKeys.emplace_back(QStringLiteral("hl7/host"), QStringLiteral("127.0.0.1"));
            fleet.siteKeys.emplace_back(QStringLiteral("hl7/port"), QString::number(port));
        }
        // Created before the session opens, because the session is handed its translate function
        // and the window a plain pointer to it.
        localization = std::make_unique<Localization>();
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=2&seed=3", dir.path(), 2, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
        ui.LogIn(QStringLiteral("Admin"), kPassword);
    }
    void TearDown() override
    {
        // The window goes first because it shows the session, then the session, and last the
        // localization that both were given.
        ui.Close();
        fleet.Close();
        localization.reset();
    }
    OutboxService& Deliveries() { return fleet.session->Deliveries(); }
    // Polls in real time until the three numbers match exactly at the same moment. Returns false
    // once the hand-over limit passes, so callers assert on it. Passing (2, 0, 1) means two
    // delivered, none waiting and one refused.
    bool Counts(int delivered, int waiting, int refused)
    {
        return Testing::PollUntil(
            [&] {
                const Outbox::Counts c = Deliveries().Counts();
                return c.delivered == delivered && c.waiting == waiting && c.refused == refused;
            },
            5ms, kHandOverLimit);
    }
    // More than a picture: the tests also use it to bring the window up to date, so checks on the
    // button, the table and the archive rows come after a call to it.
    void Shot(const QString& file)
    {
        fleet.timers->Advance(1); // the outcomes are collected
        QCoreApplication::processEvents();
        ui.window->RefreshNow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.window->grab().toImage().save(OutputPath(file)));
    }
    // Finds the first row whose state column shows the translated name of the state, or -1 if
    // there is none. Matching on the displayed text means the test depends on what the user reads
    // and not on the row order.
    int RowOf(OutboxState state) const
    {
        const QTableWidget& table = ui.window->Outbox().Table();
        for (int row = 0; row < table.rowCount(); ++row)
            if (table.item(row, 2)->text()
                == localization->Translate(QStringLiteral("Outbox state ") + StateName(state)))
                return row;
        return -1;
    }

    // Read once in SetUp, so a derived fixture has to set it before calling the base version.
    bool unreachableHl7 = false;
    QTemporaryDir dir;
    QTemporaryDir peerFolder;
    std::unique_ptr<Testing::ScriptPeer> peer;
    std::unique_ptr<Localization> localization;
    VirtualFleet fleet;
    LoginWindow ui;
};

TEST_F(OutboxViewTest, ARefusedMessageIsHeldShownAndRetriedByAnAdministrator)
{
    ASSERT_TRUE(Deliveries().Configured());
    // With nothing sent yet there is nothing waiting or refused, so the indicator already has the
    // delivered colour.
    EXPECT_EQ(ui.window->OutboxButton().DotColour(),
              Ui::OutboxColour(static_cast<int>(OutboxService::Worst::Delivered)));
    const int start = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    std::vector<TestPtr> tests;
    for (int n = 1; n <= 3; ++n) {
        // Number and time both rise with n, from start + 1 to start + 3, so the three results are
        // distinct and their order is known.
        tests.push_back(Testing::OutboxTest(n, start + n));
        Deliveries().Archived(*tests.back());
    }
    ASSERT_TRUE(Counts(2, 0, 1));
    ui.window->ShowOutbox(true);
    // This selection is what the Retry click further down acts on. It has to survive the refreshes
    // and the resizing in between, as no row is selected again.
    ui.window->Outbox().Table().selectRow(RowOf(OutboxState::Refused));
    Shot(QStringLiteral("outbox_refused_1920x1080.png"));
    // The worst state decides the colour: one refusal outweighs the two deliveries.
    EXPECT_EQ(ui.window->OutboxButton().DotColour(),
              Ui::OutboxColour(static_cast<int>(OutboxService::Worst::Refused)));
    // The order is delivered, waiting, refused.
    EXPECT_EQ(ui.window->OutboxButton().text(), QStringLiteral("2 · 0 · 1"));
    ASSERT_TRUE(ui.window->OutboxShown());
    // At the smaller monitor size the dot stays, the counts go to its tooltip, and the
    // connection state is still read whole.
    ui.window->resize(1366, 768);
    Shot(QStringLiteral("outbox_refused_1366x768.png"));
    const QLabel& connection = ui.window->ConnectionLabel();
    // A label at least as wide as its size hint has room for its full text.
    EXPECT_GE(connection.width(), connection.sizeHint().width());
    EXPECT_TRUE(ui.window->OutboxButton().isVisible());
    EXPECT_TRUE(ui.window->OutboxButton().toolTip().contains(QStringLiteral("1 refused")))
        << ui.window->OutboxButton().toolTip().toStdString();
    ui.window->resize(1920, 1080);
    QCoreApplication::processEvents();
    Ui::OutboxPanel& panel = ui.window->Outbox();
    ASSERT_EQ(panel.Table().rowCount(), 3);
    // Looked up afresh, as the rows may have been rebuilt by the refreshes since the selection.
    const int refused = RowOf(OutboxState::Refused);
    ASSERT_GE(refused, 0);
    EXPECT_TRUE(panel.Table().item(refused, 4)->text().contains(QStringLiteral("409")));
    // The second answer in the peer's script is the 409, so the refused row must carry the key of
    // the second test, index 1.
    EXPECT_EQ(panel.Table().item(refused, 1)->text(), TestKey(*tests[1]));

    ASSERT_TRUE(panel.RetryButton().isVisible());
    EXPECT_TRUE(panel.RetryButton().isEnabled());
    EXPECT_FALSE(panel.HoldButton().isEnabled()) << "only a pending entry is held";
    QTest::mouseClick(&panel.RetryButton(), Qt::LeftButton);
    // The retried entry moves from refused to delivered instead of being added as a fourth, so the
    // total stays at three.
    ASSERT_TRUE(Counts(3, 0, 0));
    Shot(QStringLiteral("outbox_retried_1920x1080.png"));
    EXPECT_EQ(RowOf(OutboxState::Refused), -1);
    EXPECT_EQ(ui.window->OutboxButton().DotColour(),
              Ui::OutboxColour(static_cast<int>(OutboxService::Worst::Delivered)));

    ui.window->ShowOptions();
    EXPECT_FALSE(ui.window->OutboxShown()) << "the panel belongs to the working screen";
    ui.window->OptionsScreen().Render();
    // FHIR is the sole system listed because this fixture leaves the HL7 keys unset.
    EXPECT_EQ(ui.window->OptionsScreen().DeliveryText().text(),
              QStringLiteral("Laboratory systems:\nFHIR: 3 delivered, 0 waiting, 0 refused"));
    Shot(QStringLiteral("outbox_options_1920x1080.png"));
    ui.window->CloseOptions();

    // An operator sees the entries but not the administrator's buttons.
    fleet.store->progress.currentUser->isAdmin = false;
    // Rendered directly so that the panel picks up the changed role at once.
    panel.Render();
    EXPECT_FALSE(panel.RetryButton().isVisible());
    QString error;
    // The first column keeps the entry's id under the user role, and that id is what Retry takes.
    EXPECT_FALSE(
        Deliveries().Retry(panel.Table().item(0, 0)->data(Qt::UserRole).toString(), &error));
    fleet.store->progress.currentUser->isAdmin = true;
}

// Adds a second destination that cannot be reached, so one archive row can show two different
// outcomes side by side: HL7 still waiting and FHIR settled.
class OutboxArchiveTest : public OutboxViewTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which writes the HL7 keys while it prepares the
        // session.
        unreachableHl7 = true;
        OutboxViewTest::SetUp();
    }
    // Joins the delivery lines of one row into a single string, for example "HL7: waiting, FHIR:
    // delivered" in the translated wording. The row must exist, since the result of RowAt is
    // dereferenced unchecked.
    QString Marks(int row) const
    {
        const Ui::ArchiveModel& model = ui.window->Archive().Model();
        return model.DeliveryLines(*model.RowAt(row)).join(QStringLiteral(", "));
    }
};

TEST_F(OutboxArchiveTest, ArchiveRowsShowWhetherEachResultReachedEachSystem)
{
    const int start = static_cast<int>(QDateTime::currentSecsSinceEpoch());
    std::vector<TestPtr> tests;
    for (int n = 1; n <= 3; ++n) {
        tests.push_back(Testing::OutboxTest(n, start + n));
        // The result goes both into the store's completed tests, for its archive row, and to the
        // outbox, for its deliveries.
        fleet.store->progress.completedTests.push_back(tests.back());
        Deliveries().Archived(*tests.back());
    }
    ASSERT_TRUE(Testing::PollUntil(
        [&] {
            // Index 1 is FHIR, after HL7. Only its numbers are awaited, because the HL7 entries
            // have no listener and stay waiting. The size is tested first so that the index is
            // valid.
            const auto destinations = Deliveries().Destinations();
            return destinations.size() == 2 && destinations[1].second.delivered == 2
                   && destinations[1].second.refused == 1;
        },
        5ms, kHandOverLimit));
    QTest::mouseClick(&ui.window->ArchiveButton(), Qt::LeftButton);
    ASSERT_TRUE(ui.window->ArchiveShown());
    Shot(QStringLiteral("archive_deliveries_1920x1080.png"));
    // Newest first: the second test's FHIR message was refused (409).
    const QString waiting = localization->Translate(QStringLiteral("Outbox waiting"));
    const QString delivered = localization->Translate(QStringLiteral("Outbox delivered"));
    const QString refused = localization->Translate(QStringLiteral("Outbox refused"));
    const auto line = [](const QString& hl7, const QString& fhir) {
        return QStringLiteral("HL7: %1, FHIR: %2").arg(hl7, fhir);
    };
    // Row 0 is the third test, row 1 the second and row 2 the first, so the 409 falls on the
    // middle row.
    EXPECT_EQ(Marks(0), line(waiting, delivered));
    EXPECT_EQ(Marks(1), line(waiting, refused));
    EXPECT_EQ(Marks(2), line(waiting, delivered));
    // The tooltip has to end with the FHIR line, matching the order of the destinations.
    EXPECT_TRUE(ui.window->Archive()
                    .Model()
                    .data(ui.window->Archive().Model().index(1), Qt::ToolTipRole)
                    .toString()
                    .endsWith(QStringLiteral("FHIR: ") + refused));

    // The administrator retries it: the row follows once the outcome is collected.
    QString error;
    // An entry's id combines the destination with the test's key, so this retries the FHIR message
    // alone and leaves the HL7 entry of the same test waiting.
    ASSERT_TRUE(
        Deliveries().Retry(OutboxEntryId(OutboxDestination::Fhir, TestKey(*tests[1])), &error))
        << error.toStdString();
    // Two earlier deliveries plus the retried one make three.
    ASSERT_TRUE(Testing::PollUntil(
        [&] { return Deliveries().Destinations()[1].second.delivered == 3; }, 5ms, kHandOverLimit));
    // Taken before the marks are read, since its timer advance is what collects the outcome.
    Shot(QStringLiteral("archive_deliveries_retried_1920x1080.png"));
    EXPECT_EQ(Marks(1), line(waiting, delivered));
    // A phone-sized row keeps the systems' names and colours.
    ui.window->resize(1366, 768);
    Shot(QStringLiteral("archive_deliveries_1366x768.png"));
}

} // namespace
} // namespace Quenrix::UiTest
