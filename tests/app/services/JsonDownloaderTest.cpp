// The code-table download against a real HTTP server on loopback and a real data store, and
// the start screen's status line on the virtual clock.
#include "app/services/JsonDownloader.h"
#include "app/core/IntroDatabaseChecker.h"
#include "app/services/Scheduler.h"
#include "records/FileBytes.h"
#include "records/codes/CodeTable.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "support/LoopbackHttpServer.h"
#include "support/QtWaitUntil.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using Testing::LoopbackHttpServer;
using namespace std::chrono_literals;

QByteArray CodesJson(const JsonWizardCoder& table)
{
    auto strings = [](const std::vector<QString>& list) {
        QJsonArray array;
        for (const QString& s : list)
            array.append(s);
        return array;
    };
    return QJsonDocument(QJsonObject{{"version", table.version},
                                     {"delivery", table.delivery},
                                     {"shortCodes", strings(table.shortCodes)},
                                     {"longCodes", strings(table.longCodes)},
                                     {"temperatures", strings(table.temperatures)}})
        .toJson();
}

JsonWizardCoder Table(const char* version, const std::function<void(JsonWizardCoder&)>& edit = {})
{
    JsonWizardCoder table = JsonWizardCoder::BuiltIn();
    table.version = QString::fromLatin1(version);
    if (edit)
        edit(table);
    return table;
}

// The messages of the code-table category while it lives.
class LogCapture {
public:
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.services.codes.info=true"));
        sink = &lines;
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                if (sink && context.category == std::string("quenrix.services.codes"))
                    sink->push_back(message);
            });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        sink = nullptr;
    }
    bool Contains(const QString& part) const
    {
        for (const QString& line : lines)
            if (line.contains(part))
                return true;
        return false;
    }
    std::vector<QString> lines;

private:
    static inline std::vector<QString>* sink = nullptr;
    QtMessageHandler previous;
};

// A fresh, initialised data store in a temporary folder (cf.dat holds version 16).
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { FreshStore(); }
    // Also what each case of a table starts from: a new folder and the status at 0.
    void FreshStore()
    {
        JsonDownloader::ResetTransactStatus();
        store.reset();
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        store =
            std::make_unique<MainDataStorage>(MainDataStorage::Options{dir->path(), {}, false, {}});
        ASSERT_TRUE(store->Init());
    }
    void TearDown() override { JsonDownloader::ResetTransactStatus(); }

    std::optional<QString> SavedVersion() const
    {
        QString error;
        store->Flush();
        const std::optional<QByteArray> bytes =
            ReadFileBytes(store->FilePath(store->codesFile), &error);
        if (!bytes)
            return std::nullopt;
        const std::optional<JsonWizardCoder> codes = StoreCodec::ReadCodes(*bytes, &error);
        return codes ? std::optional(codes->version) : std::nullopt;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainDataStorage> store;
};

// Real sockets need the event loop: one application object for the suite, created only when
// none exists and gone before any other test makes its own.
class CodeDownload : public StoreTest {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance())
            app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app;
        app = nullptr;
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StoreTest::TearDown();
    }

    // Runs the application's DownloadData and the event loop until the download has ended.
    int Download(JsonDownloader& downloader)
    {
        bool ended = false;
        downloader.finished = [&] { ended = true; };
        downloader.DownloadData();
        Testing::WaitOnEventLoop([&] { return ended; }, 10s, 50);
        EXPECT_TRUE(ended) << "the download did not end within 10 s";
        return JsonDownloader::TransactStatus();
    }

    QtScheduler scheduler;

private:
    static inline int argc = 1;
    static inline char name[] = "test_app";
    static inline char* argv[] = {name, nullptr};
    static inline QCoreApplication* app = nullptr;
};

struct Served {
    const char* name;
    QByteArray body;
    int status;
    bool adopted;
    const char* logged; // a line that says what happened
};

TEST_F(CodeDownload, AdoptsOnlyANewerValidTable)
{
    const Served cases[] = {
        {"older", CodesJson(Table("15")), 2, false, "is not newer than 16"},
        {"equal", CodesJson(Table("16")), 2, false, "is not newer than 16"},
        {"newer", CodesJson(Table("17")), 4, true, "Saving new codes. New version number = 17"},
        {"not json", "{\"version\": \"17\", ", 2, false, "not usable: invalid JSON"},
        {"lists of different length",
         CodesJson(Table("17", [](JsonWizardCoder& t) { t.longCodes.pop_back(); })), 2, false,
         "Downloaded code table refused: "},
        {"bad check digit",
         CodesJson(Table("17",
                         [](JsonWizardCoder& t) {
                             QString& code = t.longCodes[3];
                             const int last = code.back().digitValue();
                             code.back() = QChar(u'0' + (last + 1) % 10);
                         })),
         2, false, "Downloaded code table refused: "},
    };
    for (const Served& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        LogCapture log;
        LoopbackHttpServer server(LoopbackHttpServer::Response(200, "OK", c.body));
        JsonDownloader downloader(scheduler, *store, nullptr, server.Url());
        std::vector<JsonWizardCoder> told;
        QString versionWhenTold;
        downloader.transactCompleted = [&](const JsonWizardCoder& table) {
            told.push_back(table);
            versionWhenTold = downloader.GetData().version;
        };

        EXPECT_EQ(Download(downloader), c.status);
        EXPECT_EQ(server.Requests(), 1);
        EXPECT_TRUE(server.LastRequest().startsWith("GET /assets/files/codes.json HTTP/1.1\r\n"));
        EXPECT_TRUE(log.Contains(QStringLiteral("Completed external code downloading. Received "
                                                "json string:\n")
                                 + QString::fromUtf8(c.body)));
        EXPECT_TRUE(log.Contains(QString::fromLatin1(c.logged)));
        const std::optional<JsonWizardCoder> sent = CodeTable::Parse(c.body, nullptr);
        if (sent) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told.front(), *sent);
            EXPECT_EQ(downloader.json, *sent);
            EXPECT_EQ(versionWhenTold, QStringLiteral("16")); // before the adoption
            EXPECT_TRUE(log.Contains(QStringLiteral("Parsed json string:\n")
                                     + QString::fromUtf8(CodeTable::ToJson(*sent))));
        } else {
            EXPECT_TRUE(told.empty());
        }
        const JsonWizardCoder expected = c.adopted ? *sent : JsonWizardCoder::BuiltIn();
        EXPECT_EQ(downloader.GetData(), expected);
        EXPECT_EQ(SavedVersion(), expected.version);
    }
}

TEST_F(CodeDownload, FailuresLeaveTheTable)
{
    struct Failure {
        const char* name;
        QByteArray response; // empty: no server
        std::function<QUrl(const LoopbackHttpServer*)> url;
        int requests;
        const char* logged;
    };
    const Failure cases[] = {
        {"not found", LoopbackHttpServer::Response(404, "Not Found", "missing"),
         [](const LoopbackHttpServer* s) { return s->Url(); }, 1, "Not Found"},
        {"too large",
         LoopbackHttpServer::Response(200, "OK",
                                      QByteArray(JsonDownloader::kMaxBodyBytes + 1, ' ')),
         [](const LoopbackHttpServer* s) { return s->Url(); }, 1, "larger than 1048576 bytes"},
        {"nothing listening",
         {},
         [](const LoopbackHttpServer*) {
             return QUrl(QStringLiteral("http://127.0.0.1:%1/assets/files/codes.json")
                             .arg(LoopbackHttpServer::ClosedPort()));
         },
         0,
         "Code table download failed: "},
        {"http off this computer",
         {},
         [](const LoopbackHttpServer*) { return QUrl(QStringLiteral("http://example.invalid/")); },
         0,
         "refused: only https, or http to this computer"},
        {"no address",
         {},
         [](const LoopbackHttpServer*) { return QUrl(); },
         0,
         "no code-table address configured"},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        LogCapture log;
        std::optional<LoopbackHttpServer> server;
        if (!c.response.isEmpty())
            server.emplace(c.response);
        JsonDownloader downloader(scheduler, *store, nullptr, c.url(server ? &*server : nullptr));
        bool told = false;
        downloader.transactCompleted = [&](const JsonWizardCoder&) { told = true; };

        EXPECT_EQ(Download(downloader), JsonDownloader::Failed);
        EXPECT_EQ(server ? server->Requests() : 0, c.requests);
        EXPECT_TRUE(log.Contains(QString::fromLatin1(c.logged)));
        EXPECT_FALSE(downloader.Problem().isEmpty());
        EXPECT_FALSE(told);
        EXPECT_EQ(downloader.GetData(), JsonWizardCoder::BuiltIn());
        EXPECT_EQ(SavedVersion(), QStringLiteral("16"));
    }
}

// A password in the address stays out of every log line and of the problem the command line
// prints, whatever reports the failure (Qt's error texts name the whole address).
TEST_F(CodeDownload, ThePasswordOfTheAddressIsNeverLogged)
{
    const auto withPassword = [](QUrl url) {
        url.setUserName(QStringLiteral("reader"));
        url.setPassword(QStringLiteral("s3cr%t"));
        return url;
    };
    struct Case {
        const char* name;
        QByteArray response; // empty: no server
        std::function<QUrl(const LoopbackHttpServer*)> url;
    };
    const Case cases[] = {
        {"not found", LoopbackHttpServer::Response(404, "Not Found", "missing"),
         [](const LoopbackHttpServer* s) { return s->Url(); }},
        {"nothing listening",
         {},
         [](const LoopbackHttpServer*) {
             return QUrl(QStringLiteral("http://127.0.0.1:%1/assets/files/codes.json")
                             .arg(LoopbackHttpServer::ClosedPort()));
         }},
        {"http off this computer",
         {},
         [](const LoopbackHttpServer*) { return QUrl(QStringLiteral("http://example.invalid/")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        LogCapture log;
        std::optional<LoopbackHttpServer> server;
        if (!c.response.isEmpty())
            server.emplace(c.response);
        JsonDownloader downloader(scheduler, *store, nullptr,
                                  withPassword(c.url(server ? &*server : nullptr)));
        EXPECT_EQ(Download(downloader), JsonDownloader::Failed);
        EXPECT_FALSE(log.lines.empty());
        EXPECT_TRUE(log.Contains(QStringLiteral("reader:***@")));
        for (const QString& secret : {QStringLiteral("s3cr%t"), QStringLiteral("s3cr%25t")}) {
            EXPECT_FALSE(log.Contains(secret));
            EXPECT_FALSE(downloader.Problem().contains(secret))
                << downloader.Problem().toStdString();
        }
    }
}

// However steadily bytes arrive (each resets Qt's inactivity time-out), the download ends at
// its deadline on the scheduler's clock.
TEST_F(CodeDownload, ADownloadThatTricklesEndsAtItsDeadline)
{
    LogCapture log;
    LoopbackHttpServer server(LoopbackHttpServer::Response(200, "OK", CodesJson(Table("17"))));
    server.Trickle(5);
    ManualScheduler clock;
    JsonDownloader downloader(clock, *store, nullptr, server.Url());
    bool ended = false;
    downloader.finished = [&] { ended = true; };
    downloader.DownloadData();
    ASSERT_TRUE(downloader.IsDownloading());
    ASSERT_TRUE(Testing::WaitOnEventLoop([&] { return server.TrickledBytes() >= 20; }, 10s, 5));

    clock.Advance(JsonDownloader::kDeadlineSeconds - 0.01);
    EXPECT_FALSE(ended);
    clock.Advance(0.01);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(downloader.IsDownloading());
    EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Failed);
    EXPECT_TRUE(log.Contains(QStringLiteral("did not arrive within 60 s")));
    EXPECT_EQ(downloader.GetData(), JsonWizardCoder::BuiltIn());
    EXPECT_EQ(SavedVersion(), QStringLiteral("16"));
    EXPECT_EQ(clock.Pending(), 0u);
}

// A redirect gets the first address's checks before anything is sent to its target. A
// connection to 0.0.0.0 reaches this computer's 127.0.0.1, so a redirect that was followed
// shows up at the target server.
TEST_F(CodeDownload, RedirectsAreCheckedBeforeTheyAreFollowed)
{
    struct Case {
        const char* name;
        const char* target; // %1: the target server's port
        int status;
        int targetRequests;
        const char* logged;
    };
    const Case cases[] = {
        {"to this computer", "http://127.0.0.1:%1/assets/files/codes.json", 4, 1,
         "Code table redirected to http://127.0.0.1:"},
        {"to another computer over http", "http://0.0.0.0:%1/assets/files/codes.json", 3, 0,
         "redirected to http://0.0.0.0:"},
        {"with a password", "http://agent:hunter2@0.0.0.0:%1/codes.json", 3, 0,
         "redirected to http://agent:***@0.0.0.0:"},
        {"to other than http", "ftp://127.0.0.1:%1/codes.json", 3, 0,
         "Code table download failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        LogCapture log;
        LoopbackHttpServer target(LoopbackHttpServer::Response(200, "OK", CodesJson(Table("17"))));
        LoopbackHttpServer first(LoopbackHttpServer::Redirect(
            QString::fromLatin1(c.target).arg(target.Port()).toLatin1()));
        JsonDownloader downloader(scheduler, *store, nullptr, first.Url());

        EXPECT_EQ(Download(downloader), c.status);
        EXPECT_EQ(target.Requests(), c.targetRequests);
        EXPECT_EQ(first.Requests(), 1);
        EXPECT_TRUE(log.Contains(QString::fromLatin1(c.logged)));
        EXPECT_FALSE(log.Contains(QStringLiteral("hunter2")));
        EXPECT_FALSE(downloader.Problem().contains(QStringLiteral("hunter2")));
        EXPECT_EQ(downloader.GetData().version, QLatin1String(c.status == 4 ? "17" : "16"));
    }
}

TEST(CodeDownloadAddress, ShownWithThePasswordMasked)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://reader:s3cr%25t@codes.example/assets/files/codes.json",
         "https://reader:***@codes.example/assets/files/codes.json"},
        {"https://reader@codes.example/x", "https://reader@codes.example/x"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
    };
    for (const auto& [address, shown] : cases) {
        const QUrl url(QString::fromLatin1(address));
        EXPECT_EQ(JsonDownloader::Shown(url), QString::fromLatin1(shown));
        // Also in error texts, and in any other address a text carries.
        EXPECT_EQ(JsonDownloader::Redacted(QStringLiteral("at ") + url.toString()
                                               + QStringLiteral(", then ftp://u:p@h/ (s3cr%t)"),
                                           url),
                  QStringLiteral("at ") + QString::fromLatin1(shown)
                      + (url.password().isEmpty() ? QStringLiteral(", then ftp://u:***@h/ (s3cr%t)")
                                                  : QStringLiteral(", then ftp://u:***@h/ (***)")));
    }
}

TEST_F(CodeDownload, SuspendedMakesNoRequest)
{
    store->basicParamsData.isAutoloadSuspended = true;
    LoopbackHttpServer server(LoopbackHttpServer::Response(200, "OK", CodesJson(Table("17"))));
    JsonDownloader downloader(scheduler, *store, nullptr, server.Url());
    downloader.DownloadData();
    EXPECT_FALSE(downloader.IsDownloading());
    QCoreApplication::processEvents();
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Idle);
    EXPECT_EQ(downloader.GetData().version, QStringLiteral("16"));
}

TEST_F(StoreTest, DownloadWaitsForTheStore)
{
    store.reset();
    MainDataStorage later({dir->path(), {}, false, {}});
    ManualScheduler clock;
    // Refused without touching the network, so the virtual clock is all this needs.
    JsonDownloader downloader(clock, later, nullptr,
                              QUrl(QStringLiteral("http://example.invalid/")));
    downloader.DownloadData();
    EXPECT_TRUE(clock.IsScheduled(JsonDownloader::kRetryTask));
    clock.Advance(0.6);
    EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Idle);
    ASSERT_TRUE(later.Init());
    clock.Advance(0.29);
    EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Idle);
    clock.Advance(0.01);
    EXPECT_EQ(JsonDownloader::TransactStatus(), JsonDownloader::Failed);
    EXPECT_EQ(clock.Pending(), 0u);
}

class StatusLine : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        checker = std::make_unique<IntroDatabaseChecker>(clock, *store);
        checker->labelChanged = [this](const QString& key) { shown.push_back(key); };
    }

    ManualScheduler clock;
    std::unique_ptr<IntroDatabaseChecker> checker;
    std::vector<QString> shown;
};

TEST_F(StatusLine, ShowsTheOutcomeThenStopsWatching)
{
    const std::pair<JsonDownloader::Status, const char*> cases[] = {
        {JsonDownloader::Received, "database is actual"},
        {JsonDownloader::Adopted, "database updated"},
        {JsonDownloader::Failed, "database cant connect"},
    };
    for (const auto& [status, key] : cases) {
        SCOPED_TRACE(key);
        JsonDownloader::ResetTransactStatus();
        shown.clear();
        checker->Init();
        EXPECT_EQ(checker->LabelKey(), QStringLiteral("database connecting"));
        EXPECT_TRUE(checker->IsWatching());
        clock.Advance(0.2);
        JsonDownloader::ResetTransactStatus(JsonDownloader::Downloading);
        clock.Advance(60); // no time limit
        EXPECT_EQ(checker->LabelKey(), QStringLiteral("database connecting"));
        JsonDownloader::ResetTransactStatus(status);
        clock.Advance(0.2);
        EXPECT_EQ(checker->LabelKey(), QString::fromLatin1(key));
        EXPECT_TRUE(checker->IsWatching());
        clock.Advance(0.2);
        EXPECT_FALSE(checker->IsWatching());
        EXPECT_EQ(clock.Pending(), 0u);
        const std::vector<QString> expected{QStringLiteral("database connecting"),
                                            QString::fromLatin1(key)};
        EXPECT_EQ(std::vector<QString>(shown.end() - 2, shown.end()), expected);
    }
}

TEST_F(StatusLine, SuspendedShowsNothing)
{
    checker->Init();
    store->basicParamsData.isAutoloadSuspended = true;
    checker->Init();
    EXPECT_EQ(checker->LabelKey(), QString());
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("database connecting"), QString()}));
    EXPECT_FALSE(checker->IsWatching());
    EXPECT_EQ(clock.Pending(), 0u);
}

TEST_F(StatusLine, WaitsForTheStore)
{
    store.reset();
    MainDataStorage later({dir->path(), {}, false, {}});
    IntroDatabaseChecker waiting(clock, later);
    waiting.Init();
    EXPECT_EQ(waiting.LabelKey(), QString());
    EXPECT_FALSE(waiting.IsWatching());
    clock.Advance(1.0);
    ASSERT_TRUE(later.Init());
    clock.Advance(0.49);
    EXPECT_FALSE(waiting.IsWatching());
    clock.Advance(0.01);
    EXPECT_EQ(waiting.LabelKey(), QStringLiteral("database connecting"));
    EXPECT_TRUE(waiting.IsWatching());
}

TEST_F(StatusLine, DeactivateStopsTheWatch)
{
    checker->Init();
    clock.Advance(0.4);
    checker->Deactivate();
    EXPECT_FALSE(checker->IsWatching());
    JsonDownloader::ResetTransactStatus(JsonDownloader::Adopted);
    clock.Advance(1.0);
    EXPECT_EQ(checker->LabelKey(), QStringLiteral("database connecting"));
    EXPECT_EQ(clock.Pending(), 0u);
}

// With the downloader: no address is said at once and nothing is fetched; an outcome carries
// the version of the table in use and why the download failed.
TEST_F(StatusLine, WithTheDownloaderTheLineSaysTheVersionAndWhy)
{
    JsonDownloader none(clock, *store, nullptr, QUrl());
    checker->SetDownloader(&none);
    checker->Init();
    EXPECT_EQ(checker->LabelKey(), QStringLiteral("database no address"));
    EXPECT_FALSE(checker->IsWatching());
    EXPECT_EQ(checker->Text({}),
              QStringLiteral("database no address  \u00b7  database version 16"));

    // Refused before any request: an address off this computer over plain http.
    JsonDownloader refused(clock, *store, nullptr, QUrl(QStringLiteral("http://example.invalid/")));
    checker->SetDownloader(&refused);
    checker->Init();
    EXPECT_EQ(checker->Text({}), QStringLiteral("database connecting"));
    refused.DownloadData();
    clock.Advance(0.2);
    EXPECT_EQ(checker->LabelKey(), QStringLiteral("database cant connect"));
    EXPECT_EQ(checker->Reason(), refused.Problem());
    EXPECT_FALSE(checker->Reason().isEmpty());
    EXPECT_EQ(checker->Version(), QStringLiteral("16"));
    const auto upper = [](const QString& key) { return key.toUpper(); };
    EXPECT_EQ(checker->Text(upper), QStringLiteral("DATABASE CANT CONNECT (") + refused.Problem()
                                        + QStringLiteral(")  \u00b7  DATABASE VERSION 16"));
}

} // namespace
} // namespace Quenrix
