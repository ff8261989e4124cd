// The window's start: the code table's download over the site's address, and the start
// screen's line in the status bar that tells how it went, against a server on loopback.
#include "app/core/IntroDatabaseChecker.h"
#include "app/services/JsonDownloader.h"
#include "app/services/Localization.h"
#include "records/codes/CodeTable.h"
#include "ui/window/MainWindow.h"

#include "UiTestSupport.h"
#include "VirtualFleet.h"
#include "support/LoopbackHttpServer.h"
#include "support/QtWaitUntil.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace Quenrix::UiTest {
namespace {

using Testing::LoopbackHttpServer;

// The built-in table with only its version replaced, so the version is the one difference between
// a served table and the one the program already holds. It returns the JSON bytes a server would
// send as the body.
QByteArray Table(const char* version)
{
    JsonWizardCoder table = JsonWizardCoder::BuiltIn();
    table.version = QString::fromLatin1(version);
    return CodeTable::ToJson(table);
}

// Each test calls Start once per window: it opens the session and the window and returns once the
// download has ended. The test then compares the store, the session's line and the window's text.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication("test_ui_startup");
        ASSERT_TRUE(dir.isValid());
        // The status is static and outlives a session, so it is cleared before and after each
        // test; otherwise one test's result would carry over into the next.
        JsonDownloader::ResetTransactStatus();
        localization = std::make_unique<Localization>();
    }

    void TearDown() override
    {
        // The window goes before the session it renders, and the localization goes last because
        // the window was given a raw pointer to it.
        ui.Close();
        fleet.Close();
        localization.reset();
        JsonDownloader::ResetTransactStatus();
    }

    // The window on its login screen, the download started by the session's start-up; the
    // download ended and the line's next check made.
    void Start(const QString& codesUrl)
    {
        // Must be set before Open, which copies the address into the site settings and starts the
        // session. An empty address leaves the setting out altogether.
        fleet.codesUrl = codesUrl;
        ASSERT_TRUE(
            fleet.Open("sim:1?devices=2&seed=3", dir.path(), 2, localization->TranslateFunction()));
        Ui::MainWindow::Options options;
        options.localization = localization.get();
        ui.Open(*fleet.session, options);
        // The download uses a real socket, so this waits in real time, at most 10 seconds. The
        // session's timers stand still meanwhile, as they move only through Advance.
        Testing::WaitOnEventLoop([&] { return !fleet.session->CodeDownload().IsDownloading(); },
                                 std::chrono::seconds(10), 50);
        ASSERT_FALSE(fleet.session->CodeDownload().IsDownloading());
        fleet.timers->Advance(0.2);
        QCoreApplication::processEvents();
    }

    // Goes through the same Localization as the window, so expected texts follow whatever language
    // is loaded.
    QString T(const char* key) const { return localization->Translate(QString::fromUtf8(key)); }
    QString Line() const { return ui.window->CodeTableLineText(); }

    QTemporaryDir dir;
    std::unique_ptr<Localization> localization; // outlives the window
    VirtualFleet fleet;
    LoginWindow ui;
};

TEST_F(StartUpTest, ANewerTableIsAdoptedAndTheLoginScreenSaysSo)
{
    LoopbackHttpServer server(LoopbackHttpServer::Response(200, "OK", Table("17")));
    Start(server.Url().toString());
    // Exactly one request: the start-up download neither repeats nor asks for anything else.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(fleet.store->basicCodes.version, QStringLiteral("17"));
    EXPECT_FALSE(ui.window->OnWorkingScreen());
    EXPECT_FALSE(ui.window->SummaryShown());
    EXPECT_TRUE(Line().startsWith(T("database updated"))) << Line().toStdString();
    EXPECT_TRUE(Line().endsWith(T("database version") + QStringLiteral(" 17")))
        << Line().toStdString();
    ui.window->resize(1366, 768);
    QCoreApplication::processEvents();
    const QImage shot = ui.window->grab().toImage();
    EXPECT_TRUE(shot.save(OutputPath(QStringLiteral("startup_codes_updated_1366x768.png"))));

    // The line stays on the working screen, beside the counts.
    ui.LogIn(QStringLiteral("Admin"), kPassword);
    EXPECT_TRUE(ui.window->SummaryShown());
    EXPECT_TRUE(Line().startsWith(T("database updated")));
}

struct Outcome {
    const char* name;
    // Bytes starting with "HTTP/" are sent as a complete response; others become the body of a 200
    // reply.
    std::optional<QByteArray> served; // none: nothing listens
    bool address;
    const char* key;
    bool reason; // the line says why
    const char* version;
};

TEST_F(StartUpTest, TheLineTellsHowTheDownloadEndedAndAFailureKeepsTheTable)
{
    const Outcome cases[] = {
        {"server refuses the connection", std::nullopt, true, "database cant connect", true, "16"},
        {"table not newer", Table("16"), true, "database is actual", false, "16"},
        {"table not usable", QByteArray("{\"version\": \"17\", \"codes\": ["), true,
         "database refused", true, "16"},
        {"not found", LoopbackHttpServer::Response(404, "Not Found", "missing"), true,
         "database cant connect", true, "16"},
        {"no address configured", std::nullopt, false, "database no address", false, "16"},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case and destroyed at the end of the pass, after the session has
        // been closed.
        std::optional<LoopbackHttpServer> server;
        if (c.served)
            server.emplace(c.served->startsWith("HTTP/")
                               ? *c.served
                               : LoopbackHttpServer::Response(200, "OK", *c.served));
        const QString url = !c.address ? QString()
                            : server   ? server->Url().toString()
                                     : QStringLiteral("http://127.0.0.1:%1/assets/files/codes.json")
                                           .arg(LoopbackHttpServer::ClosedPort());
        Start(url);
        EXPECT_EQ(fleet.store->basicCodes.version, QString::fromLatin1(c.version));
        // The key is checked apart from the text, so a wrong outcome can be told from a wrong
        // translation.
        EXPECT_EQ(fleet.session->CodeTableLine().LabelKey(), QString::fromLatin1(c.key));
        EXPECT_TRUE(Line().startsWith(T(c.key))) << Line().toStdString();
        EXPECT_EQ(Line().contains(QStringLiteral(" (")), c.reason) << Line().toStdString();
        EXPECT_TRUE(Line().endsWith(T("database version") + QLatin1Char(' ') + c.version))
            << Line().toStdString();
        // Still Idle after the reset means that no download was begun without an address.
        if (!c.address) {
            EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Idle);
        }
        // True only for the refused connection, so the picture is taken once.
        if (!c.served && c.address) {
            ui.window->resize(1366, 768);
            QCoreApplication::processEvents();
            EXPECT_TRUE(ui.window->grab().toImage().save(
                OutputPath(QStringLiteral("startup_codes_failed_1366x768.png"))));
        }
        // TearDown runs once, after the whole loop, so each case closes its own window and session
        // before the next Start. The second Close in TearDown then finds empty pointers and does
        // nothing.
        ui.Close();
        fleet.Close();
        JsonDownloader::ResetTransactStatus();
    }
}

} // namespace
} // namespace Quenrix::UiTest
